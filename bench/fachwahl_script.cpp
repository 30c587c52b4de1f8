// The subject-choice check with the example script: every student of the large sample's Q1,
// per student, beside building the script's records alone; and how long an endless script
// runs until the sandbox stops it, beside a script that does nothing; and scripts that spend
// their time in library calls (sorting, text functions), whose work the sandbox counts.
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

void runOnce(benchmark::State& state, const char* source) {
  ScriptSandbox box(ScriptLimits{.maxInstructions = UINT64_MAX, .maxMemoryBytes = 256 << 20});
  box.Compile(source, "bench.lua");
  for (auto _ : state) {
    bool ok = box.Run();
    if (!ok) state.SkipWithError(box.Error().c_str());
  }
}

// The table alone, the baseline of the two sorts.
void BM_TabelleFuellen(benchmark::State& state) {
  runOnce(state, "local t = {} for i = 1, 200000 do t[i] = (i * 7919) % 200003 end");
}
BENCHMARK(BM_TabelleFuellen)->Unit(benchmark::kMillisecond);

void BM_SortiereTabelle(benchmark::State& state) {
  runOnce(state,
          "local t = {} for i = 1, 200000 do t[i] = (i * 7919) % 200003 end table.sort(t)");
}
BENCHMARK(BM_SortiereTabelle)->Unit(benchmark::kMillisecond);

void BM_SortiereMitVergleich(benchmark::State& state) {
  runOnce(state,
          "local t = {} for i = 1, 200000 do t[i] = (i * 7919) % 200003 end "
          "table.sort(t, function(a, b) return a > b end)");
}
BENCHMARK(BM_SortiereMitVergleich)->Unit(benchmark::kMillisecond);

// A loop of short text calls, as an import script parses its lines, beside the same loop
// without them.
void BM_SchleifeOhneText(benchmark::State& state) {
  runOnce(state, "local s, n = 'Mathematik;M;3', 0 for i = 1, 200000 do n = n + #s end");
}
BENCHMARK(BM_SchleifeOhneText)->Unit(benchmark::kMillisecond);

void BM_TextFunktionen(benchmark::State& state) {
  runOnce(state,
          "local s, n = 'Mathematik;M;3', 0 for i = 1, 200000 do "
          "n = n + #s:sub(1, 10):upper() + s:byte(3) + #string.format('%d', i) end");
}
BENCHMARK(BM_TextFunktionen)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
