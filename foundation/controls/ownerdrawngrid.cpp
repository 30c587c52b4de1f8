/*
 * Computes where the cells of a scrollable grid with fixed columns and rows lie, which cell or
 * border a point hits, and how far to scroll; it also keeps a selection bit per cell, steps
 * between cells and places a cell's image and text. TGridLayout derives positions afresh from the
 * widths, heights and first scrolled-in column and row, so nothing cached has to be updated when
 * those fields change. CellRect is the centre of it: hit tests and scrolling ask it for rectangles
 * and treat an empty one as not visible. Column and row methods mirror each other.
 */
#include "foundation/controls/ownerdrawngrid.h"

#include <algorithm>
#include <cstdlib>

namespace tessera {

namespace grid {

namespace {
constexpr int kSizingSlack = 3;  // pixels either side of a border that start a resize
}

// Existing columns keep their widths and only new ones get defaultWidth. fixedCols is cut first
// because it is the lower bound for leftCol, and it stays below count so that a non-empty grid
// keeps a scrollable column. Shrinking to 3 columns with fixedCols 1 and leftCol 4 moves leftCol
// to 2.
void TGridLayout::SetColCount(int count, int defaultWidth) {
  colWidths.resize(static_cast<size_t>(std::max(count, 0)), defaultWidth);
  fixedCols = std::min(fixedCols, std::max(count - 1, 0));
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires, also for an empty grid.
  leftCol = std::clamp(leftCol, fixedCols, std::max(count - 1, fixedCols));
}

void TGridLayout::SetRowCount(int count, int defaultHeight) {
  rowHeights.resize(static_cast<size_t>(std::max(count, 0)), defaultHeight);
  fixedRows = std::min(fixedRows, std::max(count - 1, 0));
  topRow = std::clamp(topRow, fixedRows, std::max(count - 1, fixedRows));
}

// Each column takes its width plus one grid line: with widths of 64 and lineWidth 1, column 2
// starts at 130. col may equal ColCount() but not exceed it, as there is no range check.
int TGridLayout::ColLeft(int col) const {
  int x = 0;
  for (int c = 0; c < col; ++c) x += colWidths[static_cast<size_t>(c)] + lineWidth;
  return x;
}

int TGridLayout::RowTop(int row) const {
  int y = 0;
  for (int r = 0; r < row; ++r) y += rowHeights[static_cast<size_t>(r)] + lineWidth;
  return y;
}

Rect TGridLayout::CellRect(Cell cell, int clientWidth, int clientHeight) const {
  if (cell.col < 0 || cell.col >= ColCount() || cell.row < 0 || cell.row >= RowCount())
    return {};
  // Cells between the fixed part and the first scrolled-in column or row are hidden.
  if ((cell.col >= fixedCols && cell.col < leftCol) || (cell.row >= fixedRows && cell.row < topRow))
    return {};
  // Scrollable columns are shifted so that leftCol starts right after the fixed ones. With widths
  // of 64, lineWidth 1, fixedCols 1 and leftCol 3, column 4 starts at 65 + 260 - 195 = 130.
  int x = cell.col < fixedCols ? ColLeft(cell.col)
                               : ColLeft(fixedCols) + ColLeft(cell.col) - ColLeft(leftCol);
  int y = cell.row < fixedRows ? RowTop(cell.row)
                               : RowTop(fixedRows) + RowTop(cell.row) - RowTop(topRow);
  if (x >= clientWidth || y >= clientHeight) return {};
  // The rectangle leaves out the grid line and is not clipped, so its right or bottom edge may lie
  // beyond the client area; ScrollIntoView depends on that to notice a partly visible cell.
  return {x, y, x + colWidths[static_cast<size_t>(cell.col)],
          y + rowHeights[static_cast<size_t>(cell.row)]};
}

std::optional<Cell> TGridLayout::CellAt(int x, int y, int clientWidth, int clientHeight) const {
  std::optional<int> col, row;
  // Probe each axis along a row (column) that is never scrolled away.
  const int probeRow = fixedRows > 0 ? 0 : topRow;
  const int probeCol = fixedCols > 0 ? 0 : leftCol;
  for (int c = 0; c < ColCount() && !col; ++c) {
    Rect r = CellRect({c, probeRow}, clientWidth, clientHeight);
    // The grid line after a cell counts as part of it, so no gap is left between cells: with a
    // width of 64 and lineWidth 1, x = 64 still hits column 0 and x = 65 the next visible one.
    if (!r.empty() && x >= r.left && x < r.right + lineWidth) col = c;
  }
  for (int rr = 0; rr < RowCount() && !row; ++rr) {
    Rect r = CellRect({probeCol, rr}, clientWidth, clientHeight);
    if (!r.empty() && y >= r.top && y < r.bottom + lineWidth) row = rr;
  }
  if (!col || !row) return std::nullopt;
  return Cell{*col, *row};
}

std::optional<int> TGridLayout::ColumnBorderAt(int x, int y, int clientWidth,
                                               int clientHeight) const {
  // Column borders can be grabbed only within the height of the fixed rows, so a grid without
  // fixed rows reports none.
  if (fixedRows == 0 || y < 0 || y >= RowTop(fixedRows)) return std::nullopt;
  for (int c = 0; c < ColCount(); ++c) {
    Rect r = CellRect({c, 0}, clientWidth, clientHeight);
    // A right edge at 64 is hit from x = 61 to 67. If two borders are that close, the column with
    // the lower index wins.
    if (!r.empty() && std::abs(x - r.right) <= kSizingSlack) return c;
  }
  return std::nullopt;
}

std::optional<int> TGridLayout::RowBorderAt(int x, int y, int clientWidth,
                                            int clientHeight) const {
  if (fixedCols == 0 || x < 0 || x >= ColLeft(fixedCols)) return std::nullopt;
  for (int r = 0; r < RowCount(); ++r) {
    Rect rect = CellRect({0, r}, clientWidth, clientHeight);
    if (!rect.empty() && std::abs(y - rect.bottom) <= kSizingSlack) return r;
  }
  return std::nullopt;
}

// Walks back from the last column while one more still fits beside the fixed ones. Five columns of
// 64 with lineWidth 1, one fixed, and a client width of 200 leave room for 135; columns 4 and 3
// use 130, so the result is 3. The last column is returned even if it does not fit alone.
int TGridLayout::MaxLeftCol(int clientWidth) const {
  int room = clientWidth - ColLeft(fixedCols);
  int col = ColCount() - 1;
  int used = colWidths.empty() ? 0 : colWidths.back() + lineWidth;
  while (col > fixedCols && used + colWidths[static_cast<size_t>(col - 1)] + lineWidth <= room) {
    --col;
    used += colWidths[static_cast<size_t>(col)] + lineWidth;
  }
  return std::max(col, fixedCols);
}

int TGridLayout::MaxTopRow(int clientHeight) const {
  int room = clientHeight - RowTop(fixedRows);
  int row = RowCount() - 1;
  int used = rowHeights.empty() ? 0 : rowHeights.back() + lineWidth;
  while (row > fixedRows && used + rowHeights[static_cast<size_t>(row - 1)] + lineWidth <= room) {
    --row;
    used += rowHeights[static_cast<size_t>(row)] + lineWidth;
  }
  return std::max(row, fixedRows);
}

void TGridLayout::ScrollIntoView(Cell cell, int clientWidth, int clientHeight) {
  if (cell.col >= fixedCols) {
    if (cell.col < leftCol) leftCol = cell.col;
    // Moves on one column at a time until the cell's right edge is inside the client area. The
    // bound at cell.col ends the loop for a cell wider than the room, which then becomes the first
    // scrolled-in column.
    while (leftCol < cell.col) {
      Rect r = CellRect(cell, clientWidth, clientHeight);
      if (!r.empty() && r.right <= clientWidth) break;
      ++leftCol;
    }
  }
  if (cell.row >= fixedRows) {
    if (cell.row < topRow) topRow = cell.row;
    while (topRow < cell.row) {
      Rect r = CellRect(cell, clientWidth, clientHeight);
      if (!r.empty() && r.bottom <= clientHeight) break;
      ++topRow;
    }
  }
}

int TGridLayout::AlignedLastColWidth(int clientWidth) const {
  if (colWidths.empty()) return 0;
  // Uses the position without scrolling. Five columns of 64 with lineWidth 1 put the last one at
  // 260, so a client width of 400 gives 400 - 260 - 1 = 139.
  int left = ColLeft(ColCount() - 1);
  if (left >= clientWidth) return colWidths.back();
  return std::max(0, clientWidth - left - 1);
}

void TCellSelection::Resize(int cols, int rows) {
  cols = std::max(cols, 0);
  rows = std::max(rows, 0);
  // Bits are stored row by row, so a bit's index depends on the column count: cell (1, 1) is bit 4
  // with 3 columns and bit 6 with 5. Resizing the vector in place would move bits to other cells,
  // so the overlap is copied one by one and new cells start unselected.
  std::vector<bool> bits(static_cast<size_t>(cols) * static_cast<size_t>(rows), false);
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c)
      bits[static_cast<size_t>(c + r * cols)] = bits_[static_cast<size_t>(c + r * cols_)];
  bits_ = std::move(bits);
  // The old counts are needed as limits and stride during the copy and may change only after it.
  cols_ = cols;
  rows_ = rows;
}

bool TCellSelection::Get(Cell cell) const {
  // Both axes are checked because a column that is too large would otherwise land on a bit of the
  // next row.
  if (cell.col < 0 || cell.col >= cols_ || cell.row < 0 || cell.row >= rows_) return false;
  return bits_[static_cast<size_t>(cell.col + cell.row * cols_)];
}

void TCellSelection::Set(Cell cell, bool value) {
  if (cell.col < 0 || cell.col >= cols_ || cell.row < 0 || cell.row >= rows_) return;
  bits_[static_cast<size_t>(cell.col + cell.row * cols_)] = value;
}

bool TCellSelection::Any() const {
  return std::find(bits_.begin(), bits_.end(), true) != bits_.end();
}

// The starting cell itself is not offered to accept. With 3 columns and 3 rows, one of each fixed,
// going forward from (2, 1) tries (1, 2) next, and from (2, 2) there is nothing left.
std::optional<Cell> StepCell(Cell from, int cols, int rows, int fixedCols, int fixedRows,
                             bool forward, const std::function<bool(Cell)>& accept) {
  if (fixedCols >= cols || fixedRows >= rows) return std::nullopt;
  Cell c = from;
  for (;;) {
    if (forward) {
      if (++c.col >= cols) {
        c.col = fixedCols;
        if (++c.row >= rows) return std::nullopt;
      }
    } else {
      if (--c.col < fixedCols) {
        c.col = cols - 1;
        if (--c.row < fixedRows) return std::nullopt;
      }
    }
    // A start inside the fixed area can step onto another fixed cell; the search ends there, so
    // accept sees only non-fixed cells.
    if (c.row < fixedRows || c.col < fixedCols) return std::nullopt;
    if (accept(c)) return c;
  }
}

CellContentRects LayoutCellContent(Rect cell, int imageWidth, int imageHeight,
                                   int imageAlignment) {
  Rect content{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
  CellContentRects out{{}, content};
  if (imageWidth <= 0 || imageHeight <= 0) return out;
  // Centred vertically; an image taller than the cell starts above its top.
  int top = content.top + (content.height() - imageHeight) / 2;
  // For a cell 64 wide the content runs from 2 to 62, so an image 16 wide starts at 2 on the left,
  // 44 on the right or 24 in the centre.
  int left = imageAlignment == 0   ? content.left
             : imageAlignment == 1 ? content.right - imageWidth - 2
                                   : content.left + (content.width() - imageWidth) / 2;
  out.image = {left, top, left + imageWidth, top + imageHeight};
  // Only a left image narrows the text; otherwise the text keeps the whole content area.
  if (imageAlignment == 0) out.text.left = out.image.right + 2;
  return out;
}

}  // namespace grid

}  // namespace tessera
