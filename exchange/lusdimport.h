// The import of a Hessian state school database package (LUSD): decrypted with GnuPG into a
// private temporary file, its tables merged into a copy of the plan that replaces the plan
// only when every step went through.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "exchange/gnupg.h"
#include "exchange/speicherwache.h"

namespace tessera {

class Plan;
class TXmlDatei;

class TLUSDImportModule {
 public:
  // Stammdaten, Kurse, Lehrer-Kurse, Schüler-Kurse, Termin-Zeiten (the dialog's order).
  TLUSDImportModule(Plan& plan, const std::array<bool, 5>& optionen);

  TLUSDEinstellungen Einstellungen = LiesLUSDEinstellungen();

  // Decrypts and imports; true when the plan took the package over.
  bool Import(const std::string& fileName);
  // The import of the decrypted document; `name` is the package the messages name.
  bool ImportDokument(TXmlDatei& doc, const std::string& name);

  // Every message line of the last run.
  std::vector<std::string> Meldungen;
  // The fixed part of the run's memory bound.
  size_t SpeicherFreibetrag = TSpeicherWache::Freibetrag;

 private:
  Plan& plan_;
  std::array<bool, 5> optionen_;
};

bool ImportLUSD(Plan& plan, const std::string& fileName, const std::array<bool, 5>& optionen);

}  // namespace tessera
