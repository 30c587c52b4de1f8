// The import and export commands: after OK the dialog closes, and then the chosen job runs and
// its result is shown; the job's progress window pumps events, the dialog's deferred delete
// among them. A failed job brings the dialog back with the user's choices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

#include "courseshell/plansitzung.h"
#include "courseshell/ui/fensterapplikation.h"
#include "exchange/scriptimexport.h"
#include "exchange/ui/datenaustauschbefehle.h"
#include "exchange/ui/datenaustauschdlg.h"
#include "foundation/core/userservices.h"
#include "foundation/io/textlines.h"
#include "foundation/tempdir.h"
#include "model/plan.h"
#include "planprint/ui/programmstart.h"
#include "support/planertest.h"

namespace tessera {
namespace {

template <class D>
D* offenerDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<D*>(w); d && d->isVisible()) return d;
  return nullptr;
}

TEST(DatenaustauschBefehle, ExportRunsTheChosenTypeAndTellsItsResult) {
  Plan plan;
  TempDir dir;
  ScriptedUserServices s;
  TProgrammStart programm("", &s);
  TExportEinstellungen e;
  ShowExportieren(nullptr, [&plan]() -> Plan& { return plan; }, e, nullptr);
  auto* dlg = offenerDialog<TExportDialog>();
  ASSERT_NE(dlg, nullptr);
  dlg->cbxDateityp->setCurrentIndex(11);
  dlg->edtDateiname->setText(QString::fromStdString(dir / "Transfer.txt"));
  dlg->btnOK->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(offenerDialog<TExportDialog>(), nullptr);
  EXPECT_EQ(e.Exporttyp, 11);
  ASSERT_EQ(s.MessageBoxes().size(), 1u);
  EXPECT_EQ(s.MessageBoxes()[0].text, "Export erfolgreich abgeschlossen.");
}

// A file that cannot be written: the error is told, and the dialog opens again with every choice
// as made, until the user cancels it.
TEST(DatenaustauschBefehle, AFailedExportOpensTheDialogAgainWithTheChoices) {
  Plan plan;
  ScriptedUserServices s;
  TProgrammStart programm("", &s);
  TExportEinstellungen e;
  ShowExportieren(nullptr, [&plan]() -> Plan& { return plan; }, e, nullptr);
  auto* dlg = offenerDialog<TExportDialog>();
  ASSERT_NE(dlg, nullptr);
  const QString datei = "/nirgends/Transfer.txt";
  dlg->cbxDateityp->setCurrentIndex(0);
  dlg->edtDateiname->setText(datei);
  dlg->cbxVeranstaltungen->setChecked(false);
  dlg->cbxSchueler->setChecked(true);
  dlg->cbxStammdaten->setChecked(true);
  dlg->btnOK->click();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(s.MessageBoxes().size(), 1u);
  EXPECT_NE(s.MessageBoxes()[0].text, "Export erfolgreich abgeschlossen.");
  auto* wieder = offenerDialog<TExportDialog>();
  ASSERT_NE(wieder, nullptr) << "the dialog is back";
  EXPECT_EQ(wieder->cbxDateityp->currentIndex(), 0);
  EXPECT_EQ(wieder->edtDateiname->text(), datei);
  EXPECT_FALSE(wieder->cbxVeranstaltungen->isChecked());
  EXPECT_TRUE(wieder->cbxSchueler->isChecked());
  EXPECT_TRUE(wieder->cbxStammdaten->isChecked());
  EXPECT_FALSE(wieder->cbxFachkombinationen->isChecked());
  wieder->btnAbbrechen->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(offenerDialog<TExportDialog>(), nullptr);
  EXPECT_EQ(s.MessageBoxes().size(), 1u);
}

// Only an import the plan took over marks it changed; a refused or an empty file changed
// nothing.
TEST(DatenaustauschBefehle, OnlyAnImportThePlanTookOverTellsThePlanChanged) {
  TempDir dir;
  WriteTextFileLines(dir / "Transfer.txt", {"K1;;5a"}, TCodePage::Windows1252);
  std::ofstream(dir / "Leer.txt").close();
  enum Art { Fehlt, Leer, Gut };
  for (const Art art : {Fehlt, Leer, Gut}) {
    const bool gut = art == Gut;
    Plan plan;
    ScriptedUserServices s;
    TProgrammStart programm("", &s);
    TImportEinstellungen e;
    int geaendert = 0;
    ShowImportieren(nullptr, [&plan]() -> Plan& { return plan; }, e, nullptr, [&] { ++geaendert; });
    auto* dlg = offenerDialog<TImportDialog>();
    ASSERT_NE(dlg, nullptr);
    const std::string datei = art == Gut ? dir / "Transfer.txt" : art == Leer ? dir / "Leer.txt" : "/nirgends/Transfer.txt";
    dlg->edtDateiname->setText(QString::fromStdString(datei));
    dlg->btnOK->click();
    QCoreApplication::processEvents();  // the job runs after the dialog closed
    EXPECT_EQ(geaendert, gut ? 1 : 0) << art;
    EXPECT_EQ(plan.Klassen().Count(), gut ? 1 : 0);
    if (art == Fehlt) EXPECT_FALSE(s.MessageBoxes().empty());  // the import's own message
    if (art == Leer) EXPECT_FALSE(s.CallsOf(ScriptedUserServices::Kind::ProgressMessage).empty());  // it says why
    // A file that gave nothing brings the dialog back with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* wieder = offenerDialog<TImportDialog>();
    ASSERT_EQ(wieder != nullptr, !gut) << art;
    if (!wieder) continue;
    EXPECT_EQ(wieder->edtDateiname->text().toStdString(), datei);
    wieder->btnAbbrechen->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(offenerDialog<TImportDialog>(), nullptr);
  }
}

// A script's error box is the program's: captioned with its title, not its settings key.
TEST(DatenaustauschBefehle, AScriptErrorBoxCarriesTheProgramsTitle) {
  TempDir dir;
  std::ofstream(dir / "kaputt.lua") << "das ist ( kein Skript";
  ScriptedUserServices services;
  StartePlanerTest(coursedesk::Start, dir.path(), services,
                   [&](TPlanerUmgebung&) {
                     EXPECT_FALSE(RunImExportScript(dir / "kaputt.lua", dir / "temp.txt", dir / "ein.txt", 5));
                   });
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_NE(services.MessageBoxes()[0].text.find("kaputt.lua"), std::string::npos) << services.MessageBoxes()[0].text;
  EXPECT_EQ(services.MessageBoxes()[0].caption, kursplan::Titel);
}

}  // namespace
}  // namespace tessera
