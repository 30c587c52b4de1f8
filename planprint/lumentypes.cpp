/*
 * Builds the small value records that drawing calls take and looks up paper sizes by their Windows
 * number. The font helpers pass a font's four fields to the matching Make function and add
 * alignment and wrapping or anchoring. The paper table is built on first use and then shared by
 * all lookups.
 */
#include "planprint/lumentypes.h"

#include <algorithm>

namespace tessera {

// The braces fill the struct by position, so the order here must follow the field order in the
// header; the other Make functions depend on this as well.
TlumenTextLayout MakeTextLayout(TColor color, const std::string& fontName, int fontSize,
                                TFontStyles fontStyle, TlumenHorzAlignment horzAlign,
                                TlumenVertAlignment vertAlign, bool wordWrap) {
  return {color, fontName, fontSize, fontStyle, horzAlign, vertAlign, wordWrap};
}

TlumenTextLayout FontToTextLayout(const TlumenFont& font, TlumenHorzAlignment horzAlign,
                                  TlumenVertAlignment vertAlign, bool wordWrap) {
  return MakeTextLayout(font.Color, font.Name, font.Size, font.Style, horzAlign, vertAlign,
                        wordWrap);
}

TlumenParagraphLayout MakeParagraphLayout(TColor color, const std::string& fontName,
                                          int fontSize, TFontStyles fontStyle,
                                          TlumenHorzAlignment horzAlign, bool fromBottom) {
  return {color, fontName, fontSize, fontStyle, horzAlign, fromBottom};
}

TlumenParagraphLayout FontToParagraphLayout(const TlumenFont& font,
                                            TlumenHorzAlignment horzAlign, bool fromBottom) {
  return MakeParagraphLayout(font.Color, font.Name, font.Size, font.Style, horzAlign,
                             fromBottom);
}

// mode and style have the same type, so swapped arguments would still compile.
TlumenPenStyle MakePenStyle(TColor color, std::uint8_t mode, std::uint8_t style, int width) {
  return {color, mode, style, width};
}

TlumenBrushStyle MakeBrushStyle(TColor color, std::uint8_t style) { return {color, style}; }

// Reverses FontToTextLayout: the font comes back equal, while alignment and wrapping are lost.
// Colour is last here but first in the layouts.
TlumenFont LayoutFont(const TlumenTextLayout& layout) {
  return {layout.FontName, layout.FontSize, layout.FontStyle, layout.Color};
}

// The numbers jump from 43 to 66 and 70, so a number is not an index into the table. Inch sizes
// are converted at 254 to the inch and rounded: Letter is 8.5 * 254 = 2159 wide. Ledger, Umschlag
// B6 and US Std Fanfold are wider than high, so Width <= Height cannot be assumed.
const std::vector<TlumenPaperSize>& PaperSizeTable() {
  // Sizes as the Windows paper numbers define them, in tenths of a millimetre.
  static const std::vector<TlumenPaperSize> table = {
      {1, "Letter", 2159, 2794},
      {2, "Letter Small", 2159, 2794},
      {3, "Tabloid", 2794, 4318},
      {4, "Ledger", 4318, 2794},
      {5, "Legal", 2159, 3556},
      {6, "Statement", 1397, 2159},
      {7, "Executive", 1842, 2667},
      {8, "A3", 2970, 4200},
      {9, "A4", 2100, 2970},
      {10, "A4 Small", 2100, 2970},
      {11, "A5", 1480, 2100},
      {12, "B4 (JIS)", 2570, 3640},
      {13, "B5 (JIS)", 1820, 2570},
      {14, "Folio", 2159, 3302},
      {15, "Quarto", 2150, 2750},
      {16, "10x14", 2540, 3556},
      {17, "11x17", 2794, 4318},
      {18, "Note", 2159, 2794},
      {19, "Umschlag #9", 984, 2254},
      {20, "Umschlag #10", 1048, 2413},
      {21, "Umschlag #11", 1143, 2635},
      {22, "Umschlag #12", 1207, 2794},
      {23, "Umschlag #14", 1270, 2921},
      {24, "C-Bogen", 4318, 5588},
      {25, "D-Bogen", 5588, 8636},
      {26, "E-Bogen", 8636, 11176},
      {27, "Umschlag DL", 1100, 2200},
      {28, "Umschlag C5", 1620, 2290},
      {29, "Umschlag C3", 3240, 4580},
      {30, "Umschlag C4", 2290, 3240},
      {31, "Umschlag C6", 1140, 1620},
      {32, "Umschlag C65", 1140, 2290},
      {33, "Umschlag B4", 2500, 3530},
      {34, "Umschlag B5", 1760, 2500},
      {35, "Umschlag B6", 1760, 1250},
      {36, "Umschlag Italien", 1100, 2300},
      {37, "Umschlag Monarch", 984, 1905},
      {38, "Umschlag 6 3/4", 921, 1651},
      {39, "US Std Fanfold", 3778, 2794},
      {40, "Deutsch Std Fanfold", 2159, 3048},
      {41, "Deutsch Legal Fanfold", 2159, 3302},
      {42, "B4 (ISO)", 2500, 3530},
      {43, "Japanische Postkarte", 1000, 1480},
      {66, "A2", 4200, 5940},
      {70, "A6", 1050, 1480},
  };
  return table;
}

// Searches from the front, so 9 finds A4 with 2100 by 2970 and 44 finds nothing. The pointer leads
// into the static table and stays valid while the program runs; callers must test it for null and
// not free it.
const TlumenPaperSize* FindPaperSize(int number) {
  const auto& table = PaperSizeTable();
  auto it = std::find_if(table.begin(), table.end(),
                         [number](const TlumenPaperSize& p) { return p.Number == number; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace tessera
