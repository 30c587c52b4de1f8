// The base library's exception family and its German message texts.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/errors.h"

namespace tessera {

namespace basaltmsg {
inline constexpr const char* AssignNotSupported = "Inhaltszweisung wird nicht unterstützt.";
inline constexpr const char* NoDuplicates = "Keine Duplikate in der Liste erlaubt.";
inline constexpr const char* ListIndexOutOfBounds = msg::ListIndexError;
inline constexpr const char* ListCapacityExhausted = "Kapazität der Liste ist erschöpft (%d)";
inline constexpr const char* NoSuchElement = "Angefordertes Listenelement nicht gefunden.";
inline constexpr const char* IllegalState = "Illegaler Befehlsaufruf.";
inline constexpr const char* InitialCapacityNegative =
    "InitialCapacity muss größer oder gleich 0 sein.";
inline constexpr const char* LoadFactorNotPositive = "LoadFactor muss größer 0 sein.";
inline constexpr const char* PropertyNotSerializable =
    "Serialisierung der Eigenschaft \"%s\" wird nicht unterstützt.";
inline constexpr const char* InstanceIsNil = "Objektinstanz darf nicht NIL sein.";
inline constexpr const char* NoClassName = "Kein Klassenname gefunden.";
inline constexpr const char* ClassNotRegistered = "Klasse \"%s\" wurde nicht registriert.";
inline constexpr const char* PropertyNotFound = "Eigenschaft wurde nicht gefunden.";
inline constexpr const char* SecondInstance =
    "Eine zweite Instanz der Klasse \"%s\" ist nicht erlaubt.";
inline constexpr const char* UpdateCheckImpossible = msg::UpdateCheckImpossible;
inline constexpr const char* NotAllWritten = "Es konnten nicht alle Daten geschrieben werden.";
inline constexpr const char* NotAllRead = "Es konnten nicht alle Daten gelesen werden.";
inline constexpr const char* SystemError = "Systemfehler (Fehlercode: %d).\r\n%s";
inline constexpr const char* SocketError = "Socketfehler (Fehlercode: %d).\r\n%s";
}  // namespace basaltmsg

class EBasaltException : public Exception { using Exception::Exception; };

// A failed system call: keeps the code and the system's own text for it.
class EBasaltWin32Error : public EBasaltException {
 public:
  using EBasaltException::EBasaltException;
  EBasaltWin32Error(const std::string& message, int32_t errorCode, std::string systemText)
      : EBasaltException(message), ErrorCode(errorCode), SystemText(std::move(systemText)) {}
  int32_t ErrorCode = 0;
  std::string SystemText;
};

class EBasaltFileSystemError : public EBasaltWin32Error {
 public:
  using EBasaltWin32Error::EBasaltWin32Error;
  // From the calling thread's last system error (errno).
  static EBasaltFileSystemError Create();
  static EBasaltFileSystemError CreateCode(int32_t errorCode);
};

class EBasaltAssignError : public EBasaltException { using EBasaltException::EBasaltException; };
class EBasaltCollectionError : public EBasaltException {
  using EBasaltException::EBasaltException;
};
class EBasaltMapError : public EBasaltException { using EBasaltException::EBasaltException; };
class EBasaltPersistentError : public EBasaltException {
  using EBasaltException::EBasaltException;
};
class EBasaltRTTIError : public EBasaltException { using EBasaltException::EBasaltException; };
class EBasaltSingletonError : public EBasaltException {
  using EBasaltException::EBasaltException;
};
// The check failed; Cause says why (the transfer's, the file's or the document's error).
class EBasaltUpdateCheckerError : public EBasaltException {
 public:
  using EBasaltException::EBasaltException;
  EBasaltUpdateCheckerError(const std::string& message, std::string cause)
      : EBasaltException(message), Cause(std::move(cause)) {}
  std::string Cause;
};
class EBasaltStreamWriterError : public EBasaltException {
  using EBasaltException::EBasaltException;
};
class EBasaltStreamReaderError : public EBasaltException {
  using EBasaltException::EBasaltException;
};
class EBasaltIntegerArrayError : public EBasaltException {
  using EBasaltException::EBasaltException;
};
class EBasaltStringArrayError : public EBasaltException {
  using EBasaltException::EBasaltException;
};

// The text of a sockets error code (the codes of the Windows sockets, 10004 and up).
std::string SocketErrorText(int code);
// The sockets error code of a system error number (ECONNREFUSED: 10061); others unchanged.
int SocketCodeOf(int err);

// A failed socket call; the message carries the code given and the sockets text of it.
class EBasaltSocketError : public EBasaltException {
 public:
  using EBasaltException::EBasaltException;
  EBasaltSocketError(const std::string& message, int32_t errorCode, std::string systemText)
      : EBasaltException(message), ErrorCode(errorCode), SystemText(std::move(systemText)) {}
  static EBasaltSocketError Create();
  static EBasaltSocketError CreateCode(int32_t errorCode);
  int32_t ErrorCode = 0;
  std::string SystemText;
};

}  // namespace tessera
