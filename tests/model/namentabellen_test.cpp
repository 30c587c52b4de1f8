/*
 * Pins the fixed name tables, the text helpers built around them and the translation of old
 * numeric codes. The tests share no state. In the day-name test one TEigenschaft carries the
 * setting that decides which weekday day 1 of the plan is, so the order of its checks matters.
 * Elsewhere a wrong input is answered with an empty text, a zero or "#", and the tests hold those
 * answers fast.
 */
#include "model/namentabellen.h"

#include <gtest/gtest.h>

#include "model/altcodes.h"
#include "model/eigenschaften.h"

namespace tessera {

using namespace namen;

TEST(Namentabellen, Tables) {
  EXPECT_EQ(KategorieNamen.size(), 33u);
  EXPECT_EQ(NameAt(KategorieNamen, 24), "Französisch");
  EXPECT_EQ(StandardUnterrichtsarten.size(), 28u);
  EXPECT_EQ(NameAt(StandardUnterrichtsarten, 2), "LK");
  EXPECT_EQ(StandardFachstatus.size(), 22u);
  EXPECT_EQ(NameAt(TagesartNamen, 6), "");
  EXPECT_EQ(NameAt(LehrerkategorieNamen, -1), "");
}

TEST(Namentabellen, LeadingNumbersAndNaturalOrder) {
  // A lone digit such as "5" stays whole in the rest with number 0, while "12" gives 12 and an
  // empty rest. A digit run too large for an int gives 0 but is still cut off, leaving "x".
  struct Split { const char* text; int number; const char* rest; };
  for (Split c : {Split{"12", 12, ""}, Split{"12b", 12, "b"}, Split{"b12", 0, "b12"},
                  Split{"", 0, ""}, Split{"5", 0, "5"}, Split{"99999999999x", 0, "x"}}) {
    // No case expects -1, so an output left unset shows up.
    int n = -1;
    std::string rest;
    SplitLeadingNumber(c.text, n, rest);
    EXPECT_EQ(n, c.number) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
  // 5 is less than 10 as a number, though "5a" sorts after "10a" as plain text.
  EXPECT_LT(CompareNatural("5a", "10a"), 0);
  EXPECT_LT(CompareNatural("10a", "10b"), 0);
  EXPECT_EQ(CompareNatural("10a", "10a"), 0);
  EXPECT_GT(CompareNatural("a5", "a10"), 0);  // whole texts compared
  EXPECT_NE(CompareNatural("10a", "10A"), 0);
}

TEST(Namentabellen, TruncateText) {
  // The limit includes the four characters of " ...", so 8 leaves room for "Math".
  EXPECT_EQ(TruncateText("Mathematik", 8), "Math ...");
  EXPECT_EQ(TruncateText("Mathe", 8), "Mathe");
  EXPECT_EQ(TruncateText("Völkerkunde", 8), "Völk ...");  // characters, not bytes
}

TEST(Namentabellen, DayNames) {
  TEigenschaft e;
  EXPECT_EQ(GetTagName(e, 1), "Montag");
  EXPECT_EQ(GetTagKurzname(e, 7), "So");
  // This count starts with Sunday as 1, so Monday is 2.
  EXPECT_EQ(GetWochentagVonTag(e, 1), 2);
  EXPECT_EQ(GetWochentagVonTag(e, 7), 1);
  // VonWochentag counts from Monday as 1: with 7, day 1 is Sunday and day 2 wraps round to Monday.
  e.VonWochentag = 7;
  EXPECT_EQ(GetTagLangname(e, 1), "Sonntag");
  EXPECT_EQ(GetTagNameLangKurz(e, false, 2), "Mo");
  EXPECT_EQ(GetWochentagName(3), "Mittwoch");
  EXPECT_EQ(GetWochentagName(8), "");
}

TEST(Namentabellen, TeacherKeyLetters) {
  // A letter's place in the string plus one is its type number: S is fifth, so 5.
  const char* letters = "P+-=SIKAD";
  for (int t = 1; t <= 9; ++t) {
    std::string letter(1, letters[t - 1]);
    EXPECT_EQ(GetSchluesselTypZeichen(t), letter);
    EXPECT_EQ(ParseSchluesselTypZeichen(letter), t);
  }
  EXPECT_EQ(GetSchluesselTypZeichen(0), "#");
  EXPECT_EQ(ParseSchluesselTypZeichen("s"), 5);
  EXPECT_EQ(ParseSchluesselTypZeichen("x"), 0);
  EXPECT_EQ(ParseSchluesselTypZeichen(""), 0);
}

TEST(AltCodes, Translations) {
  struct Case { int code, fachstatus, unterrichtsart, index; };
  // Rows 0 and 24 lie outside the translated codes and give 0 throughout.
  const Case cases[] = {{1, 10, 8, 3}, {8, 9, 19, 0}, {9, 1, 20, 2}, {10, 11, 5, 9},
                        {14, 12, 10, 13}, {15, 0, 2, 14}, {23, 0, 0, 22}, {24, 0, 0, 0},
                        {0, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(altcodes::TranslateAltFachstatus(c.code), c.fachstatus) << c.code;
    EXPECT_EQ(altcodes::TranslateAltUnterrichtsart(c.code), c.unterrichtsart) << c.code;
    EXPECT_EQ(altcodes::TranslateUnterrichtsartCode(c.code), c.index) << c.code;
  }
}

}  // namespace tessera
