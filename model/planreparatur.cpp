#include "model/planreparatur.h"

#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"

namespace tessera {

int RepairBlocks(Plan& plan) {
  int fixes = 0;
  for (TBlock* block : plan.Blockliste()) {
    TNodeLinkSet& members = block->Elemente;
    // After a removal the member that moved into the slot is looked at next.
    for (int32_t i = 0; i < members.Count();) {
      if (members.GetNodeAs<TElement>(i)) {
        ++i;
      } else {
        members.Delete(i);
        ++fixes;
      }
    }
  }
  return fixes;
}

int RepairPlan(Plan& plan) {
  int fixes = 0;
  fixes += RepairBlocks(plan);
  return fixes;
}

}  // namespace tessera
