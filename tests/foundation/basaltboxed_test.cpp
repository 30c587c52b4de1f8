/*
 * Pins down how the boxed value types hash, compare, turn into text and back, and own the objects
 * they hold. The hash and text tests run tables of boxes through the common base class, so a
 * further type needs only a further row. Text uses German forms: a decimal comma, day.month.year,
 * J and N. The ownership test reads the log that Counted objects write when they are freed.
 */
#include "foundation/basalt/basaltboxed.h"

#include <gtest/gtest.h>

#include "foundation/basalt/basalthash.h"
#include "tests/foundation/basalt_counted.h"

namespace tessera {

namespace {

TEST(BasaltBoxed, HashCodes) {
  struct Case {
    std::unique_ptr<TBasaltObject> box;
    int32_t hash;
  };
  // Floating values drop their fraction towards zero, then keep the low 32 bits: 1e10 minus 2 *
  // 2^32 is 1410065408. Infinity gives 0. The char counts as unsigned, 0xe4 and not a negative
  // number. The 64-bit value combines its halves by xor, 5 ^ 3 = 6. Currency holds
  // ten-thousandths, so -27500 is -2.75 and hashes to -2.
  Case cases[] = {
      {std::make_unique<TBasaltDouble>(2.75), 2},
      {std::make_unique<TBasaltDouble>(-2.75), -2},
      {std::make_unique<TBasaltSingle>(7.9f), 7},
      {std::make_unique<TBasaltExtended>(1e10L), static_cast<int32_t>(1410065408)},
      {std::make_unique<TBasaltDouble>(std::numeric_limits<double>::infinity()), 0},
      {std::make_unique<TBasaltBoolean>(true), 1},
      {std::make_unique<TBasaltChar>('\xe4'), 0xe4},
      {std::make_unique<TBasaltShortInt>(int8_t{-5}), -5},
      {std::make_unique<TBasaltLongWord>(0xFFFFFFFFu), -1},
      {std::make_unique<TBasaltInt64>(int64_t{0x0000000500000003}), 6},
      {std::make_unique<TBasaltString>("abc"), 26499},
      {std::make_unique<TBasaltCurrency>(int64_t{-27500}), -2},
      {std::make_unique<TBasaltReference>(), 0},
      {std::make_unique<TBasaltBinary>(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.box->HashCode(), c.hash) << c.box->GetClass().Name;
  TBasaltGuid guid;
  // A GUID hashes through its braced text form.
  EXPECT_EQ(guid.HashCode(), ELFHash("{00000000-0000-0000-0000-000000000000}"));
}

TEST(BasaltBoxed, EqualityNeedsTheSameClassAndValue) {
  TBasaltLongInt one(1), alsoOne(1), two(2);
  TBasaltSmallInt smallOne(int16_t{1});
  EXPECT_TRUE(one.Equals(alsoOne));
  EXPECT_FALSE(one.Equals(two));
  // The same number in a box of another class is not equal.
  EXPECT_FALSE(one.Equals(smallOne));
  EXPECT_TRUE(TBasaltDouble(0.5).Equals(TBasaltDouble(0.5)));
  EXPECT_FALSE(TBasaltString("a").Equals(TBasaltString("A")));

  TBasaltString text("x"), sameText("x");
  TBasaltReference r1(&text), r2(&sameText), empty1, empty2;
  // A reference compares the objects it points to by their own Equals, but two empty references
  // are unequal. A binary compares identity instead: b3 holds an equal text in another object and
  // differs.
  EXPECT_TRUE(r1.Equals(r2));
  EXPECT_FALSE(empty1.Equals(empty2));
  TBasaltBinary b1(&text), b2(&text), b3(&sameText);
  EXPECT_TRUE(b1.Equals(b2));
  EXPECT_FALSE(b1.Equals(b3));
  TBasaltBitmap pic1, pic2;
  pic1.SetGraphic(std::make_unique<TBasaltGraphic>());
  EXPECT_TRUE(pic1.Equals(pic1));
  EXPECT_FALSE(pic1.Equals(pic2));
}

TEST(BasaltBoxed, TextForms) {
  TGuid g{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  struct Case {
    std::unique_ptr<TBasaltSimpleType> box;
    std::string text;
  };
  // Currency 12345 is 1.2345 in ten-thousandths. A date counts days from 30.12.1899 and its text
  // leaves out the time, here the .75 of a day.
  Case cases[] = {
      {std::make_unique<TBasaltBoolean>(true), "J"},
      {std::make_unique<TBasaltBoolean>(false), "N"},
      {std::make_unique<TBasaltChar>('q'), "q"},
      {std::make_unique<TBasaltShortInt>(int8_t{-128}), "-128"},
      {std::make_unique<TBasaltLongWord>(4000000000u), "4000000000"},
      {std::make_unique<TBasaltInt64>(int64_t{-5000000000}), "-5000000000"},
      {std::make_unique<TBasaltDouble>(2.5), "2,5"},
      {std::make_unique<TBasaltDouble>(1e20), "1E20"},
      {std::make_unique<TBasaltDouble>(0.1), "0,1"},
      {std::make_unique<TBasaltSingle>(0.1f), "0,1"},
      {std::make_unique<TBasaltCurrency>(int64_t{12345}), "1,2345"},
      {std::make_unique<TBasaltDateTime>(46380.75), "24.12.2026"},
      {std::make_unique<TBasaltDateTime>(0.0), "30.12.1899"},
      {std::make_unique<TBasaltGuid>(g), "{12345678-9ABC-DEF0-0102-030405060708}"},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.box->GetAsString(), c.text) << c.box->GetClass().Name;
    // Reading the text back keeps the value.
    auto copy = c.box->GetClass().Create();
    // Create returns a base pointer; the cast holds because the table contains simple types only.
    auto* simple = static_cast<TBasaltSimpleType*>(copy.get());
    simple->SetAsString(c.text);
    EXPECT_EQ(simple->GetAsString(), c.text) << c.box->GetClass().Name;
  }
}

TEST(BasaltBoxed, ReadingTexts) {
  TBasaltChar c('z');
  // A text of two characters leaves the char as it was, without an error.
  c.SetAsString("ab");
  EXPECT_EQ(c.Value(), 'z');
  TBasaltBoolean b;
  b.SetAsString("j");
  EXPECT_TRUE(b.Value());
  // Anything but the exact letter is no error here either: "ja" turns the true value into false.
  b.SetAsString("ja");
  EXPECT_FALSE(b.Value());
  TBasaltLongWord w;
  // A negative number wraps into the unsigned range.
  w.SetAsString("-1");
  EXPECT_EQ(w.Value(), 0xFFFFFFFFu);
  TBasaltCurrency money;
  // The fifth decimal is rounded into the fourth: 1.23456 becomes 1.2346, stored as 12346.
  money.SetAsString("1,23456");
  EXPECT_EQ(money.Value(), 12346);
  TBasaltDateTime d;
  d.SetAsString("1.3.2024");
  EXPECT_EQ(d.Value(), 45352.0);

  // Bad text: EConvertError, value kept.
  struct Bad {
    std::unique_ptr<TBasaltSimpleType> box;
    std::string text;
  };
  // The rows cover non-numbers, trailing characters, values out of range (70000 needs more than 16
  // bits), and a day that does not exist. Unlike the LongWord above, the Byte refuses -1.
  Bad bad[] = {{std::make_unique<TBasaltLongInt>(3), "drei"},
               {std::make_unique<TBasaltLongInt>(3), "12x"},
               {std::make_unique<TBasaltSmallInt>(int16_t{3}), "70000"},
               {std::make_unique<TBasaltByte>(uint8_t{3}), "-1"},
               {std::make_unique<TBasaltDouble>(3.0), "1,2,3"},
               {std::make_unique<TBasaltDateTime>(3.0), "31.2.2024"},
               {std::make_unique<TBasaltGuid>(), "{1234}"}};
  for (Bad& c : bad) {
    std::string before = c.box->GetAsString();
    EXPECT_THROW(c.box->SetAsString(c.text), EConvertError) << c.text;
    EXPECT_EQ(c.box->GetAsString(), before);
  }
}

TEST(BasaltReference, FreesWhatItOwns) {
  std::vector<int> freed;
  {
    // The second argument makes the reference the owner. A replaced object is freed at once, the
    // current one with the reference, hence 1 and then 2.
    TBasaltReference ref(new Counted(1, freed), true);
    ref.SetValue(ref.Value());  // the same object: nothing freed
    EXPECT_TRUE(freed.empty());
    ref.SetValue(new Counted(2, freed));
    EXPECT_EQ(freed, std::vector<int>{1});
  }
  EXPECT_EQ(freed, (std::vector<int>{1, 2}));
  // Declared after the log, so it is destroyed before it; a borrowing reference never frees it,
  // which is why 3 is absent below.
  Counted kept(3, freed);
  { TBasaltReference borrowed(&kept); }
  { TBasaltBinary binary(new Counted(4, freed), true); }
  EXPECT_EQ(freed, (std::vector<int>{1, 2, 4}));
}

TEST(BasaltBoxed, AssignCopiesTheValueOfTheSameClass) {
  TBasaltString a("x"), b("y");
  a.Assign(b);
  EXPECT_EQ(a.Value(), "y");
  TBasaltLongInt n(1);
  EXPECT_THROW(a.Assign(n), EBasaltAssignError);
}

}  // namespace

}  // namespace tessera
