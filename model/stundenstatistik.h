// Weekly hours from the plan: what a course or element gives a teacher, class, room or
// subject, sums per record, class and grade range, hour-table targets, and how often an
// appointment takes place. Hours are statistics hours of the plan (`MinutenProAnzeigeStd`).
//
// A week argument is a plan week 1..56, or 0 for all weeks: then every week test passes and
// the hour factors apply.
#pragma once

#include <cstdint>
#include <string>

namespace tessera {

class TBlock;
class TElement;
class TFach;
class TKlasse;
class TLehrerSchluessel;
class TPlanStammdatum;
class TTermin;
class TVeranstaltung;

// Weeks 1 to 56 within the planning period in which the appointment takes place on its day
// and its start is not free time of the calendar. 0 for an unplaced appointment.
int32_t CountTerminVorkommen(TTermin& termin);

// Earlier-element tests over the record's elements 0 to n-1.
bool HasFruehererBlock(TPlanStammdatum& record, int32_t n, TBlock* block);
bool HasFruehereFachVeranstaltung(TPlanStammdatum& record, int32_t n, TFach* fach);
// Whether a course before position n of the element's block has the class or the teacher.
bool IsInFruehererBlockVeranstaltung(TElement& element, int32_t n, TPlanStammdatum* record);
bool HasFruehereGleicheBlockVeranstaltung(TPlanStammdatum& record, TElement& element,
                                          int32_t woche, const TLehrerSchluessel* key,
                                          int32_t n);
bool HasFruehereUeberlappendeBlockVeranstaltung(TPlanStammdatum& record, TElement& element,
                                                int32_t woche, const TLehrerSchluessel* key,
                                                int32_t n);
// Whether the element's hours are booked on the key; every element fits no key or a "P" key.
bool PasstZumKonto(TElement& element, const TLehrerSchluessel* key);

double CalcVeranstaltungStunden(TPlanStammdatum& record, TVeranstaltung& kurs, int32_t woche,
                                bool ohneFaktor);
// A block element gives the hours of its block for the record, parallel courses counted once
// unless they run in disjoint weeks.
double CalcElementStunden(TPlanStammdatum& record, TElement& element, int32_t woche,
                          bool ohneFaktor);
// The element's hours within a record's sum, its block counted over the courses of the same
// subject, teacher and class that fit the key.
double CalcBlockStunden(TPlanStammdatum& record, TElement& element, int32_t woche,
                        const TLehrerSchluessel* key);

// Modes: 0 block courses of the same subject counted once, 1 every block once, 2 block
// courses counted once where their weeks overlap; other modes give 0.
double CalcStammdatumStunden(TPlanStammdatum& record, TFach* fach, int32_t woche,
                             const TLehrerSchluessel* key, int32_t mode);
double CalcKlassenStunden(TPlanStammdatum& record, TKlasse* klasse);
// Over the classes whose grade level (lower 7 bits) lies in von..bis.
double CalcStundenJahrgaenge(TPlanStammdatum& record, int32_t von, int32_t bis);

// Hour-table targets; `kind` is the short name of a lesson kind, empty for any.
TVeranstaltung* FindFachVeranstaltung(TPlanStammdatum& record, TFach* fach,
                                      const std::string& kind);
void GetStundentafelBruch(TKlasse* klasse, TFach* fach, const std::string& kind,
                          double& differenz, double& soll, bool& gefunden);
// The class's target for the course's subject and kind, counted at the first such course
// only: -1 for a later course, -2 when the hour table has no entry.
double GetStundentafelWert(TKlasse& klasse, TVeranstaltung& kurs, double& differenz);
double GetStundentafelStunden(TKlasse* klasse, TFach* fach, const std::string& kind);
double GetStundentafelWertfaktor(TKlasse* klasse, TFach* fach, const std::string& kind);

}  // namespace tessera
