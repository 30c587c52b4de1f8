/*
 * Turns key presses and button numbers into calls on the grid, works out where its buttons and tab
 * strip sit, and handles the choice between overlapping items. No state is kept here; the grid's
 * setters check ranges and repaint. The index of a rectangle in PlaceChildControls is the number
 * RunButtonAction takes. For a choice, DropDownCandidates lists the items and ChooseDropDownItem
 * then reorders the collection.
 */
#include "gridcontrols/schedgrd_actions.h"

namespace tessera {

void HandleGridKey(ScheduleGridCore& g, TGridKey key) {
  const int absRows = g.RowCount() * g.SubRowCount();
  const int absCols = g.ColCount() * g.SubColCount();
  switch (key) {
    case gkUp:
      // One sub-row up is enough even above a tall item, because the grid snaps the current cell
      // to the start of the item it lands in.
      if (g.AbsRow() > 0) g.SetAbsRow(g.AbsRow() - 1);
      if (g.Row() < g.TopRow()) g.SetTopRow(g.Row());
      break;
    case gkDown:
      if (g.AbsRow() < absRows - 1) {
        const TScheduleGridItem* cur = g.GetCurrentItem();
        // Steps past the whole item, as a single step would snap back to its start: from row 4
        // with height 3 it goes to 7. A target beyond the last row is ignored by SetAbsRow.
        g.SetAbsRow(cur ? cur->AbsRow() + cur->Height() : g.AbsRow() + 1);
      }
      // Scrolls just far enough: with 5 visible rows from 0, moving to row 7 makes row 3 the top
      // one.
      if (g.Row() > g.TopRow() + g.VisibleRows() - 1) g.SetTopRow(g.Row() - g.VisibleRows() + 1);
      break;
    case gkLeft:
      if (g.AbsCol() > 0) g.SetAbsCol(g.AbsCol() - 1);
      if (g.Col() < g.LeftCol()) g.SetLeftCol(g.Col());
      break;
    case gkRight:
      if (g.AbsCol() < absCols - 1) {
        const TScheduleGridItem* cur = g.GetCurrentItem();
        g.SetAbsCol(cur ? cur->AbsCol() + cur->Width() : g.AbsCol() + 1);
      }
      if (g.Col() > g.LeftCol() + g.VisibleCols() - 1) g.SetLeftCol(g.Col() - g.VisibleCols() + 1);
      break;
    case gkPageUp:
      // The page keys go to the first and last sub-row of the grid, not by a screenful.
      g.SetAbsRow(0);
      g.SetTopRow(0);
      break;
    case gkPageDown:
      g.SetAbsRow(absRows - 1);
      g.SetTopRow(g.RowCount() - g.VisibleRows());
      break;
    case gkHome:
      g.SetAbsCol(0);
      g.SetLeftCol(0);
      break;
    case gkEnd:
      g.SetAbsCol(absCols - 1);
      g.SetLeftCol(g.ColCount() - g.VisibleCols());
      break;
  }
}

void RunButtonAction(ScheduleGridCore& g, int index) {
  switch (index) {
    case 2: g.SetLeftCol(g.ColCount() - g.VisibleCols()); break;
    case 3:
      // SetLeftCol has the final say on the range and clamps the new value.
      if (g.LeftCol() + g.VisibleCols() - 2 < g.ColCount()) g.SetLeftCol(g.LeftCol() + 1);
      break;
    case 4:
      if (g.LeftCol() > 0) g.SetLeftCol(g.LeftCol() - 1);
      break;
    case 5: g.SetLeftCol(0); break;
    case 6:
      if (g.VisibleCols() < g.ColCount()) g.SetVisibleCols(g.VisibleCols() + 1);
      break;
    case 7:
      if (g.VisibleCols() > 1) g.SetVisibleCols(g.VisibleCols() - 1);
      break;
    case 8: g.SetTopRow(g.RowCount() - g.VisibleRows()); break;
    case 9:
      if (g.TopRow() + g.VisibleRows() - 2 < g.RowCount()) g.SetTopRow(g.TopRow() + 1);
      break;
    case 10:
      if (g.TopRow() > 0) g.SetTopRow(g.TopRow() - 1);
      break;
    case 11: g.SetTopRow(0); break;
    case 12:
      if (g.VisibleRows() < g.RowCount()) g.SetVisibleRows(g.VisibleRows() + 1);
      break;
    case 13:
      if (g.VisibleRows() > 1) g.SetVisibleRows(g.VisibleRows() - 1);
      break;
    case 14:
      if (g.FontSize() > g.MinFontSize) g.SetFontSize(g.FontSize() - 1);
      break;
    case 15:
      if (g.FontSize() < g.MaxFontSize) g.SetFontSize(g.FontSize() + 1);
      break;
    default: break;
  }
}

TChildPlacement PlaceChildControls(const ScheduleGridCore& g) {
  TChildPlacement p;
  const int w = g.ClientWidth(), h = g.ClientHeight(), b = kGridButtonSize;
  const int half = g.LeftHeaderWidth() / 2;
  p.Buttons[0] = {0, 0, half, g.TopHeaderHeight()};
  p.Buttons[1] = {half, 0, g.LeftHeaderWidth(), g.TopHeaderHeight()};
  // Buttons 2 to 7 run leftwards along the bottom edge, from w - 36 to w - 126, leaving the corner
  // square free.
  for (int i = 2; i <= 7; ++i) p.Buttons[i] = {w - b * i, h - b, w - b * i + b, h};
  for (int i = 8; i <= 15; ++i) {
    // The 108 is six button sizes, which makes up for the six buttons of the bottom row: button 8
    // starts at h - 36, right above the corner, and button 15 at h - 162.
    const int top = h - b * i + 108;
    p.Buttons[i] = {w - b, top, w, top + b};
  }
  p.TabSet = {0, h - b, p.Buttons[7].Left - 2, h};
  return p;
}

namespace {

bool offered(const TScheduleGridItem& I) {
  const int g = I.OverlappedGroup();
  // An item needs text and data to be offered, and must not be in groups -3 to -1.
  return !(g >= -3 && g <= -1) && I.TextLines().Count() > 0 && I.Data != nullptr;
}

}  // namespace

std::vector<TScheduleGridItem*> DropDownCandidates(ScheduleGridCore& g) {
  std::vector<TScheduleGridItem*> out;
  if (!g.DropDown) return out;
  TScheduleGridItem* cur = g.GetCurrentItem();
  if (!cur || !offered(*cur)) return out;
  out.push_back(cur);
  const TScheduleGridOverlappedItems overlaps(*cur);
  for (int i = 0; i < overlaps.Count(); ++i)
    if (offered(*overlaps[i])) out.push_back(overlaps[i]);
  return out;
}

bool ChooseDropDownItem(ScheduleGridCore& g, const TScheduleGridItem* chosen) {
  const int from = g.Items().IndexOf(chosen);
  const TScheduleGridItem* cur = g.GetCurrentItem();
  if (from < 0 || !cur) return false;
  // Needs the same current item that the candidates were listed for, since its index is the
  // target.
  g.Items().Move(from, cur->Index());
  return true;
}

}  // namespace tessera
