// Course events: texts of teacher and room, factors, course kind, students, weekly duration
// and its appointments, validity.
#include <algorithm>
#include <set>

#include "model/eigenschaften.h"
#include "model/elementhilfen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr const char* AufgestGK = "AufgestGK";

// The leading '#' marks text that belongs to no record: "abc" becomes "#abc", while "#abc" and
// empty text stay as they are, so repeated calls add no second mark.
std::string freeText(const std::string& text) {
  if (text.empty() || text[0] == '#') return text;
  return "#" + text;
}

// The event's classes, each once.
std::vector<TKlasse*> distinctKlassen(TElement& e) {
  // Keeps the order of first appearance and skips null classes. Without this, students of a class
  // listed twice would be counted twice.
  std::vector<TKlasse*> out;
  for (int32_t i = 0; i < e.GetKlassenCount(); ++i)
    if (TKlasse* k = e.GetKlasse(i); k && std::find(out.begin(), out.end(), k) == out.end())
      out.push_back(k);
  return out;
}

// A choice fits the event when it is assigned to it or, without an assignment, names its
// subject, course kind and course number.
bool fitsChoice(TKurswahl& w, TVeranstaltung& v) {
  if (w.GetVeranstaltungNode() == &v) return true;
  // A choice assigned to another event does not fit, even if subject, kind and number agree.
  return w.GetVeranstaltungID() == NoNodeID && w.GetFach() == v.GetFach() &&
         w.GetKursart() == v.GetUnterrichtsartCode() && w.Kursnummer == v.Kursnummer;
}

TKurswahl* assignedChoice(TSchueler& s, TVeranstaltung& v) {
  for (TKurswahl* w : s.Kurswahlen)
    if (w->GetVeranstaltungNode() == &v) return w;
  return nullptr;
}

bool hasFittingChoice(TSchueler& s, TVeranstaltung& v) {
  for (TKurswahl* w : s.Kurswahlen)
    if (fitsChoice(*w, v)) return true;
  return false;
}

}  // namespace

TVeranstaltung::TVeranstaltung(ObjectNet& net)
    : TElement(net, false),
      MoeglicheRaeume(net),
      ReserviertLink(net),
      fachstatus_(net),
      unterrichtsart_(net),
      unterrichtsform_(net),
      unterrichtskategorie_(net),
      schulform_(net),
      fachschwerpunkt_(net),
      unterrichtsmerkmal_(net) {}

TSchluesselEintrag* TVeranstaltung::entry(TNodeLink& link) {
  return link.GetNodeAs<TSchluesselEintrag>();
}

void TVeranstaltung::SetLehrer(TLehrer* t) {
  TElement::SetLehrer(t);
  LehrerText = GetKuerzelText(t);
}

void TVeranstaltung::SetRaum(TRaum* r) {
  TElement::SetRaum(r);
  // Without a room the previous RaumText stays, and GetRaumText falls back to it.
  if (r) RaumText = r->Kuerzel;
}

void TVeranstaltung::SetLehrerText(const std::string& text) {
  Plan& plan = GetPlan();
  TLehrer* t = plan.Lehrer().FindByKuerzel(text, plan.Optionen.GrossKleinschreibung);
  // The appointments first: their setters pass the teacher on to the element.
  SetVeranstaltungLehrer(*this, t, false);
  SetLehrer(t);
  // Set last, because SetLehrer has just overwritten LehrerText. An abbreviation that is not found
  // is kept as marked free text.
  LehrerText = t ? t->Kuerzel : freeText(text);
}

void TVeranstaltung::SetRaumText(const std::string& text) {
  Plan& plan = GetPlan();
  TRaum* r = plan.Raeume().FindByKuerzel(text, plan.Optionen.GrossKleinschreibung);
  SetVeranstaltungRaum(*this, r, false);
  SetRaum(r);
  RaumText = r ? r->Kuerzel : freeText(text);
}

// The linked teacher's current abbreviation wins over the stored text, which serves only when no
// teacher is linked.
std::string TVeranstaltung::GetLehrerText() {
  TLehrer* t = GetLehrer();
  return t ? t->Kuerzel : LehrerText;
}

std::string TVeranstaltung::GetRaumText() {
  TRaum* r = GetRaum();
  return r ? r->Kuerzel : RaumText;
}

void TVeranstaltung::SetWochenTyp(int32_t k) {
  const int32_t old = WochenTyp;
  for (TTermin* t : Termine)
    if (t->GetWochenTyp() == old) t->WochenTyp = k;
  // The event's own value changes last: GetWochenTyp of an appointment answers with its event's
  // value, which must still be the old one during the comparison above.
  TElement::SetWochenTyp(k);
}

// Without the flag the stored factor counts. With it, the period's factor is used, or without a
// period the fraction derived from the week mask.
TBruch TVeranstaltung::GetKlassenFaktor() {
  if (!(VFlags & FlagKlassenFaktorPeriode)) return KlassenFaktor;
  if (TPeriode* p = GetPeriode()) return p->Faktor;
  return zeitlib::GetWochenBruch(Eigenschaft(), Wochenmaske);
}

TBruch TVeranstaltung::GetLehrerFaktor() {
  const uint16_t both = FlagKlassenFaktorPeriode | FlagLehrerFaktorPeriode;
  // Both flags are required; the teacher's flag alone still gives the stored factor.
  if ((VFlags & both) != both) return LehrerFaktor;
  if (TPeriode* p = GetPeriode()) return p->Faktor;
  return GetKlassenFaktor();
}

// Entries are compared by identity, not by abbreviation. Any other kind, like no kind at all,
// gives 0.
int32_t TVeranstaltung::GetUnterrichtsartCode() {
  TSchluesselEintrag* e = GetUnterrichtsart();
  if (!e) return 0;
  const TSchluessel& keys = GetPlan().SchluesselVerzeichnisse();
  if (e == keys.GetUnterrichtsartGK()) return 1;
  if (e == keys.GetUnterrichtsartLK()) return 2;
  return 0;
}

void TVeranstaltung::SetUnterrichtsartCode(int32_t n) {
  SetUnterrichtsart(GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartByCode(n));
}

bool TVeranstaltung::IsAufgestockt() {
  TSchluesselEintrag* e = GetUnterrichtsart();
  return e && e->Kuerzel == AufgestGK;
}

std::string TVeranstaltung::GetFachstatusKuerzel() { return GetEintragKuerzel(GetFachstatus()); }

std::string TVeranstaltung::GetUnterrichtsartKuerzel() {
  return GetEintragKuerzel(GetUnterrichtsart());
}

void TVeranstaltung::SetGesperrt(bool v) {
  Status = v ? (Status | StatusGesperrt) : (Status & ~StatusGesperrt);
}

void TVeranstaltung::SetTagErlaubt(int32_t d, bool on) {
  // Days run from 1 to 7 and map to bits 0 to 6, so day 3 is the value 4; other days are ignored.
  if (d < 1 || d > 7) return;
  const uint8_t bit = uint8_t(1u << (d - 1));
  TageErlaubt = on ? (TageErlaubt | bit) : (TageErlaubt & ~bit);
}

void TVeranstaltung::AddMoeglicherRaum(TRaum* r) { MoeglicheRaeume.Add(r); }

TRaum* TVeranstaltung::GetMoeglicherRaum(int32_t i) { return MoeglicheRaeume.GetNodeAs<TRaum>(i); }

// Students.

int32_t TVeranstaltung::CountKurswahlen() {
  // A student counts once, however many choices fit. Unassigned choices that match the course are
  // included, unlike in CountFachwahlen.
  int32_t n = 0;
  for (TKlasse* k : distinctKlassen(*this))
    for (TSchueler* s : k->Schueler)
      if (hasFittingChoice(*s, *this)) ++n;
  return n;
}

int32_t TVeranstaltung::CountFachwahlen() {
  int32_t n = 0;
  for (TKlasse* k : distinctKlassen(*this))
    for (TSchueler* s : k->Schueler)
      if (assignedChoice(*s, *this)) ++n;
  return n;
}

TKurswahl* TVeranstaltung::FindKurswahl(TSchueler& schueler) {
  return assignedChoice(schueler, *this);
}

int32_t TVeranstaltung::GetSchuelerAnzahl() {
  int32_t n = CountKurswahlen();
  // The preset number stands in as long as no choice fits.
  return n != 0 ? n : SchuelerVorgabe;
}

// Durations.

int32_t TVeranstaltung::GetWochenDauer() const {
  return zeitlib::DauerToEinheiten(Eigenschaft(), WochenDauer);
}

// WochenDauer holds a single value with two readings: a total for week-related events, a weekly
// length for all others. This method and GetGesamtDauerRec each return zero for the reading that
// does not apply.
TDauer TVeranstaltung::GetWochenDauerRec() const {
  return IsWochenbezogen() ? TDauer{0, 0} : WochenDauer;
}

TDauer TVeranstaltung::GetGesamtDauerRec() const {
  return IsWochenbezogen() ? WochenDauer : TDauer{0, 0};
}

void TVeranstaltung::SetWochenDauer(const TDauer& d, const TTerminOptionen& opt) {
  if (!HasBlock() || IsBlockunabhaengig()) {
    AdjustTermine(d, opt);
    return;
  }
  // Within a block the same duration goes to every partner that is an event; other elements are
  // skipped.
  for (TElement* e : BlockPartner())
    if (auto* v = dynamic_cast<TVeranstaltung*>(e)) v->AdjustTermine(d, opt);
}

void TVeranstaltung::SetWochenDauerEinheiten(int32_t n, const TTerminOptionen& opt) {
  SetWochenDauer(zeitlib::EinheitenToDauer(Eigenschaft(), n), opt);
}

void TVeranstaltung::ChangeWochenDauer(const TDauer& d, const TTerminOptionen& opt) {
  if (IsWochenbezogen() && !IsUnplaced()) return;
  SetWochenDauer(d, opt);
  // A duration other than zero makes the event a weekly one; zero leaves the setting alone.
  if (d.Positionen != 0 || d.Einheiten != 0) SetWochenbezogen(false);
}

// Brings the appointments to the wanted length without touching placed ones. With 2 units placed
// and 5 in total, a wish for 4 deletes the unplaced ones and adds 2 units, while a wish for 7
// keeps all and adds 2.
void TVeranstaltung::AdjustTermine(const TDauer& d, const TTerminOptionen& opt) {
  const TEigenschaft& e = Eigenschaft();
  int32_t n = zeitlib::DauerToEinheiten(e, d);
  const int32_t placed = GetGesetzteDauer();
  // Less than what is already placed is refused, and WochenDauer keeps its old value.
  if (n < placed) return;
  const int32_t current = GetWochenDauer();
  if (n < current) {
    DeleteUnplacedTermine();
    n -= placed;
  } else if (n > current) {
    n -= current;
  } else {
    n = 0;
  }
  // A block size below one position would never use up the duration.
  const int32_t block = std::max(opt.TerminblockSize, 1) * std::max(e.EinheitenProStd, 1);
  while (n > 0) {
    // With Terminbloecke the whole rest becomes one appointment. Otherwise it is cut up: 5 units
    // at a block of 2 give 2, 2 and 1.
    const int32_t len = opt.Terminbloecke ? n : std::min(n, block);
    AddTermin(zeitlib::EinheitenToDauer(e, len));
    n -= len;
  }
  WochenDauer = d;
  // Converted again from d, because n has been used up by the loop.
  if (TBlock* b = GetBlock()) b->MaxDauer = zeitlib::DauerToEinheiten(e, d);
}

void TVeranstaltung::DeleteUnplacedTermine() {
  // Runs backwards so that a deletion does not shift the entries still to be visited.
  for (int i = Termine.Count() - 1; i >= 0; --i)
    if (Termine[i]->IsUnplaced()) Termine.Delete(i);
}

int32_t TVeranstaltung::CopyTermine(TVeranstaltung& source, bool withPositions, bool ohneLehrer,
                                    bool ohneRaum) {
  // Read before anything is appended, so the loop also ends when the source is this event itself.
  const int32_t count = source.GetTerminCount();
  for (int32_t i = 0; i < count; ++i) {
    TTermin* s = source.GetTermin(i);
    TTermin* t = Termine.Append();
    t->Dauer = s->Dauer;
    // Written directly, so the check in SetWochenNr does not apply and the source's number is
    // kept.
    t->WochenNr = s->WochenNr;
    if (!ohneLehrer) t->SetLehrer(s->GetLehrer());
    if (!ohneRaum) t->SetRaum(s->GetRaum());
    t->SetBereich(s->GetBereich());
    // Without positions the copies keep day 0 and are therefore unplaced.
    if (withPositions) {
      t->SetTag(s->Tag);
      // The start travels as a slot and is turned back into position and unit with the properties
      // of this event's plan.
      t->SetStartSlot(s->GetStartSlot());
    }
  }
  WochenDauer = source.WochenDauer;
  return count;
}

// Texts.

std::string TVeranstaltung::GetKursKuerzel() {
  TFach* f = GetFach();
  if (!f) return {};
  std::string text = GetFachKuerzelFuerKursart(f, GetUnterrichtsart());
  // The number is added only above 0, then '+' for a Beifach: number 2 gives an ending of "2+".
  if (Kursnummer > 0) text += std::to_string(Kursnummer);
  if (IsBeifach()) text += '+';
  return text;
}

std::string TVeranstaltung::GetKursBezeichnung() {
  std::string kurs = GetKursKuerzel();
  if (NummerText.empty()) return kurs;
  if (kurs.empty()) return NummerText;
  return NummerText + " " + kurs;
}

std::string TVeranstaltung::GetText() {
  std::string a = GetKursBezeichnung(), b = GetKlassenText();
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + ", " + b;
}

std::string TVeranstaltung::GetGueltigkeitText(std::string (*datum)(double)) const {
  // A null formatter selects the default one.
  if (!datum) datum = zeitlib::DateToStrLeer;
  const bool von = GueltigVon != LeeresDatum, bis = GueltigBis != LeeresDatum;
  if (von && bis) return datum(GueltigVon) + " - " + datum(GueltigBis);
  if (von) return "ab " + datum(GueltigVon);
  if (bis) return "bis " + datum(GueltigBis);
  return {};
}

bool TVeranstaltung::IsGueltigInWoche(int32_t w, int32_t tag) {
  if (w == 0) return true;
  if (!IsInWoche(w)) return false;
  // Without any limit the weeks alone decide, and no date has to be worked out.
  if (GueltigVon == LeeresDatum && GueltigBis == LeeresDatum) return true;
  const TDateTime d = zeitlib::GetPlanDatum(Eigenschaft(), w, tag);
  // Both limits are inclusive: a day equal to GueltigVon or GueltigBis is still valid.
  if (GueltigVon != LeeresDatum && d < GueltigVon) return false;
  if (GueltigBis != LeeresDatum && d > GueltigBis) return false;
  return true;
}

bool TVeranstaltung::HasOberstufenKlasse() {
  for (int32_t i = 0; i < GetKlassenCount(); ++i)
    if (TKlasse* k = GetKlasse(i); k && k->IsOberstufe()) return true;
  return false;
}

bool TVeranstaltung::HasKlasseMitJahrgang(const std::string& text) {
  // Empty text sets no condition, so even an event without classes passes.
  if (text.empty()) return true;
  for (int32_t i = 0; i < GetKlassenCount(); ++i)
    if (TKlasse* k = GetKlasse(i); k && k->SchulNr == text) return true;
  return false;
}

}  // namespace tessera
