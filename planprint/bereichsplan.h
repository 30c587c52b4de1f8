// Area and supervision plans in the schedule grid: who supervises where in each break slot,
// with absent supervisors struck out and their covers, and one teacher's supervision duties.
#pragma once

#include <string>

#include "foundation/core/colors.h"
#include "gridcontrols/schedgrd_core.h"

namespace tessera {

class Plan;
class TBereich;
class TLehrer;
class TPlanStammdatum;
struct TWochenplanUmgebung;

void FillBereichsplan(ScheduleGridCore& grid, Plan& plan, TBereich* area, int week,
                      const TWochenplanUmgebung& env);
void FillAufsichtsplan(ScheduleGridCore& grid, Plan& plan, TLehrer* teacher, int week,
                       const TWochenplanUmgebung& env);
// The calendar boxes of a supervision plan, for the week in the grid's DataIndex.
void FillKalenderFreizeiten(ScheduleGridCore& grid, Plan& plan, const TWochenplanUmgebung& env);

// The row header of supervision slot row + 1; no separator lines.
void GetPositionHeaderAttr(const Plan& plan, TPlanStammdatum* item, int row,
                           TColor& horzLineColor, TColor& bannerColor, std::string& text);
std::string GetKuerzelOderNN(const std::string& text);

}  // namespace tessera
