// The blocks view's course-by-block matrix on the large sample's largest year group: the
// whole matrix, and the two columns recomputed after one course changed its block; beside
// the texts of the list page, which the view builds for every block.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "courseplanning/bloeckefenster.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

struct GrosserJahrgang {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  TKlasse* klasse = nullptr;
  GrosserJahrgang() {
    for (TKlasse* k : plan->Klassen())
      if (k->Kursmodus == 2 && k->BlockCount() > 0 &&
          (!klasse || k->Schueler.Count() > klasse->Schueler.Count()))
        klasse = k;
    plan->Optionen.Jahrgang = klasse->Kuerzel;
  }
};

GrosserJahrgang& jahrgang() {
  static GrosserJahrgang j;
  return j;
}

void BM_FillListe(benchmark::State& state) {
  TKlasse& k = *jahrgang().klasse;
  for (auto _ : state) {
    size_t n = 0;
    for (TBlock* b : BloeckeDesJahrgangs(k))
      for (int i = 0; i < b->VeranstaltungCount(); ++i) n += BlockListenText(*b->GetVeranstaltung(i)).size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FillListe)->Unit(benchmark::kMillisecond);

void BM_BuildMatrix(benchmark::State& state) {
  TKlasse& k = *jahrgang().klasse;
  for (auto _ : state) {
    TBlockMatrix m(k);
    m.Build();
    benchmark::DoNotOptimize(m.Codes().Values().data());
  }
  state.counters["Kurse"] = double(KurseDesJahrgangs(k).size());
  state.counters["Bloecke"] = double(BloeckeDesJahrgangs(k).size());
}
BENCHMARK(BM_BuildMatrix)->Unit(benchmark::kMillisecond);

void BM_UpdateMatrixSpalte(benchmark::State& state) {
  TKlasse& k = *jahrgang().klasse;
  TBlockMatrix m(k);
  m.Build();
  const std::vector<TBlock*>& bloecke = m.Bloecke();
  TVeranstaltung* kurs = bloecke.back()->GetVeranstaltung(0);
  TBlock* a = bloecke.back();
  TBlock* b = bloecke[bloecke.size() - 2];
  for (auto _ : state) {
    // Back and forth, so every round moves the course once.
    TBlock* alt = kurs->GetBlock();
    TBlock* neu = alt == a ? b : a;
    kurs->SetBlock(neu);
    m.UpdateMatrixSpalte(m.SpalteVonBlock(alt));
    m.UpdateMatrixSpalte(m.SpalteVonBlock(neu));
    benchmark::DoNotOptimize(m.Codes().Values().data());
  }
  kurs->SetBlock(a);
}
BENCHMARK(BM_UpdateMatrixSpalte)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
