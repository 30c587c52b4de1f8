/*
 * Backs the dialog for entering or changing an absence and prepares the tables that list absences.
 * A form is built from a record by one of the Fuer functions, edited in displayed period numbers,
 * checked by Ok and written back by Anwenden, which converts the periods to the internal count
 * from 1. The rest turns absences into rows: one per day with its time text, which a date filter
 * can narrow, and one per teacher with counts by reason.
 */
#include "coverplanner/fehlzeitdialoge.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/userservices.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/voptionen.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// At least 1, so that Maximum never falls below Minimum and the clamps stay valid.
int einheiten(const TEigenschaft& e) { return std::max(1, zeitlib::EinheitenProTag(e)); }

TSchluesselVerzeichnis& gruende(const Plan& plan) {
  return plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
}

void zeigeFehler(const char* text) {
  MessageBoxRequest box;
  box.caption = "Fehler";
  box.icon = mbiError;
  ShowMessageText(box, text);
}

}  // namespace

// Needs Neu to be set already, which Leer does, and sets Minimum before Anzeige uses it. With
// Stundenbeginn 0 and 8 units, the display runs from 0 to 7 and stored period 3 shows as 2.
void TFehlzeitForm::SetZeitraum(const TEigenschaft& e, TDateTime von, TDateTime bis, int vonPos,
                                int bisPos) {
  const int u = einheiten(e);
  Minimum = e.Stundenbeginn;
  Maximum = e.Stundenbeginn + u - 1;
  // A stored start before the plan shows as today only for a new period: a change must not
  // move the start of a long absence.
  const TDateTime heute = std::floor(zeitlib::Today());
  VonDatum = Neu && !(von >= e.ZeitraumVon) ? heute : std::floor(von);
  // An end before the start, possibly because the start was just moved to today, is pulled up to
  // the start day.
  BisDatum = bis >= VonDatum ? std::floor(bis) : VonDatum;
  // Period 0 and stored values outside the day are shown at the nearest end of the day.
  Von = Anzeige(vonPos <= 0 ? 1 : std::min(vonPos, u));
  // With 8 units, a stored end of 0 or 12 both become 8 before the conversion.
  Bis = Anzeige(bisPos <= 0 ? u : std::min(bisPos, u));
}

TFehlzeitForm TFehlzeitForm::FuerLehrer(Plan& plan, TLehrer* teacher, const TFehlzeit& values,
                                        const TFehlzeit* changed) {
  TFehlzeitForm f = Leer(plan, TFehlzeitArt::Lehrer, teacher, changed);
  f.SetZeitraum(plan.Eigenschaft(), values.VonDatum, values.BisDatum, values.VonPosition,
                values.BisPosition);
  const TSchluesselVerzeichnis& dir = gruende(plan);
  // The cast is only there to call GetGrund through a const reference.
  auto* grund = const_cast<TFehlzeit&>(values).GetGrund();
  for (int i = 0; i < dir.Count(); ++i) {
    f.Gruende.push_back(dir[i]->Bezeichnung);
    // Entries are compared by address, not by name. If none matches, Grund keeps its initial
    // value.
    if (dir[i] == grund) f.Grund = i;
  }
  f.Verrechnen = values.Verrechnen;
  return f;
}

namespace {

// The class and room variants: a record with its owner, info text and note.
template <class R>
TFehlzeitForm fuerInfoRecord(Plan& plan, TFehlzeitArt art, const R& values, const R* changed,
                             TPlanStammdatum* item, const std::vector<std::string>& infos) {
  // Leer comes first because SetZeitraum reads Neu to decide about the start date.
  TFehlzeitForm f = TFehlzeitForm::Leer(plan, art, item, changed);
  f.SetZeitraum(plan.Eigenschaft(), values.VonDatum, values.BisDatum, values.VonPosition,
                values.BisPosition);
  f.Infos = infos;
  f.Info = values.Info;
  f.Bemerkung = values.Bemerkung;
  return f;
}

}  // namespace

// The changed record is kept as an untyped pointer that Ueberschneidet casts back according to
// Art, so art and the record's type must match. Null means a new period.
TFehlzeitForm TFehlzeitForm::Leer(Plan& plan, TFehlzeitArt art, TPlanStammdatum* item,
                                  const void* changed) {
  TFehlzeitForm f;
  f.Art = art;
  f.Neu = changed == nullptr;
  f.plan = &plan;
  f.Item = item;
  f.Selbst = changed;
  return f;
}

// The form's item comes from the record itself, so its class has to be set beforehand.
TFehlzeitForm TFehlzeitForm::FuerKlasse(Plan& plan, const TKlassenVE& values,
                                        const TKlassenVE* changed) {
  return fuerInfoRecord(plan, TFehlzeitArt::Klasse, values, changed, values.GetKlasse(),
                        plan.VOptionen().KlassenInfos);
}

TFehlzeitForm TFehlzeitForm::FuerRaum(Plan& plan, const TRaumVE& values, const TRaumVE* changed) {
  return fuerInfoRecord(plan, TFehlzeitArt::Raum, values, changed, values.GetRaum(),
                        plan.VOptionen().RaumInfos);
}

std::string TFehlzeitForm::Caption() const {
  return (Item ? Item->Kuerzel : std::string()) + " - " +
         (Neu ? "Zeitraum neu eintragen" : "Zeitraum ändern");
}

// Intern and Anzeige undo each other. With Minimum 0, displayed 7 is internal 8.
int TFehlzeitForm::Intern(int display) const { return display - Minimum + 1; }
int TFehlzeitForm::Anzeige(int internal) const { return internal + Minimum - 1; }

TVEZeitraum TFehlzeitForm::Zeitraum() const {
  return TVEZeitraum{VonDatum, Intern(Von), BisDatum, Intern(Bis)};
}

// Grund is a position in the directory as it stands now, so the directory must keep its order
// while the form is open. An index outside it means no reason.
TSchluesselEintrag* TFehlzeitForm::GetGrund() const {
  const TSchluesselVerzeichnis& dir = gruende(*plan);
  return Grund >= 0 && Grund < dir.Count() ? dir[Grund] : nullptr;
}

bool TFehlzeitForm::ZeitGueltig() const {
  // Periods count only within a single day: day 5 period 6 to day 6 period 2 is valid, and so is
  // one period such as 3 to 3.
  return VonDatum < BisDatum || (VonDatum == BisDatum && Von <= Bis);
}

// Selbst goes along as the record being changed and is null for a new one. On the teacher branch
// an item that is not a teacher counts as no overlap.
bool TFehlzeitForm::Ueberschneidet() const {
  const TVEZeitraum z = Zeitraum();
  switch (Art) {
    case TFehlzeitArt::Lehrer: {
      auto* teacher = dynamic_cast<TLehrer*>(Item);
      return teacher &&
             teacher->Fehlzeiten.HasUeberschneidung(static_cast<const TFehlzeit*>(Selbst),
                                                    z.VonPosition, z.VonDatum, z.BisDatum,
                                                    z.BisPosition);
    }
    case TFehlzeitArt::Klasse:
      return plan->KlassenVEListe().HasUeberschneidung(static_cast<const TKlassenVE*>(Selbst),
                                                       dynamic_cast<TKlasse*>(Item), z);
    case TFehlzeitArt::Raum:
      return plan->RaumVEListe().HasUeberschneidung(static_cast<const TRaumVE*>(Selbst),
                                                    dynamic_cast<TRaum*>(Item), z);
  }
  return false;
}

// The order of the period is checked first, so the overlap search gets only a valid range and the
// user sees one message at a time.
bool TFehlzeitForm::Ok() const {
  if (!ZeitGueltig()) {
    zeigeFehler(TextZeitfehler);
    return false;
  }
  if (Ueberschneidet()) {
    zeigeFehler(TextUeberschneidung);
    return false;
  }
  return true;
}

// Stored periods come back explicit: a 0 that SetZeitraum turned into the first or last unit is
// saved as that unit, even if the user changed nothing.
template <class R>
void TFehlzeitForm::zeitraumNach(R& target) const {
  const TVEZeitraum z = Zeitraum();
  target.VonDatum = z.VonDatum;
  target.BisDatum = z.BisDatum;
  target.VonPosition = z.VonPosition;
  target.BisPosition = z.BisPosition;
}

// Writes without checking; the tests are in Ok. The hours booked for the old values must be taken
// back before this call, as they can no longer be derived from the record afterwards.
void TFehlzeitForm::Anwenden(TFehlzeit& target) const {
  zeitraumNach(target);
  target.SetGrund(GetGrund());
  target.Verrechnen = Verrechnen;
}

void TFehlzeitForm::Anwenden(TKlassenVE& target) const {
  zeitraumNach(target);
  target.Info = Info;
  target.Bemerkung = Bemerkung;
}

void TFehlzeitForm::Anwenden(TRaumVE& target) const {
  zeitraumNach(target);
  target.Info = Info;
  target.Bemerkung = Bemerkung;
}

// With 8 units, 2 per period and Stundenbeginn 1, an absence from unit 3 to the end of the day
// gives (3-1)/2+1 = 2 and (8-1)/2+1 = 4, so the text is "(2-4)".
std::string FehlzeitZeitText(const TEigenschaft& e, const TFehlzeit& absence, TDateTime x) {
  // The absence counts units; the text names the periods they belong to.
  const int u = einheiten(e);
  const int proStd = std::max(1, e.EinheitenProStd);
  const TDateTime tag = std::floor(x);
  // Days between the first and the last keep the full range; only the boundary days narrow it.
  int first = 1, last = u;
  if (tag == std::floor(absence.VonDatum)) first = std::clamp(absence.VonPosition, 1, u);
  // An end position of 0 stands for the end of the day and leaves last at u.
  if (tag == std::floor(absence.BisDatum) && absence.BisPosition >= 1)
    last = std::min(absence.BisPosition, u);
  // Compared in units before they are reduced to periods; otherwise a day missing only its first
  // unit could pass as a whole day.
  if (first == 1 && last == u) return "ganztags";
  const int a = (first - 1) / proStd + e.Stundenbeginn;
  const int b = (last - 1) / proStd + e.Stundenbeginn;
  if (a == b) return std::to_string(a);
  return "(" + std::to_string(a) + "-" + std::to_string(b) + ")";
}

const std::vector<TFehlzeitenSpalteDef>& FehlzeitenSpalten() {
  using S = TFehlzeitenSpalte;
  static const std::vector<TFehlzeitenSpalteDef> spalten = {
      {S::Kuerzel, "Kuerzel", "Kürzel", [](const TFehlzeitenZeile& r) { return r.Kuerzel; }},
      {S::Zeit, "Zeit", "Zeit", [](const TFehlzeitenZeile& r) { return r.Zeit; }},
      {S::Grund, "Grund", "Grund", [](const TFehlzeitenZeile& r) { return r.Grund; }},
  };
  return spalten;
}

int FehlzeitenSpaltenIndex(TFehlzeitenSpalte spalte) {
  const auto& spalten = FehlzeitenSpalten();
  for (size_t i = 0; i < spalten.size(); ++i)
    if (spalten[i].Spalte == spalte) return int(i);
  return -1;
}

std::vector<TFehlzeitenZeile> FehlzeitenZeilen(Plan& plan, bool nurHeute) {
  const TEigenschaft& e = plan.Eigenschaft();
  const TDateTime heute = std::floor(zeitlib::Today());
  // Bounds the rows for absences with far-off dates: a year either side of today, widened to a
  // year around the plan's period when that is set and in order.
  TDateTime unten = heute - 366, oben = heute + 366;
  if (e.ZeitraumVon > 0 && e.ZeitraumBis >= e.ZeitraumVon) {
    unten = std::min(unten, std::floor(e.ZeitraumVon) - 366);
    oben = std::max(oben, std::floor(e.ZeitraumBis) + 366);
  }
  std::vector<TFehlzeitenZeile> rows;
  auto add = [&](TLehrer& t, TFehlzeit& f, TDateTime x) {
    TSchluesselEintrag* g = f.GetGrund();
    std::string grund;
    if (g) grund = g->Kuerzel.empty() ? g->Bezeichnung : g->Kuerzel + " " + g->Bezeichnung;
    rows.push_back({t.Kuerzel, x, FehlzeitZeitText(e, f, x), grund});
  };
  for (TLehrer* t : plan.Lehrer()) {
    for (TFehlzeit* f : t->Fehlzeiten) {
      const TDateTime von = std::floor(f->VonDatum), bis = std::floor(f->BisDatum);
      // This mode gives at most one row per absence, dated today, and needs no bounds.
      if (nurHeute) {
        if (von <= heute && heute <= bis) add(*t, *f, heute);
        continue;
      }
      // One row per day, so a three-day absence gives three rows, each with its own time text.
      for (TDateTime x = std::max(von, unten); x <= std::min(bis, oben); x += 1) add(*t, *f, x);
    }
  }
  return rows;
}

const std::vector<std::string>& DatumsfilterTexte() {
  static const std::vector<std::string> texte = {
      "(Alle)", "Gestern", "Heute", "Morgen", "Letzter Monat", "Dieser Monat", "Nächster Monat"};
  return texte;
}

// January 2024 counts as 2024 * 12 + 0 = 24288 and December 2023 as 2023 * 12 + 11 = 24287, so the
// difference of 1 holds across the year's end.
bool ImDatumsfilter(TDatumsfilter filter, TDateTime datum, TDateTime heute) {
  const TDateTime tag = std::floor(datum), h = std::floor(heute);
  // Months counted from year 0, so that January's last month is December of the year before.
  auto monat = [](TDateTime d) {
    int y = 0, m = 0, t = 0;
    zeitlib::DecodeDate(d, y, m, t);
    return y * 12 + m - 1;
  };
  switch (filter) {
    case TDatumsfilter::Alle: return true;
    case TDatumsfilter::Gestern: return tag == h - 1;
    case TDatumsfilter::Heute: return tag == h;
    case TDatumsfilter::Morgen: return tag == h + 1;
    case TDatumsfilter::LetzterMonat: return monat(tag) == monat(h) - 1;
    case TDatumsfilter::DieserMonat: return monat(tag) == monat(h);
    case TDatumsfilter::NaechsterMonat: return monat(tag) == monat(h) + 1;
  }
  return true;
}

const TSpalten<TFehlgrundFesteSpalte, TFehlgrundZeile>& FehlgrundFesteSpalten() {
  static const TSpalten<TFehlgrundFesteSpalte, TFehlgrundZeile> spalten = {
      {TFehlgrundFesteSpalte::Name, "Name", 0, [](const TFehlgrundZeile& z) { return z.Name; }},
  };
  return spalten;
}

// Same directory order as the counts in FehlgrundZeilen, so heading i belongs to Anzahl[i].
std::vector<std::string> FehlgrundSpalten(const Plan& plan) {
  std::vector<std::string> out;
  for (TSchluesselEintrag* g : gruende(plan)) out.push_back(g->Bezeichnung);
  return out;
}

// A null department takes in all teachers. Those without absences also get a row, with their
// counts for the reasons.
std::vector<TFehlgrundZeile> FehlgrundZeilen(Plan& plan, const TAbteilung* abteilung) {
  const TSchluesselVerzeichnis& dir = gruende(plan);
  std::vector<TFehlgrundZeile> rows;
  for (TLehrer* t : plan.Lehrer()) {
    if (abteilung && !t->HasAbteilung(abteilung)) continue;
    TFehlgrundZeile row{t, t->Kuerzel, {}};
    for (TSchluesselEintrag* g : dir) row.Anzahl.push_back(t->Fehlzeiten.CountGrund(g));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tessera::coverdesk
