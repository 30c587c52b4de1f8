#include "annualtotals/plandateilader.h"

#include "foundation/core/userservices.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

TBerechnenModul::PlanLoader PlanDateiLader() {
  return [](const std::string& path) {
    return LoadPlanFile(path, [] { return Services().AskPassword(); });
  };
}

}  // namespace tessera
