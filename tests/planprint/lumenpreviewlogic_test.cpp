/*
 * Checks the arithmetic behind the print preview and the print dialog, apart from any window. One
 * group computes where the page, its shadow and the preview controls go for a given client size
 * and zoom; another turns page indices into button states and status texts. The last tests decide
 * when the dialog's OK button is enabled and write its entries into an output. Page indices count
 * from 0, while status texts, page entries and the output's page range count from 1.
 */
#include "planprint/lumenpreviewlogic.h"

#include "print_fixture.h"

namespace tessera {

TEST(LumenPagePaint, ScalesThePageIntoTheControlWithAShadow) {
  // A4 at 300 dpi into a control of 400 by 500 with a shadow of 5.
  const TlumenPagePaint p = LayoutPagePaint(400, 500, 5, true, 2480, 3508);
  EXPECT_TRUE(p.HasPage);
  // 395 wide makes it 559 high; 495 high then makes it 350 wide, centred.
  EXPECT_EQ(p.Page, (TlumenRect{22, 0, 372, 495}));
  // Both shadow strips are shifted by 5 from the page's corner, and both include the square at the
  // bottom right, so the shadow has no gap there.
  EXPECT_EQ(p.ShadowRight, (TlumenRect{p.Page.Right, 5, p.Page.Right + 5, 500}));
  EXPECT_EQ(p.ShadowBottom, (TlumenRect{p.Page.Left + 5, 495, p.Page.Right + 5, 500}));
  const TlumenPagePaint small = LayoutPagePaint(400, 500, 5, true, 100, 200);
  // A page smaller than the control is not enlarged, only centred in the space beside the shadow:
  // (395 - 100) / 2 and (495 - 200) / 2 both round down to 147.
  EXPECT_EQ(small.Page, (TlumenRect{147, 147, 247, 347}));
  const TlumenPagePaint none = LayoutPagePaint(400, 500, 5, false, 0, 0);
  EXPECT_FALSE(none.HasPage);
  EXPECT_TRUE(none.FillOutside);
}

TEST(LumenPreviewLayout, PlacesControlsByZoomMode) {
  const TlumenPreviewState two =
      LayoutPreview(TlumenZoom::TwoPages, 800, 600, 0, 3, 2100, 2970, 96, 96);
  // The two controls are equally wide, 370, with a gap of 10 between them. Unused controls are
  // hidden, not removed.
  EXPECT_EQ(two.Controls[0].Bounds, (TlumenRect{10, 10, 380, 590}));
  EXPECT_EQ(two.Controls[1].Bounds, (TlumenRect{390, 10, 760, 590}));
  EXPECT_EQ(two.Controls[1].Page, 1);
  EXPECT_FALSE(two.Controls[2].Visible);
  const TlumenPreviewState whole =
      LayoutPreview(TlumenZoom::WholePage, 800, 600, 2, 3, 2100, 2970, 96, 96);
  EXPECT_EQ(whole.Controls[0].Bounds, (TlumenRect{10, 10, 790, 590}));
  EXPECT_EQ(whole.Controls[0].Page, 2);
  EXPECT_FALSE(whole.Controls[1].Visible);
  const TlumenPreviewState actual =
      LayoutPreview(TlumenZoom::ActualSize, 800, 600, 0, 3, 2100, 2970, 96, 96);
  // At 96 dpi a width of 2100 tenths of a millimetre is 793.7 pixels and a height of 2970 is
  // 1122.5, rounded to 794 and 1123. The control may therefore be larger than the 800 by 600
  // client area.
  EXPECT_EQ(actual.Controls[0].Bounds, (TlumenRect{10, 10, 10 + 794, 10 + 1123}));
  const TlumenPreviewState width =
      LayoutPreview(TlumenZoom::PageWidth, 800, 600, 0, 3, 2100, 2970, 96, 96);
  // The width is that of the client area less 10 on either side.
  EXPECT_EQ(width.Controls[0].Bounds, (TlumenRect{10, 10, 790, 10 + 1123}));
}

TEST(LumenPreviewLayout, CommandsAndStatusFollowThePages) {
  struct Case {
    TlumenZoom zoom;
    int index, count;
    bool firstPrior, nextLast;
    std::string status0, status1;
    int rightPage;
  };
  const Case cases[] = {
      {TlumenZoom::TwoPages, 0, 3, false, true, "Seiten 1 bis 2", "3 Seite(n) insgesamt", 1},
      {TlumenZoom::TwoPages, 2, 3, true, false, "Seiten 3 bis 3", "3 Seite(n) insgesamt", -1},
      // Pages 2 and 3 shown: the first page is not, so back is possible.
      {TlumenZoom::TwoPages, 1, 3, true, false, "Seiten 2 bis 3", "3 Seite(n) insgesamt", 2},
      {TlumenZoom::WholePage, 0, 1, false, false, "Seite 1", "1 Seite(n) insgesamt", -1},
      {TlumenZoom::ActualSize, 1, 3, true, true, "Seite 2", "3 Seite(n) insgesamt", -1},
      {TlumenZoom::WholePage, 0, 0, false, false, "", "0 Seite(n) insgesamt", -1},
  };
  for (const Case& c : cases) {
    const TlumenPreviewState s = LayoutPreview(c.zoom, 800, 600, c.index, c.count, 2100, 2970,
                                               96, 96);
    EXPECT_EQ(s.FirstPrior, c.firstPrior) << c.status0;
    EXPECT_EQ(s.NextLast, c.nextLast) << c.status0;
    EXPECT_EQ(s.JumpZoomPrint, c.count > 0) << c.status0;
    EXPECT_TRUE(s.PrintDialog);
    EXPECT_EQ(s.Status0, c.status0);
    EXPECT_EQ(s.Status1, c.status1);
    // The right page matters only with two pages side by side, so the other zoom modes are not
    // checked for it. Without pages, printing, zooming and jumping are off, but the print dialog
    // stays available.
    if (c.zoom == TlumenZoom::TwoPages) EXPECT_EQ(s.Controls[1].Page, c.rightPage) << c.status0;
    if (c.count == 0) EXPECT_FALSE(s.Controls[0].Visible);
  }
}

TEST(LumenPreviewNavigation, StepsClampAtTheFirstPage) {
  // A step back of two from index 1 would give -1 and stops at 0.
  EXPECT_EQ(PriorPageIndex(TlumenZoom::TwoPages, 1), 0);
  EXPECT_EQ(PriorPageIndex(TlumenZoom::TwoPages, 4), 2);
  EXPECT_EQ(PriorPageIndex(TlumenZoom::WholePage, 4), 3);
  // The function is not given the page count, so it cannot stop at the end itself; the NextLast
  // state tells whether a further step makes sense.
  EXPECT_EQ(NextPageIndex(TlumenZoom::TwoPages, 0), 2);
  EXPECT_EQ(LastPageIndex(3), 2);
  // The first argument is a page number as the user counts, so 2 becomes index 1. Numbers outside
  // the document go to the nearest page.
  EXPECT_EQ(JumpPageIndex(0, 3), 0);
  EXPECT_EQ(JumpPageIndex(2, 3), 1);
  EXPECT_EQ(JumpPageIndex(99, 3), 2);
}

TEST(LumenPrintDialog, OkNeedsAPrinterAndABinWhereThereAreBins) {
  EXPECT_FALSE(PrintDlgOkEnabled(false, 0, -1));
  EXPECT_TRUE(PrintDlgOkEnabled(true, 0, -1));
  // The arguments are whether a printer is chosen, how many bins it has and which one is selected,
  // with -1 for none. A missing selection matters only if there are bins.
  EXPECT_FALSE(PrintDlgOkEnabled(true, 3, -1));
  EXPECT_TRUE(PrintDlgOkEnabled(true, 3, 0));
}

using LumenPrintChoice = PrintTest;

TEST_F(LumenPrintChoice, ChoicesGoIntoTheJob) {
  TlumenOutput job;
  job.BeginDoc();
  job.NewPage();
  job.NewPage();
  job.EndDoc();
  std::string error;
  TlumenPrintChoice all;
  all.BinNumber = 2;
  all.Copies = 3;
  all.Collate = true;
  // Choosing all pages writes the explicit range 1 to 3, not the -1 that stands for no range.
  ASSERT_TRUE(ApplyPrintChoice(job, all, error));
  EXPECT_EQ(job.PageFrom(), 1);
  EXPECT_EQ(job.PageTo(), 3);
  EXPECT_EQ(job.Bin(), 2);
  EXPECT_EQ(job.Copies, 3);
  EXPECT_TRUE(job.Collate);

  TlumenPrintChoice range;
  range.AllPages = false;
  range.From = "3";
  // Spaces around the number are accepted, and the limits may be entered in reverse; the job ends
  // up with 2 to 3.
  range.To = " 2 ";
  ASSERT_TRUE(ApplyPrintChoice(job, range, error));
  EXPECT_EQ(job.PageFrom(), 2);
  EXPECT_EQ(job.PageTo(), 3);
  EXPECT_EQ(job.Bin(), 7);  // no bin selected

  // The whole entry must be a number, so a leading digit as in "2a" is not enough. A rejected
  // entry leaves the job's first page as it was.
  for (const char* bad : {"", "zwei", "2a", "1,5"}) {
    range.From = bad;
    EXPECT_FALSE(ApplyPrintChoice(job, range, error)) << bad;
    EXPECT_EQ(error, "Eingabe ist keine Seitenzahl!");
    EXPECT_EQ(job.PageFrom(), 2);
  }
}

}  // namespace tessera
