// The appointments of one master-data record by plan day and unit, for a long run of look-ups
// that change nothing, such as an export over every date of the year: per slot only the
// appointments that lie there in some week are asked whether they lie there in the week asked.
#pragma once

#include <cstdint>
#include <vector>

namespace tessera {

class TElement;
class TPlanStammdatum;
class TTermin;

// Made from the plan as it is when first asked for a slot; a change of the plan's elements or
// appointments makes it stale, so it lives no longer than the run that made it.
class TTerminRaster {
 public:
  explicit TTerminRaster(TPlanStammdatum& record);

  // Answers as record.GetTermine(tag, einheit, woche, false, nullptr, list).
  bool GetTermine(int32_t tag, int32_t einheit, int32_t woche, std::vector<TTermin*>& list);

 private:
  // Per element of the record's element set that has one, in the set's order, the appointments
  // at the slot in any week: they end at ende[i] in termine, in the element's order.
  struct Slot {
    bool gemacht = false;
    std::vector<TTermin*> termine;
    std::vector<uint32_t> ende;
  };
  void fuellen(Slot& slot, uint8_t tag, int32_t einheit);

  TPlanStammdatum* record_;
  int32_t einheitenProTag_;
  // The record's element set, resolved once at the first slot made.
  bool elementeGelesen_ = false;
  std::vector<TElement*> elemente_;
  // Plan days 0..MaxTageProWoche by units 1..einheitenProTag_; a slot outside is not kept.
  std::vector<Slot> slots_;
};

}  // namespace tessera
