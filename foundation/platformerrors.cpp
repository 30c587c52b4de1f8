#include "foundation/platformerrors.h"

#include <cstring>
#include <fmt/printf.h>

namespace tessera {

EFileSystemError::EFileSystemError(int32_t code, std::string systemText)
    : Exception(fmt::sprintf("Systemfehler (Fehlercode: %d).\r\n%s", code, systemText)),
      ErrorCode(code),
      SystemText(std::move(systemText)) {}

EFileSystemError FileSystemError(int32_t code) {
  char buffer[256];
  return EFileSystemError(code, strerror_r(code, buffer, sizeof buffer));
}

}  // namespace tessera
