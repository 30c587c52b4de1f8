/*
 * Translates an errno value into a German sentence through one switch. Numbers that mean the same
 * to the user share a text, and a number without an entry still yields a message that carries it.
 * The function works on its argument and does not read errno itself, so a caller has to save errno
 * before another call can change it.
 */
#include "foundation/core/systemerror.h"
#include "foundation/core/errors.h"

#include <fmt/format.h>

#include <cerrno>

namespace tessera {

std::string SystemErrorText(int err) {
  switch (err) {
    case 0: return "Kein Fehler.";
    case ENOENT: return "Das System kann die angegebene Datei nicht finden.";
    // A refusal by file permissions and an operation that is not permitted read the same to the
    // user.
    case EACCES:
    case EPERM: return "Zugriff verweigert.";
    case EISDIR: return "Der Name bezeichnet einen Ordner.";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Ordner.";
    case EROFS: return "Der Datenträger ist schreibgeschützt.";
    case ENOSPC: return "Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden.";
    case EDQUOT: return "Das Speicherkontingent auf dem Datenträger ist erschöpft.";
    case EEXIST: return "Die Datei ist bereits vorhanden.";
    case ENOTEMPTY: return "Der Ordner ist nicht leer.";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang.";
    case ELOOP: return "Zu viele symbolische Verknüpfungen im Pfad.";
    case EMFILE:
    case ENFILE: return "Zu viele geöffnete Dateien.";
    case EBUSY: return "Die Datei wird gerade von einem anderen Prozess verwendet.";
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so this text covers it too; a separate
    // case label for it would not compile there.
    case EAGAIN: return "Die Ressource ist vorübergehend nicht verfügbar.";
    case EIO: return "Ein-/Ausgabefehler auf dem Datenträger.";
    case EXDEV: return "Die Datei kann nicht auf einen anderen Datenträger verschoben werden.";
    case EFBIG: return msg::FileTooLarge;
    case ENOMEM: return "Nicht genügend Speicher verfügbar.";
    case EINVAL: return "Ungültiger Parameter.";
    case EINTR: return "Der Vorgang wurde unterbrochen.";
    case ETIMEDOUT: return "Zeitüberschreitung der Verbindung.";
    case ECONNREFUSED: return "Die Verbindung wurde abgelehnt.";
    case ECONNRESET: return "Die Verbindung wurde von der Gegenseite zurückgesetzt.";
    case EHOSTUNREACH:
    case ENETUNREACH: return "Das Netzwerk oder der Rechner ist nicht erreichbar.";
    case EADDRINUSE: return "Die Adresse wird bereits verwendet.";
    case ENOTCONN: return "Keine Verbindung.";
    // Keeps the number visible for diagnosis: 9999 gives "Systemfehler 9999.".
    default: return fmt::format("Systemfehler {}.", err);
  }
}

}  // namespace tessera
