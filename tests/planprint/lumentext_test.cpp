/*
 * Checks how text is split into lines and where the lines are placed, using a measurer whose sizes
 * depend only on font size and character count. LayoutText gets the text, a position, a width and
 * an alignment, and returns a block with its lines and total size.
 */
#include "planprint/lumentext.h"

#include <gtest/gtest.h>

namespace tessera {

namespace {

std::vector<std::string> Lines(const TlumenTextBlock& b) {
  std::vector<std::string> out;
  for (const auto& l : b.Lines) out.push_back(l.Text);
  return out;
}

}  // namespace

// 10 pt: each character 20 wide, each line 40 high.
TEST(LumenText, BreaksAtBlanksAndLineBreaks) {
  struct Case {
    const char* text;
    int width;
    bool wrap;
    std::vector<std::string> lines;
  };
  // A line may fill its width exactly: 14 characters need 280. A word wider than the column stays
  // whole, a final line break adds no line, and empty text still gives one.
  const Case cases[] = {
      {"eins zwei drei", 200, true, {"eins zwei", "drei"}},
      {"eins zwei drei", 280, true, {"eins zwei drei"}},
      {"eins zwei drei", 80, true, {"eins", "zwei", "drei"}},
      {"Donaudampfschiff fährt", 100, true, {"Donaudampfschiff", "fährt"}},
      {"a  b", 20, true, {"a", "b"}},
      {"eins zwei drei", 100, false, {"eins zwei drei"}},
      {"eins\r\nzwei\ndrei\rvier", 1000, false, {"eins", "zwei", "drei", "vier"}},
      {"eins\n\nzwei", 1000, true, {"eins", "", "zwei"}},
      {"Ende\n", 1000, true, {"Ende"}},
      {"", 100, true, {""}},
  };
  TFixedTextMeasurer m;
  const TlumenFont font{"Arial", 10};
  for (const Case& c : cases) {
    const TlumenTextBlock b = LayoutText(m, font, c.text, 0, 0, c.width, haLeft, c.wrap);
    EXPECT_EQ(Lines(b), c.lines) << c.text;
    EXPECT_EQ(b.Height, int(c.lines.size()) * 40) << c.text;
  }
}

TEST(LumenText, PlacesLinesByAlignmentAndLineHeight) {
  TFixedTextMeasurer m;
  const TlumenFont font{"Arial", 10};
  const TlumenTextBlock right = LayoutText(m, font, "ab\nabcd", 100, 50, 200, haRight, false);
  ASSERT_EQ(right.Lines.size(), 2u);
  // Right edge 300 less the line width: 300 - 40 = 260 and 300 - 80 = 220.
  EXPECT_EQ(right.Lines[0], (TlumenTextLine{"ab", 260, 50, 40}));
  EXPECT_EQ(right.Lines[1], (TlumenTextLine{"abcd", 220, 90, 80}));
  EXPECT_EQ(right.Width, 80);
  const TlumenTextBlock centre = LayoutText(m, font, "ab", 100, 0, 201, haCenter, false);
  // The spare 161 is halved to 80, rounded down, so the line starts at 100 + 80.
  EXPECT_EQ(centre.Lines[0].Left, 180);
}

TEST(LumenText, FixedMeasurerCountsCharactersNotBytes) {
  TFixedTextMeasurer m;
  // The two umlaut-type letters take two bytes each in UTF-8, so counting bytes would give 7 * 16.
  EXPECT_EQ(m.TextWidth({"Arial", 8}, "Müßig"), 5 * 16);
  EXPECT_EQ(m.LineHeight({"Arial", 8}), 32);
}

}  // namespace tessera
