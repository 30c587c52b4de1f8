// The export of the course planning to the Hessian state school database (LUSD): the XML
// data set `StplExportImportDS`, encrypted with GnuPG for the state database into the target
// file; the plain data set lives only in a private temporary folder.
#pragma once

#include <string>

#include "exchange/gnupg.h"

namespace tessera {

class Plan;
class TStatusFenster;

class TLUSDExportModule {
 public:
  explicit TLUSDExportModule(Plan& plan);

  TLUSDEinstellungen Einstellungen = LiesLUSDEinstellungen();

  // 0 done, -1 cancelled, 1 failed (the reason stands in the message list).
  int Export(const std::string& fileName);
  // The data set as UTF-8 text; the message lines go to the window.
  std::string Datensatz(TStatusFenster& fenster);

  // Asks whether to stop; the export stops only on Yes.
  static void StatusFensterUserAbort(bool& abort);

 private:
  Plan& plan_;
};

int ExportLUSD(Plan& plan, const std::string& fileName);

}  // namespace tessera
