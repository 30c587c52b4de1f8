/*
 * Checks conversion between UTF-8 and the code pages 1252 and 850, German name ordering and
 * ASCII-only case folding. Conversions to a code page return an optional, so a character without a
 * place there gives no result instead of a changed text.
 */
#include "foundation/core/text.h"

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera::text;

TEST(Text, Cp1252RoundTripsEveryAssignedByte) {
  // Runs over all 256 values, so bytes that code page 1252 leaves unassigned, such as 0x81, must
  // survive too.
  for (int b = 0; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    auto back = toCp1252(fromCp1252(byte));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, byte) << b;
  }
}

TEST(Text, CodePagesDecodeTheirOwnCharacters) {
  struct Case { const char* bytes; const char* utf8; bool oem; };
  // The same byte differs by page: 0x84 is a low quotation mark in 1252 but ä in 850.
  const Case cases[] = {
      {"\xE4\xF6\xFC\xDF", "äöüß", false},
      {"\x80", "€", false},
      {"\x84\x93", "„“", false},
      {"\x84\x94\x81\xE1", "äöüß", true},
      {"\x8E\x99\x9A", "ÄÖÜ", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.oem ? fromCp850(c.bytes) : fromCp1252(c.bytes), c.utf8) << c.utf8;
    auto back = c.oem ? toCp850(c.utf8) : toCp1252(c.utf8);
    ASSERT_TRUE(back) << c.utf8;
    EXPECT_EQ(*back, c.bytes);
  }
}

TEST(Text, UnmappableCharactersAreRefusedNotDropped) {
  EXPECT_FALSE(toCp1252("Łódź").has_value());
  EXPECT_FALSE(toCp1252("日本").has_value());
  EXPECT_FALSE(toCp850("€").has_value());
  EXPECT_FALSE(toCp1252("\xC3").has_value());  // broken UTF-8
  EXPECT_TRUE(fitsCp1252("Grüße"));
}

TEST(Text, GermanCollation) {
  EXPECT_LT(compareNames("Apfel", "Äpfel"), 0);
  EXPECT_LT(compareNames("Äpfel", "Birne"), 0);
  // Here ü sorts like u, so l before t decides; by bytes Müller would come last.
  EXPECT_LT(compareNames("Müller", "Mutter"), 0);
  EXPECT_EQ(compareNames("meier", "MEIER"), 0);
  EXPECT_NE(compareNames("meier", "MEIER", Case::Sensitive), 0);
  EXPECT_LT(compareNames("a", "b", Case::Sensitive), 0);
}

TEST(Text, AsciiFoldingLeavesOtherBytes) {
  EXPECT_EQ(asciiLower("KeY-Ä"), "key-Ä");
  EXPECT_TRUE(sameAscii("Software\\ORVANE", "software\\orvane"));
  EXPECT_FALSE(sameAscii("Ä", "ä"));
}

}  // namespace tessera
