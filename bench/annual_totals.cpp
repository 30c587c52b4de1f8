// The annual totals over the large sample's school year: all teachers with covers (rule 1)
// and the change rows of all classes (rule 0), beside the timetable look-ups alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "annualtotals/berechnenmodul.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

Plan& largePlan() {
  static std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  return *plan;
}

// A module whose folder holds the large plan; the loader hands out the one plan built once.
struct Setup {
  std::unique_ptr<Plan> spare;
  TBerechnenModul modul{[this](const std::string&) { return std::move(spare); }};
  Setup() {
    auto info = std::make_unique<TDateiInfo>();
    info->Datei = "gross.tsr";
    info->GueltigVon = samples::SchuljahrBeginn();
    info->GueltigBis = samples::SchuljahrEnde();
    modul.Dateien.push_back(std::move(info));
  }
};

TFilter schuljahr(int liste, int art) {
  TFilter f;
  f.Liste = uint8_t(liste);
  f.Von = samples::SchuljahrBeginn();
  f.Bis = samples::SchuljahrEnde();
  f.Stundenart = art;
  return f;
}

void BM_TimetableLookupsAlone(benchmark::State& state) {
  Plan& plan = largePlan();
  const TEigenschaft& e = plan.Eigenschaft();
  std::vector<TTermin*> list;
  for (auto _ : state) {
    int64_t n = 0;
    for (TDateTime d = samples::SchuljahrBeginn(); d <= samples::SchuljahrEnde(); d += 1) {
      const int wd = zeitlib::GetWochentagNr(d);
      if (wd < e.VonWochentag || wd > e.BisWochentag) continue;
      const int tag = zeitlib::CalcTagIndex(e, wd) + 1;
      const int woche = zeitlib::GetPlanWocheVonDatum(e, d);
      for (TLehrer* t : plan.Lehrer())
        for (int pos = 1; pos <= e.GetEinheitenProTag(); ++pos) {
          t->GetTermine(tag, pos, woche, false, nullptr, list);
          n += int64_t(list.size());
        }
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_TimetableLookupsAlone)->Unit(benchmark::kMillisecond);

void BM_TeachersWithCovers(benchmark::State& state) {
  Setup s;
  s.spare = samples::MakeLargePlan();
  for (auto _ : state) s.modul.Berechnen(schuljahr(0, saMitVertretungen));
  state.counters["rows"] = double(s.modul.Zeilen.size());
}
BENCHMARK(BM_TeachersWithCovers)->Unit(benchmark::kMillisecond);

void BM_ClassChangeRows(benchmark::State& state) {
  Setup s;
  s.spare = samples::MakeLargePlan();
  int64_t rows = 0;
  s.modul.OnAenderung = [&](TPlanStammdatum&, const TAenderung&) { ++rows; };
  for (auto _ : state) s.modul.Berechnen(schuljahr(1, saAenderungen));
  state.counters["rows/run"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_ClassChangeRows)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
