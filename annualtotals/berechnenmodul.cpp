/*
 * Counts lesson units per teacher or class over a period, or reports changed lessons as rows.
 * Berechnen cuts the period to whole days and checks it, calcZeilen steps through the days and
 * loads the plan file covering each, and calcTag goes through the matching records unit by unit,
 * asking zaehlt or one of the two change methods. They share the plan, the filter, the lesson
 * index and the buffer termine_. Dateien has to be filled and sorted beforehand, because the first
 * file covering a day is taken. The index is built from the loaded plan, so ClearPlan drops both
 * together.
 */
#include "annualtotals/berechnenmodul.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/core/userservices.h"
#include "foundation/core/wildcards.h"
#include "foundation/system/toolbox.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

bool passt(const std::string& value, const std::string& pattern) {
  return pattern.empty() || MatchWildcard(value, pattern, false);
}

// Rounds instead of truncating, so a day difference that floating point leaves at 30.9999999 still
// gives 31.
int ganzerTag(TDateTime d) { return int(std::lround(d)); }

// Adds one to slot k when the slot exists; an allowed period never falls outside.
template <size_t N>
void zaehle(std::array<int32_t, N>& slots, int k) {
  // Slot 0 is refused too, since it holds the total that CalcSummen forms.
  if (k >= 1 && k < int(N)) ++slots[size_t(k)];
}

std::string anzeigeText(TTermin* t) { return t ? t->GetAnzeigeText() : std::string(); }

}  // namespace

std::string PlanDateiFehlerText(const std::string& message, const std::string& path) {
  // The name is looked for without its folder, because a message may give just that. A message
  // that has it is passed on unchanged, so the file is not named twice.
  const std::string name = std::filesystem::path(path).filename().string();
  if (!message.empty() && message.find(name) != std::string::npos) return message;
  if (message.empty()) return FormatTemplate(berechnen::DateiUnlesbar, path);
  return FormatTemplate(berechnen::DateiUnlesbar, path) + " " + message;
}

int CompareDateiInfo(const TDateiInfo& a, const TDateiInfo& b) {
  // Rounding comes before the comparison: starts of 45000.0 and 45000.3 count as equal and give 0.
  const int va = ganzerTag(a.GueltigVon), vb = ganzerTag(b.GueltigVon);
  return va > vb ? -1 : va < vb ? 1 : 0;
}

int CalcMonatsAbstand(TDateTime d, TDateTime von) {
  int yd, md, dd, yv, mv, dv;
  zeitlib::DecodeDate(d, yd, md, dd);
  zeitlib::DecodeDate(von, yv, mv, dv);
  // The first month of the period is 1. For 3 February 2024 in a period from 15 November 2023 this
  // is 12 * 1 + (2 - 11) + 1 = 4. A period of 400 days touches at most 15 months, which fits the
  // 16 slots including the total.
  return 12 * (yd - yv) + (md - mv) + 1;
}

TBerechnenModul::TBerechnenModul(PlanLoader loader)
    : loader_(std::move(loader)), plan_(std::make_unique<Plan>()) {}

TBerechnenModul::~TBerechnenModul() = default;

void TBerechnenModul::ClearPlan() {
  // Resetting indexListe_ makes calcTag build the index anew, and the empty loaded_ makes
  // LoadPlanDatei read even the same file again.
  index_.Clear();
  indexListe_ = -1;
  plan_ = std::make_unique<Plan>();
  loaded_.clear();
}

void TBerechnenModul::SortDateien() {
  // Files of the same whole-day start keep the order the scan found them in.
  std::stable_sort(Dateien.begin(), Dateien.end(), [](const auto& a, const auto& b) {
    return CompareDateiInfo(*a, *b) < 0;
  });
}

void TBerechnenModul::LoadPlanDatei(const std::string& datei) {
  const std::string path = JoinPath(Ordner, datei);
  // Days covered by the same file reuse the plan and its index. The full path is compared, so the
  // same file name in another folder is loaded afresh.
  if (path == loaded_) return;
  // A failed load leaves an empty plan, as the plan file object does.
  ClearPlan();
  std::unique_ptr<Plan> next;
  try {
    next = loader_(path);
  } catch (const std::exception& e) {
    throw EPlanDateiFehler(PlanDateiFehlerText(LadefehlerUrsache(e), path));
  }
  if (!next) throw EPlanDateiFehler(PlanDateiFehlerText("", path));
  plan_ = std::move(next);
  // The path is noted after success, so a file that failed is tried again on the next call instead
  // of passing for loaded.
  loaded_ = path;
  ++loadCount_;
}

bool TBerechnenModul::LoadPlanFuerDatum(TDateTime date) {
  // Both ends of the validity are inclusive and the first hit wins, so SortDateien must have run.
  // With files valid from 1 August and from 1 February, both until 31 July, 10 March takes the
  // February file. When no file covers the date, the plan loaded before stays in place.
  for (const auto& info : Dateien)
    if (info->GueltigVon <= date && info->GueltigBis >= date) {
      LoadPlanDatei(info->Datei);
      return true;
    }
  return false;
}

TZeile* TBerechnenModul::FindZeile(const std::string& name) const {
  for (const auto& z : Zeilen)
    if (z->Name == name) return z.get();
  return nullptr;
}

TZeile* TBerechnenModul::GetZeile(const std::string& name) {
  if (TZeile* z = FindZeile(name)) return z;
  // Zeilen holds the rows by pointer, so a returned row stays valid while further ones are added,
  // until the list is cleared.
  Zeilen.push_back(std::make_unique<TZeile>());
  Zeilen.back()->Name = name;
  return Zeilen.back().get();
}

void TBerechnenModul::CalcSummen() {
  auto summe = [](auto& slots) {
    // Starting from 0 lets the totals be formed again without adding up twice.
    slots[0] = 0;
    for (size_t k = 1; k < slots.size(); ++k) slots[0] += slots[k];
  };
  for (const auto& z : Zeilen) {
    summe(z->TageProMonat);
    summe(z->TageProWoche);
    summe(z->StundenProMonat);
    summe(z->StundenProWoche);
    summe(z->StundenProTag);
  }
}

TStammdaten& TBerechnenModul::liste() const {
  // MatchesStammdatum casts the records by the same value, so the list chosen here and the filter
  // must agree.
  if (filter_.Liste == 1) return plan_->Klassen();
  return plan_->Lehrer();
}

// ---- the filter tests ----

bool TBerechnenModul::MatchesStammdatum(TPlanStammdatum& item) const {
  if (item.IsVerborgen()) return false;
  if (filter_.Liste == 1) {
    auto& k = static_cast<TKlasse&>(item);
    // With a department filter set, a class that has no department does not match.
    if (!filter_.Abteilung.empty() &&
        !(k.GetAbteilung() && passt(k.GetAbteilung()->Kuerzel, filter_.Abteilung)))
      return false;
    return passt(k.Kuerzel, filter_.Klasse);
  }
  auto& l = static_cast<TLehrer&>(item);
  if (!filter_.Abteilung.empty()) {
    // One matching department is enough; a teacher without departments fails once the filter names
    // one.
    bool found = false;
    for (int i = 0; i < l.AbteilungCount() && !found; ++i)
      found = l.GetAbteilung(i) && passt(l.GetAbteilung(i)->Kuerzel, filter_.Abteilung);
    if (!found) return false;
  }
  return passt(l.Kuerzel, filter_.Lehrer);
}

bool TBerechnenModul::MatchesTermin(TTermin* termin) const {
  TVeranstaltung* v = termin ? termin->GetVeranstaltung() : nullptr;
  if (!v) return false;
  // A lesson whose factor for the list in use is zero is left out even with all patterns empty, so
  // it can count for its classes and not for its teacher, or the other way round.
  const TBruch faktor = filter_.Liste == 1 ? v->GetKlassenFaktor() : v->GetLehrerFaktor();
  if (float(zeitlib::BruchToFloat(faktor)) == 0.0f) return false;
  // An empty pattern passes without building the text it would test.
  if (!filter_.Fach.empty() && !passt(v->GetKursKuerzel(), filter_.Fach)) return false;
  if (!filter_.Fachschluessel.empty() &&
      !(v->GetFach() && passt(v->GetFach()->Schluessel, filter_.Fachschluessel)))
    return false;
  if (!filter_.Fachstatus.empty() && !passt(v->GetFachstatusKuerzel(), filter_.Fachstatus))
    return false;
  if (!filter_.Unterrichtsart.empty() &&
      !passt(v->GetUnterrichtsartKuerzel(), filter_.Unterrichtsart))
    return false;
  if (!filter_.Lehrer.empty() && !passt(termin->GetLehrerKuerzel(), filter_.Lehrer)) return false;
  // One matching class is enough for a lesson held with several. This test applies to the teacher
  // list too, just as the teacher pattern applies to the class list.
  if (filter_.Klasse.empty()) return true;
  for (int32_t i = 0; i < v->GetKlassenCount(); ++i)
    if (TKlasse* k = v->GetKlasse(i); k && passt(k->Kuerzel, filter_.Klasse)) return true;
  return false;
}

bool TBerechnenModul::HasMatchingTermin(const std::vector<TTermin*>& list) const {
  return std::any_of(list.begin(), list.end(), [this](TTermin* t) { return MatchesTermin(t); });
}

std::string TBerechnenModul::GetTermineText(const std::vector<TTermin*>& list) const {
  std::string text;
  for (TTermin* t : list)
    if (MatchesTermin(t)) {
      const std::string s = anzeigeText(t);
      // Empty texts leave no stray separator: A, an empty text and B give "A, B".
      text = text.empty() ? s : s.empty() ? text : text + ", " + s;
    }
  return text;
}

TLehrerVE* TBerechnenModul::FindVertretung(TPlanStammdatum& item, int32_t position,
                                           TDateTime date) const {
  TLehrerVE* r = plan_->LehrerVEListe().FindZusatzBelegung(&item, position, date);
  // From here the subject, its key and the kind of lesson are taken from the substitution record
  // itself, not from a timetable lesson. The teacher, class and subject status patterns play no
  // part.
  if (!r || r->Merkmal != vemerkmal::Vertretung) return nullptr;
  if (!passt(r->GetVFachText(), filter_.Fach)) return nullptr;
  if (!filter_.Fachschluessel.empty() &&
      !(r->GetVFach() && passt(r->GetVFach()->Schluessel, filter_.Fachschluessel)))
    return nullptr;
  if (!filter_.Unterrichtsart.empty() &&
      !(r->GetVKursart() && passt(GetEintragKuerzel(r->GetVKursart()), filter_.Unterrichtsart)))
    return nullptr;
  return r;
}

bool TBerechnenModul::IsLehrerAbwesend(TPlanStammdatum& lehrer, int32_t position,
                                       TDateTime date) const {
  TFehlzeit* f = static_cast<TLehrer&>(lehrer).Fehlzeiten.FindFehlzeit(position, date);
  if (!f) return false;
  // A reason named in the filter that the plan does not know matches no absence.
  if (!filter_.Fehlgrund.empty()) return grund_ && f->GetGrund() == grund_;
  return true;
}

bool TBerechnenModul::HasEntfall(TPlanStammdatum& klasse, int32_t position, TDateTime date) const {
  return plan_->LehrerVEListe().FindEntfall(&klasse, position, std::string(), date) != nullptr;
}

// ---- the day loop ----

void TBerechnenModul::Berechnen(const TFilter& filter) {
  filter_ = filter;
  filter_.Von = std::floor(filter.Von);
  filter_.Bis = std::floor(filter.Bis);
  // The rows go before the period is checked, so a refused run leaves an empty result.
  Zeilen.clear();
  // The window refuses these periods first; the arrays hold no more.
  const int tage = ganzerTag(filter_.Bis - filter_.Von) + 1;
  if (tage > MaxZeitraumTage)
    throw EConvertError(FormatTemplate(berechnen::ZeitraumZuLang, tage, MaxZeitraumTage));
  // Both ends count, so equal dates give 1 day; an end one day before the start gives 0 and is
  // refused.
  if (tage < 1) throw EConvertError(berechnen::ZeitraumUnzulaessig);
  calcZeilen();
}

void TBerechnenModul::calcZeilen() {
  ProgressSettings s;
  s.caption = berechnen::Caption;
  s.abortCaption = "Abbrechen";
  s.statusText1 = berechnen::StatusText1;
  s.statusText1Abort = berechnen::StatusText1Abort;
  s.statusText1Ready = berechnen::StatusText1Ready;
  s.okCaption = "OK";
  s.messageListTitle = berechnen::MessageListTitle;
  s.immediateAbort = true;
  s.messageListVisible = false;
  s.min = 0;
  s.step = 1;
  const int tage = ganzerTag(filter_.Bis - filter_.Von) + 1;
  s.max = tage;
  std::unique_ptr<ProgressJob> job = Services().StartProgress(s);
  // Runs on the normal path and before a rethrow, so rows counted up to an abort or a load error
  // still get their totals and the progress job is closed.
  auto abschluss = [&] {
    if (filter_.Stundenart > 0) CalcSummen();
    job->Close();
  };
  try {
    for (int i = 0; i < tage; ++i) {
      // Days without a plan file make a step too, which keeps the progress in line with max.
      job->StepIt();
      if (job->Aborted()) throw EAbort();
      const TDateTime d = filter_.Von + i;
      // A skipped day keeps its slot number, so the days after it do not move up.
      if (!LoadPlanFuerDatum(d)) continue;
      job->SetStatusText1(loaded_);
      calcTag(d, i + 1, *job);
    }
  } catch (...) {
    abschluss();
    throw;
  }
  abschluss();
}

void TBerechnenModul::calcTag(TDateTime d, int tagIndex, ProgressJob& job) {
  TStammdaten& list = liste();
  if (list.Count() == 0) return;
  const TEigenschaft& e = plan_->Eigenschaft();
  // Looked up again on each call, because another plan may have been loaded since the day before
  // and the entry belongs to its plan.
  grund_ = filter_.Liste == 0
               ? plan_->SchluesselVerzeichnisse().FehlgruendeLehrer().FindBezeichnung(filter_.Fehlgrund)
               : nullptr;
  const int wochentag = zeitlib::GetWochentagNr(d);
  const int32_t woche = zeitlib::GetPlanWocheVonDatum(e, d);
  const int wochenIndex = zeitlib::CalcWochenAbstand(e, d, filter_.Von);
  const int monatsIndex = CalcMonatsAbstand(d, filter_.Von);
  const int32_t tag = zeitlib::CalcTagIndex(e, wochentag) + 1;
  const bool schultag = wochentag >= e.VonWochentag && wochentag <= e.BisWochentag;
  const int32_t einheiten = e.GetEinheitenProTag();
  // The index outlasts the day. It is rebuilt after a new plan was loaded, which sets indexListe_
  // to -1, or when the other list is wanted.
  if (indexListe_ != filter_.Liste) {
    index_.Build(list);
    indexListe_ = filter_.Liste;
  }
  // The calendar is the same for every record of the day.
  frei_.assign(size_t(std::max<int32_t>(einheiten, 0)) + 1, 0);
  // Units are numbered from 1 and entry 0 stays unused, so 8 units need 9 entries.
  for (int32_t pos = 1; schultag && pos <= einheiten; ++pos)
    frei_[size_t(pos)] = plan_->Kalender().IsFrei(pos, pos, d);
  for (int index = 0; index < list.Count(); ++index) {
    auto& item = static_cast<TPlanStammdatum&>(*list.Items(index));
    if (!MatchesStammdatum(item)) continue;
    job.SetStatusText2(item.GetName());
    // The row is made before the school-day test, so a matching record appears with zeros even if
    // nothing is counted for it. Without a counting rule the pointer stays null and leads to the
    // change methods below.
    TZeile* zeile = filter_.Stundenart > 0 ? GetZeile(item.Kuerzel) : nullptr;
    if (!schultag) continue;
    for (int32_t pos = 1; pos <= einheiten; ++pos) {
      if (frei_[size_t(pos)]) continue;
      if (!zeile) {
        if (filter_.Liste == 1)
          aenderungenKlasse(index, item, pos, d, tag, woche);
        else
          aenderungenLehrer(index, item, pos, d, tag, woche);
      } else if (zaehlt(index, item, pos, d, tag, woche)) {
        zaehle(zeile->StundenProTag, tagIndex);
        zaehle(zeile->StundenProWoche, wochenIndex);
        zaehle(zeile->StundenProMonat, monatsIndex);
      }
    }
    // Runs after the units, so that a day with lessons counts once: 5 counted units on the third
    // day give StundenProTag[3] = 5 and add 5 to the hours of the week and month, but 1 to their
    // days.
    if (zeile && tagIndex < int(zeile->StundenProTag.size()) && zeile->StundenProTag[tagIndex] > 0) {
      zaehle(zeile->TageProMonat, monatsIndex);
      zaehle(zeile->TageProWoche, wochenIndex);
    }
  }
}

// Answers yes or no for one unit, so several lessons at the same time still add one. Where the
// timetable matters, termine must run first, as termine_ otherwise holds the lessons of an earlier
// lookup.
bool TBerechnenModul::zaehlt(int index, TPlanStammdatum& item, int32_t pos, TDateTime d, int32_t tag,
                             int32_t woche) {
  switch (filter_.Stundenart) {
    case saMitVertretungen: {
      // An absent teacher yields no lessons; lessons taken away by change records are gone.
      if (termine(index, pos, tag, woche)) {
        TVerfuegbarkeit frei;
        // Works on the list the index has just filled, which is why termine_ is tested for being
        // empty afterwards.
        GetVerfuegbarkeitMitTerminen(&item, pos, true, d, termine_, frei);
        if (!termine_.empty() && HasMatchingTermin(termine_)) return true;
      }
      // Reached when no matching lesson is left, so a lesson and a substitution at the same unit
      // do not count twice.
      return FindVertretung(item, pos, d) != nullptr;
    }
    case saOhneVertretungen:
      // An absent teacher gives no lessons at the slots of his absence.
      if (filter_.Liste == 0 && static_cast<TLehrer&>(item).Fehlzeiten.FindFehlzeit(pos, d))
        return false;
      termine(index, pos, tag, woche);
      return !termine_.empty() && HasMatchingTermin(termine_);
    case saAusfall:
      termine(index, pos, tag, woche);
      // There must be a matching lesson in the timetable before it can be lost. Then the teacher's
      // absence, with its reason tested, or a cancellation for the class decides.
      if (termine_.empty() || !HasMatchingTermin(termine_)) return false;
      return filter_.Liste == 0 ? IsLehrerAbwesend(item, pos, d) : HasEntfall(item, pos, d);
    case saZusatz:
      return FindVertretung(item, pos, d) != nullptr;
    default:
      return false;
  }
}

// ---- change rows ----

bool TBerechnenModul::termine(int index, int32_t pos, int32_t tag, int32_t woche) {
  // The buffer is reused from slot to slot, so its lessons must be dealt with before the next
  // call.
  return index_.GetTermine(index, tag, pos, woche, termine_);
}

void TBerechnenModul::melde(TPlanStammdatum& item, TAenderung row) {
  if (OnAenderung) OnAenderung(item, row);
}

void TBerechnenModul::aenderungenLehrer(int index, TPlanStammdatum& item, int32_t pos, TDateTime d,
                                        int32_t tag, int32_t woche) {
  auto& lehrer = static_cast<TLehrer&>(item);
  const TAnrechenStd* a = plan_->AnrechenStunden().FindAnrechenStd(&lehrer, pos, d);
  const int32_t credit = a ? a->Stunden : 0;
  termine(index, pos, tag, woche);
  if (!termine_.empty() && HasMatchingTermin(termine_)) {
    TKlassenVE* abwesend = nullptr;
    // The teacher's own absence is asked first and hides an absence on the class side, so one unit
    // gives at most one row of lost hours.
    if (TFehlzeit* f = lehrer.Fehlzeiten.FindFehlzeit(pos, d))
      melde(item, {berechnen::AusfallStd, d, pos, GetTermineText(termine_),
                   GetSchluesselKuerzel(f->GetGrund()), -1, credit});
    else if (plan_->KlassenVEListe().IsElementAbwesend(termine_.front()->GetVeranstaltung(), pos,
                                                       nullptr, abwesend, d))
      melde(item, {berechnen::AusfallStd, d, pos, anzeigeText(termine_.front()),
                   std::string(berechnen::Klasse) + " " + berechnen::Fehlt, -1, credit});
  }
  if (TLehrerVE* r = FindVertretung(item, pos, d)) {
    // The record's second lesson stands in when it has no first one.
    if (TTermin* t = r->GetTermin() ? r->GetTermin() : r->GetTermin2()) {
      melde(item, {berechnen::ZusatzStd, d, pos, anzeigeText(t), "", r->Stunden, credit});
      return;
    }
    // A record without a lesson gives a row just for this type, and with a fixed 1 hour instead of
    // the hours in the record.
    if (r->Typ == vetyp::Zusatz) {
      melde(item, {berechnen::Zusatzunterricht, d, pos, GetKuerzel(r->GetKlasse()), r->Info, 1,
                   credit});
      return;
    }
  }
  if (credit >= 1) melde(item, {"", d, pos, "", "", 0, credit});
}

void TBerechnenModul::aenderungenKlasse(int index, TPlanStammdatum& item, int32_t pos, TDateTime d,
                                        int32_t tag, int32_t woche) {
  auto& klasse = static_cast<TKlasse&>(item);
  const int32_t credit = 0;  // credited hours are recorded for teachers only
  termine(index, pos, tag, woche);
  if (!termine_.empty() && HasMatchingTermin(termine_)) {
    // The absence of the class holds for the whole slot and is asked once, while cancellations are
    // looked up by course. A lesson can therefore give both rows.
    TKlassenVE* a = plan_->KlassenVEListe().FindKlasseAbwesend(&klasse, pos, d);
    for (TTermin* l : termine_) {
      const std::string kurs = l->GetKursKuerzel();
      if (a) melde(item, {berechnen::AusfallStd, d, pos, kurs, a->Bemerkung, -1, credit});
      if (TLehrerVE* c = plan_->LehrerVEListe().FindEntfall(&klasse, pos, kurs, d))
        melde(item, {berechnen::Freistunde, d, pos, c->GetTermin()->GetKursKuerzel(), c->Info, -1,
                     credit});
    }
  }
  TLehrerVE* r = FindVertretung(item, pos, d);
  // Unlike for teachers, a substitution that refers to a lesson gives no row for the class; one
  // without a lesson is reported as added hours.
  if (r && !r->GetTermin()) {
    melde(item, {berechnen::ZusatzStd, d, pos, GetKuerzel(r->GetVFach()), r->Info, r->Stunden,
                 credit});
    return;
  }
  if (credit >= 1) melde(item, {"", d, pos, "", "", 0, credit});
}

}  // namespace tessera
