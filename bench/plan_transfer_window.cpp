// What the user waits for in an import: the large sample's transfer file and a key list of
// 200,000 teachers, read through the programs' own progress window (offscreen, over a shown
// main window) beside the same import under user services that show nothing and log nothing.
// The window rows print their time as a multiple of the import alone (x_alone).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "exchange/ptdexport.h"
#include "exchange/ptdimport.h"
#include "foundation/core/speicher.h"
#include "foundation/core/userservices.h"
#include "foundation/io/textlines.h"
#include "foundation/ui/qtuserservices.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "offscreen_app.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

// As the programs' start does, before any row: the rows without a window keep freed memory
// as the window rows, whose start does it, do.
const bool speicher = (BehalteFreienSpeicher(), true);

struct Dateien {
  std::string transfer, schluessel;
  Dateien() {
    bench::EnsureOffscreenApp();
    zeitlib::SetUhr(46400.5);
    const std::string stamm = (fs::temp_directory_path() / ("bench-window-" + std::to_string(::getpid()))).string();
    transfer = stamm + "-transfer.txt";
    schluessel = stamm + "-lehrer.txt";
    ExportPTDKomplett(*samples::MakeLargePlan(), transfer);
    std::vector<std::string> z;
    for (int i = 1; i <= 200000; ++i)
      z.push_back("L" + std::to_string(i) + ";Name" + std::to_string(i) + ";Vorname");
    WriteTextFileLines(schluessel, z, TCodePage::Windows1252);
  }
  ~Dateien() {
    fs::remove(transfer);
    fs::remove(schluessel);
  }
};

Dateien& dateien() {
  static Dateien d;
  return d;
}

std::map<int64_t, double>& alleine() {
  static std::map<int64_t, double> a;
  return a;
}

// One import into a fresh plan; only the import is timed. An untimed import comes first, so
// that each row starts from a heap that has held such an import, whichever row ran before.
double importiere(benchmark::State& state) {
  const Dateien& d = dateien();
  auto import = [&](Plan& p) {
    if (state.range(0) == 0)
      benchmark::DoNotOptimize(ImportPTD(p, d.transfer, true, true, true, true));
    else
      benchmark::DoNotOptimize(ImportSchluesselDatei(p, d.schluessel, 0, nullptr, 1));
  };
  {
    Plan p;
    p.SchluesselVerzeichnisse().SetDefaults();
    import(p);
  }
  double sekunden = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<Plan>();
    p->SchluesselVerzeichnisse().SetDefaults();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    import(*p);
    sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  const double each = sekunden / double(state.iterations());
  state.counters["ms"] = each * 1e3;
  return each;
}

void BM_ImportAlone(benchmark::State& state) {
  dateien();
  // The library's own services: no window, no record of the steps.
  UserServices* alt = InstallUserServices(nullptr);
  alleine()[state.range(0)] = importiere(state);
  InstallUserServices(alt);
}

void BM_ImportThroughProgressWindow(benchmark::State& state) {
  dateien();
  ui::QtUserServices services;
  double each = 0;
  {
    bench::ShownMainWindow fenster(&services);
    each = importiere(state);
  }
  if (auto it = alleine().find(state.range(0)); it != alleine().end())
    state.counters["x_alone"] = each / it->second;
}

}  // namespace

// 0: the large sample's transfer file, 1: the key list.
BENCHMARK(BM_ImportAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1)->Iterations(3);
BENCHMARK(BM_ImportThroughProgressWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1)->Iterations(3);

}  // namespace tessera
