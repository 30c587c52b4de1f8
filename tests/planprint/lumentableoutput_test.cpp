/*
 * Prints tables into a recorded document and checks page breaks, captions, column widths, gaps and
 * headings through the drawing operations found on its pages. The fixture feeds the table by
 * callbacks from a vector of strings, PrintDocument wraps one print in BeginDoc and EndDoc, and
 * small helpers read rows, captions and frames back from a page. Expected coordinates follow from
 * the fixed text measurer, so a change to its character or line size shifts them. Data, options
 * and callbacks have to be in place before the print, and pages are read after it.
 */
#include "planprint/lumentableoutput.h"

#include "print_fixture.h"

namespace tessera {

namespace {

// A4 portrait with margins of 100: the valid rectangle is (100, 100, 2000, 2870). One line of
// 10 pt text is 40 high, so a row with the row margins is 50 high.
class LumenTable : public PrintTest {
 protected:
  LumenTable() {
    table.Output = &out;
    for (const char* caption : {"Name", "Klasse", "Bemerkung"}) table.Columns.Add().Caption = caption;
    // Both handlers look at rows while the table prints, so a test may fill or replace the data
    // after construction. at() throws if the table asks for a cell outside the data.
    table.OnGetItemCount = [this](TlumenTable&, int& n) { n = int(rows.size()); };
    table.OnGetItem = [this](TlumenTable&, int col, int row, std::string& text) {
      text = rows.at(std::size_t(row)).at(std::size_t(col));
    };
  }

  // Numbering starts at 0 on each call, so a row's number equals its index only if rows was empty
  // before; the comparisons with Range rely on that.
  void Rows(int n) {
    for (int i = 0; i < n; ++i)
      rows.push_back({"Zeile " + std::to_string(i), "7a", ""});
  }

  // Both topOffset and the result count from the top margin, not from the paper edge: a table
  // ending at y = 308 gives 208.
  int PrintDocument(int topOffset = 0) {
    table.ClearPageState();  // a new document: the last page's reserve is gone
    out.BeginDoc();
    const int result = table.PrintAt(topOffset);
    out.EndDoc();
    return result;
  }

  // The page must exist, so tests with several pages assert the page count before they read one.
  const TlumenPage& Page(int i) { return *out.Metafiles().Get(i); }

  // The data rows ("Zeile n") on a page, in order.
  std::vector<int> RowsOn(int page) {
    // This local list hides the fixture's output of the same name; Page still reaches the member.
    std::vector<int> out;
    for (const std::string& t : Page(page).Texts())
      if (t.rfind("Zeile ", 0) == 0) out.push_back(std::stoi(t.substr(6)));
    return out;
  }

  int CaptionsOn(int page) {
    const auto texts = Page(page).Texts();
    return int(std::count(texts.begin(), texts.end(), "Name"));
  }

  std::vector<TlumenRect> Frames(int page) {
    std::vector<TlumenRect> out;
    // The caption row has a frame as well. Where a page has a caption, index 0 is the caption and
    // the data rows follow from index 1.
    for (const TlumenPageOp* op : OpsOf(Page(page), TlumenOpKind::Frame)) out.push_back(op->Rect);
    return out;
  }

  TlumenOutput out;
  TlumenTable table;
  std::vector<std::vector<std::string>> rows;
};

// Both ends are included, so Range(3, 3) holds one number; from greater than to gives an empty
// list.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

}  // namespace

TEST_F(LumenTable, CaptionOpensEveryPageWhenAsked) {
  Rows(100);
  table.Options = toCaptionOnEveryPage | toCaptionUnderline;
  const int result = PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 2);
  // The caption row starts 8 below the top; 54 rows of 50 follow it.
  EXPECT_EQ(RowsOn(0), Range(0, 53));
  // The first page is full after 54 rows: 158 + 54 * 50 = 2858, and another row would end at 2908,
  // below the limit of 2870.
  EXPECT_EQ(RowsOn(1), Range(54, 99));
  EXPECT_EQ(CaptionsOn(0), 1);
  EXPECT_EQ(CaptionsOn(1), 1);
  EXPECT_EQ(Frames(1)[0], (TlumenRect{100, 108, 2000, 158}));
  // The end of the last row less the top margin of 100: 2458 - 100 = 2358.
  EXPECT_EQ(result, 158 + 46 * 50 - 100);
}

TEST_F(LumenTable, CaptionOnlyBeforeTheFirstRowOtherwise) {
  Rows(100);
  PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 2);
  EXPECT_EQ(RowsOn(0), Range(0, 53));
  EXPECT_EQ(RowsOn(1), Range(54, 99));
  EXPECT_EQ(CaptionsOn(1), 0);
  // The same rectangle as with a repeated caption, but here it belongs to row 54, which moves up
  // into the caption's place.
  EXPECT_EQ(Frames(1)[0], (TlumenRect{100, 108, 2000, 158}));
}

TEST_F(LumenTable, RowThatJustFitsStaysAndTheNextMoves) {
  Rows(4);
  // Room for the caption and three rows exactly.
  table.BorderBottom = 2970 - (158 + 3 * 50);
  PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 2);
  EXPECT_EQ(RowsOn(0), Range(0, 2));
  EXPECT_EQ(RowsOn(1), Range(3, 3));
  // The limit goes from 308 to 307, while the third row would end at 158 + 3 * 50 = 308, so it has
  // to move. Page 0 is now that of the second document.
  table.BorderBottom += 1;
  PrintDocument();
  EXPECT_EQ(RowsOn(0), Range(0, 1));
  EXPECT_EQ(RowsOn(1), Range(2, 3));
}

TEST_F(LumenTable, RowHigherThanAPageIsPrintedClippedOnItsOwnPage) {
  Rows(3);
  std::string tall = "Anfang";
  // 81 lines of 40 plus the row margins make 3250, more than the 2762 between 108 and 2870, so no
  // page can hold the row.
  for (int i = 0; i < 80; ++i) tall += "\nweiter";
  rows[1][2] = tall;
  PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 3);
  EXPECT_EQ(RowsOn(0), Range(0, 0));
  EXPECT_EQ(RowsOn(1), Range(1, 1));
  EXPECT_EQ(RowsOn(2), Range(2, 2));
  const auto clips = OpsOf(Page(1), TlumenOpKind::ClipSet);
  ASSERT_EQ(clips.size(), 1u);
  // The clip ends at the bottom of the valid rectangle, and the reset checked next keeps it from
  // cutting off later drawing. The full text is still recorded, since clipping does not shorten
  // it.
  EXPECT_EQ(clips[0]->Rect, (TlumenRect{100, 108, 2000, 2870}));
  EXPECT_EQ(OpsOf(Page(1), TlumenOpKind::ClipReset).size(), 1u);
  EXPECT_EQ(Frames(1)[0], (TlumenRect{100, 108, 2000, 2870}));
  EXPECT_TRUE(HasText(Page(1), tall));
}

TEST_F(LumenTable, AutoWidthColumnTakesWhatIsLeftAndNeverLess) {
  rows = {{"12345678901234", "abcdefghijklmn", "nicht gemessen"}};
  table.AutoWidthCol = 2;
  PrintDocument();
  EXPECT_EQ(table.Columns.Items(0).Width, 300);  // 14 characters and twice the margin
  EXPECT_EQ(table.Columns.Items(1).Width, 300);
  // The valid rectangle is 1900 wide, and the measured columns take 2 * 300 of it. The last text
  // would itself need 300, which shows that this column is not sized by its content.
  EXPECT_EQ(table.Columns.Items(2).Width, 1300);
  std::vector<int> lines;
  for (const TlumenPageOp* op : OpsOf(Page(0), TlumenOpKind::Line))
    if (op->Rect.Top == 108) lines.push_back(op->Rect.Left);
  // The column lines of the caption row stand at the right edge of each column: 100 + 300, then +
  // 300, then + 1300.
  EXPECT_EQ(lines, (std::vector<int>{400, 700, 2000}));

  rows = {{std::string(60, 'x'), std::string(40, 'y'), "z"}};
  PrintDocument();
  // The first two columns need 1220 and 820, together 2040 of 1900. The rest would be -140 and is
  // held at 0.
  EXPECT_EQ(table.Columns.Items(2).Width, 0);
}

TEST_F(LumenTable, InvisibleColumnsTakeNoSpace) {
  Rows(1);
  table.Columns.Items(1).Visible = false;
  PrintDocument();
  EXPECT_FALSE(HasText(Page(0), "7a"));
  EXPECT_FALSE(HasText(Page(0), "Klasse"));
}

TEST_F(LumenTable, EmptyRowHasNoHeight) {
  rows = {{"", "", ""}, {"Zeile 1", "", ""}};
  PrintDocument();
  const auto frames = Frames(0);
  ASSERT_EQ(frames.size(), 3u);
  // Even the row without text has a frame, with top and bottom both at 158, so the next row starts
  // at the same height.
  EXPECT_EQ(frames[1], (TlumenRect{100, 158, 2000, 158}));
  EXPECT_EQ(frames[2], (TlumenRect{100, 158, 2000, 208}));
}

TEST_F(LumenTable, LineWidthLeavesAGapAboveEveryRow) {
  Rows(2);
  table.OnGetLineWidth = [](TlumenTable&, int, int& w) { w = 20; };
  PrintDocument();
  const auto frames = Frames(0);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].Top, 128);  // gap before the caption
  // 178 + 20 + 20 = 218. The first data row then ends at 268, and its successor starts one gap
  // later at 288.
  EXPECT_EQ(frames[1].Top, 218);  // caption ends 178, underline gap, row gap
  EXPECT_EQ(frames[2].Top, 288);
}

TEST_F(LumenTable, HeaderAndFooterOnEveryPageHeadingOnTheFirst) {
  // At most 55 rows fit between 108 and 2870, so 120 rows need a third page even before heading
  // and footer take their share.
  Rows(120);
  const auto footer = MakeParagraphLayout(clBlack, "Arial", 8, 0, haRight, true);
  const auto heading = MakeParagraphLayout(clBlack, "Arial", 14, fsBold, haLeft, false);
  table.OnDrawHeaderFooter = [&](TlumenTable&, TlumenRect& r) {
    out.DrawParagraph("Seite <Page>", footer, 10, r);
  };
  table.OnDrawBeforeTable = [&](TlumenTable& t, TlumenRect& r) {
    if (t.IsFirstPage) out.DrawParagraph("Klassenliste 7a", heading, 10, r);
  };
  PrintDocument();
  ASSERT_EQ(out.Metafiles().GetCount(), 3);
  for (int p = 0; p < 3; ++p) {
    EXPECT_TRUE(HasText(Page(p), "Seite " + std::to_string(p + 1)));
    EXPECT_EQ(HasText(Page(p), "Klassenliste 7a"), p == 0);
  }
  // The footer takes 32 + 10 at the bottom; rows stop above it.
  for (const TlumenRect& f : Frames(1)) EXPECT_LE(f.Bottom, 2870 - 42);
  EXPECT_EQ(RowsOn(0).size() + RowsOn(1).size() + RowsOn(2).size(), 120u);
}

// Repeats of the row above print blank except on a page's first row, and the heading of the
// page names a continued table: whether the caption row repeats or not.
TEST_F(LumenTable, EveryPageStartsWithAllValuesUnderItsContinuedHeading) {
  for (int i = 0; i < 120; ++i) rows.push_back({"Zeile " + std::to_string(i), "7a", "Q"});
  table.OnGetRepeat = [](TlumenTable&, int col, int row, bool& repeat) {
    // Row 0 has nothing above it and column 0 differs in each row, so neither is reported as a
    // repeat.
    repeat = col > 0 && row > 0;
  };
  const auto heading = MakeParagraphLayout(clBlack, "Arial", 14, fsBold, haLeft, false);
  table.OnDrawBeforeTable = [&](TlumenTable& t, TlumenRect& r) {
    out.DrawParagraph(t.PageHeading("Klassenliste 7a"), heading, 10, r);
  };
  for (const unsigned options : {0u, unsigned(toCaptionOnEveryPage)}) {
    SCOPED_TRACE(options);
    table.Options = options;
    out.ClearPages();
    PrintDocument();
    const std::vector<PrintedTablePage> pages = ReadTablePages(out.Metafiles(), 14);
    ASSERT_EQ(pages.size(), 3u);
    // Runs on across the pages, so a row lost or printed twice at a break shifts the names
    // expected after it.
    std::size_t row = 0;
    for (const PrintedTablePage& p : pages) {
      SCOPED_TRACE(p.page);
      EXPECT_EQ(p.heading, p.page == 0 ? "Klassenliste 7a" : "Klassenliste 7a (Fortsetzung)");
      const bool caption = p.page == 0 || options;
      // Demands two data rows on each page, so that both a full first row and a blanked repeat are
      // seen there.
      ASSERT_GT(p.rows.size(), caption ? 2u : 1u);
      if (caption) EXPECT_EQ(p.rows[0], (std::vector<std::string>{"Name", "Klasse", "Bemerkung"}));
      for (std::size_t r = caption ? 1 : 0; r < p.rows.size(); ++r, ++row) {
        const bool first = r == (caption ? 1u : 0u);
        const std::string name = "Zeile " + std::to_string(row);
        const std::vector<std::string> expected =
            first ? std::vector<std::string>{name, "7a", "Q"} : std::vector<std::string>{name, "", ""};
        EXPECT_EQ(p.rows[r], expected) << row;
      }
    }
    EXPECT_EQ(row, rows.size());
  }
}

TEST_F(LumenTable, TableStartedTooLowBeginsOnANewPage) {
  Rows(2);
  table.OnDrawBeforeTable = [](TlumenTable&, TlumenRect& r) { r.Top += 200; };
  // Both tables share one document, which PrintDocument would not allow. The first print also
  // leaves the HeaderHeight and Reserve that are checked before the second.
  out.BeginDoc();
  table.PrintAt(0);
  EXPECT_EQ(table.HeaderHeight, 200);
  EXPECT_EQ(table.Reserve, 80);
  // An offset of 2500 leaves 270 of the 2770 usable height, while block, gap, caption and one row
  // need 200 + 8 + 50 + 50 = 308.
  const int second = table.PrintAt(2500);
  out.EndDoc();
  ASSERT_EQ(out.Metafiles().GetCount(), 2);
  EXPECT_EQ(RowsOn(1), Range(0, 1));
  // On the new page: border, block, 8, caption and two rows.
  EXPECT_EQ(second, 200 + 8 + 3 * 50);
}

TEST_F(LumenTable, HeadingAtAPageEndMovesWithItsFirstRows) {
  Rows(3);
  const auto heading = MakeParagraphLayout(clBlack, "Arial", 14, fsBold, haLeft, false);
  table.OnDrawBeforeTable = [&](TlumenTable& t, TlumenRect& r) {
    if (!t.IsFirstPage) return;
    const int top = r.Top;
    out.DrawParagraph("Klassenliste 7a", heading, 10, r);
    // Fixes the block at 100 whatever the height of the drawn text, so the spaces tried below can
    // be worked out exactly.
    r.Top = top + 100;
  };
  // Space left on the page: too little for the heading block, room for the heading with its
  // caption and first row only, room for all (heading 100, 8, caption and three rows of 50).
  for (const int left : {180, 230, 308}) {
    SCOPED_TRACE(left);
    out.ClearPages();
    // Forgets the heading height of the round before, so each round has to find out for itself
    // that the heading does not fit.
    table.HeaderHeight = 0;
    PrintDocument(2770 - left);
    const int last = out.Metafiles().GetCount() - 1;
    // At 230 the heading, caption and first row would fit with 208, yet the table moves: one data
    // row alone is not left under a heading.
    ASSERT_EQ(last, left < 308 ? 1 : 0);
    if (last == 1) {
      EXPECT_FALSE(HasText(Page(0), "Klassenliste 7a"));
      EXPECT_TRUE(RowsOn(0).empty());
    }
    EXPECT_TRUE(HasText(Page(last), "Klassenliste 7a"));
    EXPECT_EQ(RowsOn(last), Range(0, 2));
  }
}

TEST_F(LumenTable, NothingToPrintGivesZero) {
  out.BeginDoc();
  EXPECT_EQ(table.PrintAt(0), 0);
  table.Columns.Clear();
  Rows(3);
  // First there are columns but no rows, now rows but no columns. Neither case may draw anything,
  // so the page stays empty.
  EXPECT_EQ(table.PrintAt(0), 0);
  out.EndDoc();
  EXPECT_TRUE(Page(0).Ops.empty());
}

TEST_F(LumenTable, LandscapeUsesTheLongSideForWidth) {
  Rows(1);
  out.Orientation = ortLandscape;
  table.AutoWidthCol = 2;
  PrintDocument();
  // The long side of 2970 less the margin of 100.
  EXPECT_EQ(Frames(0)[0].Right, 2870);
}

TEST_F(LumenTable, AssignCopiesLayoutAndColumns) {
  table.AutoWidthCol = 1;
  table.Options = toCaptionOnEveryPage;
  table.Columns.Items(0).WordWrap = true;
  TlumenTable copy;
  copy.Assign(table);
  EXPECT_EQ(copy.AutoWidthCol, 1);
  EXPECT_EQ(copy.Options, unsigned(toCaptionOnEveryPage));
  ASSERT_EQ(copy.Columns.Count(), 3);
  EXPECT_TRUE(copy.Columns.Items(0).WordWrap);
  EXPECT_EQ(copy.Columns.Items(2).DisplayName(), "Bemerkung");
  EXPECT_EQ(copy.Output, &out);
  // The event handlers are not copied, while the output pointer is: a copy needs its own data
  // source before it can print the same rows.
  EXPECT_FALSE(copy.OnGetItem);
}

}  // namespace tessera
