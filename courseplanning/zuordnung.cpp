#include "courseplanning/zuordnung.h"

#include <cstddef>

namespace tessera {

namespace {

bool augment(size_t row, const std::vector<std::vector<int>>& slots, std::vector<int>& owner,
             std::vector<char>& seen) {
  for (int s : slots[row]) {
    const auto i = static_cast<size_t>(s);
    if (seen[i]) continue;
    seen[i] = 1;
    if (owner[i] < 0 || augment(static_cast<size_t>(owner[i]), slots, owner, seen)) {
      owner[i] = static_cast<int>(row);
      return true;
    }
  }
  return false;
}

}  // namespace

bool HatVolleZuordnung(const std::vector<std::vector<int>>& slots, int slotCount) {
  std::vector<int> owner(static_cast<size_t>(slotCount), -1);
  for (size_t row = 0; row < slots.size(); ++row) {
    std::vector<char> seen(owner.size(), 0);
    if (!augment(row, slots, owner, seen)) return false;
  }
  return true;
}

}  // namespace tessera
