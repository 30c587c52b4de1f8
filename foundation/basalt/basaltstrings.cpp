/*
 * Searches, splits and trims strings by lists of characters, and builds on that a text form for
 * fonts and a comparison of dotted version numbers. SplitAtAnyChar is the common step: the font
 * and version readers call it repeatedly, each time taking the head and carrying on with the rest.
 * Number then decides whether a part counts as numeric, and callers replace a refused part with a
 * default instead of failing. The wait cursor at the end keeps no state here and forwards to
 * shared functions.
 */
#include "foundation/basalt/basaltstrings.h"

#include <algorithm>
#include <fmt/printf.h>

#include "foundation/core/text.h"
#include "foundation/core/userservices.h"

namespace tessera {

namespace {
// A NUL character never matches, even when chars contains one. ContainsChar does not make this
// exception.
bool In(char c, std::string_view chars) { return c != '\0' && chars.find(c) != std::string_view::npos; }
}  // namespace

// The result is 1-based so that 0 can mean "none": "a.b" searched for "." gives 2.
int IndexOfAnyChar(std::string_view text, std::string_view chars) {
  for (size_t i = 0; i < text.size(); ++i)
    if (In(text[i], chars)) return static_cast<int>(i) + 1;
  return 0;
}

int LastIndexOfAnyChar(std::string_view text, std::string_view chars) {
  for (size_t i = text.size(); i > 0; --i)
    if (In(text[i - 1], chars)) return static_cast<int>(i);
  return 0;
}

void SplitAtAnyChar(std::string_view text, std::string_view chars, std::string& rest,
                    std::string& head) {
  int at = IndexOfAnyChar(text, chars);
  // Without a separator the whole text becomes head and rest is emptied, which is how loops over
  // the rest come to an end.
  if (at == 0) {
    head = text;
    rest.clear();
    return;
  }
  head = text.substr(0, static_cast<size_t>(at - 1));
  // at is 1-based, so as a 0-based offset it already points behind the separator: "a,b" gives at =
  // 2, head "a" and rest "b".
  rest = text.substr(static_cast<size_t>(at));
}

bool ContainsChar(char c, std::string_view text) { return text.find(c) != std::string_view::npos; }

// Cuts where TrimRightChars cuts, so the two results joined give text again.
std::string ExtractTrailingChars(std::string_view text, std::string_view chars) {
  size_t start = text.size();
  while (start > 0 && In(text[start - 1], chars)) --start;
  return std::string(text.substr(start));
}

std::string DefaultIfEmpty(std::string_view text, std::string_view defaultText) {
  return std::string(text.empty() ? defaultText : text);
}

std::string JoinNonEmpty(std::string_view a, std::string_view b, std::string_view separator) {
  std::string out(a);
  if (!a.empty() && !b.empty()) out += separator;
  out += b;
  return out;
}

// index is 1-based: "abcdef" with index 2 and count 3 gives "aef". An index outside the text or a
// count below 1 returns it unchanged, and a count past the end deletes up to the end.
std::string DeletedCopy(std::string_view text, int index, int count) {
  std::string out(text);
  if (index < 1 || count < 1 || static_cast<size_t>(index) > out.size()) return out;
  out.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  return out;
}

std::string RemoveChars(std::string_view text, std::string_view chars) {
  std::string out;
  for (char c : text)
    if (!In(c, chars)) out += c;
  return out;
}

std::string TrimRightChars(std::string_view text, std::string_view chars) {
  size_t end = text.size();
  while (end > 0 && In(text[end - 1], chars)) --end;
  return std::string(text.substr(0, end));
}

std::string TrimLeftChars(std::string_view text, std::string_view chars) {
  size_t start = 0;
  while (start < text.size() && In(text[start], chars)) ++start;
  return std::string(text.substr(start));
}

std::string TrimChars(std::string_view text, std::string_view chars) {
  return TrimLeftChars(TrimRightChars(text, chars), chars);
}

// --- fonts -------------------------------------------------------------------------------------

namespace {

struct StyleName { TFontStyle style; const char* name; };
// The table order is the order in which FontStylesToText writes the names.
constexpr StyleName kStyleNames[] = {
    {fsBold, "Bold"}, {fsItalic, "Italic"}, {fsUnderline, "Underline"}, {fsStrikeOut, "StrikeOut"}};

std::string Trimmed(std::string_view s) { return TrimChars(s, " "); }

// Splits off the part up to the next "," or ";".
std::string NextPart(std::string& rest) {
  // tail keeps the output apart from rest, which SplitAtAnyChar is still reading through a view.
  std::string head, tail;
  SplitAtAnyChar(rest, ",;", tail, head);
  rest = tail;
  return head;
}

// Takes decimal text, or hexadecimal after "$": "$FF" gives 255. Empty text, more than 16
// characters after the "$", and values that do not fit a long long give nullopt.
std::optional<long long> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  bool hex = text[0] == '$';
  std::string digits = hex ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  try {
    size_t pos = 0;
    long long v = std::stoll(digits, &pos, hex ? 16 : 10);
    // stoll stops at the first character it can't use, so "12px" would otherwise pass as 12.
    if (pos != digits.size()) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string FontStylesToText(TFontStyles styles) {
  std::string out = "[";
  for (const auto& s : kStyleNames) {
    if (!(styles & s.style)) continue;
    // The size is 1 while only the bracket is there, so the first name gets no comma: fsBold |
    // fsUnderline gives "[Bold,Underline]".
    if (out.size() > 1) out += ",";
    out += s.name;
  }
  return out + "]";
}

TFontStyles TextToFontStyles(std::string_view text) {
  // Brackets are stripped only at the very ends, so outer spaces must already be gone, as
  // TextToFont sees to. Unknown names are ignored, and an empty part ends the reading.
  std::string rest = Trimmed(TrimChars(text, "[()]"));
  TFontStyles styles = 0;
  while (!rest.empty()) {
    std::string part = Trimmed(NextPart(rest));
    if (part.empty()) break;
    for (const auto& s : kStyleNames)
      if (text::sameAscii(part, s.name)) styles |= s.style;
  }
  return styles;
}

std::string FontToText(const FontDescription& font) {
  return fmt::sprintf("%s, %d, $%X, %s", font.Name, font.Size, font.Color,
                      FontStylesToText(font.Style));
}

FontDescription TextToFont(std::string_view text, FontDescription font) {
  std::string rest(text);
  std::string name = Trimmed(NextPart(rest));
  std::string size = Trimmed(NextPart(rest));
  std::string color = Trimmed(NextPart(rest));
  // The style takes all that is left instead of another NextPart, because its list has commas of
  // its own: "Sans, 9, $FF, [Bold,Italic]" leaves "[Bold,Italic]" here.
  std::string style = Trimmed(rest);
  if (!name.empty()) font.Name = name;
  if (auto v = Number(size); v && *v >= INT32_MIN && *v <= INT32_MAX) font.Size = static_cast<int>(*v);
  // Negative numbers are let through and wrap to 32 bits, so -1 becomes $FFFFFFFF.
  if (auto v = Number(color); v && *v >= INT32_MIN && *v <= UINT32_MAX)
    font.Color = static_cast<std::uint32_t>(*v);
  // "[]" is not empty and clears the styles, while a missing part keeps those of font.
  if (!style.empty()) font.Style = TextToFontStyles(style);
  return font;
}

// --- versions ----------------------------------------------------------------------------------

int CompareVersion(std::string_view a, std::string_view b) {
  std::string restA(a), restB(b);
  auto field = [](std::string& rest) {
    std::string head, tail;
    SplitAtAnyChar(rest, ".", tail, head);
    rest = tail;
    auto v = Number(Trimmed(head));
    // A field that is missing, negative, not a number or written with "$" counts as 0, so "1.2"
    // equals "1.2.0".
    return v && *v >= 0 && *v <= INT32_MAX && head.find('$') == std::string::npos ? *v : 0LL;
  };
  for (int i = 0; i < 4; ++i) {
    long long fa = field(restA), fb = field(restB);
    // The first unequal field decides, by number and not by text: "1.10" against "1.9" gives 10 -
    // 9 = 1.
    if (fa != fb) return static_cast<int>(std::clamp(fa - fb, -(1LL << 31), (1LL << 31) - 1));
  }
  return 0;
}

// --- wait cursor -------------------------------------------------------------------------------

void TBasaltWaitCursor::BeginWait() { BeginWaitCursor(); }
void TBasaltWaitCursor::EndWait() { EndWaitCursor(); }
int TBasaltWaitCursor::Level() const { return WaitCursorLevel(); }

TBasaltWaitCursor& WaitCursor() {
  // Created on the first call, and only once even if several threads make that call together.
  static TBasaltWaitCursor cursor;
  return cursor;
}

}  // namespace tessera
