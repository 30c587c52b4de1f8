// The real substitution-planner main window offscreen: a planner's morning from the first
// start to the saved and reopened plan, the commands and their shortcuts, the notices, the
// close question and the window desktop.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QTest>

#include <fstream>
#include <iterator>
#include <set>

#include "coverfenster_fixture.h"
#include "coverplanner/befehle.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "coverplanner/ui/optionendlg.h"
#include "coverplanner/ui/vertretungendruckendlg.h"
#include "coverplanner/vertretungsliste.h"
#include "foundation/ui/contexthelp.h"
#include "coverplanner/ui/vertretungsplanfenster.h"
#include "coverplanner/ui/vertretungsplanframe.h"

namespace tessera {

using namespace testing_cover;

namespace {

// One window goes through the whole day, and each stage builds on the state the last one left: the
// week chosen, the changed teacher, the saved file. The blocks can't be reordered or run alone.
TEST_F(CoverFensterTest, EndToEndOnASampleSchoolDay) {
  // First start: no start file, no recent files, no desktop.
  options.WillkommenFenster = false;
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // Polls while events run, so the sample may finish loading after show() has returned. The checks
  // below need the plan loaded.
  QTRY_COMPARE(QString::fromStdString(datei.FileName), QString::fromStdString(sample));
  window->activateWindow();
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_TRUE(window->windowTitle().startsWith("Tessera 5 :: Vertretungsplan - "));
  EXPECT_EQ(window->statusPanel->text().toStdString(), sample);
  ASSERT_EQ(window->cmdBearbeitenWochen->count(), 57);
  // Box index and woche.Woche use the same count: entry 6 is calendar week 38 of 2026, which
  // starts on Monday 14 September. Entry 7 is therefore the week of 21 September.
  EXPECT_EQ(window->cmdBearbeitenWochen->currentIndex(), 6);
  EXPECT_EQ(window->cmdBearbeitenWochen->currentText(), "38. Woche 2026");
  EXPECT_EQ(woche.Woche, 6);

  // Two windows hear the week chosen in the box.
  LogKind* liste = Kind("Liste");
  LogKind* plan = Kind("Plan");
  // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so the
  // test emits it by hand.
  emit window->cmdBearbeitenWochen->activated(7);
  EXPECT_EQ(woche.Woche, 7);
  EXPECT_EQ(woche.Datum, zeitlib::EncodeDate(2026, 9, 21));
  EXPECT_EQ(log, (std::vector<std::string>{"Liste:woche:AppFenster", "Plan:woche:AppFenster"}));

  // A change in one window reaches the other, not itself.
  log.clear();
  TLehrer* lehrer = datei.GetPlan().Lehrer()[0];
  // The value is written straight into the teacher, which tells no window. The broadcast that
  // follows carries the news and has to leave the plan marked as modified.
  lehrer->Vertretungsstunden[9] = 3;
  window->BroadcastPlanChange(liste);
  EXPECT_EQ(log, std::vector<std::string>{"Plan:plan:Liste"});
  EXPECT_TRUE(datei.Modified);

  // Ctrl+S posts the windows' edits and saves.
  log.clear();
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(datei.Modified);
  // Compared as sets, so the order in which the windows post their edits doesn't matter.
  EXPECT_EQ(std::set<std::string>(log.begin(), log.end()),
            (std::set<std::string>{"Liste:edits:none", "Plan:edits:none"}));

  // Reopened, the plan holds the change; the close question freed the windows.
  const std::string kuerzel = lehrer->Kuerzel;
  // The teacher's Kuerzel was copied before this call because the reload reads the plan anew. The
  // old pointer must not be used afterwards, so the teacher is fetched again by index.
  window->CheckAndOpenDatei(sample);
  EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
  (void)plan;
  TLehrer* wieder = datei.GetPlan().Lehrer()[0];
  EXPECT_EQ(wieder->Kuerzel, kuerzel);
  EXPECT_EQ(wieder->Vertretungsstunden[9], 3);
  EXPECT_FALSE(datei.Modified);
  // Ctrl+S had already cleared Modified, so reopening had nothing to ask about.
  EXPECT_TRUE(services.MessageBoxes().empty());
}

// A command without a handler stays disabled, and RegisterBefehl makes it available. The counter
// shows that triggering the action really reaches the registered handler.
TEST_F(CoverFensterTest, LaterWindowsStandDisabledUntilRegistered) {
  window->StartupMessage();
  for (const char* name : {"cmdVertretungEinsetzen", "cmdHilfeDirekthilfe"})
    EXPECT_FALSE(Befehl(name)->isEnabled()) << name;
  for (const char* name : {"cmdAnsichtAenderungsliste", "cmdAnsichtLehrerplaene",
                           "cmdDateiOeffnen", "cmdDateiSpeichern", "cmdDateiDrucken",
                           "cmdDateiHTMLExport", "cmdExtrasBezeichnungen", "cmdExtrasOptionen",
                           "cmdExtrasReparieren", "cmdBearbeitenNaechsteWoche", "cmdHilfeInfo",
                           "cmdExtrasArchivieren", "cmdExtrasInitialisieren", "cmdExtrasKalender"})
    EXPECT_TRUE(Befehl(name)->isEnabled()) << name;
  int shown = 0;
  window->RegisterBefehl("cmdUebersichtenStunden", [&] { ++shown; });
  EXPECT_THROW(window->RegisterBefehl("cmdGibtEsNicht", [] {}), std::logic_error);
  // The name is the one just registered, now with an empty handler. The trigger below still counts
  // to 1, so the refused call must leave the first handler in place.
  EXPECT_THROW(window->RegisterBefehl("cmdUebersichtenStunden", nullptr), std::logic_error);
  EXPECT_TRUE(Befehl("cmdUebersichtenStunden")->isEnabled());
  EXPECT_EQ(Befehl("cmdAnsichtAenderungsliste")->shortcut(), QKeySequence("F4"));
  Befehl("cmdUebersichtenStunden")->trigger();
  EXPECT_EQ(shown, 1);
  // "Initialisieren" waits for the archive.
  window->Rahmen().ArchivAlles = [] { return false; };
  window->UpdateMenus();
  EXPECT_TRUE(Befehl("cmdExtrasInitialisieren")->isEnabled());
}

// Every context that F1 can reach in the windows and dialogs of the program, each opened
// through its command, has its place on the help page.
TEST_F(CoverFensterTest, EveryHelpContextOfTheWindowsHasItsPlaceOnTheHelpPage) {
  options.WillkommenFenster = false;
  window->StartupMessage();
  window->show();
  std::set<int> contexts;
  // findChildren searches all levels but leaves out the widget it starts from, so that one is
  // added separately.
  auto sammle = [&](QWidget& top) {
    contexts.insert(ui::helpContextOf(&top));
    for (QWidget* x : top.findChildren<QWidget*>()) contexts.insert(ui::helpContextOf(x));
  };
  auto sammleUndSchliesse = [&](QDialog& d) {
    sammle(d);
    d.reject();
    return int(QDialog::Rejected);
  };
  for (const char* befehl :
       {"cmdAnsichtAenderungszeitraeume", "cmdAnsichtVertretungserstellung",
        "cmdAnsichtAenderungsliste", "cmdAnsichtLehrerplaene", "cmdExtrasOptionen",
        "cmdDateiDrucken", "cmdDateiHTMLExport", "cmdExtrasKalender", "cmdExtrasZeitrahmen",
        "cmdDateiKennwort"}) {
    SCOPED_TRACE(befehl);
    // The chooser has to be accepted with an entry selected, since a rejected one would open no
    // week plan and its help context would be missing from the set. The other dialogs are only
    // read and rejected.
    if (std::string(befehl) == "cmdAnsichtLehrerplaene")
      dialogs.steps.push_back([&](QDialog& d) {
        sammle(d);
        auto& c = dynamic_cast<coverdesk::TPlanWaehlenFenster&>(d);
        c.lstPlaene->setCurrentRow(0);
        d.accept();
        return int(QDialog::Accepted);
      });
    else
      dialogs.steps.push_back(sammleUndSchliesse);
    Befehl(befehl)->trigger();
    // Some commands, such as the change list, open a child window and no dialog. Their step stays
    // unused and would otherwise answer the next command's dialog.
    dialogs.steps.clear();
  }
  sammle(*window);  // the main window with its child windows
  // 0 is left out of the lookup on the page.
  contexts.erase(0);
  std::ifstream in(TESSERA_COVER_HELP);
  ASSERT_TRUE(in) << TESSERA_COVER_HELP;
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Guards the loop below, which would pass without checking anything if no contexts had been
  // collected.
  for (int c : {coverdesk::HilfeErstellen, coverdesk::HilfeVertretungsliste,
                coverdesk::HilfePlanfenster, HilfeDruckformat})
    EXPECT_TRUE(contexts.count(c)) << c << " is reached";
  // The closing quote is part of the search text, so context 12 looks for id="ctx12" and isn't
  // satisfied by id="ctx120".
  for (int c : contexts)
    EXPECT_NE(page.find("id=\"ctx" + std::to_string(c) + "\""), std::string::npos) << c;
}

// Two commands share F6. Qt triggers neither action when a shortcut is ambiguous, so the two
// counters prove that exactly one of them holds the key at each step.
TEST_F(CoverFensterTest, TheVisibleEditMenuOwnsItsShortcuts) {
  window->StartupMessage();
  // F6 of the absences' edit menu, enabled as with a record selected, against "F&ehlzeiten...".
  int verschieben = 0, fehlzeiten = 0;
  window->RegisterBefehl("cmdAbwesenheitAendern", [&] { ++verschieben; });
  window->RegisterBefehl("cmdUebersichtenFehlzeiten", [&] { ++fehlzeiten; });
  // Stands in for a selected record. The condition takes effect with the UpdateMenus call after
  // it.
  window->Freigaben["cmdAbwesenheitAendern"] = [] { return true; };
  window->UpdateMenus();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->activateWindow();
  QTest::keyClick(window.get(), Qt::Key_F6);
  EXPECT_EQ(fehlzeiten, 1);
  window->ZeigeBearbeitenMenue("BearbeitenAbwesenheiten");
  EXPECT_TRUE(window->Menue("BearbeitenAbwesenheiten")->menuAction()->isVisible());
  EXPECT_FALSE(window->Menue("BearbeitenVertretung")->menuAction()->isVisible());
  // With the absences' menu visible the key changes hands: verschieben goes to 1 while fehlzeiten
  // stays at 1.
  QTest::keyClick(window.get(), Qt::Key_F6);
  EXPECT_EQ(verschieben, 1);
  EXPECT_EQ(fehlzeiten, 1);
  // An empty name hides the edit menu again, which gives F6 back to the other command.
  window->ZeigeBearbeitenMenue("");
  QTest::keyClick(window.get(), Qt::Key_F6);
  EXPECT_EQ(fehlzeiten, 2);
  EXPECT_FALSE(window->Menue("BearbeitenAbwesenheiten")->menuAction()->isVisible());
}

TEST_F(CoverFensterTest, CancelInTheCloseQuestionKeepsEverythingOpen) {
  options.Startdatei = WriteSample("plan.tsr");
  window->StartupMessage();
  Kind("Liste");
  // Marks the plan as modified, so that closing has something to ask.
  window->BroadcastPlanChange(nullptr);
  services.Clear();
  services.AnswerButton(idCancel);
  // close() returns false when the window refuses the close event, which is how Cancel shows here.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);
  EXPECT_TRUE(datei.Modified);
  EXPECT_EQ(datei.FileName, dir / "plan.tsr");
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].buttons, mbbYesNoCancel);
}

TEST_F(CoverFensterTest, TheDesktopComesBackAtTheNextStart) {
  options.Startdatei = WriteSample("plan.tsr");
  options.WillkommenFenster = false;
  window->StartupMessage();
  Kind("Änderungszeiträume");
  Kind("Schülerplan", 6);
  ASSERT_TRUE(window->CheckSpeichern());
  EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
  DruckformateDatei = "Tessera.tpf";
  ScreenLayoutsDatei = "Tessera.tsf";
  // A second call on the same window plays the next start. The area was just checked to be empty,
  // so both windows found afterwards were restored.
  window->StartupMessage();
  // A student's week plan comes back empty.
  ASSERT_EQ(window->mdiArea->subWindowList().size(), 2);
  EXPECT_EQ(window->mdiArea->subWindowList()[0]->windowTitle(), "Änderungszeiträume");
  auto* leer =
      dynamic_cast<coverdesk::TVertretungsplanFenster*>(window->mdiArea->subWindowList()[1]);
  // The window went in as the fixture's logging kind but must come back as the program's own
  // week-plan window.
  ASSERT_NE(leer, nullptr);
  EXPECT_EQ(leer->VertretungsplanFrame->Stammdatum(), nullptr);
}

TEST_F(CoverFensterTest, OptionsOnOkTellEveryWindowAndRestartTheTimer) {
  options.Startdatei = WriteSample("plan.tsr");
  window->StartupMessage();
  Kind("Liste");
  dialogs.steps.push_back([](QDialog& d) {
    auto& o = dynamic_cast<coverdesk::TVertretungsOptionenDialog&>(d);
    o.cbtAutoSicherung->setChecked(true);
    o.speAutoIntervall->setValue(2);
    // The fields are changed before Cancel, so the inactive timer and the unmodified plan show
    // that the entries were dropped.
    o.btnAbbrechen->click();
    return d.result();
  });
  // Every command first has the windows post their edits; Cancel tells them nothing else.
  Befehl("cmdExtrasOptionen")->trigger();
  EXPECT_EQ(log, std::vector<std::string>{"Liste:edits:none"});
  log.clear();
  EXPECT_FALSE(datei.Modified);
  EXPECT_FALSE(window->Timer->isActive());
  dialogs.steps.push_back([](QDialog& d) {
    auto& o = dynamic_cast<coverdesk::TVertretungsOptionenDialog&>(d);
    o.cbtAutoSicherung->setChecked(true);
    o.speAutoIntervall->setValue(2);
    o.btnOK->click();
    return d.result();
  });
  Befehl("cmdExtrasOptionen")->trigger();
  // The order counts here: edits are posted before the dialog opens, and the plan notice follows
  // only after OK.
  EXPECT_EQ(log, (std::vector<std::string>{"Liste:edits:none", "Liste:plan:none"}));
  EXPECT_TRUE(datei.Modified);
  EXPECT_TRUE(window->Timer->isActive());
  // The interval is entered in minutes and the timer runs in milliseconds: 2 becomes 120000.
  EXPECT_EQ(window->Timer->interval(), 2 * 60000);
}

TEST_F(CoverFensterTest, AFileThatCannotBeReadLeavesAnEmptyUntitledPlan) {
  WriteBytes(dir / "kaputt.tsr", "kein Plan");
  options.Startdatei = dir / "kaputt.tsr";
  window->StartupMessage();
  EXPECT_TRUE(datei.FileName.empty());
  EXPECT_EQ(window->statusPanel->text(), "(unbenannt)");
  ASSERT_FALSE(services.MessageBoxes().empty());
  // rfind with position 0 matches only at the start, so the message must begin with this text but
  // may go on with details.
  EXPECT_EQ(services.MessageBoxes()[0].text.rfind(
                FormatTemplate(kursplan::FehlerDateiLesen, dir / "kaputt.tsr"), 0),
            0u);
  // The unreadable file must keep its bytes: the empty plan isn't written over it.
  EXPECT_EQ(ReadBytes(dir / "kaputt.tsr"), "kein Plan");
}

}  // namespace
}  // namespace tessera
