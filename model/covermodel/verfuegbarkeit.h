// Whether a teacher, room or class is busy at one period of one date, and why: the timetable
// read against absences and substitution records. The candidate lists, the absence views and
// the supervision plans show the result code.
#pragma once

#include <cstdint>
#include <vector>

#include "model/zeittypen.h"

namespace tessera {

class TFehlzeit;
class TKlasse;
class TKlassenVE;
class TLehrer;
class TLehrerVE;
class TPlanStammdatum;
class TRaum;
class TRaumVE;
class TElement;
class TTermin;

// The result codes of the availability check.
namespace verfuegbar {
inline constexpr uint8_t Unterricht = 0;        // a lesson with at least one class
inline constexpr uint8_t Ausfallstunden = 1;    // free, and open missed hours in the month
inline constexpr uint8_t KlassenAbwesend = 2;   // the lesson was dropped: all classes absent
inline constexpr uint8_t Frei = 4;              // free; also for a lock at that time
inline constexpr uint8_t Vertretung = 5;        // occupied by a substitution record
inline constexpr uint8_t OhneKlassen = 6;       // only a lesson of an element without classes
}  // namespace verfuegbar

// What the check found besides its result; all empty and Code 4 before it runs.
struct TVerfuegbarkeit {
  uint8_t Code = verfuegbar::Frei;
  TFehlzeit* Fehlzeit = nullptr;      // the teacher's absence period
  TTermin* Termin = nullptr;          // the lesson that makes the item busy
  TLehrerVE* Aenderung = nullptr;     // the substitution record
  TRaumVE* RaumVE = nullptr;          // the room's absence
  TKlassenVE* KlassenVE = nullptr;    // the class absence that dropped a lesson
};

// True when `item` is busy at `period` of `date`; `list` receives the appointments that make it
// busy and holds nothing of an earlier call. `weekday` (1 = Monday), `week` (plan week) and
// `month` belong to `date`. In collect mode an absent teacher is busy with an empty list and
// an absent room is free; no record of the teacher is looked at.
bool GetVerfuegbarkeit(TPlanStammdatum* item, int weekday, int week, TDateTime date, int month,
                       int32_t period, TKlasse* filter, bool collect,
                       std::vector<TTermin*>& list, TVerfuegbarkeit& out);
bool GetVerfuegbarkeitAmDatum(TPlanStammdatum* item, int32_t period, TKlasse* filter,
                              bool collect, TDateTime date, std::vector<TTermin*>& list,
                              TVerfuegbarkeit& out);
// GetVerfuegbarkeitAmDatum without class filter for a caller that has read the timetable
// already: `list` holds on entry what TPlanStammdatum::GetTermine gives for the date's plan day
// and plan week at the period. Callers that ask one plan for many dates keep the timetable.
bool GetVerfuegbarkeitMitTerminen(TPlanStammdatum* item, int32_t period, bool collect,
                                  TDateTime date, std::vector<TTermin*>& list,
                                  TVerfuegbarkeit& out);
bool IsStammdatumBelegt(TPlanStammdatum* item, int32_t period, TKlasse* filter, uint8_t& code,
                        std::vector<TTermin*>& list, TDateTime date);
bool GetStammdatumTermine(TPlanStammdatum* item, int32_t period, TKlasse* filter,
                          uint8_t& code, std::vector<TTermin*>& list, TDateTime date);
TLehrerVE* FindZusatzBelegungVE(TPlanStammdatum* item, int32_t period, TDateTime date);

// The timetable lessons of `item` that really take place at (period, date).
bool GetTermineAmDatum(TPlanStammdatum* item, int32_t period, TKlasse* filter, uint8_t& code,
                       std::vector<TTermin*>& list, TDateTime date);
// The first course lesson held in `room` (or given by a teacher) at that time, for one of the
// element's classes when it has any.
TTermin* FindRaumTermin(TPlanStammdatum* room, TElement* element, int32_t period, TDateTime date);
bool HasTerminImBlock(TTermin* lesson, const std::vector<TTermin*>& list);
int32_t GetLehrerTerminDauer(TLehrer* teacher, TKlasse* klasse, int32_t period,
                             const std::vector<TTermin*>& list, TDateTime date);
// 0 nothing, 1 the teacher is absent, 2 another teacher takes it, 3 otherwise changed.
int GetTerminStatus(TTermin* lesson, int32_t period, TDateTime date);
bool IsTerminRegulaer(TTermin* lesson, int32_t period, TDateTime date);
// Releases the teacher from his lessons at that time (a lock stays a lock); the last record
// made, none when none.
TLehrerVE* CreateFreistellung(TLehrer* teacher, int32_t period, TKlassenVE* absence,
                              TDateTime date);

}  // namespace tessera
