// The absences window on the large sample (120 teachers, a school year of absences): the
// teachers' planner filled over the whole school year beside a plain copy of every absence's
// dates; and a month-long absence of the busiest teacher entered (missed hours booked,
// contradictions marked) and deleted again, beside a plain scan of his lessons in that month.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "coverplanner/fehlendfenster.h"
#include "foundation/core/userservices.h"
#include "gridcontrols/xplanner_core.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

using coverdesk::TFehlendModell;
using coverdesk::TFehlendSeite;

struct Schuljahr {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  TDateTime von = zeitlib::EncodeDate(2026, 11, 2), bis = zeitlib::EncodeDate(2026, 11, 30);
  TLehrer* fleissig = nullptr;
  ScriptedUserServices services;
  UserServices* old = InstallUserServices(&services);

  Schuljahr() {
    zeitlib::SetUhr(von + 0.3);
    size_t most = 0;
    for (TLehrer* t : plan->Lehrer())
      if (size_t(t->ElementCount()) > most) {
        most = size_t(t->ElementCount());
        fleissig = t;
      }
  }
  ~Schuljahr() {
    zeitlib::ResetUhr();
    InstallUserServices(old);
  }
};

Schuljahr& schuljahr() {
  static Schuljahr s;
  return s;
}

void BM_PlanerFuellen(benchmark::State& state) {
  Schuljahr& s = schuljahr();
  XPlannerCore planner;
  planner.SetStartDate(samples::SchuljahrBeginn());
  planner.SetStopDate(samples::SchuljahrEnde());
  planner.SetRowCount(s.plan->Lehrer().Count());
  for (auto _ : state) {
    coverdesk::FillPlaner(planner, *s.plan, TFehlendSeite::Lehrer);
    benchmark::DoNotOptimize(planner.Elements().Count());
  }
  state.counters["Balken"] = double(planner.Elements().Count());
}
BENCHMARK(BM_PlanerFuellen)->Unit(benchmark::kMillisecond);

// Baseline: the absences' dates copied out, as any fill must read them.
void BM_PlanerFuellenKopie(benchmark::State& state) {
  Schuljahr& s = schuljahr();
  std::vector<std::pair<TDateTime, TDateTime>> out;
  for (auto _ : state) {
    out.clear();
    for (TLehrer* t : s.plan->Lehrer())
      for (TFehlzeit* f : t->Fehlzeiten) out.emplace_back(f->VonDatum, f->BisDatum);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["Balken"] = double(out.size());
}
BENCHMARK(BM_PlanerFuellenKopie)->Unit(benchmark::kMillisecond);

void BM_MonatEintragen(benchmark::State& state) {
  Schuljahr& s = schuljahr();
  TFehlendModell m(*s.plan);
  m.Fragen.Zeitraum = [](coverdesk::TFehlzeitForm&) { return true; };
  m.Item = s.fleissig;
  m.Verrechnen = true;
  m.AuswahlVon = s.von;
  m.AuswahlBis = s.bis;
  for (auto _ : state) {
    m.ZeitraumEintragen();
    state.PauseTiming();
    s.fleissig->Fehlzeiten.Delete(s.fleissig->Fehlzeiten.Count() - 1);
    s.fleissig->Ausfallstunden.fill(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MonatEintragen)->Unit(benchmark::kMillisecond);

// Baseline: his appointments read once for every day of the month.
void BM_MonatLektionenScan(benchmark::State& state) {
  Schuljahr& s = schuljahr();
  for (auto _ : state) {
    int n = 0;
    for (TDateTime d = s.von; d <= s.bis; d += 1) {
      const int tag =
          zeitlib::WochentagToTagIndex(s.plan->Eigenschaft(), zeitlib::GetWochentagNr(d)) + 1;
      for (int i = 0; i < s.fleissig->ElementCount(); ++i) {
        auto* el = s.fleissig->Elemente.GetNodeAs<TElement>(i);
        if (!el) continue;
        for (int j = 0; j < el->GetTerminCount(); ++j)
          n += el->GetTermin(j)->Tag == tag && el->GetTermin(j)->GetLehrer() == s.fleissig;
      }
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_MonatLektionenScan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera
