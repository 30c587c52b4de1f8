// coursedesk's start-up on the large sample plan, from creating the main window until the
// event loop is first idle, beside reading the plan file alone (x_load); and the save command
// beside the plan file object's save alone (x_save).
#include "planer_start.h"

#include <QEventLoop>
#include <QTimer>

#include <string>

#include "courseshell/ui/fensterapplikation.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using bench::Clock;
using bench::report;
using Fixture = bench::PlanerFixture;

// Built on the first call and then shared, so the benchmarks work on the same plan file; the two
// save benchmarks write to it.
Fixture& fixture() {
  static Fixture f("bench-coursedesk");
  return f;
}

void BM_LoadPlanFileAlone(benchmark::State& state) {
  bench::LoadPlanFileAlone(state, fixture().file);
}

void BM_StartupToFirstIdle(benchmark::State& state) {
  Fixture& f = fixture();
  double seconds = 0;
  for (auto _ : state) {
    TOptLokal options(TheRegistry());
    f.setUp(options);
    TPlandatei datei;
    // Options and plan file object are set up before the clock starts, and the sum is taken before
    // the window is hidden and destroyed, so neither setup nor teardown counts in seconds.
    auto t0 = Clock::now();
    {
      coursedesk::TAppFenster w(datei, options, nullptr);
      w.show();
      // Queued behind the start-up that showing the window posted.
      QEventLoop idle;
      QTimer::singleShot(0, &idle, &QEventLoop::quit);
      idle.exec();
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
      // Nothing here asks for a load, so a matching file name shows that the start-up opened the
      // plan itself; otherwise the time would be that of a start without it.
      if (datei.FileName != f.file) state.SkipWithError("the start file was not loaded");
      w.hide();
    }
  }
  report(state, "startup", seconds, "load", "x_load");
}

void BM_PlandateiSave(benchmark::State& state) {
  Fixture& f = fixture();
  TPlandatei datei;
  datei.SetFileName(f.file);
  datei.Backup = false;
  // Loaded once ahead of the loop, so seconds holds the saves alone.
  datei.Load(false);
  double seconds = 0;
  for (auto _ : state) {
    datei.SetModified();
    auto t0 = Clock::now();
    datei.Save();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  report(state, "save", seconds, nullptr, nullptr);
}

void BM_SaveCommand(benchmark::State& state) {
  Fixture& f = fixture();
  TOptLokal options(TheRegistry());
  f.setUp(options);
  TPlandatei datei;
  coursedesk::TAppFenster w(datei, options, nullptr);
  w.LoadPlanDatei(f.file);
  double seconds = 0;
  for (auto _ : state) {
    // Set again in each pass, outside the timed span: the check below takes a cleared flag as
    // proof of the save, and would pass without one if the flag were still clear.
    datei.SetModified();
    auto t0 = Clock::now();
    w.cmdDateiSpeichernClick();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    if (datei.Modified) state.SkipWithError("the plan was not saved");
  }
  report(state, "command", seconds, "save", "x_save");
}

}  // namespace

// Benchmarks run in the order they are registered, so each baseline comes before the benchmark
// that names it: load before startup, save before command.
BENCHMARK(BM_LoadPlanFileAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupToFirstIdle)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlandateiSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace tessera
