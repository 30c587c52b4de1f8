/*
 * Checks the calculations of a timetable grid: cell geometry, the placing of items, which of
 * several overlapping items a cell shows, the plan for painting an item, and the effect of keys,
 * buttons and clicks. A test sets up a ScheduleGridCore, mostly through week and add, and reads
 * back rectangles, counts or a paint plan, so no window is needed. Text widths and image sizes
 * come from small classes with fixed numbers, which lets the expected pixels be worked out by
 * hand. Visible counts have to be set before scroll positions, and an item's position before its
 * width and height.
 */
#include "gridcontrols/schedgrd_actions.h"
#include "gridcontrols/schedgrd_core.h"
#include "gridcontrols/schedgrd_paint.h"

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera;

namespace {

// Five days of 100 pixels, eight periods of 40 pixels.
void week(ScheduleGridCore& g, int subCols = 1, int subRows = 1) {
  // Besides the cells, 40 pixels go to the left header and 20 to the rest on the right; 20 go to
  // the top header and 20 to the rest below. Sub-columns and sub-rows divide the same cells, so
  // two sub-columns are 50 pixels each.
  g.SetClientSize(40 + 20 + 5 * 100 * 1, 20 + 20 + 8 * 40);
  g.SetColCount(5);
  g.SetRowCount(8);
  g.SetSubColCount(subCols);
  g.SetSubRowCount(subRows);
}

// Width and height count sub-cells, not days and periods. They are cut to what the grid has left
// from the item's position, so the position is set first. Callers keep the returned reference
// while they add further items.
TScheduleGridItem& add(ScheduleGridCore& g, int col, int row, int w = 1, int h = 1, int group = 0,
                       int subCol = 0, int subRow = 0) {
  TScheduleGridItem& I = g.Items().Add();
  I.SetCol(col);
  I.SetRow(row);
  I.SetSubCol(subCol);
  I.SetSubRow(subRow);
  I.SetWidth(w);
  I.SetHeight(h);
  I.SetOverlappedGroup(group);
  return I;
}

// Every character 6 pixels wide, every line 10 high.
class FixedMeasurer : public TTextMeasurer {
 public:
  int TextHeight(const TFontSpec&) const override { return 10; }
  int TextWidth(const TFontSpec&, const std::string& t) const override {
    // Counts bytes, so the 6 pixels a character hold for ASCII texts.
    return 6 * static_cast<int>(t.size());
  }
};

class Images : public TCustomImageList {
 public:
  // Carries a size and a count but no pictures, which is enough because the paint plan holds
  // positions and image numbers.
  Images(int w, int h, int n) : w_(w), h_(h), n_(n) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  int Count() const override { return n_; }

 private:
  int w_, h_, n_;
};

class Icon : public TBitmap {
 public:
  int Width() const override { return 10; }
  int Height() const override { return 12; }
};

}  // namespace

TEST(ScheduleGridGeometry, VisibleCountsFollowMinimumCellSize) {
  struct Case {
    int clientW, banner, visible, subCols, minWidth;
    int expectVisible, expectCW;
  };
  // Headers and the rest take 60 of the client width, and the banner comes off as well. For 500
  // pixels and 5 days, 440 / 5 = 88 is wide enough for a minimum of 10; a minimum of 100 drops a
  // day, giving 440 / 4 = 110. The minimum holds for a sub-column: 440 / 10 = 44 is below 50, so
  // four days of 55 remain. With a client width of 60 nothing is left, yet one column stays
  // visible at width 0.
  const Case cases[] = {
      {500, 0, 5, 1, 10, 5, 88},   {500, 0, 5, 1, 100, 4, 110}, {500, 30, 5, 1, 10, 5, 82},
      {500, 0, 5, 2, 10, 5, 44},   {500, 0, 5, 2, 50, 4, 55},   {100, 0, 5, 1, 10, 4, 10},
      {60, 0, 5, 1, 50, 1, 0},
  };
  for (const auto& c : cases) {
    ScheduleGridCore g;
    g.SetColCount(6);
    g.SetClientSize(c.clientW, 300);
    g.SetLeftBannerWidth(c.banner);
    g.SetSubColCount(c.subCols);
    g.SetMinCellWidth(c.minWidth);
    g.SetVisibleCols(c.visible);
    EXPECT_EQ(g.VisibleCols(), c.expectVisible) << c.clientW << "/" << c.minWidth;
    EXPECT_EQ(g.CW(), c.expectCW) << c.clientW << "/" << c.minWidth;
  }
  ScheduleGridCore g;
  g.SetClientSize(300, 20 + 20 + 3 * 30);
  g.SetRowCount(8);
  // Six rows would be 90 / 6 = 15 high and five would be 18, so the count goes on falling until
  // the minimum of 30 is met.
  g.SetVisibleRows(6);
  g.SetMinCellHeight(30);
  EXPECT_EQ(g.VisibleRows(), 3);  // 90 / 4 = 22 is too low
  EXPECT_EQ(g.CH(), 30);
}

TEST(ScheduleGridGeometry, CountsAndScrollingStayInRange) {
  ScheduleGridCore g;
  g.SetClientSize(560, 360);
  g.SetColCount(6);
  EXPECT_EQ(g.VisibleCols(), 6);  // a new count is shown whole while the cells are wide enough
  g.SetVisibleCols(2);
  g.SetLeftCol(3);
  EXPECT_EQ(g.LeftCol(), 3);
  // With five of six columns visible the first one can be at most 6 - 5 = 1, so the old position 3
  // is pulled back.
  g.SetVisibleCols(5);
  EXPECT_EQ(g.LeftCol(), 1);
  g.SetLeftCol(9);
  EXPECT_EQ(g.LeftCol(), 1);
  g.SetVisibleCols(9);
  EXPECT_EQ(g.VisibleCols(), 6);
  // A count of 0 is refused and the old one stays, unlike a visible count that is too large, which
  // is cut to the limit.
  g.SetColCount(0);
  EXPECT_EQ(g.ColCount(), 6);
  // Fewer columns pull both the visible count and the scroll position along: three are left, all
  // visible, starting at 0.
  g.SetColCount(3);
  EXPECT_EQ(g.VisibleCols(), 3);
  EXPECT_EQ(g.LeftCol(), 0);
  // 10 is the lower limit of the minimum itself.
  g.SetMinCellWidth(9);
  EXPECT_EQ(g.MinCellWidth(), 10);
}

TEST(ScheduleGridGeometry, FixedRectangles) {
  ScheduleGridCore g;
  week(g, 2, 1);
  // The banner narrows the cells, not the rest on the right: 560 - 60 - 10 = 490 pixels for ten
  // sub-columns. Day 1 therefore starts at 50 + 2 x 49 = 148 and ends at 246.
  g.SetLeftBannerWidth(10);  // cells now 490 / 10 = 49 wide
  EXPECT_EQ(g.CW(), 49);
  EXPECT_EQ(g.CornerRect(), (TGridRect{0, 0, 40, 20}));
  EXPECT_EQ(g.BannerCornerRect(), (TGridRect{40, 0, 50, 20}));
  EXPECT_EQ(g.LeftHeaderRect(2), (TGridRect{0, 100, 40, 140}));
  EXPECT_EQ(g.BannerRect(2), (TGridRect{40, 100, 50, 140}));
  EXPECT_EQ(g.TopHeaderRect(1), (TGridRect{148, 0, 246, 20}));
  EXPECT_EQ(g.RestBelowRect(), (TGridRect{0, 340, 560, 360}));
  EXPECT_EQ(g.RestRightRect(), (TGridRect{540, 0, 560, 360}));
}

TEST(ScheduleGridLayout, ItemRectanglesSpanCellsAndClipToTheVisiblePart) {
  struct Case {
    int subCols, subRows, leftCol, topRow, visCols, visRows;
    int col, subCol, row, subRow, w, h;
    TGridRect bounds;
  };
  // In the third row, sub-column 1 of day 1 is the fourth one, so the item starts at 40 + 3 x 50 =
  // 190 and its two sub-columns end at 290, inside day 2. In the last row three days share 500
  // pixels at 166 each; the item starts at 40 + 2 x 166 = 372 and is cut at 538, the end of the
  // third day, although it is three days wide.
  const Case cases[] = {
      {1, 1, 0, 0, 5, 8, 0, 0, 0, 0, 1, 1, {40, 20, 140, 60}},
      {1, 1, 0, 0, 5, 8, 1, 0, 2, 0, 2, 3, {140, 100, 340, 220}},       // two days, three periods
      {2, 1, 0, 0, 5, 8, 1, 1, 0, 0, 2, 1, {190, 20, 290, 60}},         // across a day boundary
      {1, 2, 0, 0, 5, 8, 2, 0, 1, 1, 1, 3, {240, 80, 340, 140}},        // sub-rows of 20
      {1, 1, 0, 2, 5, 4, 0, 0, 1, 0, 1, 3, {40, 20, 140, 180}},         // first row scrolled away
      {1, 1, 1, 0, 4, 8, 0, 0, 0, 0, 3, 1, {40, 20, 290, 60}},          // first day scrolled away
      {1, 1, 0, 0, 3, 4, 2, 0, 3, 0, 3, 3, {372, 260, 538, 340}},       // reaches past both ends
  };
  for (const auto& c : cases) {
    ScheduleGridCore g;
    week(g, c.subCols, c.subRows);
    // Visible counts go before the scroll position. While all five days are visible the first
    // column cannot leave 0, so SetLeftCol(1) would have no effect.
    g.SetVisibleCols(c.visCols);
    g.SetVisibleRows(c.visRows);
    g.SetLeftCol(c.leftCol);
    g.SetTopRow(c.topRow);
    TScheduleGridItem& I = add(g, c.col, c.row, c.w, c.h, 0, c.subCol, c.subRow);
    // The layout pass fills in Bounds and Shown, so both are read after it.
    g.Layout();
    EXPECT_TRUE(I.Shown()) << c.col << "," << c.row;
    const TGridRect& b = I.Bounds;
    EXPECT_EQ(b, c.bounds) << "item " << c.col << "," << c.row << " got " << b.Left << ","
                           << b.Top << "," << b.Right << "," << b.Bottom;
  }
}

TEST(ScheduleGridLayout, EachVisibleSubCellIsPaintedOnceAsCellOrItemStart) {
  ScheduleGridCore g;
  week(g, 1, 2);
  add(g, 1, 1, 1, 2);               // two periods
  add(g, 1, 1, 1, 1, 1, 0, 1);      // the lower half of the first, higher group
  add(g, 3, 0, 2, 1, 0, 0, 1);      // lower half of period 0 on two days
  const auto& ops = g.Layout();
  int empty = 0, items = 0;
  // Column 1 gives two starts, since its lower sub-cell goes to the item of the higher group. The
  // third item starts on day 3, and its second sub-cell, on day 4, is the one place that gives no
  // step.
  for (const auto& op : ops) (op.kind == TCellOp::Empty ? empty : items)++;
  EXPECT_EQ(items, 3);
  // 5 x 16 sub-cells; the items cover 2 + 2 of them, of which only the starts are steps.
  EXPECT_EQ(empty, 80 - 4);
}

// The layout pass chooses among the items it indexed per visible sub-cell; its choice must be
// FindItem's at every sub-cell, at the edges of the scrolled view as inside it.
TEST(ScheduleGridLayout, EachStepShowsTheItemFindItemChoosesThere) {
  struct Case {
    int subCols, subRows, leftCol, topRow, visCols, visRows;
    bool compareData;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 5, 8, false}, {2, 1, 0, 0, 5, 8, false}, {2, 2, 1, 2, 3, 4, false},
      {1, 3, 2, 3, 2, 3, true},  {3, 1, 0, 5, 5, 3, true},
  };
  // The addresses serve as 40 distinct owners; the values are not read.
  static int data[40];
  for (const auto& c : cases) {
    ScheduleGridCore g;
    week(g, c.subCols, c.subRows);
    g.SetVisibleCols(c.visCols);
    g.SetVisibleRows(c.visRows);
    g.SetLeftCol(c.leftCol);
    g.SetTopRow(c.topRow);
    // The generator restarts at a fixed seed for every case, so a failure can be repeated. Its
    // unsigned arithmetic wraps around by definition, and the result is taken from the upper bits.
    unsigned seed = 7;
    auto next = [&](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    for (int k = 0; k < 40; ++k) {
      // Groups run from -3 to 2, which mixes backgrounds with ordinary and overlapping items.
      // Widths of 1 to 3 and heights of 1 to 4 let many boxes reach across the edges of the view.
      TScheduleGridItem& I = add(g, next(5), next(8), 1 + next(3), 1 + next(4), next(6) - 3,
                                 next(c.subCols), next(c.subRows));
      I.Data = &data[k];
    }
    // Has a width but no position, so neither the layout pass nor FindItem may come up with it.
    g.Items().Add().SetWidth(3);  // never placed
    if (c.compareData) {
      // Prefers the item numbered 11, so that the owner's data has a say in the choice as well as
      // groups and sizes.
      g.CompareData = &data[11];
      g.OnCompareData = [](TScheduleGridItems&, void* a, void* b, bool& equal) { equal = a == b; };
    }
    for (const TCellOp& op : g.Layout()) {
      // Where FindItem finds nothing, the step must carry a null item too.
      const TScheduleGridItem* found = g.Items().FindItem(op.Col, op.SubCol, op.Row, op.SubRow, 0);
      EXPECT_EQ(op.item, found) << "sub-cell " << op.Col << "." << op.SubCol << "/" << op.Row
                                << "." << op.SubRow << " of case " << &c - cases;
    }
    // The steps leave out sub-cells inside an item, so this loop visits every visible sub-cell:
    // whatever FindItem chooses there must be marked as shown.
    for (int col = g.LeftCol(); col <= g.LastVisibleCol(); ++col)
      for (int s = 0; s < g.SubColCount(); ++s)
        for (int row = g.TopRow(); row <= g.LastVisibleRow(); ++row)
          for (int t = 0; t < g.SubRowCount(); ++t) {
            const TScheduleGridItem* I = g.Items().FindItem(col, s, row, t, 0);
            EXPECT_TRUE(!I || I->Shown()) << "case " << &c - cases;
          }
  }
}

TEST(ScheduleGridItems, WidthAndHeightAreClippedToTheGrid) {
  ScheduleGridCore g;
  g.SetColCount(5);
  g.SetRowCount(8);
  // From day 3 of five and period 6 of eight, two of each are left, so 4 x 5 becomes 2 x 2.
  TScheduleGridItem& I = add(g, 3, 6, 4, 5);
  EXPECT_EQ(I.Width(), 2);
  EXPECT_EQ(I.Height(), 2);
  // While the grid is loading, sizes are taken as given, here a width of 4 where only two columns
  // are left.
  g.SetLoading(true);
  I.SetWidth(4);
  EXPECT_EQ(I.Width(), 4);
  g.SetSubRowCount(2);
  // A sub-row past the end is cut to the last one, which is 1 of 0 and 1.
  I.SetSubRow(5);
  EXPECT_EQ(I.SubRow(), 1);
  // An absolute row counts sub-rows from the top: 7 = 3 x 2 + 1 is sub-row 1 of period 3.
  I.SetAbsRow(7);
  EXPECT_EQ(I.Row(), 3);
  EXPECT_EQ(I.SubRow(), 1);
}

TEST(ScheduleGridItems, FindItemPrecedence) {
  struct Entry { int col, row, w, h, group; };
  struct Case {
    const char* name;
    std::vector<Entry> items;
    int expected;  // index of the item found at cell (1, 1)
  };
  // The lesson and background pair appears in both orders, since the lesson must win whichever was
  // added first. With equal boxes the order does decide, and the first one wins even against group
  // 3. In the last row the boxes lie one day to the right and one period below, so cell (1, 1)
  // stays empty.
  const Case cases[] = {
      {"higher group below 2 wins", {{1, 1, 1, 1, 0}, {1, 1, 1, 1, 1}}, 1},
      {"the wider of two starting there", {{1, 1, 1, 1, 0}, {1, 1, 2, 1, 3}}, 1},
      {"equal boxes: the first", {{1, 1, 1, 1, 0}, {1, 1, 1, 1, 3}}, 0},
      {"one that starts there beats one from above", {{1, 0, 1, 3, 0}, {1, 1, 1, 1, 0}}, 1},
      {"a background after a lesson", {{1, 1, 1, 1, 0}, {1, 0, 1, 8, -2}}, 0},
      {"a background before a lesson", {{1, 0, 1, 8, -2}, {1, 1, 1, 1, 0}}, 1},
      {"a background before a group 3 box", {{1, 1, 1, 1, -2}, {1, 0, 1, 3, 3}}, 1},
      {"the lower of two backgrounds", {{1, 0, 1, 8, -1}, {1, 0, 1, 8, -3}}, 1},
      {"nothing there", {{2, 1, 1, 1, 0}, {1, 2, 1, 1, 0}}, -1},
  };
  for (const auto& c : cases) {
    ScheduleGridCore g;
    week(g);
    // Keeps the items in the order of adding, so that an expected index can be turned into the
    // address FindItem should return.
    std::vector<TScheduleGridItem*> made;
    for (const auto& e : c.items) made.push_back(&add(g, e.col, e.row, e.w, e.h, e.group));
    TScheduleGridItem* found = g.Items().FindItem(1, 0, 1, 0, 0);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : made[c.expected]) << c.name;
  }
}

TEST(ScheduleGridItems, FindItemPrefersTheOwnersData) {
  ScheduleGridCore g;
  week(g);
  int a = 1, b = 2;
  TScheduleGridItem& first = add(g, 1, 1, 1, 1, 1);
  first.Data = &a;
  TScheduleGridItem& second = add(g, 1, 1, 1, 1, 0);
  second.Data = &b;
  // Without CompareData the higher group wins; this is the choice the owner's data turns round
  // below.
  EXPECT_EQ(g.Items().FindItem(1, 0, 1, 0, 0), &first);
  g.CompareData = &b;
  // Tells owners apart by address, so only the second item belongs to the data in CompareData, and
  // it wins despite its lower group.
  g.OnCompareData = [](TScheduleGridItems&, void* d1, void* d2, bool& equal) { equal = d1 == d2; };
  EXPECT_EQ(g.Items().FindItem(1, 0, 1, 0, 0), &second);
  EXPECT_EQ(g.Items().FindItem(1, 0, 1, 0, 1), nullptr);  // another layer
  // A new item has a width but no place, and it must not be taken for one at cell (0, 0).
  TScheduleGridItem& unplaced = g.Items().Add();
  unplaced.SetWidth(5);
  EXPECT_EQ(g.Items().FindItem(0, 0, 0, 0, 0), nullptr);
}

TEST(ScheduleGridItems, ItemAtPointIsRightAsSoonAsTheGridIsFilled) {
  ScheduleGridCore g;
  week(g);
  TScheduleGridItem& shown = add(g, 1, 2, 1, 2);
  TScheduleGridItem& hidden = add(g, 1, 2, 1, 1);  // shorter, loses at its own start cell
  TScheduleGridItem& later = add(g, 4, 7);
  struct Case { int x, y; TScheduleGridItem* expected; };
  // The shown item covers x 140 to 240 and y 100 to 180. Both far edges still count as a hit here,
  // whereas the grid's own HitTest gives pixel 340 to the next day. No Layout call comes first, so
  // the lookup must bring the positions up to date itself.
  const Case cases[] = {
      {150, 110, &shown}, {140, 100, &shown}, {240, 180, &shown},  // edges included
      {139, 110, nullptr}, {450, 300, &later}, {30, 30, nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(g.Items().ItemAtPoint(c.x, c.y), c.expected) << c.x << "," << c.y;
  // It shares its start cell with the taller item and has no other cell to appear in.
  EXPECT_FALSE(hidden.Shown());
  // Scrolled out of view, an item is no longer hit where it was shown.
  g.SetVisibleRows(4);
  // Periods 4 to 7 are now in view, so the item in periods 2 and 3 has no place on the screen. Its
  // old rectangle must no longer answer.
  g.SetTopRow(4);
  EXPECT_EQ(g.Items().ItemAtPoint(150, 110), nullptr);
  EXPECT_FALSE(shown.Shown());
}

TEST(ScheduleGridItems, TextLinesJoinAndNumber) {
  ScheduleGridCore g;
  TScheduleGridItem& I = g.Items().Add();
  EXPECT_EQ(I.TextLines().GetText(), "");
  EXPECT_EQ(I.TextLines().GetMaxLineIndex(), -1);
  I.TextLines().Add().SetText("Ma");
  I.TextLines().Add().SetText("Dt");
  EXPECT_EQ(I.TextLines().GetText(), "Ma, Dt");
  TTextLines& lines = I.TextLines();
  lines.Clear();
  // -1 stands for a line without a number. NumberLines goes on after the highest number in use, so
  // with 2 present the others become 3 and 4 in their order; the free numbers 0 and 1 are not
  // filled.
  for (int idx : {-1, 2, -1}) lines.Add().SetLineIndex(idx);
  lines.NumberLines();
  EXPECT_EQ(lines[0].LineIndex(), 3);
  EXPECT_EQ(lines[1].LineIndex(), 2);
  EXPECT_EQ(lines[2].LineIndex(), 4);
  I.Symbols().Add().SetImage(4);
  I.Symbols().Add().SetImage(7);
  // The result is the address of the symbol in the list, not a copy, and null when no symbol has
  // the image.
  EXPECT_EQ(I.Symbols().FindImage(7), &I.Symbols()[1]);
  EXPECT_EQ(I.Symbols().FindImage(5), nullptr);
}

TEST(ScheduleGridItems, AssignCopiesTheBoxNotItsPaintState) {
  ScheduleGridCore g;
  week(g);
  int data = 0;
  TScheduleGridItem& a = add(g, 2, 3, 1, 2, 1);
  a.Data = &data;
  a.Kind = 4;
  a.SetColor(clRed);
  a.SetMarked(true);
  TTextLine& line = a.TextLines().Add();
  line.SetText("Deutsch");
  line.SetShortTexts({"De"});
  a.Symbols().Add().SetImage(3);
  TScheduleGridItem& b = g.Items().Add();
  b.Assign(a);
  EXPECT_EQ(b.Data, &data);
  // Kind is left out of the copy: b keeps the -1 of a new item although a has 4. Data is copied as
  // a pointer, so both items refer to the same owner.
  EXPECT_EQ(b.Kind, -1);
  EXPECT_EQ(b.AbsCol(), 2);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(b.Color(), clRed);
  EXPECT_TRUE(b.Marked());
  EXPECT_EQ(b.TextLines().GetText(), "Deutsch");
  EXPECT_EQ(b.TextLines()[0].ShortTexts(), std::vector<std::string>{"De"});
  EXPECT_EQ(b.Symbols()[0].Image(), 3);
}

TEST(ScheduleGridItems, OverlappedItemsAndTheirGroups) {
  ScheduleGridCore g;
  week(g);
  // Covers periods 1 to 3 of day 1, which are the rows the expected groups below refer to.
  TScheduleGridItem& I = add(g, 1, 1, 1, 3, 0);
  TScheduleGridItem& a = add(g, 1, 0, 1, 2, 2);  // meets rows 0..1
  add(g, 2, 1);                                   // beside, no overlap
  TScheduleGridItem& b = add(g, 1, 3, 1, 1, 5);  // touches the last row
  const TScheduleGridOverlappedItems list(I);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], &a);
  EXPECT_EQ(list[1], &b);
  EXPECT_EQ(list.HighestGroupAt(1, 1), 2);
  // Period 2 is covered by the item itself alone. As the list leaves that item out, the answer is
  // -1 for no group, not its own group 0.
  EXPECT_EQ(list.HighestGroupAt(1, 2), -1);
  EXPECT_EQ(list.HighestGroupAt(1, 3), 5);
  // With the second argument set, the item joins its own list, and at the front.
  const TScheduleGridOverlappedItems withSelf(I, true);
  EXPECT_EQ(withSelf.Count(), 3);
  EXPECT_EQ(withSelf[0], &I);
}

TEST(ScheduleGridPaint, ComplementTextColor) {
  struct Case { TColor back, fore, expected; };
  // The sums in the remarks weigh red by 2 and green by 5: 200 x 2 + 100 x 5 = 900. 1020 still
  // counts as dark and turns black text white, while 1025 leaves it black, so the limit lies
  // between the two. Red on navy stays red, as a text colour already chosen is kept.
  const Case cases[] = {
      {clNavy, clBlack, clWhite},         {clYellow, clBlack, clBlack},
      {clNavy, clRed, clRed},             {RGB(200, 100, 0), clBlack, clWhite},  // 900
      {RGB(0, 205, 0), clBlack, clBlack},  // 1025
      {RGB(0, 204, 0), clBlack, clWhite},  // 1020
      {clBtnFace, clBlack, clWhite},       // bytes taken as they stand: 15 x 2
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComplementTextColor(c.back, c.fore), c.expected) << std::hex << c.back;
}

TEST(ScheduleGridPaint, TextPiecePositionsForEachAlignment) {
  // Item face 0..200 x 0..80; reserve R = 16 with an image list.
  struct Piece { const char* text; TAlignment align; int line; };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    int stripe;
    bool images, label;
    std::vector<TGridRect> expected;
  };
  // tw = 6 x chars + 8: "Ma" 20, "Deu" 26.
  const Case cases[] = {
      {"left", {{"Ma", taLeftJustify, 0}}, 0, false, false, {{2, 2, 195, 12}}},
      {"left after left", {{"Ma", taLeftJustify, 0}, {"Deu", taLeftJustify, 0}}, 0, false, false,
       {{2, 2, 195, 12}, {24, 2, 195, 12}}},
      {"right", {{"Ma", taRightJustify, 0}}, 0, false, false, {{175, 2, 195, 12}}},
      {"centre sits right", {{"Ma", taCenter, 0}}, 0, false, false, {{175, 2, 195, 12}}},
      {"right after right goes left of it",
       {{"Ma", taRightJustify, 0}, {"Deu", taRightJustify, 0}}, 0, false, false,
       {{175, 2, 195, 12}, {149, 2, 175, 12}}},
      {"left then right", {{"Ma", taLeftJustify, 0}, {"Deu", taRightJustify, 0}}, 0, false,
       false, {{2, 2, 195, 12}, {169, 2, 195, 12}}},
      {"second line", {{"Ma", taLeftJustify, 0}, {"Deu", taLeftJustify, 1}}, 0, false, false,
       {{2, 2, 195, 12}, {2, 12, 195, 22}}},
      {"stripe, images, label", {{"Ma", taLeftJustify, 0}, {"Ma", taRightJustify, 1}}, 6, true,
       true, {{8, 8, 173, 18}, {153, 18, 173, 28}}},
      {"rows within the face keep their gaps",
       {{"a", taLeftJustify, 0}, {"b", taLeftJustify, 6}}, 0, false, false,
       {{2, 2, 195, 12}, {2, 62, 195, 72}}},
      {"a row past the bottom closes the rows up",
       {{"a", taLeftJustify, 0}, {"b", taLeftJustify, 6}, {"c", taLeftJustify, 7}}, 0, false,
       false, {{2, 2, 195, 12}, {2, 12, 195, 22}, {2, 22, 195, 32}}},
  };
  const FixedMeasurer m;
  const Images images(16, 16, 20);
  for (const auto& c : cases) {
    ScheduleGridCore g;
    week(g);
    g.SetShowLabel(c.label);
    // Without an image list nothing is reserved for symbols, so text may run on to 195.
    if (c.images) g.SetImageList(&images);
    TScheduleGridItem& I = add(g, 0, 0);
    I.SetStripeThickness(c.stripe);
    for (const auto& p : c.pieces) {
      TTextLine& line = I.TextLines().Add();
      line.SetText(p.text);
      line.SetAligned(p.align);
      line.SetLineIndex(p.line);
    }
    // The face size is passed in and need not match the item's cell, so no layout pass is needed
    // first.
    const TItemPaintPlan plan = PlanItemPaint(g, I, 200, 80, false, m);
    ASSERT_EQ(plan.Texts.size(), c.expected.size()) << c.name;
    for (size_t k = 0; k < c.expected.size(); ++k) {
      const TGridRect& r = plan.Texts[k].Rect;
      EXPECT_EQ(r, c.expected[k]) << c.name << " piece " << k << ": " << r.Left << "," << r.Top
                                  << "," << r.Right << "," << r.Bottom;
    }
  }
}

TEST(ScheduleGridPaint, ALowCellShowsEveryLineItHas) {
  // A one-period cell of 26 pixels holds two rows of 10: subject on the first, teacher and
  // room (layout rows 2 and 4) side by side on the second, each whole within the face.
  ScheduleGridCore g;
  week(g);
  TScheduleGridItem& I = add(g, 0, 0);
  // Row 3 would end at 2 + 4 x 10 = 42, and even with the empty row closed up three rows need 32
  // pixels, more than the 26 there are.
  for (auto [text, line] : {std::pair{"GE1", 0}, {"STE", 1}, {"A103", 3}}) {
    TTextLine& l = I.TextLines().Add();
    l.SetText(text);
    l.SetLineIndex(line);
  }
  const FixedMeasurer m;
  const TItemPaintPlan plan = PlanItemPaint(g, I, 100, 26, false, m);
  ASSERT_EQ(plan.Texts.size(), 3u);
  // "STE" takes 3 x 6 + 8 = 26 pixels, so the room starts at 2 + 26 + 2 = 30 on the same row.
  const TGridRect expected[] = {{2, 2, 95, 12}, {2, 12, 95, 22}, {30, 12, 95, 22}};
  for (size_t k = 0; k < 3; ++k) {
    const TTextPiece& t = plan.Texts[k];
    EXPECT_EQ(t.Rect, expected[k]) << t.Line->Text();
    EXPECT_LE(t.Rect.Left + m.TextWidth(t.Font, t.Line->Text()), t.Rect.Right) << t.Line->Text();
    EXPECT_LE(t.Rect.Bottom, 26) << t.Line->Text();
  }
}

TEST(ScheduleGridPaint, ALineTooWideForItsPlaceTakesTheFirstShorterFormThatFits) {
  // 6 pixels a character: the whole 150, the shorter forms 126 and 102. The room runs from
  // the piece's start to 5 pixels before the face's right edge.
  const std::string whole = "[10.08.2026 - 25.06.2027]", years = "[10.08.26 - 25.06.27]",
                    days = "[10.08. - 25.06.]";
  struct Case {
    const char* name;
    int width;
    bool behindTeacher;  // on the row of a piece before it
    std::string expected;
  };
  // The room is the width less 7: 133 for a width of 140, too little for 150 but enough for 126.
  // Behind "KEE" the piece starts at 30, which leaves 170 - 5 - 30 = 135 and again the form of
  // 126. At 80 the 73 pixels hold none of the forms.
  const Case cases[] = {
      {"room for the whole", 200, false, whole},
      {"room for two-digit years", 140, false, years},
      {"room for day and month", 120, false, days},
      {"no room even for that: the shortest", 80, false, days},
      {"the room left after the piece before", 170, true, years},
  };
  const FixedMeasurer m;
  for (const auto& c : cases) {
    ScheduleGridCore g;
    week(g);
    TScheduleGridItem& I = add(g, 0, 0);
    if (c.behindTeacher) {
      TTextLine& t = I.TextLines().Add();
      t.SetText("KEE");
      t.SetLineIndex(0);
    }
    TTextLine& l = I.TextLines().Add();
    l.SetText(whole);
    // Goes from long to short, because the first form that fits is taken.
    l.SetShortTexts({years, days});
    l.SetLineIndex(0);
    const TItemPaintPlan plan = PlanItemPaint(g, I, c.width, 80, false, m);
    ASSERT_FALSE(plan.Texts.empty()) << c.name;
    // The date was added last, so it is the last piece whether or not a teacher stands before it.
    const TTextPiece& t = plan.Texts.back();
    EXPECT_EQ(t.Text, c.expected) << c.name;
    // At a width of 80 even the shortest form sticks out, so the check for fitting is left out
    // there.
    if (c.expected != days || c.width >= 120)
      EXPECT_LE(t.Rect.Left + m.TextWidth(t.Font, t.Text), t.Rect.Right) << c.name;
  }
}

TEST(ScheduleGridPaint, TextFaceAndComplementColour) {
  ScheduleGridCore g;
  week(g);
  g.SetUseTextComplementColor(true);
  TScheduleGridItem& I = add(g, 0, 0);
  I.SetColor(clNavy);
  TTextLine& line = I.TextLines().Add();
  line.SetText("Ph");
  line.SetBold(true);
  const FixedMeasurer m;
  TItemPaintPlan plan = PlanItemPaint(g, I, 100, 40, false, m);
  ASSERT_EQ(plan.Texts.size(), 1u);
  // The text is black by default, and black on navy is replaced by white.
  EXPECT_EQ(plan.Texts[0].Color, clWhite);
  EXPECT_EQ(plan.Texts[0].Font.Name, "Tahoma");
  EXPECT_TRUE(plan.Texts[0].Font.Bold);
  // Size 7 switches to the small face, but only while UseSmallFont is on; with it off the same
  // size keeps Tahoma.
  g.SetFontSize(7);
  plan = PlanItemPaint(g, I, 100, 40, false, m);
  EXPECT_EQ(plan.Texts[0].Font.Name, "Small Fonts");
  g.SetUseSmallFont(false);
  EXPECT_EQ(PlanItemPaint(g, I, 100, 40, false, m).Texts[0].Font.Name, "Tahoma");
}

TEST(ScheduleGridPaint, SymbolsAndIconStackFromTheCorners) {
  ScheduleGridCore g;
  week(g);
  const Images images(16, 10, 20);
  g.SetImageList(&images);
  TScheduleGridItem& I = add(g, 0, 0);
  const Icon icon;
  I.SetIcon(&icon);
  // Top and bottom symbols alternate in the list, so the plan has to sort them into two stacks.
  for (auto [img, align] : {std::pair{1, saTop}, {2, saBottom}, {3, saTop}, {4, saBottom}}) {
    TSymbol& s = I.Symbols().Add();
    s.SetImage(img);
    s.SetAlignment(align);
  }
  const FixedMeasurer m;
  TItemPaintPlan plan = PlanItemPaint(g, I, 100, 80, false, m);
  EXPECT_TRUE(plan.HasIcon);
  EXPECT_EQ(plan.IconX, 89);
  EXPECT_EQ(plan.IconY, 2);
  // Room 80 - 1 - 4 = 75, less 12 for the icon: top symbols at 15 and 26, bottom from 68 up.
  ASSERT_EQ(plan.Symbols.size(), 4u);
  // Image number, x and y. Top symbols go downwards in list order, 11 pixels apart. Bottom ones
  // are taken from the end of the list, so image 4 gets the lowest place at 68 and image 2 stands
  // above it at 58.
  const int expected[][3] = {{1, 81, 15}, {3, 81, 26}, {4, 81, 68}, {2, 81, 58}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(plan.Symbols[k].Image, expected[k][0]);
    EXPECT_EQ(plan.Symbols[k].X, expected[k][1]);
    EXPECT_EQ(plan.Symbols[k].Y, expected[k][2]) << k;
  }
  // A low item: room for the icon and one symbol only.
  plan = PlanItemPaint(g, I, 100, 36, false, m);
  EXPECT_TRUE(plan.HasIcon);
  EXPECT_EQ(plan.Symbols.size(), 1u);
  // Without an image list the icon goes too, although it is a bitmap of its own.
  g.SetImageList(nullptr);
  plan = PlanItemPaint(g, I, 100, 80, false, m);
  EXPECT_FALSE(plan.HasIcon);
  EXPECT_TRUE(plan.Symbols.empty());
}

TEST(ScheduleGridPaint, HatchingPassesFollowTheOverlappingGroups) {
  ScheduleGridCore g;
  week(g);
  g.SetHatching(true);
  const Images patterns(8, 8, 3);
  g.SetHatchingImages(&patterns);
  // Three periods on a face 120 high give 40 pixels each, and the stripe of 4 stays clear of the
  // pattern.
  TScheduleGridItem& I = add(g, 1, 1, 1, 3, 0);
  I.SetStripeThickness(4);
  add(g, 1, 2, 1, 1, 2);  // covers I's second period with group 2
  const FixedMeasurer m;
  const TItemPaintPlan plan = PlanItemPaint(g, I, 100, 120, false, m);
  ASSERT_EQ(plan.Hatch.size(), 10u);
  // Pass 0: the periods no other item covers, and (own group 0) the covered one as well.
  EXPECT_EQ(plan.Hatch[0].Rects,
            (std::vector<TGridRect>{{4, 0, 100, 40}, {4, 40, 100, 80}, {4, 80, 100, 120}}));
  // The pass number matches the group of the covering item: group 2 covers the middle period, so
  // pass 2 holds that part alone. No item of group 1 is there, which leaves pass 1 empty, but its
  // entry remains in the list.
  EXPECT_EQ(plan.Hatch[2].Rects, (std::vector<TGridRect>{{4, 40, 100, 80}}));
  EXPECT_TRUE(plan.Hatch[1].Rects.empty());
  // Switched off, the list itself is empty, not ten passes without rectangles.
  g.SetHatching(false);
  EXPECT_TRUE(PlanItemPaint(g, I, 100, 120, false, m).Hatch.empty());
}

TEST(ScheduleGridPaint, MarkBorderStripeAndLines) {
  ScheduleGridCore g;
  week(g);
  TScheduleGridItem& I = add(g, 0, 0);
  I.SetMarked(true);
  I.SetStripeThickness(5);
  I.SetStrikeOut(true);
  const FixedMeasurer m;
  const TItemPaintPlan plan = PlanItemPaint(g, I, 100, 40, true, m);
  EXPECT_TRUE(plan.Marked);
  // The mark takes one pixel on every side. Stripe and body divide what is left without a gap: 1
  // to 6 and 6 to 99.
  EXPECT_EQ(plan.P, (TGridRect{1, 1, 99, 39}));
  EXPECT_EQ(plan.Stripe, (TGridRect{1, 1, 6, 39}));
  EXPECT_EQ(plan.Body, (TGridRect{6, 1, 99, 39}));
  EXPECT_TRUE(plan.StrikeOut);
  EXPECT_TRUE(plan.Focus);
  // The caller still asks for the focus, but the grid's own setting has the last word.
  g.SetFocusVisible(false);
  EXPECT_FALSE(PlanItemPaint(g, I, 100, 40, true, m).Focus);
}

TEST(ScheduleGridPaint, LabelsStraddleTheRowLineUnlessACalendarBoxIsThere) {
  ScheduleGridCore g;
  week(g);
  g.SetShowLabel(true);
  g.Labels().Add().Text = "A";  // at column 1, row 1
  EXPECT_NE(LabelAt(g, 1, 1), nullptr);
  EXPECT_EQ(LabelAt(g, 2, 1), nullptr);
  // Row 1 starts at 20 + 40 = 60, and the label reaches from 51 to 68 across that line. Sideways
  // it stays within day 1, which runs from 140 to 240.
  EXPECT_EQ(LabelRect(g, 1, 1), (TGridRect{148, 51, 231, 68}));
  // A background box over the whole day hides the label at row 1, although the box starts at row
  // 0.
  add(g, 1, 0, 1, 8, -2).Kind = 1;
  EXPECT_EQ(LabelAt(g, 1, 1), nullptr);
  g.SetShowLabel(false);
  EXPECT_EQ(LabelAt(g, 1, 1), nullptr);
}

namespace {

// Records what the grid asked to repaint.
class RecordingGrid : public ScheduleGridCore {
 public:
  int whole = 0;
  std::vector<TGridRect> rects;

 protected:
  // The core calls these two hooks when something has changed; here they keep a count and the
  // rectangles and paint nothing.
  void Invalidate() override { ++whole; }
  void InvalidateRect(const TGridRect& r) override { rects.push_back(r); }
};

}  // namespace

TEST(ScheduleGridItems, ChangesRepaintTheGridOnceOrJustTheItem) {
  RecordingGrid g;
  week(g);
  // Setting up the grid asks for repaints of its own, which must not be counted below.
  g.whole = 0;
  {
    // Holds repaints back until the scope ends: five added items give one request for the whole
    // grid, made when the inner block closes.
    TUpdateScope scope(g.Items());
    for (int d = 0; d < 5; ++d) add(g, d, 1);
    EXPECT_EQ(g.whole, 0);
  }
  EXPECT_EQ(g.whole, 1);
  g.rects.clear();
  // Changing a single item asks for its rectangle alone, so the count of whole repaints stays at
  // 1.
  g.Items()[2].SetColor(clRed);
  g.Items()[2].TextLines().Add().SetText("Ku");
  EXPECT_EQ(g.whole, 1);
  ASSERT_FALSE(g.rects.empty());
  // The item on day 2 spans x 240 to 340. The rectangle must cover that but stay below 400, which
  // a repaint of the whole 560 pixels would not.
  for (const auto& r : g.rects) EXPECT_TRUE(r.Left <= 240 && r.Right >= 340 && r.Right < 400);
  g.Labels().Add();
  EXPECT_EQ(g.whole, 1);
  // Emptying the grid is one change to the outside, however much is removed, and it takes the
  // labels along.
  g.Clear();
  EXPECT_EQ(g.whole, 2);
  EXPECT_EQ(g.Labels().Count(), 0);
}

TEST(ScheduleGridInteraction, KeysMoveAndSnapTheCurrentCell) {
  struct Case {
    const char* name;
    int startCol, startRow;
    std::vector<TGridKey> keys;
    int col, row, topRow;
  };
  // The target is the start of whatever item covers the next cell. Down from period 1 meets the
  // box of the higher group at 2, and the next step leaves it for 4, which scrolls by one. Up from
  // 4 lands in period 3 and snaps back to 2. End and Home move between the days and leave the
  // period alone.
  const Case cases[] = {
      {"down over a two-period item snaps to what covers the next", 1, 1, {gkDown}, 1, 2, 0},
      {"down again leaves the covering item", 1, 1, {gkDown, gkDown}, 1, 4, 1},
      {"up into an item snaps to its start", 1, 4, {gkUp}, 1, 2, 1},
      {"right over a two-day item", 2, 6, {gkRight}, 4, 6, 3},
      {"right at the last day stays", 4, 6, {gkRight}, 4, 6, 3},
      {"down scrolls", 0, 3, {gkDown}, 0, 4, 1},
      {"page down and up", 0, 0, {gkPageDown}, 0, 7, 4},
      {"page up", 0, 7, {gkPageUp}, 0, 0, 0},
      {"end then home", 0, 0, {gkEnd, gkHome}, 0, 0, 0},
      {"end", 0, 0, {gkEnd}, 4, 0, 0},
  };
  for (const auto& c : cases) {
    ScheduleGridCore g;
    week(g);
    g.SetVisibleRows(4);
    add(g, 1, 1, 1, 2);     // periods 1-2
    add(g, 1, 2, 1, 2, 1);  // periods 2-3, higher group
    add(g, 2, 6, 2, 1);     // days 2-3
    g.MoveCurrentCell(c.startCol, 0, c.startRow, 0);
    // Puts the start row at the bottom of the four visible ones: row 6 gives a top row of 3. Rows
    // up to 3 are in view without scrolling.
    if (c.startRow > 3) g.SetTopRow(c.startRow - 3);
    for (TGridKey k : c.keys) HandleGridKey(g, k);
    EXPECT_EQ(g.Col(), c.col) << c.name;
    EXPECT_EQ(g.Row(), c.row) << c.name;
    EXPECT_EQ(g.TopRow(), c.topRow) << c.name;
  }
}

TEST(ScheduleGridInteraction, ButtonActions) {
  struct Case {
    int button;
    int leftCol, visCols, topRow, visRows, font;  // after pressing
  };
  // Start: 6 days with 3 shown from day 1, 8 periods with 4 shown from period 2, font 8.
  const Case cases[] = {
      {2, 3, 3, 2, 4, 8},  {3, 2, 3, 2, 4, 8},  {4, 0, 3, 2, 4, 8},  {5, 0, 3, 2, 4, 8},
      {6, 1, 4, 2, 4, 8},  {7, 1, 2, 2, 4, 8},  {8, 1, 3, 4, 4, 8},  {9, 1, 3, 3, 4, 8},
      {10, 1, 3, 1, 4, 8}, {11, 1, 3, 0, 4, 8}, {12, 1, 3, 2, 5, 8}, {13, 1, 3, 2, 3, 8},
      {14, 1, 3, 2, 4, 7}, {15, 1, 3, 2, 4, 9}, {0, 1, 3, 2, 4, 8},
  };
  for (const auto& c : cases) {
    ScheduleGridCore g;
    week(g);
    // The visible count has to come down to 3 before the first day can move to 1.
    g.SetColCount(6);
    g.SetVisibleCols(3);
    g.SetLeftCol(1);
    g.SetVisibleRows(4);
    g.SetTopRow(2);
    RunButtonAction(g, c.button);
    EXPECT_EQ(g.LeftCol(), c.leftCol) << c.button;
    EXPECT_EQ(g.VisibleCols(), c.visCols) << c.button;
    EXPECT_EQ(g.TopRow(), c.topRow) << c.button;
    EXPECT_EQ(g.VisibleRows(), c.visRows) << c.button;
    EXPECT_EQ(g.FontSize(), c.font) << c.button;
  }
  ScheduleGridCore g;
  week(g);
  g.SetColCount(6);
  // All six days are visible already, so one more changes nothing.
  RunButtonAction(g, 6);
  EXPECT_EQ(g.VisibleCols(), 6);
  RunButtonAction(g, 7);
  EXPECT_EQ(g.VisibleCols(), 5);
  g.SetFontSize(g.MaxFontSize);
  RunButtonAction(g, 15);
  EXPECT_EQ(g.FontSize(), g.MaxFontSize);
}

TEST(ScheduleGridInteraction, ChildControlsHugTheEdges) {
  ScheduleGridCore g;
  g.SetClientSize(500, 400);
  const TChildPlacement p = PlaceChildControls(g);
  EXPECT_EQ(p.Buttons[0], (TGridRect{0, 0, 20, 20}));
  EXPECT_EQ(p.Buttons[1], (TGridRect{20, 0, 40, 20}));
  // Buttons 2 to 7 run leftwards along the bottom in steps of 18, from 464 to 374; 8 to 15 run
  // upwards along the right edge, from 364 to 238. The corner square of 18 pixels between the two
  // rows stays free, and the tabs end 2 pixels before button 7.
  EXPECT_EQ(p.Buttons[2], (TGridRect{464, 382, 482, 400}));
  EXPECT_EQ(p.Buttons[7], (TGridRect{374, 382, 392, 400}));
  EXPECT_EQ(p.Buttons[8], (TGridRect{482, 364, 500, 382}));
  EXPECT_EQ(p.Buttons[15], (TGridRect{482, 238, 500, 256}));
  EXPECT_EQ(p.TabSet, (TGridRect{0, 382, 372, 400}));
}

TEST(ScheduleGridInteraction, HitTestSelectsTheItemStartOrTheCell) {
  struct Case { int x, y; bool hit; int col, row, subRow; };
  // Sub-rows are 20 pixels high here. The point at y 125 is in sub-row (125 - 20) / 20 = 5 from
  // the top, inside the item that starts at 3, and 3 is sub-row 1 of period 1.
  const Case cases[] = {
      {150, 125, true, 1, 1, 1},  // inside an item three sub-rows high: its start
      {250, 50, true, 2, 0, 1},   // an empty sub-cell
      {339, 59, true, 2, 0, 1},   // its last pixel
      {340, 60, true, 3, 1, 0},   // the next one
      {20, 50, false, 0, 0, 0},   // the left header
      {550, 50, false, 0, 0, 0},  // right of the cells
  };
  for (const auto& c : cases) {
    ScheduleGridCore g;
    week(g, 1, 2);
    add(g, 1, 1, 1, 3, 0, 0, 1);
    EXPECT_EQ(g.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    // After a miss the current cell is left out of the check; the zeros in those rows are fillers.
    if (!c.hit) continue;
    EXPECT_EQ(g.Col(), c.col) << c.x << "," << c.y;
    EXPECT_EQ(g.Row(), c.row) << c.x << "," << c.y;
    EXPECT_EQ(g.SubRow(), c.subRow) << c.x << "," << c.y;
  }
}

TEST(ScheduleGridInteraction, DropDownOffersOverlappingItemsCurrentFirst) {
  ScheduleGridCore g;
  week(g);
  // Only the addresses count, as five different owners; an item without Data is not offered.
  int data[5];
  auto offered = [&](int col, int row, int h, int group, int k) -> TScheduleGridItem& {
    TScheduleGridItem& I = add(g, col, row, 1, h, group);
    I.Data = &data[k];
    I.TextLines().Add().SetText("L" + std::to_string(k));
    return I;
  };
  TScheduleGridItem& a = offered(1, 2, 1, 0, 0);
  TScheduleGridItem& cur = offered(1, 2, 1, 1, 1);  // the current item: group 1
  TScheduleGridItem& b = offered(1, 1, 3, 0, 2);
  offered(1, 0, 8, -2, 3);                           // a background box is never offered
  add(g, 1, 2).TextLines().Add().SetText("no data");
  g.MoveCurrentCell(1, 0, 2, 0);
  ASSERT_EQ(g.GetCurrentItem(), &cur);
  // The current item leads and the others follow in list order, though a stands before it in the
  // list. Item b is offered because its periods 1 to 3 include the current one.
  EXPECT_EQ(DropDownCandidates(g), (std::vector<TScheduleGridItem*>{&cur, &a, &b}));
  ASSERT_TRUE(ChooseDropDownItem(g, &b));
  // The chosen item takes index 1 from the current one, which moves on to 2.
  EXPECT_EQ(b.Index(), 1);
  EXPECT_EQ(cur.Index(), 2);
  g.DropDown = false;
  EXPECT_TRUE(DropDownCandidates(g).empty());
  g.DropDown = true;
  cur.Data = nullptr;  // the current item itself is not offered: no choice at all
  ASSERT_EQ(g.GetCurrentItem(), &cur);
  EXPECT_TRUE(DropDownCandidates(g).empty());
  // The address is taken before the deletion and afterwards belongs to no item, so the choice must
  // be refused.
  TScheduleGridItem* gone = &a;
  g.Items().Delete(a.Index());
  EXPECT_FALSE(ChooseDropDownItem(g, gone));
}

}  // namespace tessera
