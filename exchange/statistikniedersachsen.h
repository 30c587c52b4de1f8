// The lessons of a Lower-Saxony vocational school for the state statistics: one line of 53
// characters (OEM code page) per course and class with target and actual hours of the class
// and the teacher's hours, in thousandths of an hour.
#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "exchange/statistikdatei.h"

namespace tessera {

class Plan;
class TVeranstaltung;

class TStatistikNiedersachsenModul {
 public:
  TStatistikNiedersachsenModul(Plan& plan, std::string schulnummer)
      : plan_(plan), schulnummer_(std::move(schulnummer)) {}
  void Export(const std::string& fileName);
  void Erzeugen();
  TStatistikDatei Datei{TZeichensatz::Oem850};

 private:
  void element(TVeranstaltung& kurs, int blockIndex,
               std::set<std::pair<const void*, const void*>>& geschrieben);
  Plan& plan_;
  std::string schulnummer_;
  std::unordered_map<const void*, int> klassenIndex_;
};

// Hours as the thousandths the format carries (halves to even).
std::string NiedersachsenTausendstel(double stunden);

// The export dialog's entry: 0; the file's or a refused value's error is raised.
int ExportStatistikNiedersachsen(Plan& plan, const std::string& schulnummer,
                                 const std::string& fileName);

}  // namespace tessera
