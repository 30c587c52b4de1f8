// The plan set-up dialogs offscreen: clearing IDs through the main window's command, and the
// time-grid preset.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QListWidget>
#include <QPushButton>

#include "appfenster_fixture.h"
#include "courseshell/ui/dialogeigenschaften.h"
#include "courseshell/ui/dialogidloeschen.h"
#include "courseshell/ui/dialogzeitraster.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

class EinrichtungTest : public AppFensterTest {
 protected:
  void SetUp() override {
    window->StartupMessage();
    for (TStammdatum* t : datei.GetPlan().Lehrer()) t->ID = 7;
    for (TStammdatum* k : datei.GetPlan().Klassen()) k->ID = 8;
    datei.Modified = false;
  }
};

TEST_F(EinrichtungTest, IdClearingNeedsATickAndOnlyOkClearsAndMarksThePlan) {
  QAction* command = Befehl("cmdExtrasIDsLoeschen");
  ASSERT_TRUE(command->isEnabled());
  dialogs.steps.push_back([](QDialog& d) {
    auto& ids = dynamic_cast<TIDLoeschenDialog&>(d);
    EXPECT_FALSE(ids.btnOK->isEnabled());
    ids.cbxLehrer->setChecked(true);
    EXPECT_TRUE(ids.btnOK->isEnabled());
    ids.btnAbbrechen->click();
    return d.result();
  });
  command->trigger();
  EXPECT_EQ(datei.GetPlan().Lehrer()[0]->ID, 7);
  EXPECT_FALSE(datei.Modified);

  dialogs.steps.push_back([](QDialog& d) {
    auto& ids = dynamic_cast<TIDLoeschenDialog&>(d);
    ids.cbxLehrer->setChecked(true);
    ids.btnOK->click();
    return d.result();
  });
  command->trigger();
  EXPECT_EQ(datei.GetPlan().Lehrer()[0]->ID, -1);
  EXPECT_EQ(datei.GetPlan().Klassen()[0]->ID, 8);
  EXPECT_TRUE(datei.Modified);
}

TEST_F(EinrichtungTest, PropertiesOkStoresTitleAndCommentCancelNothing) {
  QAction* command = Befehl("cmdDateiEigenschaften");
  ASSERT_TRUE(command->isEnabled());
  const std::string titel = datei.GetPlan().Eigenschaft().Titel;
  dialogs.steps.push_back([](QDialog& d) {
    auto& e = dynamic_cast<TEigenschaftenDialog&>(d);
    EXPECT_EQ(e.PageControl->currentWidget(), e.tshAllgemein);
    EXPECT_FALSE(e.lblName->text().isEmpty());
    e.edtTitel->setText("Verworfen");
    e.btnAbbrechen->click();
    return d.result();
  });
  command->trigger();
  EXPECT_EQ(datei.GetPlan().Eigenschaft().Titel, titel);
  EXPECT_FALSE(datei.Modified);
  dialogs.steps.push_back([](QDialog& d) {
    auto& e = dynamic_cast<TEigenschaftenDialog&>(d);
    e.edtTitel->setText("Plan 2026/27");
    e.memKommentar->setPlainText("Erste Zeile\nZweite Zeile");
    e.cbxKommentarAnzeigen->setChecked(false);
    e.btnOK->click();
    return d.result();
  });
  command->trigger();
  const TEigenschaft& p = datei.GetPlan().Eigenschaft();
  EXPECT_EQ(p.Titel, "Plan 2026/27");
  EXPECT_EQ(p.Kommentar, (std::vector<std::string>{"Erste Zeile", "Zweite Zeile"}));
  EXPECT_FALSE(p.KommentarAnzeigen);
  EXPECT_TRUE(datei.Modified);
  // Without a file the dialog opens on "Datei-Info".
  TPlandatei leer;
  leer.NewPlan();
  dialogs.steps.push_back([](QDialog& d) {
    auto& e = dynamic_cast<TEigenschaftenDialog&>(d);
    EXPECT_EQ(e.PageControl->currentWidget(), e.tshDateiInfo);
    EXPECT_FALSE(e.PageControl->isTabVisible(0));
    d.reject();
    return d.result();
  });
  EXPECT_FALSE(ShowEigenschaften(leer, false));
}

TEST(ZeitrasterDialog, FirstItemChosenAndOkAppliesTheSelectedPreset) {
  TestScope scope;
  ScriptedDialogs dialogs;
  TEigenschaft e;
  e.SetRaster10Minuten();
  dialogs.steps.push_back([](QDialog& d) {
    auto& z = dynamic_cast<TZeitrasterDialog&>(d);
    EXPECT_EQ(z.lstVorgaben->currentRow(), 0);
    EXPECT_EQ(z.lstVorgaben->count(), 7);
    z.lstVorgaben->setCurrentRow(2);
    z.btnOK->click();
    return d.result();
  });
  EXPECT_TRUE(ShowZeitraster(e));
  EXPECT_EQ(e.MinutenProStd, 45);
  EXPECT_EQ(e.EinheitenProStd, 2);
  EXPECT_FALSE(ShowZeitraster(e));  // cancelled: unchanged
  EXPECT_EQ(e.EinheitenProStd, 2);
}

}  // namespace
}  // namespace tessera
