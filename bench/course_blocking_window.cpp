// The automatic as the planner waits for it: the large sample's EF after clearing its blockings
// and distribution, run through the run window (progress bar, info line and animation painted
// offscreen, the events pumped between the steps), on one core and on all; beside the same run
// with a silent progress job, the computation alone; and the whole command as the planner
// starts it in the program's main window, from "Starten" until the status window shows, each
// time beside the computation alone run just before it (x_allein: the command over it); and the
// bar over the run: the longest time it stood still.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "courseplanning/automatik.h"
#include "courseplanning/ui/automatikdlg.h"
#include "courseplanning/ui/kursanalysedialoge.h"
#include "courseplanning/ui/rundlg.h"
#include "courseshell/ui/fensterapplikation.h"
#include "exchange/ui/kursplanbefehle.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/modal.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"
#include "samples/samplefolder.h"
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
  // Never taken down: at exit Qt's own statics go first, and a QApplication destroyed after
  // them crashes once a main window was shown.
  QApplication* app = nullptr;
  std::unique_ptr<ui::QtUserServices> services;
  Umgebung() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(argc, argv);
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

// One run of the automatic on a fresh plan, through the run window or with a silent job (or
// the given one).
double einLauf(unsigned threads, bool fenster, ProgressJob* eigener = nullptr) {
  TKlasse* ef = nullptr;
  std::unique_ptr<Plan> plan = planMitLeeremEF(ef);
  TAutomatik a(*plan);
  a.Jahrgang = ef;
  a.Kursart = 0;
  a.Threads = threads;
  const Clock::time_point start = Clock::now();
  if (fenster) {
    TRunDialog dialog(a);
    dialog.exec();
  } else if (eigener) {
    a.Run(*eigener);
  } else {
    SilentProgressJob job;
    a.Run(job);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void lauf(benchmark::State& state, bool fenster) {
  umgebung();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) state.SetIterationTime(einLauf(threads, fenster));
  state.SetLabel(std::string(fenster ? "im Fenster" : "Berechnung allein") + ", " +
                 (threads == 1 ? "1 Kern" : "alle Kerne"));
}

// As the planner starts it: the program's main window with the sample, EF cleared and chosen,
// "Automatik starten..." and "Starten", until the status window that follows the run shows.
void BM_EFVomStarten(benchmark::State& state) {
  umgebung();
  const auto threads = static_cast<unsigned>(state.range(0));
  const std::filesystem::path ordner =
      std::filesystem::temp_directory_path() / ("bench-automatik-" + std::to_string(::getpid()));
  std::filesystem::create_directories(ordner);
  const std::string datei = (ordner / "EF-leer.tsr").string();
  {
    TKlasse* ef = nullptr;
    std::unique_ptr<Plan> plan = planMitLeeremEF(ef);
    samples::WriteSamplePlan(*plan, datei);
  }
  std::unique_ptr<Registry> alt = InstallRegistry(Registry::InMemory());
  Clock::time_point ende;
  bool gezeigt = false;
  const ui::ModalRunner vorher = ui::setModalRunner({[&](QDialog& d) -> int {
                                                       if (auto* s = qobject_cast<TAutomatikStartenDialog*>(&d)) {
                                                         QTimer::singleShot(0, s, [s] { s->btnOK->click(); });
                                                         return s->exec();
                                                       }
                                                       if (auto* r = qobject_cast<TRunDialog*>(&d)) {
                                                         r->Automatik->Threads = threads;
                                                         return d.exec();
                                                       }
                                                       if (qobject_cast<TDiagnoseDialog*>(&d)) {
                                                         ende = Clock::now();
                                                         gezeigt = true;
                                                       }
                                                       return int(QDialog::Rejected);
                                                     },
                                                     {}});
  for (auto _ : state) {
    state.PauseTiming();
    TOptLokal optionen(TheRegistry());
    optionen.Backup = false;
    optionen.AutoUpdate = false;
    optionen.WillkommenFenster = false;
    TPlandatei plandatei;
    coursedesk::TAppFenster w(plandatei, optionen, nullptr);
    coursedesk::RegisterKursplanBefehle(w, nullptr);
    // Shown first: the start-up that showing posts begins with an empty plan.
    w.show();
    QCoreApplication::processEvents();
    w.LoadPlanDatei(datei);
    w.Sitzung().WaehleJahrgang("EF");
    w.UpdateMenus();
    gezeigt = false;
    // The computation alone right before, as its baseline: on a shared machine the speed
    // drifts between benchmarks, far less between two neighbouring runs.
    const double allein = einLauf(threads, false);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    w.Befehl("cmdExtrasAutomatikStarten")->trigger();
    if (!gezeigt) {
      state.SkipWithError("no status window after the run");
      break;
    }
    const double befehl = std::chrono::duration<double>(ende - start).count();
    state.SetIterationTime(befehl);
    state.counters["allein_ms"] = allein * 1000;
    state.counters["x_allein"] = befehl / allein;
    state.PauseTiming();
    w.hide();
    state.ResumeTiming();
  }
  ui::setModalRunner(vorher);
  InstallRegistry(std::move(alt));
  std::filesystem::remove_all(ordner);
  state.SetLabel(std::string("vom Starten bis zum Ergebnis, ") + (threads == 1 ? "1 Kern" : "alle Kerne"));
}

// A job that keeps the bar as the run window's does (a value outside the range is ignored, a
// range that leaves the value out empties the bar) and notes the time of each change of its
// shown per cent. With TESSERA_FORTSCHRITT naming a file, the changes go there as lines of
// milliseconds, per cent and the info line.
class Fortschrittsaufzeichnung : public SilentProgressJob {
 public:
  struct Punkt {
    double ms;
    int promille;
    std::string zeile;
  };
  std::vector<Punkt> punkte;
  void StepIt() override { setze(wert_ + 1); }
  void SetPosition(int v) override { setze(v); }
  void SetMin(int v) override { bereich(v, max_); }
  void SetMax(int v) override { bereich(min_, v); }
  void SetStatusText1(const std::string& text) override {
    zeile_ = text;
    notiere();
  }
  // The longest time the bar stood still, in milliseconds.
  double stillstand(double ende) const {
    double laengste = 0;
    for (size_t i = 0; i < punkte.size(); ++i)
      laengste = std::max(laengste, (i + 1 < punkte.size() ? punkte[i + 1].ms : ende) - punkte[i].ms);
    return laengste;
  }

 private:
  int min_ = 0, max_ = 100, wert_ = -1, gezeigt_ = -2;
  std::optional<Clock::time_point> start_;  // the first call
  std::string zeile_;
  void setze(int v) {
    if (v < min_ || v > max_) return;
    wert_ = v;
    notiere();
  }
  void bereich(int lo, int hi) {
    min_ = lo;
    max_ = std::max(lo, hi);
    if (wert_ < min_ || wert_ > max_) wert_ = min_ - 1;
    notiere();
  }
  void notiere() {
    const int pm = wert_ < min_ || max_ == min_ ? 0 : static_cast<int>(int64_t{wert_ - min_} * 100 / (max_ - min_));
    if (pm == gezeigt_ && !punkte.empty() && punkte.back().zeile == zeile_) return;
    gezeigt_ = pm;
    const Clock::time_point jetzt = Clock::now();
    if (!start_) start_ = jetzt;
    punkte.push_back({std::chrono::duration<double, std::milli>(jetzt - *start_).count(), pm, zeile_});
  }
};

// The bar over the run, computation alone: the longest time it stood still, in milliseconds and
// as a share of the run.
void BM_EFFortschritt(benchmark::State& state) {
  umgebung();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    Fortschrittsaufzeichnung job;
    const double ms = einLauf(threads, false, &job) * 1000;
    state.SetIterationTime(ms / 1000);
    const double still = job.stillstand(ms);
    state.counters["stillstand_ms"] = still;
    state.counters["stillstand_pct"] = 100 * still / ms;
    if (const char* datei = std::getenv("TESSERA_FORTSCHRITT"); datei && *datei)
      if (std::FILE* f = std::fopen(datei, "w")) {
        for (const auto& p : job.punkte) std::fprintf(f, "%.1f %d %s\n", p.ms, p.promille, p.zeile.c_str());
        std::fclose(f);
      }
  }
  state.SetLabel(std::string("Fortschritt, ") + (threads == 1 ? "1 Kern" : "alle Kerne"));
}

void BM_EFImFenster(benchmark::State& state) { lauf(state, true); }
void BM_EFBerechnungAllein(benchmark::State& state) { lauf(state, false); }
BENCHMARK(BM_EFBerechnungAllein)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFImFenster)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFFortschritt)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFVomStarten)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
