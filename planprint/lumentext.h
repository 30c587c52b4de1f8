// Measuring and breaking text for the page lists: one helper lays text out into lines, and the
// same lines are measured and painted, so that measured and painted text agree. Sizes are
// tenths of a millimetre; the program installs a measurer of the real fonts, tests a fixed one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "planprint/lumentypes.h"

namespace tessera {

class TlumenTextMeasurer {
 public:
  virtual ~TlumenTextMeasurer() = default;
  // The advance of one line of text.
  virtual double TextWidth(const TlumenFont& font, std::string_view text) const = 0;
  // The height of a line with the font's external leading.
  virtual double LineHeight(const TlumenFont& font) const = 0;
};

// Every character (UTF-8 code point) is Size * 2 wide, a line Size * 4 high: a 10 pt text of
// five characters is 100 wide and 40 high. Used by tests and when no measurer is installed.
class TFixedTextMeasurer : public TlumenTextMeasurer {
 public:
  double TextWidth(const TlumenFont& font, std::string_view text) const override;
  double LineHeight(const TlumenFont& font) const override;
};

// The installed measurer (never null); Install returns the previous one, nullptr restores
// the fixed measurer. The caller keeps ownership.
const TlumenTextMeasurer& TextMeasurer();
const TlumenTextMeasurer* InstallTextMeasurer(const TlumenTextMeasurer* measurer);

struct TlumenTextLine {
  std::string Text;
  int Left = 0, Top = 0;  // top left corner of the line
  int Width = 0;
  bool operator==(const TlumenTextLine&) const = default;
};

struct TlumenTextBlock {
  std::vector<TlumenTextLine> Lines;
  int Width = 0;   // the widest line
  int Height = 0;  // lines times line height
};

// Lays the text out from (left, top) within width: line breaks (CR LF, LF or CR) always start
// a new line; with wordWrap a line also breaks at the last blank before it would grow wider
// than width (a single word wider than width stays whole); blanks at a wrap are dropped.
// Lines are placed by the alignment within width. A final line break adds no line.
TlumenTextBlock LayoutText(const TlumenTextMeasurer& measurer, const TlumenFont& font,
                           std::string_view text, int left, int top, int width,
                           TlumenHorzAlignment align, bool wordWrap);

}  // namespace tessera
