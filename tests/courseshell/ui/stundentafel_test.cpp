// The hour-table dialog offscreen: both grids in statistics mode with the preset, the single
// subjects grid without it, the unit choice, OK and Cancel; its way in from the master-data
// window's hour-tables page, the page change posting a pending edit, and the remembered
// settings of the weeks dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "appfenster_fixture.h"
#include "courseshell/ui/dialogstundentafel.h"
#include "courseshell/ui/dialogwocheneingeben.h"
#include "courseshell/ui/fensterstammdaten.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/ui/datagrid.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_stundentafeln.h"
#include "samples/sampleplans.h"
#include "tests/courseshell/statistik_fixture.h"

namespace tessera {

using namespace testing_sitzung;
using testing_statistik::AddStatistik;
using A = TStammdatenArt;

namespace {

// Reads the cell as the user sees it, so numbers come back as text in the unit on display.
QString Zelle(TDataGrid& g, int row, const char* column) {
  return g.model()->index(row, g.ColumnIndex(column)).data().toString();
}
// Fills a cell of the current row through the model, without an editor. The caller must have a
// current row and posts the record itself.
void Tippe(TDataGrid& g, const char* column, const QVariant& value) {
  const QModelIndex i = g.model()->index(g.currentIndex().row(), g.ColumnIndex(column));
  ASSERT_TRUE(g.model()->setData(i, value, Qt::EditRole)) << column;
}
int FachWert(Plan& plan, const char* kuerzel) {
  // The number that a subject cell takes is one higher than what IndexToVariant gives: 0 there is
  // typed as 1.
  return plan.Faecher().IndexToVariant(plan.Faecher().FindByKuerzel(kuerzel, true)).value() + 1;
}

class StundentafelDialogTest : public ::testing::Test {
 protected:
  // The lesson length is fixed at 45 minutes because the tests convert hours to minutes: 2 hours
  // have to show as 90.
  StundentafelDialogTest() : plan(samples::MakeSmallPlan()) { plan->Eigenschaft().MinutenProStd = 45; }
  TestScope scope;
  TkvStorage store;
  std::unique_ptr<Plan> plan;
};

// The dialog edits its own copy of the rows. The preset fills the statistics grid, an additional
// subject is typed into the other, and only OK writes both to the table.
TEST_F(StundentafelDialogTest, StatisticsModePresetsTheEmptyTableAndOkStoresBothGrids) {
  auto s = AddStatistik(*plan);
  TStundentafelDialog d(*plan, *s.tafel, &store);
  EXPECT_EQ(d.windowTitle(), "Stundentafel \"BFS11\"");
  EXPECT_TRUE(d.pnlESTAT->isVisibleTo(&d));
  EXPECT_TRUE(d.btnVorbesetzen->isVisibleTo(&d));
  EXPECT_TRUE(d.btnVorbesetzen->isEnabled());
  EXPECT_EQ(d.lblHeader->text(), "Berufsfachschule, Technik, Stufe 11");
  EXPECT_EQ(d.lblHeader2->text(), "Gültig bis  31.07.2027");
  EXPECT_EQ(d.lblHeaderFaecher->text(), "Zusatzfächer");
  std::vector<std::string> captions;
  for (const TVisibleColumn& c : d.grdESTATView->VisibleColumns()) captions.push_back(c.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Fach", "Unterrichtsart", "Soll", "Min", "Max", "Differenz",
                                                 "Wertfaktor", "Bemerkung", "Unterrichtskategorie",
                                                 "Unterrichtsform", "Stundentafelfach", "Lehrbereich"}));
  TDataGrid& estat = *d.grdESTATView;
  // The table has no entries yet, so these three rows come from the preset made on opening.
  ASSERT_EQ(estat.model()->rowCount(), 3);
  EXPECT_EQ(Zelle(estat, 0, "Fach"), "D");
  EXPECT_EQ(Zelle(estat, 0, "Stundentafelfach"), "D");
  EXPECT_EQ(Zelle(estat, 1, "Fach"), "");
  EXPECT_EQ(Zelle(estat, 2, "Unterrichtskategorie"), "Wahlbereich");
  EXPECT_FALSE(estat.model()->flags(estat.model()->index(0, estat.ColumnIndex("Min"))) & Qt::ItemIsEditable);
  EXPECT_TRUE(d.lblSummeESTAT->text().startsWith("Soll: 10"));

  // An additional subject of 2 hours, shown in minutes.
  TDataGrid& faecher = *d.grdFaecherView;
  // The button also makes the new row the current one, which Tippe relies on.
  d.btnInsertFach->click();
  Tippe(faecher, "Fach", FachWert(*plan, "E"));
  Tippe(faecher, "Soll", "2");
  ASSERT_TRUE(faecher.PostEdit());
  // Neither of these cells was typed: the teaching type and the factor were filled in for the new
  // row.
  EXPECT_EQ(Zelle(faecher, 0, "Unterrichtsart"), Zelle(estat, 0, "Unterrichtsart"));
  EXPECT_EQ(Zelle(faecher, 0, "Wertfaktor"), "1");
  // Changes the unit of the subjects grid to minutes, 2 times 45 being 90; the statistics grid
  // keeps its 4. The box's index 2 is stored as Zeitdauer 3.
  d.cbxZeitdauer->setCurrentIndex(2);
  EXPECT_EQ(Zelle(faecher, 0, "Soll"), "90");
  EXPECT_EQ(Zelle(estat, 0, "Soll"), "4");
  EXPECT_EQ(s.tafel->EintragCount(), 0);

  d.btnOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Three statistics rows come first and the additional subject follows at index 3. Kennzeichen
  // tells them apart: false for the statistics grid, true for the subjects grid.
  ASSERT_EQ(s.tafel->EintragCount(), 4);
  EXPECT_EQ(s.tafel->Zeitdauer, 3);
  EXPECT_FALSE(s.tafel->GetEintrag(0)->Kennzeichen);
  const TStundentafelEintrag& e = *s.tafel->GetEintrag(3);
  EXPECT_TRUE(e.Kennzeichen);
  EXPECT_EQ(e.GetFach(), plan->Faecher().FindByKuerzel("E", true));
  // Soll is stored in the chosen unit, so it is 90 and not 2.
  EXPECT_DOUBLE_EQ(e.Soll, 90);
  EXPECT_NE(store.ReadString("StundentafelDialog\\pnlESTAT.Height", ""), "");
}

TEST_F(StundentafelDialogTest, CancelAfterAPresetLeavesTheTableAsItWas) {
  auto s = AddStatistik(*plan);
  // Kennzeichen puts this entry into the subjects grid. As the table is not empty, opening the
  // dialog makes no preset and the statistics grid starts with no rows.
  s.tafel->AddEintragWerte(plan->Faecher().FindByKuerzel("E", true), nullptr, 3, 0, 1, "alt")->Kennzeichen = true;
  TStundentafelDialog d(*plan, *s.tafel, &store);
  EXPECT_EQ(d.grdESTATView->model()->rowCount(), 0);
  EXPECT_EQ(d.grdFaecherView->model()->rowCount(), 1);
  // The preset replaces the contents of both grids, so the additional subject disappears from the
  // dialog, but not from the table.
  d.btnVorbesetzen->click();
  EXPECT_EQ(d.grdESTATView->model()->rowCount(), 3);
  EXPECT_EQ(d.grdFaecherView->model()->rowCount(), 0);
  d.btnAbbrechen->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  ASSERT_EQ(s.tafel->EintragCount(), 1);
  EXPECT_EQ(s.tafel->GetEintrag(0)->Bemerkung, "alt");
}

// Without statistics the entries are listed in the subjects grid even though Kennzeichen was not
// set on them here; OK then stores it as true.
TEST_F(StundentafelDialogTest, WithoutStatisticsTheSubjectsGridFillsTheDialog) {
  TStundentafel* t = plan->Stundentafeln().AddNew();
  t->Kuerzel = "5";
  t->AddEintragWerte(plan->Faecher().FindByKuerzel("D", true), nullptr, 4, 0, 1, "");
  t->AddEintragWerte(plan->Faecher().FindByKuerzel("M", true), nullptr, 4, 0, 1, "");
  TStundentafelDialog d(*plan, *t, &store);
  EXPECT_FALSE(d.pnlESTAT->isVisibleTo(&d));
  EXPECT_FALSE(d.btnVorbesetzen->isVisibleTo(&d));
  EXPECT_EQ(d.lblHeaderFaecher->text(), "Fächer");
  TDataGrid& g = *d.grdFaecherView;
  ASSERT_EQ(g.model()->rowCount(), 2);
  EXPECT_TRUE(d.lblSummeFaecher->text().startsWith("Soll: 8"));
  // Deleting asks nothing.
  g.setCurrentIndex(g.model()->index(0, 0));
  d.btnDeleteFach->click();
  EXPECT_EQ(g.model()->rowCount(), 1);
  EXPECT_TRUE(d.lblSummeFaecher->text().startsWith("Soll: 4"));
  d.btnOK->click();
  ASSERT_EQ(t->EintragCount(), 1);
  EXPECT_EQ(t->GetEintrag(0)->GetFach(), plan->Faecher().FindByKuerzel("M", true));
  EXPECT_TRUE(t->GetEintrag(0)->Kennzeichen);
}

// The same store serves two dialogs in a row. The first is filled in and cancelled, the second
// reports what it starts with, so the numbers are remembered even without OK.
TEST(WochenDlg, RemembersTheSeriesNumbersAndTheHolidayOption) {
  TestScope scope;
  TkvStorage store;
  TEigenschaft e;
  TWochenMaske mask = 0;
  TBruch faktor;
  std::vector<std::tuple<int, int, bool>> seen;
  ScriptedDialogs dialogs;
  dialogs.steps.push_back([](QDialog& d) {
    auto& w = dynamic_cast<TWochenDlg&>(d);
    w.edtAlle->setValue(3);
    w.edtJede->setValue(2);
    w.cbxFerien->setChecked(true);
    d.reject();
    return int(QDialog::Rejected);
  });
  dialogs.steps.push_back([&seen](QDialog& d) {
    auto& w = dynamic_cast<TWochenDlg&>(d);
    seen.emplace_back(w.edtAlle->value(), w.edtJede->value(), w.cbxFerien->isChecked());
    d.reject();
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(ShowWochen(e, mask, faktor, 0, &store));
  EXPECT_FALSE(ShowWochen(e, mask, faktor, 0, &store));
  // Proves that the second step ran at all; without it the comparison below would have nothing to
  // read.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_tuple(3, 2, true));
}

// Builds a master-data window of its own, with the hour-tables page that the main window's view
// hides, and selects the table added here.
class StundentafelSeiteTest : public AppFensterTest {
 protected:
  void SetUp() override {
    window->StartupMessage();
    // The table is added before the window is built, so its page already lists it.
    tafel = datei.GetPlan().Stundentafeln().AddNew();
    tafel->Kuerzel = "5";
    tafel->AddEintragWerte(datei.GetPlan().Faecher().FindByKuerzel("D", true), nullptr, 4, 0, 1, "");
    datei.Modified = false;
    full = std::make_unique<coursedesk::TStammdatenFenster>(*window);
    full->Erzeugen();
    full->show();
    full->PageControl->setCurrentIndex(int(A::Stundentafeln));
    TDataGrid& g = full->Grid(A::Stundentafeln);
    g.setFocus();
    // AddNew appends, so the new table is in the last row.
    g.setCurrentIndex(g.model()->index(datei.GetPlan().Stundentafeln().Count() - 1, 0));
    full->UpdateCommands();
  }
  // The window was built on the main window and has to go while that one still exists.
  void TearDown() override { full.reset(); }
  // Ctrl+X on the grid, as the popup item's own key.
  void CtrlX() {
    // Qt asks with ShortcutOverride before it delivers a key; accepting it claims the key for the
    // grid, and the key press follows as an event of its own.
    TDataGrid& g = full->Grid(A::Stundentafeln);
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(&g, &over);
    EXPECT_TRUE(over.isAccepted());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(&g, &press);
  }
  TStundentafel* tafel = nullptr;
  std::unique_ptr<coursedesk::TStammdatenFenster> full;
};

TEST_F(StundentafelSeiteTest, CtrlXOpensTheDialogAndOnlyOkChangesThePlan) {
  EXPECT_TRUE(Befehl("cmdStammStundentafelFaecher")->isEnabled());
  const size_t before = dialogs.shown.size();
  // No step is queued for this dialog, so it ends without OK and the plan must stay as it was.
  CtrlX();
  ASSERT_EQ(dialogs.shown.size(), before + 1);
  EXPECT_EQ(dialogs.shown.back(), "Stundentafel \"5\"");
  EXPECT_EQ(tafel->EintragCount(), 1);
  EXPECT_FALSE(datei.Modified);

  dialogs.steps.push_back([this](QDialog& d) {
    auto& t = dynamic_cast<TStundentafelDialog&>(d);
    t.btnInsertFach->click();
    Tippe(*t.grdFaecherView, "Fach", FachWert(datei.GetPlan(), "M"));
    Tippe(*t.grdFaecherView, "Soll", "3");
    t.btnOK->click();
    return d.result();
  });
  Befehl("cmdStammStundentafelFaecher")->trigger();
  ASSERT_EQ(tafel->EintragCount(), 2);
  EXPECT_TRUE(datei.Modified);
  TDataGrid& g = full->Grid(A::Stundentafeln);
  // The grid's subjects column has to show the new entry at once, without the page being reopened.
  EXPECT_EQ(Zelle(g, g.currentIndex().row(), "grdStundentafelnFaecher").toStdString(), tafel->GetFaecherText());
}

// Changing the page posts the record in edit. If the post succeeds the page changes; if it is
// refused, one message appears, the old page comes back and the record stays in edit.
TEST_F(StundentafelSeiteTest, LeavingAPagePostsItsEditAndARefusedPostKeepsThePage) {
  TDataGrid& g = full->Grid(A::Stundentafeln);
  Tippe(g, "grdStundentafelnKuerzel", "5a");
  full->PageControl->setCurrentIndex(int(A::Lehrer));
  EXPECT_EQ(tafel->Kuerzel, "5a");
  EXPECT_EQ(full->Quelle(A::Stundentafeln).Daten().State(), TDataSetState::dsBrowse);

  full->PageControl->setCurrentIndex(int(A::Klassen));
  TDataGrid& k = full->Grid(A::Klassen);
  k.setCurrentIndex(k.model()->index(1, 0));
  // Class 1 is given the short name of class 0, a duplicate that is noticed only when the record
  // is posted.
  Tippe(k, "grdKlassenKuerzel", QString::fromStdString(datei.GetPlan().Klassen()[0]->Kuerzel));
  const size_t before = services.MessageBoxes().size();
  full->PageControl->setCurrentIndex(int(A::Raeume));
  EXPECT_EQ(services.MessageBoxes().size(), before + 1);
  EXPECT_EQ(full->PageControl->currentIndex(), int(A::Klassen));
  EXPECT_EQ(full->Quelle(A::Klassen).Daten().State(), TDataSetState::dsEdit);
  // Drops the refused text, so that closing the window in TearDown finds no pending edit.
  k.CancelEdit();
}

}  // namespace
}  // namespace tessera
