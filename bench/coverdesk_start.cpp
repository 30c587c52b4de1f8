// coverdesk's start-up on the large sample plan, from creating the main window until it is
// shown with the plan and its week and the event loop is first idle, beside reading the plan
// file alone (x_load); and the week step that every child window hears, beside the week
// arithmetic alone (x_week).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "coverplanner/ui/fensterapplikation.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/modal.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
  fs::path folder = fs::temp_directory_path() / ("bench-coverdesk-" + std::to_string(::getpid()));
  std::string file = (folder / "Beispiel-gross.tsr").string();
  std::unique_ptr<QApplication> app;
  ScriptedUserServices services;
  std::unique_ptr<Registry> oldRegistry;

  Fixture() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    oldRegistry = InstallRegistry(Registry::InMemory());
    InstallUserServices(&services);
    ui::setModalRunner({[](QDialog& d) {
                          d.reject();
                          return int(QDialog::Rejected);
                        },
                        {}});
    fs::create_directories(folder);
    samples::WriteSamplePlan(*samples::MakeLargePlan(), file);
    // A school day of the sample's year: the start selects its week.
    zeitlib::SetUhr(zeitlib::EncodeDate(2026, 11, 17) + 0.4);
  }
  ~Fixture() {
    InstallUserServices(nullptr);
    fs::remove_all(folder);
  }
  void setUp(TOptLokal& options) const {
    options.Startdatei = file;
    options.WillkommenFenster = true;
    options.Backup = false;
    options.AutoUpdate = false;
    options.Druckformateordner = folder.string();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

std::map<std::string, double>& baselines() {
  static std::map<std::string, double> b;
  return b;
}

void report(benchmark::State& state, const std::string& key, double seconds,
            const char* baseline, const char* counter) {
  const double each = seconds / static_cast<double>(state.iterations());
  baselines()[key] = each;
  state.counters["ms"] = each * 1e3;
  if (baseline && baselines().count(baseline)) state.counters[counter] = each / baselines()[baseline];
}

void BM_LoadPlanFileAlone(benchmark::State& state) {
  Fixture& f = fixture();
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto plan = LoadPlanFile(f.file, [] { return std::optional<std::string>(); });
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(plan.get());
  }
  report(state, "load", seconds, nullptr, nullptr);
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
