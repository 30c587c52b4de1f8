// TXPlanner: the date-range planner, one column per day between two dates and one row per
// person or room, with bars over ranges of days; the rules live in XPlannerCore.
#pragma once

#include "gridcontrols/ui/xgridclasses.h"
#include "gridcontrols/xplanner_core.h"

#include <memory>

namespace tessera {

class TXPlanner : public XPlannerCore, public TXGridView {
 public:
  explicit TXPlanner(QWidget* parent = nullptr)
      : TXGridView(static_cast<XGridCore&>(*this), parent) {}
};

// Six weeks from 14 December 2026 over the year's end, with teachers' absences as bars.
std::unique_ptr<TXPlanner> makeXPlannerSample();

}  // namespace tessera
