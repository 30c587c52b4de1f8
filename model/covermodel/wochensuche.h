// The searches of one plan week (is a class, room or teacher absent or released there), a
// teacher's availability for a supervision slot with its code and reason, and the removal of
// a teacher's supervisions in an area. The selected week belongs to the program and is
// passed in; without one every week search answers nothing.
#pragma once

#include <string>

#include "model/zeittypen.h"

namespace tessera {

class TBereich;
class TEigenschaft;
class TFehlzeit;
class TKlasse;
class TKlassenVE;
class TLehrer;
class TLehrerVE;
class TRaum;
class TRaumVE;
class TTermin;

// The plan week the substitution planner shows its changes for, with the calendar week it
// was computed from. Woche 0: none selected, as in the course planner and the annual totals.
struct TAusgewaehlteWoche {
  int Woche = 0;
  int Jahr = 0;
  int Kalenderwoche = 0;
  TDateTime Datum = 0;
};

bool HasAusgewaehlteWoche(const TAusgewaehlteWoche& sel);
// The plan week of today's calendar week; 0 when today lies in none of the plan's weeks.
int GetWocheHeute(const TEigenschaft& e);
// The selection becomes plan week `woche` (0: "Alle Wochen") with its calendar week, year and
// start date.
void SetAusgewaehlteWoche(const TEigenschaft& e, TAusgewaehlteWoche& sel, int woche);
// Today's plan week becomes the selection; -1 when today lies outside the plan's weeks, and the
// selection stays as it was.
int SetWocheHeute(const TEigenschaft& e, TAusgewaehlteWoche& sel);

// `day` is the plan day (1-based), `period` the unit of the day; weeks 0 and below and a
// missing record answer nothing.
TKlassenVE* FindKlasseAbwesendInWoche(const TAusgewaehlteWoche& sel, TKlasse* klasse, int week,
                                      int day, int period);
TRaumVE* FindRaumAbwesendInWoche(const TAusgewaehlteWoche& sel, TRaum* raum, int week, int day,
                                 int period);
// An absence period of the teacher, else a release record of his at that time.
bool IsLehrerAbwesend(const TAusgewaehlteWoche& sel, TLehrer* lehrer, int week, int day,
                      TLehrerVE*& record, TFehlzeit*& absence, int period);
// The same, with a release record of that lesson only.
bool IsLehrerImTerminAbwesend(const TAusgewaehlteWoche& sel, TLehrer* lehrer, TTermin* termin,
                              int week, TLehrerVE*& record, TFehlzeit*& absence, int period,
                              int day);

// Removes and frees the teacher's own appointments in the area.
void RemoveLehrerTermine(TLehrer* lehrer, TBereich* bereich);

// Availability codes of a teacher for a supervision slot.
namespace aufsicht {
inline constexpr int Fehlt = 0, GanzerTagFrei = 1, Frei = 2, Unterricht = 3, Offen = 4,
                     DavorUndDanach = 5, EndeDavor = 6, EndeUm = 7, BeginnUm = 8,
                     BeginnDanach = 9;
}  // namespace aufsicht

// What the availability check found: the code, its reason, and the teacher's nearest lesson
// before and after the slot with the records that caused them.
struct TLehrerVerfuegbarkeit {
  int Code = aufsicht::GanzerTagFrei;
  std::string Text;
  TTermin* TerminDavor = nullptr;
  TTermin* TerminDanach = nullptr;
  TLehrerVE* VEDavor = nullptr;
  TLehrerVE* VEDanach = nullptr;
};

// The running check of one slot, in minutes after midnight: the slot's start, its working
// end, and the nearest lesson end (break included) before and lesson start after it.
struct TAufsichtPruefung {
  int SlotStart = 0;
  int SlotEnde = 0;
  int Davor = -1;
  int Danach = -1;
  TLehrerVerfuegbarkeit* Ergebnis = nullptr;
};

// Minutes a lesson may end before or start after a supervision and still join it.
int GetAnschlussToleranz(const TEigenschaft& e);
// The start minute of unit `unit` (0-based) of position `position` (1-based).
int GetEinheitBeginn(const TEigenschaft& e, int position, int unit);
// One lesson or record from unit `startUnit` for `duration` units against the slot: records it
// as the nearest before or after; 3 when it covers the slot, else 4.
int CheckAufsichtTermin(const TEigenschaft& e, TAufsichtPruefung& check, int startUnit,
                        int duration, TTermin* lesson, TLehrerVE* record);
// A record that keeps the teacher busy at the unit, else the partner of his release record.
TLehrerVE* FindAufsichtsBelegung(const TAusgewaehlteWoche& sel, TLehrer* lehrer, int week,
                                 int day, int unit, TDateTime date);
// The availability code of the teacher for the slot slotStart..slotEnd (minutes) on plan day
// `day` of plan week `week`; week 0 reads the timetable pattern alone. shortText gives the
// bare time in codes 2 and 8. A missing teacher has the whole day free.
int GetLehrerVerfuegbarkeit(const TAusgewaehlteWoche& sel, TLehrer* lehrer, int day, int week,
                            int slotStart, int slotEnd, bool shortText,
                            TLehrerVerfuegbarkeit& out);

}  // namespace tessera
