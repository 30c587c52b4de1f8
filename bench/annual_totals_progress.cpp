// The school year of the large sample, all teachers, counting rule 1, as the user runs it:
// through the program's own progress window (offscreen), beside the computation alone under
// user services that show nothing, and beside the same window shown and pumped on every
// update of the job. The window rows print their time as a multiple of the computation alone
// (x_alone).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>

#include "annual_totals_sample.h"
#include "annualtotals/plandateilader.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/progressbox.h"
#include "foundation/ui/qtuserservices.h"
#include "offscreen_app.h"

namespace tessera {

namespace {

using Clock = std::chrono::steady_clock;

QApplication& app() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *a;
}

// The module with the folder scanned and its plan loaded, as after the window's start.
TBerechnenModul& modul() {
  static TBerechnenModul* m = [] {
    auto* x = new TBerechnenModul(PlanDateiLader());
    bench::scan(*x);
    // The first run builds the timetable index that every later run reuses.
    x->Berechnen(bench::schuljahr(0, saMitVertretungen));
    return x;
  }();
  return *m;
}

double aloneSeconds = 0;

// The progress window shown on every update: each one repaints and pumps.
class EveryUpdateJob : public ProgressJob {
 public:
  explicit EveryUpdateJob(const ProgressSettings& s) {
    box_.SetCaption(QString::fromStdString(s.caption));
    box_.SetMax(s.max);
    box_.Show();
  }
  void StepIt() override { box_.StepIt(); }
  void SetPosition(int value) override { box_.SetPosition(value); }
  void SetMin(int value) override { box_.SetMin(value); }
  void SetMax(int value) override { box_.SetMax(value); }
  void SetStatusText1(const std::string& t) override { box_.SetStatusText1(QString::fromStdString(t)); }
  void SetStatusText2(const std::string& t) override { box_.SetStatusText2(QString::fromStdString(t)); }
  void SetMessageListVisible(bool visible) override { box_.SetMessageListVisible(visible); }
  void AddMessage(const std::string& line) override { box_.AddMessage(QString::fromStdString(line)); }
  bool Aborted() const override { return box_.Aborted; }
  void Finish() override { box_.Finish(); }
  void Close() override { box_.Close(); }

 private:
  TProgressBox box_;
};

class EveryUpdateServices : public ui::QtUserServices {
 public:
  std::unique_ptr<ProgressJob> StartProgress(const ProgressSettings& s) override {
    return std::make_unique<EveryUpdateJob>(s);
  }
};

double runYear(benchmark::State& state) {
  const TFilter filter = bench::schuljahr(0, saMitVertretungen);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    modul().Berechnen(filter);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double each = seconds / double(state.iterations());
  state.counters["ms"] = each * 1e3;
  state.counters["rows"] = double(modul().Zeilen.size());
  return each;
}

void BM_YearComputationAlone(benchmark::State& state) {
  app();
  aloneSeconds = runYear(state);
}
BENCHMARK(BM_YearComputationAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The year under the given services with a shown main window; its time per run.
template <class Services>
double throughWindow(benchmark::State& state) {
  app();
  Services services;
  double each = 0;
  {
    bench::ShownMainWindow fenster(&services);
    each = runYear(state);
  }
  if (aloneSeconds > 0) state.counters["x_alone"] = each / aloneSeconds;
  return each;
}

void BM_YearThroughProgressWindow(benchmark::State& state) { throughWindow<ui::QtUserServices>(state); }
BENCHMARK(BM_YearThroughProgressWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_YearWindowPaintedOnEveryUpdate(benchmark::State& state) {
  throughWindow<EveryUpdateServices>(state);
}
BENCHMARK(BM_YearWindowPaintedOnEveryUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

}  // namespace tessera
