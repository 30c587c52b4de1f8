/*
 * Checks the arithmetic and choices behind drawn controls: where a button's caption and glyph
 * land, which colours a face, its gradient and a scheme get, how a path is shortened and how
 * labels, panels and swatches are measured. Inputs are plain numbers and colours, and text width
 * comes from a function that counts characters, so no window or font is needed. The tests share no
 * state and can run in any order.
 */
#include "foundation/controls/pluscontrols.h"

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera;
using namespace tessera::plus;

namespace {

TEST(PlusControls, ButtonContentForEveryLayoutAndAlignment) {
  // A 100 x 30 button, caption 40 x 14, glyph 16 x 16.
  struct Case {
    TButtonLayout layout;
    TAlignment alignment;
    int press, height;
    Point text, glyph;
  };
  // Beside each other, caption and glyph are 56 wide: centred, the glyph starts at (100 - 56) / 2
  // = 22 and the caption 16 later at 38. Stacked they are 30 high, so a height of 9 gives -21 / 2
  // = -10 for the glyph and 6 for the caption. A press offset of 1 moves both by one pixel right
  // and down.
  const Case cases[] = {
      {blGlyphLeft, taLeftJustify, 0, 30, {20, 8}, {4, 7}},
      {blGlyphLeft, taRightJustify, 0, 30, {56, 8}, {40, 7}},
      {blGlyphLeft, taCenter, 0, 30, {38, 8}, {22, 7}},
      {blGlyphLeft, taLeftJustify, 1, 30, {21, 9}, {5, 8}},
      {blGlyphRight, taLeftJustify, 0, 30, {4, 8}, {44, 7}},
      {blGlyphRight, taRightJustify, 0, 30, {40, 8}, {80, 7}},
      {blGlyphRight, taCenter, 0, 30, {22, 8}, {62, 7}},
      {blGlyphRight, taCenter, 1, 30, {23, 9}, {63, 8}},
      {blGlyphTop, taLeftJustify, 0, 30, {4, 16}, {4, 0}},
      {blGlyphTop, taRightJustify, 0, 30, {56, 16}, {80, 0}},
      {blGlyphTop, taCenter, 0, 30, {30, 16}, {42, 0}},
      {blGlyphTop, taCenter, 0, 9, {30, 6}, {42, -10}},  // halves truncate towards zero
      {blGlyphBottom, taLeftJustify, 0, 30, {4, 0}, {4, 14}},
      {blGlyphBottom, taRightJustify, 1, 30, {57, 1}, {81, 15}},
      {blGlyphBottom, taCenter, 0, 40, {30, 5}, {42, 19}},
  };
  for (const auto& c : cases) {
    auto got = PlaceButtonContent(100, c.height, 40, 14, 16, 16, c.layout, c.alignment, c.press);
    EXPECT_EQ(got.text, c.text) << c.layout << "/" << c.alignment << " #" << (&c - cases);
    EXPECT_EQ(got.glyph, c.glyph) << c.layout << "/" << c.alignment << " #" << (&c - cases);
  }
}

TEST(PlusControls, CaptionGlyphsAndPressOffset) {
  EXPECT_EQ(ButtonCaption("OK", true, blGlyphLeft), "  OK");
  EXPECT_EQ(ButtonCaption("OK", true, blGlyphTop), "OK  ");
  EXPECT_EQ(ButtonCaption("", true, blGlyphRight), "");
  EXPECT_EQ(ButtonCaption("OK", false, blGlyphLeft), "OK");
  EXPECT_EQ(NumGlyphsOf(32, 16), 2);
  // A zero height must give 0 instead of a division by zero.
  EXPECT_EQ(NumGlyphsOf(16, 0), 0);
  EXPECT_EQ(PressOffset(true, bsNormal), 1);
  EXPECT_EQ(PressOffset(true, bsEncarta), 0);
  EXPECT_EQ(PressOffset(false, bsModern), 0);
}

TEST(PlusControls, FaceColourByState) {
  EXPECT_EQ(FaceColor(clRed, clBlue, clGreen, false, false), clRed);
  EXPECT_EQ(FaceColor(clRed, clBlue, clGreen, true, false), clBlue);
  EXPECT_EQ(FaceColor(clRed, clBlue, clGreen, true, true), clGreen);
  // clNone means the state has no colour of its own, so the choice falls back to the first colour.
  EXPECT_EQ(FaceColor(clRed, clNone, clNone, true, true), clRed);
}

TEST(PlusControls, ModernBandsRunFromOneColourToTheOther) {
  // The 62 rows from 2 to 64 advance by 62 / 31 = 2 per band, so band 31 would start at 64 and is
  // left out. A height of 3 overlaps the next band by one row.
  auto bands = ModernBands(2, 64, RGB(0, 0, 0), RGB(31, 62, 255));
  ASSERT_EQ(bands.size(), 31u);  // the 32nd band starts at the bottom
  EXPECT_EQ(bands.front().top, 2);
  EXPECT_EQ(bands.front().height, 3);
  EXPECT_EQ(bands.front().color, RGB(0, 0, 0));
  EXPECT_EQ(bands[30].top, 2 + 62 * 30 / 31);
  // Channels are rounded, not cut: 255 * 30 / 31 is 246.8 and becomes 247.
  EXPECT_EQ(bands[30].color, RGB(30, 60, 247));
  // Band 30 starts at 62, where the usual height of 3 would end at 65, so its height has to be
  // clipped.
  for (const auto& b : bands) EXPECT_LE(b.top + b.height, 64);
}

TEST(PlusControls, ColourSchemes) {
  auto same = [](TColor c) { return c; };
  auto face = [](int dr, int dg, int db) { return OffsetRGB(RGB(240, 240, 240), dr, dg, db); };
  auto blue = SchemeOf(csBlue, same, face, RGB(0, 120, 215));
  EXPECT_EQ(blue.Color, 0xFF8000);
  EXPECT_EQ(blue.LightColor, 0xFFFF00);
  EXPECT_EQ(blue.ShadowColor, 0xFF0000);
  EXPECT_EQ(blue.ColorWhenDown, clNone);
  EXPECT_EQ(blue.Style, bsModern);
  auto net = SchemeOf(csNET, same, face, 0);
  EXPECT_EQ(net.HotTrackColor, RGB(255, 255, 255));  // capped at 255
  auto flat = SchemeOf(csUltraFlat, same, face, RGB(0, 120, 215));
  EXPECT_EQ(flat.HotTrackColor, RGB(172, 255, 255));
  EXPECT_EQ(flat.LightColor, clBtnShadow);
  EXPECT_EQ(SchemeOf(csStandard, same, face, 0).Style, bsNormal);
}

// One unit per character, as a fixed-pitch font would measure.
int characters(const std::string& s) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the three bytes of "…"
  // count as one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(PlusControls, PathEllipsisKeepsTheFileName) {
  const std::string path = "/home/planer/Schule/Stundenplan.tsr";  // 35 characters
  struct Case { int width; const char* shown; };
  // Folders go from the one next to the name backwards. Without "Schule" the text has 30
  // characters, which serves widths 34 to 30; at 29 "planer" goes too and leaves 23.
  const Case cases[] = {
      {35, "/home/planer/Schule/Stundenplan.tsr"},
      {34, "/home/planer/…/Stundenplan.tsr"},
      {30, "/home/planer/…/Stundenplan.tsr"},
      {29, "/home/…/Stundenplan.tsr"},
      {18, "/…/Stundenplan.tsr"},
      {17, "…/Stundenplan.tsr"},
      {5, "…/Stundenplan.tsr"},  // the name stays even when it does not fit
  };
  for (const Case& c : cases)
    EXPECT_EQ(ElidePath(path, c.width, characters), c.shown) << c.width;
  EXPECT_EQ(ElidePath("Stundenplan.tsr", 4, characters), "Stundenplan.tsr");
  // The result has 11 characters but 13 bytes, so a width of 12 holds it only if characters are
  // measured.
  EXPECT_EQ(ElidePath("/Übungsräume/Plan.tsr", 12, characters), "/…/Plan.tsr");
}

TEST(PlusControls, LabelPanelAndSwatchGeometry) {
  EXPECT_EQ(LabelTextTop(tlTop, 40, 15), 0);
  EXPECT_EQ(LabelTextTop(tlCenter, 40, 15), 12);
  EXPECT_EQ(LabelTextTop(tlBottom, 40, 15), 25);
  // Two bevels of 2 and a border of 3 make 7; a bvNone side adds nothing.
  EXPECT_EQ(PanelInset(bvRaised, bvLowered, 2, 3), 7);
  EXPECT_EQ(PanelInset(bvRaised, bvNone, 1, 0), 1);
  EXPECT_EQ(PanelInset(bvNone, bvNone, 1, 0), 0);
  EXPECT_EQ(ColorSwatchSize(80, 25, true), (Size{13, 13}));
  EXPECT_EQ(ColorSwatchSize(80, 25, false), (Size{68, 13}));
}

}  // namespace

}  // namespace tessera
