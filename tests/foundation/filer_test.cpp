#include "foundation/io/filer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/core/errors.h"

namespace tessera {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes written(const std::function<void(TWriter&)>& write) {
  TMemoryStream stream;
  {
    TWriter writer(stream);
    write(writer);
  }
  return stream.Bytes();
}

// A stream that records the size of every call made on it.
class RecordingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  std::vector<size_t> writes, reads;
  size_t Write(const void* b, size_t n) override {
    writes.push_back(n);
    return TMemoryStream::Write(b, n);
  }
  size_t Read(void* b, size_t n) override {
    reads.push_back(n);
    return TMemoryStream::Read(b, n);
  }
};

template <class F>
std::string readError(const Bytes& bytes, F read) {
  TMemoryStream stream(bytes);
  try {
    TReader reader(stream);
    read(reader);
  } catch (const EReadError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Filer, IntegersTakeTheSmallestTag) {
  struct Case { int64_t value; Bytes bytes; };
  const Case cases[] = {
      {0, {2, 0x00}},
      {127, {2, 0x7F}},
      {-128, {2, 0x80}},
      {128, {3, 0x80, 0x00}},
      {-129, {3, 0x7F, 0xFF}},
      {32767, {3, 0xFF, 0x7F}},
      {32768, {4, 0x00, 0x80, 0x00, 0x00}},
      {-32769, {4, 0xFF, 0x7F, 0xFF, 0xFF}},
      {std::numeric_limits<int32_t>::min(), {4, 0x00, 0x00, 0x00, 0x80}},
      {int64_t{1} << 31, {19, 0, 0, 0, 0x80, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Bytes bytes = written([&](TWriter& w) { w.WriteInteger(c.value); });
    EXPECT_EQ(bytes, c.bytes) << c.value;
    TMemoryStream stream(bytes);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadInt64(), c.value);
  }
}

TEST(Filer, StringsChooseTheirTagByContentAndLength) {
  struct Case { std::string text; TValueType tag; size_t header; };
  const Case cases[] = {
      {"", TValueType::vaString, 2},
      {std::string(255, 'a'), TValueType::vaString, 2},
      {std::string(256, 'a'), TValueType::vaLString, 5},
      {"Grüße aus Köln", TValueType::vaUTF8String, 5},
      {"日本語 – ok", TValueType::vaUTF8String, 5},
  };
  for (const auto& c : cases) {
    Bytes bytes = written([&](TWriter& w) { w.WriteString(c.text); });
    ASSERT_EQ(bytes.size(), c.header + c.text.size());
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(c.tag));
    TMemoryStream stream(bytes);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadString(), c.text);
  }
}

TEST(Filer, ReadsEveryStringTagIntoUtf8) {
  struct Case { Bytes bytes; std::string text; };
  const Case cases[] = {
      {{6, 3, 'M', 0xFC, 'h'}, "Müh"},
      {{12, 2, 0, 0, 0, 0x80, 0xDF}, "€ß"},
      {{18, 3, 0, 0, 0, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE}, "a😀"},
      {{18, 1, 0, 0, 0, 0x00, 0xD8}, "\xEF\xBF\xBD"},  // lone surrogate
      {{20, 2, 0, 0, 0, 0xC3, 0xA4}, "ä"},
  };
  for (const auto& c : cases) {
    TMemoryStream stream(c.bytes);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadString(), c.text);
  }
}

TEST(Filer, ReadingRulesPerType) {
  const Bytes int16 = {3, 0x39, 0x30};  // 12345
  TMemoryStream s1(int16);
  EXPECT_DOUBLE_EQ(TReader(s1).ReadFloat(), 12345.0);
  TMemoryStream s2(int16);
  EXPECT_DOUBLE_EQ(TReader(s2).ReadDate(), 12345.0);
  TMemoryStream s3(int16);
  EXPECT_FLOAT_EQ(TReader(s3).ReadSingle(), 12345.0f);

  const std::string invalid = "Ungültiger Eigenschaftswert";
  EXPECT_EQ(readError({6, 1, 'x'}, [](TReader& r) { r.ReadInteger(); }), invalid);
  EXPECT_EQ(readError({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, [](TReader& r) { r.ReadInteger(); }),
            invalid);
  EXPECT_EQ(readError({2, 1}, [](TReader& r) { r.ReadString(); }), invalid);
  EXPECT_EQ(readError({21}, [](TReader& r) { r.ReadValue(); }), invalid);
  EXPECT_EQ(readError({20, 1, 0, 0, 0, 0xC3}, [](TReader& r) { r.ReadString(); }), invalid);

  for (auto [bytes, expected] : {std::pair{Bytes{9}, true}, {Bytes{8}, false}, {Bytes{2, 1}, false}}) {
    TMemoryStream s(bytes);
    EXPECT_EQ(TReader(s).ReadBoolean(), expected);
  }
}

TEST(Filer, ExtendedFloatsConvertExactly) {
  struct Case { double value; Bytes bytes; };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40}},
      {0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
      {-1.5, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {inf, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
      {-inf, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
      {std::ldexp(1.0, -1074), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},  // smallest denormal
      {45000.25, {0, 0, 0, 0, 0, 0x40, 0xC8, 0xAF, 0x0E, 0x40}},
  };
  for (const auto& c : cases) {
    uint8_t ext[10];
    DoubleToExtended(c.value, ext);
    EXPECT_EQ(Bytes(ext, ext + 10), c.bytes) << c.value;
    double back = ExtendedToDouble(c.bytes.data());
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    EXPECT_EQ(back, c.value);
  }
  // Every double survives the round trip, bit for bit.
  for (double d : {0.1, -1e300, 1e-310, 3.141592653589793, 45292.99999999}) {
    uint8_t ext[10];
    DoubleToExtended(d, ext);
    double back = ExtendedToDouble(ext);
    EXPECT_EQ(std::memcmp(&back, &d, 8), 0) << d;
  }
}

TEST(Filer, ExtendedValuesADoubleCannotHold) {
  struct Case { Bytes bytes; double expected; };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}, inf},    // largest extended
      {{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x04}, 0.0},                         // 2^-15359
      {{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x84}, -0.0},
      {{1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0},                         // 1 + 2^-63 rounds
      {{0, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0},                      // tie, down to even
      {{0, 0x0C, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0 + std::ldexp(1.0, -51)},  // tie, up to even
  };
  for (const auto& c : cases) {
    double d = ExtendedToDouble(c.bytes.data());
    EXPECT_EQ(d, c.expected);
    EXPECT_EQ(std::signbit(d), std::signbit(c.expected));
  }
  const Bytes nan = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
  EXPECT_TRUE(std::isnan(ExtendedToDouble(nan.data())));
  const Bytes unnormal = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};  // integer bit missing
  EXPECT_TRUE(std::isnan(ExtendedToDouble(unnormal.data())));
  uint8_t ext[10];
  DoubleToExtended(std::numeric_limits<double>::quiet_NaN(), ext);
  EXPECT_TRUE(std::isnan(ExtendedToDouble(ext)));
}

TEST(Filer, RawBytesCarryNoTag) {
  int32_t id = 0x01020304;
  Bytes bytes = written([&](TWriter& w) { w.Write(&id, 4); });
  EXPECT_EQ(bytes, (Bytes{4, 3, 2, 1}));
}

TEST(Filer, WriterHandsOverFullBuffersOnlyWhenMoreFollows) {
  struct Case { size_t total; std::vector<size_t> calls; };
  const Case cases[] = {
      {0, {}}, {1, {1}}, {1024, {1024}}, {1025, {1024, 1}}, {2048, {1024, 1024}},
      {2500, {1024, 1024, 452}},
  };
  for (const auto& c : cases) {
    RecordingStream stream;
    {
      TWriter writer(stream);
      Bytes data(c.total, 0xAB);
      // Written in odd pieces: the calls on the stream must not depend on them.
      for (size_t i = 0; i < c.total; i += 7) writer.Write(data.data() + i, std::min<size_t>(7, c.total - i));
    }
    EXPECT_EQ(stream.writes, c.calls) << c.total;
    EXPECT_EQ(stream.Bytes().size(), c.total);
  }
}

TEST(Filer, ReaderAsksFor1024BytesAtATime) {
  RecordingStream stream(Bytes(2500, 0x11));
  {
    TReader reader(stream);
    Bytes out(2500);
    reader.Read(out.data(), 10);
    reader.Read(out.data(), 2490);
  }
  EXPECT_EQ(stream.reads, (std::vector<size_t>{1024, 1024, 1024}));
}

TEST(Filer, ReaderGivesBackWhatItReadAhead) {
  Bytes bytes = written([](TWriter& w) {
    w.WriteInteger(5);
    w.WriteString("x");
  });
  TMemoryStream stream(bytes);
  {
    TReader reader(stream);
    EXPECT_EQ(reader.ReadInteger(), 5);
  }
  EXPECT_EQ(stream.Position(), 2);
  TReader next(stream);
  EXPECT_EQ(next.ReadString(), "x");
}

TEST(Filer, IdentsSetsListsAndSkipping) {
  Bytes bytes = written([](TWriter& w) {
    w.WriteListBegin();
    w.WriteStr("Farbe");
    w.WriteIdent("clRed");
    w.WriteStr("Stil");
    w.WriteSet({"fsBold", "fsItalic"});
    w.WriteStr("Sichtbar");
    w.WriteIdent("True");
    w.WriteStr("Werte");
    w.WriteListBegin();
    w.WriteFloat(2.5);
    w.WriteString(std::string(300, 'z'));
    w.WriteString("Ärger");
    w.WriteListEnd();
    w.WriteStr("Bild");
    w.WriteBinary("abc", 3);
    w.WriteListEnd();
    w.WriteInteger(-7);
  });
  TMemoryStream stream(bytes);
  TReader r(stream);
  r.ReadListBegin();
  EXPECT_EQ(r.ReadStr(), "Farbe");
  EXPECT_EQ(r.ReadIdent(), "clRed");
  EXPECT_EQ(r.ReadStr(), "Stil");
  EXPECT_EQ(r.ReadSet(), (std::vector<std::string>{"fsBold", "fsItalic"}));
  EXPECT_EQ(r.ReadStr(), "Sichtbar");
  EXPECT_EQ(r.NextValue(), TValueType::vaTrue);
  EXPECT_EQ(r.ReadIdent(), "True");
  EXPECT_EQ(r.ReadStr(), "Werte");
  r.SkipValue();
  EXPECT_EQ(r.ReadStr(), "Bild");
  EXPECT_EQ(r.ReadBinary(), (Bytes{'a', 'b', 'c'}));
  EXPECT_TRUE(r.EndOfList());
  r.ReadListEnd();
  EXPECT_EQ(r.ReadInteger(), -7);
}

TEST(Filer, LengthsBeyondTheStreamFailBeforeAllocating) {
  const std::string readError_ = "Stream-Lesefehler";
  const Bytes cases[] = {
      {12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
      {12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},  // negative
      {20, 0x00, 0x00, 0x00, 0x40},
      {18, 0xFF, 0xFF, 0xFF, 0x3F, 'a', 0},
      {6, 5, 'a', 'b'},
  };
  for (const auto& bytes : cases) {
    EXPECT_EQ(readError(bytes, [](TReader& r) { r.ReadString(); }), readError_);
    EXPECT_EQ(readError(bytes, [](TReader& r) { r.SkipValue(); }), readError_);
  }
  EXPECT_EQ(readError({10, 0xFF, 0xFF, 0xFF, 0x7F}, [](TReader& r) { r.ReadBinary(); }), readError_);
}

TEST(Filer, TruncationAtEveryOffsetIsAReadError) {
  auto writeAll = [](TWriter& w) {
    w.WriteInteger(1);
    w.WriteInteger(300);
    w.WriteInteger(100000);
    w.WriteString("Mathematik");
    w.WriteString("Physik für Anfänger");
    w.WriteString(std::string(400, 'q'));
    w.WriteFloat(45000.5);
    w.WriteDate(45001.0);
    w.WriteSingle(1.5f);
    w.WriteBoolean(true);
    int32_t raw = 77;
    w.Write(&raw, 4);
    w.WriteListBegin();
    w.WriteStr("Name");
    w.WriteSet({"a", "b"});
    w.WriteListEnd();
  };
  auto readAll = [](TReader& r) {
    r.ReadInteger();
    r.ReadInteger();
    r.ReadInteger();
    r.ReadString();
    r.ReadString();
    r.ReadString();
    r.ReadFloat();
    r.ReadDate();
    r.ReadSingle();
    r.ReadBoolean();
    int32_t raw;
    r.Read(&raw, 4);
    r.SkipValue();
  };
  Bytes full = written(writeAll);
  ASSERT_EQ(readError(full, readAll), "");
  for (size_t cut = 0; cut < full.size(); ++cut) {
    Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(readError(part, readAll), "Stream-Lesefehler") << "cut at " << cut;
  }
}

TEST(Filer, SkippingRefusesNestingBeyondTheLimit) {
  // 50,000 bytes of list tags once overflowed the stack.
  auto nested = [](size_t levels) {
    Bytes b(levels, uint8_t(TValueType::vaList));
    b.insert(b.end(), levels, uint8_t(TValueType::vaNull));
    return b;
  };
  for (size_t levels : {size_t{1}, size_t{TReader::MaxNesting}})
    EXPECT_EQ(readError(nested(levels), [](TReader& r) { r.SkipValue(); }), "") << levels;
  EXPECT_NE(readError(nested(TReader::MaxNesting + 2), [](TReader& r) { r.SkipValue(); }), "");
  EXPECT_NE(readError(Bytes(50000, uint8_t(TValueType::vaList)), [](TReader& r) { r.SkipValue(); }),
            "");
  // Collections nest through their items' property lists.
  Bytes collections;
  for (int i = 0; i < 50000; ++i)
    for (uint8_t b : {uint8_t(TValueType::vaCollection), uint8_t(TValueType::vaList), uint8_t(1),
                      uint8_t('a')})
      collections.push_back(b);
  EXPECT_NE(readError(collections, [](TReader& r) { r.SkipValue(); }), "");
}

}  // namespace tessera
