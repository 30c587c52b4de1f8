/*
 * Builds the sample plans and writes each one twice, first without and then with the sample
 * password, and adds a read-me at the end. WriteSampleFolder sets the clock before it builds the
 * first plan and resets it last; WriteSamplePlan puts the same SampleStamp into the properties and
 * stamps of the file. A plan gets its final name only after it has been written completely under a
 * temporary one.
 */
#include "samples/samplefolder.h"

#include <filesystem>
#include <fstream>

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/io/securefilestream.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera::samples {

namespace fs = std::filesystem;

namespace {

// Goes through fmt::sprintf, so a literal percent sign would have to be doubled. The figures
// repeat the specs and change with them: in LargeSpec 47 classes of 30 plus 197, 197 and 196
// students make 2000.
constexpr const char* LiesMich =
    "Beispielpläne des Gymnasiums am Lindenhain, Neustadt\n"
    "=====================================================\n"
    "\n"
    "Schule, Personen und Daten sind erfunden.\n"
    "\n"
    "Beispiel-klein.tsr     eine Jahrgangsstufe der Oberstufe (Q1) mit Kursen, Blöcken und\n"
    "                       Kurswahlen, vier Klassen, eine Woche Vertretungen\n"
    "Beispiel-gross.tsr     2000 Schüler, 120 Lehrer, 60 Räume, 50 Klassen, Oberstufe mit\n"
    "                       drei Jahrgängen, ein Schuljahr Vertretungen\n"
    "Schuljahr-2026-27/     das Schuljahr in drei Plänen mit aufeinander folgenden\n"
    "                       Gültigkeitszeiträumen\n"
    "*-Kennwort.tsr und Schuljahr-2026-27-Kennwort/\n"
    "                       dieselben Pläne mit dem Kennwort \"%s\"\n";

// Binary mode keeps plain line feeds on Windows too. A failed open or write leaves the stream in a
// failed state, so the one test after the flush covers them all.
void writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw EFCreateError(fmt::sprintf("Datei \"%s\" konnte nicht geschrieben werden.", file.string()));
}

}  // namespace

// Dates count in days, so 8.0 / 24 adds 08:00; an integer 8 would divide to 0.
double SampleStamp() { return zeitlib::EncodeDate(2026, 8, 3) + 8.0 / 24; }

void WriteSamplePlan(Plan& plan, const std::string& fileName, const std::string& kennwort) {
  TEigenschaft& e = plan.Eigenschaft();
  e.UserName = SampleUserName;
  e.UserSite = SampleUserSite;
  e.ProgrammVersion = "5.0";
  e.ProgrammDatum = "03.08.2026";
  e.Geaendert = SampleStamp();
  TZeitstempel stamp;
  stamp.ErstGespeichert = SampleStamp();
  stamp.ZuletztGespeichert = SampleStamp();
  const std::string temp = fileName + ".tmp";
  try {
    {
      // The inner block ends the stream's life before the rename, as Windows may refuse to rename
      // an open file.
      TSecureFileStream stream(temp, FileMode::fmCreate);
      WritePlan(stream, plan, kennwort, stamp);
    }
    fs::rename(temp, fileName);
  } catch (...) {
    // This overload reports through the error code instead of throwing, so a failed removal cannot
    // replace the error passed on below.
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw;
  }
}

void WriteSampleFolder(const std::string& folder) {
  // Whatever the model stamps with the clock gets the same time on every run.
  zeitlib::SetUhr(SampleStamp());
  const fs::path dir(folder);
  fs::create_directories(dir / "Schuljahr-2026-27");
  fs::create_directories(dir / "Schuljahr-2026-27-Kennwort");
  {
    auto small = MakeSmallPlan();
    WriteSamplePlan(*small, (dir / "Beispiel-klein.tsr").string());
    WriteSamplePlan(*small, (dir / "Beispiel-klein-Kennwort.tsr").string(), SampleKennwort);
  }
  {
    auto large = MakeLargePlan();
    WriteSamplePlan(*large, (dir / "Beispiel-gross.tsr").string());
    WriteSamplePlan(*large, (dir / "Beispiel-gross-Kennwort.tsr").string(), SampleKennwort);
  }
  auto year = MakeSchoolYear();
  for (size_t i = 0; i < year.size(); ++i) {
    const std::string name = "Abschnitt-" + std::to_string(i + 1) + ".tsr";
    WriteSamplePlan(*year[i], (dir / "Schuljahr-2026-27" / name).string());
    WriteSamplePlan(*year[i], (dir / "Schuljahr-2026-27-Kennwort" / name).string(),
                    SampleKennwort);
  }
  writeText(dir / "LIESMICH.txt", fmt::sprintf(LiesMich, SampleKennwort));
  zeitlib::ResetUhr();
}

}  // namespace tessera::samples
