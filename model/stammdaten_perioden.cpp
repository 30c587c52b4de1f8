#include "model/stammdaten_perioden.h"

#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

std::string TPeriode::GetWochenText() const {
  return zeitlib::WochenMaskeToText(GetPlan().Eigenschaft(), 0, Wochen);
}

}  // namespace tessera
