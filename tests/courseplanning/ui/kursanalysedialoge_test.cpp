#include "courseplanning/ui/kursanalysedialoge.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "courseplanning/kursanalyse.h"
#include "kurshost_fixture.h"
#include "model/stammdaten_klassen.h"

namespace tessera {
namespace {

std::string analyseLabel(QDialog& d, const char* name) {
  auto* l = d.findChild<QLabel*>(name);
  return l ? l->text().toStdString() : "?";
}

TEST(AnalyseDialogeUi, StatusShowsTheCountersOfBothPages) {
  test::KursHost host;
  Plan& plan = host.plan();
  TDiagnoseDialog alle(plan, "", false);
  EXPECT_EQ(alle.windowTitle().toStdString(), "Status");
  EXPECT_EQ(alle.PageControl->currentWidget(), alle.tshAlleJahrgaenge);
  EXPECT_EQ(analyseLabel(alle, "lblNichtVerteilt"), std::to_string(CountNichtVerteilt(*plan.GetJahrgang())));
  EXPECT_EQ(analyseLabel(alle, "lblANichtGeblockt"), std::to_string(CountUngeblockteKurse(plan, nullptr)));
  EXPECT_EQ(analyseLabel(alle, "lblAUmwahlUeberschneidung"), std::to_string(CountSchuelerKonflikteAlle(plan)));
  TDiagnoseDialog nachLauf(plan, "Automatik beendet", true);
  EXPECT_EQ(nachLauf.windowTitle().toStdString(), "Automatik beendet");
  EXPECT_EQ(nachLauf.PageControl->currentWidget(), nachLauf.tshAktuellerJahrgang);
  host.steps.push_back([](QDialog& d) {
    d.findChild<QPushButton*>("btnSchliessen")->click();
    return int(QDialog::Accepted);
  });
  ShowDiagnose(plan, "", false);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"Status"}));
}

TEST(AnalyseDialogeUi, HintsExportWritesTheLinesAndReportsAnUnwritableFile) {
  test::KursHost host;
  host.plan().Eigenschaft().Skript2 = "";
  TPruefenDialog d(host.plan());
  ASSERT_GT(d.MessageList->count(), 0);
  EXPECT_EQ(d.Zeilen().front(), PruefenMeldungen(host.plan()).front());
  const std::filesystem::path ordner = std::filesystem::temp_directory_path() / "tessera_hinweise_test";
  std::filesystem::create_directories(ordner);
  const std::string datei = (ordner / "hinweise.txt").string();
  auto waehle = [&](const std::string& name) {
    host.steps.push_back([name](QDialog& dlg) {
      static_cast<QFileDialog&>(dlg).selectFile(QString::fromStdString(name));
      return int(QDialog::Accepted);
    });
  };
  waehle(datei);
  d.Exportieren();
  std::ifstream in(datei, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string erwartet;
  for (const std::string& z : d.Zeilen()) erwartet += z + "\r\n";
  EXPECT_EQ(text.str(), erwartet);
  EXPECT_TRUE(host.boxen().empty());

  waehle((ordner / "fehlt" / "hinweise.txt").string());
  d.Exportieren();
  ASSERT_EQ(host.boxen().size(), 1u);
  EXPECT_NE(host.boxen()[0].find("hinweise.txt"), std::string::npos);
  std::filesystem::remove_all(ordner);
}

TEST(AnalyseDialogeUi, StudentBlockMatrixFillsOneRowPerStudent) {
  test::KursHost host;
  TKlasse* q1 = host.plan().GetJahrgang();
  TSchuelerBlockMatrixDialog d(host.plan());
  EXPECT_EQ(d.grdMatrix->rowCount(), q1->Schueler.Count());
  EXPECT_EQ(d.grdMatrix->columnCount(), 5 + q1->BlockCount());
  EXPECT_EQ(d.grdMatrix->horizontalHeaderItem(5)->text(), "LK 1");
  EXPECT_EQ(d.grdMatrix->item(0, 0)->text().toStdString(), q1->Schueler[0]->GetName());
  host.steps.push_back([](QDialog&) { return int(QDialog::Accepted); });
  ShowSchuelerBlockMatrix(host.plan());
  EXPECT_EQ(host.shown, (std::vector<std::string>{"Schüler-Blöcke-Matrix"}));
}

TEST(AnalyseDialogeUi, CourseOverlapAddsEntriesAndFiltersTheResult) {
  test::KursHost host;
  TKursSchnittmengeDlg d(host.plan());
  d.Aktivieren();
  ASSERT_GT(d.grdKurse->topLevelItemCount(), 2);
  EXPECT_EQ(d.lblFaecherliste->text().toStdString(), "Kursliste");
  d.grdKurse->setCurrentItem(d.grdKurse->topLevelItem(0));
  d.Hinzufuegen();
  const std::string erster = d.Eintraege()[0].Text;
  EXPECT_EQ(d.GewaehlteEintraege(), (std::vector<std::string>{erster}));
  EXPECT_EQ(d.GewaehlteKlassen(), (std::vector<TKlasse*>{host.plan().GetJahrgang()}));
  EXPECT_EQ(int(d.Ergebnis().size()), d.Eintraege()[0].Kurs->CountKurswahlen());
  EXPECT_EQ(d.grdMatrix->topLevelItemCount(), int(d.Ergebnis().size()));
  EXPECT_EQ(d.grdMatrix->headerItem()->text(0).toStdString(), erster);

  // A double-click starts over with its entry, over the classes gathered so far.
  d.grdKurse->setCurrentItem(d.grdKurse->topLevelItem(1));
  d.Hinzufuegen(true);
  EXPECT_EQ(d.GewaehlteEintraege(), (std::vector<std::string>{d.Eintraege()[1].Text}));
  d.Zuruecksetzen();
  EXPECT_TRUE(d.Ergebnis().empty());
  EXPECT_EQ(d.grdMatrix->headerItem()->text(0), "Name");

  d.cbnNurFaecher->click();
  EXPECT_EQ(d.lblFaecherliste->text().toStdString(), "Liste der &Fächer");
  EXPECT_EQ(d.Eintraege().front().Kurs, nullptr);
  host.steps.push_back([](QDialog& dlg) {
    dlg.findChild<QPushButton*>("btnSchliessen")->click();
    return dlg.result();
  });
  EXPECT_TRUE(ShowKursSchnittmenge(host.plan()));
}

TEST(AnalyseDialogeUi, OverlapMatrixAsksEachCellOfItsSource) {
  test::KursHost host;
  TSchnittmengeDialog d(host.plan());
  QAbstractItemModel* m = d.grdMatrixView->model();
  const int n = int(d.Eintraege().size());
  ASSERT_GT(n, 1);
  EXPECT_EQ(m->rowCount(), n);
  EXPECT_EQ(m->columnCount(), n + 1);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Kurse");
  EXPECT_EQ(m->data(m->index(1, 0)).toString().toStdString(), d.Eintraege()[1].Text);
  EXPECT_EQ(m->data(m->index(1, 2)).toString(), "");
  EXPECT_EQ(m->data(m->index(0, 2)).toString().toStdString(),
            SchnittmengeZelle(host.plan().GetJahrgang(), d.Eintraege()[0], d.Eintraege()[1], false));
  EXPECT_EQ(d.pnlMatrix->currentWidget(), d.grdMatrixView);
  d.cbxNurFaecher->click();
  EXPECT_EQ(d.grdMatrixView->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Fächer");

  host.plan().Optionen.Jahrgang = "";
  TSchnittmengeDialog leer(host.plan());
  EXPECT_EQ(leer.pnlMatrix->currentWidget(), leer.lblKeineDaten);
  EXPECT_EQ(leer.lblKeineDaten->text(), "Keine Daten vorhanden.");
}

}  // namespace
}  // namespace tessera
