/*
 * Fills and evaluates the data behind the small windows around creating a substitution, without
 * any user interface of its own. A form is made by its Fuer function from plan data, the window
 * changes the selection, and Ok, Ergebnis or Anwenden turns that into a result; of these only
 * Anwenden changes the plan. Selections are list indexes, so the plan's lists must keep their
 * order while a form is open. The supervision part works in two steps: a slot is derived from an
 * appointment, then the teachers are tested against it.
 */
#include "coverplanner/erstellungsdialoge.h"

#include <algorithm>
#include <cmath>

#include "coverplanner/vertretungserstellung.h"
#include "foundation/core/dates.h"
#include "foundation/core/userservices.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/wochensuche.h"
#include "model/elementhilfen.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

template <class L>
std::vector<std::string> dlgKuerzelListe(const L& list) {
  // The empty first entry moves each record up by one: list[0] is entry 1. dlgEintragVon and
  // dlgGewaehlt rely on this shift.
  std::vector<std::string> out{""};
  for (auto* x : list) out.push_back(x->Kuerzel);
  return out;
}

// The list entry of the record (1-based after the empty entry); 0 for none or not found.
template <class L, class T>
int dlgEintragVon(const L& list, const T* x) {
  if (!x) return 0;
  const int i = list.IndexOf(x);
  return i < 0 ? 0 : i + 1;
}

template <class L>
auto* dlgGewaehlt(const L& list, int index) {
  // The way back from entry to record: in a list of 5, entry 5 gives list[4], while 0, 6 or a
  // negative index give null, meaning no choice.
  return index >= 1 && index <= list.Count() ? list[index - 1] : nullptr;
}

// Row images of the availability codes; codes without image show none.
int dlgBildVon(int code) {
  switch (code) {
    case aufsicht::Unterricht: return 0;
    case aufsicht::DavorUndDanach: return 1;
    // Images 2 and 3 stand crosswise to the order of the cases; the numbers are fixed by the image
    // list, not by the codes.
    case aufsicht::EndeDavor: return 3;
    case aufsicht::BeginnDanach: return 2;
    default: return -1;
  }
}

bool dlgImBereich(TTermin* t, const TBereich* area) {
  return t && area && area->HasRaum(t->GetRaum());
}

}  // namespace

// Booking as missed hour is preselected when the teacher's balance for the month is anything but
// zero, else the substitution hour.
TVerbuchenForm TVerbuchenForm::Fuer(const TLehrer& teacher, int month) {
  TVerbuchenForm f;
  f.Kopf = FormatTemplate("Sie haben \"%s\" als Vertretung gewählt.", teacher.Kuerzel);
  f.AusfallMoeglich = teacher.GetAusfallstunden(month) != 0;
  f.Auswahl = f.AusfallMoeglich ? 0 : 1;
  return f;
}

TVorziehenForm TVorziehenForm::Fuer(Plan& plan, TLehrer* teacher, TElement* event,
                                    int32_t period, TDateTime date, int32_t tageVorziehbar) {
  TVorziehenForm f;
  const TEigenschaft& e = plan.Eigenschaft();
  f.Kopf = FormatTemplate("Sie haben \"%s\" vorgezogen von %s als Vertretung gewählt.",
                          teacher ? teacher->Kuerzel : std::string(),
                          TagKurzname(date) + " " + zeitlib::PositionToStr(e, period));
  // Dates are cut to whole days, so that a time of day cannot push the last week past the limit.
  const TDateTime day = std::floor(double(date));
  const TDateTime last =
      std::max(std::floor(double(e.ZeitraumBis)), day + std::max(0, tageVorziehbar));
  // With the planning end 10 days ahead and a window of 21, the limit is day 21 and the steps are
  // 0, 7, 14 and 21. Step 0 is reached even when the date lies after the planning end, since the
  // limit is never below the day itself.
  for (int k = 0; day + k <= last; k += 7) {
    // The candidate's own date was checked when it was offered.
    if (k > 0 && !FindVorziehTermin(teacher, event, period, day + k)) continue;
    f.Daten.push_back({dates::DateText(day + k), k});
  }
  return f;
}

bool TVorziehenForm::Ok(TDateTime& date) const {
  if (Auswahl < 0 || Auswahl >= int(Daten.size())) return false;
  // Adds the stored days, not seven times the index, because weeks without a fitting lesson were
  // left out: the second entry may stand for 14 days. `date` must be the one given to Fuer;
  // without a valid choice it stays unchanged.
  date = std::floor(double(date)) + Daten[size_t(Auswahl)].Tage;
  return true;
}

std::vector<std::string> TInfoForm::Lehrerliste(const Plan& plan) { return dlgKuerzelListe(plan.Lehrer()); }
std::vector<std::string> TInfoForm::Klassenliste(const Plan& plan) { return dlgKuerzelListe(plan.Klassen()); }
std::vector<std::string> TInfoForm::Faecherliste(const Plan& plan) { return dlgKuerzelListe(plan.Faecher()); }
std::vector<std::string> TInfoForm::Raumliste(const Plan& plan) { return dlgKuerzelListe(plan.Raeume()); }

// Date and period serve only a new line; an existing record brings its own and the arguments are
// ignored.
TInfoForm TInfoForm::Fuer(const Plan& plan, const TLehrerVE* record, int32_t period,
                          TDateTime date) {
  TInfoForm f;
  f.Datum = date;
  f.Position = period;
  if (!record) return f;
  f.Datum = record->Datum;
  f.Position = record->Position;
  f.Lehrer = dlgEintragVon(plan.Lehrer(), record->GetVLehrerGesetzt());
  f.Klasse = dlgEintragVon(plan.Klassen(), record->GetKlasse());
  f.Fach = dlgEintragVon(plan.Faecher(), record->GetVFachGesetzt());
  f.Raum = dlgEintragVon(plan.Raeume(), record->GetVRaumGesetzt());
  f.Info = record->Info;
  f.Bemerkung = record->Bemerkung;
  return f;
}

// A null record means a new line. An existing one is overwritten in all the fields set here, its
// type included.
TLehrerVE* TInfoForm::Anwenden(Plan& plan, TLehrerVE* record) const {
  TLehrerVEListe& records = plan.LehrerVEListe();
  if (!record) record = records.Add(records.NewVE());
  record->Typ = vetyp::Info;
  record->Datum = Datum;
  // Position 0 stands for the whole day, so the lower bound is 0 and not 1.
  record->Position = std::clamp(Position, 0, zeitlib::MaxEinheitenProTag);
  record->SetVLehrer(dlgGewaehlt(plan.Lehrer(), Lehrer));
  record->SetKlasse(dlgGewaehlt(plan.Klassen(), Klasse));
  record->SetVFach(dlgGewaehlt(plan.Faecher(), Fach));
  record->SetVRaum(dlgGewaehlt(plan.Raeume(), Raum));
  record->Info = Info;
  record->Bemerkung = Bemerkung;
  // Sorted only after date and position are set. Records can change places, so list indexes taken
  // earlier no longer hold; the caller gets the pointer.
  records.SortVE();
  return record;
}

// The weekday and plan week come from the date, the slot from the appointment's own day, position
// and unit.
TAufsichtsSlot TAufsichtsSlot::Fuer(TTermin& supervision, TDateTime date) {
  TAufsichtsSlot s;
  const TEigenschaft& e = supervision.Eigenschaft();
  s.Wochentag = zeitlib::GetWochentagNr(date);
  s.Woche = zeitlib::GetPlanWocheVonDatum(e, date);
  s.Bereich = supervision.GetBereich();
  s.Lage = zeitlib::NormalizePositionEinheit(e, supervision.Tag, supervision.Position,
                                             supervision.Einheit);
  s.Datum = date;
  return s;
}

std::vector<TAufsichtslehrerZeile> CollectAufsichtslehrer(Plan& plan,
                                                         const TAusgewaehlteWoche& sel,
                                                         const TAufsichtsSlot& slot) {
  std::vector<TAufsichtslehrerZeile> rows;
  const TEigenschaft& e = plan.Eigenschaft();
  const int n = slot.Lage.Position;
  // Slots count from 1, the grid vectors from 0: slot 3 reads element 2. A slot outside either
  // vector gives an empty list.
  if (n < 1 || n > int(e.Aufsichtsbeginn.size()) || n > int(e.Aufsichtsende.size())) return rows;
  const int start = e.Aufsichtsbeginn[size_t(n - 1)];
  const int end = e.Aufsichtsende[size_t(n - 1)];
  const int p = zeitlib::GetAufsichtPosition(e, n);
  for (TLehrer* teacher : plan.Lehrer()) {
    // A supervision of every week (week 0) holds him in this week too.
    if (FindLehrerTermin(teacher, slot.Lage, slot.Woche) || FindLehrerTermin(teacher, slot.Lage, 0))
      continue;
    // Absences are looked up by lesson position, hence `p` and not the slot number. A slot of week
    // 0 is not bound to one date, so an absence on that date does not rule the teacher out.
    if (slot.Woche != 0 && teacher->Fehlzeiten.FindFehlzeit(p, slot.Datum)) continue;
    TLehrerVerfuegbarkeit out;
    const int code = GetLehrerVerfuegbarkeit(sel, teacher, slot.Lage.Tag, slot.Woche, start, end,
                                             false, out);
    if (code == aufsicht::Fehlt) continue;
    TAufsichtslehrerZeile row;
    row.Lehrer = teacher;
    row.Code = code;
    row.Bild = dlgBildVon(code);
    row.Aufsichten = teacher->TerminCount();
    row.Bemerkung = out.Text;
    // The hint is given when the lesson before or after lies in a room of the supervised area.
    if (dlgImBereich(out.TerminDavor, slot.Bereich) || dlgImBereich(out.TerminDanach, slot.Bereich))
      row.Bemerkung += ", Unterricht in Bereichsnähe";
    rows.push_back(std::move(row));
  }
  return rows;
}

const TSpalten<TAufsichtslehrerSpalte, TAufsichtslehrerZeile>& AufsichtslehrerSpalten() {
  using S = TAufsichtslehrerSpalte;
  using Z = TAufsichtslehrerZeile;
  // Each column has its id, heading, width and a function for the text. The first one dereferences
  // Lehrer, so a row must have a teacher, as CollectAufsichtslehrer sets it.
  static const TSpalten<S, Z> spalten = {
      {S::Kuerzel, "Kürzel", 80, [](const Z& z) { return z.Lehrer->Kuerzel; }},
      {S::Aufsichten, "Aufsichten", 70, [](const Z& z) { return std::to_string(z.Aufsichten); },
       TAusrichtung::Mitte},
      {S::Bemerkung, "Bemerkung", 300, [](const Z& z) { return z.Bemerkung; }},
  };
  return spalten;
}

}  // namespace tessera::coverdesk
