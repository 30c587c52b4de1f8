// The repair of plans read from files of format version 48 and older, which could hold
// dangling, doubled and foreign links.
#pragma once

namespace tessera {

class Plan;

// Removes every block member whose element cannot be resolved; returns how many it removed.
int RepairBlocks(Plan& plan);

// Runs every repair step on the plan; returns the number of fixes made (each would have
// beeped once).
int RepairPlan(Plan& plan);

}  // namespace tessera
