// Untagged little-endian fields inside a filer stream: node ids, colours, dates and flags that
// the plan file stores as raw bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/filer.h"

namespace tessera::raw {

inline int32_t readInt32(TReader& reader) {
  uint8_t b[4];
  reader.Read(b, 4);
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                              uint32_t(b[3]) << 24);
}

inline void writeInt32(TWriter& writer, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  writer.Write(b, 4);
}

inline uint32_t readUInt32(TReader& reader) { return static_cast<uint32_t>(readInt32(reader)); }
inline void writeUInt32(TWriter& writer, uint32_t value) {
  writeInt32(writer, static_cast<int32_t>(value));
}

inline double readDouble(TReader& reader) {
  uint8_t b[8];
  reader.Read(b, 8);
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

inline void writeDouble(TWriter& writer, double value) {
  uint64_t v;
  std::memcpy(&v, &value, 8);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
  writer.Write(b, 8);
}

}  // namespace tessera::raw
