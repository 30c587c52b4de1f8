// Plan files as older format versions laid them out, for the fuzz seeds and the tests of old
// files: every section goes through its field tables' writer of old versions.
#pragma once

#include <cstdint>
#include <vector>

namespace tessera {

class Plan;

namespace fuzz {

// The versions at which the plan file's tables change what they store.
inline constexpr int PlanVersionBoundaries[] = {11, 12, 23, 24, 25, 26, 29, 46, 47, 48,
                                                49, 57, 58, 100, 101, 110, 111, 123, 124};

// The whole file of `plan` as format `version` stored it, without a password.
std::vector<uint8_t> PlanFileOfVersion(Plan& plan, int version);

}  // namespace fuzz
}  // namespace tessera
