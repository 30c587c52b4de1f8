/*
 * Checks wildcard matching and searching on text counted in characters, and the German names of
 * keyboard shortcuts. Two of the tests are tables run through a single loop, so a new case is one
 * more row.
 */
#include "foundation/core/wildcards.h"

#include <gtest/gtest.h>

#include "foundation/core/keynames.h"

namespace tessera {

using namespace tessera;

TEST(Wildcards, MatchCoversTheWholeText) {
  struct Case { const char* text; const char* pattern; bool ignoreCase; bool match; };
  // An asterisk may stand for nothing, so "abc*" fits "abc", but "a*b*b" needs two separate b's
  // and refuses "ab". Ignoring case also makes "straße" fit "STRASSE", so the two sides may differ
  // in length.
  const Case cases[] = {
      {"Mathe", "ma*", true, true},    {"Mathe", "ma*", false, false},
      {"ab", "a*b*b", false, false},   {"abxb", "a*b*b", false, true},
      {"abc", "abc*d*", false, false}, {"abc", "abc*", false, true},
      {"ab", "ab*b", false, false},    {"", "**", false, true},
      {"", "?", false, false},         {"", "", false, true},
      {"abc", "", false, false},       {"a?c", "a?c", false, true},
      {"abc", "a?c", false, true},     {"abc", "a?", false, false},
      {"Übung", "?bung", false, true}, {"straße", "STRASSE", true, true},
      {"Deutsch LK", "*LK", false, true}, {"Deutsch GK", "*LK", false, false},
      {"x.tsr", "*.tsr", false, true}, {"plan.tsr.bak", "*.tsr", false, false},
      {"aXbYc", "a*b*c", false, true}, {"aaa", "a*a*a*a", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchWildcard(c.text, c.pattern, c.ignoreCase), c.match)
        << c.text << " ~ " << c.pattern << (c.ignoreCase ? " (ohne Groß/Klein)" : "");
}

TEST(Wildcards, PositionsAndCut) {
  // Positions count from 1 and 0 means no match; of the two matches at 2 and 5 the first is
  // reported.
  EXPECT_EQ(PosWildcard("b?d", "abcdbxd"), 2);
  EXPECT_EQ(PosWildcard("xd", "abcdbxd"), 6);
  EXPECT_EQ(PosWildcard("zz", "abc"), 0);
  EXPECT_EQ(PosWildcard("?", ""), 0);
  EXPECT_EQ(PosWildcard("c", "äbc"), 3) << "characters, not bytes";
  std::string s = "Klä*sse*";
  EXPECT_EQ(CutAtAsterisk(s), 4);
  EXPECT_EQ(s, "Klä");
  std::string none = "ohne";
  EXPECT_EQ(CutAtAsterisk(none), 0);
  EXPECT_EQ(none, "ohne");
}

TEST(KeyNames, ShortCutTexts) {
  struct Case { std::uint16_t shortCut; const char* text; };
  // With key 0 or 255 the text is empty, even though a modifier is set.
  const Case cases[] = {
      {scCtrl | 116, "Strg+F5"},
      {scShift | scCtrl | 46, "Umsch+Strg+Entf"},
      {scAlt | scShift | 'A', "Umsch+Alt+A"},
      {103, "7"},
      {135, "F24"},
      {32, "Leerzeichen"},
      {scCtrl | 38, "Strg+Nach oben"},
      {8, "Rück"},
      {scCtrl | 0, ""},
      {scCtrl | 255, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortCutText(c.shortCut), c.text) << c.shortCut;
}

}  // namespace tessera
