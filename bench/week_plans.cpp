// Fill and paint of the week plans of the large sample: the busiest teacher and the largest
// class, as the course planner shows them (no week selected) and as the substitution planner
// shows a week of changes, and the area plan of a break yard with six supervisors in each of
// three slots a day, where every supervisor's availability is checked. All must stay well
// inside one frame (16 ms). Baselines of the same run: the fill beside adding as many items
// with three text lines to the bare grid, the paint beside painting the empty grid.
#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

#include "offscreen_app.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/bereichsplan.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/stundenplanframe.h"
#include "planprint/wochenplan.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

int appointments(TPlanStammdatum& r) {
  int n = 0;
  for (int i = 0; i < r.Elemente.Count(); ++i)
    if (auto* el = r.Elemente.GetNodeAs<TElement>(i)) n += el->GetTerminCount();
  return n;
}

template <class T>
T* busiest(const TStammdatenListe<T>& list) {
  T* best = nullptr;
  int most = -1;
  for (T* r : list)
    if (int n = appointments(*r); n > most) {
      most = n;
      best = r;
    }
  return best;
}

struct Sample {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  TScreenPlanLayouts layouts;
  TLehrer* lehrer = busiest(plan->Lehrer());
  TKlasse* klasse = busiest(plan->Klassen());
  int woche = 0;  // the plan week with the most change records

  Sample() {
    layouts.AddDefaults();
    std::vector<int> count(zeitlib::MaxPlanWochen + 1, 0);
    for (TLehrerVE* r : plan->LehrerVEListe()) {
      const int w = zeitlib::GetPlanWocheVonDatum(plan->Eigenschaft(), r->Datum);
      if (w >= 1 && w <= zeitlib::MaxPlanWochen) ++count[static_cast<size_t>(w)];
    }
    for (int w = 1; w <= zeitlib::MaxPlanWochen; ++w)
      if (count[static_cast<size_t>(w)] > count[static_cast<size_t>(woche)]) woche = w;
  }
  static Sample& get() {
    static Sample s;
    return s;
  }
};

// A frame of 1200 x 800 pixels as the windows have it.
struct Window {
  std::unique_ptr<TStundenplanFrame> frame;
  TWochenplanUmgebung env;
  explicit Window(Sample& s, int selected) {
    bench::EnsureOffscreenApp();
    frame = std::make_unique<TStundenplanFrame>(*s.plan);
    env.Layouts = &s.layouts;
    env.AusgewaehlteWoche.Woche = selected;
    frame->SetUmgebung(env, true);
    frame->Init(s.plan->Eigenschaft().StdProTag);
    frame->resize(1200, 800);
  }
};

TPlanStammdatum* itemOf(Sample& s, int which) {
  return which == 0 ? static_cast<TPlanStammdatum*>(s.lehrer) : s.klasse;
}

void fill(benchmark::State& state, int which, bool changes) {
  Sample& s = Sample::get();
  Window w(s, changes ? s.woche : 0);
  TPlanStammdatum* item = itemOf(s, which);
  const int week = changes ? s.woche : 0;
  w.frame->SetWoche(week);
  w.frame->SetStammdatum(item);
  for (auto _ : state) {
    w.frame->Redraw();
    benchmark::DoNotOptimize(w.frame->grdPlan->Items().Count());
  }
  state.counters["items"] = w.frame->grdPlan->Items().Count();
}

// The grid's own cost for as many items as the teacher's changed week has.
void BM_Baseline_ItemsOnly(benchmark::State& state) {
  Sample& s = Sample::get();
  Window w(s, s.woche);
  w.frame->SetWoche(s.woche);
  w.frame->SetStammdatum(s.lehrer);
  w.frame->Redraw();
  const int n = w.frame->grdPlan->Items().Count();
  ScheduleGridCore& grid = *w.frame->grdPlan;
  for (auto _ : state) {
    TUpdateScope scope(grid.Items());
    grid.Clear();
    for (int k = 0; k < n; ++k) {
      TScheduleGridItem& it = grid.Items().Add();
      it.SetCol(k % 5);
      it.SetAbsRow(k % 8);
      for (int line = 0; line < 3; ++line) it.TextLines().Add().SetText("MA");
    }
  }
  state.counters["items"] = n;
}

void BM_FillLehrerwoche(benchmark::State& state) { fill(state, 0, false); }
void BM_FillLehrerwocheMitAenderungen(benchmark::State& state) { fill(state, 0, true); }
void BM_FillKlassenwoche(benchmark::State& state) { fill(state, 1, false); }
void BM_FillKlassenwocheMitAenderungen(benchmark::State& state) { fill(state, 1, true); }

void paint(benchmark::State& state, int which) {
  Sample& s = Sample::get();
  Window w(s, which < 0 ? 0 : s.woche);
  if (which >= 0) {
    w.frame->SetWoche(s.woche);
    w.frame->SetStammdatum(itemOf(s, which));
    w.frame->Redraw();
  }
  TScheduleGrid& grid = *w.frame->grdPlan;
  grid.resize(1200, 800);
  QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // An empty update bracket marks every item changed: the layout runs again.
    grid.Items().BeginUpdate();
    grid.Items().EndUpdate();
    grid.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["items"] = grid.Items().Count();
}

void BM_Baseline_PaintEmpty(benchmark::State& state) { paint(state, -1); }
void BM_PaintLehrerwocheMitAenderungen(benchmark::State& state) { paint(state, 0); }
void BM_PaintKlassenwocheMitAenderungen(benchmark::State& state) { paint(state, 1); }

// Supervisions before the first lesson and after the second and fourth position.
TBereich* hofMitAufsichten(Sample& s) {
  static TBereich* hof = nullptr;
  if (hof) return hof;
  Plan& p = *s.plan;
  TEigenschaft& e = p.Eigenschaft();
  e.AufsichtTagPos = 3;
  e.FillAufsichtszeiten();
  const int s1 = e.GetPositionStart(0), e2 = e.GetPositionEnde(1), e4 = e.GetPositionEnde(3);
  e.Aufsichtsbeginn = {s1 - 15, e2, e4};
  e.Aufsichtsende = {s1, e2 + 15, e4 + 15};
  hof = p.Bereiche().AddNew();
  hof->Kuerzel = "HOF";
  const int teachers = p.Lehrer().Count();
  for (int day = 1; day <= e.GetTageProWoche(); ++day)
    for (int slot = 1; slot <= 3; ++slot)
      for (int k = 0; k < 6; ++k) {
        TLehrer* t = p.Lehrer()[(day * 11 + slot * 7 + k * 5) % teachers];
        TTermin* a = t->Termine.Append();
        a->SetTagPosition(TTagPosition{static_cast<uint8_t>(day), slot, 0});
        a->SetDauerRec(TDauer{1, 0});
        a->SetLehrer(t);
        a->SetBereich(hof);
        hof->Aufsichten.Add(a);
      }
  return hof;
}

void fillBereich(benchmark::State& state, bool changes) {
  Sample& s = Sample::get();
  TBereich* hof = hofMitAufsichten(s);
  TWochenplanUmgebung env;
  env.Layouts = &s.layouts;
  env.AusgewaehlteWoche.Woche = changes ? s.woche : 0;
  const int week = changes ? s.woche : 0;
  ScheduleGridCore grid;
  for (auto _ : state) {
    FillBereichsplan(grid, *s.plan, hof, week, env);
    benchmark::DoNotOptimize(grid.Items().Count());
  }
  state.counters["items"] = grid.Items().Count();
  state.counters["supervisions"] = hof->AufsichtCount();
}

void BM_FillBereichsplan(benchmark::State& state) { fillBereich(state, false); }
void BM_FillBereichsplanMitWoche(benchmark::State& state) { fillBereich(state, true); }

}  // namespace

BENCHMARK(BM_Baseline_ItemsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillLehrerwoche)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillLehrerwocheMitAenderungen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillKlassenwoche)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillKlassenwocheMitAenderungen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_PaintEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLehrerwocheMitAenderungen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintKlassenwocheMitAenderungen)->Unit(benchmark::kMicrosecond);
// Last: the supervisions join the sample's teachers only here.
BENCHMARK(BM_FillBereichsplan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillBereichsplanMitWoche)->Unit(benchmark::kMicrosecond);

}  // namespace tessera
