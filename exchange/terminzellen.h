// The appointments of a record cell by cell (day and unit), as the record's own query finds
// them, but looking only at the elements that have a placed appointment in the cell: the
// statistics exports ask every unit of every day in 56 weeks.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tessera {

class TElement;
class TPlanStammdatum;
class TTermin;

class TTerminZellen {
 public:
  explicit TTerminZellen(TPlanStammdatum& record);
  // The same as record.GetTermine(tag, einheit, woche, false, nullptr, list).
  bool GetTermine(int tag, int einheit, int woche, std::vector<TTermin*>& list) const;

 private:
  TPlanStammdatum& record_;
  int units_;
  // Key tag * 65536 + unit of the day; the elements in the record's order.
  std::unordered_map<int64_t, std::vector<TElement*>> zellen_;
};

}  // namespace tessera
