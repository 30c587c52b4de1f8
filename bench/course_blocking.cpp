// The automatic on the sample plans: each upper-school year group of the small and the large
// sample and of the school year's plans after its blockings and distribution were cleared,
// by the passes alone and with the improvement, and all year groups of the large sample at
// once. Beside them the plan as generated (clash-free by construction) and the time of one
// trial distribution of every student. The counters give the quality of the result and the longest
// time between two abort checks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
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
#include "samples/jahrgangsdatei.h"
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
  // The same in the calling thread's own time, which a busy machine does not stretch.
  double lastCpu = threadCpu(), longestCpu = 0;
  static double threadCpu() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
  static double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  void restart() {
    last = Clock::now();
    longest = 0;
    lastCpu = threadCpu();
    longestCpu = 0;
  }
  void Pump() override {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double>(now - last).count());
    last = now;
    const double c = threadCpu();
    longestCpu = std::max(longestCpu, c - lastCpu);
    lastCpu = c;
  }
  int ShowMessageBox(const MessageBoxRequest& r) override { return CautiousAnswer(r.buttons); }
  std::optional<std::string> AskPassword(const std::string& = {}) override { return std::nullopt; }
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

// The result as text: every block of the year group with its courses and duration maximum,
// every course's block and number, every choice's number.
std::string ergebnisText(TKlasse& k) {
  std::string out;
  for (int kind = 0; kind < 3; ++kind) {
    const TLinkSetOf<TBlock>& set = k.GetBloecke(kind);
    for (int32_t i = 0; i < set.Count(); ++i) {
      TBlock* b = set.Get(i);
      if (!b) continue;
      out += "B" + std::to_string(kind) + " " + b->GetName() + " " + std::to_string(b->MaxDauer) + ":";
      for (int32_t j = 0; j < b->VeranstaltungCount(); ++j)
        if (TVeranstaltung* v = b->GetVeranstaltung(j)) out += " " + v->GetKursKuerzel();
      out += "\n";
    }
  }
  for (TVeranstaltung* v : kurseOf(k))
    out += "K " + v->GetKursKuerzel() + " " + std::to_string(v->Kursnummer) + " " +
           v->GetBlockName() + "\n";
  for (TSchueler* s : k.Schueler) {
    out += "S";
    for (TKurswahl* w : s->Kurswahlen) out += " " + std::to_string(w->Kursnummer);
    out += "\n";
  }
  return out;
}

// With TESSERA_ERGEBNIS naming a folder, each result's text goes there too, so that two
// builds' results can be compared line by line.
void schreibeErgebnis(const std::string& name, const std::string& text) {
  const char* ordner = std::getenv("TESSERA_ERGEBNIS");
  if (!ordner || !*ordner) return;
  const std::string pfad = std::string(ordner) + "/" + name + ".txt";
  if (std::FILE* f = std::fopen(pfad.c_str(), "w")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

// Equal results give equal prints on every run, build and thread count.
std::string fingerprint(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

void quality(benchmark::State& state, Plan& plan, TKlasse& k) {
  state.counters["schueler"] = k.Schueler.Count();
  state.counters["konflikt"] = CountSchuelerKonflikte(k);
  state.counters["offen"] = CountNichtVerteilt(k);
  int kollisionen = 0, offeneWahlen = 0;
  for (TSchueler* s : k.Schueler)
    for (TKurswahl* w : s->Kurswahlen) {
      kollisionen += HasWahlKonflikt(*s, *w) ? 1 : 0;
      offeneWahlen += w->Kursnummer == -1 ? 1 : 0;
    }
  state.counters["kollisionen"] = kollisionen;
  state.counters["offeneWahlen"] = offeneWahlen;
  state.counters["ungeblockt"] = CountUngeblockteKurse(plan, &k);
  state.counters["ausserRahmen"] = CountKurseAusserhalbRahmen(plan, &k);
  int ueber = 0;  // students beyond the limits, what the improvement ranks
  for (TVeranstaltung* v : kurseOf(k)) ueber += SchuelerAusserhalbRahmen(*v);
  state.counters["ueberRahmen"] = ueber;
  // Spread of the parallel courses of one subject and kind; a course over several blocks is
  // one course.
  std::map<std::pair<TFach*, int>, std::map<int32_t, int>> sizes;
  for (TVeranstaltung* v : kurseOf(k))
    sizes[{v->GetFach(), v->GetUnterrichtsartCode()}][v->Kursnummer] = v->CountKurswahlen();
  int maxSpread = 0, groups = 0;
  double sum = 0;
  for (auto& [key, kurse] : sizes) {
    if (kurse.size() < 2) continue;
    int lo = kurse.begin()->second, hi = lo;
    for (const auto& [nummer, n] : kurse) {
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
    maxSpread = std::max(maxSpread, hi - lo);
    sum += hi - lo;
    ++groups;
  }
  state.counters["spreadMax"] = maxSpread;
  state.counters["spreadMean"] = groups ? sum / groups : 0;
}

void runAutomatik(benchmark::State& state, Plan& plan, TKlasse* jahrgang, GapServices& services,
                  int budget, unsigned threads, bool verbessern = true) {
  TAutomatik a(plan);
  a.Schrittbudget = budget;
  a.Threads = threads;
  a.Jahrgang = jahrgang;
  a.Kursart = 0;
  a.Verbessern = verbessern;
  // With TESSERA_STARTS, the improvement's search starts so often: a long run finds what the
  // year group can reach.
  if (const char* starts = std::getenv("TESSERA_STARTS"); starts && *starts) a.Verbesserungsstarts = std::atoi(starts);
  SilentProgressJob job;
  services.restart();
  const Clock::time_point start = Clock::now();
  const double cpu = GapServices::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double eigene = GapServices::threadCpu();
  a.Run(job);
  state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  // CPU time beside the wall time: a busy machine stretches the one, not the other.
  state.counters["cpu_ms"] = (GapServices::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000;
  state.counters["thread_cpu_ms"] = (GapServices::threadCpu() - eigene) * 1000;
  const TAutomatik::Statistik& st = a.GetStatistik();
  state.counters["proben"] = st.Probeverteilungen;
  state.counters["strengeAufrufe"] = st.StrengeAufrufe;
  state.counters["strengOk"] = st.StrengErfolgreich;
  state.counters["knotenGrenze"] = st.Knotenabbrueche;
  state.counters["echteKnotenGrenze"] = st.EchteKnotenabbrueche;
  state.counters["verbessert"] = st.Verbesserungen;
  state.counters["luecke_ms"] = services.longest * 1000;
  state.counters["luecke_cpu_ms"] = services.longestCpu * 1000;
}

// One timed run of the year group, its quality as counters and its result's text written out
// (see schreibeErgebnis) under the name; returns the result's print.
std::string laufeUndMiss(benchmark::State& state, Plan& plan, TKlasse& k, GapServices& services,
                         unsigned threads, bool verbessern, const std::string& name) {
  state.ResumeTiming();
  runAutomatik(state, plan, &k, services, TAutomatik::MaxSchritte, threads, verbessern);
  state.PauseTiming();
  quality(state, plan, k);
  const std::string text = ergebnisText(k);
  schreibeErgebnis(name + (verbessern ? "-verbessert-" : "-durchlaeufe-") + std::to_string(threads), text);
  return fingerprint(text);
}

const char* const Jahrgaenge[] = {"EF", "Q1", "Q2"};

std::string kerne(unsigned threads) {
  return threads == 1 ? "1 Kern" : std::to_string(TAutomatik::ErlaubteKerne()) + " Kerne";
}

// The plans: the small sample, the large one and the three parts of the school year.
const char* const Plaene[] = {"klein", "gross", "Schuljahr 1", "Schuljahr 2", "Schuljahr 3"};

std::unique_ptr<Plan> makePlan(int64_t welcher) {
  if (welcher == 0) return samples::MakeSmallPlan();
  if (welcher == 1) return samples::MakeLargePlan();
  std::vector<std::unique_ptr<Plan>> jahr = samples::MakeSchoolYear();
  return std::move(jahr[static_cast<size_t>(welcher - 2)]);
}

// Every upper-school year group after clearing it: the passes alone (the baseline), then with
// the improvement, on one core and on all.
void BM_Jahrgang(benchmark::State& state) {
  const int64_t welcher = state.range(0);
  const std::string kuerzel = welcher == 0 ? "Q1" : Jahrgaenge[state.range(1)];
  const bool verbessern = state.range(2) != 0;
  const auto threads = static_cast<unsigned>(state.range(3));
  GapServices services;
  UserServices* previous = InstallUserServices(&services);
  std::string ergebnis;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Plan> plan = makePlan(welcher);
    TKlasse* k = klasse(*plan, kuerzel);
    clearJahrgang(*k);
    ergebnis = laufeUndMiss(state, *plan, *k, services, threads, verbessern, std::string(Plaene[welcher]) + "-" + kuerzel);
    state.ResumeTiming();
  }
  InstallUserServices(previous);
  state.SetLabel(std::string(Plaene[welcher]) + " " + kuerzel + (verbessern ? ", verbessert, " : ", Durchläufe, ") +
                 kerne(threads) + ", Ergebnis " + ergebnis);
}
void jahrgangsArgs(benchmark::internal::Benchmark* b) {
  for (int64_t plan = 0; plan < 5; ++plan)
    for (int64_t j = 0; j < (plan == 0 ? 1 : 3); ++j)
      for (int64_t verbessern : {0, 1})
        for (int64_t threads : {1, 0}) b->Args({plan, j, verbessern, threads});
}
BENCHMARK(BM_Jahrgang)->Apply(jahrgangsArgs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  std::string ergebnis;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Plan> plan = samples::MakeLargePlan();
    for (const char* j : Jahrgaenge) clearJahrgang(*klasse(*plan, j));
    state.ResumeTiming();
    runAutomatik(state, *plan, nullptr, services, TAutomatik::MaxSchritte,
                 static_cast<unsigned>(state.range(0)), state.range(1) != 0);
    state.PauseTiming();
    int konflikt = 0, offen = 0, ungeblockt = 0;
    std::string text;
    for (const char* j : Jahrgaenge) {
      TKlasse* k = klasse(*plan, j);
      text += ergebnisText(*k);
      konflikt += CountSchuelerKonflikte(*k);
      offen += CountNichtVerteilt(*k);
      ungeblockt += CountUngeblockteKurse(*plan, k);
    }
    state.counters["konflikt"] = konflikt;
    state.counters["offen"] = offen;
    state.counters["ungeblockt"] = ungeblockt;
    ergebnis = fingerprint(text);
    schreibeErgebnis(std::string("alle-") + (state.range(1) ? "verbessert-" : "durchlaeufe-") +
                         std::to_string(state.range(0)), text);
    state.ResumeTiming();
  }
  state.SetLabel(std::string(state.range(1) ? "verbessert, " : "Durchläufe, ") +
                 kerne(static_cast<unsigned>(state.range(0))) + ", Ergebnis " + ergebnis);
  InstallUserServices(previous);
}
BENCHMARK(BM_AlleJahrgaenge)->ArgsProduct({{1, 0}, {0, 1}})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The year groups kept for the tests, drawn as real ones are (by the popularity of subjects
// and the usual rules, not along any blocking), beside the bounds their results can reach.
const char* const HarteJahrgaenge[] = {"jahrgang_ef",           "jahrgang_ef_viele",       "jahrgang_q1",
                                       "jahrgang_q1_lehrer",    "jahrgang_klein_q1",       "jahrgang_q1_113",
                                       "jahrgang_q1_sportblock", "jahrgang_q1_lehrer_lk",   "jahrgang_ef_fuenftel_weg",
                                       "jahrgang_ef_fest",      "jahrgang_ef_300",         "jahrgang_ef_drei_zuviel"};

std::string harterPfad(int64_t welcher) {
  return std::string(TESSERA_FIXTURES_DIR) + "/courseplanning/" + HarteJahrgaenge[welcher] + ".txt";
}

void BM_HarterJahrgang(benchmark::State& state) {
  const bool verbessern = state.range(1) != 0;
  const auto threads = static_cast<unsigned>(state.range(2));
  GapServices services;
  UserServices* previous = InstallUserServices(&services);
  std::string ergebnis;
  for (auto _ : state) {
    state.PauseTiming();
    samples::Jahrgangsdatei d = samples::LadeJahrgangsdatei(harterPfad(state.range(0)));
    ergebnis = laufeUndMiss(state, *d.plan, *d.jahrgang, services, threads, verbessern, HarteJahrgaenge[state.range(0)]);
    state.counters["schrankeKonflikt"] = d.schrankeKonflikte;
    state.counters["schrankeSpreadMax"] = d.schrankeSpreizungMax;
    state.counters["schrankeSpreadMean"] = d.schrankeSpreizungMittel;
    state.counters["erreichbarSpreadMax"] = d.erreichbarSpreizungMax;
    state.counters["erreichbarSpreadMean"] = d.erreichbarSpreizungMittel;
    // With TESSERA_ZEUGEN naming a folder, a result at the clash bound goes there as the file's
    // witness, with what it reaches.
    const char* zeugen = std::getenv("TESSERA_ZEUGEN");
    if (zeugen && *zeugen && CountSchuelerKonflikte(*d.jahrgang) == d.schrankeKonflikte)
      if (std::FILE* f = std::fopen((std::string(zeugen) + "/" + HarteJahrgaenge[state.range(0)] + ".txt").c_str(), "w")) {
        std::string datei = samples::JahrgangsdateiMitZeugen(harterPfad(state.range(0)), *d.jahrgang);
        char zeile[128];
        std::snprintf(zeile, sizeof zeile, "Erreichbar Konflikte %d SpreizungMax %d SpreizungMittel %.4f\n",
                      CountSchuelerKonflikte(*d.jahrgang), static_cast<int>(state.counters["spreadMax"]),
                      static_cast<double>(state.counters["spreadMean"]));
        datei += zeile;
        std::fwrite(datei.data(), 1, datei.size(), f);
        std::fclose(f);
      }
    state.ResumeTiming();
  }
  InstallUserServices(previous);
  state.SetLabel(std::string(HarteJahrgaenge[state.range(0)]) + (verbessern ? ", verbessert, " : ", Durchläufe, ") +
                 kerne(threads) + ", Ergebnis " + ergebnis);
}
BENCHMARK(BM_HarterJahrgang)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// With TESSERA_JAHRGAENGE naming a folder, every year group file in it as above: a series of
// generated year groups beside the kept ones, by the passes alone and with the improvement on
// one thread and on four.
void BM_JahrgangAusOrdner(benchmark::State& state, const std::string& pfad, bool verbessern, unsigned threads) {
  GapServices services;
  UserServices* previous = InstallUserServices(&services);
  std::string ergebnis;
  const std::string name = std::filesystem::path(pfad).stem().string();
  for (auto _ : state) {
    state.PauseTiming();
    samples::Jahrgangsdatei d = samples::LadeJahrgangsdatei(pfad);
    ergebnis = laufeUndMiss(state, *d.plan, *d.jahrgang, services, threads, verbessern, name);
    state.counters["schrankeKonflikt"] = d.schrankeKonflikte;
    state.counters["schrankeSpreadMax"] = d.schrankeSpreizungMax;
    state.counters["schrankeSpreadMean"] = d.schrankeSpreizungMittel;
    state.ResumeTiming();
  }
  InstallUserServices(previous);
  state.SetLabel(name + (verbessern ? ", verbessert, " : ", Durchläufe, ") + std::to_string(threads) +
                 " Threads, Ergebnis " + ergebnis);
}

const bool OrdnerAngemeldet = [] {
  const char* ordner = std::getenv("TESSERA_JAHRGAENGE");
  if (!ordner || !*ordner || !std::filesystem::is_directory(ordner)) return false;
  std::vector<std::string> dateien;
  for (const auto& e : std::filesystem::directory_iterator(ordner))
    if (e.path().extension() == ".txt") dateien.push_back(e.path().string());
  std::sort(dateien.begin(), dateien.end());
  for (const std::string& pfad : dateien)
    for (const auto& [verbessern, threads] : {std::pair{false, 1u}, std::pair{true, 1u}, std::pair{true, 4u}})
      benchmark::RegisterBenchmark(("BM_JahrgangAusOrdner/" + std::filesystem::path(pfad).stem().string() +
                                    (verbessern ? "/verbessert/" : "/durchlaeufe/") + std::to_string(threads))
                                       .c_str(),
                                   [pfad, verbessern, threads](benchmark::State& st) {
                                     BM_JahrgangAusOrdner(st, pfad, verbessern, threads);
                                   })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  return true;
}();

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
