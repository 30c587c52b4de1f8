// Errors raised by the platform helpers for failed system calls.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/errors.h"

namespace tessera {

// A failed file-system call, with the code and the system's own text for it.
class EFileSystemError : public Exception {
 public:
  EFileSystemError(int32_t code, std::string systemText);
  int32_t ErrorCode;
  std::string SystemText;
};

// The error for an errno value.
EFileSystemError FileSystemError(int32_t code);

}  // namespace tessera
