/*
 * Collects who takes part in a plan element and its block partners, and filters records by
 * department. Both collecting functions walk the block partners and add through addOnce, so a
 * result has no null and no duplicate and keeps the order met. One reads the elements' own teacher
 * and room, the other also looks up the appointment at a slot. A missing element gives an empty
 * result.
 */
#include "model/covermodel/vplanzusaetze.h"

#include <algorithm>

#include "model/bloecke.h"
#include "model/elementhilfen.h"
#include "model/plan.h"
#include "model/plandaten.h"

namespace tessera {

namespace {

template <class T>
void addOnce(std::vector<T*>& list, T* record) {
  if (record && std::find(list.begin(), list.end(), record) == list.end())
    list.push_back(record);
}

void addKlassen(TElementStammdaten& out, TElement& element) {
  for (int32_t i = 0; i < element.GetKlassenCount(); ++i)
    addOnce(out.Klassen, element.GetKlasse(i));
}

bool hasUnplacedLessons(const TElement& element) {
  return element.GetGesetzteDauer() < element.GetGesamtDauer();
}

}  // namespace

bool HasKlassenStammdatumElement(TPlanStammdatum* item, TElement* element) {
  if (!element) return false;
  for (int32_t i = 0; i < element->GetKlassenCount(); ++i)
    if (HasStammdatumElement(item, element->GetKlasse(i))) return true;
  return false;
}

TElementStammdaten GetElementStammdaten(TElement* element, bool alle) {
  TElementStammdaten out;
  if (!element) return out;
  const bool imBlock = element->HasBlock();
  for (TElement* member : element->BlockPartner()) {
    // A lone element is listed even when fully placed; the test for open hours applies to block
    // members, and `alle` switches it off. With 4 of 4 hours placed a member is skipped, with 3 of
    // 4 it is kept.
    if (imBlock && !alle && !hasUnplacedLessons(*member)) continue;
    addKlassen(out, *member);
    addOnce(out.Lehrer, member->GetLehrer());
    addOnce(out.Raeume, member->GetRaum());
  }
  return out;
}

// An appointment with a room or teacher names who is there; only without one does the given
// element's own default stand in, so a room already listed by another member does not bring
// in a default room nobody uses at that time.
TElementStammdaten GetElementStammdatenAmTermin(TElement* element, const TTagPosition& slot,
                                                int32_t woche) {
  TElementStammdaten out;
  if (!element) return out;
  for (TElement* member : element->BlockPartner()) {
    addKlassen(out, *member);
    // The member's own teacher is listed even when the appointment names another, so both can
    // appear.
    addOnce(out.Lehrer, member->GetLehrer());
    TTermin* termin = member->FindTermin(slot, woche, false, nullptr);
    TRaum* raum = termin ? termin->GetRaum() : nullptr;
    addOnce(out.Raeume, raum ? raum : element->GetRaum());
    TLehrer* lehrer = termin ? termin->GetLehrer() : nullptr;
    addOnce(out.Lehrer, lehrer ? lehrer : element->GetLehrer());
  }
  return out;
}

// A null item fails the three casts and passes the filter.
bool IsInAbteilung(TStammdatum* item, const TAbteilung* abteilung) {
  if (auto* klasse = dynamic_cast<TKlasse*>(item)) return klasse->GetAbteilung() == abteilung;
  if (auto* lehrer = dynamic_cast<TLehrer*>(item)) return lehrer->HasAbteilung(abteilung);
  if (auto* raum = dynamic_cast<TRaum*>(item)) return raum->GetAbteilung() == abteilung;
  return true;
}

}  // namespace tessera
