#include "model/terminraster.h"

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/zeitlib.h"

namespace tessera {

bool TTerminRaster::GetTermine(int32_t tag, int32_t einheit, int32_t woche,
                               std::vector<TTermin*>& list) {
  list.clear();
  TTagPosition slot{uint8_t(tag), 0, 0};
  zeitlib::EinheitenToPositionCeil(record_->GetPlan().Eigenschaft(), einheit, slot.Position,
                                   slot.Einheit);
  const int64_t key = (int64_t{slot.Tag} << 32) | uint32_t(einheit);
  auto it = slots_.find(key);
  if (it == slots_.end()) {
    // Week 0 takes an appointment of any week: whoever has none there has none in a week.
    std::vector<TElement*> elemente;
    TNodeLinkSet& set = record_->Elemente;
    for (int32_t i = 0; i < set.Count(); ++i)
      if (auto* e = dynamic_cast<TElement*>(set.GetNode(i));
          e && e->HasTerminAmTag(slot.Tag) && e->FindTermin(slot, 0, false, record_))
        elemente.push_back(e);
    it = slots_.emplace(key, std::move(elemente)).first;
  }
  for (TElement* e : it->second)
    if (TTermin* t = e->FindTermin(slot, woche, false, record_)) list.push_back(t);
  return !list.empty();
}

}  // namespace tessera
