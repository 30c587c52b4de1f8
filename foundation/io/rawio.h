// Raw little-endian fields inside a filer stream (the stream form of records and ids).
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/io/filer.h"

namespace tessera {

namespace rawio {

inline int32_t ReadInt32(TReader& r) {
  uint8_t b[4];
  r.Read(b, 4);
  // Widening each byte before the shift matters for the top one: as a plain int, a value of 128 or
  // more shifted by 24 would not fit.
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                              uint32_t(b[3]) << 24);
}

inline void WriteInt32(TWriter& w, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  w.Write(b, 4);
}

inline uint64_t ReadUInt64(TReader& r) {
  uint8_t b[8];
  r.Read(b, 8);
  uint64_t v = 0;
  // The last byte goes in first and ends up highest: 01 02 followed by six zeros gives 0x0201, or
  // 513.
  for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

inline void WriteUInt64(TWriter& w, uint64_t v) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
  w.Write(b, 8);
}

inline double ReadDouble(TReader& r) {
  // The bit pattern travels as an integer and is copied into the double; a numeric conversion
  // would change the value.
  uint64_t bits = ReadUInt64(r);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

inline void WriteDouble(TWriter& w, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  WriteUInt64(w, bits);
}

inline uint8_t ReadByte(TReader& r) {
  uint8_t b;
  r.Read(&b, 1);
  return b;
}

inline void WriteByte(TWriter& w, uint8_t b) { w.Write(&b, 1); }

}  // namespace rawio

}  // namespace tessera
