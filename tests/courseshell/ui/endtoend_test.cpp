// The real main window offscreen, driven as a planner drives it: first start, commands of
// the menus, saving, the recent files, passwords, a plan held by another process, the close
// question.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include "appfenster_fixture.h"
#include "courseshell/ui/kennwortdlg.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

// Adds up the course choices of all students in all classes of the plan; 0 means that none is
// left.
int choices(const Plan& plan) {
  int n = 0;
  for (TKlasse* k : plan.Klassen())
    for (TSchueler* s : k->Schueler) n += s->Kurswahlen.Count();
  return n;
}

TEST_F(AppFensterTest, FirstStartOpensTheSampleUnderTheWelcomePage) {
  window->StartupMessage();
  EXPECT_EQ(datei.FileName, dir / "Beispiel-klein.tsr");
  ASSERT_NE(WelcomeForm(), nullptr);
  EXPECT_EQ(WelcomeForm()->parentWidget(), window->formContainer);
  EXPECT_EQ(window->statusPanel->text().toStdString(), dir / "Beispiel-klein.tsr");
  EXPECT_TRUE(window->windowTitle().startsWith("Tessera 5 :: Kursplan - Gymnasium am Lindenhain"));
  EXPECT_GT(window->cbxJahrgang->count(), 0);
  EXPECT_TRUE(Befehl("cmdAnsichtWillkommen")->isEnabled());
  // Commands whose windows are not there stand disabled.
  EXPECT_FALSE(Befehl("cmdExtrasKestrelTessera")->isEnabled());
  EXPECT_FALSE(Befehl("cmdHilfeDirekthilfe")->isEnabled());
  // The streamed text is evaluated only if the check fails, so element 0 is not read while the
  // list is empty.
  EXPECT_TRUE(services.MessageBoxes().empty()) << services.MessageBoxes()[0].text;
}

TEST_F(AppFensterTest, StartFileAndArgument) {
  const std::string start = WriteSample("start.tsr"), arg = WriteSample("argument.tsr");
  options.Startdatei = start;
  options.WillkommenFenster = false;
  // Both files exist and could be opened, so the check below shows that the argument takes
  // precedence over the start file from the options.
  window->Argumente = {arg};
  window->StartupMessage();
  EXPECT_EQ(datei.FileName, arg);
  EXPECT_EQ(WelcomeForm(), nullptr);

  // A start file that fails leaves the read error and an untitled plan.
  window->Argumente.clear();
  ResetFormatFiles();
  options.Startdatei = dir / "fehlt.tsr";
  // Drops earlier messages, so the count below covers the second start alone.
  services.Clear();
  window->StartupMessage();
  EXPECT_EQ(window->statusPanel->text(), "(unbenannt)");
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
}

TEST_F(AppFensterTest, DeletingAllCourseChoicesFromTheMenu) {
  window->StartupMessage();
  ASSERT_GT(choices(datei.GetPlan()), 0);
  QAction* a = Befehl("cmdExtrasFachwahlenLoeschen");
  EXPECT_EQ(a->text(), "&Schülerfachwahlen löschen...");
  // Answers are queued before the trigger, because the question is asked and answered inside that
  // call. No has to leave both the choices and the Modified flag alone.
  services.AnswerButton(idNo);
  a->trigger();
  EXPECT_GT(choices(datei.GetPlan()), 0);
  EXPECT_FALSE(datei.Modified);
  services.AnswerButton(idYes);
  a->trigger();
  EXPECT_EQ(choices(datei.GetPlan()), 0);
  EXPECT_TRUE(datei.Modified);
}

TEST_F(AppFensterTest, CtrlSSavesThePlan) {
  options.WillkommenFenster = false;
  const std::string file = WriteSample("speichern.tsr");
  window->Argumente = {file};
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QApplication::processEvents();  // the start-up after the window is shown
  ASSERT_EQ(datei.FileName, file);
  // Qt delivers a window shortcut only to the active window, so the key press below depends on
  // this.
  window->activateWindow();
  // The bytes are read before the key press; comparing them afterwards shows that the file was
  // written and not merely the flag reset.
  const std::string before = ReadBytes(file);
  datei.SetModified();
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(datei.Modified);
  EXPECT_NE(ReadBytes(file), before);
  EXPECT_TRUE(services.MessageBoxes().empty());
  window->hide();
}

TEST_F(AppFensterTest, RecentFileReopensWithoutAnyDialog) {
  const std::string a = WriteSample("a.tsr"), b = WriteSample("b.tsr");
  window->LoadPlanDatei(a);
  window->LoadPlanDatei(b);
  QMenu* menu = window->Menue("Datei");
  QAction* second = nullptr;
  // The last file loaded comes first in the recent list, so the second entry is the earlier one,
  // a.
  for (QAction* act : menu->actions())
    if (act->objectName() == "mru2") second = act;
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->text().endsWith(QString::fromStdString(a)));
  // Any call to the open dialog counts as a failure; the recent entry already knows its path.
  window->AskOpenFile = [](const QString&, const QString&) -> std::optional<TOeffnenWahl> {
    ADD_FAILURE() << "no dialog for a recent file";
    return std::nullopt;
  };
  second->trigger();
  EXPECT_EQ(datei.FileName, a);
  // Only the plan's comment, which it asks to show.
  for (const QString& title : dialogs.shown) EXPECT_EQ(title, "Kommentar");
}

// Sets one password for reading and one for writing, saves, and reopens the file with the write
// password, read-only, and cancelled. The reading password is given correctly in all three cases,
// so they differ only in the answer to the second question.
TEST_F(AppFensterTest, BothPasswordsSetSavedAndReopenedThreeWays) {
  const std::string file = WriteSample("kennwort.tsr");
  window->LoadPlanDatei(file);
  dialogs.shown.clear();
  dialogs.steps.push_back([](QDialog& d) {
    return Fill(d, {{"edtPassword1", "Lesen"}, {"edtPassword1B", "Lesen"},
                    {"edtPassword2", "Schreiben"}, {"edtPassword2B", "Schreiben"}},
                "btnOK");
  });
  Befehl("cmdDateiKennwort")->trigger();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0], "Kennwort vergeben");
  Befehl("cmdDateiSpeichern")->trigger();
  ASSERT_FALSE(datei.Modified);

  // answer plays the user in the password dialog. The remaining fields are the open mode, the
  // state of the save command and the status text expected afterwards.
  struct Case {
    const char* name;
    std::function<int(QDialog&)> answer;
    int openMode;
    bool speichern;
    QString status;
  } cases[] = {
      {"right password",
       [](QDialog& d) {
         Fill(d, {{"edtPassword", "schreiben"}}, "btnOK");  // wrong case: stays open
         // Still 0, as no button has closed the dialog; the password is case-sensitive and the
         // first attempt was refused.
         EXPECT_EQ(d.result(), 0);
         return Fill(d, {{"edtPassword", "Schreiben"}}, "btnOK");
       },
       TPlandatei::omReadWrite, true, QString::fromStdString(file)},
      {"read-only", [](QDialog& d) { return Fill(d, {}, "btnSchreibschutz"); },
       TPlandatei::omReadOnly, false, QString::fromStdString(file) + " (schreibgeschützt)"},
      {"cancel", [](QDialog& d) { return Fill(d, {}, "btnCancel"); }, TPlandatei::omNoFile, true,
       "(unbenannt)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.Clear();
    dialogs.shown.clear();
    // The reading password is answered through the services, the writing password through the
    // dialog step queued next.
    services.AnswerPassword("Lesen");
    dialogs.steps.push_back(c.answer);
    window->OpenMRUDatei(file);
    ASSERT_GE(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], "Kennwort - Eingabe");
    EXPECT_EQ(datei.OpenMode, c.openMode);
    EXPECT_EQ(Befehl("cmdDateiSpeichern")->isEnabled(), c.speichern);
    EXPECT_EQ(window->statusPanel->text(), c.status);
  }
}

// A forked child keeps the file open for writing while the test opens it in the main window. Two
// pipes set the order: ready tells the parent that the child holds the file, release tells the
// child to let go.
TEST_F(AppFensterTest, PlanHeldByAnotherProcessOpensReadOnlyAndSaveIsRefused) {
  const std::string file = WriteSample("geteilt.tsr");
  const std::string before = ReadBytes(file);
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      // The inner block closes the stream before _exit, which runs no destructors. _exit also
      // keeps the child from running the rest of the tests.
      TSecureFileStream held(file, FileMode::fmOpenReadWrite | FileMode::fmShareDenyWrite);
      char c = 'x';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(release[0], &c, 1);
    }
    ::_exit(0);
  }
  char c;
  // Blocks until the child has written its byte, which it does only after opening the file.
  // Without this wait the parent might open the plan first.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);

  openNames.push_back(TOeffnenWahl{file, false});
  Befehl("cmdDateiOeffnen")->trigger();
  EXPECT_TRUE(window->IsReadOnly());
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts()[0], FormatTemplate(kursplan::HinweisDateiSchreiben, file));
  EXPECT_FALSE(Befehl("cmdDateiSpeichern")->isEnabled());
  EXPECT_TRUE(window->statusPanel->text().endsWith("(schreibgeschützt)"));

  datei.SetModified();
  services.Clear();
  // Saving under the same name does not get round the other process: the file keeps its bytes, the
  // plan stays modified and one message appears.
  saveNames.push_back(file);
  Befehl("cmdDateiSpeichernUnter")->trigger();
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(datei.Modified);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);

  (void)!::write(release[1], &c, 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The parent still has all four pipe ends open; they are closed once the child has been waited
  // for.
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST_F(AppFensterTest, CloseQuestionCancelYesWithFailingSaveAndNo) {
  const std::string file = WriteSample("schliessen.tsr");
  window->show();
  // The start-up that the show posts runs first, as in the program.
  QCoreApplication::processEvents();
  window->LoadPlanDatei(file);
  datei.SetModified();

  services.AnswerButton(idCancel);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(datei.FileName, file);

  // Yes, and the save fails: the plan stays open and modified.
  datei.FileName = dir / "fehlt/schliessen.tsr";
  // Clears the earlier question, so the messages counted below are this attempt's question
  // followed by the write error.
  services.Clear();
  services.AnswerButton(idYes);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(datei.Modified);
  ASSERT_EQ(services.MessageBoxes().size(), 2u);
  ASSERT_GT(Texts().size(), 1u);
  // Only the beginning is compared, up to the line break, so the text after it may vary.
  EXPECT_EQ(Texts()[1].find(std::string(kursplan::FehlerDateiSchreiben) + "\n"), 0u);

  const std::string before = ReadBytes(file);
  services.Clear();
  services.AnswerButton(idNo);
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
  // The plan was closed without saving, so the file must be byte for byte the same as before.
  EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(AppFensterTest, MenusAreCompleteFromTheStart) {
  std::vector<QString> bar;
  // Edit menus are in the bar too but stay hidden without their view, so only visible entries are
  // compared.
  for (QAction* a : window->menuBar()->actions())
    if (a->isVisible()) bar.push_back(a->text());
  EXPECT_EQ(bar, (std::vector<QString>{"&Datei", "&Ansicht", "Ü&bersichten", "&Extras", "&Hilfe"}));
  for (const coursedesk::TBefehl& b : coursedesk::KursplanBefehle()) {
    // A dash marks a separator, which has no action to look up.
    if (std::string(b.Name) == "-") continue;
    QAction* a = Befehl(b.Name);
    ASSERT_NE(a, nullptr) << b.Name;
    // A hidden edit menu holds its keys back until its view shows it.
    bool hidden = false;
    for (const coursedesk::TMenue& m : coursedesk::KursplanMenues())
      if (std::string(m.Key) == b.Menue) hidden = m.Bearbeiten;
    EXPECT_EQ(a->shortcut(), hidden ? QKeySequence() : QKeySequence(b.Kuerzel)) << b.Name;
    // Without its opener a command stands disabled.
    if (!window->HasHandler(b.Name)) {
      EXPECT_FALSE(a->isEnabled()) << b.Name;
    }
  }
  // A misspelt name or a missing handler stops the start rather than grey the command.
  EXPECT_THROW(window->RegisterBefehl("cmdGibtEsNicht", [] {}), std::logic_error);
  EXPECT_THROW(window->RegisterBefehl("cmdExtrasZeitrahmen", {}), std::logic_error);
  bool ran = false;
  // Registering a known command again replaces its handler, so the trigger sets the flag and opens
  // no dialog.
  window->RegisterBefehl("cmdExtrasZeitrahmen", [&] { ran = true; });
  Befehl("cmdExtrasZeitrahmen")->trigger();
  EXPECT_TRUE(ran);
}

// Both commands use F9. Qt treats a key held by two enabled actions as ambiguous and triggers
// neither, so only one may carry it at a time: showing the student edit menu moves the key there,
// hiding it gives the key back.
TEST_F(AppFensterTest, TheVisibleEditMenuTakesAKeyThatAnotherCommandShares) {
  QAction* ansicht = Befehl("cmdAnsichtStundenplan");
  QAction* schueler = Befehl("cmdSchuelerStundenplan");
  EXPECT_EQ(ansicht->shortcut(), QKeySequence("F9"));
  EXPECT_EQ(schueler->shortcut(), QKeySequence());
  window->ShowEditMenu(kvSchueler, true);
  EXPECT_EQ(ansicht->shortcut(), QKeySequence());
  EXPECT_EQ(schueler->shortcut(), QKeySequence("F9"));
  window->ShowEditMenu(kvSchueler, false);
  EXPECT_EQ(ansicht->shortcut(), QKeySequence("F9"));
  EXPECT_EQ(schueler->shortcut(), QKeySequence());
}

}  // namespace

}  // namespace tessera
