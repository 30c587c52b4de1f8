// The plan transfer file of the large sample plan: export (lines built and the file written)
// and import (file read, plan copied, records read, plan handed back), beside writing the
// same plan as its plan file and a plain write and read of the transfer file's bytes. Each row
// prints its time as a multiple of the byte row of its direction (x_bytes) and of writing the
// plan file (x_planfile) and of loading it (x_planload). The room bookings run last, timed
// alone; then imports of 20,000 to 200,000 master-data records and key-list lines, each beside
// loading the plan the import made from its plan file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "exchange/ptdexport.h"
#include "exchange/ptdimport.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"
#include "foundation/io/securefilestream.h"
#include "foundation/io/textlines.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

std::string benchPath(const std::string& name) {
  return (fs::temp_directory_path() / (name + std::to_string(::getpid()))).string();
}

TExportEinstellungen alles() {
  TExportEinstellungen e;
  e.Stammdaten = e.Fachkombinationen = e.Schueler = e.Veranstaltungen = true;
  return e;
}

struct Fixture {
  std::string transfer = benchPath("bench-transfer-") + ".txt";
  std::string planfile = benchPath("bench-transfer-plan-") + ".tsr";
  std::string scratch = benchPath("bench-transfer-bytes-") + ".txt";
  std::unique_ptr<Plan> plan;
  std::string bytes;
  Fixture() {
    zeitlib::SetUhr(46400.5);
    plan = samples::MakeLargePlan();
    ExportPTDKomplett(*plan, transfer);
    ReadFileContents(transfer, bytes);
  }
  ~Fixture() {
    for (const auto* f : {&transfer, &planfile, &scratch}) fs::remove(*f);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

std::map<std::string, double>& baselines() {
  static std::map<std::string, double> b;
  return b;
}

void report(benchmark::State& state, const std::string& key, double each, const char* bytesKey) {
  baselines()[key] = each;
  state.counters["ms"] = each * 1e3;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().bytes.size()));
  if (bytesKey && baselines().count(bytesKey)) state.counters["x_bytes"] = each / baselines()[bytesKey];
  if (baselines().count("planfile")) state.counters["x_planfile"] = each / baselines()["planfile"];
  if (baselines().count("planload")) state.counters["x_planload"] = each / baselines()["planload"];
}

template <class F>
double timed(benchmark::State& state, F f) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) f();
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  return d.count() / static_cast<double>(state.iterations());
}

void BM_BytesWrite(benchmark::State& state) {
  Fixture& f = fixture();
  report(state, "write", timed(state, [&] { ReplaceFileContents(f.scratch, f.bytes); }), nullptr);
}

void BM_BytesRead(benchmark::State& state) {
  Fixture& f = fixture();
  std::string in;
  report(state, "read", timed(state, [&] { ReadFileContents(f.transfer, in); }), nullptr);
}

void BM_PlanFileWrite(benchmark::State& state) {
  Fixture& f = fixture();
  report(state, "planfile", timed(state, [&] {
           TSecureFileStream s(f.planfile, FileMode::fmCreate);
           WritePlan(s, *f.plan, "", TZeitstempel{});
         }), "write");
}

void BM_Export(benchmark::State& state) {
  Fixture& f = fixture();
  report(state, "export", timed(state, [&] { ExportPTDKomplett(*f.plan, f.scratch); }), "write");
}

// Only the import is timed: making the empty plan and freeing the filled one are not its work.
void BM_Import(benchmark::State& state) {
  Fixture& f = fixture();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<Plan>();
    p->SchluesselVerzeichnisse().SetDefaults();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ImportPTD(*p, f.transfer, true, true, true, true));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  report(state, "import", seconds / static_cast<double>(state.iterations()), "read");
}

void BM_RoomBookings(benchmark::State& state) {
  Fixture& f = fixture();
  TExportEinstellungen e;
  e.Exporttyp = 1;
  std::vector<std::string> lines;
  report(state, "rooms", timed(state, [&] { TPTDExportModule(*f.plan, e).Export(false, lines); }), "write");
  state.counters["lines"] = static_cast<double>(lines.size());
}

// Loading the plan from its plan file: the baseline of the imports (x_planload).
void BM_PlanFileLoad(benchmark::State& state) {
  Fixture& f = fixture();
  {
    TSecureFileStream s(f.planfile, FileMode::fmCreate);
    WritePlan(s, *f.plan, "", TZeitstempel{});
  }
  report(state, "planload", timed(state, [&] {
           benchmark::DoNotOptimize(LoadPlanFile(f.planfile, [] { return std::optional<std::string>(); }));
         }), "read");
}

// n master-data records (classes, teachers and rooms with IDs, a third each) and a key list of
// n teachers, each beside loading the plan that the import makes from its plan file.
std::vector<std::string> stammdatenSaetze(int n) {
  std::vector<std::string> z;
  for (int i = 1; i <= n; ++i) {
    const std::string nr = std::to_string(i);
    switch (i % 3) {
      case 0: z.push_back("K1;" + nr + ";K" + nr + ";Klasse " + nr); break;
      case 1: z.push_back("L1;" + nr + ";L" + nr + ";Name" + nr + ";Vorname"); break;
      default: z.push_back("R1;" + nr + ";R" + nr + ";Raum " + nr + ";;30"); break;
    }
  }
  return z;
}

std::vector<std::string> schluesselZeilen(int n) {
  std::vector<std::string> z;
  for (int i = 1; i <= n; ++i) z.push_back("L" + std::to_string(i) + ";Name" + std::to_string(i) + ";Vorname");
  return z;
}

template <class Import>
void importiereZeilen(benchmark::State& state, const std::vector<std::string>& zeilen, Import import) {
  const std::string datei = benchPath("bench-transfer-n-") + ".txt";
  const std::string plandatei = benchPath("bench-transfer-n-plan-") + ".tsr";
  WriteTextFileLines(datei, zeilen, TCodePage::Windows1252);
  double seconds = 0;
  std::unique_ptr<Plan> p;
  for (auto _ : state) {
    state.PauseTiming();
    p = std::make_unique<Plan>();
    p->SchluesselVerzeichnisse().SetDefaults();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(import(*p, datei));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  {
    TSecureFileStream s(plandatei, FileMode::fmCreate);
    WritePlan(s, *p, "", TZeitstempel{});
  }
  auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(LoadPlanFile(plandatei, [] { return std::optional<std::string>(); }));
  const double laden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double each = seconds / static_cast<double>(state.iterations());
  state.counters["ms"] = each * 1e3;
  state.counters["planload_ms"] = laden * 1e3;
  state.counters["x_planload"] = each / laden;
  state.counters["lines"] = static_cast<double>(zeilen.size());
  fs::remove(datei);
  fs::remove(plandatei);
}

void BM_ImportRecords(benchmark::State& state) {
  importiereZeilen(state, stammdatenSaetze(static_cast<int>(state.range(0))),
                   [](Plan& p, const std::string& d) { return ImportPTD(p, d, true, true, true, true); });
}

void BM_ImportKeyList(benchmark::State& state) {
  importiereZeilen(state, schluesselZeilen(static_cast<int>(state.range(0))),
                   [](Plan& p, const std::string& d) { return ImportSchluesselDatei(p, d, 0, nullptr, 1); });
}

}  // namespace

BENCHMARK(BM_BytesWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBookings)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportRecords)->Unit(benchmark::kMillisecond)->Arg(20000)->Arg(40000)->Arg(200000)->Iterations(1);
BENCHMARK(BM_ImportKeyList)->Unit(benchmark::kMillisecond)->Arg(20000)->Arg(40000)->Arg(200000)->Iterations(1);

}  // namespace tessera
