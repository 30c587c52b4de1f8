// The new-plan wizard's take-over of the large sample (load, then classes moved up, balances
// carried over, substitution records, courses and supervisions removed) beside the load alone
// of the same file. The take-over row prints its time as a multiple of the load (x_load).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "courseshell/planvorbereitung.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

using Clock = std::chrono::steady_clock;

struct PvFixture {
  std::string file =
      (std::filesystem::temp_directory_path() / ("bench-planvorbereitung-" + std::to_string(::getpid()) + ".tsr"))
          .string();
  PvFixture() {
    zeitlib::SetUhr(46400.5);
    auto plan = samples::MakeLargePlan();
    TLehrerSchluessel* d = plan->LehrerSchluessel().AddNew();
    d->Kuerzel = "Bilanz";
    d->Typ = TLehrerSchluessel::TypFromKuerzel("D");
    samples::WriteSamplePlan(*plan, file);
  }
  ~PvFixture() { std::filesystem::remove(file); }
};

PvFixture& pvFixture() {
  static PvFixture f;
  return f;
}

double ladenSekunden = 0;

template <class F>
double messen(benchmark::State& state, F f) {
  double seconds = 0;
  for (auto _ : state) {
    TPlandatei datei;
    datei.SetFileName(pvFixture().file);
    auto t0 = Clock::now();
    f(datei);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    datei.Clear();  // freeing the plan is no part of either row
    state.ResumeTiming();
  }
  const double each = seconds / static_cast<double>(state.iterations());
  state.counters["ms"] = each * 1e3;
  return each;
}

void BM_LadenAllein(benchmark::State& state) {
  ladenSekunden = messen(state, [](TPlandatei& d) { d.Load(true); });
}

void BM_Uebernahme(benchmark::State& state) {
  const double each = messen(state, [](TPlandatei& d) {
    d.Load(true);
    d.SetDefaultFileName();
    UebernimmPlan(d, TUebernahmeWahl{});
  });
  if (ladenSekunden > 0) state.counters["x_load"] = each / ladenSekunden;
}

BENCHMARK(BM_LadenAllein)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Uebernahme)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace tessera
