// Whether every row can get a slot of its own among its admissible slots (a bipartite
// matching by augmenting paths; rows and slots are few here).
#pragma once

#include <span>
#include <vector>

namespace tessera {

// Work memory that one caller keeps from one matching to the next.
struct ZuordnungsSpeicher {
  std::vector<int> owner;
  std::vector<char> seen;
};

bool HatVolleZuordnung(std::span<const std::vector<int>> slots, int slotCount,
                       ZuordnungsSpeicher& speicher);
bool HatVolleZuordnung(const std::vector<std::vector<int>>& slots, int slotCount);

}  // namespace tessera
