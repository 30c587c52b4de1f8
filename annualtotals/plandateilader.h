// How tallydesk reads the plan files of its folder: each into a new plan, read-only and
// without a lock, asking for the password of a protected file.
#pragma once

#include "annualtotals/berechnenmodul.h"

namespace tessera {

TBerechnenModul::PlanLoader PlanDateiLader();

}  // namespace tessera
