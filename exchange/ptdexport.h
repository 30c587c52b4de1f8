// Export of a plan as a plan transfer file, a LATTICE plan transfer file or a room-bookings
// file. The file is replaced only when the whole list of lines was built and written.
#pragma once

#include <string>
#include <vector>

#include "exchange/einstellungen.h"

namespace tessera {

class Plan;

class TPTDExportModule {
 public:
  TPTDExportModule(Plan& plan, const TExportEinstellungen& einstellungen)
      : plan_(plan), einstellungen_(einstellungen) {}

  // The lines of the file; 0 done, 1 room bookings cancelled by the user (the lines so far).
  // A text with a character the code page lacks is written replaced, and Meldungen names it.
  int Export(bool komplett, std::vector<std::string>& zeilen);
  // Writes the file (replacing it); the file's error goes to the caller. The lines of
  // Meldungen are shown in a window of their own.
  int Export(bool komplett, const std::string& fileName);
  // Events, combinations, students and master data on, export type 0, complete mode.
  int ExportAll(const std::string& fileName);

  // The record writer of other writers of the format (the scripts' text buffers, the Untis
  // conversion): fields by the quoting rule, lines collected, the file written whole. Raises
  // EExportFehler for a value Windows-1252 cannot hold.
  void BeginRecord(const std::string& value);
  void EndRecord();
  const std::vector<std::string>& Zeilen() const { return zeilen_; }
  void Speichern(const std::string& fileName) const;

  // One line per text the last export wrote replaced, naming its record and field.
  std::vector<std::string> Meldungen;

 private:
  int raumbelegungen(std::vector<std::string>& zeilen);

  Plan& plan_;
  TExportEinstellungen einstellungen_;
  std::string zeile_;
  bool begonnen_ = false;
  std::vector<std::string> zeilen_;
};

// The export dialog's entry (export types 0 to 2).
int ExportPTD(Plan& plan, const std::string& fileName, const TExportEinstellungen& einstellungen);
// A complete transfer file; only the school number of the settings is used.
int ExportPTDKomplett(Plan& plan, const std::string& fileName,
                      const TExportEinstellungen& einstellungen = {});

}  // namespace tessera
