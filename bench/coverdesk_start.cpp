// coverdesk's start-up on the large sample plan, from creating the main window until it is
// shown with the plan and its week and the event loop is first idle, beside reading the plan
// file alone (x_load); and the week step that every child window hears, beside the week
// arithmetic alone (x_week).
#include "planer_start.h"

#include <QEventLoop>
#include <QTimer>

#include <string>

#include "coverplanner/ui/fensterapplikation.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using bench::Clock;
using bench::report;
using Fixture = bench::PlanerFixture;

Fixture& fixture() {
  static Fixture f("bench-coverdesk");
  // A school day of the sample's year: the start selects its week.
  static const bool uhr = [] {
    zeitlib::SetUhr(zeitlib::EncodeDate(2026, 11, 17) + 0.4);
    return true;
  }();
  (void)uhr;
  return f;
}

void BM_LoadPlanFileAlone(benchmark::State& state) {
  bench::LoadPlanFileAlone(state, fixture().file);
}

void BM_StartupToShownWindow(benchmark::State& state) {
  Fixture& f = fixture();
  double seconds = 0;
  for (auto _ : state) {
    TOptLokal options(TheRegistry());
    f.setUp(options);
    TPlandatei datei;
    TAusgewaehlteWoche woche;
    auto t0 = Clock::now();
    {
      coverdesk::TAppFenster w(datei, options, woche, nullptr);
      w.show();
      // Queued behind the start-up that showing the window posted.
      QEventLoop idle;
      QTimer::singleShot(0, &idle, &QEventLoop::quit);
      idle.exec();
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
      if (datei.FileName != f.file || woche.Woche == 0)
        state.SkipWithError("the start file was not loaded on its week");
      w.hide();
    }
  }
  report(state, "startup", seconds, "load", "x_load");
}

void BM_WeekArithmeticAlone(benchmark::State& state) {
  Fixture& f = fixture();
  TPlandatei datei;
  datei.SetFileName(f.file);
  datei.Load(true);
  const TEigenschaft& e = datei.GetPlan().Eigenschaft();
  TAusgewaehlteWoche woche;
  double seconds = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    SetAusgewaehlteWoche(e, woche, 1 + n++ % 56);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  report(state, "week", seconds, nullptr, nullptr);
}

void BM_NextWeekCommand(benchmark::State& state) {
  Fixture& f = fixture();
  TOptLokal options(TheRegistry());
  f.setUp(options);
  TPlandatei datei;
  TAusgewaehlteWoche woche;
  coverdesk::TAppFenster w(datei, options, woche, nullptr);
  w.OpenDatei(f.file, true);
  double seconds = 0;
  for (auto _ : state) {
    if (woche.Woche >= 56) woche.Woche = 0;
    auto t0 = Clock::now();
    w.Rahmen().NaechsteWoche();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  report(state, "command", seconds, "week", "x_week");
}

}  // namespace

BENCHMARK(BM_LoadPlanFileAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WeekArithmeticAlone)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_NextWeekCommand)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace tessera
