// The new-plan wizard through the real main window: both roads to the master-data view, the
// first steps of page 3, and a taken-over plan saved under a new name and opened again.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "appfenster_fixture.h"
#include "courseshell/planvorbereitung.h"
#include "courseshell/ui/dialogeigenschaften.h"
#include "courseshell/ui/dialogplanvorbereitung.h"
#include "courseshell/ui/dialogzeitrahmen.h"
#include "courseshell/ui/fensterstammdaten.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "foundation/ui/datagrid.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

// Runs the wizard with the test folder as the working folder, because the new plan is named
// NeuerPlan.tsr in the current folder. The old folder is stored before the switch, and quelle
// keeps the path of the plan loaded at the start.
class PlanvorbereitungUiTest : public AppFensterTest {
 protected:
  PlanvorbereitungUiTest() : altesOrdner(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
    window->StartupMessage();
    quelle = datei.FileName;
  }
  // Runs before the base class is torn down, so the process has left the test folder by the time
  // dir is destroyed.
  ~PlanvorbereitungUiTest() override { std::filesystem::current_path(altesOrdner); }

  // The reference cast throws if some other dialog is on show, so a step answered out of order
  // fails at once.
  TPlanvorbereitungDialog& Wizard(QDialog& d) { return dynamic_cast<TPlanvorbereitungDialog&>(d); }

  std::filesystem::path altesOrdner;
  std::string quelle;
};

// Without a take-over the wizard jumps from page 0 straight to page 3. The plan is marked modified
// first so that leaving page 0 has to ask about it.
TEST_F(PlanvorbereitungUiTest, EmptyPlanRoadEndsInTheMasterDataView) {
  datei.SetModified();
  // Starts at a value no page has, so the later check for 3 also proves that the step ran.
  int seiteNachZeitrahmen = -1;
  dialogs.steps.push_back([&](QDialog& d) {
    auto& w = Wizard(d);
    EXPECT_EQ(w.Seiten->currentIndex(), 0);
    EXPECT_TRUE(w.rbOhneUebernahme->isChecked());
    EXPECT_FALSE(w.edtDatei->isEnabled());
    EXPECT_EQ(w.edtDatei->text().toStdString(), quelle);
    EXPECT_FALSE(w.btnZurueck->isEnabled());
    // The close question of the modified plan: "Nein" gives it up.
    services.AnswerButton(idNo);
    w.btnWeiter->click();
    EXPECT_EQ(w.Seiten->currentIndex(), 3);
    EXPECT_EQ(w.btnWeiter->text(), "&Fertig");
    EXPECT_EQ(w.lblSchritt3->text().toStdString(), planvorbereitung::Schritt3Leer);
    w.btnZeitrahmen->click();  // answered by the next step
    // Noted after the time-frame dialog has been rejected: cancelling it must leave the wizard on
    // page 3.
    seiteNachZeitrahmen = w.Seiten->currentIndex();
    w.btnWeiter->click();
    return d.result();
  });
  dialogs.steps.push_back([](QDialog& d) {
    EXPECT_NE(dynamic_cast<TZeitrahmenDialog*>(&d), nullptr);
    d.reject();
    return d.result();
  });
  Befehl("cmdDateiNeu")->trigger();
  // Just the one question on leaving page 0; finishing the wizard does not ask again.
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(seiteNachZeitrahmen, 3);
  EXPECT_TRUE(GetPlanEmpty(datei));
  EXPECT_EQ(datei.FileName, dir / "NeuerPlan.tsr");
  EXPECT_EQ(window->statusPanel->text().toStdString(), dir / "NeuerPlan.tsr");
  // The view is looked up only after the pending events have been handled.
  QApplication::processEvents();
  auto* view = coursedesk::StammdatenFenster();
  ASSERT_NE(view, nullptr);

  // The close question behind the wizard does not switch off the short-name check.
  TDataGrid& g = view->Grid(TStammdatenArt::Klassen);
  const size_t boxes = services.MessageBoxes().size();
  // Enters the short name "X" twice. The first row is accepted, the second is a duplicate and must
  // raise exactly one message.
  for (int i = 0; i < 2; ++i) {
    g.AppendRow();
    const QModelIndex cell = g.model()->index(g.currentIndex().row(), g.ColumnIndex("grdKlassenKuerzel"));
    ASSERT_TRUE(g.model()->setData(cell, "X", Qt::EditRole));
    g.PostEdit();
  }
  ASSERT_EQ(services.MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(services.MessageBoxes().back().text,
            "Das eingetippte Kürzel \"X\" existiert bereits oder ist leer.");
  // Only the first row reached the plan; the refused one stays in the grid as an unfinished
  // insert.
  EXPECT_EQ(datei.GetPlan().Klassen().Count(), 1);
  EXPECT_EQ(view->Quelle(TStammdatenArt::Klassen).Daten().State(), TDataSetState::dsInsert);
}

// Walks pages 0 to 3 with a take-over. The queue holds the wizard, then the comment dialog that
// appears when the source is loaded, then the title dialog from page 3.
TEST_F(PlanvorbereitungUiTest, TakeOverRoadSavedUnderANewNameAndReopened) {
  // Copied before the wizard replaces the plan, as the starting point for the expected new short
  // name.
  const std::string alt5a = datei.GetPlan().Klassen()[0]->Kuerzel;
  dialogs.steps.push_back([&](QDialog& d) {
    auto& w = Wizard(d);
    w.rbMitUebernahme->setChecked(true);
    EXPECT_TRUE(w.edtDatei->isEnabled());
    w.edtDatei->clear();
    EXPECT_FALSE(w.btnWeiter->isEnabled());
    // Answers the file question in code with the path of the source plan, after an empty path has
    // been shown to block the next button.
    w.AskFile = [&] { return std::optional<std::string>(quelle); };
    w.findChild<QPushButton*>("btnDurchsuchen")->click();
    EXPECT_TRUE(w.btnWeiter->isEnabled());
    w.btnWeiter->click();
    EXPECT_EQ(w.Seiten->currentIndex(), 1);
    EXPECT_TRUE(w.rbNeuesSchuljahr->isChecked());
    w.btnWeiter->click();
    EXPECT_TRUE(w.rbLoeschen->isChecked());
    // Chosen instead of the preset option to delete; the last check relies on it, since it expects
    // a plan that still has elements.
    w.rbBeibehalten->setChecked(true);
    w.btnWeiter->click();
    EXPECT_EQ(w.Seiten->currentIndex(), 3);
    EXPECT_EQ(w.lblSchritt3->text().toStdString(), planvorbereitung::Schritt3Uebernahme);
    w.btnTitel->click();  // answered by the next step
    w.btnWeiter->click();
    return d.result();
  });
  // The source's comment, shown by its load.
  dialogs.steps.push_back([](QDialog& d) {
    d.reject();
    return d.result();
  });
  dialogs.steps.push_back([](QDialog& d) {
    return Fill(d, {{"edtTitel", "Schuljahr 2027/28"}}, "btnOK");
  });
  Befehl("cmdDateiNeu")->trigger();
  EXPECT_TRUE(services.MessageBoxes().empty()) << services.MessageBoxes()[0].text;
  EXPECT_EQ(datei.FileName, dir / "NeuerPlan.tsr");
  EXPECT_TRUE(datei.Modified);
  // The new school year renames the classes, so the expected value is worked out from the old
  // short name.
  EXPECT_EQ(datei.GetPlan().Klassen()[0]->Kuerzel, NeuesKlassenKuerzel(alt5a));
  QApplication::processEvents();
  EXPECT_NE(coursedesk::StammdatenFenster(), nullptr);

  // The first save asks for the name; the source stays as it was.
  const std::string quellBytes = ReadBytes(quelle);
  saveNames.push_back(dir / "Schuljahr2027.tsr");
  Befehl("cmdDateiSpeichern")->trigger();
  EXPECT_FALSE(datei.Modified);
  EXPECT_EQ(datei.FileName, dir / "Schuljahr2027.tsr");
  EXPECT_EQ(ReadBytes(quelle), quellBytes);
  // Loads the file again, so that the short name, title and elements checked next come from disk
  // and not from memory.
  window->LoadPlanDatei(dir / "Schuljahr2027.tsr");
  EXPECT_EQ(datei.GetPlan().Klassen()[0]->Kuerzel, NeuesKlassenKuerzel(alt5a));
  EXPECT_EQ(datei.GetPlan().Eigenschaft().Titel, "Schuljahr 2027/28");
  EXPECT_FALSE(datei.GetPlan().Elementliste().Empty());
}

TEST_F(PlanvorbereitungUiTest, MissingSourceKeepsThePlanAndThePage) {
  dialogs.steps.push_back([&](QDialog& d) {
    auto& w = Wizard(d);
    w.rbMitUebernahme->setChecked(true);
    w.edtDatei->setText(QString::fromStdString(dir / "fehlt.tsr"));
    // The first two clicks lead to pages 1 and 2. The third tries to load the missing file, shows
    // the message and stays on page 2.
    w.btnWeiter->click();
    w.btnWeiter->click();
    w.btnWeiter->click();
    EXPECT_EQ(w.Seiten->currentIndex(), 2);
    EXPECT_EQ(w.btnWeiter->text(), "Weiter >");
    // Going back still works after the failed load.
    w.btnZurueck->click();
    EXPECT_EQ(w.Seiten->currentIndex(), 1);
    w.btnAbbrechen->click();
    return d.result();
  });
  Befehl("cmdDateiNeu")->trigger();
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, "Datei \"" + (dir / "fehlt.tsr") + "\" nicht gefunden.");
  // The old plan is still loaded and unmarked, so the failure came before anything was replaced.
  EXPECT_EQ(datei.FileName, quelle);
  EXPECT_FALSE(datei.Modified);
  QApplication::processEvents();
  EXPECT_EQ(coursedesk::StammdatenFenster(), nullptr);
}

}  // namespace
}  // namespace tessera
