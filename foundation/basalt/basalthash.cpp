/*
 * Folds the bytes of a text into a hash of at most 28 bits; an empty text gives 0.
 */
#include "foundation/basalt/basalthash.h"

namespace tessera {

int32_t ELFHash(std::string_view text) {
  uint32_t h = 0;
  for (unsigned char c : text) {
    h = (h << 4) + c;
    uint32_t g = h & 0xF0000000u;
    if (g != 0) {
      h ^= g >> 24;
      h &= ~g;
    }
  }
  return static_cast<int32_t>(h & 0x7FFFFFFFu);
}

}  // namespace tessera
