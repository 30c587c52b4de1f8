// A small plan with something in every section, temporary folders and file helpers for the
// plan-file tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_lehrer.h"

namespace tessera::testing_plandatei {

// Adds to whatever the plan already holds; a second call without clearing would double the
// classes. Tests rely on the order and number of the records: class 0 is "7b", teacher 0 is "MÜL",
// and the element list counts 3.
inline void FillSmallPlan(Plan& p) {
  p.SchluesselVerzeichnisse().SetDefaults();
  p.Eigenschaft().SetRaster45Minuten();
  p.Eigenschaft().Titel = "Gymnasium am Lindenhof";
  CreateStandardLehrerSchluessel(p.LehrerSchluessel());
  TKlasse* k = p.Klassen().AddNew();
  k->Kuerzel = "7b";
  TKlasse* k2 = p.Klassen().AddNew();
  k2->Kuerzel = "Q1";
  TLehrer* l = p.Lehrer().AddNew();
  l->Kuerzel = "MÜL";
  TLehrer* l2 = p.Lehrer().AddNew();
  l2->Kuerzel = "BRA";
  TRaum* r = p.Raeume().AddNew();
  r->Kuerzel = "R101";
  TFach* f = p.Faecher().AddNew();
  f->Kuerzel = "PH";
  TFach* f2 = p.Faecher().AddNew();
  f2->Kuerzel = "D";
  p.Perioden().AddNew();
  p.Abteilungen().AddNew()->Kuerzel = "Sek I";
  p.Gebaeude().AddNew()->Kuerzel = "Altbau";
  p.Bereiche().AddNew()->Kuerzel = "Hof";
  p.Stundentafeln().AddNew();
  p.Fachkombinationen().AddNew();

  TVeranstaltung* v = p.Elementliste().AddVeranstaltung();
  v->AddKlasse(k);
  v->SetFach(f);
  v->SetLehrer(l);
  v->SetRaum(r);
  // One appointment has a position, room and teacher, the next just a duration, so both kinds pass
  // through the file.
  v->AddTerminAt(TTagPosition{1, 2, 0}, TDauer{1, 0}, false, r, l);
  v->AddTermin(TDauer{2, 0});
  TVeranstaltung* kurs = p.Elementliste().AddVeranstaltung();
  kurs->AddKlasse(k2);
  kurs->SetFach(f2);
  kurs->SetLehrer(l2);
  kurs->AddTermin(TDauer{1, 0});
  // The block and its course belong to the same class, k2.
  TBlock* b = p.Blockliste().AddNew(k2, 0);
  b->AddVeranstaltung(kurs);
  // The room's lock is the third element beside the two courses.
  TSperrung* lock = r->GetSperrung();
  lock->AddTerminAt(TTagPosition{5, 1, 0}, TDauer{3, 0}, false, nullptr, nullptr);

  auto fz = std::make_unique<TFreizeit>();
  // Dates are day numbers; the substitution below, on 46320, falls after this break.
  fz->VonDatum = 46300;
  fz->BisDatum = 46310;
  p.Kalender().AddFreizeit(std::move(fz));

  auto ve = p.LehrerVEListe().NewVE();
  ve->Datum = 46320;
  ve->SetTermin(v->GetTermin(0));
  // The record is filled in first because the list takes ownership, after which ve is empty.
  p.LehrerVEListe().Add(std::move(ve));
  auto kve = p.KlassenVEListe().NewVE();
  p.KlassenVEListe().Add(std::move(kve));
  p.VOptionen().LehrerInfos = {"krank"};
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  // mkdtemp overwrites the six X in place with a unique ending, so it needs a writable string.
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-plan-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  // The error_code overload reports failure without throwing, which a destructor must not do.
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Builds the path without creating anything.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Directory order is unspecified, so the names are sorted for comparison. Leftover temporary
  // files and backup copies are listed too.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file image of the plan, written as the plan file writes it.
inline std::vector<uint8_t> PlanImage(Plan& plan, const std::string& kennwort,
                                      const std::string& file) {
  {
    // The inner block destroys the stream before the file is read back. The stamps are constants,
    // so they do not depend on the clock.
    TSecureFileStream s(file, FileMode::fmCreate);
    TZeitstempel z;
    z.ErstGespeichert = 46000.5;
    z.ZuletztGespeichert = 46100.25;
    WritePlan(s, plan, kennwort, z);
  }
  return ReadBytes(file);
}

}  // namespace tessera::testing_plandatei
