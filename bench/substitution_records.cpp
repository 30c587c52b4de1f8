// Teacher change records of a school year: the searches the candidate ranking makes for 120
// teachers at one slot, and the bulk delete of a week, from 2,000 to 20,000 records. Each
// search runs with the date index and, as its baseline, with a scan of the whole list; beside
// them a plain scan of as many dates: what one pass over the records costs at least.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {
namespace {

constexpr int Lehrer = 120;
constexpr int Schultage = 200;
constexpr int Stunden = 8;

struct Schuljahr {
  Plan plan;
  std::vector<TLehrer*> lehrer;
  std::vector<TKlasse*> klassen;
  std::vector<TTermin*> termine;
  TDateTime start = zeitlib::EncodeDate(2026, 8, 3);

  explicit Schuljahr(int records) {
    plan.Eigenschaft().StdProTag = Stunden;
    plan.Eigenschaft().EinheitenProStd = 1;
    plan.Eigenschaft().ZeitraumVon = start;
    for (int i = 0; i < Lehrer; ++i) {
      TLehrer* t = plan.Lehrer().AddNew();
      t->Kuerzel = "L" + std::to_string(i);
      lehrer.push_back(t);
    }
    for (int i = 0; i < 30; ++i) klassen.push_back(plan.Klassen().AddNew());
    for (int i = 0; i < 600; ++i) {
      TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
      v->AddKlasse(klassen[i % 30]);
      v->SetLehrer(lehrer[i % Lehrer]);
      termine.push_back(v->AddTerminAt(TTagPosition{uint8_t(i % 5 + 1), i % Stunden + 1, 0},
                                       TDauer{1, 0}, false, nullptr, lehrer[i % Lehrer]));
    }
    // Records are added unsorted in bulk, then sorted once, as a loaded file has them.
    TLehrerVEListe& list = plan.LehrerVEListe();
    for (int i = 0; i < records; ++i) {
      auto r = list.NewVE();
      r->Datum = start + (i * 7919) % Schultage * 7 / 5;
      r->Position = i % Stunden + 1;
      r->Merkmal = vemerkmal::Vertretung;
      r->SetTermin(termine[i % termine.size()]);
      r->SetVLehrer(lehrer[(i * 31) % Lehrer]);
      list.TObjectContainer<TLehrerVE>::Add(std::move(r));
    }
    list.SortVE();
  }
};

// range(1): 1 with the date index, 0 scanning the whole list.
void BM_KandidatenEinerStunde(benchmark::State& state) {
  Schuljahr j(static_cast<int>(state.range(0)));
  TLehrerVEListe& list = j.plan.LehrerVEListe();
  list.SetDatumsindex(state.range(1) != 0);
  const TDateTime d = j.start + 70;
  for (auto _ : state) {
    int busy = 0;
    for (TLehrer* t : j.lehrer) {
      busy += list.FindBelegung(t, 3, d) != nullptr;
      busy += list.FindStammdatumAenderung(t, 3, d) != nullptr;
      busy += list.FindLehrerBelegung(t, 3, false, d) != nullptr;
    }
    benchmark::DoNotOptimize(busy);
  }
  state.counters["per_teacher_us"] = benchmark::Counter(
      double(Lehrer), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}
BENCHMARK(BM_KandidatenEinerStunde)
    ->ArgsProduct({{2000, 5000, 20000}, {0, 1}})
    ->ArgNames({"records", "index"})
    ->Unit(benchmark::kMillisecond);

// One candidate list: the availability of every teacher at one slot, as the ranking asks it.
void BM_VerfuegbarkeitAller(benchmark::State& state) {
  Schuljahr j(static_cast<int>(state.range(0)));
  j.plan.LehrerVEListe().SetDatumsindex(state.range(1) != 0);
  const TDateTime d = j.start + 70;
  std::vector<TTermin*> list;
  TVerfuegbarkeit out;
  for (auto _ : state) {
    int busy = 0;
    for (TLehrer* t : j.lehrer) busy += GetVerfuegbarkeitAmDatum(t, 3, nullptr, false, d, list, out);
    benchmark::DoNotOptimize(busy);
  }
  state.counters["per_teacher_us"] = benchmark::Counter(
      double(Lehrer), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}
BENCHMARK(BM_VerfuegbarkeitAller)
    ->ArgsProduct({{2000, 5000, 20000}, {0, 1}})
    ->ArgNames({"records", "index"})
    ->Unit(benchmark::kMillisecond);

// The least a full pass costs: 3 x 120 scans over as many dates.
void BM_Grundlinie_Datumsscan(benchmark::State& state) {
  std::vector<double> dates(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < dates.size(); ++i) dates[i] = 46000 + double(i % 280);
  for (auto _ : state) {
    int n = 0;
    for (int k = 0; k < 3 * Lehrer; ++k)
      for (size_t i = dates.size(); i-- > 0;) n += dates[i] == 46070.0 + k % 3;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_Grundlinie_Datumsscan)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_WocheEinerKlasseLoeschen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto j = std::make_unique<Schuljahr>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    const TDateTime von = j->start + 70;
    benchmark::DoNotOptimize(
        j->plan.LehrerVEListe().DeleteKlasseImZeitraum(j->klassen[3], TVEZeitraum{von, 0, von + 4, 0}));
    state.PauseTiming();
    j.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WocheEinerKlasseLoeschen)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera
