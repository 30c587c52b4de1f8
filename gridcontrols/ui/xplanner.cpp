/*
 * Builds a planner with fixed dates, rows, absences and a preselected range, all inside one update
 * bracket, and sizes it to its contents.
 */
#include "gridcontrols/ui/xplanner.h"

namespace tessera {

std::unique_ptr<TXPlanner> makeXPlannerSample() {
  auto planner = std::make_unique<TXPlanner>();
  TXPlanner& p = *planner;
  // Static, because the header callback below reads the names after this function has returned.
  static const char* const teachers[] = {"BER", "FIS", "HOF", "KLE", "MEY", "RIC", "SCH", "WAG"};
  p.BeginUpdate();
  p.SetColWidth(24);
  p.SetRowHeight(22);
  p.SetHorzHeaderHeight(51);
  p.SetVertHeaderWidth(48);
  p.SetVertMargin(3);
  p.SetStartDate(plannerdates::EncodeDate(2026, 12, 14));
  p.SetStopDate(p.StartDate() + 41);
  p.SetRowCount(8);
  p.OnGetVertHeaderStr = [](XPlannerCore&, int row, std::string& text) {
    if (row >= 0 && row < 8) text = teachers[row];
  };
  struct Absence {
    int row;
    int y, m, d, days;
    TColor color;
    const char* text;
  };
  const Absence absences[] = {
      {0, 2026, 12, 15, 3, RGB(255, 214, 102), "Krank"},
      {1, 2026, 12, 21, 12, RGB(155, 205, 255), "Weihnachtsferien"},
      {2, 2027, 1, 4, 5, RGB(255, 170, 170), "Fortbildung Mathematik"},
      {3, 2026, 12, 28, 2, RGB(170, 230, 160), "Kur"},
      {4, 2027, 1, 11, 1, RGB(220, 190, 255), "Arzt"},
      {5, 2027, 1, 18, 10, RGB(40, 60, 150), "Elternzeit"},
      {7, 2026, 12, 16, 2, RGB(255, 214, 102), "Klassenfahrt"},
  };
  for (const Absence& a : absences) {
    TXPlannerElement& e = p.Elements().Add();
    e.SetRow(a.row);
    const double start = plannerdates::EncodeDate(a.y, a.m, a.d);
    e.SetStartDate(start);
    // The stop date is itself a day of the absence: 3 days from 15 December end on the 17th.
    e.SetStopDate(start + a.days - 1);
    e.SetColor(a.color);
    e.SetText(a.text);
  }
  // A range of three days of HOF before the start of the year.
  p.Selection().SetOptions(gsoEnableHorzSizing | gsoEnableHorzMoving);
  // The options come first, since SetBounds() would cut the width of 3 to 1 without horizontal
  // sizing. Row 6 holds no absence, so no bar widens the range.
  p.Selection().SetBounds(p.ColOfDate(plannerdates::EncodeDate(2026, 12, 29)), 6, 3, 1);
  p.EndUpdate();
  // Both end dates count, so 41 days apart makes 42 columns: 48 + 42 * 24 = 1056 pixels plus the
  // frame on both sides.
  p.resize(48 + 42 * 24 + 2 * p.frameWidth(), 51 + 8 * 22 + 2 * p.frameWidth());
  return planner;
}

}  // namespace tessera
