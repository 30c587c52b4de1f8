// The encryption of the state school database's packages through GnuPG: the program and
// the key ring come from the installation's settings; gpg runs with an argument vector in a
// private copy of the key ring, and the passphrase reaches it only as the one line on its
// standard input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/errors.h"

namespace tessera {

class EGnuPGFehler : public Exception { using Exception::Exception; };

// Settings of the LUSD exchange, from the machine tree under InstallationKey\LUSD.
inline constexpr const char* LUSDSchluessel = "Software\\Orvane Software\\Tessera 5\\LUSD";
inline constexpr const char* LUSDStandardHost = "www.lusd.de";

struct TLUSDEinstellungen {
  std::string GnuPG = "gpg";   // "GnuPG": a path, or a name looked up on PATH
  std::string Schluesselbund;  // "Schluesselbund"; default ScriptFolder/Spezielle/Hessen
  std::string Passphrase;      // "Passphrase"; empty: the user is asked
  std::string Empfaenger;      // "Empfaenger": the state database's key id
  std::string Host = LUSDStandardHost;  // "NamensraumHost" of the data set's namespace
};
TLUSDEinstellungen LiesLUSDEinstellungen();

// A folder only we may enter (0700), removed with its contents on destruction.
class TPrivaterOrdner {
 public:
  // Raises EFCreateError when it cannot be made.
  explicit TPrivaterOrdner(const std::string& prefix);
  ~TPrivaterOrdner();
  TPrivaterOrdner(const TPrivaterOrdner&) = delete;
  TPrivaterOrdner& operator=(const TPrivaterOrdner&) = delete;
  const std::string& Pfad() const { return path_; }

 private:
  std::string path_;
};

class TGnuPG {
 public:
  TGnuPG(std::string programm, std::string schluesselbund);

  // Each raises EGnuPGFehler with a German message naming the file; the passphrase never
  // appears in it.
  void Entschluesseln(const std::string& paket, const std::string& ausgabe,
                      const std::string& passphrase) const;
  void Verschluesseln(const std::string& eingabe, const std::string& ausgabe,
                      const std::string& empfaenger) const;

 private:
  // Runs gpg in a fresh copy of the key ring; the exit code, the error output in err.
  int run(std::vector<std::string> args, const std::string* passphrase, std::string& err,
          const std::string& datei, const char* taetigkeit) const;
  std::string programm_, schluesselbund_;
};

}  // namespace tessera
