// The extract of the timetable that the handheld product reads from its folder: the short
// names of classes, teachers and rooms, the day grid and every placed lesson of the classes'
// events. Each record is a line of ";"-ended fields in UTF-16 little-endian code units ended
// by a zero unit. The file is replaced whole, so the handheld never reads half an extract.
#pragma once

#include <string>
#include <vector>

#include "coverplanner/meldungen.h"

namespace tessera {
class Plan;
}

namespace tessera::coverdesk {

inline constexpr const char* ExtraktDatei = "Tessera.pla";
// The handheld reads a line into a buffer of this many code units, the zero included.
inline constexpr size_t ExtraktZeilePuffer = 5000;

class TPTDExportModule {
 public:
  explicit TPTDExportModule(Plan& plan) : plan_(plan) {}

  // The record lines in file order, without the zero unit.
  std::vector<std::string> Zeilen();
  // The file's bytes for the lines. Raises EFCreateError for a line over the buffer.
  static std::string Kodieren(const std::vector<std::string>& zeilen, const std::string& datei);
  // Writes folder/Tessera.pla; raises EFCreateError, the old file kept.
  void Export(const std::string& folder);

 private:
  Plan& plan_;
};

// Nothing for an empty folder; otherwise writes the extract. Raises like Export; 0 otherwise.
int ExportPlanExtract(Plan& plan, const std::string& folder);

}  // namespace tessera::coverdesk
