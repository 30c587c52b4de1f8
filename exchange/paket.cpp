/*
 * Unpacks the XML entries of a zip archive into a new temporary folder and returns the path of the
 * first one, or a German message saying what went wrong. UnpackPaket goes through the entries
 * twice: the first pass checks names and encryption and writes nothing, the second makes the
 * folder and copies the data in chunks under two size limits. The result shares ownership of the
 * folder, so the unpacked files last as long as some copy of the result does. Small guard structs
 * release the archive, the open entry and the output descriptor whichever way the function ends.
 */
#include "exchange/paket.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/system/toolbox.h"

namespace tessera {

namespace {

std::string upperExt(const std::string& name) {
  return text::asciiUpper(std::filesystem::path(name).extension().string());
}

// A name that stays inside the folder: no folder part, no "..", nothing absolute, no
// control character.
bool sichererName(std::string_view name) {
  // Two dots matter only when they are the whole name: "a..b.xml" passes, because without a
  // separator it cannot lead out of the folder.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // Where char is signed, a UTF-8 byte of an umlaut would be negative and fall under the 0x20
    // test; the cast lets such names pass.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

}  // namespace

// Cases that return are complete as they stand. Those that break describe faults in which the
// operating system had a part, and they get ": " and the system's text appended when systemFehler
// is not 0.
std::string ZipFehlerText(int code, int systemFehler) {
  std::string text;
  switch (code) {
    case ZIP_ER_OK: return "kein Fehler";
    case ZIP_ER_MULTIDISK: return "Archive über mehrere Datenträger werden nicht unterstützt";
    case ZIP_ER_RENAME: text = "die temporäre Datei kann nicht umbenannt werden"; break;
    case ZIP_ER_CLOSE: text = "das Archiv kann nicht geschlossen werden"; break;
    case ZIP_ER_SEEK: text = "Fehler beim Positionieren"; break;
    case ZIP_ER_READ: text = "Lesefehler"; break;
    case ZIP_ER_WRITE: text = "Schreibfehler"; break;
    case ZIP_ER_CRC: return "Prüfsummenfehler";
    case ZIP_ER_ZIPCLOSED: return "das Archiv wurde geschlossen";
    case ZIP_ER_NOENT: return "die Datei wurde nicht gefunden";
    case ZIP_ER_EXISTS: return "die Datei ist bereits vorhanden";
    case ZIP_ER_OPEN: text = "die Datei kann nicht geöffnet werden"; break;
    case ZIP_ER_TMPOPEN: text = "die temporäre Datei kann nicht angelegt werden"; break;
    case ZIP_ER_ZLIB: return "die gepackten Daten sind fehlerhaft";
    case ZIP_ER_MEMORY: return msg::NichtGenugSpeicher;
    case ZIP_ER_CHANGED: return "der Eintrag wurde geändert";
    case ZIP_ER_COMPNOTSUPP: return "Kompressionsverfahren nicht unterstützt";
    case ZIP_ER_EOF: return "das Archiv endet zu früh";
    case ZIP_ER_INVAL: return "ungültiges Argument";
    case ZIP_ER_NOZIP: return "kein Zip-Archiv";
    case ZIP_ER_INTERNAL: return "interner Fehler der Zip-Bibliothek";
    case ZIP_ER_INCONS: return "das Inhaltsverzeichnis passt nicht zu den Einträgen";
    case ZIP_ER_REMOVE: text = "die Datei kann nicht gelöscht werden"; break;
    case ZIP_ER_DELETED: return "der Eintrag wurde gelöscht";
    case ZIP_ER_ENCRNOTSUPP: return "Verschlüsselungsverfahren nicht unterstützt";
    case ZIP_ER_RDONLY: return "das Archiv ist schreibgeschützt";
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return "der Eintrag ist verschlüsselt";
    case ZIP_ER_OPNOTSUPP: return "der Vorgang wird nicht unterstützt";
    case ZIP_ER_INUSE: return "die Ressource wird noch verwendet";
    case ZIP_ER_TELL: text = "Fehler beim Bestimmen der Position"; break;
    case ZIP_ER_COMPRESSED_DATA: return "die gepackten Daten sind ungültig";
    case ZIP_ER_CANCELLED: return "der Vorgang wurde abgebrochen";
    default: return fmt::sprintf("Fehler %d der Zip-Bibliothek", code);
  }
  // The faults of the system carry its error number.
  if (systemFehler != 0) text += ": " + SystemErrorText(systemFehler);
  return text;
}

namespace {

std::string zipFehler(zip_t* z) {
  // The error object belongs to the archive, so the text has to be made while z is open.
  // UnpackPaket does that inside its return expression, before the guards' destructors run.
  zip_error_t* e = zip_get_error(z);
  return ZipFehlerText(zip_error_code_zip(e), zip_error_code_system(e));
}

std::string zipFehler(zip_file_t* f) {
  zip_error_t* e = zip_file_get_error(f);
  return ZipFehlerText(zip_error_code_zip(e), zip_error_code_system(e));
}

// Returning this drops the result built so far, and with it the last reference to the folder, so
// entries already written are removed too.
TEntpackErgebnis fehler(const std::string& text) {
  TEntpackErgebnis r;
  r.Meldung = msg::PaketFehler + text;
  return r;
}

// The archive is only read here, so it is discarded; zip_close would be the call that writes
// changes back.
struct ZipArchiv {
  zip_t* z = nullptr;
  ~ZipArchiv() {
    if (z) zip_discard(z);
  }
};

struct ZipDatei {
  zip_file_t* f = nullptr;
  ~ZipDatei() {
    if (f) zip_fclose(f);
  }
};

struct Fd {
  // 0 is a valid descriptor, so -1 stands for "not open".
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

TEntpackOrdner::TEntpackOrdner() {
  std::string pattern = GetTempFolder() + "tessera-paket-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs the string's own buffer, and
  // pattern holds the real path afterwards. The folder is open to its owner alone. When this
  // throws, the destructor does not run, so there is no empty path_ to remove.
  if (!::mkdtemp(pattern.data()))
    throw EFCreateError(fmt::sprintf(msg::PaketOrdner, SystemErrorText(errno)));
  path_ = pattern;
}

TEntpackOrdner::~TEntpackOrdner() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TEntpackErgebnis UnpackPaket(const std::string& fileName, const TEntpackGrenzen& grenzen) {
  const std::string ext = upperExt(fileName);
  if (ext != ".ESE" && ext != ".ZIP") {
    TEntpackErgebnis r;
    r.Erfolg = true;
    return r;
  }
  int err = 0;
  ZipArchiv archiv;
  // ZIP_CHECKCONS has libzip compare the directory with the entries at opening, so a package that
  // contradicts itself fails here, before anything is written.
  archiv.z = zip_open(fileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!archiv.z) {
    zip_error_t ze;
    // There is no archive object to ask for its error. For codes that carry a system error this
    // call picks up the current errno, so nothing that could change errno may come between
    // zip_open and here.
    zip_error_init_with_code(&ze, err);
    std::string why = ZipFehlerText(err, zip_error_code_system(&ze));
    zip_error_fini(&ze);
    return fehler(fmt::sprintf(msg::PaketBeschaedigt, fileName, why));
  }
  const zip_int64_t n = zip_get_num_entries(archiv.z, 0);
  std::vector<zip_uint64_t> xml;
  std::string first;
  // One bad XML entry refuses the whole package, and as the folder is not made yet, nothing has to
  // be undone.
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(archiv.z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!name) return fehler(fmt::sprintf(msg::PaketBeschaedigt, fileName, zipFehler(archiv.z)));
    std::string entry = name;
    // Other entries are skipped before the name check: "bilder/logo.png" does no harm, while
    // "daten/a.xml" refuses the package.
    if (upperExt(entry) != ".XML") continue;
    // The stored bytes too: the code page guess turns control bytes into printable signs.
    const char* raw = zip_get_name(archiv.z, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    if (!sichererName(entry) || !raw || !sichererName(raw))
      return fehler(fmt::sprintf(msg::PaketEintragName, fileName, raw ? std::string(raw) : entry));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archiv.z, zip_uint64_t(i), 0, &st) != 0)
      return fehler(fmt::sprintf(msg::PaketBeschaedigt, fileName, zipFehler(archiv.z)));
    // st.valid tells which members libzip filled in; encryption_method means something only when
    // its bit is set.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return fehler(fmt::sprintf(msg::PaketVerschluesselt, entry, fileName));
    // The order in the archive decides which file the caller gets as Datei.
    if (first.empty()) first = entry;
    xml.push_back(zip_uint64_t(i));
  }
  if (xml.empty()) return fehler(msg::PaketOhneXML);

  TEntpackErgebnis r;
  try {
    r.Ordner = std::make_shared<TEntpackOrdner>();
  } catch (const Exception& e) {
    return fehler(e.what());
  }
  uint64_t gesamt = 0;
  std::vector<char> buffer(64 << 10);
  for (zip_uint64_t i : xml) {
    // The same index and flags as in the first pass, so this is the name that was checked.
    const std::string entry = zip_get_name(archiv.z, i, ZIP_FL_ENC_GUESS);
    const std::string target = JoinPath(r.Ordner->Pfad(), entry);
    ZipDatei in;
    in.f = zip_fopen_index(archiv.z, i, 0);
    if (!in.f) return fehler(fmt::sprintf(msg::PaketBeschaedigt, fileName, zipFehler(archiv.z)));
    Fd out;
    // O_EXCL makes a second entry of the same name fail with EEXIST, which ends the unpacking
    // instead of overwriting the first. Mode 0600 keeps the file private to the user.
    out.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out.fd < 0) return fehler(fmt::sprintf(msg::PaketNichtGeschrieben, fileName, SystemErrorText(errno)));
    uint64_t bytes = 0;
    for (;;) {
      zip_int64_t got = zip_fread(in.f, buffer.data(), buffer.size());
      if (got < 0) return fehler(fmt::sprintf(msg::PaketBeschaedigt, fileName, zipFehler(in.f)));
      if (got == 0) break;
      // The limits count bytes really unpacked, not the sizes the archive declares, and are tested
      // before the chunk is written. With the defaults, three entries of 200 MiB each pass the
      // limit of 256 MiB per entry, but the third takes the total past 512 MiB and is refused.
      bytes += uint64_t(got);
      gesamt += uint64_t(got);
      // The message names the limit that was passed.
      if (bytes > grenzen.MaxBytesJeEintrag)
        return fehler(fmt::sprintf(msg::PaketZuGross, entry, fileName,
                                   static_cast<unsigned long long>(grenzen.MaxBytesJeEintrag)));
      if (gesamt > grenzen.MaxBytesGesamt)
        return fehler(fmt::sprintf(msg::PaketZuGrossGesamt, fileName,
                                   static_cast<unsigned long long>(grenzen.MaxBytesGesamt)));
      // write may take less than it was given, so the loop goes on from done; a call interrupted
      // by a signal is repeated with the same bytes.
      for (zip_int64_t done = 0; done < got;) {
        ssize_t w = ::write(out.fd, buffer.data() + done, size_t(got - done));
        if (w < 0) {
          if (errno == EINTR) continue;
          return fehler(fmt::sprintf(msg::PaketNichtGeschrieben, fileName, SystemErrorText(errno)));
        }
        done += w;
      }
    }
  }
  r.Datei = JoinPath(r.Ordner->Pfad(), first);
  if (!std::filesystem::exists(r.Datei))
    return fehler(fmt::sprintf(msg::PaketUnvollstaendig, fileName));
  // Set last, so that a result with Erfolg has its folder and its first file.
  r.Erfolg = true;
  return r;
}

}  // namespace tessera
