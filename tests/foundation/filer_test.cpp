/*
 * Pins the tagged binary format that TWriter produces and TReader accepts, byte for byte:
 * integers, texts in several encodings, 80-bit floats, lists, sets and raw data. Helpers write
 * into a memory stream through a short-lived writer and turn read errors into strings for
 * comparison. A stream that records call sizes shows how buffering splits the traffic. The later
 * tests slide values across the end of the buffer and cut streams short, so a value that spans a
 * refill must behave like one that lies within a buffer.
 */
#include "foundation/io/filer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "foundation/core/errors.h"
#include "foundation/core/text.h"

namespace tessera {

namespace {

using Bytes = std::vector<uint8_t>;

// The inner block matters: the writer's destructor passes the buffered rest to the stream, so the
// bytes are complete only after it.
Bytes writtenBytes(const std::function<void(TWriter&)>& write) {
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
    // n is the size asked for, not the size delivered: a request for 1024 near the end of the
    // stream still counts as 1024.
    reads.push_back(n);
    return TMemoryStream::Read(b, n);
  }
};

// Returns the message of an EReadError, or an empty string when read succeeds; other exceptions
// pass through and fail the test. The reader is built inside the try block, so an error from its
// set-up or its first buffer is caught too.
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
  // The cases sit on both sides of the limits: 127 still fits tag 2 and 128 moves to tag 3, 32768
  // to tag 4, and 2^31 to the eight-byte tag 19. Payloads are little-endian two's complement, so
  // -129 = 0xFF7F is stored as 7F FF.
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
    Bytes bytes = writtenBytes([&](TWriter& w) { w.WriteInteger(c.value); });
    EXPECT_EQ(bytes, c.bytes) << c.value;
    TMemoryStream stream(bytes);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadInt64(), c.value);
  }
}

TEST(Filer, StringsChooseTheirTagByContentAndLength) {
  struct Case { std::string text; TValueType tag; size_t header; };
  // header is the tag plus the length field: one length byte for ASCII up to 255 characters, four
  // bytes for longer or non-ASCII text. The payload is UTF-8 or ASCII, which is why text.size()
  // completes the sum even for umlauts.
  const Case cases[] = {
      {"", TValueType::vaString, 2},
      {std::string(255, 'a'), TValueType::vaString, 2},
      {std::string(256, 'a'), TValueType::vaLString, 5},
      {"Grüße aus Köln", TValueType::vaUTF8String, 5},
      {"日本語 – ok", TValueType::vaUTF8String, 5},
  };
  for (const auto& c : cases) {
    Bytes bytes = writtenBytes([&](TWriter& w) { w.WriteString(c.text); });
    ASSERT_EQ(bytes.size(), c.header + c.text.size());
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(c.tag));
    TMemoryStream stream(bytes);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadString(), c.text);
  }
}

TEST(Filer, ReadsEveryStringTagIntoUtf8) {
  struct Case { Bytes bytes; std::string text; };
  // Tags 6 and 12 hold Windows-1252, where 0x80 is € and 0xFC is ü. Tag 18 holds UTF-16 and counts
  // units, not characters: a😀 has length 3, since D83D DE00 is a surrogate pair. Half a pair
  // becomes U+FFFD instead of an error. Tag 20 is UTF-8 already.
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
  // 1.0 stored as an extended float is refused as an integer, although its value is whole.
  EXPECT_EQ(readError({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, [](TReader& r) { r.ReadInteger(); }),
            invalid);
  EXPECT_EQ(readError({2, 1}, [](TReader& r) { r.ReadString(); }), invalid);
  EXPECT_EQ(readError({21}, [](TReader& r) { r.ReadValue(); }), invalid);
  // 0xC3 starts a two-byte sequence that is not completed, so the text is refused, unlike the lone
  // surrogate in UTF-16.
  EXPECT_EQ(readError({20, 1, 0, 0, 0, 0xC3}, [](TReader& r) { r.ReadString(); }), invalid);

  // Tag 9 means true and tag 8 false. An integer 1 reads as false and raises no error.
  for (auto [bytes, expected] : {std::pair{Bytes{9}, true}, {Bytes{8}, false}, {Bytes{2, 1}, false}}) {
    TMemoryStream s(bytes);
    EXPECT_EQ(TReader(s).ReadBoolean(), expected);
  }
}

TEST(Filer, ExtendedFloatsConvertExactly) {
  struct Case { double value; Bytes bytes; };
  const double inf = std::numeric_limits<double>::infinity();
  // Eight mantissa bytes, low byte first, then two bytes of sign and exponent with bias 16383. The
  // integer bit is stored, hence the 0x80 in 1.0. 45000.25 lies between 2^15 and 2^16, so its
  // exponent is 16383 + 15 = 0x400E. 2^-1074 is a denormal double but a normal number here, with
  // 16383 - 1074 = 0x3BCD.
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
    // -0.0 == 0.0 holds, so the sign needs its own check.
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
  // A double keeps 52 fraction bits and the extended format 63, so 11 bits are rounded off and
  // 0x400 is exactly half a step. The mantissa ending in 0x400 ties and goes down to the even 1.0;
  // the one ending in 0xC00 ties between 0x800 and 0x1000 and goes up to the even one, which is
  // 2^-51.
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
  Bytes bytes = writtenBytes([&](TWriter& w) { w.Write(&id, 4); });
  EXPECT_EQ(bytes, (Bytes{4, 3, 2, 1}));
}

// A buffer that is exactly full stays with the writer until another byte arrives or the writer
// ends: 1024 bytes make one call with no empty call after it, and 1025 make two.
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
  // Requests are for whole buffers even when less is wanted or left: the first 10 bytes already
  // ask for 1024, and the third call gets the last 452.
  EXPECT_EQ(stream.reads, (std::vector<size_t>{1024, 1024, 1024}));
}

TEST(Filer, ReaderGivesBackWhatItReadAhead) {
  Bytes bytes = writtenBytes([](TWriter& w) {
    w.WriteInteger(5);
    w.WriteString("x");
  });
  TMemoryStream stream(bytes);
  {
    TReader reader(stream);
    EXPECT_EQ(reader.ReadInteger(), 5);
  }
  // The reader had buffered both values. Its destructor sets the stream back to just after the
  // integer, which is a tag and one byte, so another reader can go on there.
  EXPECT_EQ(stream.Position(), 2);
  TReader next(stream);
  EXPECT_EQ(next.ReadString(), "x");
}

TEST(Filer, IdentsSetsListsAndSkipping) {
  Bytes bytes = writtenBytes([](TWriter& w) {
    w.WriteListBegin();
    // WriteStr stores a property name without a tag, so the reader cannot tell names from values
    // by itself: ReadStr and the tagged reads have to alternate exactly as written.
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
  // NextValue only looks at the tag; the value is still there for ReadIdent, which returns the tag
  // vaTrue as text.
  EXPECT_EQ(r.NextValue(), TValueType::vaTrue);
  EXPECT_EQ(r.ReadIdent(), "True");
  EXPECT_EQ(r.ReadStr(), "Werte");
  // Passes over the inner list as one value, including its long and UTF-8 strings and its end
  // mark.
  r.SkipValue();
  EXPECT_EQ(r.ReadStr(), "Bild");
  EXPECT_EQ(r.ReadBinary(), (Bytes{'a', 'b', 'c'}));
  // EndOfList leaves the end mark in place, so ReadListEnd still has to take it before the integer
  // behind the list.
  EXPECT_TRUE(r.EndOfList());
  r.ReadListEnd();
  EXPECT_EQ(r.ReadInteger(), -7);
}

TEST(Filer, LengthsBeyondTheStreamFailBeforeAllocating) {
  const std::string readError_ = "Stream-Lesefehler";
  // Each length promises more than the bytes behind it. For tag 18 the length counts two-byte
  // units, so 0x3FFFFFFF units would be 0x7FFFFFFE bytes.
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
  Bytes full = writtenBytes(writeAll);
  // Shows first that the two sequences match; otherwise the cuts below could fail for another
  // reason than the missing bytes.
  ASSERT_EQ(readError(full, readAll), "");
  for (size_t cut = 0; cut < full.size(); ++cut) {
    Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(readError(part, readAll), "Stream-Lesefehler") << "cut at " << cut;
  }
}

TEST(Filer, SkippingRefusesNestingBeyondTheLimit) {
  // 50,000 bytes of list tags once overflowed the stack.
  auto nested = [](size_t levels) {
    // Opens the given number of lists and closes each with a vaNull end mark, so the input is well
    // formed and its depth is the only ground for refusing it.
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
  // Per level: a collection, an item opened with vaList, then a property name of length 1, 'a',
  // whose value is the next collection. The depth thus grows by way of properties rather than list
  // elements.
  for (int i = 0; i < 50000; ++i)
    for (uint8_t b : {uint8_t(TValueType::vaCollection), uint8_t(TValueType::vaList), uint8_t(1),
                      uint8_t('a')})
      collections.push_back(b);
  EXPECT_NE(readError(collections, [](TReader& r) { r.SkipValue(); }), "");
}

namespace {

// The conversions as the x87 itself does them, through long double.
void extendedByX87(double value, uint8_t out[10]) {
  // volatile forces a load at run time, so the processor does the conversion and the compiler
  // cannot work it out beforehand. Copying ten bytes needs a long double in the 80-bit format of
  // x86.
  volatile double in = value;
  long double ext = in;
  std::memcpy(out, &ext, 10);
}

double doubleByX87(const uint8_t in[10]) {
  long double ext = 0;
  std::memcpy(&ext, in, 10);
  volatile long double loaded = ext;
  return static_cast<double>(loaded);
}

Bytes extended(uint16_t signExp, uint64_t mantissa) {
  Bytes b(10);
  std::memcpy(b.data(), &mantissa, 8);
  std::memcpy(b.data() + 8, &signExp, 2);
  return b;
}

// Comparing bits tells -0.0 from 0.0 and one NaN from another, which == cannot do.
uint64_t bitsOf(double d) { return std::bit_cast<uint64_t>(d); }

}  // namespace

TEST(Filer, ExtendedConversionMatchesTheX87BitForBit) {
  constexpr uint64_t top = uint64_t{1} << 63;
  constexpr uint16_t bias = 16383;
  // Chosen where double's range or precision ends. bias - 1022 is its smallest normal exponent;
  // one below, a bit of precision is lost and twelve bits are rounded off instead of eleven. There
  // top | 0x400 is a quarter step and rounds down, and top | 0xC00 is three quarters and rounds
  // up, while at bias the same two mantissas are ties.
  std::vector<Bytes> extendeds = {
      extended(0, 0), extended(0x8000, 0),
      extended(0, 1), extended(0x8000, top - 1),                      // denormals
      extended(0, top), extended(0x8000, top | 5),                    // pseudo-denormals
      extended(bias - 1022, top), extended(bias - 1022, ~uint64_t{0}),  // smallest normal double
      extended(bias - 1023, top | 0x400), extended(bias - 1023, top | 0xC00),
      extended(bias - 1023, ~uint64_t{0}),                            // rounds up to the normals
      extended(bias - 1074, top), extended(bias - 1074, top | 1),     // smallest denormal
      extended(bias - 1075, top), extended(bias - 1075, top | 1),     // half of it: ties
      extended(bias - 1076, ~uint64_t{0}), extended(bias - 1200, top),
      extended(bias + 1023, ~uint64_t{0}), extended(bias + 1023, top | 0x3FF),  // near the top
      extended(bias + 1024, top), extended(0x7FFE, ~uint64_t{0}),     // beyond double
      extended(0x7FFF, top), extended(0xFFFF, top),                   // infinities
      extended(0x7FFF, top | (top >> 1)), extended(0xFFFF, top | (top >> 1) | 0x1234),  // quiet
      extended(0x7FFF, top | 1), extended(0x7FFF, top | 0x800),       // signalling
      extended(0x7FFF, 0), extended(0x7FFF, top >> 1),                // pseudo-inf and -NaN
      extended(bias, top >> 1), extended(bias + 5, 0),                // unnormals
      extended(bias, top | 0x400), extended(bias, top | 0xC00),       // ties to even
      extended(bias, top | 0x3FF), extended(bias, top | 0x401),
  };
  std::vector<double> doubles = {
      0.0, -0.0, 1.0, -2.5, std::ldexp(1.0, -1074), -std::ldexp(1.0, -1074),
      std::numeric_limits<double>::denorm_min() * 12345, std::ldexp(1.0, -1022) * (1 - 0x1p-52),
      std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::bit_cast<double>(uint64_t{0x7FF8000000000000}), std::bit_cast<double>(uint64_t{0xFFF8000000000123}),
      std::bit_cast<double>(uint64_t{0x7FF0000000000001}), std::bit_cast<double>(uint64_t{0xFFF4000000000000}),
  };
  // A fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 20000; ++i) {
    // One random word supplies the sign from bit 15 and the exponent from higher bits. Three of
    // four exponents lie between -1100 and 1099 before the bias, a little past double's range on
    // both sides; the rest are spread over all 15 bits.
    const uint64_t bits = random();
    const auto sign = static_cast<uint16_t>(bits & 0x8000);
    // Most exponents near double's range, where the rounding and the denormals are.
    const auto exponent = static_cast<uint16_t>(
        i % 4 == 0 ? bits >> 49 & 0x7FFF : bias - 1100 + static_cast<int>((bits >> 20) % 2200));
    uint64_t mantissa = random();
    // One in ten keeps a random integer bit, so about half of those lack it, which normal numbers
    // do not.
    if (i % 10 != 0) mantissa |= top;
    // With the low eleven bits zero the value is exact in double's normal range. The next line
    // sets them to exactly half a step, forcing ties that random mantissas would hit about once in
    // 2048.
    if (i % 7 == 0) mantissa &= ~uint64_t{0x7FF};
    if (i % 7 == 1) mantissa = (mantissa & ~uint64_t{0x7FF}) | 0x400;
    extendeds.push_back(extended(static_cast<uint16_t>(sign | exponent), mantissa));
    doubles.push_back(std::bit_cast<double>(random()));
    doubles.push_back(std::bit_cast<double>(random() & 0x800FFFFFFFFFFFFFull));  // denormals
  }
  for (const auto& e : extendeds) {
    // ASSERT stops at the first mismatch, where EXPECT could print thousands. The message rebuilds
    // the sign, exponent and mantissa that failed.
    ASSERT_EQ(bitsOf(ExtendedToDouble(e.data())), bitsOf(doubleByX87(e.data())))
        << std::hex << "sign/exponent " << (e[8] | e[9] << 8) << " mantissa "
        << [&] { uint64_t m; std::memcpy(&m, e.data(), 8); return m; }();
  }
  for (double d : doubles) {
    uint8_t ours[10], x87[10];
    DoubleToExtended(d, ours);
    extendedByX87(d, x87);
    ASSERT_EQ(Bytes(ours, ours + 10), Bytes(x87, x87 + 10)) << std::hex << bitsOf(d);
  }
}

namespace {

// One value of each kind the writer puts in place, and how to read it back and check it.
struct BoundaryValue {
  const char* name;
  std::function<void(TWriter&)> write;
  std::function<void(TReader&)> readBack;
};

std::vector<BoundaryValue> boundaryValues() {
  std::vector<BoundaryValue> values;
  for (int64_t v : {int64_t{-5}, int64_t{300}, int64_t{-100000}, int64_t{1} << 40}) {
    values.push_back({"integer", [v](TWriter& w) { w.WriteInteger(v); },
                      [v](TReader& r) { EXPECT_EQ(r.ReadInt64(), v); }});
  }
  // Lengths lie on and beside 8, 16 and 32, and 255 is the longest text with a one-byte length.
  for (size_t n : {size_t{0}, size_t{3}, size_t{7}, size_t{8}, size_t{16}, size_t{17}, size_t{32},
                   size_t{33}, size_t{255}}) {
    std::string text(n, 'k');
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i % 26);
    values.push_back({"string", [text](TWriter& w) { w.WriteString(text); },
                      [text](TReader& r) { EXPECT_EQ(r.ReadString(), text); }});
    if (n <= 32)
      values.push_back({"str", [text](TWriter& w) { w.WriteStr(text); },
                        [text](TReader& r) { EXPECT_EQ(r.ReadStr(), text); }});
  }
  values.push_back({"umlauts", [](TWriter& w) { w.WriteString("Schüler für Französisch"); },
                    [](TReader& r) { EXPECT_EQ(r.ReadString(), "Schüler für Französisch"); }});
  values.push_back({"str umlauts", [](TWriter& w) { w.WriteStr("Größe"); },
                    [](TReader& r) { EXPECT_EQ(r.ReadStr(), "Größe"); }});
  values.push_back({"float", [](TWriter& w) { w.WriteFloat(45001.75); },
                    [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 45001.75); }});
  values.push_back({"single", [](TWriter& w) { w.WriteSingle(2.5f); },
                    [](TReader& r) { EXPECT_EQ(r.ReadSingle(), 2.5f); }});
  values.push_back({"date", [](TWriter& w) { w.WriteDate(46000.5); },
                    [](TReader& r) { EXPECT_EQ(r.ReadDate(), 46000.5); }});
  // Nothing to copy from or into: an empty vector's data is null.
  values.push_back({"empty binary", [](TWriter& w) { w.WriteBinary(nullptr, 0); },
                    [](TReader& r) { EXPECT_TRUE(r.ReadBinary().empty()); }});
  values.push_back({"empty text", [](TWriter& w) { w.WriteString(std::string_view()); },
                    [](TReader& r) { EXPECT_EQ(r.ReadString(), ""); }});
  values.push_back({"currency", [](TWriter& w) { w.WriteCurrency(-123456789); },
                    [](TReader& r) { EXPECT_EQ(r.ReadCurrency(), -123456789); }});
  return values;
}

}  // namespace

// Every value, with the buffer ending just before, inside or just after it: the bytes are the
// value's own, the stream sees whole buffers only, and the reader takes the value across the
// refill.
TEST(Filer, ValuesAtTheBufferEnd) {
  for (const auto& value : boundaryValues()) {
    const Bytes alone = writtenBytes(value.write);
    // For a two-byte value and a buffer of 1024, prefix runs from 1020, where the value ends two
    // bytes short of the buffer's end, to 1025, where it begins one byte into the next buffer.
    for (size_t prefix = FilerBufferSize - alone.size() - 2; prefix <= FilerBufferSize + 1; ++prefix) {
      SCOPED_TRACE(std::string(value.name) + " after " + std::to_string(prefix) + " bytes");
      RecordingStream stream;
      {
        TWriter writer(stream);
        const Bytes filler(prefix, 0x5A);
        writer.Write(filler.data(), filler.size());
        value.write(writer);
      }
      Bytes expected(prefix, 0x5A);
      expected.insert(expected.end(), alone.begin(), alone.end());
      ASSERT_EQ(stream.Bytes(), expected);
      std::vector<size_t> calls;
      for (size_t left = expected.size(); left > 0; left -= calls.back())
        calls.push_back(std::min(left, FilerBufferSize));
      EXPECT_EQ(stream.writes, calls);

      stream.SetPosition(0);
      TReader reader(stream);
      Bytes filler(prefix);
      reader.Read(filler.data(), filler.size());
      value.readBack(reader);
      EXPECT_EQ(reader.Remaining(), 0);
    }
  }
}

// The ASCII test looks at every byte of a short text, wherever its words overlap.
TEST(Filer, ANonAsciiByteAnywhereInATextIsSeen) {
  for (size_t n = 1; n <= 40; ++n) {
    for (size_t at = 0; at < n; ++at) {
      std::string text(n, 'x');
      // ä takes two bytes in UTF-8, so the text has n characters but n + 1 bytes.
      text.replace(at, 1, "\xC3\xA4");  // ä
      const Bytes bytes = writtenBytes([&](TWriter& w) { w.WriteString(text); });
      ASSERT_EQ(bytes[0], uint8_t(TValueType::vaUTF8String)) << n << " " << at;
      TMemoryStream stream(bytes);
      EXPECT_EQ(TReader(stream).ReadString(), text);

      const Bytes str = writtenBytes([&](TWriter& w) { w.WriteStr(text); });
      Bytes expected = {static_cast<uint8_t>(n)};
      expected.insert(expected.end(), n, 'x');
      // Position 0 is the length byte, hence 1 + at. The stored length is n, as ä is one byte
      // here.
      expected[1 + at] = 0xE4;  // ä in Windows-1252
      ASSERT_EQ(str, expected) << n << " " << at;

      // And read back, from Windows-1252, taken from the buffer or across its end.
      for (size_t prefix : {size_t{0}, FilerBufferSize - 1 - n / 2}) {
        // The second prefix puts the tag n / 2 + 1 bytes before the buffer's end: for n = 10, four
        // text bytes lie in the buffer and six come after the refill.
        Bytes stored(prefix, 0);
        stored.push_back(uint8_t(TValueType::vaString));
        stored.insert(stored.end(), expected.begin(), expected.end());
        TMemoryStream in(stored);
        TReader reader(in);
        Bytes skip(prefix);
        reader.Read(skip.data(), prefix);
        EXPECT_EQ(reader.ReadString(), text) << n << " " << at << " " << prefix;
      }
    }
  }
}

TEST(Filer, Windows1252TextReadsAsTheCodePageSays) {
  Bytes high;
  // These 224 codes, from the space up, cover printable ASCII and the whole upper half, including
  // codes the code page leaves unassigned; how those come out is set by fromCp1252.
  for (int b = 0x20; b < 0x100; ++b) high.push_back(static_cast<uint8_t>(b));
  const std::string_view raw(reinterpret_cast<const char*>(high.data()), high.size());
  const std::string expected = text::fromCp1252(raw);
  Bytes stored = {uint8_t(TValueType::vaLString)};
  const auto n = static_cast<uint32_t>(high.size());
  stored.insert(stored.end(), {uint8_t(n), uint8_t(n >> 8), 0, 0});
  stored.insert(stored.end(), high.begin(), high.end());
  TMemoryStream stream(stored);
  EXPECT_EQ(TReader(stream).ReadString(), expected);
}

}  // namespace tessera

namespace tessera {

namespace {

// A value as stored, and what reading it gives: a number, or a text read both ways.
struct StoredValue {
  const char* name;
  Bytes bytes;
  std::function<void(TReader&)> readBack;
};

// Builds values by hand that WriteString does not produce: it stores non-ASCII text as UTF-8,
// while the reader also has to take Windows-1252 and UTF-16.
Bytes tagged(TValueType type, std::initializer_list<uint8_t> payload) {
  Bytes bytes = {static_cast<uint8_t>(type)};
  bytes.insert(bytes.end(), payload);
  return bytes;
}

// A text read into a string that held a longer one, whose memory is kept.
std::function<void(TReader&)> readsText(std::string expected, bool into) {
  // Both parameters are captured by value because the function runs after this call has returned.
  // The 300 '#' below are longer than any expected text, so a leftover tail would show in the
  // comparison.
  return [expected, into](TReader& r) {
    if (!into) {
      EXPECT_EQ(r.ReadString(), expected);
      return;
    }
    std::string text(300, '#');
    const size_t capacity = text.capacity();
    r.ReadString(text);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.capacity(), capacity);
  };
}

std::vector<StoredValue> storedValues() {
  std::vector<StoredValue> values;
  // Appends to values by reference at once, but the stored lambda copies read and expected, since
  // it runs after storedValues has returned.
  auto number = [&](const char* name, Bytes bytes, auto read, auto expected) {
    values.push_back({name, std::move(bytes),
                      [read, expected](TReader& r) { EXPECT_EQ(read(r), expected); }});
  };
  auto integer = [](TReader& r) { return r.ReadInteger(); };
  auto real = [](TReader& r) { return r.ReadFloat(); };
  number("int8", writtenBytes([](TWriter& w) { w.WriteInteger(-5); }), integer, -5);
  number("int16", writtenBytes([](TWriter& w) { w.WriteInteger(300); }), integer, 300);
  number("int32", writtenBytes([](TWriter& w) { w.WriteInteger(-100000); }), integer, -100000);
  number("float", writtenBytes([](TWriter& w) { w.WriteFloat(45001.75); }), real, 45001.75);
  // EXPECT_EQ holds for either zero, so this entry does not check the sign;
  // ExtendedFloatsConvertExactly does.
  number("float zero", writtenBytes([](TWriter& w) { w.WriteFloat(-0.0); }), real, -0.0);
  number("float infinity", writtenBytes([](TWriter& w) { w.WriteFloat(-HUGE_VAL); }), real, -HUGE_VAL);
  number("float denormal", writtenBytes([](TWriter& w) { w.WriteFloat(5e-324); }), real, 5e-324);
  number("float from integer", writtenBytes([](TWriter& w) { w.WriteInteger(-7); }), real, -7.0);

  struct Text { const char* name; Bytes bytes; std::string expected; };
  const Text texts[] = {
      {"ascii", writtenBytes([](TWriter& w) { w.WriteString("Deutsch Grundkurs"); }), "Deutsch Grundkurs"},
      {"empty", writtenBytes([](TWriter& w) { w.WriteString(""); }), ""},
      {"windows-1252", tagged(TValueType::vaString, {6, 'G', 'r', 0xF6, 0xDF, 'e', 0x80}), "Größe€"},
      {"long windows-1252", tagged(TValueType::vaLString, {3, 0, 0, 0, 0xC4, 'r', 'a'}), "Ära"},
      {"utf-8", writtenBytes([](TWriter& w) { w.WriteString("Schüler für Französisch"); }),
       "Schüler für Französisch"},
      {"utf-16", tagged(TValueType::vaWString, {2, 0, 0, 0, 0xDC, 0, 'b', 0}), "Üb"},
  };
  for (const auto& t : texts) {
    values.push_back({t.name, t.bytes, readsText(t.expected, false)});
    values.push_back({t.name, t.bytes, readsText(t.expected, true)});
  }
  return values;
}

}  // namespace

// Each value ending just before, exactly at or just after the buffer's end, with more data
// behind it: the reader takes the value's bytes and no more, in whole buffers.
TEST(Filer, ValuesTakenInPlaceOrAcrossTheBufferEnd) {
  for (const auto& value : storedValues()) {
    for (size_t prefix = FilerBufferSize - value.bytes.size() - 1; prefix <= FilerBufferSize; ++prefix) {
      SCOPED_TRACE(std::string(value.name) + " after " + std::to_string(prefix) + " bytes");
      Bytes stored(prefix, 0x5A);
      stored.insert(stored.end(), value.bytes.begin(), value.bytes.end());
      // A marker integer: had the reader taken a byte too many or too few, 42 would not come out.
      stored.insert(stored.end(), {uint8_t(TValueType::vaInt8), 42});
      RecordingStream stream(stored);
      {
        TReader reader(stream);
        Bytes filler(prefix);
        reader.Read(filler.data(), filler.size());
        value.readBack(reader);
        EXPECT_EQ(reader.ReadInteger(), 42);
        EXPECT_EQ(reader.Remaining(), 0);
      }
      // stored is longer than one buffer and shorter than two, so this expects two requests of
      // full size.
      std::vector<size_t> calls(stored.size() / FilerBufferSize + 1, FilerBufferSize);
      EXPECT_EQ(stream.reads, calls);
    }
  }
}

// A stream that ends inside a value, in the first buffer or after a refill, fails with the
// read error whichever way the value is read.
TEST(Filer, AStreamEndingInsideAValueIsAReadError) {
  for (const auto& value : storedValues()) {
    // The second prefix leaves room for half the value before the buffer's end, so some cuts fall
    // before the refill and others after it.
    for (size_t prefix : {size_t{0}, FilerBufferSize - value.bytes.size() / 2}) {
      for (size_t cut = 0; cut < value.bytes.size(); ++cut) {
        Bytes stored(prefix, 0x5A);
        stored.insert(stored.end(), value.bytes.begin(), value.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(readError(stored,
                            [&](TReader& r) {
                              Bytes filler(prefix);
                              r.Read(filler.data(), filler.size());
                              value.readBack(r);
                            }),
                  "Stream-Lesefehler")
            << value.name << " after " << prefix << " bytes, cut at " << cut;
      }
    }
  }
}

}  // namespace tessera
