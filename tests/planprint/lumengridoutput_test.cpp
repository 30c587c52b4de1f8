/*
 * Prints small schedule grids into a recording output and compares the recorded drawing operations
 * and cell callbacks with coordinates worked out by hand. A test sets up the grid's fields, adds
 * cells, headers, splitters or labels, and then calls PrintDocument, which runs the grid between
 * BeginDoc and EndDoc. Two kinds of result come out of that: the cells seen by the OnDrawCell
 * handler, collected in drawn, and the finished pages, read through Page after EndDoc. Body cells
 * are 100 by 100 unless a test changes CellWidth, text is 20 wide per character and 40 high, and
 * header text has a margin of 10 on each side.
 */
#include "planprint/lumengridoutput.h"

#include <map>

#include "print_fixture.h"

namespace tessera {

namespace {

// A4 portrait; the grid's margins leave the valid rectangle (200, 100, 2000, 2870).
class LumenGrid : public PrintTest {
 protected:
  LumenGrid() {
    grid.Output = &out;
    // The handler copies the offsets while the grid is printing, because HorzOffset is back at 0
    // once the print has ended. It also checks, for each drawn cell, that the grid's IsFirstPage
    // agrees with the page the output is on.
    grid.OnDrawCell = [this](TlumenGrid& g, TlumenCell& c, TlumenRect r) {
      drawn.push_back({out.CurrentPage(), c.Text, r, c.HorzOffset, c.VertOffset});
      EXPECT_EQ(g.IsFirstPage, out.CurrentPage() == 1);
    };
  }

  // Page counts from 1 here, as CurrentPage does, while the Page helper below takes an index from
  // 0.
  struct Drawn {
    int page;
    std::string text;
    TlumenRect rect;
    int horz, vert;
  };

  // Length counts rows in horizontal orientation and columns in vertical orientation. The
  // reference lets a test set further fields such as Data on the new cell.
  TlumenCell& Cell(int col, int row, int length, const std::string& text) {
    TlumenCell& c = grid.Cells.Add();
    c.Col = col;
    c.Row = row;
    c.Length = length;
    c.Text = text;
    return c;
  }

  // Returns what PrintAt reports, so a test can check where the grid ended. The document must be
  // open around PrintAt, as drawing without one raises. A second call starts a new set of pages,
  // but drawn keeps the entries of the earlier print.
  int PrintDocument() {
    out.BeginDoc();
    const int result = grid.PrintAt(0);
    out.EndDoc();
    return result;
  }

  // Keeps the drawing order, so for a cell continued over several pages the parts come out page by
  // page.
  std::vector<Drawn> DrawnOf(const std::string& text) {
    std::vector<Drawn> v;
    for (const Drawn& d : drawn)
      if (d.text == text) v.push_back(d);
    return v;
  }

  // The index must be below GetCount: Get returns null past the last page and the result is
  // dereferenced here.
  const TlumenPage& Page(int i) { return *out.Metafiles().Get(i); }

  // x of the vertical black lines of width 1 that start at y on a page.
  std::vector<int> VerticalLinesFrom(int page, int y) {
    // Lines stay in drawing order and duplicates are kept, which the tests rely on when they
    // compare whole lists or pick an entry by position. The width test leaves out splitters, which
    // are drawn 5 wide.
    std::vector<int> xs;
    for (const TlumenPageOp* op : OpsOf(Page(page), TlumenOpKind::Line))
      if (op->Rect.Left == op->Rect.Right && op->Rect.Top == y && op->Pen.Width == 1)
        xs.push_back(op->Rect.Left);
    return xs;
  }

  TlumenOutput out;
  TlumenGrid grid;
  std::vector<Drawn> drawn;
};

}  // namespace

// A covers rows 0 and 1, B rows 1 and 2. They share row 1, so B moves to lane 1, one cell width to
// the right. C in row 3 meets neither and goes back to lane 0. The column takes the width of its
// widest row, so column 0 is 200 wide and the next columns start at 400 and 500.
TEST_F(LumenGrid, OverlappingCellsGoIntoLanesThatWidenTheColumn) {
  grid.ColCount = 3;
  grid.RowCount = 5;
  Cell(0, 0, 2, "A");
  Cell(0, 1, 2, "B");
  Cell(0, 3, 1, "C");
  PrintDocument();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].horz, 0);
  EXPECT_EQ(drawn[1].horz, 1);
  EXPECT_EQ(drawn[2].horz, 0);
  EXPECT_EQ(drawn[0].rect, (TlumenRect{200, 100, 300, 300}));
  EXPECT_EQ(drawn[1].rect, (TlumenRect{300, 200, 400, 400}));
  EXPECT_EQ(drawn[2].rect, (TlumenRect{200, 400, 300, 500}));
  // Body lines: the first column is two lanes wide.
  EXPECT_EQ(VerticalLinesFrom(0, 100), (std::vector<int>{200, 400, 500, 600, 200, 300}));
  // In the list above, 200, 400, 500 and 600 are the column borders; the trailing 200 and 300
  // match the left and right edges of A. B starts at y 200 and so adds nothing to a search at y
  // 100.
  EXPECT_EQ(grid.Cells.Items(1).HorzOffset, 0);  // lanes end with the print
}

// With MaxOffset 0 only lane 0 is allowed. B shares row 1 with A and would need lane 1, so it is
// left out, and the second border stays at 200 + 100 = 300 instead of moving to 400.
TEST_F(LumenGrid, CellBeyondMaxOffsetIsNotDrawnAndDoesNotWiden) {
  grid.ColCount = 2;
  grid.RowCount = 2;
  grid.MaxOffset = 0;
  Cell(0, 0, 2, "A");
  Cell(0, 1, 1, "B");
  PrintDocument();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "A");
  EXPECT_EQ(VerticalLinesFrom(0, 100).at(1), 300);
}

// Lanes run downwards here: A covers columns 0 and 1, B columns 1 and 2, so B is stacked below A
// in row 0. That makes row 0 200 high, and C in row 1 starts at 100 + 200 = 300.
TEST_F(LumenGrid, StackedCellsInVerticalOrientationSpanColumns) {
  grid.CellOrientation = goVertical;
  grid.ColCount = 4;
  grid.RowCount = 2;
  Cell(0, 0, 2, "A");
  Cell(1, 0, 2, "B");
  Cell(3, 1, 1, "C");
  PrintDocument();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].rect, (TlumenRect{200, 100, 400, 200}));
  EXPECT_EQ(drawn[1].vert, 1);
  EXPECT_EQ(drawn[1].rect, (TlumenRect{300, 200, 500, 300}));
  EXPECT_EQ(drawn[2].rect, (TlumenRect{500, 300, 600, 400}));  // row 0 is two lanes high
  // In vertical orientation the highest row index, 1, gives 2 rows, because Length does not count
  // rows. In horizontal orientation Length does count: A gives 0 + 2 and C gives 1 + 1, again 2.
  // The argument 7 is more than the cells need and wins.
  grid.SetRowCountFromCells(0);
  EXPECT_EQ(grid.RowCount, 2);
  grid.CellOrientation = goHorizontal;
  grid.SetRowCountFromCells(0);
  EXPECT_EQ(grid.RowCount, 2);
  grid.SetRowCountFromCells(7);
  EXPECT_EQ(grid.RowCount, 7);
}

// The first six columns take pages 1 and 2 before the remaining four take pages 3 and 4. Each
// column has a cell in the first and in the last row, so both pages of a band have something to
// show.
TEST_F(LumenGrid, PagesRunDownEachColumnBand) {
  grid.ColCount = 10;
  grid.RowCount = 40;
  grid.CellWidth = 300;  // six columns fit the 1800 of the page
  for (int c = 0; c < 10; ++c) {
    Cell(c, 0, 1, "top");
    Cell(c, 39, 1, "bottom");
  }
  PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 4);
  std::map<int, std::vector<std::string>> byPage;
  // The number appended is the column's place on its page, not its index in the grid, so grid
  // column 6 shows up as top0 on page 3.
  for (const Drawn& d : drawn)
    byPage[d.page].push_back(d.text + std::to_string((d.rect.Left - 200) / 300));
  EXPECT_EQ(byPage[1], (std::vector<std::string>{"top0", "top1", "top2", "top3", "top4", "top5"}));
  EXPECT_EQ(byPage[2], (std::vector<std::string>{"bottom0", "bottom1", "bottom2", "bottom3",
                                                 "bottom4", "bottom5"}));
  EXPECT_EQ(byPage[3], (std::vector<std::string>{"top0", "top1", "top2", "top3"}));
  EXPECT_EQ(byPage[4], (std::vector<std::string>{"bottom0", "bottom1", "bottom2", "bottom3"}));
  // 27 rows of 100 fit the 2770 of the first page; the second holds rows 27 to 39.
  ASSERT_FALSE(DrawnOf("bottom").empty());
  EXPECT_EQ(DrawnOf("bottom")[0].rect.Top, 100 + 12 * 100);
}

TEST_F(LumenGrid, HeaderBandsOnlyOnTheFirstPagesUnlessRepeated) {
  grid.ColCount = 5;
  grid.RowCount = 40;
  auto& days = grid.HorzHeaderBands.Add().Headers;
  for (const char* d : {"Mo", "Di", "Mi", "Do", "Fr"}) days.Add().Caption = d;
  auto& periods = grid.VertHeaderBands.Add().Headers;
  // The widest caption, "40.", sets the width of the whole band, which is why the body starts at
  // 200 + 80 = 280.
  for (int i = 1; i <= 40; ++i) periods.Add().Caption = std::to_string(i) + ".";
  PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 2);
  // Bands: 40 + 2 * 10 high, "40." is 60 + 20 wide.
  EXPECT_TRUE(HasText(Page(0), "Mo"));
  EXPECT_TRUE(HasText(Page(0), "1."));
  EXPECT_FALSE(HasText(Page(1), "Mo"));
  EXPECT_TRUE(HasText(Page(1), "40."));  // the first column band keeps its row headers
  const TlumenPageOp* mo = TextOp(Page(0), "Mo");
  EXPECT_EQ(mo->Rect, (TlumenRect{280 + 10, 110, 380 - 10, 150}));
  // Page 1 holds rows 0..26 below the 60 of the band; page 2 starts at the valid top.
  const TlumenPageOp* r28 = TextOp(Page(1), "28.");
  ASSERT_NE(r28, nullptr);
  EXPECT_EQ(r28->Rect.Top, 100 + 10);

  // Same grid printed again; only the repeat flag differs, so the column header must now appear on
  // the second page too.
  grid.RepeatHeader = true;
  PrintDocument();
  EXPECT_TRUE(HasText(Page(1), "Mo"));
}

TEST_F(LumenGrid, HeaderAcrossAPageBreakIsSplitByItsRows) {
  grid.ColCount = 2;
  grid.RowCount = 40;
  grid.RepeatHeader = true;
  auto& band = grid.VertHeaderBands.Add().Headers;
  band.Add().Caption = "Vormittag";
  band.Items(0).Length = 20;
  band.Add().Caption = "Nachmittag";
  band.Items(1).Length = 20;
  // The argument is a row, not a header index. The first header covers rows 0 to 19 and the second
  // rows 20 to 39, so row 25 finds header 1, row 19 still belongs to header 0, and row 40 lies
  // past both and gives -1.
  EXPECT_EQ(band.FirstHeaderAt(25), 1);
  EXPECT_EQ(band.LastHeaderAt(19), 0);
  EXPECT_EQ(band.FirstHeaderAt(40), -1);
  PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 2);
  // 27 rows on the first page: the afternoon's first 7 rows there, its other 13 after.
  const TlumenPageOp* first = TextOp(Page(0), "Nachmittag");
  const TlumenPageOp* second = TextOp(Page(1), "Nachmittag");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Rect.Height(), 700 - 20);
  EXPECT_EQ(second->Rect.Height(), 1300 - 20);
}

TEST_F(LumenGrid, CellLongerThanAPageIsContinuedOnEveryPageItReaches) {
  grid.ColCount = 2;
  grid.RowCount = 80;
  Cell(0, 10, 60, "lang");
  PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 3);  // rows 0-26, 27-53, 54-79
  const auto parts = DrawnOf("lang");
  ASSERT_EQ(parts.size(), 3u);
  // The cell covers rows 10 to 69. Its rectangle is not cut at the page end; the clip does that.
  // On a following page it starts at the body's top with the rows still left: 70 - 27 = 43 on page
  // 2 and 70 - 54 = 16 on page 3.
  EXPECT_EQ(parts[0].rect, (TlumenRect{200, 1100, 300, 1100 + 6000}));
  EXPECT_EQ(parts[1].page, 2);
  EXPECT_EQ(parts[1].rect, (TlumenRect{200, 100, 300, 100 + 4300}));
  EXPECT_EQ(parts[2].rect, (TlumenRect{200, 100, 300, 100 + 1600}));
  // Each page clips the cells to its body.
  const auto clips = OpsOf(Page(1), TlumenOpKind::ClipSet);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->Rect, (TlumenRect{200, 100, 400, 2800}));
}

TEST_F(LumenGrid, SplitterReachesIntoTheLowestBands) {
  grid.ColCount = 5;
  grid.RowCount = 3;
  grid.HorzHeaderBands.Add().Headers.Add().Caption = "Woche";
  grid.HorzHeaderBands.Add().Headers.Add().Caption = "Mo";
  TlumenSplitter& s = grid.Splitters.Add();
  // A splitter has either a row or a column: setting the column resets the row to -1.
  s.SetRow(1);
  s.SetCol(3);
  s.Bands = 1;
  s.Color = clRed;
  EXPECT_EQ(s.Row(), -1);
  PrintDocument();
  std::vector<const TlumenPageOp*> thick;
  for (const TlumenPageOp* op : OpsOf(Page(0), TlumenOpKind::Line))
    if (op->Pen.Width == 5) thick.push_back(op);
  ASSERT_EQ(thick.size(), 1u);
  // The line runs along the right edge of column 3, at 200 + 4 * 100. With Bands 1 it passes the
  // upper header band, 100 to 160, and starts in the lower one, then runs to the end of the three
  // rows at 520. Both ends stop one unit short.
  EXPECT_EQ(thick[0]->Rect, (TlumenRect{600, 100 + 60 + 1, 600, 100 + 120 + 300 - 1}));
  EXPECT_EQ(thick[0]->Pen.Color, clRed);
}

TEST_F(LumenGrid, LabelsSitOnRowLinesCentredInTheirColumn) {
  grid.ColCount = 2;
  grid.RowCount = 2;
  grid.LabelHeight = 40;
  grid.LabelWidth = 60;
  grid.HorzHeaderBands.Add().Headers.Add().Caption = "Mo";
  TlumenLabel& l = grid.Labels.Add();
  l.Col = 1;
  l.Row = 1;
  l.Text = "8:45";
  PrintDocument();
  const auto boxes = OpsOf(Page(0), TlumenOpKind::Rectangle);
  ASSERT_EQ(boxes.size(), 1u);
  // The band is 60 + 20 high; row 1 starts at 100 + 80 + 100.
  EXPECT_EQ(boxes[0]->Rect, (TlumenRect{320, 260, 380, 300}));
  EXPECT_EQ(TextOp(Page(0), "8:45")->Layout.HorzAlign, haCenter);
}

TEST_F(LumenGrid, PlacementCentresTheGridAndReportsItsEnd) {
  grid.ColCount = 4;
  grid.RowCount = 3;
  grid.HorzAlign = haCenter;
  grid.VertAlign = vaBottom;
  Cell(0, 0, 1, "A");
  const int end = PrintDocument();
  ASSERT_EQ(drawn.size(), 1u);
  // Centring uses the page width, not the valid rectangle: the left edge is 850, where centring
  // between 200 and 2000 would give 900. Bottom alignment does use the valid rectangle and ends
  // the grid at 2870.
  EXPECT_EQ(drawn[0].rect.Left, (2100 - 400) / 2);
  EXPECT_EQ(drawn[0].rect.Top, 2970 - 300 - 100);
  // PrintAt(0) puts a top-aligned grid at y 100, and the reported 2770 is likewise 100 less than
  // the grid's bottom edge at 2870.
  EXPECT_EQ(end, 2970 - 100 - 100);
  grid.ColCount = 0;
  out.BeginDoc();
  EXPECT_EQ(grid.PrintAt(0), 0);
  out.EndDoc();
}

TEST_F(LumenGrid, CornerBoxAndFrameWithoutColumnLines) {
  grid.ColCount = 2;
  grid.RowCount = 2;
  grid.EdgeColor = clSilver;
  grid.DrawColLines = false;
  grid.HorzHeaderBands.Add().Headers.Add().Caption = "Mo";
  grid.VertHeaderBands.Add().Headers.Add().Caption = "1.";
  TlumenRect after;
  grid.OnDrawAfterGrid = [&](TlumenGrid&, TlumenRect r) { after = r; };
  PrintDocument();
  const auto fills = OpsOf(Page(0), TlumenOpKind::Fill);
  ASSERT_FALSE(fills.empty());
  // The corner is where both header bands meet: "1." needs 2 * 20 + 20 = 60 in width, and the
  // column header is 60 high.
  EXPECT_EQ(fills[0]->Rect, (TlumenRect{200, 100, 260, 160}));
  EXPECT_EQ(fills[0]->Brush.Color, clSilver);
  const auto frames = OpsOf(Page(0), TlumenOpKind::Frame);
  ASSERT_EQ(frames.size(), 1u);
  // The right edge is 260 plus two columns of 100. The frame reaches down to the valid bottom,
  // although the two rows end at 360.
  EXPECT_EQ(frames[0]->Rect, (TlumenRect{200, 100, 460, 2870}));
  EXPECT_EQ(after.Right, 460);
}

TEST_F(LumenGrid, CellsKnowTheirHostObjects) {
  // Both variables hold 0, so the lookup can only tell them apart by address.
  int a = 0, b = 0;
  Cell(0, 0, 1, "A").Data = &a;
  EXPECT_TRUE(grid.Cells.ContainsData(&a));
  EXPECT_FALSE(grid.Cells.ContainsData(&b));
}

}  // namespace tessera
