// The plan transfer file of the large sample plan: export (lines built and the file written)
// and import (file read, plan copied, records read, plan handed back), beside writing the
// same plan as its plan file and a plain write and read of the transfer file's bytes. Each row
// prints its time as a multiple of the byte row of its direction (x_bytes) and of writing the
// plan file (x_planfile) and of loading it (x_planload), in wall time and, as the machine may be
// busy, in the process's CPU time (cpu_ms, x_..._cpu). The room bookings run last, timed alone;
// then imports of 20,000 to 200,000 master-data records and key-list lines, each beside loading
// the plan the import made from its plan file and beside the 20,000 row of its kind (x_20k),
// each after an untimed import of the same lines; and imports of 4,000 and 40,000 lessons of one
// class whose placements collide, beside the 4,000 row (x_4k). These rows take the fastest of
// three imports and of three loads: one run of a row is short beside the swings of a shared
// machine.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "exchange/ptdexport.h"
#include "exchange/ptdimport.h"
#include "foundation/core/speicher.h"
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

// As the programs' start does, before any row.
const bool speicher = (BehalteFreienSpeicher(), true);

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

// Seconds of wall time and of the process's CPU time.
struct Zeit {
  double wall = 0, cpu = 0;
  Zeit& operator+=(const Zeit& z) {
    wall += z.wall;
    cpu += z.cpu;
    return *this;
  }
  Zeit operator/(double n) const { return {wall / n, cpu / n}; }
};

double cpuSekunden() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
Zeit messe(F f) {
  const auto wall = std::chrono::steady_clock::now();
  const double cpu = cpuSekunden();
  f();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
          cpuSekunden() - cpu};
}

Zeit schneller(const Zeit& a, const Zeit& b) { return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)}; }

std::map<std::string, Zeit>& baselines() {
  static std::map<std::string, Zeit> b;
  return b;
}

// The row's time and its multiples of the baseline `key` as counters `name` and `name`_cpu.
void vielfaches(benchmark::State& state, const std::string& name, const Zeit& each,
                const std::string& key) {
  auto it = baselines().find(key);
  if (it == baselines().end()) return;
  state.counters[name] = each.wall / it->second.wall;
  state.counters[name + "_cpu"] = each.cpu / it->second.cpu;
}

void report(benchmark::State& state, const std::string& key, const Zeit& each, const char* bytesKey) {
  baselines()[key] = each;
  state.counters["ms"] = each.wall * 1e3;
  state.counters["cpu_ms"] = each.cpu * 1e3;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().bytes.size()));
  if (bytesKey) vielfaches(state, "x_bytes", each, bytesKey);
  vielfaches(state, "x_planfile", each, "planfile");
  vielfaches(state, "x_planload", each, "planload");
}

template <class F>
Zeit timed(benchmark::State& state, F f) {
  const Zeit z = messe([&] {
    for (auto _ : state) f();
  });
  return z / static_cast<double>(state.iterations());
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
  Zeit summe;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<Plan>();
    p->SchluesselVerzeichnisse().SetDefaults();
    state.ResumeTiming();
    summe += messe([&] { benchmark::DoNotOptimize(ImportPTD(*p, f.transfer, true, true, true, true)); });
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  report(state, "import", summe / static_cast<double>(state.iterations()), "read");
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

// n lessons of one class, each with one appointment, the slots in turn over a week of five
// days of eight positions, the teachers and rooms in turn over 40 of each: all but the first
// 40 meet an appointment of the class, and every placement asks the class, a teacher and a room.
std::vector<std::string> unterrichtsZeilen(int n) {
  std::vector<std::string> z{"U0;20260810;;;8;1;1;5;45;08:00;08:45;09:45;10:30;11:30;12:15;13:15;14:00;20270625",
                             "K1;1;5a;Klasse 5a", "F1;1;D;Deutsch"};
  constexpr int je = 40;
  for (int i = 1; i <= je; ++i) {
    const std::string nr = std::to_string(i);
    z.push_back("L1;" + nr + ";L" + nr + ";Name" + nr + ";Vorname");
    z.push_back("R1;" + nr + ";R" + nr + ";Raum " + nr + ";;30");
  }
  for (int i = 1; i <= n; ++i) {
    const std::string nr = std::to_string(i), wer = std::to_string(1 + i % je);
    const int tag = 1 + i % 5, start = 1 + (i / 5) % 8;
    z.push_back("U1;" + nr + ";5a;L" + wer + ";;;D;R" + wer + ";1");
    z.push_back("U2;" + nr + ";1;" + std::to_string(tag) + ";" + std::to_string(start) + ";1;R" + wer +
                ";L" + wer + ";v");
  }
  return z;
}

// Imports the lines, each row beside loading the plan it made and beside the row of `basis`
// lines of its kind (counter `name`), which runs first.
template <class Import>
void importiereZeilen(benchmark::State& state, const std::string& art,
                      const std::vector<std::string>& zeilen, Import import,
                      std::size_t basis = 20000, const std::string& name = "x_20k") {
  const std::string datei = benchPath("bench-transfer-n-") + ".txt";
  const std::string plandatei = benchPath("bench-transfer-n-plan-") + ".tsr";
  WriteTextFileLines(datei, zeilen, TCodePage::Windows1252);
  // One untimed import of the same file first: every row then starts from a heap that has held
  // a plan of its size, as the first row does after the rows before it. Without it the larger
  // rows time the system handing out fresh memory, which costs more than the import itself.
  std::unique_ptr<Plan> p = std::make_unique<Plan>();
  p->SchluesselVerzeichnisse().SetDefaults();
  import(*p, datei);
  Zeit each{1e9, 1e9};
  for (auto _ : state) {
    state.PauseTiming();
    p = std::make_unique<Plan>();
    p->SchluesselVerzeichnisse().SetDefaults();
    state.ResumeTiming();
    each = schneller(each, messe([&] { benchmark::DoNotOptimize(import(*p, datei)); }));
  }
  {
    TSecureFileStream s(plandatei, FileMode::fmCreate);
    WritePlan(s, *p, "", TZeitstempel{});
  }
  Zeit laden{1e9, 1e9};
  for (int i = 0; i < 3; ++i)
    laden = schneller(laden, messe([&] {
      benchmark::DoNotOptimize(LoadPlanFile(plandatei, [] { return std::optional<std::string>(); }));
    }));
  state.counters["ms"] = each.wall * 1e3;
  state.counters["cpu_ms"] = each.cpu * 1e3;
  state.counters["planload_ms"] = laden.wall * 1e3;
  state.counters["x_planload"] = each.wall / laden.wall;
  state.counters["x_planload_cpu"] = each.cpu / laden.cpu;
  state.counters["lines"] = static_cast<double>(zeilen.size());
  // Linear growth: each row beside the first row of its kind, and the same for loading the
  // plan it made (planload_x_...), which meets the same caches and memory.
  if (zeilen.size() == basis) {
    baselines()[art] = each;
    baselines()[art + "-load"] = laden;
  }
  if (zeilen.size() > basis) {
    vielfaches(state, name, each, art);
    if (auto it = baselines().find(art + "-load"); it != baselines().end())
      state.counters["planload_" + name] = laden.wall / it->second.wall;
  }
  fs::remove(datei);
  fs::remove(plandatei);
}

void BM_ImportRecords(benchmark::State& state) {
  importiereZeilen(state, "records", stammdatenSaetze(static_cast<int>(state.range(0))),
                   [](Plan& p, const std::string& d) { return ImportPTD(p, d, true, true, true, true); });
}

void BM_ImportKeyList(benchmark::State& state) {
  importiereZeilen(state, "keylist", schluesselZeilen(static_cast<int>(state.range(0))),
                   [](Plan& p, const std::string& d) { return ImportSchluesselDatei(p, d, 0, nullptr, 1); });
}

// Lessons of one class whose placements meet the class's earlier ones: 10x the lessons from
// the first row to the second, the ratio x_4k.
void BM_ImportLessons(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  importiereZeilen(state, "lessons", unterrichtsZeilen(n),
                   [](Plan& p, const std::string& d) { return ImportPTD(p, d, true, true, true, true); },
                   unterrichtsZeilen(4000).size(), "x_4k");
  state.counters["lessons"] = n;
}

}  // namespace

BENCHMARK(BM_BytesWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBookings)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportRecords)->Unit(benchmark::kMillisecond)->Arg(20000)->Arg(40000)->Arg(200000)->Iterations(3);
BENCHMARK(BM_ImportKeyList)->Unit(benchmark::kMillisecond)->Arg(20000)->Arg(40000)->Arg(200000)->Iterations(3);
BENCHMARK(BM_ImportLessons)->Unit(benchmark::kMillisecond)->Arg(4000)->Arg(40000)->Iterations(3);

}  // namespace tessera
