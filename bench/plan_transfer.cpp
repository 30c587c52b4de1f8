// The plan transfer file of the large sample plan: export (lines built and the file written)
// and import (file read, plan copied, records read, plan handed back), beside writing the
// same plan as its plan file and a plain write and read of the transfer file's bytes. Each row
// prints its time as a multiple of the byte row of its direction (x_bytes) and of writing the
// plan file (x_planfile). The room bookings run last, timed alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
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

}  // namespace

BENCHMARK(BM_BytesWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBookings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace tessera
