#include "gridcontrols/ui/schedgrd.h"
#include "gridcontrols/ui/schedgrd_texts.h"
#include "support/schedgrd_sample.h"

#include "foundation/ui/colormap.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera;

namespace {

// Five days of 100 pixels and eight periods of 40 pixels, without a border.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = std::make_unique<TScheduleGrid>();
    grid->SetBorderStyle(bsNone);
    grid->resize(560, 360);
    grid->SetColCount(5);
    grid->SetRowCount(8);
    grid->OnClick = [this](TScheduleGrid&) { ++clicks; };
    grid->show();
  }

  TScheduleGridItem& add(int col, int row, int h = 1, int group = 0, TColor color = clWhite) {
    TScheduleGridItem& I = grid->Items().Add();
    I.SetCol(col);
    I.SetRow(row);
    I.SetHeight(h);
    I.SetOverlappedGroup(group);
    I.SetColor(color);
    return I;
  }

  QImage shot() { return grid->grab().toImage(); }
  static TColor at(const QImage& img, int x, int y) { return fromQColor(img.pixelColor(x, y)); }

  std::unique_ptr<TScheduleGrid> grid;
  int clicks = 0;
};

}  // namespace

TEST_F(GridTest, PaintsItemsAtTheirComputedRectangles) {
  const TColor body = RGB(200, 220, 240), stripe = RGB(0, 0, 255), mark = RGB(255, 0, 0);
  TScheduleGridItem& gradient = add(0, 0, 2, 0, body);
  gradient.SetStripeThickness(10);
  gradient.SetStripeColor(stripe);
  gradient.SetStripeGradientFill(true);
  TScheduleGridItem& marked = add(1, 0, 1, 0, body);
  marked.SetMarked(true);
  marked.SetMarkColor(mark);
  marked.SetStripeThickness(4);
  marked.SetStripeColor(stripe);
  TScheduleGridItem& struck = add(2, 0, 1, 0, clWhite);
  struck.SetStrikeOut(true);
  struck.SetStrikeOutColor(RGB(0, 128, 0));
  grid->MoveCurrentCell(4, 0, 7, 0);
  const QImage img = shot();

  const TGridRect g = gradient.Bounds;  // 40, 20 .. 140, 100
  ASSERT_EQ(g, (TGridRect{40, 20, 140, 100}));
  EXPECT_EQ(at(img, g.Left + 3, g.Top), body);               // gradient starts at the item colour
  const TColor end = at(img, g.Left + 3, g.Bottom - 2);       // and ends at the stripe colour
  EXPECT_TRUE(GetBValue(end) == 255 && GetRValue(end) < 8) << std::hex << end;
  const TColor midStripe = at(img, g.Left + 3, (g.Top + g.Bottom) / 2);
  EXPECT_TRUE(GetBValue(midStripe) > 240 && GetRValue(midStripe) < 190 &&
              GetRValue(midStripe) > 10);
  EXPECT_EQ(at(img, g.Left + 30, g.Top + 30), body);

  const TGridRect m = marked.Bounds;
  EXPECT_EQ(at(img, m.Left, m.Top + 20), mark);              // one-pixel mark border
  EXPECT_EQ(at(img, m.Left + 1, m.Top + 20), stripe);        // the stripe inside it
  EXPECT_EQ(at(img, m.Left + 5, m.Top + 20), body);
  EXPECT_EQ(at(img, m.Left + 50, m.Top), mark);

  // The strike-out runs from the bottom left of the first row to the top right.
  const TGridRect s = struck.Bounds;
  auto greenNear = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      if (at(img, x, y + dy) == RGB(0, 128, 0)) return true;
    return false;
  };
  EXPECT_TRUE(greenNear(s.Left + 5, s.Top + 37));
  EXPECT_TRUE(greenNear(s.Left + 50, s.Top + 20));
  EXPECT_TRUE(greenNear(s.Left + 97, s.Top + 1));
  EXPECT_EQ(at(img, s.Left + 20, s.Top + 5), clWhite);
  // Item frame: right and bottom edges in the frame colour.
  EXPECT_EQ(at(img, s.Right - 1, s.Top + 5), ColorToRGB(grid->FrameColor()));
  EXPECT_EQ(at(img, s.Left + 5, s.Bottom - 1), ColorToRGB(grid->FrameColor()));
}

TEST_F(GridTest, HatchesTheOverlappedPartOfAnItem) {
  TImageList patterns(8, 8);
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  patterns.Add(red);
  grid->SetHatchingImages(&patterns);
  grid->SetHatching(true);
  TScheduleGridItem& big = add(1, 1, 3, 0, clWhite);   // periods 1-3, group 0
  TScheduleGridItem& top = add(1, 2, 1, 1, clYellow);  // group 1 on period 2 wins there
  const QImage img = shot();
  ASSERT_EQ(big.Bounds, (TGridRect{140, 60, 240, 180}));
  ASSERT_EQ(top.Bounds, (TGridRect{140, 100, 240, 140}));
  EXPECT_EQ(at(img, 170, 75), clWhite);   // the big item where nothing overlaps: solid
  EXPECT_EQ(at(img, 170, 155), clWhite);
  EXPECT_EQ(at(img, 170, 115), clRed);    // the box over it: hatched with pattern 1
  grid->SetHatching(false);
  EXPECT_EQ(at(shot(), 170, 115), clYellow);
}

// Hatching patterns are translucent ink: every hatched sub-cell keeps its item's colour
// underneath, whether a solid pass reaches it or not.
TEST_F(GridTest, HatchedItemsNeverShowWhatLiesBelowThem) {
  TImageList patterns(8, 8);
  QImage ink(8, 8, QImage::Format_ARGB32);
  ink.fill(Qt::transparent);
  ink.setPixelColor(0, 0, QColor(0, 0, 0, 80));
  patterns.Add(ink);
  patterns.Add(ink);
  grid->SetHatchingImages(&patterns);
  grid->SetHatching(true);
  grid->SetSubColCount(2);
  // Two colliding lessons of group 1: the second is drawn over the first's lower half.
  add(1, 1, 2, 1, clBlue);
  add(1, 2, 1, 1, clYellow);
  // Groups 1 and 2 over each other and a box across both sub-columns with a stripe.
  add(3, 1, 1, 2, clAqua);
  TScheduleGridItem& wide = add(3, 1, 1, 1, clLime);
  wide.SetWidth(2);
  wide.SetStripeThickness(6);
  add(4, 4, 1, -2, clFuchsia);  // a calendar box under a lesson
  add(4, 4, 1, 1, clWhite);
  auto render = [&](QColor under) {
    QImage img(grid->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(under);
    grid->render(&img);
    return img;
  };
  const QImage overBlack = render(Qt::black), overRed = render(Qt::red);
  EXPECT_TRUE(overBlack == overRed) << "the canvas shows through";
  const TGridRect second = grid->SubCellRect(1, 0, 2, 0);
  EXPECT_EQ(at(overBlack, second.Left + 20, second.Top + 13), clYellow);
  const TGridRect gap = grid->SubCellRect(3, 1, 1, 0);  // where the stripe leaves a gap
  EXPECT_EQ(at(overBlack, gap.Left + 2, gap.Top + 13), clLime);
}

// With one pattern, pass 1 hatches and pass 3 is solid: a solid pass covers the patterns
// before it, not those after it.
TEST_F(GridTest, ALaterSolidPassCoversAnEarlierPattern) {
  TImageList patterns(8, 8);
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  patterns.Add(red);
  grid->SetHatchingImages(&patterns);
  grid->SetHatching(true);
  add(1, 1, 3, 3, clWhite);                            // group 3 under ...
  TScheduleGridItem& top = add(1, 3, 1, 1, clYellow);  // ... a group 1 box drawn over it
  TScheduleGridItem& hatched = add(2, 1, 1, 1, clAqua);
  add(2, 1, 1, 0, clWhite);  // group 0 there: solid pass 0, then the pattern
  const QImage img = shot();
  EXPECT_EQ(at(img, top.Bounds.Left + 30, top.Bounds.Top + 15), clYellow);
  EXPECT_EQ(at(img, hatched.Bounds.Left + 30, hatched.Bounds.Top + 15), clRed);
}

TEST_F(GridTest, BackgroundMarkersRowLinesAndFocus) {
  grid->OnGetCellAttr = [](TScheduleGrid&, int c, int, int r, int, std::string&, TColor& bk) {
    if (c == 0 && r == 0) bk = RGB(10, 20, 30);
  };
  grid->OnGetLeftHeaderAttr = [](TScheduleGrid&, int r, std::string& t, TColor& banner,
                                 TColor& horz) {
    t = "1.\\n8:00";
    horz = r == 3 ? RGB(0, 0, 200) : 0;
    banner = clLime;
  };
  TGridMarker& marker = grid->Markers().Add();
  marker.Col = 2;
  marker.Row = 4;
  grid->SetMarkColor(RGB(250, 250, 100));
  grid->MoveCurrentCell(3, 0, 5, 0);
  add(1, 2, 3);  // a lesson over period 3: the row line crosses it
  const QImage img = shot();
  EXPECT_EQ(at(img, 60, 30), RGB(10, 20, 30));
  EXPECT_EQ(at(img, 260, 200), RGB(250, 250, 100));
  EXPECT_EQ(at(img, 60, 139), RGB(0, 0, 200));   // top line of period 3, across the cells
  EXPECT_EQ(at(img, 160, 139), RGB(0, 0, 200));  // and across the lesson
  EXPECT_NE(at(img, 160, 99), RGB(0, 0, 200));   // a black line colour draws none
  EXPECT_EQ(at(img, 340, 220), ColorToRGB(grid->FocusColor()));  // frame of the current cell
  EXPECT_EQ(at(img, 345, 225), ColorToRGB(grid->BkgrdColor()));
}

TEST_F(GridTest, LabelsStraddleTheRowLine) {
  grid->SetShowLabel(true);
  TGridLabel& l = grid->Labels().Add();
  l.Col = 1;
  l.Row = 2;
  l.Color = RGB(255, 255, 0);
  const QImage img = shot();
  EXPECT_EQ(at(img, 150, 95), RGB(255, 255, 0));   // above the row line at y 99
  EXPECT_EQ(at(img, 150, 104), RGB(255, 255, 0));  // and below it
  EXPECT_EQ(at(img, 148, 100), ColorToRGB(grid->FrameColor()));
}

TEST_F(GridTest, KeysMoveTheCurrentCellAndClick) {
  add(1, 1, 2);
  add(1, 3);
  grid->MoveCurrentCell(1, 0, 0, 0);
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 1);
  QTest::keyClick(grid.get(), Qt::Key_Down);  // past the two-period item
  EXPECT_EQ(grid->Row(), 3);
  QTest::keyClick(grid.get(), Qt::Key_End);
  EXPECT_EQ(grid->Col(), 4);
  QTest::keyClick(grid.get(), Qt::Key_A);  // not a grid key
  EXPECT_EQ(clicks, 3);
  grid->OnKeyDown = [](TScheduleGrid&, int& key, Qt::KeyboardModifiers) { key = 0; };
  QTest::keyClick(grid.get(), Qt::Key_Home);
  EXPECT_EQ(grid->Col(), 4);
}

TEST_F(GridTest, MouseSelectsItemStartsAndCells) {
  TScheduleGridItem& I = add(2, 1, 3);
  std::vector<Qt::MouseButton> downs;
  grid->OnMouseDown = [&](TScheduleGrid&, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    downs.push_back(b);
  };
  QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(290, 150));  // third period of I
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->GetCurrentItem(), &I);
  EXPECT_EQ(clicks, 1);
  // A right click acts as a left press first: the empty cell becomes current.
  QTest::mouseClick(grid.get(), Qt::RightButton, {}, QPoint(450, 300));
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 7);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(downs, (std::vector<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton, Qt::LeftButton}));
  QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(10, 200));  // the left header
  EXPECT_EQ(clicks, 2);
}

TEST_F(GridTest, DropDownChoiceAmongOverlappingItems) {
  int data[3];
  std::vector<TScheduleGridItem*> items;
  for (int k = 0; k < 3; ++k) {
    TScheduleGridItem& I = add(1, k == 2 ? 0 : 1, k == 2 ? 3 : 1, k == 1 ? 1 : 0);
    I.Data = &data[k];
    I.TextLines().Add().SetText("Kurs " + std::to_string(k));
    I.TextLines().Add().SetText("R" + std::to_string(k));
    items.push_back(&I);
  }
  int shown = 0, dropped = 0;
  grid->ShowDropDownMenu = [&](QMenu&, const QPoint&) { ++shown; };
  grid->OnDropDown = [&](TScheduleGrid&) { ++dropped; };
  QTest::mouseClick(grid.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(190, 80));
  ASSERT_EQ(shown, 1);
  ASSERT_EQ(grid->GetCurrentItem(), items[1]);
  const QList<QAction*> entries = grid->DropDownMenu()->actions();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0]->text(), "Kurs 1, R1");
  EXPECT_EQ(entries[1]->text(), "Kurs 0, R0");
  EXPECT_EQ(entries[2]->text(), "Kurs 2, R2");
  clicks = 0;
  entries[2]->trigger();
  EXPECT_EQ(items[2]->Index(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(dropped, 1);
  // Without Ctrl, and on a double-click only when asked to.
  QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(190, 80));
  QTest::mouseDClick(grid.get(), Qt::LeftButton, {}, QPoint(190, 80));
  EXPECT_EQ(shown, 1);
  int dbl = 0;
  grid->OnDblClick = [&](TScheduleGrid&) { ++dbl; };
  grid->DropDownOnDblClick = true;
  QTest::mouseDClick(grid.get(), Qt::LeftButton, {}, QPoint(190, 80));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(dbl, 1);
}

TEST_F(GridTest, ButtonsRunTheirActionsAndReport) {
  grid->SetColCount(6);
  std::vector<QAbstractButton*> reported;
  grid->OnButtonClick = [&](QAbstractButton& b) { reported.push_back(&b); };
  int next = 0;
  grid->OnGotoNextData = [&](TScheduleGrid&) { ++next; };
  auto& buttons = grid->ChildControls().Buttons;
  buttons[6]->click();
  EXPECT_EQ(grid->VisibleCols(), 6);
  buttons[7]->click();
  EXPECT_EQ(grid->VisibleCols(), 5);
  buttons[15]->click();
  EXPECT_EQ(grid->font().pointSize(), 9);
  buttons[1]->click();
  EXPECT_EQ(next, 1);
  EXPECT_EQ(reported, (std::vector<QAbstractButton*>{buttons[6], buttons[7], buttons[15]}));
  EXPECT_EQ(buttons[2]->geometry(), QRect(524, 342, 18, 18));
  EXPECT_EQ(buttons[15]->geometry(), QRect(542, 198, 18, 18));
  EXPECT_EQ(grid->ChildControls().TabSet->geometry(), QRect(0, 342, 432, 18));
  QStringList hints;
  for (int i = 0; i < 20; ++i) hints << QString("Hinweis %1").arg(i);
  grid->SetButtonHints(hints);
  EXPECT_EQ(buttons[15]->toolTip(), "Hinweis 15");
  grid->SetShowSizeButtons(false);
  EXPECT_FALSE(grid->ShowSizeButtons());
  EXPECT_TRUE(buttons[3]->isHidden());
  EXPECT_FALSE(buttons[0]->isHidden());
}

TEST_F(GridTest, TabSetChangeCanBeRefused) {
  grid->SetTabSetRegister({"7a", "7b", "7c"});
  grid->SetTabSetIndex(0);
  bool allow = false;
  int asked = 0;
  grid->OnTabSetChange = [&](TScheduleGrid&, int, bool& ok) {
    ++asked;
    ok = allow;
  };
  grid->ChildControls().TabSet->setCurrentIndex(2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(grid->TabSetIndex(), 0);
  allow = true;
  grid->ChildControls().TabSet->setCurrentIndex(1);
  EXPECT_EQ(grid->TabSetIndex(), 1);
  EXPECT_EQ(grid->TabSetRegister(), (QStringList{"7a", "7b", "7c"}));
}

TEST_F(GridTest, BorderShiftsTheClientArea) {
  grid->SetBorderStyle(bsSingle);
  EXPECT_EQ(grid->ClientWidth(), 556);
  add(0, 0);
  QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(143, 63));  // client (141, 61)
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
}

TEST(ScheduleGrid, BlockImageStartsWithTheBlockSymbol) {
  TScheduleGrid grid;
  const QImage& block = grid.BlockImage();
  ASSERT_EQ(block.size(), QSize(16, 16));
  EXPECT_EQ(block.pixelColor(8, 3), QColor(70, 130, 180));
  EXPECT_EQ(block.pixelColor(0, 0).alpha(), 0);
  grid.SetBlockImage(QImage());
  EXPECT_TRUE(grid.BlockImage().isNull());
}

// Layouts live from paint to paint while a paint still draws them; a changed text is laid out
// anew, never drawn from the old layout.
TEST(ScheduleGridTexts, KeepLayoutsAPaintUsedAndDropTheRest) {
  TGridTextCache cache;
  TFontSpec font;
  font.Name = "Tahoma";
  TFontSpec bold = font;
  bold.Bold = true;
  EXPECT_EQ(cache.TextWidth(font, "MÜL"),
            QFontMetrics(GridFont(font)).horizontalAdvance(QString::fromUtf8("MÜL")));
  EXPECT_GT(cache.TextWidth(bold, "MÜL"), cache.TextWidth(font, "MÜL"));
  const TShapedText* kept = &cache.Text(font, "MÜL");
  cache.Text(font, "R 104");
  cache.EndPaint();
  EXPECT_EQ(cache.Count(), 3);
  EXPECT_EQ(&cache.Text(font, "MÜL"), kept);
  cache.EndPaint();
  EXPECT_EQ(cache.Count(), 1);
  cache.EndPaint();
  EXPECT_EQ(cache.Count(), 0);

  TScheduleGrid grid;
  grid.resize(400, 300);
  TScheduleGridItem& I = grid.Items().Add();
  I.SetCol(1);
  I.SetRow(1);
  I.TextLines().Add().SetText("Ma");
  const QImage before = grid.grab().toImage();
  I.TextLines()[0].SetText("Ku");
  EXPECT_FALSE(grid.grab().toImage() == before);
  I.TextLines()[0].SetText("Ma");
  EXPECT_TRUE(grid.grab().toImage() == before);
}

TEST(ScheduleGridFonts, WindowsFacesMapToInstalledFonts) {
  EXPECT_EQ(InstalledFace("Small Fonts"), "DejaVu Sans Condensed");
  EXPECT_EQ(InstalledFace("ARIAL"), "Liberation Sans");
  EXPECT_EQ(InstalledFace("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(InstalledFace("DejaVu Serif"), "DejaVu Serif");
}

TEST(ScheduleGridSample, RendersAFilledWeek) {
  QTemporaryDir dir;
  const QString path = dir.filePath("week.png");
  renderScheduleGridSample(path);
  QImage img(path);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(780, 580));

  // What the week holds shows where the grid puts it.
  TScheduleGrid grid;
  fillScheduleGridSample(grid);
  const QImage week = grid.grab().toImage();
  auto colourAt = [&](int col, int row) {
    const TGridRect r = grid.SubCellRect(col, 0, row, 0);
    return week.pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2).rgb() & 0xFFFFFF;
  };
  EXPECT_EQ(colourAt(0, 1), QColor(255, 224, 178).rgb() & 0xFFFFFF);  // Monday's double maths
  EXPECT_EQ(colourAt(1, 3), QColor(255, 245, 157).rgb() & 0xFFFFFF);  // Tuesday's sport
  EXPECT_EQ(colourAt(3, 7), QColor(255, 245, 157).rgb() & 0xFFFFFF);  // Thursday's last two
  EXPECT_NE(colourAt(3, 5), colourAt(0, 1));                           // a free hour
  int lunch = 0;  // the marker line under the fifth period
  for (int x = 0; x < week.width(); ++x)
    for (int y = 0; y < week.height(); ++y)
      lunch += (week.pixelColor(x, y).rgb() & 0xFFFFFF) == (QColor(0, 120, 215).rgb() & 0xFFFFFF);
  EXPECT_GT(lunch, 100);
}

}  // namespace tessera
