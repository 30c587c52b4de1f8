// Horizontal alignment of a text in the print library and its formats.
#pragma once

#include <cstdint>

namespace tessera {

enum TlumenHorzAlignment : uint8_t { haLeft, haCenter, haRight };

}  // namespace tessera
