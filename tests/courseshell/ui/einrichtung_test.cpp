// The plan set-up dialogs offscreen: clearing IDs through the main window's command, and the
// time-grid preset.
#include <QCheckBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QListWidget>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>

#include "support/spaltenpruefung_ui.h"
#include "appfenster_fixture.h"
#include "courseshell/ui/dialogeigenschaften.h"
#include "courseshell/ui/dialogimportsv.h"
#include "courseshell/ui/dialogidloeschen.h"
#include "courseshell/ui/dialogoptionen.h"
#include "courseshell/ui/dialogschluessel.h"
#include "courseshell/schluesselverz.h"
#include "foundation/ui/datagrid.h"
#include "model/schluessel.h"
#include "courseshell/ui/dialogzeitraster.h"
#include "courseshell/ui/dialogzeitrahmen.h"
#include "courseshell/ui/planerhost.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

// Starts with the plan that StartupMessage loads and gives teachers and classes two different IDs,
// 7 and 8. A test can then tell which group a command has touched, and neither number equals -1,
// the value of a cleared ID.
class EinrichtungTest : public AppFensterTest {
 protected:
  void SetUp() override {
    window->StartupMessage();
    for (TStammdatum* t : datei.GetPlan().Lehrer()) t->ID = 7;
    for (TStammdatum* k : datei.GetPlan().Klassen()) k->ID = 8;
    // Reset last, so that a true flag in a test comes from the command under test and not from
    // this preparation.
    datei.Modified = false;
  }
};

// Runs the command twice, first cancelled and then confirmed. The tick is set both times, so only
// the button that closes the dialog makes the difference.
TEST_F(EinrichtungTest, IdClearingNeedsATickAndOnlyOkClearsAndMarksThePlan) {
  QAction* command = Befehl("cmdExtrasIDsLoeschen");
  ASSERT_TRUE(command->isEnabled());
  // A step plays the user for one dialog and returns its result. It has to be queued before the
  // trigger, because the dialog opens and closes inside that call.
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
  // Only the teacher box was ticked, so the classes keep the 8 from SetUp.
  EXPECT_EQ(datei.GetPlan().Klassen()[0]->ID, 8);
  EXPECT_TRUE(datei.Modified);
}

TEST_F(EinrichtungTest, PropertiesOkStoresTitleAndCommentCancelNothing) {
  QAction* command = Befehl("cmdDateiEigenschaften");
  ASSERT_TRUE(command->isEnabled());
  // A copy, not a reference: a reference would follow the plan and the comparison after the cancel
  // could never fail.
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
  // The comment is stored line by line, so the line break in the typed text separates two entries
  // and is not kept in either.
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

// The substitution planner's side: a host that records its change notices.
struct RecordingHost : TPlanerHost {
  RecordingHost() : optionen(TheRegistry()) { datei.NewPlan(); }
  // Senders are kept in call order, null included. A test can thus check how many notices came and
  // whether a dialog named a sender.
  void DatenGeaendert(QObject* sender) override { notices.push_back(sender); }
  void OpenBeispieldatei() override {}
  void CloseAllMDIChildren() override {}
  // The dialogs built on this host get a null settings store and have to work without one.
  TkvStorage* SettingsStore() override { return nullptr; }
  TPlandatei& Plandatei() override { return datei; }
  TOptLokal& Optionen() override { return optionen; }
  TPlandatei datei;
  TOptLokal optionen;
  std::vector<QObject*> notices;
};

// The dialog writes edits straight into the plan's properties while it is open, so Cancel has to
// put the old values back. The first part checks this; the second checks that OK refuses bad dates
// and sends a single notice once they are right.
TEST(ZeitrahmenDialog, LiveEditsCancelAndTheDateChecksOfOk) {
  TestScope scope;
  RecordingHost host;
  TEigenschaft& e = host.datei.GetPlan().Eigenschaft();
  e.SetRaster45Minuten();
  e.ZeitraumVon = e.GueltigVon = zeitlib::EncodeDate(2026, 8, 10);
  e.ZeitraumBis = e.GueltigBis = zeitlib::EncodeDate(2027, 6, 25);
  // Remembered before the dialog opens, since the edit below changes StdProTag at once.
  const int positionen = e.StdProTag;
  {
    TZeitrahmenDialog d(host);
    ASSERT_EQ(d.grdPositionen->rowCount(), positionen);
    EXPECT_EQ(d.grdPositionen->item(0, 1)->text(), "08:00");
    // Fewer positions when the field is left; week 15 is row 1, column 0.
    d.edtPositionen->setValue(6);
    // setValue alone does not emit editingFinished, which Qt sends when the user leaves the field
    // or presses Enter, so the test emits it.
    emit d.edtPositionen->editingFinished();
    EXPECT_EQ(e.StdProTag, 6);
    EXPECT_EQ(d.grdPositionen->rowCount(), 6);
    // The click switches an active week off, and the X in the cell marks the inactive state.
    emit d.grdWochen->cellClicked(1, 0);
    EXPECT_FALSE(e.IsWocheAktiv(15));
    EXPECT_EQ(d.grdWochen->item(1, 0)->text(), "X");
    // A time that is no time shows the old value again.
    d.grdPositionen->item(1, 1)->setText("9:99");
    // 99 minutes is out of range, so the cell returns to the second position's start: 08:00 plus
    // 45 minutes.
    EXPECT_EQ(d.grdPositionen->item(1, 1)->text(), "08:45");
    // The separator: asked colour on, off again; times laid out from the first position.
    d.AskColor = [](int) { return std::optional<int>(255); };
    d.grdPositionen->setCurrentCell(0, 0);
    d.btnTrennlinie->click();
    EXPECT_EQ(e.GetTrennlinie(0), 255);
    EXPECT_EQ(d.grdPositionen->item(0, 5)->text(), "X");
    d.btnTrennlinie->click();
    // The same button removes the line it has set; 0 is the stored value for no line.
    EXPECT_EQ(e.GetTrennlinie(0), 0);
    d.btnZeitenVorbesetzen->click();
    // Starts are minutes since midnight. Position 5 is the sixth, so five lengths of 45 minutes
    // follow 08:00: 480 + 225 = 705, which is 11:45 with no breaks in between.
    EXPECT_EQ(e.GetPositionStart(5), 8 * 60 + 5 * 45);
    d.btnAbbrechen->click();
  }
  EXPECT_EQ(e.StdProTag, positionen);
  // 585 minutes is 09:45. The gapless layout would have given 480 + 90 = 570, or 09:30, so this
  // value shows that Cancel also restored the start times with their 15-minute gap.
  EXPECT_EQ(e.GetPositionStart(2), 9 * 60 + 45);
  EXPECT_TRUE(e.IsWocheAktiv(15));
  EXPECT_TRUE(host.notices.empty());

  TZeitrahmenDialog d(host);
  // 1 August 2026 lies before the plan's start on 10 August 2026, so OK must not accept it.
  d.edtPlanBis->setDate(QDate(2026, 8, 1));
  d.btnOK->click();
  EXPECT_EQ(scope.services.MessageBoxes().size(), 2u);
  EXPECT_NE(d.result(), QDialog::Accepted);  // stays open
  EXPECT_TRUE(host.notices.empty());
  // The new end lies after both the start and the end of validity on 25 June 2027, so the same
  // dialog can now be accepted.
  d.edtPlanBis->setDate(QDate(2027, 7, 31));
  d.edtDauer->setValue(50);
  d.btnOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(e.MinutenProStd, 50);
  EXPECT_EQ(e.ZeitraumBis, zeitlib::EncodeDate(2027, 7, 31));
  // The refused attempt added nothing; the accepted one sent one notice, with a null sender.
  EXPECT_EQ(host.notices, (std::vector<QObject*>{nullptr}));
}

// Opens one directory from the selection list, adds an entry and returns to the list. It then
// compares the colour column with that of another directory, because the dialog shows this column
// for some directories only.
TEST(SchluesselVerzDialog, CourseKindsLockedColourColumnAndCountsAfterClosing) {
  TestScope scope;
  RecordingHost host;
  TSchluessel& s = host.datei.GetPlan().SchluesselVerzeichnisse();
  s.SetDefaults();
  ScriptedDialogs dialogs;
  TSchluesselVerzAuswahlDialog list(host);
  ASSERT_EQ(list.lstVerzeichnisse->count(), 19);
  EXPECT_FALSE(list.btnBearbeiten->isEnabled());
  EXPECT_FALSE(list.btnImportieren->isEnabled());
  const int arten = s.Unterrichtsarten().Count();
  // The step below visits rows 0 to 3, so at least four entries must exist.
  ASSERT_GE(arten, 4);
  dialogs.steps.push_back([](QDialog& d) {
    auto& v = dynamic_cast<TSchluesselVerzDialog&>(d);
    EXPECT_EQ(v.windowTitle(), "Unterrichtsarten");
    TDataGrid& g = *v.grdSchluessel;
    EXPECT_TRUE(g.isColumnHidden(g.ColumnIndex("colFarbe")));
    for (int row = 0; row < 4; ++row) {
      g.setCurrentIndex(g.model()->index(row, 0));
      // Rows 0 to 2 are locked against inserting and deleting. From row 3 on both are allowed.
      EXPECT_EQ(v.btnEinfuegen->isEnabled(), row >= 3) << row;
      EXPECT_EQ(v.btnLoeschen->isEnabled(), row >= 3) << row;
    }
    // The loop has left row 3 current, where inserting is allowed; on a locked row the button
    // would be disabled and the count below would not rise.
    v.btnEinfuegen->click();
    v.btnSchliessen->click();
    return d.result();
  });
  list.lstVerzeichnisse->setCurrentRow(13);
  EXPECT_TRUE(list.btnBearbeiten->isEnabled());
  // The click runs the second dialog to its end, so the queued step has finished before the next
  // check.
  list.btnBearbeiten->click();
  EXPECT_EQ(s.Unterrichtsarten().Count(), arten + 1);
  // The list refills with the new count and no line selected; the program was told.
  EXPECT_EQ(list.lstVerzeichnisse->item(13)->text().toStdString(), SchluesselVerzZeile(s, 13));
  EXPECT_FALSE(list.btnBearbeiten->isEnabled());
  ASSERT_EQ(host.notices.size(), 1u);
  // Here the notice names a sender, whereas an import or a confirmed time frame passes null.
  EXPECT_NE(host.notices[0], nullptr);

  TSchluesselVerzDialog gruende(host, "Fehlgründe Lehrer", s.FehlgruendeLehrer());
  // The same column that is hidden for the course kinds is visible here.
  EXPECT_FALSE(gruende.grdSchluessel->isColumnHidden(gruende.grdSchluessel->ColumnIndex("colFarbe")));
}

// Guide lines are changed in the plan while the dialog is open, as the other time frame values
// are. Each edit is therefore checked in MarkLines directly, and Cancel must bring back the single
// line from before.
TEST(ZeitrahmenDialog, ExtrasPageGuideLinesLiveAndCancelled) {
  TestScope scope;
  RecordingHost host;
  TEigenschaft& e = host.datei.GetPlan().Eigenschaft();
  e.SetRaster45Minuten();
  e.MarkLines.clear();
  e.AddMarkLine(3, 1, 255);
  {
    TZeitrahmenDialog d(host);
    EXPECT_EQ(d.PageControl->tabText(d.PageControl->count() - 1), "Extras");
    QTableWidget& g = *d.grdHilfslinien;
    // One row for the existing line and one empty row to type a new line into.
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.item(0, 0)->text(), "3");
    // The lowest byte of a stored colour is red, so 255 becomes QColor(255, 0, 0).
    EXPECT_EQ(g.item(0, 2)->background().color(), QColor(255, 0, 0));
    g.setCurrentCell(1, 0);
    // The empty row is no guide line yet, so there is nothing to remove.
    EXPECT_FALSE(d.btnHilfslinieEntfernen->isEnabled());
    // Typed into the empty row: a new line, and a new empty row below it.
    g.item(1, 0)->setText("5");
    ASSERT_EQ(e.GetMarkLineCount(), 2);
    EXPECT_EQ(e.MarkLines[1].Position, 5);
    EXPECT_EQ(g.rowCount(), 3);
    g.item(1, 1)->setText("7");  // past the units of a 45-minute position
    EXPECT_EQ(g.item(1, 1)->text(), "1");
    g.setCurrentCell(0, 0);
    EXPECT_TRUE(d.btnHilfslinieEntfernen->isEnabled());
    d.AskColor = [](int start) {
      // The colour question starts from the line's present colour, the 255 it was added with.
      EXPECT_EQ(start, 255);
      return std::optional<int>(0x00FF00);
    };
    // The signal is emitted directly with row 0 and column 2, the colour cell, in place of a real
    // double click.
    emit g.cellDoubleClicked(0, 2);
    EXPECT_EQ(e.MarkLines[0].Farbe, 0x00FF00);
    d.btnHilfslinieEinfuegen->click();
    EXPECT_EQ(e.GetMarkLineCount(), 3);
    // Index 1 held position 5 until now. Finding 3 there shows that the new line went in beside
    // the selected one and not at the end.
    EXPECT_EQ(e.MarkLines[1].Position, 3);
    d.btnHilfslinieEntfernen->click();
    EXPECT_EQ(e.GetMarkLineCount(), 2);
    d.btnAbbrechen->click();
  }
  // Two lines and a changed colour were in the plan just before Cancel. One line with colour 255
  // means that both the list and its contents were restored.
  ASSERT_EQ(e.GetMarkLineCount(), 1);
  EXPECT_EQ(e.MarkLines[0].Farbe, 255);
}

// Runs the import dialog twice with the same new input, first cancelled and then confirmed. Both
// runs expect the old file and separator on opening, which holds in the second only if the
// cancelled run stored nothing.
TEST(SchluesselVerzDialog, ImportAsksFileAndSeparatorRemembersThemAndImports) {
  TestScope scope;
  RecordingHost host;
  TSchluessel& s = host.datei.GetPlan().SchluesselVerzeichnisse();
  s.SetDefaults();
  host.optionen.Import = "/daten/alt.txt";
  int typ = 0, trennzeichen = 2;
  // The host keeps pointers to these two locals and the dialog's choices are written through them,
  // so they have to outlive the list dialog.
  host.SchluesselImport.Importtyp = &typ;
  host.SchluesselImport.Trennzeichen = &trennzeichen;
  std::vector<std::string> imports;
  // Records the call as file, separator and caption joined by bars, so one string comparison
  // covers all three arguments.
  host.SchluesselImport.Importieren = [&](const std::string& datei, int sep, TSchluesselVerzeichnis& dir) {
    imports.push_back(datei + "|" + std::to_string(sep) + "|" + dir.Caption);
  };
  TSchluesselVerzAuswahlDialog list(host);
  EXPECT_FALSE(list.btnImportieren->isEnabled());
  list.lstVerzeichnisse->setCurrentRow(13);
  ASSERT_TRUE(list.btnImportieren->isEnabled());
  struct Step { bool ok; const char* datei; int sep; };
  for (const Step& step : {Step{false, "/daten/neu.txt", 1}, Step{true, "/daten/neu.txt", 1}}) {
    // The lambda captures the loop's step by reference. This holds because the click at the end of
    // the same pass runs it.
    list.RunImportDialog = [&](QDialog& d) {
      auto& im = dynamic_cast<TImportSVDialog&>(d);
      EXPECT_EQ(im.windowTitle(), "Unterrichtsarten importieren");
      EXPECT_EQ(im.edtDatei->text(), "/daten/alt.txt");
      EXPECT_EQ(im.grpTrennzeichen->checkedId(), 2);
      EXPECT_EQ(im.grpTrennzeichen->button(0)->text(), "Semikolon ");
      // With no file name OK is disabled; choosing one through the browse button enables it again.
      im.edtDatei->clear();
      EXPECT_FALSE(im.btnOK->isEnabled());
      im.AskFile = [&] { return std::optional<std::string>(step.datei); };
      im.btnDurchsuchen->click();
      EXPECT_TRUE(im.btnOK->isEnabled());
      im.grpTrennzeichen->button(step.sep)->click();
      (step.ok ? im.btnOK : im.btnAbbrechen)->click();
      return d.result();
    };
    // Selected anew in each pass, because the import button works on the selected line and is
    // disabled without one.
    list.lstVerzeichnisse->setCurrentRow(13);
    list.btnImportieren->click();
  }
  // Cancel kept the stored choices and imported nothing; OK stored and imported once.
  EXPECT_EQ(imports, std::vector<std::string>{"/daten/neu.txt|1|Unterrichtsarten"});
  EXPECT_EQ(host.optionen.Import, "/daten/neu.txt");
  EXPECT_EQ(trennzeichen, 1);
  // typ started at 0, so the confirmed dialog has written through this pointer as well.
  EXPECT_EQ(typ, 1);
  // A single entry for two runs: the cancelled one sent no notice.
  EXPECT_EQ(host.notices, std::vector<QObject*>{nullptr});
  EXPECT_FALSE(list.btnImportieren->isEnabled());
}

TEST_F(EinrichtungTest, TimeFrameChangedSavedAndReadBack) {
  // Copied, since loading a plan sets FileName anew while this string is still the argument.
  const std::string file = datei.FileName;
  dialogs.steps.push_back([](QDialog& d) {
    auto& z = dynamic_cast<TZeitrahmenDialog&>(d);
    emit z.grdWochen->cellClicked(1, 0);
    z.edtSichtbar->setValue(9);
    z.btnOK->click();
    return d.result();
  });
  Befehl("cmdExtrasZeitrahmen")->trigger();
  EXPECT_TRUE(datei.Modified);
  Befehl("cmdDateiSpeichern")->trigger();
  EXPECT_FALSE(datei.Modified);
  // Loading from disk replaces the plan in memory, so the values below come from the saved file.
  window->LoadPlanDatei(file);
  EXPECT_FALSE(datei.GetPlan().Eigenschaft().IsWocheAktiv(15));
  EXPECT_EQ(datei.GetPlan().Eigenschaft().StdSichtbar, 9);
}

TEST_F(EinrichtungTest, KeyEntryTypedSavedAndReadBack) {
  const std::string file = datei.FileName;
  dialogs.steps.push_back([](QDialog& d) {
    auto& list = dynamic_cast<TSchluesselVerzAuswahlDialog&>(d);
    list.lstVerzeichnisse->setCurrentRow(13);
    list.btnBearbeiten->click();  // answered by the next step
    list.btnSchliessen->click();
    return d.result();
  });
  // This step must be queued before the command too, because its dialog opens while the first step
  // is still running.
  dialogs.steps.push_back([](QDialog& d) {
    auto& v = dynamic_cast<TSchluesselVerzDialog&>(d);
    TDataGrid& g = *v.grdSchluessel;
    // Row 3 is the first entry past the locked ones.
    g.setCurrentIndex(g.model()->index(3, 0));
    EXPECT_TRUE(g.model()->setData(g.model()->index(3, g.ColumnIndex("colBezeichnung")), "Förderunterricht",
                                   Qt::EditRole));
    v.btnSchliessen->click();
    return d.result();
  });
  Befehl("cmdExtrasSchluesselverzeichnisse")->trigger();
  // An empty queue proves that both dialogs opened. Otherwise the checks inside a step could be
  // skipped unnoticed.
  EXPECT_TRUE(dialogs.steps.empty());
  EXPECT_TRUE(datei.Modified);
  Befehl("cmdDateiSpeichern")->trigger();
  EXPECT_FALSE(datei.Modified);
  window->LoadPlanDatei(file);
  TSchluesselVerzeichnis& arten = datei.GetPlan().SchluesselVerzeichnisse().Unterrichtsarten();
  ASSERT_GT(arten.Count(), 3);
  EXPECT_EQ(arten[3]->Bezeichnung, "Förderunterricht");
}

TEST_F(EinrichtungTest, OptionsRoundTripFontsAndCancel) {
  // Set before the dialog opens, so that the bold button font shows the dialog reads the current
  // options.
  options.Fachstatus[4].Font.Name = "Courier";
  options.Fachstatus[4].Font.Fett = true;
  options.AutoIntervall = 10;
  dialogs.steps.push_back([](QDialog& d) {
    auto& o = dynamic_cast<TOptionenDialog&>(d);
    EXPECT_TRUE(o.btnFachstatusFont[4]->font().bold());
    // Stands in for the font dialog: it changes the font it is given, and true means that the
    // choice was accepted.
    o.AskFont = [](TOptFont& f) {
      f.Name = "Serif";
      return true;
    };
    o.btnFachstatusFont[0]->click();
    o.cbxGrossKlein->setChecked(true);
    o.btnAbbrechen->click();
    return d.result();
  });
  const bool gross = options.GrossKleinschreibung;
  Befehl("cmdExtrasOptionen")->trigger();
  EXPECT_EQ(options.GrossKleinschreibung, gross);
  // The dialog changes its own values until OK, so the font picked before the cancel has not
  // reached the options.
  EXPECT_NE(options.Fachstatus[0].Font.Name, "Serif");

  dialogs.steps.push_back([](QDialog& d) {
    auto& o = dynamic_cast<TOptionenDialog&>(d);
    o.AskFont = [](TOptFont& f) {
      f.Name = "Serif";
      return true;
    };
    o.AskColor = [](int) { return std::optional<int>(0x0000FF); };
    o.btnFachstatusFont[0]->click();
    o.btnGesetzt->click();
    o.cbxGrossKlein->setChecked(!o.cbxGrossKlein->isChecked());
    o.edtAutoSicherung->setValue(5);
    o.cbxAutoSicherung->setChecked(true);
    // The scripts are Lua: the browse filter offers them, and only the name is kept.
    QString filter;
    o.AskFile = [&filter](const QString& f) {
      filter = f;
      return std::optional<std::string>("/daten/skripte/Oberstufe.lua");
    };
    // The browse button is reached by its caption among the children of the field's parent. The
    // search stops at the first match.
    for (QPushButton* b : o.edtSkript[0]->parentWidget()->findChildren<QPushButton*>())
      if (b->text() == "...") {
        b->click();
        break;
      }
    EXPECT_TRUE(filter.startsWith("Tessera-Skriptdateien (*.dws *.lua)")) << filter.toStdString();
    // The folder is cut off: /daten/skripte/Oberstufe.lua becomes Oberstufe.lua.
    EXPECT_EQ(o.edtSkript[0]->text(), "Oberstufe.lua");
    // A name with a path, typed by hand, does not go through the browse button, so OK has to check
    // it itself.
    o.edtSkript[0]->setText("../fremd.dws");
    o.btnOK->click();
    EXPECT_NE(d.result(), QDialog::Accepted);  // refused, the dialog stays open
    o.edtSkript[0]->setText("q11.dws");
    o.btnOK->click();
    return d.result();
  });
  Befehl("cmdExtrasOptionen")->trigger();
  EXPECT_EQ(options.GrossKleinschreibung, !gross);
  EXPECT_EQ(options.Fachstatus[0].Font.Name, "Serif");
  EXPECT_EQ(options.StundenplanGesetzt, 0x0000FF);
  EXPECT_TRUE(options.AutoSicherung);
  EXPECT_EQ(options.AutoIntervall, 5);
  // The script name belongs to the plan, while the values above belong to the program's options.
  EXPECT_EQ(datei.GetPlan().Eigenschaft().Skript1, "q11.dws");
  EXPECT_TRUE(datei.Modified);
}

TEST(ZeitrasterDialog, FirstItemChosenAndOkAppliesTheSelectedPreset) {
  TestScope scope;
  ScriptedDialogs dialogs;
  TEigenschaft e;
  // Starts from a different grid, so that the 45 minutes below can come only from the chosen
  // preset.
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
  // The only queued step was used by the first call, so no step presses OK this time.
  EXPECT_FALSE(ShowZeitraster(e));  // cancelled: unchanged
  EXPECT_EQ(e.EinheitenProStd, 2);
}

// Fills each grid with values that differ between columns and compares them by column name, so a
// swapped or misnamed column is found. It also checks which cells can be edited.
TEST(ZeitrahmenDialog, EveryGridColumnShowsTheValueOfItsName) {
  TestScope scope;
  RecordingHost host;
  TEigenschaft& e = host.datei.GetPlan().Eigenschaft();
  e.SetRaster45Minuten();
  // Row 1 is numbered 2 with this start: the row index is added to the first number.
  e.Stundenbeginn = 1;
  e.SetDoppelstunde(1, true);
  e.SetTrennlinie(1, 255);
  // Supervision rows count on from here in the same way, so row 1 shows 2 + 1 = 3.
  e.AufsichtPos1 = 2;
  // Times are minutes since midnight. The second entry runs from 660 to 680, shown as 11:00 and
  // 11:20.
  e.Aufsichtsbeginn = {9 * 60 + 30, 11 * 60};
  e.Aufsichtsende = {9 * 60 + 45, 11 * 60 + 20};
  e.AddMarkLine(3, 2, 255);
  TZeitrahmenDialog d(host);
  using test::Spaltenwert;
  const auto L = TAusrichtung::Links;
  // Returns one flag per column for the given row, true where the cell can be edited.
  auto editierbar = [](QTableWidget& g, int zeile) {
    std::vector<bool> out;
    for (int c = 0; c < g.columnCount(); ++c) out.push_back(g.item(zeile, c)->flags() & Qt::ItemIsEditable);
    return out;
  };
  using P = TPositionenSpalte;
  test::PruefeSpalten(PositionenSpalten(),
                      std::map<P, Spaltenwert>{{P::Nr, {"Nr.", L, "2"}},
                                               {P::Beginn, {"Beginn", L, zeitlib::MinutenToStr(e.GetPositionStart(1))}},
                                               {P::Ende, {"Ende", L, zeitlib::MinutenToStr(e.GetPositionEnde(1))}},
                                               {P::Pause, {"Pause", L, TZeitrahmenForm(e).Pause(1)}},
                                               {P::Doppelstunde, {"Doppelstd.", L, "X"}},
                                               {P::Trennlinie, {"Trennlinie", L, "X"}}},
                      test::TabellenAnsicht(*d.grdPositionen, 1));
  // The expected start and end come from the same properties the grid shows. If they were equal,
  // swapped columns would pass the check above, so they are required to differ.
  EXPECT_NE(d.grdPositionen->item(1, SpaltenIndex(PositionenSpalten(), P::Beginn))->text(),
            d.grdPositionen->item(1, SpaltenIndex(PositionenSpalten(), P::Ende))->text());
  // All flags start as false; only start and end are then set, so the remaining columns must be
  // read-only.
  std::vector<bool> positionen(PositionenSpalten().size());
  for (P s : {P::Beginn, P::Ende}) positionen[size_t(SpaltenIndex(PositionenSpalten(), s))] = true;
  EXPECT_EQ(editierbar(*d.grdPositionen, 1), positionen);

  using A = TAufsichtenSpalte;
  test::PruefeSpalten(AufsichtenSpalten(),
                      std::map<A, Spaltenwert>{{A::Nr, {"Nr.", L, "3"}},
                                               {A::Beginn, {"Beginn", L, "11:00"}},
                                               {A::Ende, {"Ende", L, "11:20"}}},
                      test::TabellenAnsicht(*d.grdAufsichten, 1));
  EXPECT_EQ(editierbar(*d.grdAufsichten, 1), (std::vector<bool>{false, true, true}));

  using H = THilfslinienSpalte;
  test::PruefeSpalten(HilfslinienSpalten(),
                      std::map<H, Spaltenwert>{{H::Position, {"Position", L, "3"}},
                                               {H::Einheit, {"Einheit", L, "2"}},
                                               {H::Farbe, {"Farbe", L, ""}}},
                      test::TabellenAnsicht(*d.grdHilfslinien, 0));
  const int farbe = SpaltenIndex(HilfslinienSpalten(), H::Farbe);
  // The colour cell has no text, so the column check cannot see its value and the background is
  // compared here.
  EXPECT_EQ(d.grdHilfslinien->item(0, farbe)->background().color(), QColor(255, 0, 0));
  std::vector<bool> hilfslinien(HilfslinienSpalten().size(), true);
  hilfslinien[size_t(farbe)] = false;
  EXPECT_EQ(editierbar(*d.grdHilfslinien, 0), hilfslinien);
  d.btnAbbrechen->click();
}

}  // namespace
}  // namespace tessera
