// The students view on the large sample's largest year group with the example script: opened
// with every student's check and one screen painted, and the refresh after one typed choice;
// beside the same grid over a record source of the same size that answers empty values.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <memory>

#include "courseplanning/fachwahlscript.h"
#include "courseplanning/ui/fensterschueler.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "foundation/ui/datagrid.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_klassen.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

class BenchHost : public TKursplanHost {
 public:
  BenchHost() {
    LoadPlanImage(datei.GetPlan(), SavePlanImage(*samples::MakeLargePlan()));
    // The largest upper-school year group.
    TKlasse* groesste = nullptr;
    // The strict comparison keeps the first of several year groups of equal size. The sample has
    // to contain a class with Kursmodus 2, because groesste is dereferenced right after the loop.
    for (TKlasse* k : datei.GetPlan().Klassen())
      if (k->Kursmodus == 2 && (!groesste || k->Schueler.Count() > groesste->Schueler.Count())) groesste = k;
    datei.GetPlan().Optionen.Jahrgang = groesste->Kuerzel;
  }
  void PlanModified(QObject*) override {}
  void RefreshAll(QObject*) override {}
  void BroadcastSelection(QObject*) override {}
  void SetView(TKursViewArt, TKursView*) override {}
  TKursView* View(TKursViewArt) const override { return nullptr; }
  TkvStorage* SettingsStore() override { return &store; }
  TPlandatei& Plandatei() override { return datei; }
  TOptLokal& Optionen() override { return optionen; }

  TPlandatei datei;
  std::unique_ptr<Registry> registry = Registry::InMemory();
  // Built from *registry, so registry has to stay declared above it: members are initialised in
  // declaration order and destroyed in reverse.
  TOptLokal optionen{*registry};
  TkvStorage store;
};

// QApplication keeps references to argc and argv, so both are members declared before app and
// outlive it. host comes last and is therefore destroyed first, while the application and services
// still exist.
struct Umgebung {
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QApplication> app;
  ScriptedUserServices services;
  std::unique_ptr<BenchHost> host;
  Umgebung() {
    // Has to precede the QApplication constructor, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    InstallUserServices(&services);
    InstallRegistry(Registry::InMemory());
    ScriptFolder = TESSERA_SKRIPT_DIR;
    host = std::make_unique<BenchHost>();
  }
};

Umgebung& umgebung() {
  static Umgebung u;
  return u;
}

// Renders at the widget's current size, so callers resize first. Allocating the image is part of
// the measured time.
void paint(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
  w.render(&image);
  benchmark::DoNotOptimize(image.bits());
}

// The same grid, the same number of rows and columns, no model behind the values.
void BM_LeeresGrid(benchmark::State& state) {
  Umgebung& u = umgebung();
  TKlasse& k = *u.host->datei.GetPlan().GetJahrgang();
  const int zeilen = k.Schueler.Count(), spalten = KurswahlSpaltenAnzahl(k, u.host->optionen.KursSpaltenMin) + 9;
  // Fields, columns and grid are rebuilt in each pass, as the opening benchmark below rebuilds its
  // view.
  for (auto _ : state) {
    TVirtualData data;
    std::vector<TDataGridColumn> cols;
    for (int c = 0; c < spalten; ++c) {
      data.AddField("F" + std::to_string(c), TFieldType::ftString, 100);
      TDataGridColumn col;
      col.Name = col.FieldName = "F" + std::to_string(c);
      col.Caption = std::to_string(c);
      col.Width = 40;
      cols.push_back(col);
    }
    data.OnCountRecords = [zeilen](TVirtualData&, int& n) { n = zeilen; };
    data.OnGetFieldValue = [](TVirtualData&, int, const TField&, Variant& v) { v = std::string(); };
    // The grid refers to data, which is declared first and so outlives it.
    TDataGrid grid(data);
    grid.SetColumns(cols);
    data.Open();
    grid.resize(1200, 700);
    paint(grid);
    data.Close();
  }
}
BENCHMARK(BM_LeeresGrid)->Unit(benchmark::kMillisecond);

void BM_SchuelerFensterOeffnen(benchmark::State& state) {
  Umgebung& u = umgebung();
  for (auto _ : state) {
    TSchuelerFenster view(*u.host);
    view.FachwahlenPruefen();
    view.resize(1200, 700);
    paint(view);
  }
}
BENCHMARK(BM_SchuelerFensterOeffnen)->Unit(benchmark::kMillisecond);

void BM_NachGetippterWahl(benchmark::State& state) {
  Umgebung& u = umgebung();
  // Built and painted once before the loop, so the timing covers just the edit and the repaint
  // after it.
  TSchuelerFenster view(*u.host);
  view.resize(1200, 700);
  paint(view);
  const char* codes[2] = {"ek", "ge"};
  int i = 0;
  for (auto _ : state) {
    view.vdSchueler.SetRecNo(1);
    view.vdSchueler.Edit();
    // The codes alternate (ek, ge, ek and so on), so within a run each pass types a value
    // different from the one before.
    view.vdSchueler.FieldByName("F3").SetAsString(codes[i++ % 2]);
    view.PostEdit();
    paint(view);
  }
}
BENCHMARK(BM_NachGetippterWahl)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
