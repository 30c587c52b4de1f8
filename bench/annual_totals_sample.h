// The large sample's school year as a folder of one plan file, and the scan of it as the
// annual-totals window runs it: shared by the benchmarks of the annual totals.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "annualtotals/berechnenmodul.h"
#include "foundation/io/securefilestream.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "samples/sampleplans.h"

namespace tessera::bench {

// The large sample written once into a folder of its own.
inline const std::string& folder() {
  static const std::string dir = [] {
    const auto d = std::filesystem::temp_directory_path() / "tessera-bench-jahressummen";
    std::filesystem::create_directories(d);
    std::unique_ptr<Plan> large = samples::MakeLargePlan();
    TSecureFileStream out((d / "gross.tsr").string(), FileMode::fmCreate);
    WritePlan(out, *large, "", TZeitstempel{});
    return d.string();
  }();
  return dir;
}

inline TFilter schuljahr(int liste, int art) {
  TFilter f;
  f.Liste = uint8_t(liste);
  f.Von = samples::SchuljahrBeginn();
  f.Bis = samples::SchuljahrEnde();
  f.Stundenart = art;
  return f;
}

// Read each file, note its validity, sort.
inline void scan(TBerechnenModul& modul) {
  modul.Ordner = folder();
  for (const auto& e : std::filesystem::directory_iterator(folder())) {
    const std::string name = e.path().filename().string();
    modul.LoadPlanDatei(name);
    auto info = std::make_unique<TDateiInfo>();
    info->Datei = name;
    info->GueltigVon = modul.GetPlan().Eigenschaft().GueltigVon;
    info->GueltigBis = modul.GetPlan().Eigenschaft().GueltigBis;
    modul.Dateien.push_back(std::move(info));
  }
  modul.SortDateien();
}

}  // namespace tessera::bench
