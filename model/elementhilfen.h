// Free functions over the plan elements that the windows, the placement code and the
// substitution planner share: participation, conflicts at a slot, school time, bulk setters,
// the duration text of a lesson and week masks from periods. They hold no state.
#pragma once

#include <cstdint>
#include <string>

#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TBereich;
class TElement;
class TKlasse;
class TLehrer;
class TPlanStammdatum;
class TRaum;
class TStammdatum;
class TTermin;
class TTermine;
class TVeranstaltung;

// Participation: whether one of other's course elements involves item.
bool HasStammdatumElement(TPlanStammdatum* item, TPlanStammdatum* other);

// Supervision appointments: without element, kept in a teacher's own list.
TTermin* AddNeuerTermin(TTermine& list, const TTagPosition& slot, const TDauer& dauer,
                        TBereich* bereich, TLehrer* lehrer, int32_t wochenNr);
TTermin* FindLehrerTermin(TLehrer* lehrer, const TTagPosition& slot, int32_t wochenNr);

// Conflicts: the first appointment that keeps the element (or its block) from the placement.
TTermin* FindElementKonflikt(TElement* element, const TTerminPosition& placement,
                             TPlanStammdatum* except, bool skipBlock, bool withoutRoom);
TTermin* FindVeranstaltungKonflikt(TElement* event, const TTerminPosition& placement,
                                   TPlanStammdatum* except, bool skipBlock, bool withoutRoom);
bool CanPlaceVeranstaltung(TElement* event, const TTerminPosition& placement,
                           TPlanStammdatum* except, bool skipBlock, bool withoutRoom);
bool IsVeranstaltungKonfliktfrei(TElement* event, const TTerminPosition& placement,
                                 TPlanStammdatum* except, bool skipBlock, bool withoutRoom);
// The first appointment of the list that collides with the placement for item's plan.
TTermin* FindTerminKollision(TTermine& list, const TTerminPosition& placement,
                             TPlanStammdatum* item, TWochenMaske weekMask,
                             TPlanStammdatum* except);

// School time and the calendar.
bool IsSchulzeit(const Plan& plan, const TTerminPosition& placement);
bool IsTerminAktiv(TTermin* termin, int32_t woche, int32_t periode);
bool IsTerminAmDatum(TTermin* termin, int32_t periode, TDateTime datum);
bool IsUnterrichtszeit(const Plan& plan, int32_t periode, int32_t woche, TDateTime datum);
// Negative kinds (X, Y) go with every kind.
bool IsWochenTypKompatibel(int32_t kind1, int32_t kind2);
bool IsTerminVonStammdatum(TPlanStammdatum* item, TTermin* termin, int32_t wochenTyp);

// Bulk setters: every appointment when all, else the unplaced ones.
void SetVeranstaltungRaum(TVeranstaltung& event, TRaum* raum, bool all);
void SetVeranstaltungLehrer(TVeranstaltung& event, TLehrer* lehrer, bool all);

// The lengths of the first ten appointments joined by "-", "..." after them when there are
// more.
std::string GetDauerText(TElement* element);
// Rebuilds the unplaced appointments from a text such as "2-1-1" or "2 1 1".
void SetDauerText(TVeranstaltung& event, const std::string& text);
// The same for every course event of the element's block, or for the element alone.
void SetElementDauerText(TElement* element, const std::string& text);

// Copies each period's week mask into its course events; without force only into events
// that have nothing placed.
void UpdatePeriodenWochen(Plan& plan, bool force);

// Drops the unresolved links of the class's three block sets; returns how many.
int DropUnresolvedBlockLinks(TKlasse& klasse);
// The same, with a beep for each link dropped.
void RepairKlassenLinks(TKlasse& klasse);
TElement* FindElementById(Plan& plan, int32_t id);
// The system's default beep, through the user services.
void Beep();

// The long name of a record; empty for none.
std::string GetElementText(const TStammdatum* object);
// The class short names of an element, joined by ","; empty for none.
std::string GetElementKlassenText(TElement* element);

}  // namespace tessera
