/*
 * Tests the banded FillGradient, the bitmap drawing that leaves out one colour, and the painting
 * of a parent's background behind a control. Each test paints into a small image filled with
 * magenta and then reads single pixels, so magenta means that nothing was drawn there. A painter
 * is ended, by its block or by end(), before the image is read.
 */
#include "foundation/ui/colormap.h"
#include "foundation/ui/gradients.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera;

namespace {

QImage blank(int w, int h, QColor c = Qt::magenta) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

TColor at(const QImage& img, int x, int y) { return fromQColor(img.pixelColor(x, y)); }

const TColor kBegin = RGB(0, 0, 0);
const TColor kEnd = RGB(180, 90, 255);

}  // namespace

TEST(FillGradient, BandsFollowStepsAndExtent) {
  struct Case {
    int w, h, steps;
    TFillDirection dir;
    int probe;        // coordinate along the gradient
    TColor expected;
  };
  // Halfway between the two colours: 255 / 2 = 127.5 is rounded up to 128.
  const TColor mid = RGB(90, 45, 128);
  // There are never more bands than pixels along the gradient: 96 steps on 10 pixels give 10
  // bands. Band 1 is then one ninth of the way, 180 / 9 = 20, 90 / 9 = 10 and 255 / 9 = 28.
  const Case cases[] = {
      // ten one-pixel bands from begin to end
      {5, 10, 96, fdTopToBottom, 0, kBegin},
      {5, 10, 96, fdTopToBottom, 1, RGB(20, 10, 28)},
      {5, 10, 96, fdTopToBottom, 9, kEnd},
      // three bands of 33 pixels and one pixel of the end colour
      {5, 100, 3, fdTopToBottom, 32, kBegin},
      {5, 100, 3, fdTopToBottom, 33, mid},
      {5, 100, 3, fdTopToBottom, 98, kEnd},
      {5, 100, 3, fdTopToBottom, 99, kEnd},
      // reversed: runs from the end colour, remainder in the begin colour
      {5, 100, 3, fdBottomToTop, 0, kEnd},
      {5, 100, 3, fdBottomToTop, 98, kBegin},
      {5, 100, 3, fdBottomToTop, 99, kBegin},
      {100, 5, 3, fdLeftToRight, 40, mid},
      {100, 5, 3, fdRightToLeft, 10, kEnd},
      // fewer than two steps: begin colour only
      {5, 100, 1, fdTopToBottom, 99, kBegin},
      {5, 100, 0, fdBottomToTop, 0, kBegin},
  };
  for (const auto& c : cases) {
    // Two spare pixels on each side show any painting outside the rectangle.
    QImage img = blank(c.w + 4, c.h + 4);
    {
      QPainter p(&img);
      FillGradient(p, QRect(2, 2, c.w, c.h), kBegin, c.steps, c.dir, kEnd);
    }
    const bool vertical = c.dir == fdTopToBottom || c.dir == fdBottomToTop;
    // probe counts from the rectangle's edge at 2. The other coordinate stays at 3, just inside,
    // because the colour does not change across the gradient.
    const int x = vertical ? 3 : 2 + c.probe, y = vertical ? 2 + c.probe : 3;
    EXPECT_EQ(at(img, x, y), c.expected) << c.w << "x" << c.h << " steps " << c.steps
                                         << " dir " << c.dir << " at " << c.probe;
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::magenta)) << "painted outside the rectangle";
    EXPECT_EQ(img.pixelColor(c.w + 2, c.h + 2), QColor(Qt::magenta));
  }
}

TEST(FillGradient, EmptyRectanglePaintsNothing) {
  QImage img = blank(10, 10);
  QPainter p(&img);
  // With a width of 0 the whole image must stay as it was, although the height is 5.
  FillGradient(p, QRect(2, 2, 0, 5), kBegin, 10, fdTopToBottom, kEnd);
  p.end();
  EXPECT_EQ(img, blank(10, 10));
}

TEST(FillGradient, SystemColoursComeFromThePalette) {
  QImage img = blank(4, 4);
  QPainter p(&img);
  // A single step paints the begin colour alone, so the pixel is the resolved system colour
  // without any mixing.
  FillGradient(p, QRect(0, 0, 4, 4), clBtnFace, 1, fdTopToBottom, clBlack);
  p.end();
  EXPECT_EQ(img.pixelColor(2, 2), QApplication::palette().color(QPalette::Button));
  // An offset of 300 would overflow the red byte, the lowest one; it has to stop at 255.
  EXPECT_EQ(SysColorOffset(COLOR_BTNFACE, 300, 0, 0) & 0xFF, 255);
}

TEST(DrawBitmapTransparent, LeavesOutTheTransparentColour) {
  QImage bmp(2, 2, QImage::Format_RGB32);
  bmp.setPixelColor(0, 0, Qt::red);
  bmp.setPixelColor(1, 0, Qt::white);
  bmp.setPixelColor(0, 1, Qt::blue);  // bottom left: the default transparent colour
  bmp.setPixelColor(1, 1, Qt::green);
  struct Case {
    TColor transparent;
    QColor topRight, bottomLeft;
  };
  // clNone leaves out nothing, a real colour leaves out its own pixels, and clDefault takes the
  // colour of the bottom left pixel, here blue.
  const Case cases[] = {
      {clNone, Qt::white, Qt::blue},
      {clWhite, Qt::magenta, Qt::blue},
      {clDefault, Qt::white, Qt::magenta},
  };
  for (const auto& c : cases) {
    QImage img = blank(8, 8);
    {
      QPainter p(&img);
      // Each source pixel becomes a block of 4 by 4. The probes at 1 and 6 lie inside the blocks,
      // and exact colours there rule out smoothing.
      DrawBitmapTransparent(p, bmp, c.transparent, 0, 0, 8, 8);  // stretched four times
    }
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::red)) << c.transparent;
    EXPECT_EQ(img.pixelColor(6, 1), c.topRight) << c.transparent;
    EXPECT_EQ(img.pixelColor(1, 6), c.bottomLeft) << c.transparent;
    EXPECT_EQ(img.pixelColor(6, 6), QColor(Qt::green)) << c.transparent;
  }
}

TEST(DrawBitmapTransparent, SourcePartAndDefaultSizes) {
  QImage bmp(4, 1, QImage::Format_RGB32);
  const QColor cols[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int i = 0; i < 4; ++i) bmp.setPixelColor(i, 0, cols[i]);
  QImage img = blank(6, 2);
  QPainter p(&img);
  // The source part is the single pixel at x = 2, stretched to a width of 2.
  DrawBitmapRectTransparent(p, 0, 0, 2, 1, QRect(2, 0, 1, 1), bmp, clNone);  // blue, doubled
  // A width and height of 0 mean the bitmap's own size, so it covers x 2 to 5 in row 1, with its
  // red pixel at x = 2.
  DrawBitmapTransparent(p, bmp, clRed, 2, 1, 0, 0);  // natural size, red left out
  p.end();
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(1, 0), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(2, 1), QColor(Qt::magenta));
  EXPECT_EQ(img.pixelColor(3, 1), QColor(Qt::green));
  EXPECT_EQ(img.pixelColor(5, 1), QColor(Qt::yellow));
}

TEST(DrawBitmapTransparent, MonochromeUsesWhite) {
  QImage mono(2, 1, QImage::Format_Mono);
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  mono.setPixel(0, 0, 0);
  mono.setPixel(1, 0, 1);
  QImage img = blank(2, 1);
  QPainter p(&img);
  // Red is passed as the transparent colour, yet in a monochrome bitmap the white pixel is the one
  // left out.
  DrawBitmapTransparent(p, mono, clRed, 0, 0, 0, 0);
  p.end();
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::magenta));
  EXPECT_EQ(img.pixelColor(1, 0), QColor(Qt::black));
}

TEST(PaintParentBackground, PaintsParentAndLowerSiblingsOnly) {
  QWidget parent;
  parent.resize(100, 100);
  // Without autoFillBackground a child widget would not paint its palette's window colour.
  auto solid = [](QWidget* w, QColor c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
  };
  solid(&parent, Qt::red);
  // Siblings stack in the order they are made, so this one lies under control and the one made
  // last lies above it.
  auto* below = new QWidget(&parent);
  below->setGeometry(10, 10, 20, 20);
  solid(below, Qt::green);
  auto* control = new QWidget(&parent);
  control->setGeometry(20, 20, 40, 40);
  auto* above = new QWidget(&parent);
  above->setGeometry(50, 50, 20, 20);
  solid(above, Qt::blue);
  parent.show();

  QImage img = blank(40, 40);
  {
    QPainter p(&img);
    // The image has the control's coordinates: pixel (x, y) is (x + 20, y + 20) in the parent. So
    // (35, 35) is (55, 55), which the upper sibling covers.
    PaintParentBackground(control, p);
  }
  EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::green));  // the lower sibling at (25, 25)
  EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::red));  // the parent
  EXPECT_EQ(img.pixelColor(35, 35), QColor(Qt::red));  // the upper sibling is left out
  // The mark for painting a copy must not remain on the parent or the sibling once the call is
  // over.
  EXPECT_FALSE(IsPaintingCopy(&parent));
  EXPECT_FALSE(IsPaintingCopy(below));
}

}  // namespace tessera
