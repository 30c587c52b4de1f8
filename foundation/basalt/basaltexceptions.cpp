#include "foundation/basalt/basaltexceptions.h"

#include <fmt/printf.h>

#include <cerrno>
#include <cstring>

namespace tessera {

namespace basalt {
std::string SystemErrorText(int32_t errorCode) {
  char buffer[256];
  // GNU strerror_r may return a static text instead of filling the buffer.
  return strerror_r(errorCode, buffer, sizeof buffer);
}
}  // namespace basalt

EBasaltFileSystemError EBasaltFileSystemError::Create() { return CreateCode(errno); }

EBasaltFileSystemError EBasaltFileSystemError::CreateCode(int32_t errorCode) {
  std::string text = tessera::basalt::SystemErrorText(errorCode);
  return EBasaltFileSystemError(fmt::sprintf(tessera::basaltmsg::SystemError, errorCode, text),
                                errorCode, text);
}

EBasaltSocketError EBasaltSocketError::Create() { return CreateCode(errno); }

EBasaltSocketError EBasaltSocketError::CreateCode(int32_t errorCode) {
  std::string text = tessera::basalt::SystemErrorText(errorCode);
  return EBasaltSocketError(fmt::sprintf(tessera::basaltmsg::SocketError, errorCode, text),
                            errorCode, text);
}

}  // namespace tessera
