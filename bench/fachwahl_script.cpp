// The subject-choice check with the example script: every student of the large sample's Q1,
// per student, beside building the script's records alone; and how long an endless script
// runs until the sandbox stops it, beside a script that does nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "courseplanning/fachwahlscript.h"
#include "foundation/core/userservices.h"
#include "foundation/script/scriptsandbox.h"
#include "foundation/system/installpaths.h"
#include "model/plan.h"
#include "model/stammdaten_klassen.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

struct Q1 {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  TKlasse* klasse = nullptr;
  Q1() {
    ScriptFolder = TESSERA_SKRIPT_DIR;
    for (TKlasse* k : plan->Klassen())
      if (k->Kuerzel == "Q1") klasse = k;
  }
};

Q1& q1() {
  static Q1 data;
  return data;
}

void BM_NurKursRecs(benchmark::State& state) {
  Q1& d = q1();
  for (auto _ : state)
    for (TSchueler* s : d.klasse->Schueler) {
      ClearKursRecs();
      AddSchuelerKursRecsGeordnet(*s);
      benchmark::DoNotOptimize(KursRecs().data());
      ClearKursRecs();
    }
  state.SetItemsProcessed(state.iterations() * d.klasse->Schueler.Count());
}
BENCHMARK(BM_NurKursRecs)->Unit(benchmark::kMicrosecond);

void BM_PruefeSchuelerFachwahl(benchmark::State& state) {
  Q1& d = q1();
  int fehler = 0, gelaufen = 0;
  for (auto _ : state) {
    fehler = gelaufen = 0;
    for (TSchueler* s : d.klasse->Schueler) {
      std::string key, message;
      bool lief = false;
      PruefeSchuelerFachwahl(*s, key, message, &lief);
      gelaufen += lief;
      fehler += !key.empty();
    }
  }
  state.SetItemsProcessed(state.iterations() * d.klasse->Schueler.Count());
  state.counters["schueler"] = d.klasse->Schueler.Count();
  state.counters["gelaufen"] = gelaufen;
  state.counters["mitSchluessel"] = fehler;
}
BENCHMARK(BM_PruefeSchuelerFachwahl)->Unit(benchmark::kMicrosecond);

void runUntilStopped(benchmark::State& state, const char* source) {
  ScriptSandbox box;
  box.Compile(source, "bench.lua");
  for (auto _ : state) benchmark::DoNotOptimize(box.Run());
}

void BM_LeeresSkript(benchmark::State& state) { runUntilStopped(state, "local x = 1"); }
BENCHMARK(BM_LeeresSkript)->Unit(benchmark::kMicrosecond);

void BM_EndlosSkriptBisHalt(benchmark::State& state) { runUntilStopped(state, "while true do end"); }
BENCHMARK(BM_EndlosSkriptBisHalt)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
