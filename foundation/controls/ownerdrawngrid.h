// Geometry and selection rules of the owner-drawn grid, kept apart from the widget so that
// they are checked without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tessera {

enum TCellMode { cmLocked, cmSelectable, cmEditable };

enum TPlusDrawGridOption {
  xgoRightColAligned, xgoMultiSelect, xgoColLines, xgoRowLines, xgoColSizing, xgoRowSizing,
  xgoRowSelect, xgoMultiRowSelect, xgoTabs, xgoThumbTracking, xgoFlatStyle
};
// A set of TPlusDrawGridOption, one bit each.
using TPlusDrawGridOptions = std::uint32_t;
constexpr TPlusDrawGridOptions Opt(TPlusDrawGridOption o) { return 1u << o; }
constexpr bool HasOpt(TPlusDrawGridOptions set, TPlusDrawGridOption o) {
  return (set & Opt(o)) != 0;
}

namespace grid {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const Rect&) const = default;
};

struct Cell {
  int col = 0, row = 0;
  bool operator==(const Cell&) const = default;
};

// Column widths, row heights, the fixed columns and rows, and the first scrolled-in column and
// row. Cells are separated by grid lines of lineWidth pixels.
class TGridLayout {
 public:
  std::vector<int> colWidths = std::vector<int>(5, 64);
  std::vector<int> rowHeights = std::vector<int>(5, 24);
  int fixedCols = 1, fixedRows = 1;
  int leftCol = 1, topRow = 1;
  int lineWidth = 1;

  int ColCount() const { return static_cast<int>(colWidths.size()); }
  int RowCount() const { return static_cast<int>(rowHeights.size()); }
  void SetColCount(int count, int defaultWidth);
  void SetRowCount(int count, int defaultHeight);

  // The cell's rectangle in client coordinates; empty when it is scrolled away or starts
  // beyond the client area.
  Rect CellRect(Cell cell, int clientWidth, int clientHeight) const;
  std::optional<Cell> CellAt(int x, int y, int clientWidth, int clientHeight) const;
  // The column (or row) whose right (bottom) border lies within a few pixels of x (y) in the
  // fixed rows (columns): the one a drag would resize.
  std::optional<int> ColumnBorderAt(int x, int y, int clientWidth, int clientHeight) const;
  std::optional<int> RowBorderAt(int x, int y, int clientWidth, int clientHeight) const;

  // The largest first column (row) that still fills the client area.
  int MaxLeftCol(int clientWidth) const;
  int MaxTopRow(int clientHeight) const;
  void ScrollIntoView(Cell cell, int clientWidth, int clientHeight);

  // The width that makes the last column end at the client's right edge; its own width when
  // the columns before it already reach beyond the client area.
  int AlignedLastColWidth(int clientWidth) const;

 private:
  int ColLeft(int col) const;  // without scrolling
  int RowTop(int row) const;
};

// One bit per cell. Resizing keeps every bit at its cell.
class TCellSelection {
 public:
  void Resize(int cols, int rows);
  bool Get(Cell cell) const;
  void Set(Cell cell, bool value);
  bool Any() const;
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

 private:
  int cols_ = 0, rows_ = 0;
  std::vector<bool> bits_;
};

// The next (or previous) cell that accept takes, going along the rows and wrapping to the
// next (previous) row, never leaving the non-fixed cells; nothing at the end.
std::optional<Cell> StepCell(Cell from, int cols, int rows, int fixedCols, int fixedRows,
                             bool forward, const std::function<bool(Cell)>& accept);

// Where a cell draws its image and text. imageAlignment: 0 left, 1 right, 2 centre.
struct CellContentRects {
  Rect image;  // empty without an image
  Rect text;
};
CellContentRects LayoutCellContent(Rect cell, int imageWidth, int imageHeight,
                                   int imageAlignment);

}  // namespace grid

}  // namespace tessera
