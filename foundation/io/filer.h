// The component filer: the tagged value encoding shared by the plan file, calendar files,
// print formats and screen layouts, written and read through 1024-byte buffers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/io/stream.h"

namespace tessera {

static_assert(std::endian::native == std::endian::little, "values go into the buffer in host order");

enum class TValueType : uint8_t {
  vaNull = 0, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
  vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
  vaInt64, vaUTF8String
};

inline constexpr size_t FilerBufferSize = 1024;

// 10-byte x87 extended float to and from double. Every double converts exactly; an extended
// value beyond double's range becomes an infinity, one below it a denormal or zero (rounded to
// nearest even), and a pattern the x87 calls invalid (unnormal, pseudo-NaN) becomes a NaN.
void DoubleToExtended(double value, uint8_t out[10]);
double ExtendedToDouble(const uint8_t in[10]);

class TWriter {
 public:
  explicit TWriter(TStream& stream);
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;
  // Hands over what is still buffered, unless an exception is already unwinding the write.
  ~TWriter() noexcept(false);

  void Write(const void* data, size_t count);  // raw bytes, no tag
  void WriteValue(TValueType type);
  void WriteInteger(int64_t value);  // smallest of Int8, Int16, Int32, else Int64
  void WriteString(std::string_view utf8);
  void WriteBoolean(bool value);
  void WriteFloat(double value);
  void WriteSingle(float value);
  void WriteDate(double value);
  void WriteCurrency(int64_t scaledBy10000);
  void WriteBinary(const void* data, size_t count);
  void WriteListBegin() { WriteValue(TValueType::vaList); }
  void WriteListEnd() { WriteValue(TValueType::vaNull); }
  void WriteCollectionBegin() { WriteValue(TValueType::vaCollection); }
  // Counted string without tag (property names); at most 255 bytes of Windows-1252.
  void WriteStr(std::string_view text);
  // An enumeration value; False, True, nil and Null get their own tags.
  void WriteIdent(std::string_view ident);
  void WriteSet(const std::vector<std::string>& elements);

  // Hands the buffered bytes to the stream.
  void FlushBuffer();

 private:
  void WriteRaw8(uint8_t b) { Write(&b, 1); }
  void WriteLE(uint64_t v, int bytes);
  // A tag and its little-endian payload as one piece. With room for the widest value the
  // bytes go in place; what lies beyond the value is overwritten by the next one and never
  // handed over.
  void WriteTagged(TValueType type, uint64_t v, int bytes) {
    if (FilerBufferSize - used_ >= 9) {
      uint8_t* d = buffer_ + used_;
      d[0] = static_cast<uint8_t>(type);
      std::memcpy(d + 1, &v, 8);
      used_ += static_cast<size_t>(bytes) + 1;
      return;
    }
    WriteTaggedSlow(type, v, bytes);
  }
  void WriteTaggedSlow(TValueType type, uint64_t v, int bytes);
  void WriteStringSlow(std::string_view utf8);

  TStream& stream_;
  uint8_t buffer_[FilerBufferSize];
  size_t used_ = 0;
  int uncaught_ = 0;
};

// The common case of ExtendedToDouble, kept inline for the reader: an extended value in
// double's normal range, rounded to nearest even. False for every other pattern.
[[gnu::always_inline]] inline bool NormalExtendedToDouble(const uint8_t in[10], double& out) {
  uint64_t mantissa;
  uint16_t signExp;
  std::memcpy(&mantissa, in, 8);
  std::memcpy(&signExp, in + 8, 2);
  const auto normal = static_cast<unsigned>((signExp & 0x7FFF) - (16383 - 1022));
  if (normal >= 2046 || (mantissa >> 63) == 0) return false;
  const uint64_t kept = mantissa >> 11;
  const uint64_t roundUp = ((mantissa & 0x7FF) + (kept & 1) + 0x3FF) >> 11;
  const uint64_t bits = (uint64_t{signExp & 0x8000u} << 48) | ((uint64_t{normal} << 52) + kept + roundUp);
  std::memcpy(&out, &bits, 8);
  return true;
}

// Values that lie wholly in the buffer are taken from there inline; the out-of-line paths
// handle the buffer's end, the rarer tags and the errors.
class TReader {
 public:
  explicit TReader(TStream& stream);
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;
  // Gives bytes read ahead back to the stream, so that the next reader starts right here.
  ~TReader() noexcept(false);

  // Raw bytes; "Stream-Lesefehler" past the end.
  void Read(void* data, size_t count) {
    // An empty vector's data may be null; the bound lets a fixed count beyond the buffer
    // go straight to the slow path.
    if (count != 0 && count <= FilerBufferSize && count <= end_ - pos_) {
      std::memcpy(data, buffer_ + pos_, count);
      pos_ += count;
      return;
    }
    ReadSlow(data, count);
  }
  TValueType ReadValue() {
    if (pos_ != end_ && buffer_[pos_] <= static_cast<uint8_t>(TValueType::vaUTF8String))
      return static_cast<TValueType>(buffer_[pos_++]);
    return ReadValueSlow();
  }
  TValueType NextValue();  // looks at the next tag without taking it
  int32_t ReadInteger() {
    if (end_ - pos_ >= 5) {
      const uint8_t* b = buffer_ + pos_;
      switch (static_cast<TValueType>(b[0])) {
        case TValueType::vaInt8: pos_ += 2; return static_cast<int8_t>(b[1]);
        case TValueType::vaInt16: pos_ += 3; return loadLE<int16_t>(b + 1);
        case TValueType::vaInt32: pos_ += 5; return loadLE<int32_t>(b + 1);
        default: break;
      }
    }
    return ReadIntegerSlow();
  }
  int64_t ReadInt64();
  std::string ReadString() {
    std::string text;
    ReadString(text);
    return text;
  }
  // The same into the caller's string, reusing its capacity.
  void ReadString(std::string& into) {
    if (end_ - pos_ >= 2 && buffer_[pos_] == static_cast<uint8_t>(TValueType::vaString)) {
      const size_t n = buffer_[pos_ + 1];
      if (end_ - pos_ - 2 >= n) {
        const auto* p = reinterpret_cast<const char*>(buffer_ + pos_ + 2);
        pos_ += 2 + n;
        AssignCp1252(into, p, n);
        return;
      }
    }
    ReadStringSlow(into);
  }
  bool ReadBoolean() { return ReadValue() == TValueType::vaTrue; }
  double ReadFloat() {
    double value;
    if (end_ - pos_ >= 11 && buffer_[pos_] == static_cast<uint8_t>(TValueType::vaExtended) &&
        NormalExtendedToDouble(buffer_ + pos_ + 1, value)) {
      pos_ += 11;
      return value;
    }
    return ReadFloatSlow();
  }
  float ReadSingle();
  double ReadDate();
  int64_t ReadCurrency();
  std::vector<uint8_t> ReadBinary();
  void ReadListBegin();
  void ReadListEnd();
  bool EndOfList() { return NextValue() == TValueType::vaNull; }
  std::string ReadStr();
  std::string ReadIdent();
  std::vector<std::string> ReadSet();
  // Nested lists and collections deeper than MaxNesting are refused with the read error.
  void SkipValue() { SkipNested(0); }
  static constexpr int MaxNesting = 256;

  // Bytes still to be read: what is buffered plus what the stream holds beyond.
  int64_t Remaining();
  // Refuses, with the read error, a length or count that the rest of the stream cannot hold.
  void CheckAvailable(int64_t count);
  void FixupBuffer();

 private:
  template <class T>
  static T loadLE(const uint8_t* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
  uint8_t ReadByte() {
    if (pos_ == end_) Fill();
    return buffer_[pos_++];
  }
  uint64_t ReadLE(int bytes) {
    uint64_t v = 0;
    Read(&v, static_cast<size_t>(bytes));
    return v;
  }
  void ReadSlow(void* data, size_t count);
  TValueType ReadValueSlow();
  int32_t ReadIntegerSlow();
  void ReadStringSlow(std::string& into);
  double ReadFloatSlow();
  void Fill();
  [[noreturn]] static void InvalidValue();
  // Windows-1252 bytes as UTF-8, ASCII as it stands.
  static void AssignCp1252(std::string& into, const char* p, size_t n);
  int64_t ReadIntegerAfter(TValueType type);  // the value of an integer tag just read
  void ReadBytes(int64_t count, std::string& into);
  void ReadCp1252(int64_t count, std::string& into);
  int64_t ReadLength();
  int64_t ReadWideLength();
  void SkipBytes(int64_t count);
  void SkipNested(int depth);
  void SkipPropertyList(int depth);

  TStream& stream_;
  uint8_t buffer_[FilerBufferSize];
  size_t pos_ = 0;
  size_t end_ = 0;
  int uncaught_ = 0;
};

}  // namespace tessera
