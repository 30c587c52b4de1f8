/*
 * Answers, for one plan week, whether an appointment takes place and whether a class, room or
 * teacher is away then. Week and day become a date through WochenDatum, and that date goes to the
 * calendar, the teacher's absence periods or the plan's absence lists. Week 0 means the plan
 * without a week: placed appointments count as held and nobody as absent.
 */
#include "planprint/wochenplan_abfragen.h"

#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::wochenplan {

namespace {

int positionOfUnit(const TEigenschaft& e, int unit) {
  // With 2 units to a lesson, units 1 and 2 give position 1 and unit 3 gives position 2; a setting
  // of 0 counts as 1, which keeps the division valid.
  const int per = e.EinheitenProStd > 0 ? e.EinheitenProStd : 1;
  return (unit - 1) / per + 1;
}

}  // namespace

bool IsWochenTypKompatibel(int a, int b) { return a < 0 || b < 0 || a == b; }

bool IsTerminVonStammdatum(TPlanStammdatum* item, TTermin& termin, int weekKind) {
  TElement* element = termin.GetElement();
  // Elements other than lessons are judged by the week kind alone, a negative kind on either side
  // matching; whether they are placed plays no part here.
  if (element && !element->IsVeranstaltung()) {
    const int k = termin.GetWochenTyp();
    return k < 0 || weekKind < 0 || k == weekKind;
  }
  if (auto* r = dynamic_cast<TRaum*>(item); r && termin.GetRaum() != r) return false;
  if (auto* l = dynamic_cast<TLehrer*>(item); l && termin.GetLehrer() != l) return false;
  // Only a class plan compares week kinds; the plan of a room or teacher takes placed lessons of
  // either kind.
  if (dynamic_cast<TKlasse*>(item) && !IsWochenTypKompatibel(weekKind, termin.GetWochenTyp()))
    return false;
  return termin.IsPlaced();
}

bool IsEinheitFrei(Plan& plan, int unit, TDateTime date) {
  const int p = positionOfUnit(plan.Eigenschaft(), unit);
  return plan.Kalender().IsFrei(p, p, date);
}

bool IsTerminAktiv(Plan& plan, TTermin& termin, int week, int unit) {
  if (!termin.IsPlaced()) return false;
  // Without a week there is no date to ask the calendar about, so being placed is enough.
  if (week == 0) return true;
  if (!termin.IsInWocheAmTag(week, termin.Tag)) return false;
  return !IsEinheitFrei(plan, unit, WochenDatum(plan, week, termin.Tag));
}

bool IsTerminAmDatum(Plan& plan, TTermin& termin, int unit, TDateTime date) {
  return IsTerminAktiv(plan, termin, zeitlib::GetPlanWocheVonDatum(plan.Eigenschaft(), date),
                       unit);
}

bool IsUnterrichtszeit(Plan& plan, int unit, int week, TDateTime date) {
  const TDateTime start = zeitlib::GetPlanWocheStart(plan.Eigenschaft(), week);
  if (week <= 0 || date < start || date >= start + 7) return false;
  return !IsEinheitFrei(plan, unit, date);
}

TDateTime WochenDatum(const Plan& plan, int week, int day) {
  if (week <= 0) return 0;
  return zeitlib::GetPlanDatum(plan.Eigenschaft(), week, day);
}

TKlassenVE* FindKlasseAbwesendInWoche(int selected, Plan& plan, TKlasse* klasse, int week,
                                      int day, int unit) {
  if (!selected || !klasse || week <= 0) return nullptr;
  return plan.KlassenVEListe().FindKlasseAbwesend(klasse, unit, WochenDatum(plan, week, day));
}

TRaumVE* FindRaumAbwesendInWoche(int selected, Plan& plan, TRaum* raum, int week, int day,
                                 int unit) {
  if (!selected || !raum || week <= 0) return nullptr;
  return plan.RaumVEListe().FindRaumAbwesend(raum, unit, WochenDatum(plan, week, day));
}

bool IsLehrerAbwesend(int selected, Plan& plan, TLehrer* lehrer, int week, int day,
                      TLehrerVE*& record, TFehlzeit*& absence, int unit) {
  record = nullptr;
  absence = nullptr;
  if (!selected || !lehrer || week <= 0) return false;
  const TDateTime d = WochenDatum(plan, week, day);
  // An absence period is looked for first and wins; the release list is asked only when none is
  // found, so at most one of the two outputs is set.
  absence = lehrer->Fehlzeiten.FindFehlzeit(unit, d);
  if (absence) return true;
  record = plan.LehrerVEListe().FindFreistellung(unit, lehrer, d);
  return record != nullptr;
}

bool IsLehrerImTerminAbwesend(int selected, Plan& plan, TLehrer* lehrer, TTermin* termin,
                              int week, TLehrerVE*& record, TFehlzeit*& absence, int unit,
                              int day) {
  record = nullptr;
  absence = nullptr;
  if (!selected || !lehrer || week <= 0) return false;
  const TDateTime d = WochenDatum(plan, week, day);
  absence = lehrer->Fehlzeiten.FindFehlzeit(unit, d);
  if (absence) return true;
  record = plan.LehrerVEListe().FindTerminFreistellung(termin, unit, lehrer, d);
  return record != nullptr;
}

bool IsLehrerInAufsichtAbwesend(Plan& plan, TLehrer* lehrer, int day, int week, int slotStart,
                                int slotEnd) {
  if (!lehrer || week <= 0) return false;
  const TEigenschaft& e = plan.Eigenschaft();
  int end = slotEnd - 1;
  // A slot that begins before the first lesson ends one minute before it: 460 to 490 with a first
  // lesson at 480 is compared as 460 to 479. Both ends are inclusive, hence the minus one here and
  // in the loop.
  if (e.StdProTag > 0 && e.GetPositionStart(0) > slotStart) end = e.GetPositionStart(0) - 1;
  int first = 0, last = 0;
  for (int i = 0; i < e.StdProTag; ++i) {
    if (IsIntervallOverlap(e.GetPositionStart(i), e.GetPositionEnde(i) - 1, slotStart, end)) {
      if (first == 0) first = i + 1;
      last = i + 1;
    }
  }
  if (first == 0) return false;
  return lehrer->Fehlzeiten.FindPositionen(first, last, WochenDatum(plan, week, day)) != nullptr;
}

int GetAnschlussToleranz(const Plan& plan) {
  const TEigenschaft& e = plan.Eigenschaft();
  // Whole minutes only: 45 minutes in 3 units give 15 - 2 = 13.
  const int per = e.EinheitenProStd > 0 ? e.EinheitenProStd : 1;
  return e.MinutenProStd / per - 2;
}

}  // namespace tessera::wochenplan
