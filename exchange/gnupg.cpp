/*
 * Decrypts and encrypts files by running gpg as a child process. Both directions go through
 * TGnuPG::run, which copies the key ring into a private temporary folder, starts gpg on that copy,
 * stops the agent and returns the exit code with the error text. The folder lasts for one run and
 * its destructor removes it. The callers judge success by exit code and output file and throw
 * EGnuPGFehler with the file's name. The settings are read separately, with defaults for some of
 * them.
 */
#include "exchange/gnupg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/printf.h>

#include "foundation/core/systemerror.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/process.h"
#include "foundation/system/toolbox.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

std::string setting(const char* name) {
  return ReadRegistryString(RegRoot::LocalMachine, LUSDSchluessel, name);
}

// The agent's socket lives in the home folder when no runtime folder serves it, and socket
// paths are short: a long TMPDIR would break gpg.
std::string kurzerTempOrdner() {
  // The folder name adds nine characters (a prefix such as "tsg" and six random ones) and the
  // socket name follows, while the system allows roughly a hundred bytes. A path of 40 characters
  // is kept, one of 41 gives way to /tmp/.
  std::string t = GetTempFolder();
  return t.size() <= 40 ? t : std::string("/tmp/");
}

// A key ring is a few small files and one or two folders of them; sockets and the agent's
// own settings of the installation's copy are left behind.
void kopiereSchluesselbund(const fs::path& von, const fs::path& nach, int tiefe) {
  // tiefe is 0 for the ring itself, and folders are entered while it is below 2: files in ring/a/b
  // are copied, a folder ring/a/b/c is not.
  for (const fs::directory_entry& e : fs::directory_iterator(von)) {
    const fs::path ziel = nach / e.path().filename();
    if (e.is_directory() && tiefe < 2) {
      fs::create_directory(ziel);
      fs::permissions(ziel, fs::perms::owner_all, fs::perm_options::replace);
      kopiereSchluesselbund(e.path(), ziel, tiefe + 1);
    } else if (e.is_regular_file() && e.path().filename() != "gpg-agent.conf") {
      fs::copy_file(e.path(), ziel);
      // copy_file takes over the source's mode, so a read-only file would stay read-only for gpg;
      // the mode is therefore set anew.
      fs::permissions(ziel, fs::perms::owner_read | fs::perms::owner_write,
                      fs::perm_options::replace);
    }
  }
}

std::string ohneGeheimnis(std::string text, const std::string* passphrase) {
  // An empty passphrase has to be left out: find would match it at position 0 without end.
  if (passphrase && !passphrase->empty())
    for (size_t p; (p = text.find(*passphrase)) != std::string::npos;)
      text.replace(p, passphrase->size(), "****");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string gpgconfNeben(const std::string& gpg) {
  size_t slash = gpg.rfind('/');
  // "/opt/x/bin/gpg" gives "/opt/x/bin/gpgconf", so both programs come from one installation; a
  // bare "gpg" gives a bare "gpgconf".
  return slash == std::string::npos ? "gpgconf" : gpg.substr(0, slash + 1) + "gpgconf";
}

}  // namespace

TLUSDEinstellungen LiesLUSDEinstellungen() {
  TLUSDEinstellungen e;
  // An empty setting keeps the default of the structure, here and for Host. Passphrase and
  // Empfaenger have no fallback and may stay empty.
  if (std::string v = setting("GnuPG"); !v.empty()) e.GnuPG = v;
  e.Schluesselbund = setting("Schluesselbund");
  if (e.Schluesselbund.empty())
    e.Schluesselbund = JoinPath(JoinPath(ScriptFolder, "Spezielle"), "Hessen");
  e.Passphrase = setting("Passphrase");
  e.Empfaenger = setting("Empfaenger");
  if (std::string v = setting("NamensraumHost"); !v.empty()) e.Host = v;
  return e;
}

TPrivaterOrdner::TPrivaterOrdner(const std::string& prefix) {
  std::string pattern = kurzerTempOrdner() + prefix + "XXXXXX";
  // mkdtemp writes the random letters over the six X in place, so it needs the string's own
  // buffer.
  if (!::mkdtemp(pattern.data()))
    throw EFCreateError(fmt::sprintf("Der temporäre Ordner \"%s\" konnte nicht angelegt werden: %s",
                                     pattern, SystemErrorText(errno)));
  path_ = pattern;  // mkdtemp makes it 0700
}

TPrivaterOrdner::~TPrivaterOrdner() {
  // A gpg agent told to stop removes its sockets itself, a moment later: an entry gone
  // between listing and removing fails the walk, and one made meanwhile keeps the folder.
  // The walk runs again until the folder is gone, for a second at most.
  for (int versuch = 0; versuch < 100; ++versuch) {
    std::error_code ec;
    fs::remove_all(path_, ec);
    // symlink_status does not follow links, so a dangling link at this path still counts as
    // present.
    if (!fs::exists(fs::symlink_status(path_, ec))) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TGnuPG::TGnuPG(std::string programm, std::string schluesselbund)
    : programm_(std::move(programm)), schluesselbund_(std::move(schluesselbund)) {}

// Gives gpg's exit code and its messages in err; -1 from the process start becomes an exception.
// taetigkeit is the German participle that completes the message, as in "entschlüsselt".
int TGnuPG::run(std::vector<std::string> args, const std::string* passphrase, std::string& err,
                const std::string& datei, const char* taetigkeit) const {
  std::error_code ec;
  if (!fs::is_directory(schluesselbund_, ec))
    throw EGnuPGFehler(fmt::sprintf(
        "Der GnuPG-Schlüsselbund \"%s\" fehlt; die Datei \"%s\" konnte nicht %s werden.",
        schluesselbund_, datei, taetigkeit));
  // gpg cannot start its agent in the read-only installation folder, so each run gets a
  // private copy that a cached passphrase cannot outlive.
  TPrivaterOrdner home("tsg");
  try {
    kopiereSchluesselbund(schluesselbund_, home.Pfad(), 0);
    // The copy left out any gpg-agent.conf, so this one is new. It turns passphrase caching off
    // and permits the loopback mode that Entschluesseln asks for. The stream closes with the try
    // block, before gpg starts.
    std::ofstream conf(home.Pfad() + "/gpg-agent.conf");
    conf << "default-cache-ttl 0\nmax-cache-ttl 0\nallow-loopback-pinentry\n";
    if (!conf) throw fs::filesystem_error("gpg-agent.conf", std::error_code(errno, std::generic_category()));
  } catch (const fs::filesystem_error& x) {
    throw EGnuPGFehler(fmt::sprintf(
        "Der GnuPG-Schlüsselbund \"%s\" konnte nicht gelesen werden (%s); die Datei \"%s\" "
        "konnte nicht %s werden.",
        schluesselbund_, x.code().message(), datei, taetigkeit));
  }
  args.insert(args.begin(), {"--batch", "--homedir", home.Pfad()});
  ProgramStart start{programm_, std::move(args), {}, std::nullopt};
  if (passphrase) start.stdinLine = *passphrase;
  start.errorOutput = &err;
  int code = RunProgramAndWait(start);
  // The agent outlives gpg and works in the home folder, so it is told to stop before that folder
  // is removed. If gpg never started, there is none to stop.
  if (code != -1) {
    std::string ignore;
    RunProgramAndWait({gpgconfNeben(programm_), {"--homedir", home.Pfad(), "--kill", "gpg-agent"},
                       {}, std::nullopt, &ignore});
  }
  err = ohneGeheimnis(err, passphrase);
  if (code == -1)
    throw EGnuPGFehler(fmt::sprintf(
        "GnuPG Verschlüsselungssoftware (\"%s\") nicht gefunden! Die Datei \"%s\" konnte nicht "
        "%s werden.",
        programm_, datei, taetigkeit));
  return code;
}

void TGnuPG::Entschluesseln(const std::string& paket, const std::string& ausgabe,
                            const std::string& passphrase) const {
  std::string err;
  // gpg reads the passphrase from descriptor 0, the line that run puts on standard input, so it
  // does not appear among the arguments. "--" keeps a file name with a leading dash from being
  // read as an option.
  int code = run({"--pinentry-mode", "loopback", "--passphrase-fd", "0", "--output", ausgabe,
                  "--decrypt", "--", paket},
                 &passphrase, err, paket, "entschlüsselt");
  std::error_code ec;
  if (code != 0 || !fs::is_regular_file(ausgabe, ec)) {
    // gpg can fail after writing part of the plain text, so a partial file is removed.
    fs::remove(ausgabe, ec);
    throw EGnuPGFehler(fmt::sprintf(
        "Die Datei \"%s\" konnte nicht entschlüsselt werden (GnuPG meldet Code %d: falsches "
        "Kennwort, fehlender Schlüssel oder beschädigtes Paket).\n%s",
        paket, code, err));
  }
}

void TGnuPG::Verschluesseln(const std::string& eingabe, const std::string& ausgabe,
                            const std::string& empfaenger) const {
  if (empfaenger.empty())
    throw EGnuPGFehler(fmt::sprintf(
        "Für die Verschlüsselung ist kein Empfänger eingestellt; die Datei \"%s\" konnte nicht "
        "verschlüsselt werden.",
        ausgabe));
  std::string err;
  std::error_code ec;
  // In batch mode gpg refuses to overwrite an existing file, and an old one could pass for the
  // result below.
  fs::remove(ausgabe, ec);
  int code = run({"--armor", "--output", ausgabe, "--encrypt", "--recipient", empfaenger, "--",
                  eingabe},
                 nullptr, err, ausgabe, "verschlüsselt");
  if (code != 0 || !fs::is_regular_file(ausgabe, ec)) {
    fs::remove(ausgabe, ec);
    throw EGnuPGFehler(fmt::sprintf(
        "Die Datei \"%s\" konnte nicht verschlüsselt werden (GnuPG meldet Code %d: Empfänger "
        "\"%s\" nicht im Schlüsselbund?).\n%s",
        ausgabe, code, empfaenger, err));
  }
}

}  // namespace tessera
