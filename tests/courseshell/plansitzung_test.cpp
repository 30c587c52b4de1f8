// The plan session: loading with every notice, the close question, saving, autosave, the
// recent files, caption, status and command states, the year-group choice.
#include "courseshell/plansitzung.h"

#include <sys/stat.h>

#include "model/plandatenoperationen.h"
#include "sitzung_fixture.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

// Stands in for the file name wherever a plan has none, in the status line as well as in the close
// question.
const std::string unbenannt = "(unbenannt)";

TEST_F(SitzungTest, GoodFileLoadsWritableAndRefreshesLast) {
  const std::string file = WriteSample("klein.tsr");
  sitzung.LoadPlanDatei(file);
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_EQ(datei.FileName, file);
  EXPECT_EQ(datei.OpenMode, TPlandatei::omReadWrite);
  EXPECT_EQ(sitzung.StatusText(), file);
  EXPECT_TRUE(sitzung.MenuZustand().Speichern);
  ASSERT_FALSE(host.calls.empty());
  // The order matters to the windows: they let go of the old plan before it is replaced and are
  // refreshed only when the new one is complete.
  EXPECT_EQ(host.calls.front(), "DropPlan");
  EXPECT_EQ(host.calls.back(), "RefreshAll");
  EXPECT_FALSE(GetPlanEmpty(datei));
}

// A failed load does not bring the previous plan back. Whatever the cause, the session ends with
// an empty untitled plan, one message and a final refresh, and the file on disk stays as it was.
TEST_F(SitzungTest, BadFilesGiveTheReadErrorWithCauseAndAnEmptyUntitledPlan) {
  const std::string good = WriteSample("gut.tsr");
  const std::string bytes = ReadBytes(good);
  struct Case {
    const char* name;
    // Builds the bad file only when its case runs and returns its path. Most are made from the
    // bytes of a good plan or from plain text.
    std::function<std::string()> make;
    const char* expected;  // the first line's template
  } cases[] = {
      {"missing", [&] { return dir / "fehlt.tsr"; }, kursplan::FehlerDateiLesen},
      {"folder", [&] { std::filesystem::create_directory(dir / "ordner.tsr"); return dir / "ordner.tsr"; },
       kursplan::FehlerDateiLesen},
      {"empty", [&] { WriteBytes(dir / "leer.tsr", ""); return dir / "leer.tsr"; }, kursplan::FehlerDateiLesen},
      {"foreign", [&] { WriteBytes(dir / "text.tsr", "Hallo Welt! Notizen zur Konferenz"); return dir / "text.tsr"; },
       kursplan::FehlerDateiLesen},
      {"truncated", [&] { WriteBytes(dir / "kurz.tsr", bytes.substr(0, bytes.size() / 2)); return dir / "kurz.tsr"; },
       kursplan::FehlerDateiLesen},
      {"newer", [&] { std::string b = bytes; b[11] = char(125); WriteBytes(dir / "neu.tsr", b); return dir / "neu.tsr"; },
       kursplan::VersionError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts with a plan that is loaded, so the empty plan afterwards is the work of
    // the failed load and not a leftover of the last case.
    sitzung.LoadPlanDatei(good);
    services.Clear();
    host.calls.clear();
    const std::string file = c.make();
    // False for the missing file and for the folder, which have no bytes to compare.
    const bool existed = std::filesystem::is_regular_file(file);
    const std::string before = existed ? ReadBytes(file) : "";
    sitzung.LoadPlanDatei(file);
    auto boxes = services.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string first = FormatTemplate(c.expected, file);
    // Compares pointers, not text, which works because the table holds this very constant. A
    // version error is a complete message; the others are a first line followed by a cause.
    if (c.expected == kursplan::VersionError) {
      EXPECT_EQ(boxes[0].text, first);
      EXPECT_EQ(boxes[0].icon, mbiExclamation);
    } else {
      // Longer than the first line and its line break, so there really is a cause after it.
      ASSERT_GT(boxes[0].text.size(), first.size() + 1) << boxes[0].text;
      EXPECT_EQ(boxes[0].text.substr(0, first.size() + 1), first + "\n");
      EXPECT_EQ(boxes[0].icon, mbiError);
    }
    EXPECT_EQ(boxes[0].caption, "Fehler");
    // German sentences only: no filer, stream or system words in English.
    for (const char* englisch : {"Stream", "No such", "Invalid", "error"})
      EXPECT_EQ(boxes[0].text.find(englisch), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(datei.FileName.empty());
    EXPECT_EQ(sitzung.StatusText(), unbenannt);
    EXPECT_TRUE(GetPlanEmpty(datei));
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "RefreshAll");
    if (existed) {
      EXPECT_EQ(ReadBytes(file), before);
    }
    // Only files that opened are remembered.
    ASSERT_FALSE(sitzung.MRU.Items.empty());
    // The good file, loaded at the start of the case, stays at the front of the list.
    EXPECT_EQ(sitzung.MRU.Items.front(), good);
    // Compares the absolute, normalised path, the form in which a remembered file would be listed.
    EXPECT_EQ(std::count(sitzung.MRU.Items.begin(), sitzung.MRU.Items.end(),
                         std::filesystem::absolute(file).lexically_normal().string()),
              0);
  }
}

TEST_F(SitzungTest, FilePasswordRightWrongOrCancelled) {
  const std::string file = WriteSample("kennwort.tsr", "Lindenhain");
  services.AnswerPassword("Lindenhain");
  sitzung.LoadPlanDatei(file);
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_EQ(datei.FileName, file);

  services.Clear();
  services.AnswerPassword("lindenhain");  // letter case counts
  sitzung.LoadPlanDatei(file);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], FormatTemplate(kursplan::FehlerDateiLesen, file) + "\nDas Kennwort ist falsch.");
  EXPECT_TRUE(datei.FileName.empty());

  services.Clear();
  // Cancelling is no error, so there is no message. The plan loaded before is given up all the
  // same.
  services.AnswerPassword(std::nullopt);
  sitzung.LoadPlanDatei(file);
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_TRUE(datei.FileName.empty());
  EXPECT_TRUE(GetPlanEmpty(datei));
}

TEST_F(SitzungTest, PlanHeldByAnotherProgramOpensReadOnlyAndIsNeverWrittenOver) {
  const std::string file = WriteSample("geteilt.tsr");
  const std::string before = ReadBytes(file);
  // Keeps the file open for the whole test, so the session falls back to reading and says so once.
  OtherProgram other(file);
  sitzung.LoadPlanDatei(file);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], FormatTemplate(kursplan::HinweisDateiSchreiben, file));
  ASSERT_FALSE(services.MessageBoxes().empty());
  EXPECT_EQ(services.MessageBoxes()[0].caption, "Hinweis");
  EXPECT_TRUE(sitzung.IsReadOnly());
  EXPECT_FALSE(sitzung.MenuZustand().Speichern);
  EXPECT_EQ(sitzung.StatusText(), file + " (schreibgeschützt)");

  // Saving asks for a new name; its own name is refused.
  datei.SetModified();
  services.Clear();
  // Names the save dialog hands back, one for each time it is shown; nullopt would mean cancelled.
  host.saveNames = {file};
  EXPECT_FALSE(sitzung.Speichern());
  EXPECT_TRUE(host.called("SaveDialog"));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], FormatTemplate(kursplan::NurUnterNeuemNamen, file));
  // After a refused save three things must hold: the bytes on disk are unchanged, the plan still
  // counts as modified, and it keeps its file name.
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(datei.Modified);
  EXPECT_EQ(datei.FileName, file);

  // Another held file is refused by the plan file itself: the cause is shown.
  const std::string second = WriteSample("zweite.tsr");
  const std::string secondBefore = ReadBytes(second);
  OtherProgram holder(second);
  services.Clear();
  host.saveNames = {second};
  EXPECT_FALSE(sitzung.SpeichernUnter());
  ASSERT_EQ(Texts().size(), 1u);
  // Position 0 means the message opens with the general sentence; the cause follows on the next
  // line.
  EXPECT_EQ(Texts()[0].find(std::string(kursplan::FehlerDateiSchreiben) + "\n"), 0u);
  EXPECT_EQ(ReadBytes(second), secondBefore);
  EXPECT_EQ(datei.FileName, file);
  EXPECT_TRUE(datei.Modified);

  host.saveNames = {dir / "kopie.tsr"};
  EXPECT_TRUE(sitzung.SpeichernUnter());
  // Saving under a free name moves the session to the new file, which it can write. The original
  // remains untouched.
  EXPECT_EQ(datei.FileName, dir / "kopie.tsr");
  EXPECT_FALSE(sitzung.IsReadOnly());
  EXPECT_EQ(ReadBytes(file), before);
}

// A user who asked for read-only needs no notice that the plan cannot be written, unlike one who
// finds the file held by another program.
TEST_F(SitzungTest, ReadOnlyAskedForGivesNoShareNotice) {
  const std::string file = WriteSample("lesen.tsr");
  sitzung.LoadPlanDatei(file, true);
  EXPECT_TRUE(sitzung.IsReadOnly());
  EXPECT_TRUE(services.MessageBoxes().empty());
  // The check box counts for that open only.
  sitzung.LoadPlanDatei(file);
  EXPECT_FALSE(sitzung.IsReadOnly());
}

// The prompt can end in three ways: the right password opens the plan for writing, the read-only
// choice opens it without, and cancelling or closing the window leaves an empty untitled plan.
// Each wrong attempt costs one message and the prompt goes on.
TEST_F(SitzungTest, WritePasswordPrompt) {
  auto mitSchreibschutz = [](Plan& p) { p.Eigenschaft().SetSchreibkennwort("Geheim"); };
  const std::string file = WriteSample("schreib.tsr", {}, mitSchreibschutz);
  struct Case {
    const char* name;
    // What the user does in the prompt, in order: a plain string is a password tried, the two
    // words in angle brackets are the dialog's other choices. No steps at all stands for a closed
    // window.
    std::deque<std::string> steps;
    bool heldElsewhere;
    int openMode;
    bool untitled;
    int errors;
  } cases[] = {
      {"right", {"Geheim"}, false, TPlandatei::omReadWrite, false, 0},
      {"wrong then right", {"geheim", "Geheim"}, false, TPlandatei::omReadWrite, false, 1},
      {"read-only", {"<schreibschutz>"}, false, TPlandatei::omReadOnly, false, 0},
      {"cancel", {"<abbrechen>"}, false, TPlandatei::omNoFile, true, 0},
      {"window closed", {}, false, TPlandatei::omNoFile, true, 0},
      {"right but held", {"Geheim", "<schreibschutz>"}, true, TPlandatei::omReadOnly, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop, so the lock is released at the end of each pass and the next case
    // finds the file free.
    std::optional<OtherProgram> other;
    if (c.heldElsewhere) other.emplace(file);
    // Turns off the notice about a file held elsewhere, so that errors counts only the messages of
    // the prompt. It stays off for the check after the loop.
    options.ShareWarning = false;
    services.Clear();
    host.calls.clear();
    host.kennwortSchritte = c.steps;
    sitzung.LoadPlanDatei(file);
    EXPECT_TRUE(host.called("Kennwort"));
    EXPECT_EQ(datei.OpenMode, c.openMode);
    EXPECT_EQ(datei.FileName.empty(), c.untitled);
    EXPECT_EQ(GetPlanEmpty(datei), c.untitled);
    EXPECT_EQ(int(services.MessageBoxes().size()), c.errors);
    // Only a read-only plan disables saving. An untitled one keeps it, because saving then asks
    // for a name.
    EXPECT_EQ(sitzung.MenuZustand().Speichern, c.openMode != TPlandatei::omReadOnly);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "RefreshAll");
  }
  // The password is compared before the file is reopened: with the file held elsewhere a
  // wrong password is answered as wrong, not with the lock.
  OtherProgram other(file);
  services.Clear();
  host.kennwortSchritte = {"falsch", "<schreibschutz>"};
  sitzung.LoadPlanDatei(file);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], kennwort::NichtKorrekt);
}

TEST_F(SitzungTest, CommentIsShownWhenThePlanAsksForIt) {
  for (bool anzeigen : {true, false}) {
    // The function passed in changes the sample plan before it is written, so the setting under
    // test comes from the file. Each pass uses its own file name.
    const std::string file = WriteSample(anzeigen ? "k1.tsr" : "k2.tsr", {}, [&](Plan& p) {
      p.Eigenschaft().Kommentar = {"Bitte Kurse prüfen"};
      p.Eigenschaft().KommentarAnzeigen = anzeigen;
    });
    host.calls.clear();
    sitzung.LoadPlanDatei(file);
    EXPECT_EQ(host.called("Kommentar"), anzeigen);
    EXPECT_TRUE(sitzung.KlammerSichtbar());
  }
}

// The result tells the caller whether closing may go on. Only then are the desktop saved, the
// windows closed and Closing set; a cancelled question or a failed save leaves everything open and
// the plan modified.
TEST_F(SitzungTest, CloseQuestion) {
  const std::string file = WriteSample("frage.tsr");
  struct Case {
    const char* name;
    bool modified;
    int answer;
    bool failingSave;
    bool result;
    bool written;
  } cases[] = {
      {"unmodified", false, 0, false, true, false},
      {"cancel", true, idCancel, false, false, false},
      {"no", true, idNo, false, true, false},
      {"yes", true, idYes, false, true, true},
      {"yes, save fails", true, idYes, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sitzung.LoadPlanDatei(file);
    const std::string before = ReadBytes(file);
    if (c.modified) datei.SetModified();
    // Points the plan at a folder that does not exist, so the save fails although the file itself
    // is in order.
    if (c.failingSave) datei.FileName = dir / "fehlt/frage.tsr";
    services.Clear();
    host.calls.clear();
    // An answer of 0 means that no question is expected, so none is scripted.
    if (c.answer) services.AnswerButton(c.answer);
    // Reset for each case, since a close that succeeded before has left it set.
    sitzung.Closing = false;
    EXPECT_EQ(sitzung.CloseQueryPlan(), c.result);
    ASSERT_FALSE(host.calls.empty());
    // Open edits are posted before anything else, so that a value still being typed counts when
    // the session decides whether there are changes.
    EXPECT_EQ(host.calls.front(), "PostPendingEdits");
    auto boxes = services.MessageBoxes();
    if (c.modified) {
      ASSERT_GE(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, FormatTemplate(kursplan::FrageAenderungen, datei.FileName));
      EXPECT_EQ(boxes[0].buttons, mbbYesNoCancel);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(host.called("SaveDesktop"), c.result);
    EXPECT_EQ(host.called("CloseAllChildren"), c.result);
    EXPECT_EQ(sitzung.Closing, c.result);
    if (!c.result && c.modified) {
      EXPECT_TRUE(datei.Modified);
    }
    // Compares the file loaded at the start of the case. With the failing save the name has been
    // redirected, and this file must not have been touched.
    EXPECT_EQ(ReadBytes(file) != before, c.written);
    if (c.failingSave) {
      // The question comes first, then the error; no further question follows.
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_EQ(boxes[1].text.find(std::string(kursplan::FehlerDateiSchreiben) + "\n"), 0u);
    }
  }
}

TEST_F(SitzungTest, CloseQuestionOfAnUntitledPlanNamesItUnbenannt) {
  datei.SetModified();
  services.AnswerButton(idCancel);
  EXPECT_FALSE(sitzung.CloseQueryPlan());
  EXPECT_EQ(Texts().at(0), FormatTemplate(kursplan::FrageAenderungen, unbenannt));
}

// A read-only plan cannot be saved in place, so Yes leads to the dialog. Cancelling there means
// the changes are not saved, and therefore the plan must not close.
TEST_F(SitzungTest, YesOnAReadOnlyPlanLeadsToSaveAs) {
  const std::string file = WriteSample("nurlesen.tsr");
  const std::string before = ReadBytes(file);
  sitzung.LoadPlanDatei(file, true);
  datei.SetModified();
  services.AnswerButton(idYes);
  host.saveNames = {std::nullopt};
  EXPECT_FALSE(sitzung.CloseQueryPlan());
  EXPECT_TRUE(host.called("SaveDialog"));
  EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(SitzungTest, UntitledSaveAsksForANameAndCancelChangesNothing) {
  datei.SetModified();
  // First the dialog is cancelled, then the same plan is saved under a name, which shows that the
  // cancelled attempt did no harm.
  host.saveNames = {std::nullopt};
  EXPECT_FALSE(sitzung.Speichern());
  EXPECT_TRUE(datei.FileName.empty());
  EXPECT_TRUE(datei.Modified);
  host.saveNames = {dir / "neu.tsr"};
  host.calls.clear();
  EXPECT_TRUE(sitzung.Speichern());
  ASSERT_FALSE(host.calls.empty());
  EXPECT_EQ(host.calls.front(), "PostPendingEdits");
  EXPECT_EQ(datei.FileName, dir / "neu.tsr");
  EXPECT_FALSE(datei.Modified);
  EXPECT_TRUE(std::filesystem::exists(dir / "neu.tsr"));
}

TEST_F(SitzungTest, RecentFilesList) {
  const std::string a = WriteSample("a.tsr"), b = WriteSample("b.tsr"), c = WriteSample("c.tsr");
  // With room for two, loading a, b and c leaves c and b, newest first. Opening b again moves it
  // to the front without a second entry, and a limit of 0 empties the list.
  options.MRUDateienAnzahl = 2;
  for (const auto& f : {a, b, c}) sitzung.LoadPlanDatei(f);
  EXPECT_EQ(sitzung.MRU.Items, (std::vector<std::string>{c, b}));
  sitzung.LoadPlanDatei(b);
  EXPECT_EQ(sitzung.MRU.Items, (std::vector<std::string>{b, c}));
  options.MRUDateienAnzahl = 0;
  sitzung.LoadPlanDatei(a);
  EXPECT_TRUE(sitzung.MRU.Items.empty());
}

TEST_F(SitzungTest, AutosaveWritesOnlyAWritablePlanOutsideOtherWork) {
  const std::string file = WriteSample("auto.tsr");
  options.AutoSicherung = true;
  // The option is already on here and in the read-only check below, so the state of the plan alone
  // prevents the save.
  EXPECT_EQ(sitzung.TimerTimer(), TAutosave::Nichts);  // untitled

  sitzung.LoadPlanDatei(file, true);
  EXPECT_EQ(sitzung.TimerTimer(), TAutosave::Nichts);  // read-only

  sitzung.LoadPlanDatei(file);
  options.AutoSicherung = false;
  EXPECT_EQ(sitzung.TimerTimer(), TAutosave::Nichts);
  options.AutoSicherung = true;
  // The same plan was passed over just before with the option off; now that it is on and the plan
  // is modified, the tick saves it and clears the flag.
  datei.SetModified();
  EXPECT_EQ(sitzung.TimerTimer(), TAutosave::Gespeichert);
  EXPECT_FALSE(datei.Modified);

  // A tick while the write-password prompt of a load is open is put off: the plan is not yet
  // the user's.
  const std::string geschuetzt =
      WriteSample("geschuetzt.tsr", {}, [](Plan& p) { p.Eigenschaft().SetSchreibkennwort("x"); });
  const std::string before = ReadBytes(geschuetzt);
  // Fires the timer from inside the password dialog, the one moment when a load is half done, and
  // then cancels so that the load can end.
  struct TickingHost : ScriptedHost {
    TPlanSitzung* s = nullptr;
    TAutosave tick = TAutosave::Nichts;
    void ShowKennwortEingabe(TKennwortEingabe& form) override {
      tick = s->TimerTimer();
      form.Abbrechen();
    }
  } ticking;
  // A second session on the same plan file and options; only the host differs. Its pointer must be
  // set before the load, since the dialog calls through it.
  TPlanSitzung other(datei, options, ticking);
  ticking.s = &other;
  other.LoadPlanDatei(geschuetzt);
  // Put off is a result of its own and differs from Nichts, which is given when there is nothing
  // to save or autosave is off.
  EXPECT_EQ(ticking.tick, TAutosave::Aufgeschoben);
  EXPECT_EQ(ReadBytes(geschuetzt), before);
}

TEST_F(SitzungTest, AutosaveInterval) {
  options.AutoIntervall = 10;
  // The option is in minutes and the timer in milliseconds: 10 * 60 * 1000 = 600000.
  EXPECT_EQ(sitzung.AutosaveIntervallMs(), 600000);
}

TEST_F(SitzungTest, CaptionShowsTheTitleWhenThereIsOne) {
  datei.GetPlan().Eigenschaft().Titel = "";
  EXPECT_EQ(sitzung.Caption(), "Tessera 5 :: Kursplan");
  datei.GetPlan().Eigenschaft().Titel = "Q1 2026";
  EXPECT_EQ(sitzung.Caption(), "Tessera 5 :: Kursplan - Q1 2026");
  // The title belongs to the plan and not to a file, so the status still shows the plan as
  // untitled.
  EXPECT_EQ(sitzung.StatusText(), unbenannt);
}

TEST_F(SitzungTest, YearGroupChoiceAndCommandStates) {
  Plan& p = datei.GetPlan();
  auto klasse = [&](const char* name, int stufe, int modus) {
    TKlasse* k = p.Klassen().AddNew();
    k->Kuerzel = name;
    k->Stufe = uint8_t(stufe);
    k->Kursmodus = uint8_t(modus);
    return k;
  };
  // A remembered year group that the plan does not have. Filling the choice clears it, so the
  // option does not keep a name that leads nowhere.
  options.Jahrgang = "weg";
  TJahrgangAuswahl leer = sitzung.FillJahrgangCombo();
  EXPECT_FALSE(leer.Enabled);
  EXPECT_TRUE(options.Jahrgang.empty());
  EXPECT_EQ(sitzung.MenuZustand(), (TMenuZustand{true, false, false}));

  klasse("7a", 7, 1);
  // Kursmodus 0 keeps Q0 out of the choice in every case below, even though its Stufe is 11.
  TKlasse* q0 = klasse("Q0", 11, 0);
  TKlasse* q1 = klasse("Q1", 12, 2);
  struct Case {
    bool nurOberstufe;
    // The year group chosen before the list is filled. If the list does not offer it, the first
    // item takes its place: with only the upper years shown, "7a" and "Q0" both end at "Q1".
    const char* jahrgang;
    std::vector<std::string> items;
    int index;
    const char* after;
  } cases[] = {
      {false, "", {"7a", "Q1"}, 0, "7a"},
      {false, "Q1", {"7a", "Q1"}, 1, "Q1"},
      {true, "7a", {"Q1"}, 0, "Q1"},
      {true, "Q0", {"Q1"}, 0, "Q1"},
  };
  for (const Case& c : cases) {
    options.NurOberstufe = c.nurOberstufe;
    sitzung.WaehleJahrgang(c.jahrgang);
    TJahrgangAuswahl a = sitzung.FillJahrgangCombo();
    std::vector<std::string> names;
    for (TKlasse* k : a.Klassen) names.push_back(k->Kuerzel);
    EXPECT_TRUE(a.Enabled);
    EXPECT_EQ(names, c.items);
    EXPECT_EQ(a.Index, c.index);
    // Filling the choice writes the outcome to two places, the option and the plan's current year
    // group, and both must agree with the selected item.
    EXPECT_EQ(options.Jahrgang, c.after);
    EXPECT_EQ(p.GetJahrgang()->Kuerzel, c.after);
  }
  // Q0 can be chosen directly although the list does not offer it. Its Kursmodus then decides the
  // last command state, which turns on when the mode goes from 0 to 1 without a new choice.
  sitzung.WaehleJahrgang("Q0");
  EXPECT_EQ(sitzung.MenuZustand(), (TMenuZustand{true, true, false}));
  q0->Kursmodus = 1;
  EXPECT_EQ(sitzung.MenuZustand(), (TMenuZustand{true, true, true}));
  (void)q1;
}

TEST_F(SitzungTest, CourseSizesAreStoredBeforeSaving) {
  const std::string file = WriteSample("zahlen.tsr");
  sitzung.LoadPlanDatei(file);
  // Every course gets -5, a number no count can give, so a value that saving did not recompute
  // stands out.
  int courses = 0;
  for (TKlasse* k : datei.GetPlan().Klassen())
    for (int i = 0; i < k->ElementCount(); ++i)
      if (auto* v = dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(i))) v->SchuelerVorgabe = -5;
  EXPECT_TRUE(sitzung.Speichern());
  for (TKlasse* k : datei.GetPlan().Klassen()) {
    // Classes without students are left out of the check, since there are no choices to count
    // there.
    if (k->IsSchuelerlisteLeer()) continue;
    for (int i = 0; i < k->ElementCount(); ++i)
      if (auto* v = dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(i))) {
        ++courses;
        EXPECT_EQ(v->SchuelerVorgabe, v->CountKurswahlen());
      }
  }
  // Shows that the loop above compared at least one course and did not pass for lack of any.
  EXPECT_GT(courses, 0);
}

TEST_F(SitzungTest, DeletingEveryCourseChoiceAsksFirst) {
  sitzung.LoadPlanDatei(WriteSample("wahlen.tsr"));
  // Counts anew over all students at each call, so it shows the plan as it is at that moment.
  auto choices = [&] {
    int n = 0;
    for (TKlasse* k : datei.GetPlan().Klassen())
      for (TSchueler* s : k->Schueler) n += s->Kurswahlen.Count();
    return n;
  };
  ASSERT_GT(choices(), 0);
  services.AnswerButton(idNo);
  EXPECT_FALSE(sitzung.AlleFachwahlenLoeschen());
  EXPECT_GT(choices(), 0);
  // The second button, No, is the default, as the command removes the choices of all students at
  // once.
  EXPECT_EQ(services.MessageBoxes().at(0).defaultButton, 2);
  services.AnswerButton(idYes);
  EXPECT_TRUE(sitzung.AlleFachwahlenLoeschen());
  EXPECT_EQ(choices(), 0);
}

}  // namespace

}  // namespace tessera
