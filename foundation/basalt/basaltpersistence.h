// Binary object streams: byte writers and readers with little-endian typed values, buffered
// stream adapters, and the object writer and reader that stream a TBasaltPersistent with the
// objects it refers to, creating classes by name through the class registry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltobjects.h"
#include "foundation/io/stream.h"

namespace tessera {

// Typed writes of the object streams: each value's bytes little-endian, without a tag.
template <class Derived>
class TBasaltTypedWrites {
 public:
  void WriteBoolean(bool v) { WriteLE<uint8_t>(v ? 1 : 0); }
  void WriteShortInt(int8_t v) { WriteLE<uint8_t>(static_cast<uint8_t>(v)); }
  void WriteByte(uint8_t v) { WriteLE<uint8_t>(v); }
  void WriteChar(char v) { WriteLE<uint8_t>(static_cast<uint8_t>(v)); }
  void WriteSmallInt(int16_t v) { WriteLE<uint16_t>(static_cast<uint16_t>(v)); }
  void WriteWord(uint16_t v) { WriteLE<uint16_t>(v); }
  void WriteInteger(int32_t v) { WriteLE<uint32_t>(static_cast<uint32_t>(v)); }
  void WriteLongWord(uint32_t v) { WriteLE<uint32_t>(v); }
  void WriteInt64(int64_t v) { WriteLE<uint64_t>(static_cast<uint64_t>(v)); }
  void WriteComp(int64_t v) { WriteInt64(v); }
  void WriteCurrency(int64_t scaledBy10000) { WriteInt64(scaledBy10000); }
  void WriteSingle(float v);
  void WriteDouble(double v);
  void WriteExtended(long double v);
  // A 32-bit length, then the bytes; no terminator.
  void WriteString(const std::string& v);
  void WriteGuid(const TGuid& v);
  // A 32-bit size, then the bytes.
  void WriteBlob(const std::vector<uint8_t>& v);

 private:
  template <class U>
  void WriteLE(U v);
  void Raw(const void* data, size_t count) { static_cast<Derived*>(this)->Write(data, count); }
};

template <class Derived>
class TBasaltTypedReads {
 public:
  bool ReadBoolean() { return ReadLE<uint8_t>() != 0; }
  int8_t ReadShortInt() { return static_cast<int8_t>(ReadLE<uint8_t>()); }
  uint8_t ReadByte() { return ReadLE<uint8_t>(); }
  char ReadChar() { return static_cast<char>(ReadLE<uint8_t>()); }
  int16_t ReadSmallInt() { return static_cast<int16_t>(ReadLE<uint16_t>()); }
  uint16_t ReadWord() { return ReadLE<uint16_t>(); }
  int32_t ReadInteger() { return static_cast<int32_t>(ReadLE<uint32_t>()); }
  uint32_t ReadLongWord() { return ReadLE<uint32_t>(); }
  int64_t ReadInt64() { return static_cast<int64_t>(ReadLE<uint64_t>()); }
  int64_t ReadComp() { return ReadInt64(); }
  int64_t ReadCurrency() { return ReadInt64(); }
  float ReadSingle();
  double ReadDouble();
  long double ReadExtended();
  std::string ReadString();
  TGuid ReadGuid();
  std::vector<uint8_t> ReadBlob();
  // A 32-bit count or length; a negative one is refused with the reader error.
  int32_t ReadCount();

 private:
  template <class U>
  U ReadLE();
  void Raw(void* data, size_t count) { static_cast<Derived*>(this)->Read(data, count); }
};

class TBasaltWriter : public TBasaltTypedWrites<TBasaltWriter> {
 public:
  virtual ~TBasaltWriter() noexcept(false) = default;
  virtual void Write(const void* buffer, size_t count) = 0;
};

class TBasaltReader : public TBasaltTypedReads<TBasaltReader> {
 public:
  virtual ~TBasaltReader() = default;
  virtual bool HasMore() = 0;
  // Bytes still to be read; INT64_MAX when unknown.
  virtual int64_t Remaining() { return INT64_MAX; }
  // All bytes or EBasaltStreamReaderError.
  virtual void Read(void* buffer, size_t count) = 0;
};

// BufferSize <= 0 writes straight through; the destructor flushes.
class TBasaltStreamWriter : public TBasaltWriter {
 public:
  TBasaltStreamWriter(TStream& stream, int bufferSize);
  ~TBasaltStreamWriter() noexcept(false) override;
  void Write(const void* buffer, size_t count) override;
  void Flush();

 private:
  void Put(const void* data, size_t count);

  TStream& stream_;
  std::vector<uint8_t> buffer_;
  size_t bufferPos_ = 0;
  int uncaught_;
};

// The destructor gives the bytes buffered but not consumed back to the stream.
class TBasaltStreamReader : public TBasaltReader {
 public:
  TBasaltStreamReader(TStream& stream, int bufferSize);
  ~TBasaltStreamReader() override;
  bool HasMore() override { return HasData(1); }
  int64_t Remaining() override { return stream_.Size() - Position(); }
  void Read(void* buffer, size_t count) override;
  bool HasData(int64_t count);
  int64_t Position();

 private:
  TStream& stream_;
  std::vector<uint8_t> buffer_;
  size_t bufferPos_ = 0;
  size_t bufferFill_ = 0;
};

class TBasaltObjectWriter : public TBasaltTypedWrites<TBasaltObjectWriter> {
 public:
  explicit TBasaltObjectWriter(TBasaltWriter& writer) : writer_(writer) {}
  // nil as 0; an object written before as its id only; else id, class name and content.
  void WriteObject(TBasaltPersistent* object);
  // The content only; nil raises EBasaltPersistentError.
  void WriteInline(TBasaltPersistent* object);
  void Write(const void* buffer, size_t count) { writer_.Write(buffer, count); }

 private:
  TBasaltWriter& writer_;
  std::unordered_map<const TBasaltPersistent*, int32_t> written_;
};

// Objects it creates belong to the caller, or to the container that reads them. A stream is a
// graph, but ownership must stay a forest: an object that would own itself or an object still
// being read (one of its owners), or that a second owner would take, is refused with the read
// error, and so is nesting beyond MaxNesting. Objects no owner took are freed once the
// outermost read ends, or live on with the non-owning holder they were created for.
class TBasaltObjectReader : public TBasaltTypedReads<TBasaltObjectReader> {
 public:
  static constexpr int MaxNesting = 256;

  explicit TBasaltObjectReader(TBasaltReader& reader) : reader_(reader) {}
  TBasaltObjectReader(const TBasaltObjectReader&) = delete;
  TBasaltObjectReader& operator=(const TBasaltObjectReader&) = delete;
  TBasaltPersistent* ReadObject();
  // Fills object, or a new instance of classRef when object is nil.
  TBasaltPersistent* ReadInto(TBasaltPersistent* object, TBasaltClassRef classRef);
  void Read(void* buffer, size_t count) { reader_.Read(buffer, count); }
  bool HasMore() { return reader_.HasMore(); }
  int64_t Remaining() { return reader_.Remaining(); }
  // Refuses, with the read error, a count of items of at least itemBytes each that the rest
  // of the stream cannot hold.
  void CheckCount(int64_t count, int64_t itemBytes);
  // Whether the last ReadObject created its object rather than repeating a known one.
  bool LastReadWasNew() const { return lastWasNew_; }

  // An owner is about to take object (as ReadObject gave it): refused unless it can.
  void CheckClaim(const TBasaltObject* owner, const TBasaltObject* object);
  // The owner has taken it.
  void Claim(const TBasaltObject* owner, const TBasaltObject* object);
  // A holder that does not own object keeps it; it adopts object if no owner takes it.
  void Hold(TBasaltPersistent* holder, const TBasaltObject* object);

 private:
  struct State {
    int32_t id = 0;                         // 0: not created by this reader
    const TBasaltObject* owner = nullptr;
    TBasaltPersistent* holder = nullptr;
    bool reading = true;
    bool caller = false;  // the caller's: the outermost object
    int height = 0;       // the longest chain of owned objects below it
  };
  void Enter(TBasaltPersistent* object, int32_t id);
  void Leave(TBasaltPersistent* object);
  bool Survives(const TBasaltObject* object) const;
  void Settle(bool succeeded);
  [[noreturn]] static void Refuse();

  TBasaltReader& reader_;
  bool lastWasNew_ = false;
  std::unordered_map<int32_t, TBasaltPersistent*> known_;  // nil: freed, no longer known
  std::unordered_map<const TBasaltObject*, State> states_;
  std::vector<TBasaltPersistent*> created_;  // during the outermost read, in order
  std::vector<TBasaltObject*> inline_;       // read into, during the outermost read
  std::vector<TBasaltPersistent*> reading_;
};

class TBasaltMemoryStream : public TMemoryStream {
 public:
  TBasaltMemoryStream() = default;
  explicit TBasaltMemoryStream(size_t size) : TMemoryStream(std::vector<uint8_t>(size)) {}
};

namespace basalt {
// The object as a streamable one; EBasaltPersistentError naming what when it is not.
TBasaltPersistent* asPersistent(TBasaltObject* object, const char* what);
void extendedToBytes(long double v, uint8_t out[10]);
long double bytesToExtended(const uint8_t in[10]);
}  // namespace basalt

// --- typed writes and reads

template <class D>
template <class U>
void TBasaltTypedWrites<D>::WriteLE(U v) {
  uint8_t b[sizeof(U)];
  for (size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  Raw(b, sizeof b);
}

template <class D>
void TBasaltTypedWrites<D>::WriteSingle(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  WriteLE(bits);
}

template <class D>
void TBasaltTypedWrites<D>::WriteDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  WriteLE(bits);
}

template <class D>
void TBasaltTypedWrites<D>::WriteExtended(long double v) {
  uint8_t b[10];
  tessera::basalt::extendedToBytes(v, b);
  Raw(b, 10);
}

template <class D>
void TBasaltTypedWrites<D>::WriteString(const std::string& v) {
  WriteInteger(static_cast<int32_t>(v.size()));
  Raw(v.data(), v.size());
}

template <class D>
void TBasaltTypedWrites<D>::WriteGuid(const TGuid& v) {
  WriteLE(v.D1);
  WriteLE(v.D2);
  WriteLE(v.D3);
  Raw(v.D4.data(), 8);
}

template <class D>
void TBasaltTypedWrites<D>::WriteBlob(const std::vector<uint8_t>& v) {
  WriteInteger(static_cast<int32_t>(v.size()));
  Raw(v.data(), v.size());
}

template <class D>
template <class U>
U TBasaltTypedReads<D>::ReadLE() {
  uint8_t b[sizeof(U)];
  Raw(b, sizeof b);
  U v = 0;
  for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(b[i]) << (8 * i));
  return v;
}

template <class D>
float TBasaltTypedReads<D>::ReadSingle() {
  uint32_t bits = ReadLE<uint32_t>();
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

template <class D>
double TBasaltTypedReads<D>::ReadDouble() {
  uint64_t bits = ReadLE<uint64_t>();
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

template <class D>
long double TBasaltTypedReads<D>::ReadExtended() {
  uint8_t b[10];
  Raw(b, 10);
  return tessera::basalt::bytesToExtended(b);
}

template <class D>
int32_t TBasaltTypedReads<D>::ReadCount() {
  int32_t n = ReadInteger();
  if (n < 0) throw EBasaltStreamReaderError(tessera::basaltmsg::NotAllRead);
  return n;
}

template <class D>
std::string TBasaltTypedReads<D>::ReadString() {
  size_t left = static_cast<size_t>(ReadCount());
  std::string v;
  // In pieces, so that a corrupt length fails at the end of the data instead of allocating it.
  while (left > 0) {
    size_t piece = std::min<size_t>(left, 65536);
    size_t at = v.size();
    v.resize(at + piece);
    Raw(v.data() + at, piece);
    left -= piece;
  }
  return v;
}

template <class D>
TGuid TBasaltTypedReads<D>::ReadGuid() {
  TGuid g;
  g.D1 = ReadLE<uint32_t>();
  g.D2 = ReadLE<uint16_t>();
  g.D3 = ReadLE<uint16_t>();
  Raw(g.D4.data(), 8);
  return g;
}

template <class D>
std::vector<uint8_t> TBasaltTypedReads<D>::ReadBlob() {
  std::string bytes = ReadString();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace tessera
