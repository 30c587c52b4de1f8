/*
 * Byte-level helpers for UTF-8 text that return new strings and leave their input alone. Trimming,
 * removing and unquoting compare single bytes, so the character passed to them must be ASCII. Only
 * the padding counts characters.
 */
#include "foundation/core/strtools.h"

#include "foundation/core/text.h"

namespace tessera {

std::optional<std::string> ConvertToOem(std::string_view text) { return text::toCp850(text); }

std::string RemoveChar(std::string_view text, char ch) {
  std::string out;
  for (char c : text)
    if (c != ch) out += c;
  return out;
}

std::string TrimLeadingSpaces(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string TrimTrailingSpaces(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string TrimSpaces(std::string_view text) { return TrimLeadingSpaces(TrimTrailingSpaces(text)); }

// The guard keeps a negative count from turning into a huge unsigned length.
std::string RepeatChar(char ch, int n) { return n < 1 ? std::string() : std::string(n, ch); }

std::string PadRight(char ch, std::string_view text, int width) {
  int chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "ü" (C3 BC) counts as one
  // character.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  std::string out(text);
  if (chars < width) out.append(static_cast<size_t>(width - chars), ch);
  return out;
}

std::string UnquoteText(std::string_view text, char quote) {
  if (text.empty() || text[0] != quote) return std::string(text);
  std::string out;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] != quote) {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == quote) {
      // A doubled quote yields one and both are consumed: "a""b" gives a"b. Without a closing
      // quote the rest of the text is taken.
      out += quote;
      ++i;
    } else {
      break;
    }
  }
  return out;
}

}  // namespace tessera
