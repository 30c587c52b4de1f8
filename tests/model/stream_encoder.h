// Builds expected filer bytes by hand, independently of the production writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class Encoder {
 public:
  std::vector<uint8_t> bytes;

  Encoder& byte(uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  Encoder& le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) byte(uint8_t(v >> (8 * i)));
    return *this;
  }
  // Tagged integer in the smallest of Int8, Int16, Int32.
  Encoder& integer(int32_t v) {
    if (v >= -128 && v <= 127) return byte(2).le(uint64_t(v), 1);
    if (v >= -32768 && v <= 32767) return byte(3).le(uint64_t(v), 2);
    return byte(4).le(uint64_t(v), 4);
  }
  // vaString for short ASCII, vaUTF8String otherwise.
  Encoder& string(std::string_view s) {
    bool ascii = true;
    for (unsigned char c : s) ascii = ascii && c < 0x80;
    if (ascii && s.size() <= 255) byte(6).byte(uint8_t(s.size()));
    else byte(20).le(s.size(), 4);
    for (char c : s) byte(uint8_t(c));
    return *this;
  }
  Encoder& raw32(uint32_t v) { return le(v, 4); }
  Encoder& rawDouble(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    return le(v, 8);
  }
};
