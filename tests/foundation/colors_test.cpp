/*
 * Checks colour packing and channel access, the clamped channel offset and the rounding of MulDiv
 * against fixed values.
 */
#include "foundation/core/colors.h"

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera;

TEST(Colors, ChannelsSitRedLowBlueHigh) {
  const TColor c = RGB(0x12, 0x34, 0x56);
  EXPECT_EQ(c, 0x563412);
  EXPECT_EQ(GetRValue(c), 0x12);
  EXPECT_EQ(GetGValue(c), 0x34);
  EXPECT_EQ(GetBValue(c), 0x56);
  EXPECT_EQ(clBlue, RGB(0, 0, 255));
}

TEST(Colors, TopByteFFNamesASystemColour) {
  EXPECT_TRUE(IsSystemColor(clBtnFace));
  EXPECT_EQ(SystemColorIndex(clBtnFace), COLOR_BTNFACE);
  EXPECT_EQ(clBtnFace, -16777201);  // as stored in options: signed decimal
  EXPECT_FALSE(IsSystemColor(clWhite));
  EXPECT_FALSE(IsSystemColor(clNone));
  EXPECT_FALSE(IsSystemColor(clDefault));
}

TEST(Colors, OffsetKeepsChannelsInRange) {
  // 250 + 10 stops at 255 and 10 - 20 stops at 0, so no channel carries into its neighbour.
  EXPECT_EQ(OffsetRGB(RGB(250, 10, 100), 10, -20, 5), RGB(255, 0, 105));
}

TEST(Colors, MulDivRoundsHalvesAwayFromZero) {
  struct Case { int a, b, c, expected; };
  // 1 * 255 / 2 = 127.5 gives 128 and its negative twin -128; a zero divisor gives -1 instead of a
  // trap.
  const Case cases[] = {{1, 255, 2, 128}, {1, -255, 2, -128}, {2, 255, 9, 57},
                        {9, 255, 9, 255}, {1, 1, 3, 0},       {5, 7, 0, -1}};
  for (const auto& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "," << k.b;
}

}  // namespace tessera
