/*
 * Holds the state of a schedule grid and computes what is visible, where each cell and item goes
 * and which cell is current. Changes of size or count pass through relayout, which refits the
 * visible counts and drops the cached layout; Layout then rebuilds the list of drawing operations
 * on demand. That pass also writes the shown flag and bounds of the items, which hit tests and
 * repaints read, so they call Layout first. Positions are column and sub-column, row and sub-row,
 * or both folded into one absolute index.
 */
#include "gridcontrols/schedgrd_core.h"

#include <algorithm>

namespace tessera {

ScheduleGridCore::ScheduleGridCore()
    : items_(this), labels_(this), markers_(this), markerLines_(this) {}

ScheduleGridCore::~ScheduleGridCore() = default;

// ---- dimensions and scrolling ----

void ScheduleGridCore::SetColCount(int v) {
  if (v == colCount_ || v < 1) return;
  // Has to be set before SetVisibleCols, which caps the request at this count. The relayout below
  // is still needed, because SetVisibleCols returns early when that many columns are already
  // visible.
  colCount_ = v;
  SetVisibleCols(v);
  relayout();
}

void ScheduleGridCore::SetRowCount(int v) {
  if (v == rowCount_ || v < 1) return;
  rowCount_ = v;
  SetVisibleRows(v);
  relayout();
}

void ScheduleGridCore::SetSubColCount(int v) {
  if (v == subColCount_ || v < 1) return;
  subColCount_ = v;
  relayout();
}

void ScheduleGridCore::SetSubRowCount(int v) {
  if (v == subRowCount_ || v < 1) return;
  subRowCount_ = v;
  relayout();
}

void ScheduleGridCore::SetVisibleCols(int v) {
  if (v == visibleCols_ || v < 1) return;
  // Stores the wish, not the result: if 10 columns are asked for and only 6 fit, a wider window
  // later brings back all 10.
  requestedCols_ = std::min(v, colCount_);
  relayout();
}

void ScheduleGridCore::SetVisibleRows(int v) {
  if (v == visibleRows_ || v < 1) return;
  requestedRows_ = std::min(v, rowCount_);
  relayout();
}

void ScheduleGridCore::SetLeftCol(int v) {
  // The last page stays full: with 10 columns and 7 visible, the furthest left column is 3.
  v = std::max(0, std::min(v, colCount_ - visibleCols_));
  if (v == leftCol_) return;
  leftCol_ = v;
  InvalidateLayout();
  GeometryChanged();
  Invalidate();
}

void ScheduleGridCore::SetTopRow(int v) {
  v = std::max(0, std::min(v, rowCount_ - visibleRows_));
  if (v == topRow_) return;
  topRow_ = v;
  InvalidateLayout();
  GeometryChanged();
  Invalidate();
}

void ScheduleGridCore::SetMinCellWidth(int v) {
  // Widths below 10 are ignored, not raised to 10.
  if (v <= 9 || v == minCellWidth_) return;
  minCellWidth_ = v;
  relayout();
}

void ScheduleGridCore::SetMinCellHeight(int v) {
  if (v <= 0 || v == minCellHeight_) return;
  minCellHeight_ = v;
  relayout();
}

void ScheduleGridCore::SetClientSize(int w, int h) {
  if (w == clientWidth_ && h == clientHeight_) return;
  clientWidth_ = w;
  clientHeight_ = h;
  relayout();
}

void ScheduleGridCore::SetFontSize(int v) {
  if (v == fontSize_ || v < 1) return;
  fontSize_ = v;
  FontSizeChanged();
  Invalidate();
}

void ScheduleGridCore::relayout() {
  // Must run first, as the cell sizes that everything after it relies on are divided by the
  // visible counts.
  ComputeVisibleCounts();
  InvalidateLayout();
  GeometryChanged();
  Invalidate();
}

// CW and CH read the visible counts, so each column or row dropped makes the others larger until
// they reach the minimum. With 420 pixels for cells, one sub-column and a minimum of 50, ten
// columns give 42, nine give 46 and eight give 52, so eight remain. One always stays, however
// narrow.
void ScheduleGridCore::ComputeVisibleCounts() {
  // The request may exceed a count lowered since; never show more than there is.
  visibleCols_ = std::max(1, std::min(requestedCols_, colCount_));
  while (visibleCols_ > 1 && CW() < minCellWidth_) --visibleCols_;
  // Pulls the view back so that no space shows past the last column: 10 columns, 8 visible and a
  // left column of 5 give 2. The field is set directly because relayout sends the notifications
  // afterwards.
  if (colCount_ - leftCol_ < visibleCols_) leftCol_ = colCount_ - visibleCols_;
  visibleRows_ = std::max(1, std::min(requestedRows_, rowCount_));
  while (visibleRows_ > 1 && CH() < minCellHeight_) --visibleRows_;
  if (rowCount_ - topRow_ < visibleRows_) topRow_ = rowCount_ - visibleRows_;
}

// ---- the current cell ----

void ScheduleGridCore::SetCol(int v) {
  if (v == col_ || v < 0 || v >= colCount_) return;
  MoveCurrentCell(v, subCol_, row_, subRow_);
}

void ScheduleGridCore::SetRow(int v) {
  if (v == row_ || v < 0 || v >= rowCount_) return;
  MoveCurrentCell(col_, subCol_, v, subRow_);
}

void ScheduleGridCore::SetSubCol(int v) {
  if (v == subCol_ || v < 0 || v >= subColCount_) return;
  MoveCurrentCell(col_, v, row_, subRow_);
}

void ScheduleGridCore::SetSubRow(int v) {
  if (v == subRow_ || v < 0 || v >= subRowCount_) return;
  MoveCurrentCell(col_, subCol_, row_, v);
}

void ScheduleGridCore::SetAbsCol(int v) {
  if (v == AbsCol() || v < 0 || v >= colCount_ * subColCount_) return;
  // With 3 sub-columns, 7 becomes column 2, sub-column 1. Values out of range were ignored above,
  // which the key handling relies on at the edges.
  MoveCurrentCell(v / subColCount_, v % subColCount_, row_, subRow_);
}

void ScheduleGridCore::SetAbsRow(int v) {
  if (v == AbsRow() || v < 0 || v >= rowCount_ * subRowCount_) return;
  MoveCurrentCell(col_, subCol_, v / subRowCount_, v % subRowCount_);
}

void ScheduleGridCore::MoveCurrentCell(int col, int subCol, int row, int subRow) {
  // Repaints the old place before the fields change and the new one after the snap, which may have
  // moved the cell again.
  repaintCurrentCell();
  col_ = col;
  subCol_ = subCol;
  row_ = row;
  subRow_ = subRow;
  snapCurrentCell();
  repaintCurrentCell();
}

void ScheduleGridCore::snapCurrentCell() {
  // Keeps the current cell on the start of the item covering it in the current layer; over an
  // empty cell it stays put.
  if (const TScheduleGridItem* I = items_.FindItem(col_, subCol_, row_, subRow_, CurrentLayer)) {
    col_ = I->Col();
    subCol_ = I->SubCol();
    row_ = I->Row();
    subRow_ = I->SubRow();
  }
}

void ScheduleGridCore::repaintCurrentCell() {
  InvalidateRect(CellRepaintRect(col_, subCol_, row_, subRow_));
}

void ScheduleGridCore::Clear() {
  markerLines_.Clear();
  labels_.Clear();
  markers_.Clear();
  items_.Clear();
}

TScheduleGridItem* ScheduleGridCore::GetCurrentItem() {
  return items_.FindItem(col_, subCol_, row_, subRow_, CurrentLayer);
}

void ScheduleGridCore::ItemsUpdated(const TScheduleGridItem* item) {
  InvalidateLayout();
  // No item means that anything may have changed.
  if (!item) {
    Invalidate();
    return;
  }
  // The old bounds have to be read first: CellRepaintRect runs Layout, which places the item anew
  // and overwrites them. Both the place it left and the place it now takes are thus repainted.
  if (item->Shown()) InvalidateRect(item->Bounds);
  InvalidateRect(CellRepaintRect(item->Col(), item->SubCol(), item->Row(), item->SubRow()));
}

// ---- geometry ----

int ScheduleGridCore::CW() const {
  // Width of one sub-column, rounded down: 800 pixels less a header of 60 and the fixed 20, over 5
  // columns of 2, gives 72. Never negative, so a tiny window yields empty cells.
  return std::max(0, (clientWidth_ - leftHeaderWidth_ - leftBannerWidth_ - 20) /
                         (visibleCols_ * subColCount_));
}

int ScheduleGridCore::CH() const {
  return std::max(0, (clientHeight_ - topHeaderHeight_ - 20) / (visibleRows_ * subRowCount_));
}

int ScheduleGridCore::X(int col, int subCol) const {
  // Also works for columns outside the view; the one after the last visible column gives the right
  // edge of the cells. With a width of 72, a left column of 2 and a header of 60, column 3,
  // sub-column 1 of 2 starts at 276.
  return CW() * ((col - leftCol_) * subColCount_ + subCol) + leftHeaderWidth_ + leftBannerWidth_;
}

int ScheduleGridCore::Y(int row, int subRow) const {
  return CH() * ((row - topRow_) * subRowCount_ + subRow) + topHeaderHeight_;
}

TGridRect ScheduleGridCore::CellsRect(int col, int subCol, int row, int subRow, int w,
                                      int h) const {
  const int x = X(col, subCol), y = Y(row, subRow);
  return {x, y, x + w * CW(), y + h * CH()};
}

TGridRect ScheduleGridCore::CornerRect() const { return {0, 0, leftHeaderWidth_, topHeaderHeight_}; }

TGridRect ScheduleGridCore::BannerCornerRect() const {
  return {leftHeaderWidth_, 0, leftHeaderWidth_ + leftBannerWidth_, topHeaderHeight_};
}

TGridRect ScheduleGridCore::LeftHeaderRect(int row) const {
  const int y = Y(row, 0);
  return {0, y, leftHeaderWidth_, y + subRowCount_ * CH()};
}

TGridRect ScheduleGridCore::BannerRect(int row) const {
  const int y = Y(row, 0);
  return {leftHeaderWidth_, y, leftHeaderWidth_ + leftBannerWidth_, y + subRowCount_ * CH()};
}

TGridRect ScheduleGridCore::TopHeaderRect(int col) const {
  const int x = X(col, 0);
  return {x, 0, x + subColCount_ * CW(), topHeaderHeight_};
}

TGridRect ScheduleGridCore::RestBelowRect() const {
  // The strip that the cells leave free through rounding and the 20 pixels held back in CH.
  return {0, topHeaderHeight_ + visibleRows_ * subRowCount_ * CH(), clientWidth_, clientHeight_};
}

TGridRect ScheduleGridCore::RestRightRect() const {
  return {leftHeaderWidth_ + leftBannerWidth_ + visibleCols_ * subColCount_ * CW(), 0,
          clientWidth_, clientHeight_};
}

// ---- layout pass ----

const std::vector<TCellOp>& ScheduleGridCore::Layout() {
  if (layoutValid_) return ops_;
  layoutValid_ = true;
  ops_.clear();
  // The flags must be reset before the pass, which uses them to tell whether an item already has
  // its place.
  for (const auto& item : items_) item->shown_ = false;
  const int lastCol = std::min(LastVisibleCol(), colCount_ - 1);
  const int lastRow = std::min(LastVisibleRow(), rowCount_ - 1);
  // Has to precede the loops, since cellItems reads this index, and covers just the visible
  // sub-cells.
  indexCells(leftCol_ * subColCount_, (lastCol + 1) * subColCount_ - 1, topRow_ * subRowCount_,
             (lastRow + 1) * subRowCount_ - 1);
  for (int c = leftCol_; c <= lastCol; ++c)
    for (int s = 0; s < subColCount_; ++s)
      for (int r = topRow_; r <= lastRow; ++r)
        for (int t = 0; t < subRowCount_; ++t) {
          TCellOp op;
          op.Col = c;
          op.SubCol = s;
          op.Row = r;
          op.SubRow = t;
          const int C = c * subColCount_ + s, R = r * subRowCount_ + t;
          TScheduleGridItem* I = items_.ChooseItem(cellItems(C, R), C, R, 0);
          if (!I) {
            op.Full = op.Dest = SubCellRect(c, s, r, t);
            ops_.push_back(op);
            continue;
          }
          // An item that begins left of the view counts as beginning in the first visible column,
          // so it is still drawn after scrolling.
          const bool firstCol = I->Col() == c || (I->Col() < leftCol_ && c == leftCol_);
          const bool firstRow = I->Row() == r || (I->Row() < topRow_ && r == topRow_);
          op.kind = TCellOp::Item;
          op.item = I;
          if (firstCol && s == I->SubCol() && firstRow && t == I->SubRow()) {
            placeItem(*I, op, I->AbsCol(), I->AbsRow());
          } else if (!I->shown_) {
            // Another item took this item's start: show the rest of it from here, rather
            // than leaving its sub-cells unpainted.
            placeItem(*I, op, c * subColCount_ + s, r * subRowCount_ + t);
          } else {
            // The sub-cell belongs to an item already placed, whose rectangle covers it.
            continue;
          }
          ops_.push_back(op);
        }
  return ops_;
}

// Each item lands in the cells it covers, so that a sub-cell's choice reads only those instead
// of the whole collection.
void ScheduleGridCore::indexCells(int c0, int c1, int r0, int r1) {
  // Builds one flat array of items grouped by sub-cell in two passes: the first counts the items
  // per cell, the second writes them. Sub-cells are numbered column by column, so cell (a, b) is
  // (a - c0) * rows + (b - r0). Within a cell the items keep their order in the collection.
  indexCol0_ = c0;
  indexRow0_ = r0;
  indexRows_ = std::max(0, r1 - r0 + 1);
  const int cells = std::max(0, c1 - c0 + 1) * indexRows_;
  cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
  auto covered = [&](const TScheduleGridItem& I, int& a0, int& a1, int& b0, int& b1) {
    if (I.Col() < 0 || I.Row() < 0) return false;  // never placed: covers nothing
    // The wide type keeps start plus width from overflowing before it is cut to the visible range.
    const long long ac = I.AbsCol(), ar = I.AbsRow();
    a0 = static_cast<int>(std::max<long long>(ac, c0));
    a1 = static_cast<int>(std::min<long long>(ac + I.Width() - 1, c1));
    b0 = static_cast<int>(std::max<long long>(ar, r0));
    b1 = static_cast<int>(std::min<long long>(ar + I.Height() - 1, r1));
    return a0 <= a1 && b0 <= b1;
  };
  int a0, a1, b0, b1;
  for (const auto& I : items_)
    if (covered(*I, a0, a1, b0, b1))
      for (int a = a0; a <= a1; ++a)
        for (int b = b0; b <= b1; ++b) ++cellStart_[(a - c0) * indexRows_ + (b - r0) + 1];
  // Turns counts into start offsets: counts of 2, 0 and 1 become 0, 2, 2, 3. Cell k owns the
  // entries from its offset up to the next one, so the empty middle cell gets an empty range.
  for (int k = 0; k < cells; ++k) cellStart_[k + 1] += cellStart_[k];
  cellItems_.resize(static_cast<size_t>(cellStart_[cells]));
  // A separate write position per cell, because cellStart_ must stay intact for cellItems.
  cellNext_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (const auto& I : items_)
    if (covered(*I, a0, a1, b0, b1))
      for (int a = a0; a <= a1; ++a)
        for (int b = b0; b <= b1; ++b)
          cellItems_[cellNext_[(a - c0) * indexRows_ + (b - r0)]++] = I.get();
}

std::span<TScheduleGridItem* const> ScheduleGridCore::cellItems(int C, int R) const {
  // C and R must lie inside the range last indexed. The span points into cellItems_ and holds only
  // until the next indexCells.
  const int k = (C - indexCol0_) * indexRows_ + (R - indexRow0_);
  return {cellItems_.data() + cellStart_[k], cellItems_.data() + cellStart_[k + 1]};
}

void ScheduleGridCore::placeItem(TScheduleGridItem& I, TCellOp& op, int c0, int r0) const {
  // The part of the item before the drawing start: an item at column 4, 5 wide, drawn from 6 skips
  // 2 and has 3 left.
  op.SkipCols = c0 - I.AbsCol();
  op.SkipRows = r0 - I.AbsRow();
  const int w = I.Width() - op.SkipCols, h = I.Height() - op.SkipRows;
  const TGridRect F =
      CellsRect(c0 / subColCount_, c0 % subColCount_, r0 / subRowCount_, r0 % subRowCount_, w, h);
  const int lastAbsCol = (LastVisibleCol() + 1) * subColCount_ - 1;
  const int lastAbsRow = (LastVisibleRow() + 1) * subRowCount_ - 1;
  // Full keeps the whole remaining extent, even outside the view, while Dest is cut to the visible
  // cells on each side where the item sticks out.
  TGridRect D = F;
  if (c0 < leftCol_ * subColCount_) D.Left = X(leftCol_, 0);
  if (r0 < topRow_ * subRowCount_) D.Top = Y(topRow_, 0);
  if (c0 + w - 1 > lastAbsCol) D.Right = X(LastVisibleCol() + 1, 0);
  if (r0 + h - 1 > lastAbsRow) D.Bottom = Y(LastVisibleRow() + 1, 0);
  op.Full = F;
  op.Dest = D;
  // Only the first placement resets the layer; later passes leave it alone.
  if (!I.everPlaced_) I.Layer = 0;
  I.everPlaced_ = true;
  I.shown_ = true;
  // Bounds hold the visible part, which is what ItemsUpdated and CellRepaintRect invalidate.
  I.Bounds = D;
}

TGridRect ScheduleGridCore::CellRepaintRect(int col, int subCol, int row, int subRow) {
  // Brings the item bounds read below up to date.
  Layout();
  TGridRect r = SubCellRect(col, subCol, row, subRow);
  if (const TScheduleGridItem* I = items_.FindItem(col, subCol, row, subRow, 0); I && I->Shown())
    r = I->Bounds;
  // Lines sit one pixel above a cell; labels straddle the row lines.
  return {r.Left - 1, r.Top - 9, r.Right + 1, r.Bottom + 9};
}

bool ScheduleGridCore::HitTest(int x, int y) {
  Layout();
  if (TScheduleGridItem* I = items_.ItemAtPoint(x, y)) {
    repaintCurrentCell();
    // The layer must be set before the snap, which searches in this layer and could otherwise move
    // to another item at the same cell.
    CurrentLayer = I->Layer;
    col_ = I->Col();
    subCol_ = I->SubCol();
    row_ = I->Row();
    subRow_ = I->SubRow();
    snapCurrentCell();
    repaintCurrentCell();
    return true;
  }
  // Reached when no item is at the point. The visible sub-cells are searched one by one, and a
  // point in the headers or the free strips matches none, leaving the current cell as it was.
  const int lastCol = std::min(LastVisibleCol(), colCount_ - 1);
  const int lastRow = std::min(LastVisibleRow(), rowCount_ - 1);
  for (int c = leftCol_; c <= lastCol; ++c)
    for (int s = 0; s < subColCount_; ++s)
      for (int r = topRow_; r <= lastRow; ++r)
        for (int t = 0; t < subRowCount_; ++t)
          if (SubCellRect(c, s, r, t).Contains(x, y)) {
            MoveCurrentCell(c, s, r, t);
            return true;
          }
  return false;
}

}  // namespace tessera
