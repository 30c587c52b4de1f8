// The look-ups of one plan week that the week plans ask: whether an appointment is held at a
// time, and whether a class, room or teacher is absent there. Each answers "nothing" when no
// week is selected (`selected` 0), so the course planner shows the plain timetable.
#pragma once

#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TFehlzeit;
class TKlasse;
class TKlassenVE;
class TLehrer;
class TLehrerVE;
class TPlanStammdatum;
class TRaum;
class TRaumVE;
class TTermin;

namespace wochenplan {

bool IsWochenTypKompatibel(int a, int b);
// Whether the appointment of one of item's elements belongs to item's plan of that week kind.
bool IsTerminVonStammdatum(TPlanStammdatum* item, TTermin& termin, int weekKind);
// Units are those of the day grid (1-based); the calendar is asked for their position.
bool IsTerminAktiv(Plan& plan, TTermin& termin, int week, int unit);
bool IsTerminAmDatum(Plan& plan, TTermin& termin, int unit, TDateTime date);
bool IsUnterrichtszeit(Plan& plan, int unit, int week, TDateTime date);
bool IsEinheitFrei(Plan& plan, int unit, TDateTime date);

// The date of plan day `day` (1-based) in plan week `week`; 0 for week 0.
TDateTime WochenDatum(const Plan& plan, int week, int day);

TKlassenVE* FindKlasseAbwesendInWoche(int selected, Plan& plan, TKlasse* klasse, int week,
                                      int day, int unit);
TRaumVE* FindRaumAbwesendInWoche(int selected, Plan& plan, TRaum* raum, int week, int day,
                                 int unit);
bool IsLehrerAbwesend(int selected, Plan& plan, TLehrer* lehrer, int week, int day,
                      TLehrerVE*& record, TFehlzeit*& absence, int unit);
// The same, with a release record of that lesson only.
bool IsLehrerImTerminAbwesend(int selected, Plan& plan, TLehrer* lehrer, TTermin* termin,
                              int week, TLehrerVE*& record, TFehlzeit*& absence, int unit,
                              int day);
// Availability code 0 for a supervision slot: an absence period of the teacher covers the
// lesson positions the slot (minutes after midnight) overlaps; only for a given week.
bool IsLehrerInAufsichtAbwesend(Plan& plan, TLehrer* lehrer, int day, int week, int slotStart,
                                int slotEnd);
// The tolerance between a lesson and a supervision: minutes of a unit less two.
int GetAnschlussToleranz(const Plan& plan);

}  // namespace wochenplan

}  // namespace tessera
