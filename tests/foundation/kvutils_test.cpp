/*
 * Checks the helpers below the key-value store: Base64 and hex text, name comparison, path
 * splitting and the error texts. They are free functions that work on their arguments alone,
 * except for BytesToHex, which also reads options that hold for one call and then fall back. The
 * order of calls therefore matters in the hex test.
 */
#include "foundation/settings/kvutils.h"

#include <gtest/gtest.h>

namespace tessera {

using namespace kvUtils;

namespace {
std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }
}  // namespace

// Without padding the length alone tells how much the last group holds: one byte left over gives
// two characters, two bytes give three.
TEST(kvUtils, Base64WithoutPadding) {
  struct Case { const char* plain; const char* encoded; };
  const Case cases[] = {{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"},
                        {"foob", "Zm9vYg"}, {"\xFF\xFE\xFD", "//79"}};
  for (const auto& c : cases) {
    auto plain = bytesOf(c.plain);
    EXPECT_EQ(Base64Encode(plain.data(), plain.size()), c.encoded);
    EXPECT_EQ(Base64Decode(c.encoded), plain) << c.encoded;
  }
}

// A lone last character carries six bits, less than a byte, so it cannot be decoded. Refusal gives
// an empty result, the same as decoding empty text.
TEST(kvUtils, Base64DecodeRefusesForeignCharactersAndLoneLastCharacter) {
  for (const char* text : {"Zm8=", "Zm 8", "Zm9vY", "Zm9v\n", "Z"})
    EXPECT_TRUE(Base64Decode(text).empty()) << text;
}

TEST(kvUtils, HexTextBreaksLinesAfter26Pairs) {
  const uint8_t three[] = {0, 255, 16};
  EXPECT_EQ(BytesToHex(three, 3), "00,FF,10");

  std::vector<uint8_t> bytes(60, 0xAB);
  auto lines = [](const std::string& s) {
    std::vector<size_t> pairs;
    size_t start = 0;
    for (;;) {
      size_t end = s.find("\r\n", start);
      std::string line = s.substr(start, end == std::string::npos ? end : end - start);
      // A line of n pairs has 3n - 1 characters, or 3n if it ends in a comma; both give n here.
      pairs.push_back((line.size() + 1) / 3);
      if (end == std::string::npos) return pairs;
      start = end + 2;
    }
  };
  // A single pair is not moved to a line of its own: 27 pairs stay together, and from 28 on the
  // break comes after 26.
  EXPECT_EQ(lines(BytesToHex(bytes.data(), 27)), (std::vector<size_t>{27}));
  EXPECT_EQ(lines(BytesToHex(bytes.data(), 28)), (std::vector<size_t>{26, 2}));
  EXPECT_EQ(lines(BytesToHex(bytes.data(), 60)), (std::vector<size_t>{26, 26, 8}));

  HexOptions().plainOnce = true;
  EXPECT_EQ(BytesToHex(three, 3), "00FF10");
  EXPECT_EQ(BytesToHex(three, 3), "00,FF,10");  // one call only

  // 26 pairs with their commas fill 78 columns. Starting in column 60 leaves 18, room for six
  // pairs, and the second call is back at column 0.
  HexOptions().startColumnOnce = 60;
  EXPECT_EQ(lines(BytesToHex(bytes.data(), 30)), (std::vector<size_t>{6, 24}));
  EXPECT_EQ(lines(BytesToHex(bytes.data(), 30)), (std::vector<size_t>{26, 4}));
}

TEST(kvUtils, NamesFoldAsciiCaseOnly) {
  EXPECT_EQ(CompareNames("Fenster", "FENSTER"), 0);
  EXPECT_LT(CompareNames("abc", "ABD"), 0);
  // A name that is the beginning of another sorts before it.
  EXPECT_LT(CompareNames("ab", "AB_"), 0);
  EXPECT_NE(CompareNames("\xC3\xA4", "\xC3\x84"), 0);  // ä and Ä stay apart
}

TEST(kvUtils, NextPathComponentStopsAtEitherSeparator) {
  std::string_view path = "a\\bc/d";
  size_t pos = 0;
  EXPECT_EQ(NextPathComponent(path, pos), "a");
  // The position is left on the separator, so the caller has to step over it before asking for the
  // next component.
  EXPECT_EQ(pos, 1u);
  ++pos;
  EXPECT_EQ(NextPathComponent(path, pos), "bc");
  EXPECT_EQ(pos, 4u);
  ++pos;
  EXPECT_EQ(NextPathComponent(path, pos), "d");
  EXPECT_EQ(pos, path.size());
}

// Code 42 has no prefix of its own and falls back to the general one.
TEST(kvUtils, ExceptionTextCarriesTheCodesPrefix) {
  struct Case { int code; const char* text; };
  const Case cases[] = {{0, "TkvStorage get key value error: x"},
                        {5, "TkvRegData error: x"},
                        {42, "Storage library error: x"}};
  for (const auto& c : cases) {
    try {
      RaiseError(c.code, "x");
    } catch (const TkvException& e) {
      EXPECT_EQ(e.Message(), c.text);
      EXPECT_EQ(e.Code(), c.code);
    }
  }
}

}  // namespace tessera
