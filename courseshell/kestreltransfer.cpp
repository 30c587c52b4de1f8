/*
 * Carries out the import, export and archive commands that exchange plan data with an external
 * tool through one file in a folder of the user's own. Each command finds the tool first and then
 * prepares the folder, so a missing tool or an unusable folder ends it with a message before the
 * plan is touched. Plan and process work goes through the TKestrelUmgebung that is passed in, and
 * nothing is kept here between calls. Import and export wait for the tool to end, archiving does
 * not.
 */
#include "courseshell/kestreltransfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "foundation/core/systemerror.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"

namespace tessera {

namespace {

void fehler(const std::string& text) {
  MessageBoxRequest box;
  box.caption = "Fehler";
  box.icon = mbiError;
  ShowMessageText(box, text);
}

// The tool's full name; empty after a message when it is not installed.
std::string programm(TKestrelUmgebung& u) {
  std::string p = u.Programm();
  if (p.empty()) fehler(FormatTemplate(kestrel::NichtInstalliert, u.ProgrammName()));
  return p;
}

}  // namespace

std::string KestrelAustauschdatei(const std::string& tempOrdner) {
  // A fixed name in the shared temporary folder could be planted by another user.
  const std::string ordner = JoinPath(tempOrdner, "Tessera-Kestrel-" + std::to_string(::getuid()));
  // EEXIST is the normal result from the second use on; what already stands under that name is
  // examined below.
  if (::mkdir(ordner.c_str(), 0700) != 0 && errno != EEXIST) {
    fehler(FormatTemplate(kestrel::OrdnerFehler, ordner, SystemErrorText(errno)));
    return {};
  }
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link fails the directory test even when it
  // points to a proper folder.
  if (::lstat(ordner.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    fehler(FormatTemplate(kestrel::OrdnerFehler, ordner, "Der Ordner gehört einem anderen Benutzer."));
    return {};
  }
  // 077 covers the rights of group and others: a folder with 0755 leaves 055 and is narrowed to
  // 0700, one with 0700 leaves 0 and needs no chmod.
  if ((st.st_mode & 077) != 0 && ::chmod(ordner.c_str(), 0700) != 0) {
    fehler(FormatTemplate(kestrel::OrdnerFehler, ordner, SystemErrorText(errno)));
    return {};
  }
  return JoinPath(ordner, kestrel::Austauschdatei);
}

bool KestrelImport(TKestrelUmgebung& u, const std::string& tempOrdner) {
  const std::string prog = programm(u);
  if (prog.empty()) return false;
  const std::string datei = KestrelAustauschdatei(tempOrdner);
  if (datei.empty()) return false;
  // A file left by an earlier export is not the tool's answer.
  std::error_code ec;
  std::filesystem::remove(datei, ec);
  if (std::filesystem::exists(datei)) {
    fehler(FormatTemplate(kestrel::OrdnerFehler, datei, ec.message()));
    return false;
  }
  if (!u.StarteUndWarte(prog, {"-export", datei})) {
    fehler(FormatTemplate(kestrel::NichtGestartet, prog));
    return false;
  }
  // No file after the tool has ended means that it delivered nothing; the command ends without a
  // message and the plan stays as it is.
  if (!std::filesystem::exists(datei)) return false;
  const int rc = u.Importieren(datei);
  // Deleted before rc is examined, so the file goes after a failed import too.
  std::filesystem::remove(datei, ec);
  if (rc != 0) {
    fehler(kestrel::FehlerAktualisierung);
    u.Aktualisieren();
    return false;
  }
  u.Geaendert();
  return true;
}

bool KestrelExport(TKestrelUmgebung& u, const std::string& tempOrdner) {
  const std::string prog = programm(u);
  if (prog.empty()) return false;
  const std::string datei = KestrelAustauschdatei(tempOrdner);
  if (datei.empty() || u.Exportieren(datei) != 0) return false;
  const bool gestartet = u.StarteUndWarte(prog, {"-import", datei});
  if (!gestartet) fehler(FormatTemplate(kestrel::NichtGestartet, prog));
  // Also called when the tool did not start, because the export job has already run; only the
  // return value tells the difference.
  u.Geaendert();
  return gestartet;
}

bool KestrelArchivieren(TKestrelUmgebung& u, const std::string& tempOrdner) {
  MessageBoxRequest frage;
  frage.caption = "Tessera";
  frage.icon = mbiQuestion;
  frage.buttons = mbbYesNo;
  frage.defaultButton = 2;
  frage.applicationOwner = true;
  if (ShowMessageText(frage, kestrel::FrageArchivieren) != idYes) return false;
  const std::string prog = programm(u);
  if (prog.empty()) return false;
  const std::string datei = KestrelAustauschdatei(tempOrdner);
  if (datei.empty()) return false;
  u.SetModified();
  if (!u.DataWarehouse(datei)) return false;
  // Starte does not wait, so the file has to stay: deleting it here could take it from the tool
  // before it was read.
  const bool gestartet = u.Starte(prog, {"-Tessera", datei});
  if (!gestartet) fehler(FormatTemplate(kestrel::NichtGestartet, prog));
  u.Geaendert();
  return gestartet;
}

}  // namespace tessera
