/*
 * Matches the rows to slots one row at a time, moving earlier owners to other slots where that
 * makes room, and gives up at the first row that finds none.
 */
#include "courseplanning/zuordnung.h"

#include <algorithm>
#include <cstddef>

namespace tessera {

namespace {

bool augment(size_t row, std::span<const std::vector<int>> slots, std::vector<int>& owner,
             std::vector<char>& seen) {
  for (int s : slots[row]) {
    const auto i = static_cast<size_t>(s);
    if (seen[i]) continue;
    // Marked before the recursion, so that a chain of owners cannot come back to this slot and
    // loop.
    seen[i] = 1;
    // With rows {0, 1} and {0}, row 1 finds slot 0 owned by row 0, which moves to slot 1; both are
    // then matched.
    if (owner[i] < 0 || augment(static_cast<size_t>(owner[i]), slots, owner, seen)) {
      owner[i] = static_cast<int>(row);
      return true;
    }
  }
  return false;
}

}  // namespace

bool HatVolleZuordnung(std::span<const std::vector<int>> slots, int slotCount,
                       ZuordnungsSpeicher& speicher) {
  // Slot numbers in the rows must lie in 0 to slotCount - 1, since they index owner and seen
  // unchecked.
  speicher.owner.assign(static_cast<size_t>(slotCount), -1);
  speicher.seen.resize(speicher.owner.size());
  for (size_t row = 0; row < slots.size(); ++row) {
    std::fill(speicher.seen.begin(), speicher.seen.end(), 0);
    if (!augment(row, slots, speicher.owner, speicher.seen)) return false;
  }
  return true;
}

bool HatVolleZuordnung(const std::vector<std::vector<int>>& slots, int slotCount) {
  ZuordnungsSpeicher speicher;
  return HatVolleZuordnung(std::span<const std::vector<int>>(slots), slotCount, speicher);
}

}  // namespace tessera
