/*
 * Checks the course analysis dialogs against the plan that test::KursHost supplies. Most expected
 * values are computed from that same plan with the analysis functions, so few numbers are written
 * out here. A modal dialog is driven by a step pushed to host.steps before the call that opens it:
 * the step gets the dialog, acts on it and returns its result code. Afterwards host.shown holds
 * the titles of the dialogs run that way and host.boxen() the texts of the message boxes. Other
 * dialogs are built directly and read through their public widgets and methods.
 */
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
#include "model/elementhilfen.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "support/spaltenpruefung_ui.h"

namespace tessera {
namespace {

// Finds a label by its object name. A missing label gives "?" instead of a null access, so the
// comparison with a number fails and the test goes on.
std::string analyseLabel(QDialog& d, const char* name) {
  auto* l = d.findChild<QLabel*>(name);
  return l ? l->text().toStdString() : "?";
}

TEST(AnalyseDialogeUi, StatusShowsTheCountersOfBothPages) {
  test::KursHost host;
  Plan& plan = host.plan();
  // The last argument picks the page shown first: false opens the one for all year groups, true
  // the one for the current year group. Without a title of its own the dialog is called "Status".
  TDiagnoseDialog alle(plan, "", false);
  EXPECT_EQ(alle.windowTitle().toStdString(), "Status");
  EXPECT_EQ(alle.PageControl->currentWidget(), alle.tshAlleJahrgaenge);
  EXPECT_EQ(analyseLabel(alle, "lblNichtVerteilt"), std::to_string(CountNichtVerteilt(*plan.GetJahrgang())));
  EXPECT_EQ(analyseLabel(alle, "lblANichtGeblockt"), std::to_string(CountUngeblockteKurse(plan, nullptr)));
  EXPECT_EQ(analyseLabel(alle, "lblAUmwahlUeberschneidung"), std::to_string(CountSchuelerKonflikteAlle(plan)));
  TDiagnoseDialog nachLauf(plan, "Automatik beendet", true);
  EXPECT_EQ(nachLauf.windowTitle().toStdString(), "Automatik beendet");
  EXPECT_EQ(nachLauf.PageControl->currentWidget(), nachLauf.tshAktuellerJahrgang);
  // The step has to be queued before ShowDiagnose, because the dialog opens and closes inside that
  // call.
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
  ASSERT_FALSE(d.Zeilen().empty());
  ASSERT_FALSE(PruefenMeldungen(host.plan()).empty());
  EXPECT_EQ(d.Zeilen().front(), PruefenMeldungen(host.plan()).front());
  const std::filesystem::path ordner = std::filesystem::temp_directory_path() / "tessera_hinweise_test";
  std::filesystem::create_directories(ordner);
  const std::string datei = (ordner / "hinweise.txt").string();
  // Queues the answer to one file dialog, so it is called once before each export. The inner
  // lambda copies the name because it runs after waehle has returned.
  auto waehle = [&](const std::string& name) {
    host.steps.push_back([name](QDialog& dlg) {
      static_cast<QFileDialog&>(dlg).selectFile(QString::fromStdString(name));
      return int(QDialog::Accepted);
    });
  };
  waehle(datei);
  d.Exportieren();
  // Binary mode keeps the line ends as they are in the file. In text mode Windows would turn
  // "\r\n" into "\n" and the comparison would fail.
  std::ifstream in(datei, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string erwartet;
  // Every line ends with "\r\n", the last one too.
  for (const std::string& z : d.Zeilen()) erwartet += z + "\r\n";
  EXPECT_EQ(text.str(), erwartet);
  EXPECT_TRUE(host.boxen().empty());

  // The folder "fehlt" is not created, so the file cannot be opened for writing. The first export
  // left no box, hence exactly one is expected now, and it has to name the file.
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
  // Five fixed columns come first, then one for each block. With 3 blocks that makes 8 columns,
  // and index 5 is the header of the first block.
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
  // Hinzufuegen works on the current item of the tree, so the item is set before the call.
  d.grdKurse->setCurrentItem(d.grdKurse->topLevelItem(0));
  d.Hinzufuegen();
  ASSERT_FALSE(d.Eintraege().empty());
  const std::string erster = d.Eintraege()[0].Text;
  EXPECT_EQ(d.GewaehlteEintraege(), (std::vector<std::string>{erster}));
  EXPECT_EQ(d.GewaehlteKlassen(), (std::vector<TKlasse*>{host.plan().GetJahrgang()}));
  // With a single entry chosen there is nothing to intersect: the result is all students who chose
  // that course, one tree row for each.
  EXPECT_EQ(int(d.Ergebnis().size()), d.Eintraege()[0].Kurs->CountKurswahlen());
  EXPECT_EQ(d.grdMatrix->topLevelItemCount(), int(d.Ergebnis().size()));
  EXPECT_EQ(d.grdMatrix->headerItem()->text(0).toStdString(), erster);

  // A double-click starts over with its entry, over the classes gathered so far.
  d.grdKurse->setCurrentItem(d.grdKurse->topLevelItem(1));
  // With true the new entry replaces the chosen ones. Added the plain way, entry 0 would still be
  // in the list beside entry 1.
  d.Hinzufuegen(true);
  ASSERT_GT(d.Eintraege().size(), 1u);
  EXPECT_EQ(d.GewaehlteEintraege(), (std::vector<std::string>{d.Eintraege()[1].Text}));
  d.Zuruecksetzen();
  EXPECT_TRUE(d.Ergebnis().empty());
  EXPECT_EQ(d.grdMatrix->headerItem()->text(0), "Name");

  // The switch to subjects refills the list, and its entries then carry no course. The "&" in the
  // label is Qt's shortcut mark, which text() returns unchanged.
  d.cbnNurFaecher->click();
  EXPECT_EQ(d.lblFaecherliste->text().toStdString(), "Liste der &Fächer");
  EXPECT_EQ(d.Eintraege().front().Kurs, nullptr);
  host.steps.push_back([](QDialog& dlg) {
    dlg.findChild<QPushButton*>("btnSchliessen")->click();
    // Returns what the click on the button left as result, not a fixed Accepted, so the
    // expectation below covers the button itself.
    return dlg.result();
  });
  EXPECT_TRUE(ShowKursSchnittmenge(host.plan()));
}

// PruefeSpalten compares a column description with a map from column to caption, alignment and
// cell text, then with what the view shows in one row. Values that differ between the columns make
// a swapped pair fail.
TEST(AnalyseDialogeUi, EveryListColumnShowsTheValueOfItsName) {
  test::KursHost host;
  Plan& plan = host.plan();
  TKlasse* q1 = plan.GetJahrgang();
  // Every student column a value of its own.
  for (int i = 0; i < q1->Schueler.Count(); ++i) {
    TSchueler* s = q1->Schueler[i];
    s->ID = 500 + i;
    s->SchulNr = "N" + std::to_string(i);
    s->Schluessel = "K" + std::to_string(i);
    // The teachers are handed out in turn when there are fewer of them than students: with 3
    // teachers, student 4 gets teacher 1.
    s->SetTutor(plan.Lehrer()[i % plan.Lehrer().Count()]);
  }
  using W = test::Spaltenwert;
  constexpr auto L = TAusrichtung::Links;
  constexpr auto R = TAusrichtung::Rechts;
  {
    TSchuelerBlockMatrixDialog d(plan);
    TSchueler* s = q1->Schueler[1];
    using S = TSchuelerBlockSpalte;
    test::PruefeSpalten(SchuelerBlockFesteSpalten(),
                        std::map<S, W>{{S::Name, {"Name", L, s->GetName()}},
                                       {S::ID, {"ID", L, "501"}},
                                       {S::SchulNr, {"SchulNr.", L, "N1"}},
                                       {S::Tutor, {"Tutor", L, s->GetTutor()->Kuerzel}},
                                       {S::Schluessel, {"Schl.", L, "K1"}}},
                        test::TabellenAnsicht(*d.grdMatrix, 1));
  }
  TKursSchnittmengeDlg d(plan);
  d.Aktivieren();
  // Looks for the first entry with both a course and a subject, since the expectations below read
  // from both. The index serves as entry number and as tree row, so the two have to keep the same
  // order.
  int zeile = 0;
  while (zeile < int(d.Eintraege().size()) &&
         !(d.Eintraege()[size_t(zeile)].Kurs && d.Eintraege()[size_t(zeile)].Fach))
    ++zeile;
  ASSERT_LT(zeile, int(d.Eintraege().size()));
  const TSchnittEintrag& e = d.Eintraege()[size_t(zeile)];
  ASSERT_GT(e.Kurs->GetSchuelerAnzahl(), 0);
  {
    using S = TSchnittListeSpalte;
    test::PruefeSpalten(SchnittListeSpalten(),
                        std::map<S, W>{{S::Name, {"Name", L, e.Text}},
                                       {S::Schueler, {"Schüler", R, std::to_string(e.Kurs->GetSchuelerAnzahl())}},
                                       {S::Fachbezeichnung, {"Fachbezeichnung", L, e.Fach->GetLangname()}},
                                       {S::Klassen, {"Klassen", L, GetElementKlassenText(e.Kurs)}}},
                        test::BaumAnsicht(*d.grdKurse, zeile));
  }
  d.grdKurse->setCurrentItem(d.grdKurse->topLevelItem(zeile));
  d.Hinzufuegen();
  ASSERT_FALSE(d.Ergebnis().empty());
  TSchueler* s = d.Ergebnis()[0];
  using S = TSchnittErgebnisSpalte;
  // The fourth value is the header the tree shows: once an entry is chosen, its text stands there
  // in place of "Name".
  test::PruefeSpalten(SchnittErgebnisSpalten(),
                      std::map<S, W>{{S::Name, {"Name", L, s->GetName(), e.Text}},
                                     {S::SchulNr, {"SchulNr.", L, s->SchulNr}},
                                     {S::Klasse, {"Klasse", L, s->GetKlasse()->GetName()}}},
                      test::BaumAnsicht(*d.grdMatrix, 0));

  // The overlap matrix: the entry's own column, then one per entry.
  TSchnittmengeDialog matrix(plan);
  // The first pass checks the courses, the second clicks over to the subjects in the same dialog.
  // Model and entries are fetched anew in each pass, after the click.
  for (bool faecher : {false, true}) {
    if (faecher) matrix.cbxNurFaecher->click();
    QAbstractItemModel& m = *matrix.grdMatrixView->model();
    const auto& eintraege = matrix.Eintraege();
    ASSERT_GT(eintraege.size(), 1u);
    test::PruefeSpalten(
        SchnittMatrixSpalten(faecher),
        std::map<TSchnittMatrixSpalte, W>{
            {TSchnittMatrixSpalte::Eintrag, {faecher ? "Fächer" : "Kurse", L, eintraege[1].Text}}},
        {m.columnCount(), [&](int c) { return m.headerData(c, Qt::Horizontal).toString().toStdString(); },
         [&](int c) { return m.data(m.index(1, c)).toString().toStdString(); }, nullptr});
    // Entry columns start after the fixed ones, so column erste + i belongs to entry i. Row 1 at
    // column erste is therefore the overlap of entry 1 with entry 0.
    const int erste = int(SchnittMatrixSpalten(faecher).size());
    EXPECT_EQ(m.columnCount(), erste + int(eintraege.size()));
    EXPECT_EQ(m.headerData(erste, Qt::Horizontal).toString().toStdString(), eintraege[0].Text);
    EXPECT_EQ(m.data(m.index(1, erste)).toString().toStdString(),
              SchnittmengeZelle(q1, eintraege[1], eintraege[0], false));
    EXPECT_EQ(matrix.grdMatrixView->columnWidth(0), 90);
    EXPECT_EQ(matrix.grdMatrixView->columnWidth(erste), 140);
  }
}

// Each entry has a row, and also a column shifted by one because column 0 holds the names. Cell
// (0, 2) is thus entry 0 against entry 1, while cell (1, 2) is entry 1 against itself and stays
// blank.
TEST(AnalyseDialogeUi, OverlapMatrixAsksEachCellOfItsSource) {
  test::KursHost host;
  TSchnittmengeDialog d(host.plan());
  QAbstractItemModel* m = d.grdMatrixView->model();
  const int n = int(d.Eintraege().size());
  ASSERT_GT(n, 1);
  EXPECT_EQ(m->rowCount(), n);
  EXPECT_EQ(m->columnCount(), n + 1);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Kurse");
  ASSERT_GT(d.Eintraege().size(), 1u);
  EXPECT_EQ(m->data(m->index(1, 0)).toString().toStdString(), d.Eintraege()[1].Text);
  EXPECT_EQ(m->data(m->index(1, 2)).toString(), "");
  ASSERT_FALSE(d.Eintraege().empty());
  EXPECT_EQ(m->data(m->index(0, 2)).toString().toStdString(),
            SchnittmengeZelle(host.plan().GetJahrgang(), d.Eintraege()[0], d.Eintraege()[1], false));
  EXPECT_EQ(d.pnlMatrix->currentWidget(), d.grdMatrixView);
  d.cbxNurFaecher->click();
  EXPECT_EQ(d.grdMatrixView->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Fächer");

  host.plan().Optionen.Jahrgang = "";
  // A new dialog is built after the option has changed. Its stack shows the label page instead of
  // the grid.
  TSchnittmengeDialog leer(host.plan());
  EXPECT_EQ(leer.pnlMatrix->currentWidget(), leer.lblKeineDaten);
  EXPECT_EQ(leer.lblKeineDaten->text(), "Keine Daten vorhanden.");
}

}  // namespace
}  // namespace tessera
