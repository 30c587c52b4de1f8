// The annual totals over the large sample's school year, from the scan of its plan file to the
// sums: all teachers with covers (rule 1) and the change rows of all classes (rule 0). Beside
// them the two library parts alone: reading the plan file and the timetable look-ups.
#include <benchmark/benchmark.h>

#include "annual_totals_sample.h"
#include "annualtotals/plandateilader.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using bench::folder;
using bench::scan;
using bench::schuljahr;

void BM_ReadPlanFileAlone(benchmark::State& state) {
  const std::string file = folder() + "/gross.tsr";
  for (auto _ : state) benchmark::DoNotOptimize(LoadPlanFile(file, {}));
}
BENCHMARK(BM_ReadPlanFileAlone)->Unit(benchmark::kMillisecond);

void BM_TimetableLookupsAlone(benchmark::State& state) {
  std::unique_ptr<Plan> plan = LoadPlanFile(folder() + "/gross.tsr", {});
  const TEigenschaft& e = plan->Eigenschaft();
  std::vector<TTermin*> list;
  for (auto _ : state) {
    int64_t n = 0;
    for (TDateTime d = samples::SchuljahrBeginn(); d <= samples::SchuljahrEnde(); d += 1) {
      const int wd = zeitlib::GetWochentagNr(d);
      if (wd < e.VonWochentag || wd > e.BisWochentag) continue;
      const int tag = zeitlib::CalcTagIndex(e, wd) + 1;
      const int woche = zeitlib::GetPlanWocheVonDatum(e, d);
      for (TLehrer* t : plan->Lehrer())
        for (int pos = 1; pos <= e.GetEinheitenProTag(); ++pos) {
          t->GetTermine(tag, pos, woche, false, nullptr, list);
          n += int64_t(list.size());
        }
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_TimetableLookupsAlone)->Unit(benchmark::kMillisecond);

void BM_ScanAndTeachersWithCovers(benchmark::State& state) {
  folder();  // the sample is written once, before the measure
  size_t rows = 0;
  for (auto _ : state) {
    TBerechnenModul modul(PlanDateiLader());
    scan(modul);
    modul.Berechnen(schuljahr(0, saMitVertretungen));
    rows = modul.Zeilen.size();
  }
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ScanAndTeachersWithCovers)->Unit(benchmark::kMillisecond);

void BM_ScanAndClassChangeRows(benchmark::State& state) {
  folder();  // the sample is written once, before the measure
  int64_t rows = 0;
  for (auto _ : state) {
    TBerechnenModul modul(PlanDateiLader());
    modul.OnAenderung = [&](TPlanStammdatum&, const TAenderung&) { ++rows; };
    scan(modul);
    modul.Berechnen(schuljahr(1, saAenderungen));
  }
  state.counters["rows/run"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_ScanAndClassChangeRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera
