/*
 * Matches text against patterns by splitting the pattern at its asterisks: the first part must fit
 * at the start, the last at the end, and the middle ones in order between them. Work is done on
 * UTF-32, so one index is one character and "?" covers a whole one.
 */
#include "foundation/core/wildcards.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string_view>
#include <vector>

namespace tessera {

namespace {

// Upper-casing can lengthen the text, since "ß" becomes "SS"; text and pattern must therefore be
// converted alike.
std::u32string ToChars(const std::string& s, bool upper) {
  auto u = icu::UnicodeString::fromUTF8(s);
  if (upper) u.toUpper(icu::Locale::getGermany());
  std::u32string out;
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) out += char32_t(u.char32At(i));
  return out;
}

bool FitsAt(std::u32string_view pattern, std::u32string_view text, size_t at) {
  if (at + pattern.size() > text.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != U'?' && pattern[i] != text[at + i]) return false;
  return true;
}

// 0-based place of the first fit at or after from; npos when none.
size_t FindFit(std::u32string_view pattern, std::u32string_view text, size_t from) {
  if (pattern.empty()) return std::u32string_view::npos;
  if (pattern.find(U'?') == std::u32string_view::npos) return text.find(pattern, from);
  // Adding on the left avoids the unsigned wrap that a subtraction would give for a pattern longer
  // than the text.
  for (size_t at = from; at + pattern.size() <= text.size(); ++at)
    if (FitsAt(pattern, text, at)) return at;
  return std::u32string_view::npos;
}

}  // namespace

bool MatchWildcard(const std::string& text, const std::string& patternIn, bool ignoreCase) {
  if (text == patternIn) return true;
  std::string pattern;
  // Runs of asterisks shrink to one, so no middle part is empty; FindFit would report an empty one
  // as not found.
  for (char c : patternIn)
    if (c != '*' || pattern.empty() || pattern.back() != '*') pattern += c;
  if (pattern == "*") return true;
  std::u32string t = ToChars(text, ignoreCase), p = ToChars(pattern, ignoreCase);
  if (t.empty() || p.empty()) return false;

  std::vector<std::u32string_view> parts;
  std::u32string_view rest(p);
  for (size_t star; (star = rest.find(U'*')) != std::u32string_view::npos;) {
    parts.push_back(rest.substr(0, star));
    rest.remove_prefix(star + 1);
  }
  parts.push_back(rest);
  if (parts.size() == 1) return t.size() == p.size() && FitsAt(p, t, 0);

  if (!FitsAt(parts.front(), t, 0)) return false;
  size_t covered = parts.front().size();
  for (size_t i = 1; i + 1 < parts.size(); ++i) {
    // Taking the leftmost fit leaves the most text for the parts that follow.
    size_t at = FindFit(parts[i], t, covered);
    if (at == std::u32string_view::npos) return false;
    covered = at + parts[i].size();
  }
  const auto& last = parts.back();
  // The length check keeps the last part from overlapping what is already covered: "ab*ba" does
  // not match "aba", as 2 + 2 exceeds 3.
  return t.size() >= covered + last.size() && FitsAt(last, t, t.size() - last.size());
}

int PosWildcard(const std::string& pattern, const std::string& text) {
  size_t at = FindFit(ToChars(pattern, false), ToChars(text, false), 0);
  return at == std::u32string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int CutAtAsterisk(std::string& s) {
  size_t star = s.find('*');
  if (star == std::string::npos) return 0;
  s.erase(star);
  // Counts characters, not bytes: "Öl*" becomes "Öl" and gives 3.
  return static_cast<int>(ToChars(s, false).size()) + 1;
}

}  // namespace tessera
