/*
 * Tests the gradient code from the inside out: MakeGradientRamp turns two colours, a shift and a
 * balance into 256 colours, MakeGradientPattern lays a ramp out as an image of a fixed size for
 * each style, and DrawGradient stretches such a pattern over a rectangle. The painting tests
 * compare pixels with entries of a ramp built from the same colours, so they lean on the ramp
 * tests. Drawing goes to a QImage filled with magenta, which shows up wherever nothing was
 * painted.
 */
#include "foundation/ui/colormap.h"
#include "foundation/ui/drawgradient.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace tessera {

namespace {

const TColor kC1 = RGB(10, 200, 40);
const TColor kC2 = RGB(250, 0, 120);

// Ramp entries are 32-bit pixels in QImage's order with an alpha byte on top. Going through QColor
// drops the alpha and gives the TColor form that RGB() and gradientPixel use, so the values can be
// compared directly.
TColor entry(const std::array<std::uint32_t, 256>& ramp, int i) {
  return fromQColor(QColor::fromRgb(ramp[i]));
}

TColor gradientPixel(const QImage& img, int x, int y) { return fromQColor(img.pixelColor(x, y)); }

QImage paint(int w, int h, TColor c1, TColor c2, int style, int shift = 0, int balance = 0) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter p(&img);
  DrawGradient(p, QRect(0, 0, w, h), c1, c2, std::uint8_t(style), std::int8_t(shift),
               std::int8_t(balance));
  return img;
}

}  // namespace

TEST(GradientRamp, ShiftAndBalanceBendTheRamp) {
  struct Case {
    int shift, balance, index;
    TColor expected;
  };
  // Inner entries are a straight mix with integer division. Entry 128 of the plain ramp is 10 +
  // 120, 200 - 100 and 40 + 40, that is RGB(130, 100, 80).
  const Case cases[] = {
      {0, 0, 0, kC1},
      {0, 0, 255, kC2},
      {0, 0, 128, RGB(10 + 128 * 240 / 255, 200 - 128 * 200 / 255, 40 + 128 * 80 / 255)},
      // shift 100: colour 1 moves onto colour 2, the fill is plain colour 2
      {100, 0, 0, kC2},
      {100, 0, 255, kC2},
      {-100, 0, 0, kC1},
      {-100, 0, 255, kC1},
      // balance +-100: the reversed plain ramp
      {0, 100, 0, kC2},
      {0, 100, 255, kC1},
      {0, -100, 0, kC2},
      {0, -100, 255, kC1},
      // balance 50: k = 128, colour 2 at 127, back to colour 1 at 255
      {0, 50, 0, kC1},
      {0, 50, 127, kC2},
      {0, 50, 255, kC1},
      // balance -50: k = -128, colour 1 at 128, colour 2 at both ends
      {0, -50, 0, kC2},
      {0, -50, 128, kC1},
      {0, -50, 255, kC2},
  };
  for (const Case& c : cases) {
    const auto ramp = MakeGradientRamp(kC1, kC2, c.shift, c.balance);
    EXPECT_EQ(entry(ramp, c.index), c.expected)
        << "shift " << c.shift << " balance " << c.balance << " entry " << c.index;
  }
}

TEST(GradientRamp, HalfShiftMovesColourOneHalfway) {
  // A shift of 50 starts the ramp halfway to colour 2 and leaves its end alone: 0 to 200 starts at
  // 100, 0 to 100 at 50.
  const auto ramp = MakeGradientRamp(RGB(0, 0, 0), RGB(200, 100, 51), 50, 0);
  EXPECT_EQ(entry(ramp, 0), RGB(100, 50, 26));  // MulDiv rounds 25.5 up
  EXPECT_EQ(entry(ramp, 255), RGB(200, 100, 51));
}

TEST(GradientRamp, ValuesOutsideTheirRangeStayInsideTheRamp) {
  // These are balances, not shifts: the two ends of the int8 that DrawGradient takes, and the
  // first values past 100 on either side.
  for (int v : {-128, 127, 101, -101}) {
    const auto ramp = MakeGradientRamp(kC1, kC2, 0, v);
    // Tests no particular colour, only that each of the 256 entries was filled with an opaque
    // pixel.
    for (std::uint32_t px : ramp) EXPECT_EQ(px >> 24, 0xffu);
  }
}

TEST(GradientPattern, FixedSizesAndWhereTheColoursLie) {
  // With shift and balance 0, entry 0 is colour 1 and entry 255 colour 2, so rampIndex in the
  // table tells how far a pixel lies from colour 1.
  const auto ramp = MakeGradientRamp(kC1, kC2, 0, 0);
  struct Case {
    int style, w, h;
    int x, y;
    int rampIndex;
  };
  // Round patterns use the distance from their centre as the index: style 5 at (3, 4) gives 5, and
  // the corner of style 0, 180 and 181 pixels from its centre, gives 255. Linear ones use the
  // coordinate, so style 9 at x = 77 gives 77. The mirrored style 11 has colour 1 at row 255 and
  // colour 2 at rows 0 and 511.
  const Case cases[] = {
      {0, 362, 362, 180, 181, 0},   {0, 362, 362, 0, 0, 255},   {1, 362, 181, 181, 0, 0},
      {1, 362, 181, 0, 180, 255},   {2, 362, 181, 180, 180, 0}, {3, 181, 362, 0, 181, 0},
      {4, 181, 362, 180, 180, 0},   {5, 181, 181, 0, 0, 0},     {6, 181, 181, 180, 0, 0},
      {7, 181, 181, 0, 180, 0},     {8, 181, 181, 180, 180, 0}, {8, 181, 181, 0, 0, 255},
      {5, 181, 181, 3, 4, 5},       {9, 256, 1, 77, 0, 77},     {10, 1, 256, 0, 200, 200},
      {11, 1, 512, 0, 255, 0},      {11, 1, 512, 0, 0, 255},    {11, 1, 512, 0, 511, 255},
      {12, 512, 1, 256, 0, 0},      {13, 128, 129, 127, 128, 255}, {14, 128, 129, 127, 0, 0},
      {15, 256, 256, 0, 255, 0},    {15, 256, 256, 255, 255, 255}, {16, 256, 256, 9, 9, 0},
      {16, 256, 256, 255, 0, 255},  {17, 129, 256, 128, 127, 0}, {18, 129, 256, 0, 127, 0},
      {19, 256, 129, 127, 128, 0},  {20, 256, 129, 128, 0, 0},   {21, 256, 256, 127, 127, 1},
      {21, 256, 256, 0, 0, 255},    {22, 256, 256, 0, 127, 1},   {22, 256, 256, 128, 0, 255},
      {23, 512, 512, 0, 300, 0},    {23, 512, 512, 255, 256, 255},
  };
  for (const Case& c : cases) {
    const QImage img = MakeGradientPattern(c.style, ramp);
    // Stops on a wrong size, since the probe after it could then lie outside the image.
    ASSERT_EQ(img.size(), QSize(c.w, c.h)) << "style " << c.style;
    EXPECT_EQ(gradientPixel(img, c.x, c.y), entry(ramp, c.rampIndex))
        << "style " << c.style << " at " << c.x << "," << c.y;
  }
  // The table's styles run from 0 to 23, so 24 is the first unknown one and yields a null image.
  EXPECT_TRUE(MakeGradientPattern(24, ramp).isNull());
}

TEST(DrawGradient, EqualColoursFillPlainInEveryPattern) {
  const TColor c = RGB(12, 34, 56);
  for (int style = 0; style < GradientStyleCount; ++style) {
    // The size matches none of the patterns, so every style has to be stretched. With equal
    // colours the ramp is flat, and a differing pixel means a gap or a wrong colour.
    const QImage img = paint(37, 23, c, c, style);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        ASSERT_EQ(gradientPixel(img, x, y), c) << "style " << style << " at " << x << "," << y;
  }
}

TEST(DrawGradient, StretchRepeatsOrDropsRows) {
  const auto ramp = MakeGradientRamp(kC1, kC2, 0, 0);
  // Style 10 is one pixel wide and 256 high, with row y holding entry y. Squeezed to 20 rows, row
  // 19 takes entry 19 * 256 / 20 = 243.
  const QImage small = paint(4, 20, kC1, kC2, 10);
  EXPECT_EQ(gradientPixel(small, 2, 0), kC1);
  EXPECT_EQ(gradientPixel(small, 2, 19), entry(ramp, 19 * 256 / 20));  // near colour 2
  EXPECT_NE(gradientPixel(small, 2, 19), kC1);

  // At twice the pattern's height each entry must fill exactly two rows, without blending between
  // neighbours.
  const QImage tall = paint(3, 512, kC1, kC2, 10);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(gradientPixel(tall, 1, 2 * i), entry(ramp, i)) << i;
    ASSERT_EQ(gradientPixel(tall, 1, 2 * i + 1), entry(ramp, i)) << i;
  }
}

TEST(DrawGradient, PaintsOnlyItsRectangleAndResolvesSystemColours) {
  QPalette pal = QApplication::palette();
  const QColor face = pal.color(QPalette::Button);
  QImage img(30, 30, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter p(&img);
    DrawGradient(p, QRect(5, 6, 10, 10), clBtnFace, clBtnFace, 10, 0, 0);
    DrawGradient(p, QRect(20, 20, 5, 5), kC1, kC2, 24, 0, 0);  // no such pattern
  }
  // The rectangle covers x 5 to 14 and y 6 to 15. The first two probes are its opposite corners,
  // the next two lie just outside it.
  EXPECT_EQ(img.pixelColor(5, 6).rgb(), face.rgb());
  EXPECT_EQ(img.pixelColor(14, 15).rgb(), face.rgb());
  EXPECT_EQ(img.pixelColor(4, 6), QColor(Qt::magenta));
  EXPECT_EQ(img.pixelColor(15, 15), QColor(Qt::magenta));
  // Inside the second rectangle: an unknown style leaves the background as it was.
  EXPECT_EQ(img.pixelColor(22, 22), QColor(Qt::magenta));
}

}  // namespace tessera
