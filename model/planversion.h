// The format version of the plan file this program writes; older versions are read.
#pragma once

namespace tessera {

inline constexpr int PlanFileVersion = 124;

}  // namespace tessera
