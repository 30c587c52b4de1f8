// What the start-up benches of both planners share: the offscreen application with the
// programs' start-up, scripted services and an in-memory registry, the large sample plan written once into a folder of its
// own, the options of a user who starts with it, and the figures reported beside a baseline.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/modal.h"
#include "offscreen_app.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera::bench {

using Clock = std::chrono::steady_clock;

struct PlanerFixture {
  std::filesystem::path folder;
  std::string file;
  ScriptedUserServices services;
  std::unique_ptr<Registry> oldRegistry;

  explicit PlanerFixture(const std::string& name)
      : folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
        file((folder / "Beispiel-gross.tsr").string()) {
    EnsureOffscreenApp();
    oldRegistry = InstallRegistry(Registry::InMemory());
    InstallUserServices(&services);
    ui::setModalRunner({[](QDialog& d) {
                          d.reject();
                          return int(QDialog::Rejected);
                        },
                        {}});
    std::filesystem::create_directories(folder);
    samples::WriteSamplePlan(*samples::MakeLargePlan(), file);
  }
  ~PlanerFixture() {
    InstallUserServices(nullptr);
    std::filesystem::remove_all(folder);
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

inline std::map<std::string, double>& baselines() {
  static std::map<std::string, double> b;
  return b;
}

// The time of one iteration in ms, and its ratio to the baseline measured before it.
inline void report(benchmark::State& state, const std::string& key, double seconds,
                   const char* baseline, const char* counter) {
  const double each = seconds / static_cast<double>(state.iterations());
  baselines()[key] = each;
  state.counters["ms"] = each * 1e3;
  if (baseline && baselines().count(baseline)) state.counters[counter] = each / baselines()[baseline];
}

// Reading the plan file alone: the baseline "load".
inline void LoadPlanFileAlone(benchmark::State& state, const std::string& file) {
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto plan = LoadPlanFile(file, [] { return std::optional<std::string>(); });
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(plan.get());
  }
  report(state, "load", seconds, nullptr, nullptr);
}

}  // namespace tessera::bench
