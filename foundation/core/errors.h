// The platform's exception roots. Every error of the system derives from Exception;
// the base library's own family (EBasaltException) builds on it.
#pragma once

#include <stdexcept>
#include <string>

namespace tessera {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class EStreamError : public Exception { using Exception::Exception; };
class EFilerError : public EStreamError { using EStreamError::EStreamError; };
class EReadError : public EFilerError { using EFilerError::EFilerError; };
class EWriteError : public EFilerError { using EFilerError::EFilerError; };
class EListError : public Exception { using Exception::Exception; };
class EConvertError : public Exception { using Exception::Exception; };

// The platform's German message texts used by several units.
namespace msg {
inline constexpr const char* ReadError = "Stream-Lesefehler";
inline constexpr const char* WriteError = "Stream-Schreibfehler";
inline constexpr const char* InvalidPropertyValue = "Ungültiger Eigenschaftswert";
inline constexpr const char* ListIndexError = "Listenindex überschreitet das Maximum (%d)";
}  // namespace msg

}  // namespace tessera
