// Whether every row can get a slot of its own among its admissible slots (a bipartite
// matching by augmenting paths; rows and slots are few here).
#pragma once

#include <vector>

namespace tessera {

bool HatVolleZuordnung(const std::vector<std::vector<int>>& slots, int slotCount);

}  // namespace tessera
