// The automatic as the planner waits for it: the large sample's EF after clearing its blockings
// and distribution, run through the run window (progress bar, info line and animation painted
// offscreen, the events pumped between the steps), on one core and on all; beside the same run
// with a silent progress job, the computation alone.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>

#include "courseplanning/automatik.h"
#include "courseplanning/ui/rundlg.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/qtuserservices.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

using Clock = std::chrono::steady_clock;

struct Umgebung {
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QApplication> app;
  std::unique_ptr<ui::QtUserServices> services;
  Umgebung() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    services = std::make_unique<ui::QtUserServices>();
    InstallUserServices(services.get());
  }
};

Umgebung& umgebung() {
  static Umgebung u;
  return u;
}

// The sample with EF cleared as the delete dialog leaves it.
std::unique_ptr<Plan> planMitLeeremEF(TKlasse*& ef) {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  ef = nullptr;
  for (TKlasse* k : plan->Klassen())
    if (k->Kuerzel == "EF") ef = k;
  for (int32_t i = 0; i < ef->VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(ef->Elemente.GetNode(i)); v && v->GetFach()) {
      v->SetBlock(nullptr);
      v->ClearPositions(true);
    }
  for (TSchueler* s : ef->Schueler)
    for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
  return plan;
}

void lauf(benchmark::State& state, bool fenster) {
  umgebung();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TKlasse* ef = nullptr;
    std::unique_ptr<Plan> plan = planMitLeeremEF(ef);
    TAutomatik a(*plan);
    a.Jahrgang = ef;
    a.Kursart = 0;
    a.Threads = threads;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    if (fenster) {
      TRunDialog dialog(a);
      dialog.exec();
    } else {
      SilentProgressJob job;
      a.Run(job);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.SetLabel(std::string(fenster ? "im Fenster" : "Berechnung allein") + ", " +
                 (threads == 1 ? "1 Kern" : "alle Kerne"));
}

void BM_EFImFenster(benchmark::State& state) { lauf(state, true); }
void BM_EFBerechnungAllein(benchmark::State& state) { lauf(state, false); }
BENCHMARK(BM_EFBerechnungAllein)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFImFenster)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
