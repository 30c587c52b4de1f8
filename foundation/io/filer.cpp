#include "foundation/io/filer.h"

#include <bit>
#include <cfloat>
#include <cstring>
#include <exception>
#include <limits>

#include "foundation/core/errors.h"
#include "foundation/core/text.h"

namespace tessera {

static_assert(LDBL_MANT_DIG == 64, "the filer relies on long double being the x87 extended type");
static_assert(std::endian::native == std::endian::little, "values go into the buffer in host order");

// Both directions by bit arithmetic where the value converts exactly; the x87 itself decides
// the rest (denormal doubles, NaNs, extended values that need rounding or are invalid).
void DoubleToExtended(double value, uint8_t out[10]) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const uint64_t exponent = (bits >> 52) & 0x7FF;
  if ((bits << 1) == 0) {
    std::memset(out, 0, 10);
    out[9] = static_cast<uint8_t>(bits >> 56);
    return;
  }
  if (exponent == 0 || exponent == 0x7FF) {
    long double ext = value;
    std::memcpy(out, &ext, 10);
    return;
  }
  const uint64_t mantissa = (uint64_t{1} << 63) | (bits << 11);
  const uint16_t signExp = static_cast<uint16_t>(((bits >> 48) & 0x8000) | (exponent - 1023 + 16383));
  std::memcpy(out, &mantissa, 8);
  std::memcpy(out + 8, &signExp, 2);
}

double ExtendedToDouble(const uint8_t in[10]) {
  uint64_t mantissa;
  uint16_t signExp;
  std::memcpy(&mantissa, in, 8);
  std::memcpy(&signExp, in + 8, 2);
  const int exponent = (signExp & 0x7FFF) - 16383 + 1023;
  if ((signExp & 0x7FFF) == 0 && mantissa == 0) return (signExp & 0x8000) ? -0.0 : 0.0;
  if (exponent > 0 && exponent < 0x7FF && (mantissa >> 63) && (mantissa & 0x7FF) == 0) {
    const uint64_t bits = (uint64_t{signExp & 0x8000u} << 48) |
                          (static_cast<uint64_t>(exponent) << 52) |
                          ((mantissa >> 11) & ((uint64_t{1} << 52) - 1));
    return std::bit_cast<double>(bits);
  }
  long double ext = 0;
  std::memcpy(&ext, in, 10);
  return static_cast<double>(ext);
}

namespace {

bool isPlainAscii(std::string_view s) {
  // Eight bytes at a time: a set top bit anywhere is enough.
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    seen |= word;
  }
  for (; i < s.size(); ++i) seen |= static_cast<unsigned char>(s[i]);
  return (seen & 0x8080808080808080ull) == 0;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// An unpaired surrogate cannot stand in UTF-8; it becomes the replacement character.
std::string utf16leToUtf8(const std::string& bytes) {
  std::string out;
  size_t n = bytes.size() / 2;
  auto unit = [&](size_t i) {
    return static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                 (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  };
  for (size_t i = 0; i < n; ++i) {
    char16_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      appendUtf8(out, cp);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- TWriter

TWriter::TWriter(TStream& stream) : stream_(stream), uncaught_(std::uncaught_exceptions()) {}

TWriter::~TWriter() noexcept(false) {
  if (std::uncaught_exceptions() == uncaught_) FlushBuffer();
}

void TWriter::FlushBuffer() {
  if (used_ == 0) return;
  size_t n = used_;
  used_ = 0;
  stream_.WriteBuffer(buffer_, n);
}

void TWriter::Write(const void* data, size_t count) {
  const auto* p = static_cast<const uint8_t*>(data);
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
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  Write(b, static_cast<size_t>(bytes));
}

// A tag and its little-endian payload as one piece.
void TWriter::WriteTagged(TValueType type, uint64_t v, int bytes) {
  // With room for the widest value the bytes go in place; what lies beyond the value in the
  // buffer is overwritten by the next one and never handed over.
  if (FilerBufferSize - used_ >= 9) {
    uint8_t* d = buffer_ + used_;
    d[0] = static_cast<uint8_t>(type);
    std::memcpy(d + 1, &v, 8);
    used_ += static_cast<size_t>(bytes) + 1;
    return;
  }
  uint8_t b[9];
  b[0] = static_cast<uint8_t>(type);
  for (int i = 0; i < bytes; ++i) b[1 + i] = static_cast<uint8_t>(v >> (8 * i));
  Write(b, static_cast<size_t>(bytes) + 1);
}

void TWriter::WriteValue(TValueType type) { WriteRaw8(static_cast<uint8_t>(type)); }

void TWriter::WriteInteger(int64_t value) {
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
  if (n <= 255 && FilerBufferSize - used_ >= n + 2) {
    uint8_t* d = buffer_ + used_;
    std::memcpy(d + 2, utf8.data(), n);
    if (isPlainAscii({reinterpret_cast<const char*>(d + 2), n})) {
      d[0] = static_cast<uint8_t>(TValueType::vaString);
      d[1] = static_cast<uint8_t>(n);
      used_ += n + 2;
      return;
    }
  }
  if (!isPlainAscii(utf8))
    WriteTagged(TValueType::vaUTF8String, utf8.size(), 4);
  else if (utf8.size() <= 255)
    WriteTagged(TValueType::vaString, utf8.size(), 1);
  else
    WriteTagged(TValueType::vaLString, utf8.size(), 4);
  Write(utf8.data(), utf8.size());
}

void TWriter::WriteBoolean(bool value) {
  WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteFloat(double value) {
  if (FilerBufferSize - used_ >= 11) {
    buffer_[used_] = static_cast<uint8_t>(TValueType::vaExtended);
    DoubleToExtended(value, buffer_ + used_ + 1);
    used_ += 11;
    return;
  }
  uint8_t b[11];
  b[0] = static_cast<uint8_t>(TValueType::vaExtended);
  DoubleToExtended(value, b + 1);
  Write(b, sizeof b);
}

void TWriter::WriteSingle(float value) {
  WriteValue(TValueType::vaSingle);
  Write(&value, 4);
}

void TWriter::WriteDate(double value) {
  WriteValue(TValueType::vaDate);
  Write(&value, 8);
}

void TWriter::WriteCurrency(int64_t scaledBy10000) {
  WriteTagged(TValueType::vaCurrency, static_cast<uint64_t>(scaledBy10000), 8);
}

void TWriter::WriteBinary(const void* data, size_t count) {
  WriteTagged(TValueType::vaBinary, count, 4);
  Write(data, count);
}

void TWriter::WriteStr(std::string_view text) {
  if (text.size() <= 255 && isPlainAscii(text)) {
    WriteRaw8(static_cast<uint8_t>(text.size()));
    Write(text.data(), text.size());
    return;
  }
  auto bytes = tessera::text::toCp1252(text);
  if (!bytes || bytes->size() > 255) throw EWriteError(tessera::msg::WriteError);
  WriteRaw8(static_cast<uint8_t>(bytes->size()));
  Write(bytes->data(), bytes->size());
}

void TWriter::WriteIdent(std::string_view ident) {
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
  WriteStr("");
}

// ---------------------------------------------------------------- TReader

TReader::TReader(TStream& stream) : stream_(stream), uncaught_(std::uncaught_exceptions()) {}

TReader::~TReader() noexcept(false) {
  if (std::uncaught_exceptions() == uncaught_) FixupBuffer();
}

void TReader::FixupBuffer() {
  if (end_ > pos_) stream_.Seek(-static_cast<int64_t>(end_ - pos_), SeekOrigin::Current);
  pos_ = end_ = 0;
}

void TReader::Fill() {
  end_ = stream_.Read(buffer_, FilerBufferSize);
  pos_ = 0;
  if (end_ == 0) throw EReadError(tessera::msg::ReadError);
}

void TReader::Read(void* data, size_t count) {
  auto* p = static_cast<uint8_t*>(data);
  if (count <= end_ - pos_) {
    std::memcpy(p, buffer_ + pos_, count);
    pos_ += count;
    return;
  }
  while (count > 0) {
    if (pos_ == end_) Fill();
    size_t n = std::min(count, end_ - pos_);
    std::memcpy(p, buffer_ + pos_, n);
    pos_ += n;
    p += n;
    count -= n;
  }
}

uint8_t TReader::ReadByte() {
  if (pos_ == end_) Fill();
  return buffer_[pos_++];
}

uint64_t TReader::ReadLE(int bytes) {
  uint8_t b[8];
  Read(b, static_cast<size_t>(bytes));
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

int64_t TReader::Remaining() {
  return static_cast<int64_t>(end_ - pos_) + stream_.Remaining();
}

void TReader::CheckAvailable(int64_t count) {
  if (count < 0 || count > Remaining()) throw EReadError(tessera::msg::ReadError);
}

void TReader::InvalidValue() { throw EReadError(tessera::msg::InvalidPropertyValue); }

TValueType TReader::ReadValue() {
  uint8_t tag = ReadByte();
  if (tag > static_cast<uint8_t>(TValueType::vaUTF8String)) InvalidValue();
  return static_cast<TValueType>(tag);
}

TValueType TReader::NextValue() {
  TValueType t = ReadValue();
  --pos_;  // the tag byte is still in the buffer
  return t;
}

int32_t TReader::ReadInteger() {
  // Fast path: tag and value both in the buffer.
  if (end_ - pos_ >= 5) {
    const uint8_t* b = buffer_ + pos_;
    switch (static_cast<TValueType>(b[0])) {
      case TValueType::vaInt8: pos_ += 2; return static_cast<int8_t>(b[1]);
      case TValueType::vaInt16: pos_ += 3; return static_cast<int16_t>(b[1] | (b[2] << 8));
      case TValueType::vaInt32: {
        pos_ += 5;
        return static_cast<int32_t>(static_cast<uint32_t>(b[1]) | (static_cast<uint32_t>(b[2]) << 8) |
                                    (static_cast<uint32_t>(b[3]) << 16) |
                                    (static_cast<uint32_t>(b[4]) << 24));
      }
      default: break;
    }
  }
  switch (ReadValue()) {
    case TValueType::vaInt8: return static_cast<int8_t>(ReadByte());
    case TValueType::vaInt16: return static_cast<int16_t>(ReadLE(2));
    case TValueType::vaInt32: return static_cast<int32_t>(ReadLE(4));
    default: InvalidValue();
  }
}

int64_t TReader::ReadInt64() {
  if (NextValue() == TValueType::vaInt64) {
    ReadValue();
    return static_cast<int64_t>(ReadLE(8));
  }
  return ReadInteger();
}

int64_t TReader::ReadLength() {
  int64_t n = static_cast<int32_t>(ReadLE(4));
  CheckAvailable(n);
  return n;
}

// A length in UTF-16 characters, two bytes each.
int64_t TReader::ReadWideLength() {
  int64_t chars = static_cast<int32_t>(ReadLE(4));
  if (chars < 0 || chars > Remaining() / 2) throw EReadError(tessera::msg::ReadError);
  return chars;
}

std::string TReader::ReadBytesAsText(int64_t count) {
  CheckAvailable(count);
  std::string bytes(static_cast<size_t>(count), '\0');
  Read(bytes.data(), bytes.size());
  return bytes;
}

std::string TReader::ReadString() {
  // Fast path: a short string wholly in the buffer, taken from there; plain ASCII needs no
  // conversion.
  if (end_ - pos_ >= 2 && buffer_[pos_] == static_cast<uint8_t>(TValueType::vaString)) {
    const size_t n = buffer_[pos_ + 1];
    if (end_ - pos_ - 2 >= n) {
      const auto* p = reinterpret_cast<const char*>(buffer_ + pos_ + 2);
      pos_ += 2 + n;
      const std::string_view bytes(p, n);
      return isPlainAscii(bytes) ? std::string(bytes) : tessera::text::fromCp1252(bytes);
    }
  }
  switch (ReadValue()) {
    case TValueType::vaString: return tessera::text::fromCp1252(ReadBytesAsText(ReadByte()));
    case TValueType::vaLString: return tessera::text::fromCp1252(ReadBytesAsText(ReadLength()));
    case TValueType::vaWString: return utf16leToUtf8(ReadBytesAsText(ReadWideLength() * 2));
    case TValueType::vaUTF8String: {
      std::string s = ReadBytesAsText(ReadLength());
      if (!tessera::text::isValidUtf8(s)) InvalidValue();
      return s;
    }
    default: InvalidValue();
  }
}

bool TReader::ReadBoolean() { return ReadValue() == TValueType::vaTrue; }

double TReader::ReadFloat() {
  if (end_ - pos_ >= 11 && buffer_[pos_] == static_cast<uint8_t>(TValueType::vaExtended)) {
    pos_ += 11;
    return ExtendedToDouble(buffer_ + pos_ - 10);
  }
  if (NextValue() == TValueType::vaExtended) {
    ReadValue();
    uint8_t ext[10];
    Read(ext, 10);
    return ExtendedToDouble(ext);
  }
  return static_cast<double>(ReadInt64());
}

float TReader::ReadSingle() {
  if (NextValue() == TValueType::vaSingle) {
    ReadValue();
    float f;
    Read(&f, 4);
    return f;
  }
  return static_cast<float>(ReadInt64());
}

double TReader::ReadDate() {
  if (NextValue() == TValueType::vaDate) {
    ReadValue();
    double d;
    Read(&d, 8);
    return d;
  }
  return static_cast<double>(ReadInt64());
}

int64_t TReader::ReadCurrency() {
  if (NextValue() == TValueType::vaCurrency) {
    ReadValue();
    return static_cast<int64_t>(ReadLE(8));
  }
  return ReadInt64() * 10000;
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
  if (ReadValue() != TValueType::vaNull) InvalidValue();
}

std::string TReader::ReadStr() {
  if (end_ - pos_ >= 1 && end_ - pos_ - 1 >= buffer_[pos_]) {
    const size_t n = buffer_[pos_];
    const std::string_view bytes(reinterpret_cast<const char*>(buffer_ + pos_ + 1), n);
    pos_ += 1 + n;
    return isPlainAscii(bytes) ? std::string(bytes) : tessera::text::fromCp1252(bytes);
  }
  return tessera::text::fromCp1252(ReadBytesAsText(ReadByte()));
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
  for (std::string e = ReadStr(); !e.empty(); e = ReadStr()) elements.push_back(std::move(e));
  return elements;
}

void TReader::SkipBytes(int64_t count) {
  CheckAvailable(count);
  uint8_t scratch[256];
  while (count > 0) {
    size_t n = static_cast<size_t>(std::min<int64_t>(count, sizeof scratch));
    Read(scratch, n);
    count -= static_cast<int64_t>(n);
  }
}

void TReader::SkipPropertyList(int depth) {
  while (!EndOfList()) {
    ReadStr();
    SkipNested(depth);
  }
  ReadListEnd();
}

void TReader::SkipNested(int depth) {
  if (depth > MaxNesting) throw EReadError(tessera::msg::ReadError);
  switch (ReadValue()) {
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
