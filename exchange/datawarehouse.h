// The data-warehouse records D1 to D6 of a plan: teachers, classes, lesson occurrences,
// course rows with their numbering, target-hours entries and teacher-course rows, for the
// statistics of Rhineland-Palatinate and Schleswig-Holstein and the administration product's
// archive.
#pragma once

#include <string>
#include <vector>

namespace tessera {

class Plan;

class TDataWarehouseModul {
 public:
  explicit TDataWarehouseModul(Plan& plan) : plan_(plan) {}
  // The lines of the file (UTF-8); raises EExportFehler for a text Windows-1252 cannot hold.
  std::vector<std::string> Zeilen();
  // Writes the file whole; raises the file's error.
  void Export(const std::string& fileName);

 private:
  Plan& plan_;
};

// Hours as the records carry them: "%5.5f" with the decimal comma.
std::string DWStunden(double hours);

// True once the file is written; errors reach the caller as exceptions.
bool ExportDataWarehouse(Plan& plan, const std::string& fileName);

}  // namespace tessera
