/*
 * Drives the grid and planner widgets through Qt: mouse events go to the viewport, scroll bar
 * actions are triggered, and the painted result is grabbed into an image whose single pixels are
 * compared. The grid tests share a fixture whose sizes turn expected pixels into plain arithmetic:
 * while nothing is scrolled, cell (c, r) starts at x = 20 + 20c, y = 20r. A widget is shown and
 * its pending events are processed before input or grabbing. The text and planner tests build
 * their own image or widget instead.
 */
#include "gridcontrols/ui/xgridclasses.h"
#include "gridcontrols/ui/xplanner.h"

#include "foundation/ui/colormap.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tessera {

namespace {

// Draws nothing itself but a colour fill, so that pixels show where it lies.
class Bar : public TXGridElement {
 public:
  using TXGridElement::TXGridElement;
  void Draw(TXGridCanvas& canvas, TXGridOverhang&) override {
    canvas.FillRect(Rect(), RGB(0, 0, 200));
  }
};

class BarGrid : public TXGrid {
 protected:
  // The collection makes its elements through this callback, so grid.Elements().Add() yields a Bar
  // and an added element shows up in a grab as a solid blue block.
  std::unique_ptr<TXGridElements> CreateElements() override {
    return std::make_unique<TXGridElements>(
        *this, [](XGridCore& g) { return std::make_unique<Bar>(g); });
  }
};

// Ten columns and six rows of 20 pixels, a left header of 20, no border.
class XGridWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetBorderStyle(bsNone);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header of 20 and ten columns of 20 fill the width of 220, six rows of 20 the height of
    // 120. This holds only without a border and scroll bars, which would take pixels from the
    // viewport.
    grid.resize(220, 120);
    grid.SetVertHeaderWidth(20);
    grid.SetColCount(10);
    grid.SetRowCount(6);
    grid.show();
    QApplication::processEvents();
  }
  // Override cursors form a stack that belongs to the application, not to the grid. One left
  // behind by a failed test would upset the nullptr checks of the next, so the whole stack is
  // emptied.
  void TearDown() override {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  }

  void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* vp = grid.viewport();
    // A Qt move event names no causing button; the held ones are given in buttons. For a release
    // the caller passes Qt::NoButton there, because the released button no longer counts as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, vp->mapToGlobal(at), button, buttons, mods);
    // sendEvent delivers at once, so the grid has already reacted when send returns and the caller
    // can check straight away.
    QApplication::sendEvent(vp, &e);
  }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    send(QEvent::MouseMove, to, Qt::LeftButton, mods);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton, mods);
  }
  // The middle of a cell.
  static QPoint cell(int col, int row) { return {20 + col * 20 + 10, row * 20 + 10}; }
  QImage shot() { return grid.viewport()->grab().toImage(); }
  static TColor at(const QImage& img, int x, int y) { return fromQColor(img.pixelColor(x, y)); }

  BarGrid grid;
};

}  // namespace

TEST_F(XGridWidgetTest, MouseDragsOfEachKind) {
  TXGridElement& e = grid.Elements().Add();
  e.SetCol(2);
  e.SetRow(1);
  e.SetWidth(3);  // pixels 60..120 x 20..40
  int clicks = 0, moved = 0, sized = 0;
  grid.OnClick = [&](TXGridView&) { ++clicks; };
  // Both requests are granted here; a move that no handler accepts would be refused and the bar
  // would stay put.
  grid.OnMove = grid.OnSize = [](XGridCore&, bool& accept) { accept = true; };
  grid.OnMoved = [&](XGridCore&) { ++moved; };
  grid.OnSized = [&](XGridCore&) { ++sized; };

  // The bar is grabbed at its second column and moved by 2 columns and 2 rows, so column 2 becomes
  // 4 and row 1 becomes 3.
  drag(cell(3, 1), cell(5, 3));
  EXPECT_EQ((TXGridBounds{e.Col(), e.Row(), e.Width(), e.Height()}), (TXGridBounds{4, 3, 3, 1}));
  EXPECT_EQ(moved, 1);

  // Ctrl 4 pixels inside the right edge (x = 20 + 7 * 20 = 160) widens the bar.
  drag({156, 70}, cell(8, 3), Qt::ControlModifier);
  // The left edge stays at column 4 and the right edge follows the pointer into column 8: 8 - 4 +
  // 1 = 5 columns.
  EXPECT_EQ((TXGridBounds{e.Col(), e.Row(), e.Width(), e.Height()}), (TXGridBounds{4, 3, 5, 1}));
  EXPECT_EQ(sized, 1);

  // A range from an empty cell downwards covers the rows from the start down.
  drag(cell(0, 0), cell(2, 2));
  EXPECT_EQ(grid.Selection().Bounds(), (TXGridBounds{0, 0, 3, 3}));
  // The bar lies in row 3 by now, below the range's rows 0 to 2, so the range does not pick it up.
  EXPECT_TRUE(grid.Selection().Elements().empty());
  // One click for each of the three drags, whatever its kind.
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(XGridWidgetTest, ARefusedMoveShowsTheNoDropCursorAndPutsEverythingBack) {
  TXGridElement& e = grid.Elements().Add();
  e.SetCol(1);
  e.SetRow(1);
  grid.OnMove = [](XGridCore&, bool& accept) { accept = false; };
  send(QEvent::MouseButtonPress, cell(1, 1), Qt::LeftButton);
  send(QEvent::MouseMove, cell(4, 4), Qt::LeftButton);
  // An ASSERT, because the next line dereferences the cursor.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
  send(QEvent::MouseButtonRelease, cell(4, 4), Qt::NoButton);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(e.Col(), 1);
  EXPECT_EQ(grid.Selection().Bounds(), (TXGridBounds{1, 1, 1, 1}));
}

TEST_F(XGridWidgetTest, SelectionFrameInvertsTheCellsItLiesOn) {
  grid.SetVertMargin(2);
  TXGridElement& e = grid.Elements().Add();
  e.SetCol(3);
  e.SetRow(2);  // pixels 80..100 x 40..60, blue
  grid.Selection().SetBounds(1, 2, 3, 1);  // columns 1-3 of row 2, x 40..100
  const QImage img = shot();
  // Inverting takes each channel from 255: (0, 0, 200) becomes (255, 255, 55).
  const TColor blueInverted = RGB(255, 255, 55);
  EXPECT_EQ(at(img, 50, 42), clBlack);        // top line, 2 below the cell's top
  EXPECT_EQ(at(img, 50, 41), clWhite);        // the margin stays
  // Row 2 ends at y = 60; less the margin of 2 and the line's own pixel that gives 57.
  EXPECT_EQ(at(img, 50, 57), clBlack);        // bottom line, 2 above the bottom
  EXPECT_EQ(at(img, 40, 50), clBlack);        // left side
  EXPECT_EQ(at(img, 50, 50), clWhite);        // inside
  EXPECT_EQ(at(img, 85, 42), blueInverted);   // over the bar
  EXPECT_EQ(at(img, 85, 50), RGB(0, 0, 200));
  // Column 1 covers x 40..59, and its last pixel carries the grid line.
  EXPECT_EQ(at(img, 59, 50), clSilver);       // a grid line inside the frame
  grid.Selection().Clear();
  const QImage cleared = shot();
  EXPECT_EQ(at(cleared, 50, 42), clWhite);
  EXPECT_EQ(at(cleared, 85, 42), RGB(0, 0, 200));
}

TEST_F(XGridWidgetTest, AGridWithoutRowsShowsItsBackgroundColour) {
  grid.SetRowCount(0);
  grid.SetColor(RGB(10, 200, 30));
  const QImage img = shot();
  // The first two points lie where the left header would be, the third among the cells, so neither
  // part may be painted over the background.
  for (const QPoint p : {QPoint(1, 1), QPoint(10, 50), QPoint(150, 100)})
    EXPECT_EQ(at(img, p.x(), p.y()), RGB(10, 200, 30));
}

TEST_F(XGridWidgetTest, ScrollBarsFollowTheFirstVisibleColumn) {
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid.SetColCount(30);
  QApplication::processEvents();
  QScrollBar* bar = grid.horizontalScrollBar();
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(grid.LeftCol(), 1);
  // With column 1 first, columns 1 to 10 fill the 200 pixels beside the header, so a page step
  // makes column 10 the first.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(grid.LeftCol(), 10);  // the last column that was visible
  EXPECT_EQ(bar->value(), grid.LeftCol());
  grid.SetLeftCol(2);
  EXPECT_EQ(bar->value(), 2);
}

TEST(DrawCellText, AlignsVerticallyAndKeepsToItsRectangle) {
  QImage img(200, 60, QImage::Format_RGB32);
  // Returns the first and last row holding dark pixels and the number of dark pixels outside x
  // 10..89, y 5..54. If nothing is drawn both rows stay -1, and the strict comparisons of the top
  // rows below fail.
  auto inkRows = [&](int vertMode, bool ellipsis, bool wordBreak = false) {
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(XGridFont(TXFont{}));
    p.setPen(Qt::black);
    DrawCellText(p, "Fortbildung Mathematik und Physik", QRect(10, 5, 80, 50), Qt::AlignLeft,
                 vertMode, ellipsis, wordBreak);
    p.end();
    int first = -1, last = -1, outside = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y).lightness() < 128) {
          if (first < 0) first = y;
          last = y;
          if (x < 10 || x >= 90 || y < 5 || y >= 55) ++outside;
        }
    return std::make_tuple(first, last, outside);
  };
  const auto [top0, bottom0, out0] = inkRows(0, true);
  const auto [top1, bottom1, out1] = inkRows(1, true);
  const auto [top2, bottom2, out2] = inkRows(2, true);
  EXPECT_LT(top0, top1);
  EXPECT_LT(top1, top2);
  // A single line at the top must end in the upper part of the rectangle, and one at the bottom
  // must reach into its lower part.
  EXPECT_LT(bottom0, 25);
  EXPECT_GT(bottom2, 40);
  EXPECT_EQ(out0 + out1 + out2, 0);
  // Word break: the lines that fit, the last cut with an ellipsis.
  const auto [topW, bottomW, outW] = inkRows(0, true, true);
  EXPECT_EQ(topW, top0);
  EXPECT_GT(bottomW, bottom0 + 10);  // more than one line
  EXPECT_EQ(outW, 0);
}

TEST(XPlannerWidget, PaintsSundaysInTheMarkColour) {
  TXPlanner planner;
  planner.SetBorderStyle(bsNone);
  planner.resize(400, 120);
  planner.SetHorzHeaderHeight(30);
  planner.SetStartDate(plannerdates::EncodeDate(2027, 3, 1));
  planner.SetStopDate(plannerdates::EncodeDate(2027, 3, 31));
  planner.SetRowCount(3);
  planner.show();
  QApplication::processEvents();
  const QImage img = planner.viewport()->grab().toImage();
  // 7 March is column 6: x 120..140, below the header.
  EXPECT_EQ(fromQColor(img.pixelColor(130, 45)), clYellow);
  // Column 5 is Saturday 6 March, which keeps the plain cell colour.
  EXPECT_EQ(fromQColor(img.pixelColor(110, 45)), clWhite);
  // A mark picture replaces the colour as a pattern.
  QImage pattern(2, 2, QImage::Format_RGB32);
  // One solid colour, so the checked pixel is red wherever the pattern's origin falls.
  pattern.fill(QColor(255, 0, 0));
  planner.SetMarkImage(pattern);
  const QImage patterned = planner.viewport()->grab().toImage();
  EXPECT_EQ(fromQColor(patterned.pixelColor(130, 45)), clRed);
  EXPECT_EQ(fromQColor(patterned.pixelColor(110, 45)), clWhite);
}

}  // namespace tessera
