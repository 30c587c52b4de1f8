// The substitution-list dialogs offscreen: the print dialog and a real PDF of three days, the
// HTML export dialog's checks before it writes, the two format dialogs and the label dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "coverplanner/ui/bezeichnungendlg.h"
#include "coverplanner/ui/vertretungendruckendlg.h"
#include "coverplanner/ui/vertretungsformatdlg.h"
#include "coverplanner/vertretungslisten_woche.h"
#include "coverplanner/vertretungslistenformen.h"
#include "foundation/settings/kvregdata.h"
#include "support/spaltenpruefung_ui.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/tempdir.h"
#include "model/lokaleoptionen.h"
#include "planprint/druckformatemanager.h"
#include "planprint/ui/formatcontrols.h"
#include "planprint/ui/lumenpainter.h"
#include "planprint/ui/lumenqtprinter.h"
#include "planprint/ui/programmstart.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;
using vlistentest::Woche;

// Runs the command through the shell and collects its standard output in blocks of up to 4096
// bytes until fread delivers nothing more. If popen fails the result is empty; error output is not
// part of it.
std::string KommandoAusgabe(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Day 0 of a TDateTime is 30.12.1899, so day 2 is 01.01.1900. The cast drops the fraction, which
// holds the time of day.
QDate Tag(TDateTime d) { return QDate(1899, 12, 30).addDays(qint64(d)); }

// Puts the dialogs into a known week with process-wide state under control: print formats, list
// environment, format saver and clock are replaced for the test and put back afterwards. The
// environment and the saver point into this object, so they must not stay installed beyond its
// lifetime.
class ListenDialoge : public ::testing::Test {
 protected:
  ListenDialoge() {
    // A copy, so that tests may change the global formats in place.
    saved_ = Druckformate();
    // Counts the saves instead of storing the formats.
    SetDruckformateSaver([this] { ++saves; });
    TVertretungslistenUmgebung& env = VertretungslistenUmgebung();
    oldEnv_ = env;
    env.plan = &w.plan;
    env.optionen = &optionen;
    env.storage = nullptr;
    env.planFileName = "/plaene/Lindenhain.tsr";
    // Stands in for the system's print dialog: it counts the call and returns true, as if the user
    // had confirmed, so a test never waits for input.
    env.printDialog = [this](TlumenOutput&) {
      ++printDialogs;
      return true;
    };
    // Monday plus 0.3 days is 07:12 in the morning. With the clock fixed there, today is w.mo and
    // tomorrow is w.di in the dialogs.
    zeitlib::SetUhr(w.mo + 0.3);
  }
  // The body runs before the members are destroyed, so the environment lets go of w and optionen
  // while they still exist. The counting saver holds this and has to be replaced here as well.
  ~ListenDialoge() override {
    zeitlib::ResetUhr();
    VertretungslistenUmgebung() = oldEnv_;
    Druckformate() = std::move(saved_);
    SetDruckformateSaver([] { Druckformate().Save(); });
  }
  Woche w;
  // Declared before optionen, which is built on it; members are destroyed in reverse order, so the
  // registry is still there when the options go.
  std::unique_ptr<Registry> registry = Registry::InMemory();
  TOptLokal optionen{*registry};
  ScriptedUserServices ui;
  TProgrammStart programm{"", &ui};
  int saves = 0, printDialogs = 0;

 private:
  TDruckformate saved_;
  TVertretungslistenUmgebung oldEnv_;
};

}  // namespace

TEST_F(ListenDialoge, PrintDialogFillsItsBoxesAndKeepsTheDatesInOrder) {
  optionen.VPlanDefaultDruckformat = laKlassenvertretungen;
  TVertretungenDruckenDlg dialog;
  dialog.Activate();
  EXPECT_EQ(dialog.cbxDruckformat->count(), 6);
  EXPECT_EQ(dialog.cbxDruckformat->currentIndex(), int(laKlassenvertretungen));
  EXPECT_EQ(dialog.VonDatum(), w.mo);
  // Lists 2 and 3 filter by class, the others by teacher.
  ASSERT_EQ(dialog.cbxFilter->count(), 4);
  EXPECT_EQ(dialog.cbxFilter->itemText(0), "*");
  EXPECT_EQ(dialog.cbxFilter->itemText(2), "10a");
  // Changing the list has to refill the filter box, not just keep the entries made for classes.
  dialog.cbxDruckformat->setCurrentIndex(laLehrervertretungen);
  ASSERT_EQ(dialog.cbxFilter->count(), 5);
  EXPECT_EQ(dialog.cbxFilter->itemText(1), "MUE");
  EXPECT_FALSE(dialog.cbxAbteilung->isEnabled());
  dialog.cbnNurAbteilung->setChecked(true);
  EXPECT_TRUE(dialog.cbxAbteilung->isEnabled());
  EXPECT_EQ(dialog.Abteilung(), nullptr);  // the plan has none

  EXPECT_FALSE(dialog.btnZurueck->isEnabled());
  // The arrow buttons move the end date. Two steps forward reach Wednesday, so it began on Monday,
  // the same day as the start; one step back gives Tuesday.
  dialog.btnVor->click();
  dialog.btnVor->click();
  EXPECT_EQ(dialog.BisDatum(), w.mi);
  dialog.btnZurueck->click();
  EXPECT_EQ(dialog.BisDatum(), w.di);
  // Friday lies after the current end, Tuesday, so the end date is pulled along. Moving the start
  // back to Tuesday with the next button leaves the end on Friday, since the order is still right.
  dialog.edtVonDatum->setDate(Tag(w.mo + 4));
  EXPECT_EQ(dialog.BisDatum(), w.mo + 4);
  dialog.btnMorgen->click();
  EXPECT_EQ(dialog.VonDatum(), w.di);
  EXPECT_EQ(dialog.BisDatum(), w.mo + 4);
  // The chosen list goes into the options even when the dialog is cancelled.
  dialog.reject();
  EXPECT_EQ(optionen.VPlanDefaultDruckformat, int(laLehrervertretungen));
}

TEST_F(ListenDialoge, BothDialogsKeepTheirChoiceInOneSettingsSection) {
  TkvRegData data(registry.get());
  data.RootKey = rkCurrentUser;
  data.SetRootPath("Software\\Tessera\\Test");
  TkvStorage storage;
  storage.SetStorageData(&data);
  // The storage works on data, which works on the in-memory registry, so both dialogs write to and
  // read from the same place without touching real settings.
  VertretungslistenUmgebung().storage = &storage;
  {
    TVertretungenDruckenDlg dialog;
    dialog.Activate();
    dialog.SetVonDatum(w.di);
    dialog.SetBisDatum(w.mi);
    dialog.edtBemerkung->setPlainText("Aushang");
    dialog.cbxFilter->setCurrentText("KRA");
    // Leaving by reject() is enough to store dates, remark and filter; the export dialog below
    // must pick up all four.
    dialog.reject();
  }
  TVertretungenHTMLExportDlg html;
  html.Activate();
  EXPECT_EQ(html.VonDatum(), w.di);
  EXPECT_EQ(html.BisDatum(), w.mi);
  EXPECT_EQ(html.edtBemerkung->toPlainText(), "Aushang");
  EXPECT_EQ(html.Filter(), "KRA");
  // The storage is a local of this test, so the environment has to drop it before the test
  // returns. The html dialog is destroyed after this line and finds no storage any more.
  VertretungslistenUmgebung().storage = nullptr;
}

TEST_F(ListenDialoge, PrintingThreeDaysGivesAPdfWithTheRecords) {
  TempDir dir;
  TQtTextMeasurer measurer;
  // Install returns the previous measurer, which is put back below. Measurer and printer system
  // are locals, so neither may stay installed past the end of the test.
  const TlumenTextMeasurer* oldMeasurer = InstallTextMeasurer(&measurer);
  TQtPrinterSystem printers;
  printers.SetOutputFileName(dir / "liste.pdf");
  TlumenPrinterSystem* oldPrinters = InstallPrinterSystem(&printers);
  // Starts a new page for each day, so Monday to Wednesday must give three pages.
  Druckformate().Tagesvertretungen.NeueSeite = true;
  // The placeholder is replaced by the page number while printing; the search for "Seite 3" in the
  // text below relies on it.
  Druckformate().Tagesvertretungen.Fusszeile.Text = "Seite <Page>";
  {
    TVertretungenDruckenDlg dialog;
    dialog.Activate();
    dialog.cbxDruckformat->setCurrentIndex(laTagesvertretungen);
    dialog.SetBisDatum(w.mi);
    dialog.edtBemerkung->setPlainText("Aushang Lehrerzimmer");
    dialog.btnPrint->click();
  }
  // Restored only after the inner block has destroyed the dialog, so it keeps the printer and
  // measurer it worked with to its end.
  InstallPrinterSystem(oldPrinters);
  InstallTextMeasurer(oldMeasurer);
  EXPECT_EQ(printDialogs, 1);
  // Needs the pdfinfo and pdftotext programs on the search path. The quotes keep a path with
  // spaces together in the shell.
  const std::string info = KommandoAusgabe("pdfinfo '" + (dir / "liste.pdf") + "'");
  const auto pages = info.find("Pages:");
  // If the tool is absent or the PDF was not written, the output has no such line. The test stops
  // here, before npos could be used as a position.
  ASSERT_NE(pages, std::string::npos) << info;
  // Skips the six characters of "Pages:"; stoi passes over the blanks that follow.
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 3) << info;
  // With -layout words on one line stay side by side, which the longer search strings need; the
  // final dash sends the text to standard output.
  const std::string text = KommandoAusgabe("pdftotext -layout '" + (dir / "liste.pdf") + "' -");
  for (const char* s : {"Montag 07.09.2026", "Dienstag 08.09.2026", "Mittwoch 09.09.2026",
                        "Aushang Lehrerzimmer", "verschoben auf Di 6", "Raumänderung",
                        "Fehlende Klassen: 10a ( 1- 3), ( 5- 5)", "Seite 3", "Wandertag der 10a"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

TEST_F(ListenDialoge, PreviewShowsThePagesWithoutThePrintDialog) {
  int previews = 0, pages = 0;
  // The handler captures local counters by reference, so the old handler is put back before they
  // go out of scope. The job's metafiles are counted as its pages.
  TlumenPreviewHandler oldPreview = SetPreviewHandler([&](TlumenOutput& job) {
    ++previews;
    pages = job.Metafiles().GetCount();
    return false;
  });
  Druckformate().Tagesvertretungen.NeueSeite = true;
  {
    TVertretungenDruckenDlg dialog;
    dialog.Activate();
    dialog.cbxDruckformat->setCurrentIndex(laTagesvertretungen);
    dialog.SetBisDatum(w.mi);
    dialog.btnPreview->click();
  }
  SetPreviewHandler(std::move(oldPreview));
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(pages, 3) << "a page a day";
  EXPECT_EQ(printDialogs, 0);
}

TEST_F(ListenDialoge, FolderButtonTakesTheChosenFolderAndKeepsItOnCancel) {
  optionen.VPlanHtmlOrdner = "/srv/aushang";
  std::vector<std::string> offered;
  std::string answer = "/srv/neu";
  // Holds answer by reference, so changing the variable between clicks changes what the next call
  // returns. An empty string stands for a cancelled choice.
  VertretungslistenUmgebung().chooseFolder = [&](QWidget*, const std::string& current) {
    offered.push_back(current);
    return answer;
  };
  TVertretungenHTMLExportDlg dialog;
  dialog.Activate();
  dialog.btnHtmlOrdner->click();
  answer.clear();  // cancelled
  dialog.btnHtmlOrdner->click();
  // The second call was offered the folder chosen first, so the button starts from the text in the
  // field and not from the stored option.
  EXPECT_EQ(offered, (std::vector<std::string>{"/srv/aushang", "/srv/neu"}));
  EXPECT_EQ(dialog.edtHtmlOrdner->text(), "/srv/neu");
}

TEST_F(ListenDialoge, HtmlExportChecksFolderAndIndexBeforeWriting) {
  TempDir dir;
  // Both levels are absent, so creating the folder means creating its parent as well.
  optionen.VPlanHtmlOrdner = dir / "neu/unter";
  TVertretungenHTMLExportDlg dialog;
  dialog.Activate();
  EXPECT_EQ(dialog.tabs->currentIndex(), 0);
  dialog.cbxDruckformat->setCurrentIndex(laTagesvertretungen);
  EXPECT_TRUE(dialog.cbxHeuteMorgen->isEnabled());
  EXPECT_EQ(dialog.edtHtmlIndexDatei->text(), "index.html");
  EXPECT_TRUE(dialog.btnOK->isEnabled());
  // A folder that does not exist: No keeps the dialog open and writes nothing.
  ui.AnswerButton(idNo);
  // Ausfuehren() reports whether the export was carried out. The first check asks about the absent
  // folder, and No ends the run there.
  EXPECT_FALSE(dialog.Ausfuehren());
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].caption, "Frage");
  EXPECT_EQ(ui.MessageBoxes()[0].defaultButton, 2);
  EXPECT_EQ(ui.MessageBoxes()[0].text,
            "Ordner \"" + (dir / "neu/unter") + "\" existiert nicht. Soll er angelegt werden?");
  // Looks at the upper level, so even a half-created path would be noticed.
  EXPECT_FALSE(fs::exists(dir / "neu"));
  // An index name with a folder is refused.
  ui.Clear();
  ui.AnswerButton(idYes);
  dialog.edtHtmlIndexDatei->setText("../index.html");
  // The folder question comes before the check of the index name. With Yes the folder is created,
  // then the name is refused: hence two messages, and a folder that exists but is empty.
  EXPECT_FALSE(dialog.Ausfuehren());
  ASSERT_EQ(ui.MessageBoxes().size(), 2u);
  EXPECT_EQ(ui.MessageBoxes()[1].text, "Bei Index nur Dateiangabe ohne Pfad zulässig.");
  EXPECT_EQ(ui.MessageBoxes()[1].caption, "Fehler");
  EXPECT_TRUE(fs::is_directory(dir / "neu/unter"));
  EXPECT_TRUE(fs::is_empty(dir / "neu/unter"));
  // Then the export runs and the options keep the choice.
  dialog.edtHtmlIndexDatei->setText("aushang.html");
  dialog.SetBisDatum(w.mi);
  ui.Clear();
  // The folder exists from the previous attempt, so no question is asked and no answer has to be
  // prepared.
  EXPECT_TRUE(dialog.Ausfuehren());
  EXPECT_TRUE(ui.MessageBoxes().empty());
  EXPECT_TRUE(fs::exists(dir / "neu/unter/aushang.html"));
  EXPECT_TRUE(fs::exists(dir / "neu/unter/V_TS_003_1.html"));
  EXPECT_EQ(optionen.HtmlVIndexDatei, "aushang.html");
  dialog.edtHtmlOrdner->clear();
  EXPECT_FALSE(dialog.btnOK->isEnabled());
  // The today/tomorrow box was enabled for the day list above and must go off when the class list
  // is chosen.
  dialog.cbxDruckformat->setCurrentIndex(laKlassenvertretungen);
  EXPECT_FALSE(dialog.cbxHeuteMorgen->isEnabled());
}

TEST_F(ListenDialoge, PrintFormatDialogStoresMarginsOnlyOnOk) {
  TVListeDruckformat format("Aushang");
  {
    TVertretungsDruckformatDlg dialog(format);
    EXPECT_EQ(dialog.windowTitle(), "Druckformat \"Aushang\"");
    // Qt reads a single & in a tab label as a shortcut mark, so a visible one is written twice,
    // and tabText() returns it that way.
    EXPECT_EQ(dialog.tabs->tabText(3), "Kopfzeile && Fußzeile");
    static_cast<QDoubleSpinBox*>(dialog.edtSeitenrand[0])->setValue(1.5);
    static_cast<QDoubleSpinBox*>(dialog.edtSeitenrand[3])->setValue(1.15);
    // The rows of the column list follow the enum, so an enum value serves as row number.
    dialog.spalten.lbxSpalten->item(vesVLehrer)->setCheckState(Qt::Unchecked);
    dialog.cbxNeueSeite->setChecked(true);
    dialog.reject();
  }
  // A newly made format supplies the expected margin, so the test does not depend on the default's
  // actual number.
  EXPECT_EQ(format.Seitenraender.LinkerRand, TVListeDruckformat("x").Seitenraender.LinkerRand);
  EXPECT_FALSE(format.NeueSeite);
  {
    TVertretungsDruckformatDlg dialog(format);
    // Says that field and box agree: enabled exactly when ticked. It holds for either starting
    // state; the lines after it then test the unticked case.
    EXPECT_FALSE(dialog.fehlende.edtFehlendeLehrer->isEnabled() !=
                 dialog.fehlende.cbxFehlendeLehrer->isChecked());
    dialog.fehlende.cbxFehlendeLehrer->setChecked(false);
    EXPECT_FALSE(dialog.fehlende.edtFehlendeLehrer->isEnabled());
    static_cast<QDoubleSpinBox*>(dialog.edtSeitenrand[0])->setValue(1.5);
    static_cast<QDoubleSpinBox*>(dialog.edtSeitenrand[3])->setValue(1.15);
    dialog.spalten.lbxSpalten->item(vesVLehrer)->setCheckState(Qt::Unchecked);
    dialog.spalten.cbxInhaltLehrer->setCurrentIndex(ihName);
    dialog.edtName->setText("Aushang Halle");
    // Writes the controls into the format directly, without a click on OK.
    dialog.Store();
  }
  EXPECT_EQ(format.Seitenraender.LinkerRand, 150);
  // The format keeps hundredths of the value shown, as whole numbers. 1.15 * 100 is slightly below
  // 115 in floating point, so cutting off the fraction would give 114; the conversion has to
  // round.
  EXPECT_EQ(format.Seitenraender.UntererRand, 115);
  EXPECT_FALSE(InSet(format.Spalten, vesVLehrer));
  // Unticking one column must leave the others in the set.
  EXPECT_TRUE(InSet(format.Spalten, vesInfo));
  EXPECT_EQ(format.InhaltLehrer, ihName);
  EXPECT_FALSE(format.FehlendeLehrerAnzeigen);
  // A new dialog checks the way back, 150 to 1.5, and takes its title from the stored name.
  TVertretungsDruckformatDlg again(format);
  EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox*>(again.edtSeitenrand[0])->value(), 1.5);
  EXPECT_EQ(again.windowTitle(), "Druckformat \"Aushang Halle\"");
}

TEST_F(ListenDialoge, HtmlFormatDialogSplitsAndHidesTheAbsentTabWhereUnused) {
  // A reference to the global format, which Store() changes in place; the fixture puts the formats
  // back afterwards.
  TVertretungsHTMLformat& klassen = Druckformate().HTMLKlassenvertretungen;
  klassen.MaxVZeilen = 14;
  klassen.AufteilungAufBildschirme = true;
  TVertretungsHTMLformatDlg dialog(klassen);
  EXPECT_EQ(dialog.windowTitle(), "HTML-Format \"Klassenvertretungen\"");
  EXPECT_FALSE(dialog.tabs->isTabVisible(dialog.tabs->indexOf(dialog.zusatzinfos)));
  EXPECT_TRUE(dialog.edtMaxVZeilen->isEnabled());
  dialog.cbxAufteilungAufBildschirme->setChecked(false);
  EXPECT_FALSE(dialog.edtMaxVZeilen->isEnabled());
  EXPECT_FALSE(dialog.edtMaxVZeilenDelay->isEnabled());
  dialog.Store();
  // The limit was disabled when stored, yet keeps its 14, so switching the split on again brings
  // the old number back.
  EXPECT_EQ(klassen.MaxVZeilen, 14);
  EXPECT_FALSE(klassen.AufteilungAufBildschirme);
  // Of these three formats only the teacher list hides the tab, as the class list did above; the
  // other two show it.
  for (TVertretungsHTMLformat* f :
       {&Druckformate().HTMLLehrervertretungen, &Druckformate().HTMLTagesvertretungen,
        &Druckformate().HTMLVertretungslehrer}) {
    TVertretungsHTMLformatDlg d(*f);
    EXPECT_EQ(d.tabs->isTabVisible(d.tabs->indexOf(d.zusatzinfos)),
              f != &Druckformate().HTMLLehrervertretungen)
        << f->Name;
  }
}

TEST_F(ListenDialoge, ManagerRenamesTheLineOnOkOnly) {
  // The callback below holds this by reference, so one manager can play a cancelled edit first and
  // a confirmed one later.
  bool confirm = false;
  DruckformateManager manager(
      Druckformate(),
      {.aenderungsliste =
           [&](TVListeDruckformat& f) {
             TVertretungsDruckformatDlg dialog(f);
             dialog.edtName->setText("Aushang Halle");
             if (confirm) dialog.Store();
             return confirm;
           },
       .htmlAenderungsliste = {}},
      [] {});
  manager.Fill();
  const auto& lines = manager.Lines(FormatList::Aenderungslisten);
  int line = -1;
  // Finds the line by the address of its format, because the text is what the edit changes.
  for (int i = 0; i < int(lines.size()); ++i)
    if (lines[std::size_t(i)].format == &Druckformate().Vertretungslehrer) line = i;
  ASSERT_GE(line, 0);
  // The new name was typed but not stored. Returning false must leave both the format and its line
  // as they were, so the same line number can be used again below.
  EXPECT_FALSE(manager.Edit(FormatList::Aenderungslisten, line));
  EXPECT_EQ(Druckformate().Vertretungslehrer.Name, "Vertretungslehrer");
  confirm = true;
  EXPECT_TRUE(manager.Edit(FormatList::Aenderungslisten, line));
  bool found = false;
  // Fill() is not called again after the edit, so Edit() itself must have brought the line's text
  // up to date.
  for (const FormatLine& l : manager.Lines(FormatList::Aenderungslisten))
    found |= l.text == "Aushang Halle" && l.format == &Druckformate().Vertretungslehrer;
  EXPECT_TRUE(found);
}

TEST_F(ListenDialoge, LabelDialogResetsToTheDefaultWordsAndTellsTheWindows) {
  // Gives row 2 a word of its own, so the grid has a difference between default and replacement to
  // show, and the reset has something to undo.
  w.e.Bezeichnungen[2] = "Lehrkraft";
  int notices = 0;
  {
    TBezeichnungenAnpassenDialog dialog(w.e, [&] { ++notices; });
    ASSERT_EQ(dialog.Grid->rowCount(), 18);
    using S = TBezeichnungSpalte;
    const auto& spalten = BezeichnungSpalten();
    // Compares row 2 with the expected title, alignment and text for each column, named by its key
    // rather than by position.
    test::PruefeSpalten(spalten,
                        std::map<S, test::Spaltenwert>{{S::Vorgabe, {"Ersetze", TAusrichtung::Links, "Lehrer"}},
                                                       {S::Ersatz, {"durch", TAusrichtung::Links, "Lehrkraft"}}},
                        test::TabellenAnsicht(*dialog.Grid, 2));
    // Looked up from the table of columns, so the checks below still fit if the columns change
    // places.
    const int vorgabe = SpaltenIndex(spalten, S::Vorgabe), ersatz = SpaltenIndex(spalten, S::Ersatz);
    // Only the word typed in can be edited or selected.
    EXPECT_EQ(dialog.Grid->item(2, vorgabe)->flags(), Qt::ItemIsEnabled);
    EXPECT_TRUE(dialog.Grid->item(2, ersatz)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(dialog.Grid->currentColumn(), ersatz);
    // Typed and then cancelled: the word must not reach w.e, and the callback must not run.
    dialog.Grid->item(0, ersatz)->setText("Lerngruppe");
    dialog.reject();
  }
  EXPECT_EQ(w.e.Bezeichnungen[0], "Klasse");
  EXPECT_EQ(notices, 0);
  TBezeichnungenAnpassenDialog dialog(w.e, [&] { ++notices; });
  dialog.btnZuruecksetzen->click();
  dialog.accept();
  // One call for the whole dialog, although the reset covers all rows.
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(w.e.Bezeichnungen[2], "Lehrer");
  EXPECT_EQ(w.e.Bezeichnungen[3], "Lehrer (Pl)");
  EXPECT_EQ(w.e.Bezeichnungen[9], "Schüler (Pl)");
  EXPECT_EQ(w.e.Bezeichnungen[17], "VRaum");
}

}  // namespace tessera
