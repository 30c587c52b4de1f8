// The appointments of one master-data record by plan day and unit, for a long run of look-ups
// that change nothing, such as an export over every date of the year: per slot only the
// elements that have an appointment there in some week are asked for the week's one.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tessera {

class TElement;
class TPlanStammdatum;
class TTermin;

// Made from the plan as it is when first asked for a slot; a change of the plan's elements or
// appointments makes it stale, so it lives no longer than the run that made it.
class TTerminRaster {
 public:
  explicit TTerminRaster(TPlanStammdatum& record) : record_(&record) {}

  // Answers as record.GetTermine(tag, einheit, woche, false, nullptr, list).
  bool GetTermine(int32_t tag, int32_t einheit, int32_t woche, std::vector<TTermin*>& list);

 private:
  TPlanStammdatum* record_;
  // Per slot the elements, in the order of the record's element set, with an appointment there.
  std::unordered_map<int64_t, std::vector<TElement*>> slots_;
};

}  // namespace tessera
