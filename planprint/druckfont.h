// The font record of the print formats and screen layouts: what a stored font carries. The
// height is the stored truth (negative pixel height at 96 dots per inch); the point size is
// derived from it, so that a font read from a file is written back with the same height.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basalt/basaltstrings.h"
#include "foundation/core/colors.h"

namespace tessera {

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

inline constexpr uint8_t DEFAULT_CHARSET = 1;
// Fonts are measured at this logical resolution, whatever the screen has.
inline constexpr int FontPixelsPerInch = 96;

struct TFormatFont {
  std::string Name = "Tahoma";
  int32_t Height = -11;
  TColor Color = clWindowText;
  uint8_t Charset = DEFAULT_CHARSET;
  TFontPitch Pitch = fpDefault;
  TFontStyles Style = 0;

  TFormatFont() = default;
  TFormatFont(std::string name, int size, TFontStyles style = 0)
      : Name(std::move(name)), Style(style) {
    SetSize(size);
  }

  int Size() const { return -MulDiv(Height, 72, FontPixelsPerInch); }
  void SetSize(int points) { Height = -MulDiv(points, FontPixelsPerInch, 72); }

  bool operator==(const TFormatFont&) const = default;
};

}  // namespace tessera
