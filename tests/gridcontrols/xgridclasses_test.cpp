#include "gridcontrols/xgridclasses_core.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessera {

namespace {

// Keeps only the latest cursor, so a test has to check it right after the mouse call that should
// have set it.
class RecordingHost : public TXGridHost {
 public:
  void GridInvalidate() override { ++invalidates; }
  void GridRebuild() override { ++rebuilds; }
  void GridScreenCursor(TXGridCursor c) override { cursor = c; }
  int invalidates = 0, rebuilds = 0;
  TXGridCursor cursor = TXGridCursor::Default;
};

struct Op {
  std::string kind;
  TGridRect r;
  TColor color = 0;
  std::string text;
};

// Logs each call in the order it arrives. Alignment and the two flags of DrawCellText are dropped,
// so tests on this canvas can check a text's place, colour and wording but not its layout.
class RecordingCanvas : public TXGridCanvas {
 public:
  void IntersectClip(const TGridRect& r) override { ops.push_back({"clip", r, 0, {}}); }
  void ExcludeClip(const TGridRect& r) override { ops.push_back({"exclude", r, 0, {}}); }
  void ResetClip() override { ops.push_back({"reset", {}, 0, {}}); }
  void FillRect(const TGridRect& r, TColor c) override { ops.push_back({"fill", r, c, {}}); }
  void FillMarked(const TGridRect& r, TColor c) override { ops.push_back({"mark", r, c, {}}); }
  void Line(int x0, int y0, int x1, int y1, TColor c) override {
    // A line has no rectangle: its two end points are stored in the four fields of r as x0, y0,
    // x1, y1.
    ops.push_back({"line", {x0, y0, x1, y1}, c, {}});
  }
  void InvertRect(const TGridRect& r) override { ops.push_back({"invert", r, 0, {}}); }
  void DrawCellText(const std::string& t, const TGridRect& r, const TXFont& f, TAlignment,
                    TXVertAlign, bool, bool) override {
    ops.push_back({"text", r, f.Color, t});
  }
  // Copies the operations of one kind and keeps their order, so an index into the result means the
  // n-th call of that kind.
  std::vector<Op> of(const std::string& kind) const {
    std::vector<Op> out;
    for (const Op& o : ops)
      if (o.kind == kind) out.push_back(o);
    return out;
  }
  std::vector<Op> ops;
};

// Ten columns and five rows of 20 pixels in a 200 x 100 client, no headers.
class GridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetHost(&host);
    grid.SetClientSize(200, 100);
    grid.SetColCount(10);
    grid.SetRowCount(5);
  }
  // The element joins the collection before it is placed. Adding also clears the selection, so
  // tests add their elements first and select afterwards.
  TXGridElement& add(double col, double row, double width, double height = 1) {
    TXGridElement& e = grid.Elements().Add();
    e.SetCol(col);
    e.SetRow(row);
    e.SetWidth(width);
    e.SetHeight(height);
    return e;
  }
  // Pointer at the middle of a cell.
  static int cx(int col) { return col * 20 + 10; }
  static int cy(int row) { return row * 20 + 10; }
  int indexOf(const TXGridElement* e) { return grid.Elements().IndexOf(e); }
  // Gives the selected elements as collection indexes, in the order in which the selection lists
  // them, so that a test can check the order of pick-up too.
  std::vector<int> selected() {
    std::vector<int> out;
    for (const TXGridElement* e : grid.Selection().Elements()) out.push_back(indexOf(e));
    return out;
  }

  // Declared before grid, so it is destroyed after it and the host pointer held by the grid stays
  // valid for the grid's whole life.
  RecordingHost host;
  XGridCore grid;
};

}  // namespace

TEST(XGridIntArray, GrowsWithDefaultAndRefusesBadIndexes) {
  TXGridIntArray a(20);
  a.SetCount(2);
  a.Set(1, 7);
  // A new Default applies only to entries made later: entry 0 keeps the 20 it was created with,
  // and entries 2 and 3 get 5.
  a.Default = 5;
  a.SetCount(4);
  EXPECT_EQ(a[0], 20);
  EXPECT_EQ(a[1], 7);
  EXPECT_EQ(a[3], 5);
  a.SetCount(1);
  EXPECT_EQ(a.Count(), 1);
  // With one entry left only index 0 is valid, so the index equal to the count is refused just
  // like -1.
  for (int bad : {-1, 1}) {
    try {
      a.Get(bad);
      // Reached only if Get did not throw; the message then names the index.
      ADD_FAILURE() << bad;
    } catch (const EXGridIntArrayError& e) {
      EXPECT_STREQ(e.what(), "Index out of range!");
    }
  }
  EXPECT_THROW(a.SetCount(-1), EXGridIntArrayError);
  EXPECT_THROW(a.Set(1, 0), EXGridIntArrayError);
}

// A half goes to the even neighbour, so 1.5 and 2.5 both give 2. Values too large for an int are
// held at 1000000000 instead of overflowing.
TEST(XGridGeometry, RoundsHalvesToEven) {
  const struct {
    double v;
    int expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3},
               {1e300, 1000000000}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.expected) << c.v;
}

TEST_F(GridFixture, CellRectanglesFollowHeadersWidthsAndTheFirstVisibleColumn) {
  grid.SetVertHeaderWidth(30);
  grid.SetRowStripWidth(5);
  grid.SetHorzHeaderHeight(15);
  grid.SetColStripHeight(4);
  grid.ColWidths().Set(3, 40);
  grid.SetLeftCol(2);
  // The header and its strip add up on each side: 30 + 5 = 35 from the left and 15 + 4 = 19 from
  // the top.
  EXPECT_EQ(grid.CellArea(), (TGridRect{35, 19, 200, 100}));
  const struct {
    int c, r, w, h;
    TGridRect expected;
  } cases[] = {
      {2, 0, 1, 1, {35, 19, 55, 39}},     // the first visible cell
      {3, 1, 2, 2, {55, 39, 115, 79}},    // the wide column 3
      {0, 0, 1, 1, {-5, 19, 15, 39}},     // left of LeftCol
      {9, 4, 3, 1, {195, 99, 215, 119}},  // columns beyond the array count 0 pixels
      {-3, 0, 2, 1, {-5, 19, -5, 39}},    // before column 0 as well
  };
  for (const auto& c : cases)
    EXPECT_EQ(grid.CellsRect(c.c, c.r, c.w, c.h), c.expected) << c.c << "," << c.r;
  // Fractional positions and sizes are rounded half to even before the cells are looked up: 2.5
  // gives 2, 0.5 gives 0, 1.5 gives 2 and 1.4 gives 1.
  EXPECT_EQ(grid.ElementRect(2.5, 0.5, 1.5, 1.4), grid.CellsRect(2, 0, 2, 1));
}

// A column counts as visible once its first pixel is. Column 5 starts at x = 100, so it is missing
// at a client width of 100 and counted at 101. At width 10 even the first column is cut off, yet
// it is still the answer.
TEST_F(GridFixture, LastVisibleColumnStartsInsideTheCellArea) {
  const struct {
    int clientWidth, leftCol, expected;
  } cases[] = {{200, 0, 9}, {100, 0, 4}, {101, 0, 5}, {99, 0, 4}, {100, 7, 9}, {10, 3, 3}};
  for (const auto& c : cases) {
    grid.SetClientSize(c.clientWidth, 100);
    grid.SetLeftCol(c.leftCol);
    EXPECT_EQ(grid.LastVisibleCol(), c.expected) << c.clientWidth << " from " << c.leftCol;
  }
}

// With the header of 20, x = 199 falls into column (199 - 20) / 20 = 8, rounded down, while x =
// 200 is already outside the client.
TEST_F(GridFixture, CellAtExcludesRightAndBottomEdgesAndHeaders) {
  grid.SetVertHeaderWidth(20);
  const struct {
    int x, y;
    bool found;
    int col, row;
  } cases[] = {{20, 0, true, 0, 0}, {39, 19, true, 0, 0}, {40, 20, true, 1, 1},
               {19, 5, false, 0, 0}, {199, 99, true, 8, 4}, {200, 50, false, 0, 0}};
  for (const auto& c : cases) {
    int col = -1, row = -1;
    EXPECT_EQ(grid.CellAt(c.x, c.y, col, row), c.found) << c.x << "," << c.y;
    // The cell is compared only on a hit; for a miss no value of col and row is laid down.
    if (c.found) {
      EXPECT_EQ(std::make_pair(col, row), std::make_pair(c.col, c.row));
    }
  }
}

// Elements join by sharing a cell; merely lying side by side is not enough, which is why element 3
// stays out of the chain 0-1-2. An empty rectangle picks up nothing, even at cell (0, 0), which
// element 0 covers.
TEST_F(GridFixture, SetBoundsPicksUpChainsOfTouchingElements) {
  add(0, 0, 2);     // 0: columns 0-1
  add(1, 0, 3);     // 1: 1-3, overlaps 0
  add(3, 0, 2);     // 2: 3-4, overlaps 1
  add(5, 0, 1);     // 3: right beside 2, not overlapping
  add(8, 0, 1, 2);  // 4: rows 0-1
  add(7, 1, 2);     // 5: row 1, overlaps 4
  const struct {
    TXGridBounds set;
    TXGridBounds expected;
    std::vector<int> elements;
  } cases[] = {
      {{0, 0, 1, 1}, {0, 0, 5, 1}, {0, 1, 2}},
      // The scan starts again when the rectangle grows: 0 comes after 2 and 1.
      {{4, 0, 1, 1}, {0, 0, 5, 1}, {2, 1, 0}},
      {{5, 0, 1, 1}, {5, 0, 1, 1}, {3}},
      {{8, 1, 1, 1}, {7, 0, 2, 2}, {4, 5}},
      {{6, 3, 1, 1}, {6, 3, 1, 1}, {}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    grid.Selection().SetBounds(c.set.Col, c.set.Row, c.set.Width, c.set.Height);
    EXPECT_EQ(grid.Selection().Bounds(), c.expected) << c.set.Col << "," << c.set.Row;
    EXPECT_EQ(selected(), c.elements) << c.set.Col << "," << c.set.Row;
  }
}

// Both elements are picked up whatever the options say. A direction without sizing only cuts the
// resulting bounds to one cell, counted from the left or top of the grown rectangle: {7, 0, 2, 2}
// becomes {7, 0, 2, 1} or {7, 0, 1, 2}.
TEST_F(GridFixture, SizingOptionsHoldTheSelectionToOneCell) {
  add(8, 0, 1, 2);
  add(7, 1, 2);
  const struct {
    TXGridSelOptions options;
    TXGridBounds expected;
  } cases[] = {
      {kXGridDefaultSelOptions, {7, 0, 2, 2}},
      {kXGridDefaultSelOptions & ~gsoEnableVertSizing, {7, 0, 2, 1}},
      {kXGridDefaultSelOptions & ~gsoEnableHorzSizing, {7, 0, 1, 2}},
  };
  for (const auto& c : cases) {
    grid.Selection().Clear();
    grid.Selection().SetOptions(c.options);
    grid.Selection().SetBounds(8, 1, 1, 1);
    EXPECT_EQ(grid.Selection().Bounds(), c.expected) << c.options;
    EXPECT_EQ(grid.Selection().Elements().size(), 2u);
  }
}

TEST_F(GridFixture, AddingAnElementClearsTheSelectionAndDeletingForgetsIt) {
  add(0, 0, 2);
  grid.Selection().SetBounds(0, 0, 1, 1);
  ASSERT_EQ(grid.Selection().Elements().size(), 1u);
  grid.Elements().Delete(0);
  // The selection refers to elements by pointer, so a deleted one has to leave it at once.
  EXPECT_TRUE(grid.Selection().Elements().empty());
  // The collection is empty again, so index 0 is out of range.
  EXPECT_THROW(grid.Elements().Delete(0), EListError);
  add(3, 0, 1);
  grid.Selection().SetBounds(3, 0, 1, 1);
  // Adding clears the selection even though the new element lies away from the selected one.
  add(5, 0, 1);
  EXPECT_EQ(grid.Selection().Bounds(), (TXGridBounds{0, 0, 0, 0}));
  EXPECT_TRUE(grid.Selection().Elements().empty());
}

TEST_F(GridFixture, UpdateBracketHoldsRepaintsBack) {
  // Drops whatever the fixture's own setup has counted.
  host.invalidates = 0;
  grid.BeginUpdate();
  add(1, 1, 2);
  grid.SetColor(clRed);
  EXPECT_EQ(host.invalidates, 0);
  grid.EndUpdate();
  // Several changes inside the bracket lead to a single repaint when it closes.
  EXPECT_EQ(host.invalidates, 1);
  grid.EndUpdate();  // not below 0
  EXPECT_FALSE(grid.Updating());
}

// ---- drags ----

namespace {

// One row of the drag table: press at a pixel, move to the middle of a cell, release there. The
// bounds during the drag and after it are kept apart because a refused drag still shows the
// selection at the target while the element stays where it was.
struct DragCase {
  const char* name;
  TXGridShift shift;
  int downX, downY;
  int toCol, toRow;
  bool accept;
  TXGridSelOptions options;
  TXGridBounds during;   // the selection while over the target cell
  TXGridBounds element;  // the element after the drop
  int movedEvents, sizedEvents;
};

}  // namespace

TEST_F(GridFixture, DragsMoveAndResizeTheElementOnlyWhenAccepted) {
  // The element covers columns 2-4 of row 1: pixels 40..100 x 20..40.
  const TXGridShift none{}, ctrl{false, true, false};
  const TXGridSelOptions all = kXGridDefaultSelOptions;
  // A move shifts by the distance from the pressed cell, not to the pointer: pressed in column 3
  // and released in 5, the element goes from 2 to 4. Resizing holds the opposite edge: the left
  // edge pulled to column 0 gives 0..4, width 5. An edge pulled past the opposite one stops at one
  // cell. Without horizontal sizing the selection shrinks to one column, but the element keeps its
  // width of 3 and the drop still counts as sized.
  const DragCase cases[] = {
      {"move", none, cx(3), cy(1), 5, 3, true, all, {4, 3, 3, 1}, {4, 3, 3, 1}, 1, 0},
      {"move refused", none, cx(3), cy(1), 5, 3, false, all, {4, 3, 3, 1}, {2, 1, 3, 1}, 0, 0},
      {"move, column fixed", none, cx(3), cy(1), 5, 3, true, all & ~gsoEnableHorzMoving,
       {2, 3, 3, 1}, {2, 3, 3, 1}, 1, 0},
      {"move, row fixed", none, cx(3), cy(1), 5, 3, true, all & ~gsoEnableVertMoving,
       {4, 1, 3, 1}, {4, 1, 3, 1}, 1, 0},
      {"Ctrl at the left edge", ctrl, 45, cy(1), 0, 1, true, all, {0, 1, 5, 1}, {0, 1, 5, 1}, 0, 1},
      {"Ctrl at the right edge", ctrl, 95, cy(1), 7, 1, true, all, {2, 1, 6, 1}, {2, 1, 6, 1}, 0, 1},
      {"Ctrl at the top edge", ctrl, cx(3), 22, 3, 0, true, all, {2, 0, 3, 2}, {2, 0, 3, 2}, 0, 1},
      {"Ctrl at the bottom edge", ctrl, cx(3), 38, 3, 3, true, all, {2, 1, 3, 3}, {2, 1, 3, 3}, 0, 1},
      {"right edge past the start", ctrl, 95, cy(1), 0, 1, true, all, {2, 1, 1, 1}, {2, 1, 1, 1}, 0, 1},
      {"resize refused", ctrl, 95, cy(1), 7, 1, false, all, {2, 1, 6, 1}, {2, 1, 3, 1}, 0, 0},
      {"resize without horizontal sizing", ctrl, 95, cy(1), 7, 1, true,
       all & ~gsoEnableHorzSizing, {2, 1, 1, 1}, {2, 1, 3, 1}, 0, 1},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with one fresh element, as an accepted drag has changed the previous one.
    grid.Elements().Clear();
    TXGridElement& e = add(2, 1, 3);
    grid.Selection().Clear();
    grid.Selection().SetOptions(c.options);
    int moved = 0, sized = 0, asked = 0;
    // The handlers refer to counters local to this pass, so they are set anew for each case before
    // any mouse call.
    grid.OnMove = grid.OnSize = [&](XGridCore&, bool& accept) {
      ++asked;
      accept = c.accept;
    };
    grid.OnMoved = [&](XGridCore&) { ++moved; };
    grid.OnSized = [&](XGridCore&) { ++sized; };
    grid.MouseDown(c.downX, c.downY, c.shift, false);
    grid.MouseMove(cx(c.toCol), cy(c.toRow), c.shift);
    EXPECT_EQ(grid.Selection().Bounds(), c.during);
    // Refusal outranks the rest. Otherwise a sizing drag shows the cursor of its direction, told
    // here by the press position: x 45 or 95 for the side edges, y 22 or 38 for top and bottom.
    // Moves, and sizing in a disabled direction, show the default.
    EXPECT_EQ(host.cursor, !c.accept ? TXGridCursor::NoDrop
                           : c.sizedEvents && (c.options & gsoEnableHorzSizing) &&
                                   (c.downX == 45 || c.downX == 95)
                               ? TXGridCursor::SizeHorz
                           : c.sizedEvents && (c.downY == 22 || c.downY == 38)
                               ? TXGridCursor::SizeVert
                               : TXGridCursor::Default);
    grid.MouseUp(cx(c.toCol), cy(c.toRow), c.shift);
    EXPECT_FALSE(grid.Dragging());
    EXPECT_EQ((TXGridBounds{e.Col(), e.Row(), e.Width(), e.Height()}), c.element);
    EXPECT_EQ(moved, c.movedEvents);
    EXPECT_EQ(sized, c.sizedEvents);
    EXPECT_EQ(asked, 2);  // after the move and after the up
    if (!c.accept) {
      // After a refusal the selection no longer stays at the target but returns to the element's
      // own cells.
      EXPECT_EQ(grid.Selection().Bounds(), (TXGridBounds{2, 1, 3, 1}));
    }
  }
}

TEST_F(GridFixture, MoveWithoutAnOnMoveHandlerIsRefused) {
  TXGridElement& e = add(2, 1, 3);
  // No handler is set, so nothing can grant the move: a missing answer counts as a refusal.
  grid.MouseDown(cx(2), cy(1), {}, false);
  grid.MouseMove(cx(6), cy(2), {});
  EXPECT_EQ(host.cursor, TXGridCursor::NoDrop);
  grid.MouseUp(cx(6), cy(2), {});
  EXPECT_EQ(e.Col(), 2);
  EXPECT_EQ(grid.Selection().Bounds(), (TXGridBounds{2, 1, 3, 1}));
}

// The range spans both end cells, whichever comes first: from (3, 3) to (1, 1) it is columns 1-3
// and rows 1-3, thus {1, 1, 3, 3}. Without vertical sizing it keeps to one row.
TEST_F(GridFixture, RangeDragsCoverTheRowsBetweenStartAndPointer) {
  add(6, 4, 1);
  const struct {
    const char* name;
    TXGridShift shift;
    int fromCol, fromRow, toCol, toRow;
    TXGridSelOptions options;
    TXGridBounds expected;
  } cases[] = {
      {"downwards", {}, 1, 0, 3, 3, kXGridDefaultSelOptions, {1, 0, 3, 4}},
      {"upwards and left", {}, 3, 3, 1, 1, kXGridDefaultSelOptions, {1, 1, 3, 3}},
      {"downwards, one row high", {}, 1, 0, 3, 3, kXGridDefaultSelOptions & ~gsoEnableVertSizing,
       {1, 0, 3, 1}},
      {"over an element", {}, 4, 2, 6, 4, kXGridDefaultSelOptions, {4, 2, 3, 3}},
      // Shift starts a range on an element instead of a move.
      {"Shift on an element", {true, false, false}, 6, 4, 8, 4, kXGridDefaultSelOptions,
       {6, 4, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid.Selection().Clear();
    grid.Selection().SetOptions(c.options);
    grid.MouseDown(cx(c.fromCol), cy(c.fromRow), c.shift, false);
    // The kind of drag is settled on the press, before the pointer has moved.
    EXPECT_EQ(grid.Selection().DragKind(), TXGridDragKind::Range);
    grid.MouseMove(cx(c.toCol), cy(c.toRow), c.shift);
    grid.MouseUp(cx(c.toCol), cy(c.toRow), c.shift);
    EXPECT_EQ(grid.Selection().Bounds(), c.expected);
  }
}

TEST_F(GridFixture, CtrlAwayFromAnEdgeStartsARangeAndDoubleClicksStartNothing) {
  add(1, 1, 6);  // pixels 20..140
  // x = 90 and y = 30 lie 10 pixels from the top and bottom edges and farther from the sides, too
  // far in to grab any edge.
  grid.MouseDown(cx(4), cy(1), {false, true, false}, false);
  EXPECT_EQ(grid.Selection().DragKind(), TXGridDragKind::Range);
  grid.MouseUp(cx(4), cy(1), {});
  grid.Selection().Clear();
  // The last argument marks a double click, which neither begins a drag nor selects the element
  // under the pointer.
  grid.MouseDown(cx(4), cy(1), {}, true);
  EXPECT_FALSE(grid.Dragging());
  EXPECT_EQ(grid.Selection().Bounds(), (TXGridBounds{0, 0, 0, 0}));
}

TEST_F(GridFixture, CtrlOverAnEdgeShowsTheSizingCursorOfAnEnabledDirection) {
  add(2, 1, 3);
  // The single cell grows to the whole element, columns 2-4, whose edges are then at x 40 and 100,
  // y 20 and 40. No button is pressed in this test: the cursor follows plain pointer moves.
  grid.Selection().SetBounds(2, 1, 1, 1);
  const TXGridShift ctrl{false, true, false};
  grid.MouseMove(45, cy(1), ctrl);  // 5 pixels inside the left edge
  EXPECT_EQ(host.cursor, TXGridCursor::SizeHorz);
  // Same place without Ctrl: the sizing cursor has to go away again.
  grid.MouseMove(45, cy(1), {});
  EXPECT_EQ(host.cursor, TXGridCursor::Default);
  grid.MouseMove(cx(3), 22, ctrl);
  EXPECT_EQ(host.cursor, TXGridCursor::SizeVert);
  grid.MouseMove(cx(8), 22, ctrl);  // along the top edge's line, far from the bar
  EXPECT_EQ(host.cursor, TXGridCursor::Default);
  grid.Selection().SetOptions(kXGridDefaultSelOptions & ~gsoEnableHorzSizing);
  grid.MouseMove(45, cy(1), ctrl);
  EXPECT_EQ(host.cursor, TXGridCursor::Default);
}

TEST_F(GridFixture, DraggingOutsideTheCellAreaScrollsOneLine) {
  grid.SetVertHeaderWidth(20);
  grid.SetHorzHeaderHeight(20);
  grid.SetLeftCol(3);
  grid.SetTopRow(2);
  // The cell area starts at (20, 20), so this presses inside the first visible cell, column 3 of
  // row 2.
  grid.MouseDown(30, 30, {}, false);
  grid.MouseMove(5, 30, {});
  EXPECT_EQ(grid.LeftCol(), 2);
  grid.MouseMove(30, 5, {});
  EXPECT_EQ(grid.TopRow(), 1);
  // One move scrolls in one direction only. The corner is outside on both sides, but LeftCol alone
  // goes from 2 to 1.
  grid.MouseMove(5, 5, {});  // left is tested first
  EXPECT_EQ(grid.LeftCol(), 1);
  EXPECT_EQ(grid.TopRow(), 1);
  grid.MouseUp(5, 5, {});
}

TEST_F(GridFixture, ScrollTargets) {
  // The wide column makes paging uneven: columns 1 to 3 take 150 + 20 + 20 = 190 of the 200
  // pixels, so a page back from column 4 lands on 1, and column 0 would no longer fit.
  grid.ColWidths().Set(1, 150);
  grid.SetLeftCol(4);  // columns 4..9 show in 200 pixels
  const struct {
    TXScrollCode code;
    int position, expected;
  } cases[] = {{TXScrollCode::LineBack, 0, 3},     {TXScrollCode::LineForward, 0, 5},
               {TXScrollCode::PageBack, 0, 1},     {TXScrollCode::PageForward, 0, 9},
               {TXScrollCode::Position, 7, 7},     {TXScrollCode::Other, 7, 4}};
  // ScrollTarget only computes where to go. LeftCol stays 4 through the loop, which the last case
  // relies on.
  for (const auto& c : cases)
    EXPECT_EQ(grid.ScrollTarget(true, c.code, c.position), c.expected) << int(c.code);
  EXPECT_EQ(grid.ScrollLimit(true), 2);  // columns 2..9 fit into 200 pixels, 1..9 do not
  EXPECT_EQ(grid.ScrollLimit(false), 0);  // all five rows show
  grid.SetLeftCol(9);
  // Line steps stop at the first and last column. Going forward the bound is column 9, not the
  // scroll limit of 2.
  EXPECT_EQ(grid.ScrollTarget(true, TXScrollCode::LineForward, 0), 9);
  grid.SetLeftCol(0);
  EXPECT_EQ(grid.ScrollTarget(true, TXScrollCode::LineBack, 0), 0);
}

// ---- painting ----

TEST(XGridPaint, AGridWithoutRowsShowsOnlyItsBackground) {
  XGridCore grid;
  grid.SetClientSize(120, 80);
  grid.SetColCount(4);
  grid.SetHorzHeaderHeight(20);
  grid.SetColor(clAqua);
  RecordingCanvas canvas;
  grid.Paint(canvas);
  // Exactly one operation: the header height set above must not lead to any header drawing.
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(canvas.ops[0].kind, "fill");
  EXPECT_EQ(canvas.ops[0].r, (TGridRect{0, 0, 120, 80}));
  EXPECT_EQ(canvas.ops[0].color, clAqua);
}

TEST_F(GridFixture, ElementsAreExcludedAndTheFrameIsInvertedInsideTheMargin) {
  grid.SetVertHeaderWidth(20);
  grid.SetVertMargin(3);
  add(1, 1, 2);  // pixels 40..80 x 20..40
  grid.Selection().SetBounds(1, 1, 1, 1);
  RecordingCanvas canvas;
  grid.Paint(canvas);
  const auto excluded = canvas.of("exclude");
  ASSERT_EQ(excluded.size(), 1u);
  // The element covers 40..80 x 20..40; the last pixel column and row are left out of the
  // exclusion, so the grid lines there can still be drawn.
  EXPECT_EQ(excluded[0].r, (TGridRect{40, 20, 79, 39}));
  const auto frame = canvas.of("invert");
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[0].r, (TGridRect{40, 23, 80, 24}));  // top, 3 below the top
  EXPECT_EQ(frame[1].r, (TGridRect{40, 36, 80, 37}));  // bottom, 3 above the bottom
  // The side lines run only between the top and bottom lines. A corner inverted twice would get
  // its old colour back and leave a gap in the frame.
  EXPECT_EQ(frame[2].r, (TGridRect{40, 24, 41, 36}));
  EXPECT_EQ(frame[3].r, (TGridRect{79, 24, 80, 36}));
  // Row headers numbered from 1.
  const auto texts = canvas.of("text");
  // One label per row; there is no top header, so no column texts are added.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].text, "1");
  EXPECT_EQ(texts[4].text, "5");
}

TEST_F(GridFixture, TheFrameIsClippedToTheCellArea) {
  grid.SetVertHeaderWidth(20);
  grid.SetLeftCol(2);
  grid.Selection().SetBounds(1, 0, 2, 1);  // starts under the left header
  RecordingCanvas canvas;
  grid.Paint(canvas);
  const auto frame = canvas.of("invert");
  ASSERT_EQ(frame.size(), 4u);
  // Column 1 lies at x 0..20, beneath the header, so the top line of 0..40 is cut to 20..40. With
  // no margin set it sits on the first pixel row.
  EXPECT_EQ(frame[0].r, (TGridRect{20, 0, 40, 1}));
}

}  // namespace tessera
