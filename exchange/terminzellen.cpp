/*
 * Indexes a record's placed appointments by day and unit, so that a query looks at the few
 * elements in one cell instead of the whole record. The constructor fills the index once; later
 * changes to the appointments do not reach it, and the elements must outlive it.
 */
#include "exchange/terminzellen.h"

#include <algorithm>

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

int64_t zellenKey(int tag, int unit) { return int64_t(tag) * 65536 + unit; }

}  // namespace

TTerminZellen::TTerminZellen(TPlanStammdatum& record)
    : record_(record), units_(std::max(record.GetPlan().Eigenschaft().EinheitenProStd, 1)) {
  for (int32_t i = 0; i < record.Elemente.Count(); ++i) {
    auto* e = dynamic_cast<TElement*>(record.Elemente.GetNode(i));
    if (!e) continue;
    for (TTermin* t : e->Termine) {
      if (!t->IsPlaced()) continue;
      // With 2 units per lesson, position 3 and unit 1 start at 7; a duration of 2 fills cells 7
      // and 8.
      const int start = t->Position * units_ + t->Einheit;
      for (int u = start; u < start + t->GetDauer(); ++u) {
        std::vector<TElement*>& list = zellen_[zellenKey(t->Tag, u)];
        // Elements are walked one after another, so a duplicate can only be the last entry.
        if (list.empty() || list.back() != e) list.push_back(e);
      }
    }
  }
}

bool TTerminZellen::GetTermine(int tag, int einheit, int woche,
                               std::vector<TTermin*>& list) const {
  list.clear();
  TTagPosition slot{uint8_t(tag), 0, 0};
  zeitlib::EinheitenToPositionCeil(record_.GetPlan().Eigenschaft(), einheit, slot.Position,
                                   slot.Einheit);
  auto it = zellen_.find(zellenKey(tag, slot.Position * units_ + slot.Einheit));
  if (it == zellen_.end()) return false;
  // The cell ignores weeks; FindTermin decides whether the element really has an appointment in
  // this one.
  for (TElement* e : it->second)
    if (TTermin* t = e->FindTermin(slot, woche, false, &record_)) list.push_back(t);
  return !list.empty();
}

}  // namespace tessera
