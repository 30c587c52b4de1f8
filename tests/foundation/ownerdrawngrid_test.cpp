#include "foundation/controls/ownerdrawngrid.h"

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera::grid;

namespace {

TGridLayout Layout(int cols, int rows, int width = 50, int height = 20) {
  TGridLayout l;
  l.colWidths.assign(static_cast<size_t>(cols), width);
  l.rowHeights.assign(static_cast<size_t>(rows), height);
  return l;
}

TEST(OwnerDrawnGrid, CellRectanglesFollowFixedCellsAndScrolling) {
  TGridLayout l = Layout(6, 6);
  EXPECT_EQ(l.CellRect({0, 0}, 200, 100), (Rect{0, 0, 50, 20}));
  EXPECT_EQ(l.CellRect({2, 1}, 200, 100), (Rect{102, 21, 152, 41}));
  EXPECT_TRUE(l.CellRect({4, 1}, 200, 100).empty());  // starts beyond the client
  l.leftCol = 3;
  EXPECT_TRUE(l.CellRect({2, 1}, 200, 100).empty());  // scrolled away
  EXPECT_EQ(l.CellRect({3, 1}, 200, 100), (Rect{51, 21, 101, 41}));
  EXPECT_EQ(l.CellRect({0, 1}, 200, 100), (Rect{0, 21, 50, 41}));  // fixed column stays

  EXPECT_EQ(l.CellAt(60, 25, 200, 100), (Cell{3, 1}));
  EXPECT_EQ(l.CellAt(10, 5, 200, 100), (Cell{0, 0}));
  EXPECT_FALSE(Layout(3, 3).CellAt(190, 5, 200, 100).has_value());  // right of the last column
}

TEST(OwnerDrawnGrid, LastColumnFillsTheClientOrKeepsItsWidth) {
  struct Case {
    int cols, clientWidth, expected;
  };
  const Case cases[] = {
      {3, 300, 300 - 102 - 1},  // two columns of 50 and their lines before the last
      {3, 100, 50},             // the last column starts outside the client: its own width
      {3, 102, 50},
      {3, 103, 0},              // no room left: zero, never negative
      {1, 80, 79},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Layout(c.cols, 2).AlignedLastColWidth(c.clientWidth), c.expected) << c.clientWidth;
}

TEST(OwnerDrawnGrid, ScrollRangesAndScrollIntoView) {
  TGridLayout l = Layout(10, 10);
  EXPECT_EQ(l.MaxLeftCol(200), 8);  // 149 pixels after the fixed column hold columns 8 and 9
  EXPECT_EQ(l.MaxLeftCol(2000), 1);
  l.ScrollIntoView({8, 1}, 200, 100);
  EXPECT_FALSE(l.CellRect({8, 1}, 200, 100).empty());
  EXPECT_LE(l.CellRect({8, 1}, 200, 100).right, 200);
  l.ScrollIntoView({2, 1}, 200, 100);
  EXPECT_EQ(l.leftCol, 2);
}

TEST(OwnerDrawnGrid, ColumnAndRowBordersAreFoundInTheFixedCells) {
  TGridLayout l = Layout(4, 4);
  EXPECT_EQ(l.ColumnBorderAt(51, 5, 300, 200), 0);
  EXPECT_EQ(l.ColumnBorderAt(103, 5, 300, 200), 1);
  EXPECT_FALSE(l.ColumnBorderAt(103, 30, 300, 200).has_value());  // not in the header row
  EXPECT_EQ(l.RowBorderAt(10, 41, 300, 200), 1);
  EXPECT_FALSE(l.RowBorderAt(70, 41, 300, 200).has_value());
}

TEST(OwnerDrawnGrid, SelectionStaysOnItsCellsWhenTheGridIsResized) {
  TCellSelection s;
  s.Resize(5, 5);
  s.Set({2, 3}, true);
  s.Set({4, 1}, true);
  s.Resize(7, 5);
  EXPECT_TRUE(s.Get({2, 3}));
  EXPECT_TRUE(s.Get({4, 1}));
  EXPECT_FALSE(s.Get({4, 2}));
  s.Resize(3, 5);  // column 4 is gone with its bit
  EXPECT_TRUE(s.Get({2, 3}));
  s.Resize(5, 5);
  EXPECT_FALSE(s.Get({4, 1}));
  EXPECT_FALSE(s.Get({9, 9}));
}

TEST(OwnerDrawnGrid, StepCellSkipsRefusedCellsAndWrapsRows) {
  auto notLocked = [](Cell c) { return !(c.col == 2 && c.row == 1) && !(c.col == 1 && c.row == 2); };
  struct Case {
    Cell from;
    bool forward;
    std::optional<Cell> to;
  };
  const Case cases[] = {
      {{1, 1}, true, Cell{3, 1}},   // over the locked (2, 1)
      {{3, 1}, true, Cell{2, 2}},   // wraps past the fixed column and the locked (1, 2)
      {{2, 2}, false, Cell{3, 1}},
      {{3, 1}, false, Cell{1, 1}},
      {{1, 1}, false, std::nullopt},  // never before the first non-fixed cell
      {{3, 3}, true, std::nullopt},   // never past the last cell
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepCell(c.from, 4, 4, 1, 1, c.forward, notLocked), c.to)
        << c.from.col << "," << c.from.row;
}

TEST(OwnerDrawnGrid, ImagePlacementByAlignment) {
  const Rect cell{10, 0, 110, 30};
  struct Case {
    int alignment;
    Rect image;
    int textLeft;
  };
  const Case cases[] = {
      {0, {12, 7, 28, 23}, 30},
      {1, {90, 7, 106, 23}, 12},
      {2, {52, 7, 68, 23}, 12},
  };
  for (const auto& c : cases) {
    auto parts = LayoutCellContent(cell, 16, 16, c.alignment);
    EXPECT_EQ(parts.image, c.image) << c.alignment;
    EXPECT_EQ(parts.text.left, c.textLeft) << c.alignment;
    EXPECT_EQ(parts.text.right, 108);
  }
  EXPECT_TRUE(LayoutCellContent(cell, 0, 0, 0).image.empty());
}

}  // namespace

}  // namespace tessera
