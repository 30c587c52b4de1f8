// The appointments of every teacher or class of one plan by plan day and unit, built once per
// loaded plan: the day loop asks the same slots of the same plan for every day of the period.
#pragma once

#include <cstdint>
#include <vector>

namespace tessera {

class TStammdaten;
class TTermin;

class TTerminIndex {
 public:
  // Indexes the records of the list in list order; clears what was indexed before.
  void Build(TStammdaten& list);
  void Clear();
  bool Empty() const { return slots_.empty(); }

  // What TPlanStammdatum::GetTermine gives for the list's record at `item` (its index in the
  // list), plan day `tag`, unit `einheit` of the day and plan week `woche`, without exact
  // start and class filter: per element the first appointment there that runs in the week.
  bool GetTermine(int item, int tag, int einheit, int woche, std::vector<TTermin*>& list) const;

 private:
  struct Kandidat {
    TTermin* termin;
    int32_t element;  // the element's index in the record's element set
  };
  struct Slot {
    uint32_t von = 0, bis = 0;  // range of kandidaten_
  };
  const Slot* slot(int item, int tag, int einheit) const;

  int tage_ = 0, einheiten_ = 0;
  std::vector<Slot> slots_;  // item, then day, then unit
  std::vector<Kandidat> kandidaten_;
};

}  // namespace tessera
