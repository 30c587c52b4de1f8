// coursedesk's start-up on the large sample plan, from creating the main window until the
// event loop is first idle, beside reading the plan file alone (x_load); and the save command
// beside the plan file object's save alone (x_save).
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

#include "courseshell/ui/fensterapplikation.h"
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
  fs::path folder = fs::temp_directory_path() / ("bench-coursedesk-" + std::to_string(::getpid()));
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
  }
  ~Fixture() {
    InstallUserServices(nullptr);
    fs::remove_all(folder);
  }
  // The options of a user who starts with this plan and keeps no backups.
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

void BM_StartupToFirstIdle(benchmark::State& state) {
  Fixture& f = fixture();
  double seconds = 0;
  for (auto _ : state) {
    TOptLokal options(TheRegistry());
    f.setUp(options);
    TPlandatei datei;
    auto t0 = Clock::now();
    {
      coursedesk::TAppFenster w(datei, options, nullptr);
      w.show();
      // Queued behind the start-up that showing the window posted.
      QEventLoop idle;
      QTimer::singleShot(0, &idle, &QEventLoop::quit);
      idle.exec();
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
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
    datei.SetModified();
    auto t0 = Clock::now();
    w.cmdDateiSpeichernClick();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    if (datei.Modified) state.SkipWithError("the plan was not saved");
  }
  report(state, "command", seconds, "save", "x_save");
}

}  // namespace

BENCHMARK(BM_LoadPlanFileAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupToFirstIdle)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlandateiSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace tessera
