// An edit left open on the first and on the last row of each editable view of coursedesk
// (master data, students, courses) while each command of the other windows runs in turn: the
// typed text stays on its own record or reached it before the change, no other record takes
// it, and nothing throws.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabWidget>

#include <map>
#include <set>

#include "courseplanning/ui/fensterschueler.h"
#include "courseplanning/ui/kursefenster.h"
#include "courseplanning/ui/kursplanhost.h"
#include "courseshell/plansitzung.h"
#include "courseshell/ui/befehle.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/fensterstammdaten.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "foundation/ui/datagrid.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"
#include "support/befehlsweep.h"
#include "kursplanstart.h"

namespace tessera {
namespace {

// A view with an editable grid: the command that shows it, its own edit menu, its grid (null
// while the view is gone) and the text field typed into.
struct KoeView {
  const char* Name;
  const char* Zeigen;
  const char* Menue;
  std::function<TDataGrid*(coursedesk::TAppFenster&)> Grid;
  const char* Feld;
};

const std::vector<KoeView>& koeViews() {
  static const std::vector<KoeView> views = {
      {"Stammdaten Lehrer", "cmdAnsichtStammdaten", "BearbeitenStammdaten",
       [](coursedesk::TAppFenster& w) -> TDataGrid* {
         auto* v = dynamic_cast<coursedesk::TStammdatenFenster*>(w.View(kvStammdaten));
         if (!v) return nullptr;
         v->PageControl->setCurrentIndex(int(TStammdatenArt::Lehrer));
         return v->AktiveArt() == TStammdatenArt::Lehrer ? &v->AktivesGrid() : nullptr;
       },
       "_Bemerkung"},
      {"Schüler", "cmdAnsichtSchueler", "BearbeitenSchueler",
       [](coursedesk::TAppFenster& w) -> TDataGrid* {
         auto* v = dynamic_cast<TSchuelerFenster*>(w.View(kvSchueler));
         return v ? v->grdSchueler : nullptr;
       },
       "_Vorname"},
      {"Kurse", "cmdAnsichtKurse", "BearbeitenKurse",
       [](coursedesk::TAppFenster& w) -> TDataGrid* {
         auto* v = dynamic_cast<TKurseFenster*>(w.View(kvKurse));
         return v ? &v->Grid(v->Seite()) : nullptr;
       },
       "_Bemerkung"},
  };
  return views;
}

// The text of the field of every record the grid shows, by the record's item.
std::map<const void*, std::string> koeTexte(TDataGrid* grid, const char* feld) {
  std::map<const void*, std::string> out;
  if (!grid || !grid->DataSet().Active()) return out;
  TVirtualData& d = grid->DataSet();
  const TField& f = d.FieldByName(feld);
  for (int i = 0; i < d.RecordCount(); ++i)
    if (const void* r = d.OnGetRecordHandle(d, i))
      out[r] = data::ToText(d.FieldValueAt(i, f), f.DataType());
  return out;
}

TEST(KursplanOffeneEingaben, EveryCommandOfTheOtherWindowsMeetsAnOpenEdit) {
  TempDir dir;
  ScriptedUserServices services;
  testing::StarteKursplanSweep(dir, services, samples::MakeSmallPlan(),
                               [&](coursedesk::TAppFenster& window, TPlanerUmgebung& u,
                                   sweep::Antworten& antworten) {
    antworten.modus = sweep::Antworten::Modus::OK;
    int laeufe = 0;

    for (const KoeView& v : koeViews())
      for (const bool letzte : {false, true}) {
        SCOPED_TRACE(std::string(v.Name) + (letzte ? ", letzte Zeile" : ", erste Zeile"));
        const std::string plan = dir / ("Lauf" + std::to_string(++laeufe) + ".tsr");
        samples::WriteSamplePlan(*samples::MakeSmallPlan(), plan);
        u.datei.Modified = false;  // the last run's changes go unsaved
        window.OpenMRUDatei(plan);
        ASSERT_EQ(u.datei.FileName, plan);
        int getippt = 0;
        for (const coursedesk::TBefehl& b : coursedesk::KursplanBefehle()) {
          const std::string name = b.Name;
          // The commands that replace the plan or end the program are not swept here, nor
          // those of the views' edit menus: another view on show has this one post first.
          if (name == "-" || name == "cmdDateiBeenden" || name == "cmdDateiOeffnen" ||
              name == "cmdDateiNeu" || std::string(b.Menue).starts_with("Bearbeiten"))
            continue;
          SCOPED_TRACE(name);
          if (QAction* zeigen = window.Befehl(v.Zeigen); zeigen && zeigen->isEnabled()) zeigen->trigger();
          sweep::Ereignisse();
          TDataGrid* grid = v.Grid(window);
          QAction* a = window.Befehl(name);
          if (!grid || !a || !a->isEnabled()) continue;
          const int n = grid->model()->rowCount();
          if (n == 0) continue;
          const int row = letzte ? n - 1 : 0;
          TVirtualData& d = grid->DataSet();
          const void* r = d.OnGetRecordHandle(d, grid->RecordOfRow(row));
          const auto vorher = koeTexte(grid, v.Feld);
          const std::string text = "Offen vor " + name;
          const QModelIndex cell = grid->model()->index(row, grid->ColumnIndex(v.Feld));
          grid->setCurrentIndex(cell);
          if (!grid->model()->setData(cell, QString::fromStdString(text), Qt::EditRole)) continue;
          ++getippt;
          const std::set<QWidget*> offen = sweep::Antworten::Sichtbar();
          EXPECT_NO_THROW(a->trigger());
          antworten.OffeneDialoge(offen);
          static_cast<PlanSitzungHost&>(window).PostPendingEdits();
          grid = v.Grid(window);
          for (const auto& [record, wert] : koeTexte(grid, v.Feld)) {
            if (record == r)
              EXPECT_EQ(wert, text);
            else if (auto alt = vorher.find(record); alt != vorher.end())
              EXPECT_EQ(wert, alt->second) << "ein anderer Datensatz";
          }
        }
        EXPECT_GT(getippt, 10);
      }
    EXPECT_TRUE(antworten.modaleSchleifen.empty());
    window.Befehl("cmdDateiBeenden")->trigger();
  });
}

}  // namespace
}  // namespace tessera
