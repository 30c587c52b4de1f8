// The substitution planner's files: archiving the large sample's school year (every record,
// 10,000 teacher changes and more) beside appending and syncing the same bytes; the handheld
// extract of the large sample beside replacing a file with the same bytes; converting a
// generated legacy plan of 300 classes beside copying its bytes into a new empty plan.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "coverplanner/archivieren.h"
#include "coverplanner/handextrakt.h"
#include "coverplanner/plnkonverter.h"
#include "foundation/io/atomicfile.h"
#include "foundation/settings/registry.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "samples/sampleplans.h"
#include "tests/coverplanner/plnschreiber.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

std::string benchFolder() {
  const fs::path p = fs::temp_directory_path() / ("tessera-bench-files-" + std::to_string(::getpid()));
  fs::create_directories(p);
  return p.string();
}

struct Umgebung {
  Umgebung() { InstallRegistry(Registry::InMemory()); }
  std::string folder = benchFolder();
  std::unique_ptr<TOptLokal> eigene = std::make_unique<TOptLokal>(TheRegistry());
  TOptLokal& optionen = *eigene;
  // The registry goes first at exit: the options are not written back into it.
  ~Umgebung() {
    (void)eigene.release();
    fs::remove_all(folder);
  }
};

Umgebung& umgebung() {
  static Umgebung u;
  return u;
}

std::string archivBytes;

void BM_ArchivierenSchuljahr(benchmark::State& state) {
  Umgebung& u = umgebung();
  const std::string datei = u.folder + "/Schule.tra";
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Plan> plan = samples::MakeLargePlan();
    fs::remove(datei);
    u.optionen.VertretungsArchivdatei = datei;
    coverdesk::TArchivierenModule modul([&]() -> Plan& { return *plan; }, [] { return std::string(); },
                                        u.optionen);
    state.ResumeTiming();
    if (!modul.Archivieren(coverdesk::ArchivAlleDaten)) state.SkipWithError("nicht archiviert");
    state.PauseTiming();
    plan.reset();
    state.ResumeTiming();
  }
  std::ifstream in(datei, std::ios::binary);
  archivBytes.assign(std::istreambuf_iterator<char>(in), {});
  state.counters["Bytes"] = double(archivBytes.size());
}
BENCHMARK(BM_ArchivierenSchuljahr)->Iterations(3)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes appended to a new file and synced.
void BM_GleicheBytesAnhaengen(benchmark::State& state) {
  const std::string datei = umgebung().folder + "/Kopie.tra";
  for (auto _ : state) {
    fs::remove(datei);
    const int fd = ::open(datei.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (::write(fd, archivBytes.data(), archivBytes.size()) != ssize_t(archivBytes.size()))
      state.SkipWithError("nicht geschrieben");
    ::fsync(fd);
    ::close(fd);
  }
  state.counters["Bytes"] = double(archivBytes.size());
}
BENCHMARK(BM_GleicheBytesAnhaengen)->Iterations(20)->Unit(benchmark::kMillisecond);

std::unique_ptr<Plan>& grosserPlan() {
  static std::unique_ptr<Plan> p = samples::MakeLargePlan();
  return p;
}

void BM_ExtraktGross(benchmark::State& state) {
  Plan& plan = *grosserPlan();
  for (auto _ : state) coverdesk::ExportPlanExtract(plan, umgebung().folder);
  state.counters["Bytes"] = double(fs::file_size(umgebung().folder + "/Tessera.pla"));
}
BENCHMARK(BM_ExtraktGross)->Unit(benchmark::kMillisecond);

// The baseline: the file replaced with the same bytes.
void BM_ExtraktBytesErsetzen(benchmark::State& state) {
  std::ifstream in(umgebung().folder + "/Tessera.pla", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  for (auto _ : state) ReplaceFileContents(umgebung().folder + "/Kopie.pla", bytes);
  state.counters["Bytes"] = double(bytes.size());
}
BENCHMARK(BM_ExtraktBytesErsetzen)->Unit(benchmark::kMillisecond);

const std::string& altplanBytes() {
  static const std::string b = testing_pln::GrosseDatei(300).Bytes();
  return b;
}

void BM_AltplanKonvertieren(benchmark::State& state) {
  for (auto _ : state) {
    Plan plan;
    coverdesk::ConvertPlnBytes(plan, altplanBytes(), "gross.pln");
    benchmark::DoNotOptimize(plan.Elementliste().Count());
  }
  state.counters["Bytes"] = double(altplanBytes().size());
}
BENCHMARK(BM_AltplanKonvertieren)->Unit(benchmark::kMillisecond);

// The baseline: a new empty plan and a copy of the bytes.
void BM_LeererPlanUndKopie(benchmark::State& state) {
  for (auto _ : state) {
    Plan plan;
    std::string copy = altplanBytes();
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_LeererPlanUndKopie)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera
