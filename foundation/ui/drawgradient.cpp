/*
 * Paints two-colour gradients in three stages. MakeGradientRamp turns the colours, shift and
 * balance into 256 pixels, MakeGradientPattern lays them out as a small bitmap of fixed size, and
 * StretchPattern scales that to the target. DrawGradient runs the stages in this order and draws
 * the result. A pattern knows only ramp indices from 0 to 255, so geometry and colour can be
 * changed apart from each other.
 */
#include "foundation/ui/drawgradient.h"

#include "foundation/ui/colormap.h"

#include <algorithm>
#include <cmath>

namespace tessera {

namespace {

// One channel of ramp entry i, going from c1 to c2. k moves the turning point: 0 gives a plain
// run, a positive k reaches c2 at entry 255 - k and runs back to c1, a negative k starts at c2,
// reaches c1 at entry -k and returns to c2. With k = 51 the peak c2 lies at entry 204 and entry
// 255 is c1 again.
int channelEntry(int c1, int c2, int k, int i) {
  const int d = c2 - c1;
  if (k == 0) return c1 + i * d / 255;
  if (k > 0) {
    // At k = 255 m is 0, but then no i is below m and the division by m is not reached.
    const int m = 255 - k;
    return i < m ? c1 + i * d / m : c1 + d * (255 - i) / k;
  }
  // Likewise at n = 255 every i takes the first branch, so 255 - n is never a zero divisor.
  const int n = -k;
  return i <= n ? c2 - i * d / n : c2 - d * (255 - i) / (255 - n);
}

// Moves one end towards the other by a percentage: with 0 and 200, a shift of 50 makes c1 100,
// while -50 makes c2 100. At 100 or -100 both ends are equal and the channel is flat.
void shiftChannels(int& c1, int& c2, int shift) {
  if (shift > 0)
    c1 += MulDiv(c2 - c1, shift, 100);
  else if (shift < 0)
    c2 += MulDiv(c2 - c1, shift, 100);
}

// The sizes match the index formulas, so that these span the ramp without leaving it: style 13 is
// 128 x 129 and its x + y ends at 127 + 128 = 255. Change a size only together with its formula.
// The style is not checked here; the caller has done that.
QSize patternSize(int style) {
  static constexpr int sizes[GradientStyleCount][2] = {
      {362, 362}, {362, 181}, {362, 181}, {181, 362}, {181, 362}, {181, 181},
      {181, 181}, {181, 181}, {181, 181}, {256, 1},   {1, 256},   {1, 512},
      {512, 1},   {128, 129}, {128, 129}, {256, 256}, {256, 256}, {129, 256},
      {129, 256}, {256, 129}, {256, 129}, {256, 256}, {256, 256}, {512, 512}};
  return {sizes[style][0], sizes[style][1]};
}

// Entry of pixel (x, y) for the patterns that are not radial.
int linearEntry(int style, int x, int y) {
  // Styles 19 and 20 are 17 and 18 with x and y exchanged, and their sizes are exchanged too.
  switch (style) {
    case 9: return x;
    case 10: return y;
    case 11: return y < 256 ? 255 - y : y - 256;
    case 12: return x < 256 ? 255 - x : x - 256;
    case 13: return x + y;
    case 14: return y - x + 127;
    case 15: return x + y <= 254 ? 255 - x - y : x + y - 255;
    case 16: return y < x ? x - y : y - x;
    case 17: return y < 128 ? 255 - y - x : y - x;
    case 18: return y < 128 ? x - y + 127 : x + y - 128;
    case 19: return x < 128 ? 255 - y - x : x - y;
    case 20: return x < 128 ? y - x + 127 : y + x - 128;
    case 21:
      if (y < 128) return x < 128 ? 255 - y - x : x - y;
      return x < 128 ? y - x : x + y - 255;
    case 22:
      if (y < 128) return x < 128 ? x - y + 128 : 383 - y - x;
      return x < 128 ? x + y - 128 : y - x + 128;
    // Style 23: the distance to the nearest edge, 0 at the border and 255 in the middle of 512 x
    // 512.
    default: return std::min({x, y, 511 - x, 511 - y});
  }
}

// Patterns 0 to 8: each distance is computed once and written to its mirrored pixels.
void paintRadial(int style, QImage& img, const std::array<std::uint32_t, 256>& ramp) {
  // Squares of 0 to 180, the offsets within one quarter. The farthest corner is sqrt(2 * 180 *
  // 180) = 254.56 away, which rounds to 255, so a quarter of 181 pixels uses the whole ramp.
  std::array<int, 181> sq;
  for (int i = 0; i <= 180; ++i) sq[i] = i * i;
  auto put = [&](int x, int y, int entry) {
    reinterpret_cast<std::uint32_t*>(img.scanLine(y))[x] = ramp[std::clamp(entry, 0, 255)];
  };
  auto dist = [&](int a, int b) { return int(std::lround(std::sqrt(double(sq[a] + sq[b])))); };
  for (int y = 0; y <= 180; ++y)
    for (int x = 0; x <= 180; ++x) {
      switch (style) {
        case 0: {  // distances from the two middle lines both ways
          const int v = dist(180 - x, 180 - y);
          // 361 - x mirrors within a width of 362: column 180 pairs with 181, and both middle
          // columns count as distance 0.
          put(x, y, v), put(361 - x, y, v), put(x, 361 - y, v), put(361 - x, 361 - y, v);
          break;
        }
        case 1: {
          const int v = dist(180 - x, y);
          put(x, y, v), put(361 - x, y, v);
          break;
        }
        case 2: {
          const int v = dist(180 - x, 180 - y);
          put(x, y, v), put(361 - x, y, v);
          break;
        }
        case 3: {
          const int v = dist(x, 180 - y);
          put(x, y, v), put(x, 361 - y, v);
          break;
        }
        case 4: {
          const int v = dist(180 - x, 180 - y);
          put(x, y, v), put(x, 361 - y, v);
          break;
        }
        // Styles 5 to 8 are single quarters with the centre in one corner: top left, top right,
        // bottom left and bottom right.
        case 5: put(x, y, dist(x, y)); break;
        case 6: put(x, y, dist(180 - x, y)); break;
        case 7: put(x, y, dist(x, 180 - y)); break;
        default: put(x, y, dist(180 - x, 180 - y)); break;
      }
    }
}

}  // namespace

std::array<std::uint32_t, 256> MakeGradientRamp(TColor color1, TColor color2, int shift,
                                                int balance) {
  shift = std::clamp(shift, -100, 100);
  balance = std::clamp(balance, -100, 100);
  int a[3] = {GetRValue(color1), GetGValue(color1), GetBValue(color1)};
  int b[3] = {GetRValue(color2), GetGValue(color2), GetBValue(color2)};
  // The shift comes first, so the balance spreads the colours already moved.
  for (int c = 0; c < 3; ++c) shiftChannels(a[c], b[c], shift);
  const int k = MulDiv(255, balance, 100);
  std::array<std::uint32_t, 256> ramp{};
  for (int i = 0; i < 256; ++i) {
    std::uint32_t px = 0xff000000u;
    for (int c = 0; c < 3; ++c) {
      const auto v = std::uint32_t(std::clamp(channelEntry(a[c], b[c], k, i), 0, 255));
      px |= v << (16 - 8 * c);  // red high, blue low: bytes blue, green, red in memory
    }
    ramp[i] = px;
  }
  return ramp;
}

QImage MakeGradientPattern(int style, const std::array<std::uint32_t, 256>& ramp) {
  if (style < 0 || style >= GradientStyleCount) return {};
  QImage img(patternSize(style), QImage::Format_RGB32);
  if (style <= 8) {
    paintRadial(style, img, ramp);
    return img;
  }
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) line[x] = ramp[std::clamp(linearEntry(style, x, y), 0, 255)];
  }
  return img;
}

QImage StretchPattern(const QImage& pattern, int w, int h) {
  if (pattern.isNull() || w <= 0 || h <= 0) return {};
  QImage out(w, h, QImage::Format_RGB32);
  const int sw = pattern.width(), sh = pattern.height();
  std::vector<int> column(w);
  // The source column is the same in every row, so it is worked out once. The 64-bit product
  // cannot overflow for large widths, and since x < w the result stays below sw.
  for (int x = 0; x < w; ++x) column[x] = int(std::int64_t(x) * sw / w);
  for (int y = 0; y < h; ++y) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(pattern.constScanLine(int(std::int64_t(y) * sh / h)));
    auto* dst = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) dst[x] = src[column[x]];
  }
  return out;
}

void DrawGradient(QPainter& canvas, const QRect& rect, TColor color1, TColor color2,
                  std::uint8_t style, std::int8_t shift, std::int8_t balance) {
  if (style >= GradientStyleCount || rect.isEmpty()) return;
  const auto ramp = MakeGradientRamp(ColorToRGB(color1), ColorToRGB(color2), shift, balance);
  const QImage stretched = StretchPattern(MakeGradientPattern(style, ramp), rect.width(),
                                          rect.height());
  canvas.drawImage(rect.topLeft(), stretched);
}

}  // namespace tessera
