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
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EListError : public Exception { using Exception::Exception; };
class EConvertError : public Exception { using Exception::Exception; };
// The silent abort: the user stopped an operation or a long job; nobody shows a message for
// it, and what was done before it stays done.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation abgebrochen") {}
};

// The platform's message texts used by several units or places.
namespace msg {
inline constexpr const char* ReadError = "Stream-Lesefehler";
inline constexpr const char* WriteError = "Stream-Schreibfehler";
inline constexpr const char* InvalidPropertyValue = "Ungültiger Eigenschaftswert";
// The second %s is the reason, the German system error text.
inline constexpr const char* FOpenError = "Datei \"%s\" kann nicht geöffnet werden. %s";
inline constexpr const char* FCreateError = "Datei \"%s\" kann nicht erstellt werden. %s";
inline constexpr const char* ListIndexError = "Listenindex überschreitet das Maximum (%d)";
inline constexpr const char* InvalidInteger = "'%s' ist kein gültiger Integerwert";
inline constexpr const char* InvalidFloat = "'%s' ist kein gültiger Gleitkommawert";
inline constexpr const char* InvalidStreamPosition = "Ungültige Stream-Position";
inline constexpr const char* FileTooLarge = "Die Datei ist zu groß.";
inline constexpr const char* UpdateCheckImpossible = "Keine Überprüfung möglich!";
// A script that a limit stopped, or a file the script may not read whole.
inline constexpr const char* FileLargerThanKB = "Die Datei ist größer als %d KB.";
inline constexpr const char* ScriptOutOfMemory = "Das Skript braucht mehr als %d MB Speicher.";
inline constexpr const char* ScriptTooDeep = "Das Skript ruft sich zu tief selbst auf (Stapelüberlauf).";
// The caption of a box that asks the user to confirm.
inline constexpr const char* Bestaetigen = "Bestätigen";
// The progress window's own texts while a job sets none of its own.
inline constexpr const char* ProgressCaption = "Progress box";
inline constexpr const char* ProgressMessageListTitle = "Status messages";
inline constexpr const char* ProgressAbortCaption = "Abbrechen";
inline constexpr const char* ProgressExportFilter = "Textdateien (*.txt)|*.txt|Alle Dateien|*.*";
// The settings store's details (in its own English) when the registry tree cannot be saved.
inline constexpr const char* RegOpenCreateKey = "Open/Create key. Code %d";
inline constexpr const char* RegCreateKey = "Create key. Code %d";
}  // namespace msg

}  // namespace tessera
