// What the substitution planner asks of the plan elements besides the timetable: who takes
// part in an element or its block, at all or at one appointment time, and the department
// filter of the change lists.
#pragma once

#include <cstdint>
#include <vector>

#include "model/zeittypen.h"

namespace tessera {

class TAbteilung;
class TElement;
class TKlasse;
class TLehrer;
class TPlanStammdatum;
class TRaum;
class TStammdatum;

// The records taking part, each once, in the order met; the plan owns them.
struct TElementStammdaten {
  std::vector<TKlasse*> Klassen;
  std::vector<TLehrer*> Lehrer;
  std::vector<TRaum*> Raeume;
};

// Whether item takes part in an element of one of the element's classes: a candidate teacher
// who already teaches one of the classes of the lesson to be covered.
bool HasKlassenStammdatumElement(TPlanStammdatum* item, TElement* element);

// The classes, teachers and rooms of the element; for a block member those of the block's
// members, with `alle` false only of members that still have unplaced lessons.
TElementStammdaten GetElementStammdaten(TElement* element, bool alle);

// The same at one appointment time: the room and teacher of the appointment that covers the
// slot in the week, else the element's own.
TElementStammdaten GetElementStammdatenAmTermin(TElement* element, const TTagPosition& slot,
                                                int32_t woche);

// Classes and rooms by their department, teachers by one of theirs (compared by identity, so
// no department matches the records without one); every other kind of record passes.
bool IsInAbteilung(TStammdatum* item, const TAbteilung* abteilung);

}  // namespace tessera
