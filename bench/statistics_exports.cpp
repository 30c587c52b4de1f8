// The state statistics exports and the data-warehouse records of the large sample plan, each
// beside a plain write of the bytes it wrote (x_write); and an import/export script that copies
// the sample's transfer file line by line, beside reading and writing its lines in C++
// (x_cpp). Figures in milliseconds per run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "exchange/datawarehouse.h"
#include "exchange/ptdexport.h"
#include "exchange/scriptimexport.h"
#include "exchange/statistikbayern.h"
#include "exchange/statistikniedersachsen.h"
#include "exchange/statistiknrw.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"
#include "foundation/io/textlines.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

// The process id keeps two runs at the same time off each other's files: process 4711 gets
// bench-stat-out-4711, to which the caller adds the extension.
std::string benchPath(const std::string& name) {
  return (fs::temp_directory_path() / (name + std::to_string(::getpid()))).string();
}

// One plan and five temporary files shared by the benchmarks below. The paths are set by the
// member initialisers, so they are ready when the constructor writes the transfer file and the
// script.
struct Fixture {
  std::string out = benchPath("bench-stat-out-") + ".txt";
  std::string scratch = benchPath("bench-stat-bytes-") + ".txt";
  std::string transfer = benchPath("bench-stat-transfer-") + ".txt";
  std::string kopie = benchPath("bench-stat-kopie-") + ".txt";
  std::string skript = benchPath("bench-stat-skript-") + ".dws";
  std::unique_ptr<Plan> plan;
  Fixture() {
    zeitlib::SetUhr(46400.5);
    plan = samples::MakeLargePlan();
    ExportPTDKomplett(*plan, transfer);
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before anything runs it. Its loop counts from 0: three lines give 0 to 2, and an empty
    // buffer gives an end of -1 and no pass.
    std::ofstream(skript) << R"(
local src = sdtf_LoadFromFile(TempFile)
local out = sdtf_CreateBuffer()
for i = 0, sdtf_GetBufferLineCount(src) - 1 do
  sdtf_AddBufferLine(out, sdtf_GetBufferLine(src, i))
end
sdtf_SaveToFile(Filename, out)
)";
  }
  ~Fixture() {
    // A filtered run may never have written some of these; fs::remove just returns false for them.
    for (const auto* f : {&out, &scratch, &transfer, &kopie, &skript}) fs::remove(*f);
    // Lies beside out under a fixed name that none of the five paths covers, so it is removed
    // separately.
    fs::remove(fs::path(out).parent_path() / "KurseLehrkraefte.dat");
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Mean seconds per iteration; state.iterations() is read after the loop, when the count is
// complete.
template <class F>
double timed(benchmark::State& state, F f) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) f();
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  return d.count() / static_cast<double>(state.iterations());
}

// Baseline mean outside the state's loop, so it does not enter the library's time. Callers pass
// state.iterations(), giving both sides equally many runs.
template <class F>
double repeated(int64_t n, F f) {
  auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < n; ++i) f();
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  return d.count() / static_cast<double>(n);
}

// The export, then as many plain writes of its bytes.
void exportBench(benchmark::State& state, const std::function<void(Plan&, const std::string&)>& run) {
  Fixture& f = fixture();
  // Every run writes to the same path, so afterwards the file holds the last run's output, which
  // is read back below as the baseline's content.
  double each = timed(state, [&] { run(*f.plan, f.out); });
  std::string bytes;
  ReadFileContents(f.out, bytes);
  // Goes to scratch, leaving the export's own file as it was.
  double write = repeated(state.iterations(), [&] { ReplaceFileContents(f.scratch, bytes); });
  state.counters["ms"] = each * 1e3;
  state.counters["write_ms"] = write * 1e3;
  state.counters["x_write"] = each / write;
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_Niedersachsen(benchmark::State& state) {
  exportBench(state, [](Plan& p, const std::string& f) { ExportStatistikNiedersachsen(p, "12345", f); });
}
void BM_NRW(benchmark::State& state) {
  // The lambdas bring the exporters to one shape of plan and file; the file is the second argument
  // here but the last in ExportStatistikNRW2004.
  exportBench(state, [](Plan& p, const std::string& f) { ExportStatistikNRW(p, f, 2026, 1); });
}
void BM_NRW2004(benchmark::State& state) {
  exportBench(state, [](Plan& p, const std::string& f) { ExportStatistikNRW2004(p, 1, f); });
}
void BM_Bayern(benchmark::State& state) {
  exportBench(state, [](Plan& p, const std::string& f) { ExportStatistikBayern(p, 0, "", f); });
}
void BM_DataWarehouse(benchmark::State& state) {
  exportBench(state, [](Plan& p, const std::string& f) { ExportDataWarehouse(p, f); });
}

void BM_ScriptCopy(benchmark::State& state) {
  Fixture& f = fixture();
  double each = timed(state, [&] {
    // A new script object per run, so setting it up and loading the script count towards the
    // figure.
    TImExportScript s(f.kopie, f.transfer);
    benchmark::DoNotOptimize(s.RunScript(f.skript));
  });
  // The same work without the script: the transfer file is decoded from Windows-1252 into lines
  // and encoded back, so x_cpp shows what the script adds.
  double cpp = repeated(state.iterations(), [&] {
    WriteTextFileLines(f.scratch, ReadTextFileLines(f.transfer, TCodePage::Windows1252),
                       TCodePage::Windows1252);
  });
  state.counters["ms"] = each * 1e3;
  state.counters["cpp_ms"] = cpp * 1e3;
  state.counters["x_cpp"] = each / cpp;
  // Counted after both timings, so this extra read affects neither.
  state.counters["lines"] = static_cast<double>(ReadTextFileLines(f.transfer, TCodePage::Windows1252).size());
}

}  // namespace

BENCHMARK(BM_Niedersachsen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NRW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NRW2004)->Unit(benchmark::kMillisecond);
// A fixed count of two runs; where none is given, the library chooses it and may call the function
// several times, each time with the same fixture.
BENCHMARK(BM_Bayern)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DataWarehouse)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ScriptCopy)->Unit(benchmark::kMillisecond);

}  // namespace tessera
