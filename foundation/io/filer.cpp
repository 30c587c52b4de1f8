/*
 * Converts typed values to and from a byte stream, with a fixed buffer on each side. Most values
 * start with a tag byte that tells the reader which payload follows. The writer gathers bytes and
 * passes them on when the buffer is full and more data comes, or on a flush; the reader refills
 * its buffer when it runs dry and seeks the stream back over unread bytes at the end. Text is
 * UTF-8 in memory and Windows-1252, UTF-16 or UTF-8 in the stream. Stored lengths are checked
 * against the bytes left before memory is allocated for them.
 */
#include "foundation/io/filer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <limits>

#include "foundation/core/errors.h"
#include "foundation/core/text.h"

namespace tessera {

// Both directions by bit arithmetic, as the x87 loads and stores them: a double denormal is
// normalised, a signalling NaN comes back quiet, rounding is to nearest even, and the
// patterns the x87 refuses (unnormals, pseudo-NaNs and pseudo-infinities) give its default NaN.
namespace {

// The ten bytes are a 64-bit mantissa with an explicit integer bit at the top, then sign and
// 15-bit exponent. Only the exponent's bias changes for normal values: 1.0 has exponent 1023 and
// fraction 0, which gives mantissa 2^63 and exponent 16383.
[[gnu::always_inline]] inline void toExtended(double value, uint8_t out[10]) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const uint16_t sign = static_cast<uint16_t>((bits >> 48) & 0x8000);
  const uint64_t exponent = (bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  uint64_t mantissa;
  uint16_t signExp;
  if (exponent == 0x7FF) {
    mantissa = (uint64_t{1} << 63) | (fraction << 11);
    // Bit 62 marks a NaN as quiet; infinity has fraction 0 and must stay without it.
    if (fraction != 0) mantissa |= uint64_t{1} << 62;
    signExp = sign | 0x7FFF;
  } else if (exponent != 0) {
    mantissa = (uint64_t{1} << 63) | (fraction << 11);
    signExp = static_cast<uint16_t>(sign | (exponent - 1023 + 16383));
  } else if (fraction != 0) {
    // A denormal is fraction * 2^-1074 with no implied leading 1. Shifting its highest set bit up
    // to bit 63 normalises it, and the exponent falls by the same shift. For the smallest one,
    // fraction 1, shift is 63 and the exponent is -1011 - 63 = -1074.
    const int shift = std::countl_zero(fraction);
    mantissa = fraction << shift;
    signExp = static_cast<uint16_t>(sign | (16383 - 1011 - shift));
  } else {
    mantissa = 0;
    signExp = sign;
  }
  std::memcpy(out, &mantissa, 8);
  std::memcpy(out + 8, &signExp, 2);
}

// Rounds to nearest even; a carry out of the kept bits runs on into the exponent, up to
// infinity.
[[gnu::always_inline]] inline double fromExtended(const uint8_t in[10]) {
  double normal;
  // Values this call accepts are finished here. The last part of the function counts on that: it
  // treats whatever reaches it with an exponent of 1023 or less as too small for a normal double.
  if (NormalExtendedToDouble(in, normal)) return normal;
  uint64_t mantissa;
  uint16_t signExp;
  std::memcpy(&mantissa, in, 8);
  std::memcpy(&signExp, in + 8, 2);
  const uint64_t sign = uint64_t{signExp & 0x8000u} << 48;
  const int biased = signExp & 0x7FFF;
  const bool integerBit = (mantissa >> 63) != 0;
  constexpr uint64_t defaultNaN = 0xFFF8000000000000ull;
  constexpr uint64_t infinity = 0x7FF0000000000000ull;
  // Below double's range even as a denormal: every extended denormal is.
  if (biased == 0) return std::bit_cast<double>(sign);
  // This test has to follow the one for exponent 0, because zeros and extended denormals also lack
  // the integer bit but are to become a signed zero, not a NaN.
  if (!integerBit) return std::bit_cast<double>(defaultNaN);
  if (biased == 0x7FFF) {
    // The shift drops the integer bit, so 0 means infinity. For a NaN the top 52 fraction bits are
    // kept, which undoes the shift by 11 in toExtended and brings the payload back; bit 51 makes
    // it quiet.
    const uint64_t fraction = mantissa << 1;
    if (fraction == 0) return std::bit_cast<double>(sign | infinity);
    return std::bit_cast<double>(sign | infinity | (uint64_t{1} << 51) | (fraction >> 12));
  }
  const int exponent = biased - 16383;
  if (exponent > 1023) return std::bit_cast<double>(sign | infinity);
  // A denormal double: fewer bits kept.
  const int drop = 11 + (-1022 - exponent);
  // With exponent -1074 drop is 63 and one bit is kept, the smallest denormal. With -1075 drop is
  // 64: no bit is kept, but the value is at least half of that denormal and may still round up to
  // it. Anything smaller is zero.
  if (drop > 64) return std::bit_cast<double>(sign);
  // Shifting a 64-bit value by 64 is undefined in C++, so that case is spelled out here and in the
  // next line.
  const uint64_t kept = drop == 64 ? 0 : mantissa >> drop;
  const uint64_t rest = drop == 64 ? mantissa : mantissa & ((uint64_t{1} << drop) - 1);
  const uint64_t half = uint64_t{1} << (drop - 1);
  const uint64_t roundUp = rest > half || (rest == half && (kept & 1)) ? 1 : 0;
  // With exponent -1023 drop is 12 and kept is at most 2^52 - 1; rounding that up gives 2^52,
  // whose bit lies in the exponent field and makes the smallest normal double.
  return std::bit_cast<double>(sign | (kept + roundUp));
}

}  // namespace

void DoubleToExtended(double value, uint8_t out[10]) { toExtended(value, out); }

double ExtendedToDouble(const uint8_t in[10]) { return fromExtended(in); }

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// A set top bit anywhere is enough. Up to 32 bytes by overlapping words at both ends (and the
// two next to them), so that no byte outside the run is read; longer runs eight at a time.
[[gnu::always_inline]] inline bool isPlainAscii(const void* data, size_t n) {
  const auto* s = static_cast<const uint8_t*>(data);
  auto word = [s](size_t at) {
    uint64_t w;
    std::memcpy(&w, s + at, 8);
    return w;
  };
  uint64_t seen = 0;
  // For n = 20 the words start at 0, 12, 8 and 4, which together cover bytes 0 to 19.
  if (n >= 8 && n <= 32) {
    seen = word(0) | word(n - 8);
    if (n > 16) seen |= word(8) | word(n - 16);
  } else if (n < 8) {
    // These bytes all fall into the lowest byte of seen, which the mask tests as well.
    for (size_t i = 0; i < n; ++i) seen |= s[i];
  } else {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) seen |= word(i);
    // The last word overlaps the loop's words to take in a tail of up to seven bytes.
    seen |= word(n - 8);
  }
  return (seen & kHighBits) == 0;
}

[[gnu::always_inline]] inline bool isPlainAscii(std::string_view s) {
  return isPlainAscii(s.data(), s.size());
}

// Copies up to 32 bytes and tells whether all were ASCII. Words at both ends cover the run,
// above 16 bytes with the two next to them; the source is checked, never the bytes just stored
// (which would wait for the stores still in flight).
[[gnu::always_inline]] inline bool copyAscii(uint8_t* to, const char* from, size_t n) {
  // The bytes are stored even when the answer is false. Callers therefore advance used_ only on
  // true, and otherwise leave the stored bytes to be overwritten.
  uint64_t seen = 0;
  auto move = [&](size_t at, size_t size) {
    // Starts at zero because moves of 1 or 4 bytes fill only part of the word.
    uint64_t word = 0;
    std::memcpy(&word, from + at, size);
    std::memcpy(to + at, &word, size);
    seen |= word;
  };
  // The four moves cover no more than 32 bytes: with n = 33 they would start at 0, 25, 8 and 17
  // and miss byte 16.
  if (n >= 8) {
    move(0, 8);
    move(n - 8, 8);
    if (n > 16) {
      move(8, 8);
      move(n - 16, 8);
    }
  } else if (n >= 4) {
    move(0, 4);
    move(n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) move(i, 1);
  }
  return (seen & kHighBits) == 0;
}

// The UTF-8 form of every Windows-1252 byte from 0x80 up, taken once from the text unit.
const std::array<std::string, 128>& cp1252High() {
  // Built on the first call and shared from then on; C++ guarantees that a local static is
  // initialised once even with several threads.
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> t;
    for (int b = 0; b < 128; ++b) {
      const char byte = static_cast<char>(0x80 + b);
      t[static_cast<size_t>(b)] = tessera::text::fromCp1252(std::string_view(&byte, 1));
    }
    return t;
  }();
  return table;
}

// Windows-1252 to UTF-8 into out, which must not hold the bytes: runs of ASCII are copied as
// they stand.
void fromCp1252(std::string_view bytes, std::string& out) {
  const auto& high = cp1252High();
  out.clear();
  // A guess rather than a bound: some characters, such as the euro sign at 0x80, take three bytes
  // in UTF-8, and the string then grows by itself.
  out.reserve(bytes.size() + bytes.size() / 2);
  size_t i = 0;
  while (i < bytes.size()) {
    size_t run = i;
    while (run < bytes.size() && static_cast<uint8_t>(bytes[run]) < 0x80) ++run;
    out.append(bytes.data() + i, run - i);
    if (run == bytes.size()) break;
    // For the bytes 61 E4 62 the run "a" is copied, E4 picks entry 0x64 of the table, the two
    // bytes of "ä", and the next round copies "b".
    out += high[static_cast<uint8_t>(bytes[run]) - 0x80];
    i = run + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------- TWriter

TWriter::TWriter(TStream& stream) : stream_(stream), uncaught_(std::uncaught_exceptions()) {}

// Flushing can throw, hence noexcept(false). When the scope is left by an exception newer than the
// writer, the count is higher than at construction and the buffered bytes are dropped: a second
// exception during unwinding would end the program.
TWriter::~TWriter() noexcept(false) {
  if (std::uncaught_exceptions() == uncaught_) FlushBuffer();
}

void TWriter::FlushBuffer() {
  if (used_ == 0) return;
  size_t n = used_;
  // Emptied before the write, so that after a throwing WriteBuffer a later flush does not send the
  // same bytes again.
  used_ = 0;
  stream_.WriteBuffer(buffer_, n);
}

void TWriter::Write(const void* data, size_t count) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (count == 0) return;  // an empty view's data may be null
  if (count <= FilerBufferSize - used_) {
    std::memcpy(buffer_ + used_, p, count);
    used_ += count;
    return;
  }
  while (count > 0) {
    // A full buffer goes out only when more data follows, so the last call holds the rest.
    if (used_ == FilerBufferSize) FlushBuffer();
    size_t n = std::min(count, FilerBufferSize - used_);
    std::memcpy(buffer_ + used_, p, n);
    used_ += n;
    p += n;
    count -= n;
  }
}

void TWriter::WriteLE(uint64_t v, int bytes) {
  uint8_t b[8];
  // Lowest byte first, whatever the machine's own order: 0x1234 in two bytes becomes 34 12. Bits
  // above the given width are dropped, so the caller picks a width that fits.
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  Write(b, static_cast<size_t>(bytes));
}

// A tag and its payload for a buffer without room for the widest value.
void TWriter::WriteTaggedSlow(TValueType type, uint64_t v, int bytes) {
  // Room for the tag and at most eight payload bytes.
  uint8_t b[9];
  b[0] = static_cast<uint8_t>(type);
  for (int i = 0; i < bytes; ++i) b[1 + i] = static_cast<uint8_t>(v >> (8 * i));
  Write(b, static_cast<size_t>(bytes) + 1);
}

void TWriter::WriteValue(TValueType type) { WriteRaw8(static_cast<uint8_t>(type)); }

void TWriter::WriteInteger(int64_t value) {
  // The low bytes of the two's complement form are what the reader sign-extends again. The ranges
  // are therefore signed: 200 does not fit vaInt8 and goes out as vaInt16 with C8 00.
  const auto v = static_cast<uint64_t>(value);
  if (value >= -128 && value <= 127)
    WriteTagged(TValueType::vaInt8, v, 1);
  else if (value >= -32768 && value <= 32767)
    WriteTagged(TValueType::vaInt16, v, 2);
  else if (value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max())
    WriteTagged(TValueType::vaInt32, v, 4);
  else
    WriteTagged(TValueType::vaInt64, v, 8);
}

void TWriter::WriteString(std::string_view utf8) {
  // Short text goes straight into the buffer, checked for ASCII on the way.
  const size_t n = utf8.size();
  // Two bytes more than the text: the tag and a one-byte length.
  if (n <= 32 && FilerBufferSize - used_ >= n + 2) {
    uint8_t* d = buffer_ + used_;
    // The text is copied behind the place of its header, which is filled in only once the text has
    // proved to be ASCII. Otherwise used_ has not moved and WriteStringSlow starts again from the
    // same place.
    if (copyAscii(d + 2, utf8.data(), n)) {
      d[0] = static_cast<uint8_t>(TValueType::vaString);
      d[1] = static_cast<uint8_t>(n);
      used_ += n + 2;
      return;
    }
  }
  WriteStringSlow(utf8);
}

void TWriter::WriteStringSlow(std::string_view utf8) {
  const size_t n = utf8.size();
  // The reader takes vaString and vaLString as Windows-1252, which agrees with UTF-8 only for
  // ASCII. Other text needs its own tag and a four-byte length in bytes, not characters: "ä" has
  // length 2.
  if (!isPlainAscii(utf8))
    WriteTagged(TValueType::vaUTF8String, n, 4);
  else if (n <= 255)
    WriteTagged(TValueType::vaString, n, 1);
  else
    WriteTagged(TValueType::vaLString, n, 4);
  Write(utf8.data(), n);
}

void TWriter::WriteBoolean(bool value) {
  WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteFloat(double value) {
  // One tag byte and the ten bytes of the extended value.
  if (FilerBufferSize - used_ >= 11) {
    buffer_[used_] = static_cast<uint8_t>(TValueType::vaExtended);
    toExtended(value, buffer_ + used_ + 1);
    used_ += 11;
    return;
  }
  uint8_t b[11];
  b[0] = static_cast<uint8_t>(TValueType::vaExtended);
  DoubleToExtended(value, b + 1);
  Write(b, sizeof b);
}

void TWriter::WriteSingle(float value) {
  WriteTagged(TValueType::vaSingle, std::bit_cast<uint32_t>(value), 4);
}

void TWriter::WriteDate(double value) {
  WriteTagged(TValueType::vaDate, std::bit_cast<uint64_t>(value), 8);
}

void TWriter::WriteCurrency(int64_t scaledBy10000) {
  WriteTagged(TValueType::vaCurrency, static_cast<uint64_t>(scaledBy10000), 8);
}

void TWriter::WriteBinary(const void* data, size_t count) {
  WriteTagged(TValueType::vaBinary, count, 4);
  Write(data, count);
}

void TWriter::WriteStr(std::string_view text) {
  const size_t n = text.size();
  // Same scheme as in WriteString, but the prefix is the length byte alone, without a tag.
  if (n <= 32 && FilerBufferSize - used_ >= n + 1 && copyAscii(buffer_ + used_ + 1, text.data(), n)) {
    buffer_[used_] = static_cast<uint8_t>(n);
    used_ += n + 1;
    return;
  }
  if (n <= 255 && isPlainAscii(text)) {
    WriteRaw8(static_cast<uint8_t>(n));
    Write(text.data(), text.size());
    return;
  }
  // What arrives here is non-ASCII or longer than 255 bytes. The limit counts Windows-1252 bytes,
  // so 200 times "ä" is 400 bytes in UTF-8 and still fits; ASCII text of 256 characters does not
  // and throws.
  auto bytes = tessera::text::toCp1252(text);
  if (!bytes || bytes->size() > 255) throw EWriteError(tessera::msg::WriteError);
  WriteRaw8(static_cast<uint8_t>(bytes->size()));
  Write(bytes->data(), bytes->size());
}

void TWriter::WriteIdent(std::string_view ident) {
  // These four names are stored as a bare tag with no text; ReadIdent turns the tags back into the
  // names.
  if (tessera::text::sameAscii(ident, "False")) {
    WriteValue(TValueType::vaFalse);
  } else if (tessera::text::sameAscii(ident, "True")) {
    WriteValue(TValueType::vaTrue);
  } else if (tessera::text::sameAscii(ident, "Null")) {
    WriteValue(TValueType::vaNull);
  } else if (tessera::text::sameAscii(ident, "nil")) {
    WriteValue(TValueType::vaNil);
  } else {
    WriteValue(TValueType::vaIdent);
    WriteStr(ident);
  }
}

void TWriter::WriteSet(const std::vector<std::string>& elements) {
  WriteValue(TValueType::vaSet);
  for (const auto& e : elements) WriteStr(e);
  // The empty string ends the set, so no element may itself be empty: ReadSet would stop there and
  // leave the rest unread.
  WriteStr("");
}

// ---------------------------------------------------------------- TReader

TReader::TReader(TStream& stream) : stream_(stream), uncaught_(std::uncaught_exceptions()) {}

// The unread bytes are given back only when the scope is left normally; after an exception the
// stream stays wherever the last refill left it.
TReader::~TReader() noexcept(false) {
  if (std::uncaught_exceptions() == uncaught_) FixupBuffer();
}

void TReader::FixupBuffer() {
  // Filling reads ahead of what is asked for. With 100 bytes filled and 30 used, the stream goes
  // back 70, so whoever reads it next starts at the first unread byte.
  if (end_ > pos_) stream_.Seek(-static_cast<int64_t>(end_ - pos_), SeekOrigin::Current);
  pos_ = end_ = 0;
}

void TReader::Fill() {
  // Replaces the whole buffer, so callers must have used it up (pos_ == end_). Fewer bytes than
  // asked for are fine; only none at all counts as the end of the stream.
  end_ = stream_.Read(buffer_, FilerBufferSize);
  pos_ = 0;
  if (end_ == 0) throw EReadError(tessera::msg::ReadError);
}

void TReader::ReadSlow(void* data, size_t count) {
  auto* p = static_cast<uint8_t*>(data);
  while (count > 0) {
    if (pos_ == end_) Fill();
    // At least 1, as Fill throws when it gets nothing, so the loop always advances.
    size_t n = std::min(count, end_ - pos_);
    std::memcpy(p, buffer_ + pos_, n);
    pos_ += n;
    p += n;
    count -= n;
  }
}

int64_t TReader::Remaining() {
  return static_cast<int64_t>(end_ - pos_) + stream_.Remaining();
}

void TReader::CheckAvailable(int64_t count) {
  // What the buffer holds needs no question to the stream.
  if (count >= 0 && static_cast<uint64_t>(count) <= end_ - pos_) return;
  // Negative counts are refused too, which lets callers pass on a signed length just as it was
  // stored.
  if (count < 0 || count > Remaining()) throw EReadError(tessera::msg::ReadError);
}

void TReader::InvalidValue() { throw EReadError(tessera::msg::InvalidPropertyValue); }

TValueType TReader::ReadValueSlow() {
  uint8_t tag = ReadByte();
  // Keeps bytes beyond the highest known tag from being cast to the enum.
  if (tag > static_cast<uint8_t>(TValueType::vaUTF8String)) InvalidValue();
  return static_cast<TValueType>(tag);
}

TValueType TReader::NextValue() {
  TValueType t = ReadValue();
  // Stepping back one byte turns the read into a look ahead: the next ReadValue returns the same
  // tag.
  --pos_;  // the tag byte is still in the buffer
  return t;
}

int32_t TReader::ReadIntegerSlow() {
  const TValueType type = ReadValue();
  // WriteInteger uses vaInt64 only for values outside the 32-bit range, so the tag alone is enough
  // to refuse one, and the cast below loses nothing.
  if (type == TValueType::vaInt64) InvalidValue();
  return static_cast<int32_t>(ReadIntegerAfter(type));
}

// Expects the tag to have been read already. The casts go through the signed type of the stored
// width to extend the sign: the byte FF gives -1, and the bytes 00 80 give -32768. The float,
// single, date and currency readers come here too, so they accept integers, while any other tag is
// an error.
int64_t TReader::ReadIntegerAfter(TValueType type) {
  switch (type) {
    case TValueType::vaInt8: return static_cast<int8_t>(ReadByte());
    case TValueType::vaInt16: return static_cast<int16_t>(ReadLE(2));
    case TValueType::vaInt32: return static_cast<int32_t>(ReadLE(4));
    case TValueType::vaInt64: return static_cast<int64_t>(ReadLE(8));
    default: InvalidValue();
  }
}

int64_t TReader::ReadInt64() { return ReadIntegerAfter(ReadValue()); }

int64_t TReader::ReadLength() {
  // Through int32_t the bytes FF FF FF FF become -1, which CheckAvailable refuses.
  int64_t n = static_cast<int32_t>(ReadLE(4));
  CheckAvailable(n);
  return n;
}

// A length in UTF-16 characters, two bytes each.
int64_t TReader::ReadWideLength() {
  int64_t chars = static_cast<int32_t>(ReadLE(4));
  // Halving the rest rounds down, so with 7 bytes left at most 3 characters pass. The result
  // counts characters; callers double it to get bytes.
  if (chars < 0 || chars > Remaining() / 2) throw EReadError(tessera::msg::ReadError);
  return chars;
}

void TReader::ReadBytes(int64_t count, std::string& into) {
  // Comes before the resize, so that a corrupt length fails without a huge allocation.
  CheckAvailable(count);
  const auto n = static_cast<size_t>(count);
  if (n <= end_ - pos_) {
    into.assign(reinterpret_cast<const char*>(buffer_ + pos_), n);
    pos_ += n;
    return;
  }
  into.resize(n);
  Read(into.data(), n);
}

void TReader::AssignCp1252(std::string& into, const char* p, size_t n) {
  if (isPlainAscii(p, n)) {
    // Cheaper than assign, which also allows for a source inside the string itself.
    into.clear();
    into.append(p, n);
  } else
    fromCp1252({p, n}, into);
}

// Windows-1252 text of count bytes.
void TReader::ReadCp1252(int64_t count, std::string& into) {
  CheckAvailable(count);
  const auto n = static_cast<size_t>(count);
  if (n <= end_ - pos_) {
    const auto* p = reinterpret_cast<const char*>(buffer_ + pos_);
    // Advancing first does no harm: p still points into buffer_, which stays as it is until the
    // next refill.
    pos_ += n;
    AssignCp1252(into, p, n);
    return;
  }
  // Across the buffer's end the bytes are gathered first.
  ReadBytes(count, into);
  // ASCII is already valid UTF-8 and needs no second pass.
  if (!isPlainAscii(into)) {
    const std::string bytes = into;  // a copy, so that into keeps its memory
    fromCp1252(bytes, into);
  }
}

void TReader::ReadStringSlow(std::string& into) {
  switch (ReadValue()) {
    case TValueType::vaString: ReadCp1252(ReadByte(), into); return;
    case TValueType::vaLString: ReadCp1252(ReadLength(), into); return;
    case TValueType::vaWString: {
      std::string bytes;
      ReadBytes(ReadWideLength() * 2, bytes);
      // An unpaired surrogate cannot stand in UTF-8; it becomes the replacement character.
      into = *tessera::text::fromUtf16(bytes, false, tessera::text::LoneSurrogate::Replace);
      return;
    }
    case TValueType::vaUTF8String:
      ReadBytes(ReadLength(), into);
      // This form is taken over byte for byte, so it is the one that must be checked for valid
      // UTF-8. Clearing the string before the throw keeps bad text from staying with the caller.
      if (!tessera::text::isValidUtf8(into)) {
        into.clear();
        InvalidValue();
      }
      return;
    default: InvalidValue();
  }
}

double TReader::ReadFloatSlow() {
  const TValueType type = ReadValue();
  if (type != TValueType::vaExtended) return static_cast<double>(ReadIntegerAfter(type));
  uint8_t ext[10];
  Read(ext, 10);
  return fromExtended(ext);
}

float TReader::ReadSingle() {
  const TValueType type = ReadValue();
  if (type != TValueType::vaSingle) return static_cast<float>(ReadIntegerAfter(type));
  return std::bit_cast<float>(static_cast<uint32_t>(ReadLE(4)));
}

double TReader::ReadDate() {
  const TValueType type = ReadValue();
  if (type != TValueType::vaDate) return static_cast<double>(ReadIntegerAfter(type));
  return std::bit_cast<double>(ReadLE(8));
}

int64_t TReader::ReadCurrency() {
  const TValueType type = ReadValue();
  // A plain integer counts whole units and is brought to the scale here: 5 becomes 50000.
  if (type != TValueType::vaCurrency) return ReadIntegerAfter(type) * 10000;
  return static_cast<int64_t>(ReadLE(8));
}

std::vector<uint8_t> TReader::ReadBinary() {
  if (ReadValue() != TValueType::vaBinary) InvalidValue();
  int64_t n = ReadLength();
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  Read(bytes.data(), bytes.size());
  return bytes;
}

void TReader::ReadListBegin() {
  if (ReadValue() != TValueType::vaList) InvalidValue();
}

void TReader::ReadListEnd() {
  // A list is ended by vaNull, the same tag that stands for the value Null.
  if (ReadValue() != TValueType::vaNull) InvalidValue();
}

std::string TReader::ReadStr() {
  std::string text;
  ReadCp1252(ReadByte(), text);
  return text;
}

std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case TValueType::vaIdent: return ReadStr();
    case TValueType::vaFalse: return "False";
    case TValueType::vaTrue: return "True";
    case TValueType::vaNil: return "nil";
    case TValueType::vaNull: return "Null";
    default: InvalidValue();
  }
}

std::vector<std::string> TReader::ReadSet() {
  if (ReadValue() != TValueType::vaSet) InvalidValue();
  std::vector<std::string> elements;
  // The loop also consumes the empty string that ends the set, leaving the reader at the next
  // value.
  for (std::string e = ReadStr(); !e.empty(); e = ReadStr()) elements.push_back(std::move(e));
  return elements;
}

void TReader::SkipBytes(int64_t count) {
  // The whole count is checked first, so a length that is too large throws before anything has
  // been skipped.
  CheckAvailable(count);
  while (count > 0) {
    if (pos_ == end_) Fill();
    const size_t n = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(end_ - pos_)));
    pos_ += n;
    count -= static_cast<int64_t>(n);
  }
}

void TReader::SkipPropertyList(int depth) {
  while (!EndOfList()) {
    // Each property is an untagged name followed by a tagged value, and the value may hold further
    // lists.
    ReadStr();
    SkipNested(depth);
  }
  ReadListEnd();
}

void TReader::SkipNested(int depth) {
  // The nesting comes from the input; without a limit deeply nested data could exhaust the call
  // stack.
  if (depth > MaxNesting) throw EReadError(tessera::msg::ReadError);
  switch (ReadValue()) {
    // For these four the tag is the whole value.
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil: return;
    case TValueType::vaList:
      while (!EndOfList()) SkipNested(depth + 1);
      ReadListEnd();
      return;
    case TValueType::vaInt8: SkipBytes(1); return;
    case TValueType::vaInt16: SkipBytes(2); return;
    case TValueType::vaInt32:
    case TValueType::vaSingle: SkipBytes(4); return;
    case TValueType::vaExtended: SkipBytes(10); return;
    case TValueType::vaString:
    // A one-byte length, unlike the four-byte one of the forms below.
    case TValueType::vaIdent: SkipBytes(ReadByte()); return;
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String: SkipBytes(ReadLength()); return;
    case TValueType::vaWString: SkipBytes(ReadWideLength() * 2); return;
    case TValueType::vaSet:
      while (!ReadStr().empty()) {
      }
      return;
    case TValueType::vaCollection:
      while (!EndOfList()) {
        // Only looks ahead, so that SkipNested or ReadListBegin still finds the tag. An item is an
        // optional integer and then a property list; any other tag fails in ReadListBegin.
        TValueType t = NextValue();
        if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32)
          SkipNested(depth + 1);  // the item's order index
        ReadListBegin();
        SkipPropertyList(depth + 1);
      }
      ReadListEnd();
      return;
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaInt64: SkipBytes(8); return;
  }
}

}  // namespace tessera
