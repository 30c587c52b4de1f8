/*
 * Shifts the channels of an RGB colour without wrap-around and scales integers by a ratio, with a
 * 64-bit product that cannot overflow.
 */
#include "foundation/core/colors.h"

#include <algorithm>
#include <cstdint>

namespace tessera {

TColor OffsetRGB(TColor rgb, int dr, int dg, int db) {
  auto channel = [](int v, int d) { return std::clamp(v + d, 0, 255); };
  return RGB(channel(GetRValue(rgb), dr), channel(GetGValue(rgb), dg), channel(GetBValue(rgb), db));
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  // Added to the magnitude before dividing: 7 x 1 / 2 gives (7 + 1) / 2 = 4.
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  const bool negative = (p < 0) != (c < 0);
  const std::int64_t q = ((p < 0 ? -p : p) + half) / (c < 0 ? -static_cast<std::int64_t>(c) : c);
  return static_cast<int>(negative ? -q : q);
}

}  // namespace tessera
