/*
 * Turns a text into positioned lines, using whichever measurer is installed or handed in for
 * widths and line height. LayoutText splits at explicit breaks, wraps each line if asked, then
 * aligns and stacks the pieces. Splitting and wrapping pass string views into the caller's text,
 * and only the finished lines own copies.
 */
#include "planprint/lumentext.h"

#include <cmath>

namespace tessera {

namespace {

// Not owned: a measurer must stay alive while it is installed. Null selects the fixed one.
const TlumenTextMeasurer* installed = nullptr;

int CodePoints(std::string_view text) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Jäger" counts 5 although
  // it takes 6 bytes.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The explicit lines of the text; a final break adds none.
std::vector<std::string_view> SplitBreaks(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      out.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // An empty text still yields one empty line and so keeps one line of height, while "a\n" yields
  // just "a".
  if (start < text.size() || out.empty()) out.push_back(text.substr(start));
  return out;
}

std::string_view TrimBlanksLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Breaks one explicit line at blanks so that each piece fits the width where it can.
void WrapLine(const TlumenTextMeasurer& m, const TlumenFont& font, std::string_view line,
              int width, std::vector<std::string_view>& out) {
  constexpr auto npos = std::string_view::npos;
  std::string_view rest = line;
  while (true) {
    if (m.TextWidth(font, rest) <= width) {
      out.push_back(rest);
      return;
    }
    const std::size_t firstWord = rest.find_first_not_of(' ');
    if (firstWord == npos) {  // blanks only
      out.push_back(std::string_view());
      return;
    }
    // The end of the first word is always taken; later word ends only while they fit.
    std::size_t cut = npos;
    // At 20 per character and width 120, "ab cd ef" has word ends at 40 and 100, so "ab cd" is cut
    // off and "ef" goes round again.
    for (std::size_t pos = rest.find(' ', firstWord); pos != npos; pos = rest.find(' ', pos + 1)) {
      // Inside a run of blanks only the first one marks a word end.
      if (rest[pos - 1] == ' ') continue;
      if (cut != npos && m.TextWidth(font, rest.substr(0, pos)) > width) break;
      cut = pos;
    }
    if (cut == npos) {  // a single word stays whole
      out.push_back(rest);
      return;
    }
    out.push_back(rest.substr(0, cut));
    rest = TrimBlanksLeft(rest.substr(cut));
    // Blanks left over after the last word produce no extra line.
    if (rest.empty()) return;
  }
}

}  // namespace

double TFixedTextMeasurer::TextWidth(const TlumenFont& font, std::string_view text) const {
  return double(CodePoints(text)) * font.Size * 2;
}

double TFixedTextMeasurer::LineHeight(const TlumenFont& font) const { return font.Size * 4.0; }

const TlumenTextMeasurer& TextMeasurer() {
  static const TFixedTextMeasurer fixed;
  return installed ? *installed : fixed;
}

const TlumenTextMeasurer* InstallTextMeasurer(const TlumenTextMeasurer* measurer) {
  const TlumenTextMeasurer* old = installed;
  installed = measurer;
  return old;
}

TlumenTextBlock LayoutText(const TlumenTextMeasurer& measurer, const TlumenFont& font,
                           std::string_view text, int left, int top, int width,
                           TlumenHorzAlignment align, bool wordWrap) {
  TlumenTextBlock block;
  std::vector<std::string_view> pieces;
  for (std::string_view line : SplitBreaks(text)) {
    if (wordWrap)
      WrapLine(measurer, font, line, width, pieces);
    else
      pieces.push_back(line);
  }
  const double lineHeight = measurer.LineHeight(font);
  block.Lines.reserve(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    TlumenTextLine l;
    l.Text = std::string(pieces[i]);
    l.Width = int(std::lround(measurer.TextWidth(font, pieces[i])));
    // Rounding the product keeps errors from adding up: at a line height of 40.4 the fourth line
    // starts at 121, not at 3 * 40.
    l.Top = top + int(std::lround(double(i) * lineHeight));
    // A line wider than width sticks out: 140 in 100 starts 40 before left when right-aligned, 20
    // before it when centred.
    l.Left = align == haLeft     ? left
             : align == haRight ? left + width - l.Width
                                : left + (width - l.Width) / 2;
    block.Width = std::max(block.Width, l.Width);
    block.Lines.push_back(std::move(l));
  }
  block.Height = int(std::lround(double(pieces.size()) * lineHeight));
  return block;
}

}  // namespace tessera
