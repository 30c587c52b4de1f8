// The list and timetable print dialogs on the small sample, and real PDF files of a course
// list and of a student's timetable read back with poppler's tools.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatei.h"
#include "model/stammdaten_klassen.h"
#include "planprint/infotexte.h"
#include "planprint/schuelerplaene.h"
#include "planprint/ui/formatcontrols.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/lumenqtprinter.h"
#include "planprint/ui/programmstart.h"
#include "planprint/meldungen.h"
#include "planprint/ui/schuelerplaenedlg.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// Starts the tool and waits up to 30 seconds for it to end. A timeout or a non-zero exit code
// marks the test as failed, but whatever the tool wrote is still returned, so callers go on and
// their own searches usually fail as well.
std::string RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().toStdString();
}

// Reads the number behind the label in pdfinfo's listing. The label is six characters long, so
// substr(at + 6) starts at the padding; std::stoi skips the blanks and stops at the line end, so
// "Pages:   2" gives 2. Without the label the result is -1, which no expected count equals.
int PageCount(const std::string& pdf) {
  const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string PdfText(const std::string& pdf) {
  // The final "-" makes pdftotext write to standard output instead of a file beside the PDF. No
  // page range is given, so a match can come from any page.
  return RunTool("pdftotext", {QString::fromStdString(pdf), "-"});
}

// Shared ground for the dialog tests. It replaces state that is global to the program, namely the
// callbacks in ListenDruckUmgebung and the contents and saver of Druckformate, and the destructor
// puts it back so that no test sees another's changes. A test steers the print dialog through
// printAnswer and reads the traces in printDialogs and jahrgang.
class PrintDialogs : public ::testing::Test {
 protected:
  // The dialogs print the plan of the program's plan file, as the start-up hands it to them.
  PrintDialogs() {
    // The sample goes through a saved image because the plan has to live inside datei. GetPlan
    // keeps returning the same object, so the member plan, set before this body runs, sees the
    // loaded data.
    LoadPlanImage(datei.GetPlan(), SavePlanImage(*samples::MakeSmallPlan()));
    datei.FileName = "/plaene/Lindenhain.tsr";
    plan->Optionen.Jahrgang = "Q1";
    programm.FolgePlandatei(&datei);
    // The copy must be taken before the callbacks below are replaced, since the destructor
    // restores from it. The new callbacks capture this and must not outlive the fixture.
    old_ = ListenDruckUmgebung();
    ListenDruckUmgebung().printDialog = [this](TlumenOutput&) {
      ++printDialogs;
      return printAnswer;
    };
    ListenDruckUmgebung().setJahrgang = [this](const std::string& k) { jahrgang = k; };
    // The formats are copied and the saver is emptied, so a test may add, clear or replace formats
    // without the saver storing them.
    saved_ = Druckformate();
    SetDruckformateSaver([] {});
  }
  ~PrintDialogs() override {
    Druckformate() = std::move(saved_);
    ListenDruckUmgebung() = old_;
    SetDruckformateSaver([] { Druckformate().Save(); });
  }
  // Declared ahead of programm, which keeps working with its address: members are built in this
  // order and destroyed in reverse, so the services outlive the program object.
  ScriptedUserServices ui_;
  TProgrammStart programm{"", &ui_};
  TPlandatei datei;
  // Relies on being declared after datei, because members are initialised in order of declaration
  // and GetPlan needs a finished datei.
  Plan* const plan = &datei.GetPlan();
  int printDialogs = 0;
  // False stands for a cancelled print dialog. Tests that want output set it to true before they
  // run the dialog.
  bool printAnswer = false;
  std::string jahrgang;

 private:
  TListenDruckUmgebung old_;
  TDruckformate saved_;
};

}  // namespace

TEST_F(PrintDialogs, StudentListOffersTheWorkingYearGroupAndNeedsASelection) {
  TListendruckDlg dialog;
  dialog.Activate();
  // Q1 comes from Optionen.Jahrgang, which the fixture sets. The box offers all classes of the
  // plan, while the student list holds just those of the chosen one.
  EXPECT_EQ(dialog.cbxJahrgang->currentText(), "Q1");
  EXPECT_EQ(dialog.cbxJahrgang->count(), plan->Klassen().Count());
  EXPECT_EQ(dialog.lbxSchueler->count(), plan->GetJahrgang()->Schueler.Count());
  EXPECT_EQ(dialog.lbxSchueler->item(0)->text().toStdString(),
            plan->GetJahrgang()->Schueler[0]->GetName());
  EXPECT_FALSE(dialog.btnDrucken->isEnabled());
  EXPECT_FALSE(dialog.btnVorschau->isEnabled());
  dialog.btnAlle->click();
  EXPECT_TRUE(dialog.btnDrucken->isEnabled());
  // Printing asks the print dialog before building; cancelled, nothing more happens.
  dialog.Run(false);
  EXPECT_EQ(printDialogs, 1);
  // Entries of the box stand in the order of Klassen(), so index 0 has to refill the list with the
  // first class's students.
  dialog.cbxJahrgang->setCurrentIndex(0);
  EXPECT_EQ(dialog.lbxSchueler->count(), plan->Klassen()[0]->Schueler.Count());
}

TEST_F(PrintDialogs, CourseListSwitchesBetweenCoursesAndSubjects) {
  TKurselistendruckDlg dialog;
  dialog.Activate();
  EXPECT_EQ(dialog.lblListe->text(), "Kurseliste");
  const int courses = dialog.lbxListe->count();
  ASSERT_GT(courses, 0);
  // Course entries hold several columns in one text, separated by tabs.
  EXPECT_NE(dialog.lbxListe->item(0)->text().indexOf('\t'), -1);
  // Ticking the box refills the list and changes both captions. The subject list must be shorter
  // than the course list, and the print button must be off because the refilled list has no
  // selection yet.
  dialog.cbxFaecher->setChecked(true);
  EXPECT_EQ(dialog.lblListe->text(), "Fächerliste ohne Kurszuordung");
  EXPECT_EQ(dialog.btnAlle->text(), "Alle Fächer markieren");
  EXPECT_GT(dialog.lbxListe->count(), 0);
  EXPECT_LT(dialog.lbxListe->count(), courses);
  EXPECT_FALSE(dialog.btnDrucken->isEnabled());
  dialog.lbxListe->item(1)->setSelected(true);
  ASSERT_EQ(dialog.SelectedItems().size(), 1u);
  // In subject mode an entry carries its Fach. The PDF test further down stays in course mode and
  // reads Veranstaltung instead.
  EXPECT_NE(dialog.SelectedItems()[0].Fach, nullptr);
  EXPECT_TRUE(dialog.btnVorschau->isEnabled());
}

TEST_F(PrintDialogs, ListFormatMarginsAreCentimetresTimesHundredTruncated) {
  TListeDruckformat format("Liste");
  TListenDruckformatDlg dialog("Liste der Kurse", format);
  EXPECT_EQ(dialog.windowTitle(), "Druckformat für \"Liste der Kurse\"");
  // Index 0 is the left margin and index 3 the bottom one. 1.57 cm is stored as 157 and 2.0 cm as
  // 200. The static_cast checks nothing at run time, so the entries of edtRand must really be
  // double spin boxes.
  static_cast<QDoubleSpinBox*>(dialog.edtRand[0])->setValue(1.57);
  static_cast<QDoubleSpinBox*>(dialog.edtRand[3])->setValue(2.0);
  dialog.cbxAusrichtung->setCurrentIndex(2);
  dialog.cbxNeueSeite->setChecked(true);
  // Store copies the controls into the format passed to the constructor. It is called directly, so
  // the dialog need not be shown or accepted.
  dialog.Store();
  EXPECT_EQ(format.Seitenraender.LinkerRand, 157);
  EXPECT_EQ(format.Seitenraender.UntererRand, 200);
  EXPECT_EQ(format.Seitenausrichtung, saQuerformat);
  EXPECT_TRUE(format.NeueSeite);
  TListenDruckformatDlg studentFormat("Schülerliste", Druckformate().Schuelerliste);
  EXPECT_TRUE(studentFormat.cbxNeueSeite->isHidden());
}

TEST_F(PrintDialogs, TimetableDialogListsStudentFormatsAndKeepsTheYearGroup) {
  // This format keeps the default Typ and must not be offered. The two student formats are added
  // in the order B, A, so finding A at index 0 shows that the box sorts by name.
  TPlanDruckformat* klassen = Druckformate().Stundenplaene.Add();
  klassen->Name = "Klassenplan";
  TPlanDruckformat* b = Druckformate().Stundenplaene.Add();
  b->Name = "Schüler B";
  b->Typ = dftSchuelerplan;
  TPlanDruckformat* a = Druckformate().Stundenplaene.Add();
  a->Name = "Schüler A";
  a->Typ = dftSchuelerplan;
  TSchuelerplanDruckenDlg dialog;
  dialog.Activate();
  ASSERT_EQ(dialog.cbxDruckformat->count(), 2);
  EXPECT_EQ(dialog.cbxDruckformat->itemText(0), "Schüler A");
  // Compares addresses: the dialog hands out the format held in Druckformate, not a copy of it.
  EXPECT_EQ(dialog.SelectedFormat(), a);
  EXPECT_FALSE(dialog.btnDrucken->isEnabled());
  dialog.lbxSchueler->item(0)->setSelected(true);
  EXPECT_TRUE(dialog.btnVorschau->isEnabled());
  // The year group is changed and the dialog then left without printing. The choice must still
  // reach the setJahrgang callback, which the fixture records in jahrgang.
  dialog.cbxJahrgang->setCurrentIndex(0);
  dialog.reject();
  EXPECT_EQ(jahrgang, plan->Klassen()[0]->Kuerzel);
}

TEST_F(PrintDialogs, TimetableDialogWithoutAFormatSaysWhyItCannotPrint) {
  Druckformate().Stundenplaene.Clear();
  TSchuelerplanDruckenDlg dialog;
  dialog.Activate();
  EXPECT_EQ(dialog.cbxDruckformat->count(), 0);
  // The dialog is never shown, so isVisible would be false for each of its widgets. isVisibleTo
  // asks whether the label would appear if the dialog did.
  EXPECT_TRUE(dialog.lblKeinFormat->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.btnDrucken->isEnabled());
  // The buttons depend on the selection alone, even with no format to print with. The click on
  // print then has to end in the message, before the print dialog is asked for, hence printDialogs
  // stays 0.
  dialog.btnAlle->click();
  EXPECT_TRUE(dialog.btnDrucken->isEnabled());
  EXPECT_TRUE(dialog.btnVorschau->isEnabled());
  dialog.btnDrucken->click();
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes()[0].text, msg::KeinSchuelerplanFormat);
  EXPECT_EQ(printDialogs, 0);
  EXPECT_EQ(dialog.result(), 0);  // still open
}

// Every print dialog that lists formats of a kind finds one in the file the installation
// ships, and the student timetable it prints shows whole day names and cell texts that fit.
TEST_F(PrintDialogs, ShippedFormatFilePrintsStudentTimetables) {
  // Loaded into a local object first and then moved into the global formats. This has to happen
  // before the dialog is activated, as it fills its box from them.
  TDruckformate shipped;
  ASSERT_TRUE(shipped.LoadFromFile(TESSERA_SHIPPED_FORMATS));
  Druckformate() = std::move(shipped);
  TSchuelerplanDruckenDlg dialog;
  dialog.Activate();
  ASSERT_GT(dialog.cbxDruckformat->count(), 0);
  EXPECT_FALSE(dialog.lblKeinFormat->isVisibleTo(&dialog));
  TPlanDruckformat& format = *dialog.SelectedFormat();

  TKlasse* q1 = plan->GetJahrgang();
  ASSERT_NE(q1, nullptr);
  // Builds the document directly, without any dialog. The pages are only recorded in Output, so
  // the test can look at the drawing operations themselves; one student must give exactly one
  // page.
  TSchuelerPlanDruckenModul job(format, "");
  job.BuildDocument({q1->Schueler[0]}, "");
  ASSERT_EQ(job.Output.Metafiles().GetCount(), 1);
  const TlumenPage& page = *job.Output.Metafiles().Get(0);
  const std::vector<std::string> texts = page.Texts();
  // Looks for a whole text, not a part of one, so a day name that was shortened or split to fit
  // its column counts as missing.
  auto drawn = [&](const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  for (const char* day : {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag"})
    EXPECT_TRUE(drawn(day)) << day;
  ASSERT_GT(job.GridOutput.Cells.Count(), 0);
  // Data is a std::any, and the cast needs exactly the type TTermin*; with any other content
  // std::any_cast throws and the test fails.
  TTermin& lesson = *std::any_cast<TTermin*>(job.GridOutput.Cells.Items(0).Data);
  int fields = 0;
  // Fields that are empty for this lesson are skipped. The count afterwards demands at least three
  // filled ones, so the loop cannot pass by checking nothing.
  for (const TTerminAngabe a : {taFachKuerzel, taFachLangname, taLehrerKuerzel, taRaumKuerzel}) {
    const std::string text = GetTerminAngabe(lesson, a);
    if (text.empty()) continue;
    ++fields;
    EXPECT_TRUE(drawn(text)) << text;
  }
  EXPECT_GE(fields, 3);
  for (const TlumenPageOp& op : page.Ops) {
    if (op.Kind == TlumenOpKind::Text)
      EXPECT_LE(job.Output.TextWidth(op.Text, op.Layout), op.Rect.Right - op.Rect.Left) << op.Text;
  }
}

// Adds real output to the dialog fixture: the base constructor has already set up programm, and
// the printer's output is then directed to a file in a temporary directory that belongs to this
// test.
class PrintedPdf : public PrintDialogs {
 protected:
  // The start-up's printers, with the file fixed so that the print dialog is all a test answers.
  PrintedPdf() { programm.Drucker().SetOutputFileName(dir_ / "druck.pdf"); }
  std::string pdf() const { return dir_ / "druck.pdf"; }
  TempDir dir_;
};

TEST_F(PrintedPdf, CourseListPdfHasItsPagesHeadingsAndParticipants) {
  printAnswer = true;
  TKurselistendruckDlg dialog;
  dialog.Activate();
  // Two courses that have participants (a table without rows prints nothing).
  for (int i = 0, picked = 0; i < dialog.lbxListe->count() && picked < 2; ++i) {
    dialog.lbxListe->item(i)->setSelected(true);
    TTeilnehmerListe list;
    ASSERT_FALSE(dialog.SelectedItems().empty());
    GetTeilnehmerListe(*dialog.SelectedItems().back().Veranstaltung, list);
    if (list.empty())
      dialog.lbxListe->item(i)->setSelected(false);
    else
      ++picked;
  }
  // Each course starts a new page, so two courses that fit on a page each give two pages. The
  // placeholder <Page> becomes the page number, which is why "Seite 2" is expected in the text.
  Druckformate().Kursliste.NeueSeite = true;
  Druckformate().Kursliste.Fusszeile.Text = "Seite <Page>";
  const std::vector<TKurslistenEintrag> items = dialog.SelectedItems();
  dialog.Run(false);
  EXPECT_EQ(printDialogs, 1);
  ASSERT_EQ(PageCount(pdf()), 2);
  const std::string text = PdfText(pdf());
  for (const TKurslistenEintrag& item : items)
    EXPECT_NE(text.find("Kursliste " + item.Veranstaltung->GetKursKuerzel()), std::string::npos);
  EXPECT_NE(text.find("Nachname"), std::string::npos);
  EXPECT_NE(text.find("Seite 2"), std::string::npos);
  // The last participant of the first course is looked up, which shows that the table was printed
  // to its end and not just begun.
  TTeilnehmerListe first;
  GetTeilnehmerListe(*items[0].Veranstaltung, first);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(text.find(first.back().Schueler->Nachname), std::string::npos);
}

TEST_F(PrintedPdf, StudentTimetablePdfHasOnePagePerStudentWithHeading) {
  // Built by hand instead of taken from Druckformate, so the result does not hang on stored
  // formats. The subject name, 240 by 40, fits inside the lesson cell of 250 by 80.
  TPlanDruckformat format;
  format.Typ = dftSchuelerplan;
  format.PlanLayout.Termine.Breite = 250;
  format.PlanLayout.Termine.Hoehe = 80;
  format.PlanLayout.Termine.FachLangname.Sichtbar = true;
  format.PlanLayout.Termine.FachLangname.Breite = 240;
  format.PlanLayout.Termine.FachLangname.Hoehe = 40;
  format.PlanLayout.Tage.TageLangnamen = true;
  TKlasse* q1 = plan->GetJahrgang();
  ASSERT_NE(q1, nullptr);
  // Calls the print function without its dialog. The lambda passed last approves the job, so the
  // fixture's printAnswer plays no part here.
  PrintSchuelerplaene(format, false, {q1->Schueler[0], q1->Schueler[1]}, "Bitte aufbewahren",
                      "", [](TlumenOutput&) { return true; });
  ASSERT_EQ(PageCount(pdf()), 2);
  // Both -f and -l are 1, so the name, year group and remark must stand on the first student's own
  // page.
  const std::string page1 = RunTool("pdftotext", {"-f", "1", "-l", "1", QString::fromStdString(pdf()), "-"});
  EXPECT_NE(page1.find(q1->Schueler[0]->Nachname), std::string::npos);
  EXPECT_NE(page1.find("(Q1)"), std::string::npos);
  EXPECT_NE(page1.find("Bitte aufbewahren"), std::string::npos);
  EXPECT_NE(page1.find("Montag"), std::string::npos);
}

}  // namespace tessera
