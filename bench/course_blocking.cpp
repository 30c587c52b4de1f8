// The automatic on the sample plans: each upper-school year group of the large sample after
// its blockings and distribution were cleared, all year groups at once, and the small sample.
// Beside them the plan as generated (clash-free by construction) and the time of one trial
// distribution of every student. The counters give the quality of the result and the longest
// time between two abort checks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "courseplanning/automatik.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

using Clock = std::chrono::steady_clock;

// Services that note the longest time between two pumps; the run checks its abort flag at
// each of them.
class GapServices : public UserServices {
 public:
  Clock::time_point last = Clock::now();
  double longest = 0;
  void restart() {
    last = Clock::now();
    longest = 0;
  }
  void Pump() override {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double>(now - last).count());
    last = now;
  }
  int ShowMessageBox(const MessageBoxRequest& r) override { return CautiousAnswer(r.buttons); }
  std::optional<std::string> AskPassword() override { return std::nullopt; }
  void SetBusyCursor(bool) override {}
  void SetWaitWindow(const std::string&) override {}
  std::unique_ptr<ProgressJob> StartProgress(const ProgressSettings&) override {
    return std::make_unique<SilentProgressJob>();
  }
  bool Terminating() const override { return false; }
  bool OpenDocument(const std::string&) override { return false; }
  void Beep() override {}
  bool ModalStepActive() const override { return false; }
  bool JobActive() const override { return false; }
};

TKlasse* klasse(Plan& plan, const std::string& kuerzel) {
  for (TKlasse* k : plan.Klassen())
    if (k->Kuerzel == kuerzel) return k;
  return nullptr;
}

std::vector<TVeranstaltung*> kurseOf(TKlasse& k) {
  std::vector<TVeranstaltung*> out;
  for (int32_t i = 0; i < k.VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(k.Elemente.GetNode(i)); v && v->GetFach())
      out.push_back(v);
  return out;
}

// As the delete dialog does: courses out of their blocks and unplaced, choices open.
void clearJahrgang(TKlasse& k) {
  for (TVeranstaltung* v : kurseOf(k)) {
    v->SetBlock(nullptr);
    v->ClearPositions(true);
  }
  for (TSchueler* s : k.Schueler)
    for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
}

void quality(benchmark::State& state, Plan& plan, TKlasse& k) {
  state.counters["schueler"] = k.Schueler.Count();
  state.counters["konflikt"] = CountSchuelerKonflikte(k);
  state.counters["offen"] = CountNichtVerteilt(k);
  state.counters["ungeblockt"] = CountUngeblockteKurse(plan, &k);
  state.counters["ausserRahmen"] = CountKurseAusserhalbRahmen(plan, &k);
  // Spread of the parallel courses of one subject and kind.
  std::map<std::pair<TFach*, int>, std::vector<int>> sizes;
  for (TVeranstaltung* v : kurseOf(k))
    sizes[{v->GetFach(), v->GetUnterrichtsartCode()}].push_back(v->CountKurswahlen());
  int maxSpread = 0, groups = 0;
  double sum = 0;
  for (auto& [key, list] : sizes) {
    if (list.size() < 2) continue;
    const auto [lo, hi] = std::minmax_element(list.begin(), list.end());
    maxSpread = std::max(maxSpread, *hi - *lo);
    sum += *hi - *lo;
    ++groups;
  }
  state.counters["spreadMax"] = maxSpread;
  state.counters["spreadMean"] = groups ? sum / groups : 0;
}

void runAutomatik(benchmark::State& state, Plan& plan, TKlasse* jahrgang, GapServices& services,
                  int budget, unsigned threads) {
  TAutomatik a(plan);
  a.Schrittbudget = budget;
  a.Threads = threads;
  a.Jahrgang = jahrgang;
  a.Kursart = 0;
  SilentProgressJob job;
  services.restart();
  const Clock::time_point start = Clock::now();
  a.Run(job);
  state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  const TAutomatik::Statistik& st = a.GetStatistik();
  state.counters["strengOk"] = st.StrengErfolgreich;
  state.counters["strengePaesse"] = st.StrengeDurchlaeufe;
  state.counters["strengeAufrufe"] = st.StrengeAufrufe;
  state.counters["knotenGrenze"] = st.Knotenabbrueche;
  state.counters["luecke_ms"] = services.longest * 1000;
}

const char* const Jahrgaenge[] = {"EF", "Q1", "Q2"};

// One year group after clearing it, with a budget of the strict pass.
std::string kerne(unsigned threads) {
  return threads == 1 ? "1 Kern" : std::to_string(std::max(1u, std::thread::hardware_concurrency())) + " Kerne";
}

template <class MakePlan>
void benchJahrgang(benchmark::State& state, MakePlan makePlan, const std::string& kuerzel,
                   int budget, unsigned threads) {
  GapServices services;
  UserServices* previous = InstallUserServices(&services);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Plan> plan = makePlan();
    TKlasse* k = klasse(*plan, kuerzel);
    clearJahrgang(*k);
    state.ResumeTiming();
    runAutomatik(state, *plan, k, services, budget, threads);
    quality(state, *plan, *k);
  }
  InstallUserServices(previous);
}

void BM_Jahrgang(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(2));
  benchJahrgang(state, samples::MakeLargePlan, Jahrgaenge[state.range(0)],
                static_cast<int>(state.range(1)), threads);
  state.SetLabel(std::string(Jahrgaenge[state.range(0)]) + " Budget " +
                 std::to_string(state.range(1)) + ", " + kerne(threads));
}
// Year group by the strict pass's budget for going back, on one core and on all (0).
BENCHMARK(BM_Jahrgang)->ArgsProduct({{0, 1, 2}, {100, 400, 1600}, {1, 0}})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The baseline: the generated plan, whose blocks and choices fit by construction, and the
// time of one trial distribution of every student with his choices opened.
void BM_JahrgangWieErzeugt(benchmark::State& state) {
  GapServices services;
  UserServices* previous = InstallUserServices(&services);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Plan> plan = samples::MakeLargePlan();
    TKlasse* k = klasse(*plan, Jahrgaenge[state.range(0)]);
    quality(state, *plan, *k);
    for (TSchueler* s : k->Schueler)
      for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
    TAutomatik a(*plan);
    a.Jahrgang = k;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    int failed = 0;
    for (int kind : {2, 1}) {
      a.Kursart = static_cast<uint8_t>(kind);
      for (TSchueler* s : k->Schueler) failed += a.VerteileSchuelerSicher(*s, true) ? 0 : 1;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["probeFehl"] = failed;
  }
  state.SetLabel(std::string(Jahrgaenge[state.range(0)]) + " wie erzeugt, eine Probe je Schüler");
  InstallUserServices(previous);
}
BENCHMARK(BM_JahrgangWieErzeugt)->DenseRange(0, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AlleJahrgaenge(benchmark::State& state) {
  GapServices services;
  UserServices* previous = InstallUserServices(&services);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Plan> plan = samples::MakeLargePlan();
    for (const char* j : Jahrgaenge) clearJahrgang(*klasse(*plan, j));
    state.ResumeTiming();
    runAutomatik(state, *plan, nullptr, services, TAutomatik::MaxSchritte,
                 static_cast<unsigned>(state.range(0)));
    int konflikt = 0, offen = 0, ungeblockt = 0;
    for (const char* j : Jahrgaenge) {
      TKlasse* k = klasse(*plan, j);
      konflikt += CountSchuelerKonflikte(*k);
      offen += CountNichtVerteilt(*k);
      ungeblockt += CountUngeblockteKurse(*plan, k);
    }
    state.counters["konflikt"] = konflikt;
    state.counters["offen"] = offen;
    state.counters["ungeblockt"] = ungeblockt;
  }
  state.SetLabel(kerne(static_cast<unsigned>(state.range(0))));
  InstallUserServices(previous);
}
BENCHMARK(BM_AlleJahrgaenge)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KleinerPlan(benchmark::State& state) {
  benchJahrgang(state, samples::MakeSmallPlan, "Q1", static_cast<int>(state.range(0)), 1);
  state.SetLabel("Q1 Budget " + std::to_string(state.range(0)));
}
BENCHMARK(BM_KleinerPlan)->Arg(100)->Arg(400)->Arg(1600)->Arg(6400)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The small sample as generated, beside its run.
void BM_KleinerPlanWieErzeugt(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
    quality(state, *plan, *klasse(*plan, "Q1"));
    state.SetIterationTime(0);
  }
  state.SetLabel("Q1 wie erzeugt");
}
BENCHMARK(BM_KleinerPlanWieErzeugt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
