// The course lists of the large sample's upper school (every chosen course of its three year
// groups), recorded page by page, beside the table output alone printing the same cell texts
// taken from a prepared copy.
#include <benchmark/benchmark.h>

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "planprint/listendruck.h"
#include "planprint/lumenfakeprinter.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// Built on the first call and kept until exit, so both benchmarks print the same plan and its
// making can stay out of their loops.
Plan& largePlan() {
  static std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  return *plan;
}

// Borrows its class and courses from the large plan, which has to outlive it.
struct YearGroup {
  TKlasse* klasse;
  std::vector<TKurslistenEintrag> courses;
};

const std::vector<YearGroup>& upperSchool() {
  static const std::vector<YearGroup> groups = [] {
    std::vector<YearGroup> out;
    // The plan is complete before the groups are, so at exit the groups, which point into it, are
    // destroyed first.
    Plan& plan = largePlan();
    for (int i = 0; i < plan.Klassen().Count(); ++i) {
      TKlasse* k = plan.Klassen()[i];
      if (!k->IsOberstufe() || k->Schueler.Empty()) continue;
      YearGroup g{k, {}};
      for (int e = 0; e < k->VeranstaltungCount(); ++e) {
        // A node of another type gives null here and is passed over.
        auto* v = dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(e));
        if (v) g.courses.push_back({v, nullptr});
      }
      out.push_back(std::move(g));
    }
    return out;
  }();
  return groups;
}

// Takes the pages of one pass, not the sum. The flags multiply them by the iterations, divide by
// the time and invert: 60 pages in 10 passes of 3 seconds together give 3 / 600, or 0.005 seconds
// per page.
void PerPage(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  state.counters["per_page"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate |
                                            benchmark::Counter::kInvert);
}

void BM_CourseListsUpperSchool(benchmark::State& state) {
  ScopedFakePrinter printer(TFakePrinterSystem::Office());
  const TListeDruckformat format("Liste der Kurse");
  int pages = 0;
  for (auto _ : state) {
    // Starts again in each pass, so the count that remains is that of the last one.
    pages = 0;
    for (const YearGroup& g : upperSchool()) {
      TKurslisteDruckenModul job(format, "Lindenhain.tsr");
      job.BuildDocument(g.courses, *g.klasse);
      pages += job.Output.Metafiles().GetCount();
    }
  }
  PerPage(state, pages);
}
BENCHMARK(BM_CourseListsUpperSchool)->Unit(benchmark::kMillisecond);

// Baseline: the same tables, one per course, from cell texts copied out beforehand.
void BM_SameTablesFromPreparedTexts(benchmark::State& state) {
  ScopedFakePrinter printer(TFakePrinterSystem::Office());
  std::vector<std::vector<std::vector<std::string>>> tables;
  for (const YearGroup& g : upperSchool())
    for (const TKurslistenEintrag& c : g.courses) {
      TTeilnehmerListe list;
      GetTeilnehmerListe(*c.Veranstaltung, list);
      std::vector<std::vector<std::string>> rows;
      for (std::size_t r = 0; r < list.size(); ++r) {
        const TSchueler& s = *list[r].Schueler;
        // The cells stand in the order of the five columns added below, since OnGetItem uses the
        // column number as the index.
        rows.push_back({RowNumberText(int(r)), s.Nachname, s.Vorname, s.GetKlasse()->GetName(),
                        s.SchulNr});
      }
      tables.push_back(std::move(rows));
    }
  int pages = 0;
  for (auto _ : state) {
    // Output and table are set up anew in each pass, so their setup is timed, as that of the job
    // is above.
    TlumenOutput out;
    TlumenTable table;
    table.Output = &out;
    table.AutoWidthCol = 2;
    table.Options = toCaptionOnEveryPage | toCaptionUnderline;
    for (const char* c : {"Nr.", "Nachname", "Vorname", "Jahrgang", "SchulNr"})
      table.Columns.Add().Caption = c;
    // The callbacks hold this by reference and read through it, so it must point to a table before
    // PrintAt runs.
    const std::vector<std::vector<std::string>>* rows = nullptr;
    table.OnGetItemCount = [&](TlumenTable&, int& n) { n = int(rows->size()); };
    table.OnGetItem = [&](TlumenTable&, int col, int row, std::string& text) {
      text = (*rows)[std::size_t(row)][std::size_t(col)];
    };
    out.BeginDoc();
    // All tables run on in one document, where the lists above start one per year group, so the
    // page counts need not agree.
    int position = 0;
    for (const auto& t : tables) {
      rows = &t;
      // The next table starts 80 units below the returned position: after 500 it starts at 580.
      position = table.PrintAt(position) + 80;
    }
    out.EndDoc();
    pages = out.Metafiles().GetCount();
  }
  PerPage(state, pages);
}
BENCHMARK(BM_SameTablesFromPreparedTexts)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
