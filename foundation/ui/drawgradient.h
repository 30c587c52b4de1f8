// The two-colour gradient painter of the own controls: a ramp of 256 colours between two
// colours, painted as one of 24 patterns into a small bitmap that is stretched over the target.
#pragma once

#include "foundation/core/colors.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <array>
#include <cstdint>

namespace tessera {

inline constexpr int GradientStyleCount = 24;

// The 256 ramp entries as 32-bit pixels 0xffRRGGBB. Colours must be RGB values (no system
// colours); shift and balance are percentages, taken to -100..100.
std::array<std::uint32_t, 256> MakeGradientRamp(TColor color1, TColor color2, int shift,
                                                int balance);

// The pattern bitmap of a style (its fixed size, every pixel a ramp entry); a null image for a
// style above 23.
QImage MakeGradientPattern(int style, const std::array<std::uint32_t, 256>& ramp);

// The pattern stretched to w x h by repeating or dropping pixels: target pixel (x, y) shows
// source pixel (x * sw / w, y * sh / h).
QImage StretchPattern(const QImage& pattern, int w, int h);

// Fills rect with the gradient of colour 1 and colour 2 (system colours resolved first) in
// pattern `style`; a style above 23 draws nothing.
void DrawGradient(QPainter& canvas, const QRect& rect, TColor color1, TColor color2,
                  std::uint8_t style, std::int8_t shift, std::int8_t balance);

}  // namespace tessera
