// The import of the Baden-Württemberg value tables (ASD-BW): the standard package fills key
// directories, teacher keys, teachers with their bookings and the statistics key lists; the
// correction package renumbers bookings. Both work on a copy of the plan that replaces it
// only when the whole file went through.
#pragma once

#include <string>
#include <vector>

#include "exchange/speicherwache.h"

namespace tessera {

class Plan;
class TXmlDatei;
class TStatusFenster;

class TESTATImportModule {
 public:
  explicit TESTATImportModule(Plan& plan);

  // True when the plan took the file over.
  // `anzeige`, when given, is the file the messages name (the package the XML came from).
  bool ImportStandard(const std::string& fileName, const std::string& anzeige = {});
  bool ImportKorrektur(const std::string& fileName, const std::string& anzeige = {});
  // The steps on a plan, for a loaded document.
  void ImportWerteTabellen(Plan& plan, TXmlDatei& doc, TStatusFenster& fenster);
  void ImportKorrekturTabellen(Plan& plan, TXmlDatei& doc, TStatusFenster& fenster);

  std::vector<std::string> Meldungen;
  // The fixed part of the run's memory bound.
  size_t SpeicherFreibetrag = TSpeicherWache::Freibetrag;

 private:
  bool run(const std::string& fileName, const std::string& anzeige, bool korrektur);
  Plan& plan_;
};

bool ImportESTATStandard(Plan& plan, const std::string& fileName, const std::string& anzeige = {});
bool ImportESTATKorrektur(Plan& plan, const std::string& fileName, const std::string& anzeige = {});

}  // namespace tessera
