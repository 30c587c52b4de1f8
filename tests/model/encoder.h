// Writes the filer's value encoding by hand, so that tests can state the bytes they expect
// without the writer under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/io/fieldtable.h"
#include "foundation/io/filer.h"
#include "foundation/io/stream.h"

namespace tessera {

class Encoder {
 public:
  std::vector<uint8_t> bytes;

  Encoder& raw(const void* data, size_t n) {
    auto p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) bytes.push_back(p[i]);
    return *this;
  }
  Encoder& byte(uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  Encoder& le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) byte(uint8_t(v >> (8 * i)));
    return *this;
  }
  Encoder& raw32(int32_t v) { return le(uint32_t(v), 4); }
  Encoder& raw64(uint64_t v) { return le(v, 8); }
  Encoder& rawDouble(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return le(bits, 8);
  }
  Encoder& zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  Encoder& integer(int64_t v) {
    if (v >= -128 && v <= 127) return byte(2).le(uint64_t(v), 1);
    if (v >= -32768 && v <= 32767) return byte(3).le(uint64_t(v), 2);
    return byte(4).le(uint64_t(v), 4);
  }
  Encoder& boolean(bool b) { return byte(b ? 9 : 8); }
  // Plain ASCII as a short or long string, anything else as UTF-8.
  Encoder& str(const std::string& s) {
    bool ascii = true;
    for (unsigned char c : s) ascii = ascii && c < 0x80;
    if (!ascii) byte(20).le(s.size(), 4);
    else if (s.size() <= 255) byte(6).byte(uint8_t(s.size()));
    else byte(12).le(s.size(), 4);
    return raw(s.data(), s.size());
  }
  // The x87 extended format is the host's long double on x86.
  Encoder& extended(double d) {
    long double x = d;
    uint8_t b[sizeof(long double)];
    std::memcpy(b, &x, sizeof x);
    return byte(5).raw(b, 10);
  }

  // A record as format version `version` stored it, laid out by the record's field table.
  template <class R>
  Encoder& record(const FieldTable<R>& table, const R& rec, int version) {
    TMemoryStream out;
    {
      TWriter w(out);
      table.WriteVersion(w, rec, version);
    }
    return raw(out.Bytes().data(), out.Bytes().size());
  }

  TMemoryStream stream() const& { return TMemoryStream(bytes); }
  TMemoryStream stream() && { return TMemoryStream(std::move(bytes)); }
};

// Appends to a link set a link to an id no node has, as a damaged old file holds it.
template <class LinkSet>
void AddDanglingLink(LinkSet& set, int32_t id) {
  Encoder e;
  e.integer(1).raw32(id);
  TMemoryStream in = std::move(e).stream();
  TReader r(in);
  set.LoadFromReader(r);
}

}  // namespace tessera
