/*
 * Checks the output object that records drawing into pages and later sends those pages to a
 * printer or a preview handler. Recording is bracketed by BeginDoc and EndDoc; pages are stored in
 * Metafiles in tenths of a millimetre, whichever unit the caller draws in. Print and Preview then
 * work from the stored pages, with the page range, copies and duplex taken from the output's
 * settings. The fixture supplies a replaceable printer, with a log of its calls, and a ui object
 * that collects message boxes. Its text metrics are fixed at 20 per character and 40 per line,
 * which the expected positions are based on.
 */
#include "planprint/lumeninterface.h"

#include "print_fixture.h"

namespace tessera {

namespace {

// Left and top aligned without word wrap, so text starts exactly at the corner of the rectangle it
// is given.
const TlumenTextLayout kText = MakeTextLayout(clBlack, "Arial", 10, 0, haLeft, vaTop, false);

// Varies only the vertical alignment and the wrapping, so a changed position can be traced to one
// of them.
TlumenTextLayout Aligned(TlumenVertAlignment va, bool wrap = false) {
  return MakeTextLayout(clBlack, "Arial", 10, 0, haLeft, va, wrap);
}

}  // namespace

using LumenOutput = PrintTest;

// Paper and bin come from the selected printer. A page limit of -1 means that no range is set.
TEST_F(LumenOutput, TakesThePrinterSettingsAtConstruction) {
  TlumenOutput out;
  EXPECT_EQ(out.Paper(), DMPAPER_A4);
  EXPECT_EQ(out.PaperWidth(), 2100);
  EXPECT_EQ(out.PaperHeight(), 2970);
  EXPECT_EQ(out.Bin(), 7);
  EXPECT_EQ(out.PrinterName(), "Laserdrucker Lehrerzimmer");
  EXPECT_EQ(out.PageFrom(), -1);
  EXPECT_EQ(out.Title, "Lumen document");
  EXPECT_EQ(out.PreviewTitle, "Lumen preview");
}

// CurrentPage is -1 outside a document and counts from 1 inside one. EndDoc stores the open page
// even when nothing was drawn, so the page list is not empty afterwards. Get counts from 0 and
// gives null past the end.
TEST_F(LumenOutput, DocumentWithoutDrawingHasOneBlankPage) {
  TlumenOutput out;
  EXPECT_EQ(out.CurrentPage(), -1);
  out.BeginDoc();
  EXPECT_EQ(out.CurrentPage(), 1);
  out.EndDoc();
  ASSERT_EQ(out.Metafiles().GetCount(), 1);
  const TlumenPage& page = *out.Metafiles().Get(0);
  EXPECT_TRUE(page.Ops.empty());
  EXPECT_EQ(page.Width, 2100);
  // One inch is 254 tenths of a millimetre, so 2100 at 600 dpi is 4960.6, rounded to 4961 pixels.
  EXPECT_EQ(page.PixelWidth, MulDiv(2100, 600, 254));
  EXPECT_EQ(out.Metafiles().Get(1), nullptr);
}

TEST_F(LumenOutput, LandscapePagesAreWiderThanHigh) {
  TlumenOutput out;
  out.Orientation = ortLandscape;
  out.BeginDoc();
  out.EndDoc();
  const TlumenPage& page = *out.Metafiles().Get(0);
  EXPECT_EQ(page.Width, 2970);
  EXPECT_EQ(page.Height, 2100);
}

TEST_F(LumenOutput, PageRangeSettersSwapAndClear) {
  TlumenOutput out;
  // The second setter finds the limits the wrong way round, 3 to 2, and swaps them, so callers may
  // set them in either order.
  out.SetPageFrom(3);
  out.SetPageTo(2);
  EXPECT_EQ(out.PageFrom(), 2);
  EXPECT_EQ(out.PageTo(), 3);
  // Clearing either limit clears the other as well, so a range is never left half set; the lines
  // below check it from the other side.
  out.SetPageTo(-1);
  EXPECT_EQ(out.PageFrom(), -1);
  out.SetPageTo(5);
  out.SetPageFrom(-1);
  EXPECT_EQ(out.PageTo(), -1);
}

TEST_F(LumenOutput, PaperSizeFollowsThePaperNumber) {
  TlumenOutput out;
  out.SetPaperWidth(1000);
  EXPECT_EQ(out.PaperWidth(), 2100);  // only a user-defined size takes a width
  out.SetPaper(DMPAPER_A3);
  EXPECT_EQ(out.PaperWidth(), 2970);
  EXPECT_EQ(out.PaperHeight(), 4200);
  // An unavailable paper turns into the user-defined size and keeps the last dimensions, here
  // those of A3. Only from then on does SetPaperWidth take effect.
  out.SetPaper(DMPAPER_EXECUTIVE);  // the printer lacks it
  EXPECT_EQ(out.Paper(), DMPAPER_USER);
  EXPECT_EQ(out.PaperWidth(), 2970);
  out.SetPaperWidth(1000);
  EXPECT_EQ(out.PaperWidth(), 1000);
  out.SetBin(2);
  EXPECT_EQ(out.Bin(), 2);
  // The bin set before is not kept when the number is not accepted; the setter goes to bin 1.
  out.SetBin(99);
  EXPECT_EQ(out.Bin(), 1);
}

TEST_F(LumenOutput, UnitsUseThePrinterResolutionElse300Dpi) {
  TlumenOutput out;
  EXPECT_EQ(out.LogicalToDeviceX(254), 600);
  EXPECT_EQ(out.DeviceToLogicalY(600), 254);
  // The four coordinates are converted one by one: 127 is half an inch and gives 300, and 1 gives
  // 2.36, rounded to 2.
  EXPECT_EQ(out.LogicalToDeviceRect({0, 127, 254, 1}), (TlumenRect{0, 300, 600, 2}));
  // No printer is selected from here on, so the new output has no resolution to ask for and uses
  // 300 dpi.
  printer->Selected = -1;
  TlumenOutput none;
  EXPECT_EQ(none.LogicalToDeviceX(254), 300);
  EXPECT_EQ(none.DeviceToLogicalX(1), 1);  // 0.85 rounds to 1
}

TEST_F(LumenOutput, DrawingIsRecordedInTenthsOfAMillimetre) {
  TlumenOutput out;
  out.BeginDoc();
  out.DrawLine(100, 200, 300, 200, MakePenStyle(clRed, pmCopy, psSolid, 3));
  // Metrics may change in the middle of a page. From here coordinates are printer pixels and are
  // converted when recorded: 600 pixels at 600 dpi are 254, and 1200 are 508.
  out.Metrics = pmPrinterDevice;
  out.DrawFrame({600, 600, 1200, 1200}, MakePenStyle(clBlack, pmCopy, psSolid, 2));
  // Clipping is recorded as operations of its own, in order with the drawing, so replaying the
  // page clips only what lies between the two.
  out.SetClipRect({0, 0, 600, 600});
  out.ResetClipRect();
  out.EndDoc();
  const TlumenPage& page = *out.Metafiles().Get(0);
  ASSERT_EQ(page.Ops.size(), 4u);
  EXPECT_EQ(page.Ops[0].Kind, TlumenOpKind::Line);
  EXPECT_EQ(page.Ops[0].Rect, (TlumenRect{100, 200, 300, 200}));
  EXPECT_EQ(page.Ops[0].Pen.Width, 3);  // pen widths stay printer pixels
  EXPECT_EQ(page.Ops[1].Rect, (TlumenRect{254, 254, 508, 508}));
  EXPECT_EQ(page.Ops[2].Kind, TlumenOpKind::ClipSet);
  EXPECT_EQ(page.Ops[3].Kind, TlumenOpKind::ClipReset);
}

TEST_F(LumenOutput, TextBreaksAtLineBreaksWithoutWordWrap) {
  TlumenOutput out;
  out.BeginDoc();
  out.DrawText({100, 100, 1000, 1000}, "Zeile eins\nZeile zwei", kText);
  // Empty text adds no operation, which is why the page holds just one below.
  out.DrawText({100, 100, 1000, 1000}, "", kText);
  out.EndDoc();
  const TlumenPage& page = *out.Metafiles().Get(0);
  ASSERT_EQ(page.Ops.size(), 1u);
  ASSERT_EQ(page.Ops[0].Lines.size(), 2u);
  // The second line is one line height below the top of the rectangle, 100 + 40.
  EXPECT_EQ(page.Ops[0].Lines[1].Top, 140);
}

TEST_F(LumenOutput, VerticalAlignmentMovesTextThatFits) {
  struct Case {
    TlumenVertAlignment va;
    int bottom;
    int expectedTop;
  };
  // One line is 40 high; the rectangle starts at 100.
  const Case cases[] = {{vaTop, 200, 100}, {vaCenter, 200, 130}, {vaBottom, 200, 160},
                        {vaCenter, 201, 130}, {vaBottom, 120, 100}, {vaCenter, 120, 100}};
  for (const Case& c : cases) {
    TlumenOutput out;
    out.BeginDoc();
    out.DrawText({0, 100, 500, c.bottom}, "Text", Aligned(c.va));
    // The page being recorded is not in the list until EndDoc stores it.
    EXPECT_EQ(out.Metafiles().GetCount(), 0);
    out.EndDoc();
    EXPECT_EQ(out.Metafiles().Get(0)->Ops[0].Lines[0].Top, c.expectedTop)
        << int(c.va) << " " << c.bottom;
  }
}

TEST_F(LumenOutput, MeasureTextKeepsTheWidthAndMeasuresTheHeight) {
  TlumenOutput out;
  // The text is 14 characters or 280 wide, more than the 200 allowed. "eins zwei" takes 180 and
  // fits, so "drei" goes to a second line and the height is 80. The height of 5 passed in does not
  // limit the result. No document needs to be open for measuring.
  EXPECT_EQ(out.MeasureText("eins zwei drei", 10, 20, 200, 5, Aligned(vaTop, true)),
            (TlumenRect{10, 20, 210, 100}));
  EXPECT_EQ(out.MeasureText("eins zwei drei", 10, 20, 200, 5, Aligned(vaTop, false)),
            (TlumenRect{10, 20, 210, 60}));
  // For empty text the right and bottom edges are 0, not the left and top edges, so the result is
  // not a usable rectangle.
  EXPECT_EQ(out.MeasureText("", 10, 20, 200, 5, kText), (TlumenRect{10, 20, 0, 0}));
  EXPECT_EQ(out.TextWidth("abc", kText), 60);
  EXPECT_EQ(out.TextHeight("abc", kText), 40);
  EXPECT_EQ(out.TextWidth("", kText), 0);
  out.Metrics = pmPrinterDevice;
  EXPECT_EQ(out.TextWidth("abc", kText), MulDiv(60, 600, 254));
}

TEST_F(LumenOutput, TextVariablesAreReplacedWhileRecording) {
  TlumenOutput out;
  out.FileName = "/home/plan/Schule 2026.tsr";
  // A fixed clock makes the date and time predictable. The value is built with mktime from local
  // time, and tm_isdst of -1 lets the library work out daylight saving.
  out.Clock = [] {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 7;
    tm.tm_min = 4;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  };
  // Outside a document the variable yields CurrentPage's -1.
  EXPECT_EQ(out.ReplaceTextVariables("Seite <Page>"), "Seite -1");
  out.BeginDoc();
  out.NewPage();
  out.NewPage();
  // Day and hour are written without a leading zero, month and minute with one: 5.03.2026 and
  // 7:04.
  out.DrawText({0, 0, 2000, 200}, "<Page>/<Page> <Date> <Time> <Filename> | <Pathfilename>",
               kText);
  // The switch counts at the moment of drawing. The text above has already been replaced and keeps
  // its values; the one below is stored as written.
  out.TextVariables = false;
  out.DrawText({0, 0, 2000, 200}, "<Page>", kText);
  out.EndDoc();
  const TlumenPage& third = *out.Metafiles().Get(2);
  EXPECT_EQ(third.Texts(), (std::vector<std::string>{
                               "3/3 5.03.2026 7:04 Schule 2026.tsr | /home/plan/Schule 2026.tsr",
                               "<Page>"}));
  // Variable names are case-sensitive, and an unknown one stays in the text.
  EXPECT_EQ(out.ReplaceTextVariables("<page>"), "<page>");
}

TEST_F(LumenOutput, ParagraphsStackFromTopAndBottom) {
  TlumenOutput out;
  out.BeginDoc();
  TlumenRect r{100, 100, 2000, 2870};
  // The last argument chooses the side: false stacks down from the top of the rectangle, true
  // stacks up from the bottom.
  const auto top = MakeParagraphLayout(clBlack, "Arial", 10, fsBold, haLeft, false);
  const auto bottom = MakeParagraphLayout(clBlack, "Arial", 10, 0, haRight, true);
  EXPECT_TRUE(out.DrawParagraph("Kopfzeile", top, 10, r));
  // The rectangle is passed by reference and shrinks by the 40 of the line plus the gap of 10, so
  // the next paragraph or the page body can use what is left.
  EXPECT_EQ(r.Top, 150);
  EXPECT_TRUE(out.DrawParagraph("Zweite Kopfzeile", top, 10, r));
  EXPECT_EQ(r.Top, 200);
  EXPECT_TRUE(out.DrawParagraph("Fußzeile", bottom, 10, r));
  EXPECT_EQ(r.Bottom, 2820);
  // Empty text returns false and records nothing, so an unused header line leaves no operation
  // behind.
  EXPECT_FALSE(out.DrawParagraph("", top, 10, r));
  out.EndDoc();
  const TlumenPage& page = *out.Metafiles().Get(0);
  ASSERT_EQ(page.Ops.size(), 3u);
  EXPECT_EQ(page.Ops[1].Rect, (TlumenRect{100, 150, 2000, 190}));
  EXPECT_EQ(page.Ops[2].Rect, (TlumenRect{100, 2830, 2000, 2870}));
  // Right alignment counts characters, not bytes: "Fußzeile" has 8 characters although the ß takes
  // two bytes in UTF-8.
  EXPECT_EQ(page.Ops[2].Lines[0].Left, 2000 - 8 * 20);
}

TEST_F(LumenOutput, ParagraphThatDoesNotFitChangesNothing) {
  TlumenOutput out;
  out.BeginDoc();
  // The rectangle is 30 high and one line needs 40. The call must leave both the rectangle and the
  // page untouched, so the caller can go on with the same space.
  TlumenRect r{100, 100, 2000, 130};
  const auto layout = MakeParagraphLayout(clBlack, "Arial", 10, 0, haLeft, true);
  EXPECT_FALSE(out.DrawParagraph("Zu hoch", layout, 10, r));
  EXPECT_EQ(r, (TlumenRect{100, 100, 2000, 130}));
  out.EndDoc();
  EXPECT_TRUE(out.Metafiles().Get(0)->Ops.empty());
}

TEST_F(LumenOutput, DrawingWithoutDocumentRaises) {
  TlumenOutput out;
  EXPECT_THROW(out.DrawLine(0, 0, 1, 1, TlumenPenStyle{}), Exception);
}

TEST_F(LumenOutput, AssignCopiesSettingsButNotPagesOrEvents) {
  TlumenOutput a;
  a.SetPaper(DMPAPER_A3);
  a.SetBin(2);
  a.Copies = 3;
  a.SetPageFrom(2);
  a.SetPageTo(4);
  a.Title = "Klassenliste";
  a.FileName = "a.tsr";
  a.OnHelp = [] {};
  // A recorded page in the source makes the final check meaningful: the copy must still have none.
  a.BeginDoc();
  a.EndDoc();
  TlumenOutput b;
  b.Assign(a);
  EXPECT_EQ(b.Paper(), DMPAPER_A3);
  EXPECT_EQ(b.PaperHeight(), 4200);
  EXPECT_EQ(b.Bin(), 2);
  EXPECT_EQ(b.Copies, 3);
  EXPECT_EQ(b.PageFrom(), 2);
  EXPECT_EQ(b.PageTo(), 4);
  EXPECT_EQ(b.Title, "Klassenliste");
  EXPECT_TRUE(b.FileName.empty());
  EXPECT_FALSE(b.OnHelp);
  EXPECT_EQ(b.Metafiles().GetCount(), 0);
}

namespace {

// BeginDoc already opens page 1, so NewPage is called only from the second page on. Each page
// carries its own number as text, which lets a test see which pages reached the printer.
void Record(TlumenOutput& out, int pages) {
  out.BeginDoc();
  for (int i = 1; i <= pages; ++i) {
    if (i > 1) out.NewPage();
    out.DrawText({100, 100, 1000, 200}, "Seite <Page>", kText);
  }
  out.EndDoc();
}

}  // namespace

TEST_F(LumenOutput, PrintDrawsTheRangeOntoTheWholeSheet) {
  TlumenOutput out;
  out.Title = "Kursliste";
  out.Copies = 2;
  out.Duplex = dupVertical;
  Record(out, 4);
  out.SetPageFrom(2);
  // The upper limit lies past the end and is cut to the 4 recorded pages, so pages 2 to 4 are
  // drawn. The log shows a page change between pages only, not before the first or after the last.
  out.SetPageTo(9);
  EXPECT_TRUE(out.Print());
  EXPECT_EQ(printer->Log, (std::vector<std::string>{"title:Kursliste", "begin", "draw", "page",
                                                    "draw", "page", "draw", "end"}));
  ASSERT_EQ(printer->DrawnPages.size(), 3u);
  EXPECT_EQ(printer->DrawnPages[0].Texts, (std::vector<std::string>{"Seite 2"}));
  const int w = MulDiv(2100, 600, 254) * 254 / 254;
  // The sheet is placed at -50 in both directions and has the full physical width, so the page is
  // not shrunk to the printable area.
  EXPECT_EQ(printer->DrawnPages[0].Rect.Left, -50);
  EXPECT_EQ(printer->DrawnPages[0].Rect.Top, -50);
  EXPECT_EQ(printer->DrawnPages[0].Rect.Width(), printer->PhysicalWidth());
  EXPECT_NEAR(printer->DrawnPages[0].Rect.Width(), w, 1);
  const TlumenDeviceMode& mode = printer->Printers[0].Mode;
  // Copies go into the device mode; the pages themselves are drawn only once.
  EXPECT_EQ(mode.Copies, 2);
  EXPECT_EQ(mode.Duplex, 2);
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(LumenOutput, PrintReportsWhatCannotBePrinted) {
  struct Case {
    int pages, from, to;
    std::string beginError;
    std::string message;
  };
  // In order: a range past the end, a range before page 1, a document that was never recorded, and
  // a printer that refuses to start. In the last case the printer's own message is shown
  // unchanged.
  const Case cases[] = {
      {3, 4, 6, "", "Die Seiten 4 bis 6 liegen außerhalb des Dokuments (3 Seiten), es wurde "
                    "nichts gedruckt."},
      {3, 0, 0, "", "Die Seiten 0 bis 0 liegen außerhalb des Dokuments (3 Seiten), es wurde "
                    "nichts gedruckt."},
      {0, -1, -1, "", "Das Dokument hat keine Seiten, es wurde nichts gedruckt."},
      {2, -1, -1, "Der Drucker ist nicht bereit.", "Der Drucker ist nicht bereit."},
  };
  for (const Case& c : cases) {
    // The printer and ui objects outlive a round, so the log, the error and the message boxes are
    // reset for each case.
    printer->Log.clear();
    printer->BeginError = c.beginError;
    ui.Clear();
    TlumenOutput out;
    if (c.pages > 0) Record(out, c.pages);
    out.SetPageFrom(c.from);
    out.SetPageTo(c.to);
    EXPECT_FALSE(out.Print()) << c.message;
    ASSERT_EQ(ui.MessageBoxes().size(), 1u) << c.message;
    EXPECT_EQ(ui.MessageBoxes()[0].text, c.message);
    EXPECT_EQ(std::count(printer->Log.begin(), printer->Log.end(), "draw"), 0);
    // A job that did not begin must not be ended either.
    EXPECT_EQ(std::count(printer->Log.begin(), printer->Log.end(), "end"), 0);
  }
}

TEST_F(LumenOutput, PreviewWithoutHandlerReturnsFalse) {
  TlumenOutput out;
  Record(out, 1);
  EXPECT_FALSE(out.Preview());
  int shown = 0;
  auto old = SetPreviewHandler([&](TlumenOutput& job) {
    shown = job.Metafiles().GetCount();
    return true;
  });
  EXPECT_TRUE(out.Preview());
  EXPECT_EQ(shown, 1);
  // The handler is shared by all outputs and refers to a local variable of this test, so the
  // previous one has to be put back before the test returns.
  SetPreviewHandler(std::move(old));
}

}  // namespace tessera
