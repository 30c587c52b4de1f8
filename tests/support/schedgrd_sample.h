// A week of a class in the schedule grid: lessons, overlapping courses, a calendar box, labels,
// markers and symbols. Demo data for the screens program and the tests, not for the programs.
#pragma once

#include <QString>

#include "gridcontrols/ui/schedgrd.h"

namespace tessera {

// Sizes the grid to 780 x 580 and fills it.
void fillScheduleGridSample(TScheduleGrid& grid);
void renderScheduleGridSample(const QString& pngPath);

}  // namespace tessera
