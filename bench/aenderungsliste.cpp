// The change list on the large sample plan: its teacher grid opened over all records, sorted
// by a column and a row deleted, beside reading the same fields of the records alone; and the
// week-plan frame's redraw of the busiest teacher's busiest week with a mark, beside the plain
// timetable frame's redraw of the same week.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "offscreen_app.h"
#include "coverplanner/ui/vertretungsplanframe.h"
#include "coverplanner/vertretungsliste.h"
#include "foundation/ui/datagrid.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/screenlayouts.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

using namespace coverdesk;

struct AlSample {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  TScreenPlanLayouts layouts;
  TLehrer* lehrer = nullptr;
  int woche = 0;
  AlSample() {
    layouts.AddDefaults();
    // The teacher and week with the most records of their lessons.
    std::map<std::pair<TLehrer*, int>, int> count;
    int most = -1;
    for (TLehrerVE* r : plan->LehrerVEListe()) {
      TTermin* t = r->GetTermin();
      if (!t || !t->GetLehrer()) continue;
      const int w = zeitlib::GetPlanWocheVonDatum(plan->Eigenschaft(), r->Datum);
      if (int n = ++count[{t->GetLehrer(), w}]; n > most) {
        most = n;
        lehrer = t->GetLehrer();
        woche = w;
      }
    }
  }
  static AlSample& get() {
    static AlSample s;
    return s;
  }
};

// The grid of tab "Lehrer" over the records, as the window binds it.
struct AlGrid {
  Plan& plan;
  TVirtualData data;
  std::unique_ptr<TDataGrid> grid;
  explicit AlGrid(Plan& p) : plan(p) {
    bench::EnsureOffscreenApp();
    for (const TListenSpalte& s : ListenSpalten(TListenTab::Lehrer))
      data.AddField(s.Name, s.Typ, s.Typ == TFieldType::ftString ? 255 : 0);
    data.OnCountRecords = [this](TVirtualData&, int& n) { n = plan.LehrerVEListe().Count(); };
    data.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
      v = LehrerWert(plan, *plan.LehrerVEListe()[pos], f.Index());
    };
    data.Open();
    grid = std::make_unique<TDataGrid>(data);
    std::vector<TDataGridColumn> columns;
    for (const TListenSpalte& s : ListenSpalten(TListenTab::Lehrer))
      columns.push_back({s.Name, s.Name, s.Caption, TSpaltenEditor::Lesen});
    grid->SetColumns(columns);
    grid->SetSortByHeader(true);
    grid->resize(1200, 700);
  }
};

// Every cell the grid shows on open: the rows of one screen, all columns.
void alSichtbar(TDataGrid& grid) {
  const int rows = std::min(grid.model()->rowCount(), 30);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < grid.model()->columnCount(); ++c)
      benchmark::DoNotOptimize(grid.model()->index(r, c).data());
}

void BM_Baseline_RecordsLesen(benchmark::State& state) {
  Plan& plan = *AlSample::get().plan;
  for (auto _ : state) {
    int64_t sum = 0;
    for (TLehrerVE* r : plan.LehrerVEListe())
      sum += r->Typ + r->Merkmal + r->Position + int64_t(double(r->Datum)) +
             int64_t(r->Info.size() + r->Bemerkung.size()) + (r->GetTermin() ? 1 : 0);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = plan.LehrerVEListe().Count();
}

void BM_Baseline_AlleWerte(benchmark::State& state) {
  Plan& plan = *AlSample::get().plan;
  const int columns = int(ListenSpalten(TListenTab::Lehrer).size());
  for (auto _ : state)
    for (TLehrerVE* r : plan.LehrerVEListe())
      for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(LehrerWert(plan, *r, c));
  state.counters["records"] = plan.LehrerVEListe().Count();
}

void BM_ListeOeffnen(benchmark::State& state) {
  Plan& plan = *AlSample::get().plan;
  for (auto _ : state) {
    AlGrid g(plan);
    alSichtbar(*g.grid);
  }
  state.counters["records"] = plan.LehrerVEListe().Count();
}

void BM_ListeSortieren(benchmark::State& state) {
  AlGrid g(*AlSample::get().plan);
  int column = 0;
  for (auto _ : state) {
    // Date and teacher in turn, so that every run sorts anew.
    g.grid->sortByColumn(column == 0 ? 2 : 6, Qt::AscendingOrder);
    column ^= 1;
    alSichtbar(*g.grid);
  }
}

void BM_ZeileLoeschen(benchmark::State& state) {
  Plan& plan = *AlSample::get().plan;
  AlGrid g(plan);
  for (auto _ : state) {
    state.PauseTiming();
    auto r = plan.LehrerVEListe().NewVE();
    r->Typ = vetyp::Info;
    r->Datum = plan.Eigenschaft().ZeitraumVon;
    TLehrerVE* info = plan.LehrerVEListe().Add(std::move(r));
    g.data.Refresh();
    state.ResumeTiming();
    LehrerZeileLoeschen(plan, info);
    g.data.Refresh();
    alSichtbar(*g.grid);
  }
}

// The busiest week in the plain frame and in the week-plan frame with a mark.
template <class F>
void alRedraw(benchmark::State& state, bool mark) {
  AlSample& s = AlSample::get();
  bench::EnsureOffscreenApp();
  F frame(*s.plan);
  TWochenplanUmgebung env;
  env.Layouts = &s.layouts;
  env.AusgewaehlteWoche.Woche = s.woche;
  frame.SetUmgebung(env, true);
  frame.Init(s.plan->Eigenschaft().StdProTag);
  frame.resize(1200, 800);
  frame.SetWoche(s.woche);
  frame.SetStammdatum(s.lehrer);
  frame.Redraw();
  if (mark) {
    TMarkierung& m = Markierung();
    m.MarkDatum = zeitlib::GetPlanWocheStart(s.plan->Eigenschaft(), s.woche) + 1;
    m.MarkPosition = 3;
    m.MarkElement = s.lehrer;
  }
  for (auto _ : state) {
    frame.Redraw();
    benchmark::DoNotOptimize(frame.grdPlan->Items().Count());
  }
  state.counters["items"] = frame.grdPlan->Items().Count();
  Markierung().Clear();
}

void BM_Baseline_StundenplanFrameRedraw(benchmark::State& state) {
  alRedraw<TStundenplanFrame>(state, false);
}
void BM_VertretungsplanFrameRedraw(benchmark::State& state) {
  alRedraw<TVertretungsplanFrame>(state, true);
}

BENCHMARK(BM_Baseline_RecordsLesen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_AlleWerte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeOeffnen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeSortieren)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeileLoeschen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_StundenplanFrameRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertretungsplanFrameRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera
