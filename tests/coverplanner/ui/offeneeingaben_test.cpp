// An edit left open in a grid of one window while another window changes the plan: the typed
// value reaches its own record or none, never another one, and nothing ends the program.
#include <QAction>
#include <QDateEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>

#include <map>

#include "coverfenster_fixture.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "coverplanner/ui/vertretungslistefenster.h"
#include "foundation/ui/datagrid.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

using namespace testing_cover;
using coverdesk::TErstellenFenster;
using coverdesk::TVertretungslisteFenster;

namespace {

// Every teacher change record with its info text.
std::map<const TLehrerVE*, std::string> oeInfos(Plan& plan) {
  std::map<const TLehrerVE*, std::string> out;
  for (int i = 0; i < plan.LehrerVEListe().Count(); ++i)
    out[plan.LehrerVEListe()[i]] = plan.LehrerVEListe()[i]->Info;
  return out;
}

// The text typed into the "Info" cell of a row of the change list and confirmed with Return:
// the row stays in edit.
void oeTippe(TVertretungslisteFenster& l, int row, const std::string& text) {
  TDataGrid& grid = *l.grdLehrer;
  const QModelIndex cell = grid.model()->index(row, grid.ColumnIndex("Info"));
  grid.setCurrentIndex(cell);
  ASSERT_TRUE(grid.model()->setData(cell, QString::fromStdString(text), Qt::EditRole));
}

// In F3: the date, the missing teacher and the item of the period; "Löschen".
void oeLoeschen(TErstellenFenster& w, QDate datum, const std::string& lehrer, int32_t periode) {
  w.edtDatum->setDate(datum);
  const auto& fehlend = w.Modell().FehlendeLehrer;
  const auto t = std::find_if(fehlend.begin(), fehlend.end(),
                              [&](const TLehrer* x) { return x->Kuerzel == lehrer; });
  ASSERT_NE(t, fehlend.end()) << lehrer;
  w.lstLehrer->setCurrentRow(int(t - fehlend.begin()));
  const auto& items = w.Modell().TermineListe;
  const auto it = std::find_if(items.begin(), items.end(), [&](const coverdesk::TXTermin& x) {
    return x.Position == periode && x.Aenderung;
  });
  ASSERT_NE(it, items.end()) << periode;
  const int record = int(it - items.begin());
  w.grdTermine2->setCurrentIndex(w.grdTermine2->model()->index(w.grdTermine2->RowOfRecord(record), 1));
  ASSERT_TRUE(w.btnLoeschen->isEnabled());
  w.btnLoeschen->click();
}

class OffeneEingabenTest : public CoverFensterTest {
 protected:
  OffeneEingabenTest() {
    options.WillkommenFenster = false;
    window->StartupMessage();
    window->show();
  }
  Plan& plan() { return datei.GetPlan(); }
  // After the change: the typed text is on its record while that lives, every other record
  // keeps its text, also once the list posts what it still holds.
  void PruefeInfos(const std::map<const TLehrerVE*, std::string>& vorher, const TLehrerVE* eigen,
                   const std::string& text) {
    if (auto* l = TVertretungslisteFenster::Instance()) l->PostEdits();
    for (const auto& [r, info] : oeInfos(plan())) {
      if (r == eigen) {
        EXPECT_EQ(info, text);
        continue;
      }
      const auto alt = vorher.find(r);
      ASSERT_NE(alt, vorher.end());
      EXPECT_EQ(info, alt->second) << "Datum " << r->Datum << " Position " << r->Position;
    }
  }
};

TEST_F(OffeneEingabenTest, AnEditOnTheFirstRowNeverLandsOnTheRecordThatTakesItsPlace) {
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  TLehrerVE* erster = l->grdLehrer->RecordOfRow(0) >= 0 ? plan().LehrerVEListe()[l->grdLehrer->RecordOfRow(0)] : nullptr;
  ASSERT_NE(erster, nullptr);
  ASSERT_EQ(erster->Datum, zeitlib::EncodeDate(2026, 9, 14));
  ASSERT_EQ(erster->Position, 3);
  const auto vorher = oeInfos(plan());
  oeTippe(*l, 0, "WRONGROW");

  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_NE(w, nullptr);
  // The record of the first row is the one taken back.
  EXPECT_NO_THROW(oeLoeschen(*w, QDate(2026, 9, 14), "WEB", 3));
  EXPECT_EQ(plan().LehrerVEListe().IndexOf(erster), -1);
  PruefeInfos(vorher, nullptr, "WRONGROW");
}

TEST_F(OffeneEingabenTest, AnEditOnTheLastRowStaysOnItsRecordWhenTheListGetsShorter) {
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  const int letzte = l->grdLehrer->model()->rowCount() - 1;
  ASSERT_GT(letzte, 0);
  TLehrerVE* r = plan().LehrerVEListe()[l->grdLehrer->RecordOfRow(letzte)];
  const auto vorher = oeInfos(plan());
  oeTippe(*l, letzte, "LASTROW");

  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_NE(w, nullptr);
  EXPECT_NO_THROW(oeLoeschen(*w, QDate(2026, 9, 17), "SCM", 11));
  EXPECT_EQ(plan().LehrerVEListe().Count(), letzte);
  ASSERT_GE(plan().LehrerVEListe().IndexOf(r), 0);
  PruefeInfos(vorher, r, "LASTROW");
}

// "Alle schliessen", and the welcome page that closes every window, post as the window's X.
TEST_F(OffeneEingabenTest, ClosingAllWindowsPostsTheOpenEditAsTheWindowsXDoes) {
  for (const bool befehl : {true, false}) {
    SCOPED_TRACE(befehl ? "Befehl" : "Willkommen");
    Befehl("cmdAnsichtAenderungsliste")->trigger();
    TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
    ASSERT_NE(l, nullptr);
    TLehrerVE* r = plan().LehrerVEListe()[l->grdLehrer->RecordOfRow(1)];
    const std::string text = befehl ? "Raum 12 statt 14" : "Raum 14 statt 12";
    oeTippe(*l, 1, text);
    if (befehl)
      Befehl("cmdFensterAlleSchliessen")->trigger();
    else
      window->CloseAllMDIChildren();
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(TVertretungslisteFenster::Instance(), nullptr);
    EXPECT_EQ(r->Info, text);
  }
}

}  // namespace
}  // namespace tessera
