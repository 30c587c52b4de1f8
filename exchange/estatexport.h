// The Baden-Württemberg statistics export (ASD-BW): the records ESTAT1 to ESTAT8 that the
// school-administration product takes over, written as a Windows-1252 text file of
// ';'-separated fields.
#pragma once

#include <string>
#include <vector>

namespace tessera {

class Plan;
class TStatusFenster;

class TESTATExportModule {
 public:
  explicit TESTATExportModule(Plan& plan);

  // 0 done, -1 cancelled (no file written).
  int Export(const std::string& fileName);
  // Steps a to g: the records, each a list of fields with its code first; false after a
  // cancel.
  bool Erzeugen(TStatusFenster& fenster);

  static void StatusFensterUserAbort(bool& abort);

  std::vector<std::vector<std::string>> Zeilen;
  // The export gave target-hours entries their ids: the plan has changed.
  bool PlanGeaendert = false;

 private:
  Plan& plan_;
};

int ExportESTAT(Plan& plan, const std::string& fileName, bool* planGeaendert = nullptr);

}  // namespace tessera
