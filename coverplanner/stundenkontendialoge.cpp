/*
 * Computes what the hour-account dialogs show and writes their results back into the plan, with no
 * widget involved. A static Fuer or FuerKlasse fills a form from the plan, the dialog edits its
 * fields, and Ok or Anwenden stores them. The forms keep raw pointers to the plan, its teachers
 * and records, so these must outlive them. The class-absence form holds its resets back until Ok,
 * whereas the credit-hours form adds a new record at once and needs Abbrechen to take it out
 * again. Months are numbered 1..12: the teachers' accounts are indexed by that number, the
 * twelve-element arrays by month - 1.
 */
#include "coverplanner/stundenkontendialoge.h"

#include <cmath>

#include "model/covermodel/stundenkonten.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/voptionen.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

constexpr std::array<const char*, 12> kKurz = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                               "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
constexpr std::array<const char*, 12> kLang = {"Januar", "Februar", "März",     "April",
                                               "Mai",    "Juni",    "Juli",     "August",
                                               "September", "Oktober", "November", "Dezember"};

// Blank as the infos dialog trims: every character up to the space counts as blank.
std::vector<std::string> ohneLeere(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // The cast matters where char is signed: the bytes of a UTF-8 umlaut are negative there and
  // would count as blank.
  for (const std::string& l : lines)
    if (std::any_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; }))
      out.push_back(l);
  return out;
}

}  // namespace

std::string KurzerMonatsname(int month) {
  // The range is tested before the cast, because month 0 would otherwise become a huge index.
  return month >= 1 && month <= 12 ? kKurz[size_t(month - 1)] : "";
}

std::string LangerMonatsname(int month) {
  return month >= 1 && month <= 12 ? kLang[size_t(month - 1)] : "";
}

std::vector<TMonatssummenZeile> MonatssummenZeilen(Plan& plan, const TAbteilung* abteilung,
                                                   bool ausfall) {
  std::vector<TMonatssummenZeile> rows;
  const TEigenschaft& e = plan.Eigenschaft();
  for (TLehrer* t : plan.Lehrer()) {
    if (abteilung && !t->HasAbteilung(abteilung)) continue;
    TMonatssummenZeile row;
    row.Lehrer = t;
    row.Kuerzel = t->Kuerzel;
    // The account is indexed by month number, the row from 0, so January moves from konto[1] to
    // Monate[0].
    const auto& konto = ausfall ? t->Ausfallstunden : t->Vertretungsstunden;
    for (size_t m = 1; m <= 12; ++m) row.Monate[m - 1] = konto[m];
    row.Summe = zeitlib::FormatSumme1(
        e, ausfall ? GetFehlstundenJahr(*t) : GetVertretungsstundenJahr(*t));
    rows.push_back(std::move(row));
  }
  return rows;
}

const TSpalten<TMonatssummenSpalte, TMonatssummenZeile>& MonatssummenSpalten() {
  using S = TMonatssummenSpalte;
  using Z = TMonatssummenZeile;
  // The size of this list is also where the month columns begin, so another fixed column moves
  // them along without further changes.
  static const TSpalten<S, Z> spalten = {
      {S::Kuerzel, "Kürzel", 70, [](const Z& z) { return z.Kuerzel; }},
      {S::Summe, "Summe", 60, [](const Z& z) { return z.Summe; }, TAusrichtung::Rechts},
  };
  return spalten;
}

namespace {

// Month m after a table's fixed columns, and back; 0 for a column that is no month's.
int monatsSpalte(size_t feste, int month) { return int(feste) + month - 1; }
// With two fixed columns January is column 2 and December column 13. Column 1 gives 1 - 2 + 1 = 0,
// and column 14 gives 13, which also ends as 0.
int spaltenMonat(size_t feste, int column) {
  const int m = column - int(feste) + 1;
  return m >= 1 && m <= 12 ? m : 0;
}

}  // namespace

int MonatssummenSpalte(int month) { return monatsSpalte(MonatssummenSpalten().size(), month); }
int MonatssummenMonat(int column) { return spaltenMonat(MonatssummenSpalten().size(), column); }

bool MonatssummenAendernFrei(int column) { return MonatssummenMonat(column) != 0; }

// Cover hours have no reset, and a month without positive missed hours has nothing to take back.
bool MonatssummenZuruecksetzenFrei(bool ausfall, int column, int32_t value) {
  return ausfall && MonatssummenAendernFrei(column) && value > 0;
}

TStatistikAendernForm TStatistikAendernForm::Fuer(const TLehrer& teacher,
                                                  const std::string& caption, int month,
                                                  int32_t value) {
  TStatistikAendernForm f;
  f.Lehrer = teacher.Kuerzel;
  f.Monat = LangerMonatsname(month);
  f.Beschriftung = caption + ":";
  // An account of 120 starts at 120 with maximum 120, one of 40 keeps the maximum of 99. A
  // negative account starts at 0.
  f.Wert = std::max(0, value);
  // A month above 99 must not be clipped by merely opening the dialog.
  f.Maximum = std::max(99, f.Wert);
  return f;
}

// A teacher who is null or not in the plan's list leaves LehrerIndex at -1. GetLehrer then returns
// null, the maximum becomes 0 and OkFrei stays false.
TZuruecksetzenForm TZuruecksetzenForm::Fuer(Plan& plan, TLehrer* teacher, int month) {
  TZuruecksetzenForm f;
  f.plan = &plan;
  for (TLehrer* t : plan.Lehrer()) {
    if (t == teacher) f.LehrerIndex = int(f.Lehrer.size());
    f.Lehrer.push_back(t);
  }
  f.Monat = std::clamp(month, 1, 12);
  f.Datum = std::floor(zeitlib::Today());
  // Needs the teacher index and the clamped month, so it comes after both.
  f.grenze();
  return f;
}

// Replaces the limit that Fuer took from the account by the cell's hours, since the absence's
// hours reach the account only in TVerrechnenForm::Ok. The whole cell is preselected.
TZuruecksetzenForm TZuruecksetzenForm::FuerKlasse(Plan& plan, TLehrer* teacher, int month,
                                                  int32_t hours) {
  TZuruecksetzenForm f = Fuer(plan, teacher, month);
  f.Fest = true;
  f.Maximum = std::max(0, hours);
  f.Stunden = f.Maximum;
  return f;
}

TLehrer* TZuruecksetzenForm::GetLehrer() const {
  return LehrerIndex >= 0 && LehrerIndex < int(Lehrer.size()) ? Lehrer[size_t(LehrerIndex)]
                                                               : nullptr;
}

// Has to follow every change of teacher or month. The hours already chosen are dropped because
// they were measured against the previous account.
void TZuruecksetzenForm::grenze() {
  TLehrer* t = GetLehrer();
  Maximum = t ? std::max(0, t->Ausfallstunden[size_t(Monat)]) : 0;
  Stunden = 0;
}

void TZuruecksetzenForm::SetLehrer(int index) {
  if (Fest) return;
  LehrerIndex = index;
  grenze();
}

void TZuruecksetzenForm::SetMonat(int month) {
  if (Fest) return;
  Monat = std::clamp(month, 1, 12);
  grenze();
}

// Refuses a fixed form: its hours are not in the account yet, so TVerrechnenForm::Zuruecksetzen
// has to take it instead. OkFrei also ensures that the teacher is not null before the account is
// read.
bool TZuruecksetzenForm::Anwenden() const {
  TLehrer* t = GetLehrer();
  if (!OkFrei() || Fest) return false;
  // The account is read again in case it has shrunk since Maximum was set: 5 chosen hours with 3
  // left take only 3.
  const int32_t hours = std::min(Stunden, std::max(0, t->Ausfallstunden[size_t(Monat)]));
  t->Ausfallstunden[size_t(Monat)] -= hours;
  TZurueckVEListe& list = plan->ZurueckVEListe();
  auto r = list.NewVE();
  r->Datum = Datum;
  r->Monat = uint8_t(Monat);
  r->Stunden = hours;
  r->SetLehrer(t);
  r->Info = Info;
  // The list takes over the record here, so every field is filled before the move; sorting follows
  // once it is in.
  list.Add(std::move(r));
  list.SortVE();
  return true;
}

// Element 0 stays unused so that month numbers index directly. November to February of the next
// year gives n = 12 + (2 - 11) = 3 and marks 11, 12, 1 and 2. An end in an earlier month marks
// nothing, and a span over a year stops after twelve steps.
std::vector<bool> TVerrechnenForm::Monate(TDateTime von, TDateTime bis) {
  std::vector<bool> on(13, false);
  int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
  zeitlib::DecodeDate(std::floor(von), y1, m1, d1);
  zeitlib::DecodeDate(std::floor(bis), y2, m2, d2);
  const int n = (y2 - y1) * 12 + (m2 - m1);
  if (n < 0) return on;
  for (int i = 0; i <= std::min(n, 11); ++i) on[size_t((m1 - 1 + i) % 12 + 1)] = true;
  return on;
}

// Lists each teacher of the class's events once, in the order found, and works out the hours per
// month. Lehrer and Zellen run parallel, row i belonging to teacher i. The absence must not be
// null; without a class only the heading is filled.
TVerrechnenForm TVerrechnenForm::Fuer(Plan& plan, TKlasse* klasse, TKlassenVE* absence) {
  TVerrechnenForm f;
  f.plan = &plan;
  f.Absence = absence;
  f.Kopf = "Klasse " + (klasse ? klasse->Kuerzel : std::string()) + " abwesend von " +
           zeitlib::DateToStrLeer(absence->VonDatum) + " bis " +
           zeitlib::DateToStrLeer(absence->BisDatum);
  if (!klasse) return f;
  for (int i = 0; i < klasse->ElementCount(); ++i) {
    auto* el = klasse->Elemente.GetNodeAs<TElement>(i);
    if (!el || !el->IsVeranstaltung()) continue;
    for (int j = 0; j < el->GetTerminCount(); ++j) {
      TLehrer* t = el->GetTermin(j)->GetLehrer();
      if (t && std::find(f.Lehrer.begin(), f.Lehrer.end(), t) == f.Lehrer.end())
        f.Lehrer.push_back(t);
    }
  }
  const std::vector<bool> monate = Monate(absence->VonDatum, absence->BisDatum);
  for (TLehrer* t : f.Lehrer) {
    TMonatsStunden counts{};
    CalcFehlstunden(t, absence->VonPosition, absence->BisPosition, absence->VonDatum,
                    absence->BisDatum, klasse, counts);
    std::array<int32_t, 12> row{};
    // -1 keeps an untouched month apart from one with 0 hours. Later tests ask for more than 0, so
    // neither is booked or reset.
    for (size_t m = 1; m <= 12; ++m) row[m - 1] = monate[m] ? counts[m - 1] : -1;
    f.Zellen.push_back(row);
  }
  f.EndMonat = std::clamp(zeitlib::GetMonat(absence->BisDatum), 1, 12);
  return f;
}

const TSpalten<TVerrechnenForm::TSpalte, TLehrer>& TVerrechnenForm::Spalten() {
  static const TSpalten<TSpalte, TLehrer> spalten = {
      {TSpalte::Lehrer, "Lehrer", 80, [](const TLehrer& t) { return t.Kuerzel; }},
  };
  return spalten;
}

int TVerrechnenForm::Spalte(int month) { return monatsSpalte(Spalten().size(), month); }
int TVerrechnenForm::Monat(int column) { return spaltenMonat(Spalten().size(), column); }

bool TVerrechnenForm::ZuruecksetzenFrei(int row, int month) const {
  return row >= 0 && row < int(Zellen.size()) && month >= 1 && month <= 12 &&
         Zellen[size_t(row)][size_t(month - 1)] > 0;
}

// Does not check its indices: call it only for a cell that ZuruecksetzenFrei has allowed.
TZuruecksetzenForm TVerrechnenForm::ResetForm(int row, int month) const {
  return TZuruecksetzenForm::FuerKlasse(*plan, Lehrer[size_t(row)], month,
                                        Zellen[size_t(row)][size_t(month - 1)]);
}

// Moves hours from the cell to the waiting list without touching the plan. A cell of 6 with a
// reset of 2 becomes 4; Ok then adds 4 to the account and records the 2.
void TVerrechnenForm::Zuruecksetzen(int row, const TZuruecksetzenForm& reset) {
  if (!ZuruecksetzenFrei(row, reset.Monat) || reset.Stunden <= 0) return;
  int32_t& cell = Zellen[size_t(row)][size_t(reset.Monat - 1)];
  const int32_t hours = std::min(reset.Stunden, cell);
  cell -= hours;
  Resets.push_back({Lehrer[size_t(row)], reset.Monat, hours, reset.Info, reset.Datum});
}

// Adds to the accounts, so it may run only once per form; a second call would book the hours
// twice. The recorded resets are not subtracted again, as their cells have already gone down.
void TVerrechnenForm::Ok() const {
  for (size_t i = 0; i < Lehrer.size(); ++i)
    for (size_t m = 1; m <= 12; ++m)
      if (Zellen[i][m - 1] > 0) Lehrer[i]->Ausfallstunden[m] += Zellen[i][m - 1];
  if (Resets.empty()) return;
  TZurueckVEListe& list = plan->ZurueckVEListe();
  for (const Reset& r : Resets) {
    auto x = list.NewVE();
    x->Datum = r.Datum;
    x->Monat = uint8_t(r.Monat);
    x->Stunden = r.Stunden;
    x->SetLehrer(r.Lehrer);
    x->Info = r.Info;
    // Ties the reset to its absence, which the plain reset in TZuruecksetzenForm does not do.
    x->SetKlassenVE(Absence);
    list.Add(std::move(x));
  }
  list.SortVE();
}

// Without a teacher it returns false and leaves out as it was.
bool TAnrechenStdForm::Fuer(Plan& plan, TLehrer* teacher, int32_t period, TDateTime date,
                            TAnrechenStdForm& out) {
  if (!teacher) return false;
  TAnrechenStunden& list = plan.AnrechenStunden();
  out = TAnrechenStdForm{};
  out.plan = &plan;
  out.Record = list.FindAnrechenStd(teacher, period, date);
  if (!out.Record) {
    auto r = list.NewVE();
    r->SetLehrer(teacher);
    r->Datum = std::floor(date);
    r->Position = period;
    r->Stunden = 0;
    // The raw pointer is taken before the move, after which r is empty and the list owns the
    // record.
    out.Record = r.get();
    list.Add(std::move(r));
    out.Neu = true;
  }
  const TEigenschaft& e = plan.Eigenschaft();
  // At least one unit, since std::clamp below needs an upper bound no smaller than 1.
  const int u = std::max(1, zeitlib::EinheitenProTag(e));
  out.Caption = teacher->Kuerzel + " - Anrechenstunden";
  out.Stunden = out.Record->Stunden;
  out.Datum = out.Record->Datum;
  out.Minimum = e.Stundenbeginn;
  out.Maximum = e.Stundenbeginn + u - 1;
  // The record counts units from 1, the dialog from Stundenbeginn. With Stundenbeginn 0 and 8
  // units the range is 0..7 and stored unit 3 is shown as 2; Ok turns it back with 2 - 0 + 1 = 3.
  out.Position = std::clamp(out.Record->Position, 1, u) + e.Stundenbeginn - 1;
  return true;
}

// Zero hours remove the record even if it existed before the dialog. Record must not be used after
// that.
void TAnrechenStdForm::Ok() const {
  if (!Record) return;
  if (Stunden == 0) {
    plan->AnrechenStunden().Remove(Record);
    return;
  }
  Record->Stunden = Stunden;
  Record->Datum = std::floor(Datum);
  Record->Position = std::clamp(Position, Minimum, Maximum) - Minimum + 1;
}

// A record that was already there needs no undoing, because the dialog edits copies of its values.
void TAnrechenStdForm::Abbrechen() const {
  if (Neu && Record) plan->AnrechenStunden().Remove(Record);
}

TBemerkungenForm TBemerkungenForm::Fuer(const Plan& plan) {
  const TVOptionen& o = plan.VOptionen();
  // The values follow the declaration order of the struct; swapping two lists would still compile.
  return {o.LehrerInfos, o.KlassenInfos, o.RaumInfos, o.KlassenFarbe, o.RaumFarbe};
}

void TBemerkungenForm::Anwenden(Plan& plan) const {
  TVOptionen& o = plan.VOptionen();
  o.LehrerInfos = ohneLeere(Lehrer);
  o.KlassenInfos = ohneLeere(Klassen);
  o.RaumInfos = ohneLeere(Raeume);
  o.KlassenFarbe = KlassenFarbe;
  o.RaumFarbe = RaumFarbe;
}

}  // namespace tessera::coverdesk
