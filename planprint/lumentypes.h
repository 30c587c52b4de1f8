// The value types of the print library: alignments, metrics, orientation and duplex, the
// layouts and pen and brush records handed to the drawing operations, rectangles in tenths of
// a millimetre, and the table of the Windows paper numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basalt/basaltstrings.h"
#include "foundation/core/colors.h"

namespace tessera {

enum TlumenHorzAlignment : std::uint8_t { haLeft, haCenter, haRight };
enum TlumenVertAlignment : std::uint8_t { vaTop, vaCenter, vaBottom };
enum TlumenMetrics : std::uint8_t { pmPrinterDevice, pmLogical };
enum TlumenOrientation : std::uint8_t { ortPortrait, ortLandscape };
enum TlumenDuplex : std::uint8_t { dupSimplex, dupHorizontal, dupVertical };

// Pen modes in the platform's order; the library always draws with pmCopy.
enum TlumenPenMode : std::uint8_t { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy,
                                    pmMergePenNot, pmMaskPenNot, pmMergeNotPen, pmMaskNotPen,
                                    pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };
enum TlumenPenStyleKind : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot,
                                         psClear, psInsideFrame };
enum TlumenBrushStyleKind : std::uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical,
                                           bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// A font as the host hands it over: name, size in points, style and colour.
struct TlumenFont {
  std::string Name = "Arial";
  int Size = 10;
  TFontStyles Style = 0;
  TColor Color = clBlack;
  bool operator==(const TlumenFont&) const = default;
};

struct TlumenTextLayout {
  TColor Color = clBlack;
  std::string FontName;
  int FontSize = 10;
  TFontStyles FontStyle = 0;
  TlumenHorzAlignment HorzAlign = haLeft;
  TlumenVertAlignment VertAlign = vaTop;
  bool WordWrap = false;
  bool operator==(const TlumenTextLayout&) const = default;
};

struct TlumenParagraphLayout {
  TColor Color = clBlack;
  std::string FontName;
  int FontSize = 10;
  TFontStyles FontStyle = 0;
  TlumenHorzAlignment HorzAlign = haLeft;
  bool FromBottom = false;
};

struct TlumenPenStyle {
  TColor Color = clBlack;
  std::uint8_t Mode = pmCopy;
  std::uint8_t Style = psSolid;
  int Width = 1;  // printer pixels, never converted
  bool operator==(const TlumenPenStyle&) const = default;
};

struct TlumenBrushStyle {
  TColor Color = clWhite;
  std::uint8_t Style = bsSolid;
  bool operator==(const TlumenBrushStyle&) const = default;
};

TlumenTextLayout MakeTextLayout(TColor color, const std::string& fontName, int fontSize,
                                TFontStyles fontStyle, TlumenHorzAlignment horzAlign,
                                TlumenVertAlignment vertAlign, bool wordWrap);
TlumenTextLayout FontToTextLayout(const TlumenFont& font, TlumenHorzAlignment horzAlign,
                                  TlumenVertAlignment vertAlign, bool wordWrap);
TlumenParagraphLayout MakeParagraphLayout(TColor color, const std::string& fontName,
                                          int fontSize, TFontStyles fontStyle,
                                          TlumenHorzAlignment horzAlign, bool fromBottom);
TlumenParagraphLayout FontToParagraphLayout(const TlumenFont& font,
                                            TlumenHorzAlignment horzAlign, bool fromBottom);
TlumenPenStyle MakePenStyle(TColor color, std::uint8_t mode, std::uint8_t style, int width);
TlumenBrushStyle MakeBrushStyle(TColor color, std::uint8_t style);

// The font of a text layout.
TlumenFont LayoutFont(const TlumenTextLayout& layout);

// The heading of a table or grid on a page it continues on.
inline std::string ContinuedHeading(const std::string& heading) {
  return heading + " (Fortsetzung)";
}

// Left, top, right, bottom.
struct TlumenRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TlumenRect&) const = default;
};

inline TlumenRect MakeRect(int left, int top, int right, int bottom) {
  return {left, top, right, bottom};
}

// One Windows paper number with its size in tenths of a millimetre (portrait sense).
struct TlumenPaperSize {
  int Number = 0;
  const char* Name = "";
  int Width = 0, Height = 0;
};

inline constexpr int DMPAPER_LETTER = 1;
inline constexpr int DMPAPER_EXECUTIVE = 7;
inline constexpr int DMPAPER_A3 = 8;
inline constexpr int DMPAPER_A4 = 9;
inline constexpr int DMPAPER_A5 = 11;
inline constexpr int DMPAPER_USER = 256;

// The known paper numbers, in number order.
const std::vector<TlumenPaperSize>& PaperSizeTable();
// The entry of a number; nullptr for unknown numbers and for the user-defined size.
const TlumenPaperSize* FindPaperSize(int number);

}  // namespace tessera
