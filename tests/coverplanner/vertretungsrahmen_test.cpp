// The substitution planner's main-window logic over a scripted main window: files by
// extension, the close question, saving, the selected week, notices, start-up,
// "Initialisieren" and the window desktop.
#include "coverplanner/vertretungsrahmen.h"

#include <gtest/gtest.h>

#include <set>

#include "courseshell/sitzung_fixture.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {
namespace {

using namespace tessera::testing_sitzung;

// Records the notices and the week box as the main window would show them.
struct ScriptedNotices : TVertretungsHost {
  // Notices in the order sent, written as kind and sender, for example "plan:child". Tests compare
  // the whole list, so an extra notice fails them as well.
  std::vector<std::string> log;
  std::vector<std::string> wochen;
  // -1 until a week is first shown, which no real index can be mistaken for.
  int shown = -1;
  // Address standing for the main window. It is compared and not dereferenced.
  const void* self = nullptr;

  // The comparison with self comes first, so self has to be set before a null sender can read as
  // "none"; the fixture does that in its constructor.
  std::string who(const void* sender) const {
    return sender == self ? "main" : sender ? "child" : "none";
  }
  void SendPlanChange(const void* sender) override { log.push_back("plan:" + who(sender)); }
  void SendWocheChange(const void* sender) override { log.push_back("woche:" + who(sender)); }
  void SendPostEdits() override { log.push_back("edits"); }
  void ShowWochen(const std::vector<std::string>& items) override { wochen = items; }
  void ShowWoche(int index) override { shown = index; }
};

class RahmenTest : public SitzungTest {
 protected:
  // The clock is fixed because opening a plan picks the week from today's date. Adding 0.4 of a
  // day makes it 09:36.
  RahmenTest() {
    notices.self = &self;
    zeitlib::SetUhr(zeitlib::EncodeDate(2026, 9, 15) + 0.4);  // a school day of week 6
  }
  // The clock setting is global and would otherwise carry over into later tests.
  ~RahmenTest() override { zeitlib::ResetUhr(); }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : services.MessageBoxes()) t.push_back(b.text);
    return t;
  }
  // Counts boxes whose text matches in full, over all boxes since the last Clear.
  int Count(const std::string& text) const {
    const auto t = Texts();
    return int(std::count(t.begin(), t.end(), text));
  }
  // Leaves an open plan that counts as changed. Boxes and log are cleared last, so that a test
  // sees only what its own steps cause.
  void OpenModified(const std::string& name, bool readOnly = false) {
    rahmen.OpenDatei(WriteSample(name), readOnly);
    rahmen.BroadcastPlanChange(nullptr);
    services.Clear();
    notices.log.clear();
  }

  int self = 0;
  ScriptedNotices notices;
  TAusgewaehlteWoche woche;
  // Declared last because it is handed the members above; they are constructed before it and
  // destroyed after it.
  TVertretungsRahmen rahmen{datei, options, woche, host, notices, &self};
};

TEST_F(RahmenTest, OpenDateiSelectsTodaysWeekAndFillsTheBox) {
  rahmen.OpenDatei(WriteSample("plan.tsr"));
  EXPECT_EQ(datei.FileName, dir / "plan.tsr");
  EXPECT_EQ(woche.Woche, 6);
  EXPECT_EQ(woche.Kalenderwoche, 38);
  EXPECT_EQ(woche.Jahr, 2026);
  // The clock says Tuesday the 15th, and the selected date is the Monday of that week.
  EXPECT_EQ(woche.Datum, zeitlib::EncodeDate(2026, 9, 14));
  // Entry 0 stands for all weeks and is followed by 56 single weeks, so an index in the box is
  // also the week number.
  ASSERT_EQ(notices.wochen.size(), 57u);
  EXPECT_EQ(notices.wochen[0], "Alle Wochen");
  EXPECT_EQ(notices.wochen[6], "38. Woche 2026");
  EXPECT_EQ(notices.shown, 6);
  EXPECT_TRUE(services.MessageBoxes().empty());
}

TEST_F(RahmenTest, WeekCommandsStayInsideTheirRange) {
  rahmen.OpenDatei(WriteSample("plan.tsr"));
  using Cmd = void (TVertretungsRahmen::*)();
  struct Fall {
    // Stepping back stops at week 1 and does not slip into 0, the view of all weeks. Stepping
    // forward from 0 enters week 1, and 56 is the end.
    int from;
    Cmd cmd;
    int to;
  } faelle[] = {
      {0, &TVertretungsRahmen::VorherigeWoche, 0},  {1, &TVertretungsRahmen::VorherigeWoche, 1},
      {56, &TVertretungsRahmen::VorherigeWoche, 55}, {0, &TVertretungsRahmen::NaechsteWoche, 1},
      {1, &TVertretungsRahmen::NaechsteWoche, 2},   {56, &TVertretungsRahmen::NaechsteWoche, 56},
      {17, &TVertretungsRahmen::AlleWochen, 0},     {0, &TVertretungsRahmen::AlleWochen, 0},
  };
  for (const Fall& f : faelle) {
    rahmen.WaehleWoche(f.from);
    // Choosing the start week sends a notice of its own, which must not be counted for the
    // command.
    notices.log.clear();
    (rahmen.*f.cmd)();
    EXPECT_EQ(woche.Woche, f.to) << f.from;
    EXPECT_EQ(notices.shown, f.to) << f.from;
    // The notice goes out even where the week stays the same, as from 56 to 56.
    EXPECT_EQ(notices.log, std::vector<std::string>{"woche:main"}) << f.from;
    // The calendar week is 0 exactly when all weeks are shown.
    EXPECT_EQ(woche.Kalenderwoche == 0, f.to == 0) << f.from;
  }
  // An index outside the box changes nothing.
  rahmen.WaehleWoche(57);
  EXPECT_EQ(woche.Woche, 0);
}

TEST_F(RahmenTest, TodayOutsideThePlanShowsTheMessageOnceAndKeepsTheWeek) {
  rahmen.OpenDatei(WriteSample("plan.tsr"));
  rahmen.WaehleWoche(12);
  // A day years after the plan's end, so no week can be found for it.
  zeitlib::SetUhr(zeitlib::EncodeDate(2031, 3, 4) + 0.4);
  ASSERT_TRUE(rahmen.CheckSpeichern());
  rahmen.OpenDatei(dir / "plan.tsr");
  EXPECT_EQ(Count(AnfangsdatumFehler), 1);
  EXPECT_EQ(woche.Woche, 12);
  EXPECT_EQ(notices.shown, 12);
  EXPECT_FALSE(rahmen.AktuelleWoche());
  // The count runs over both steps: one box from opening and one more from asking for the current
  // week.
  EXPECT_EQ(Count(AnfangsdatumFehler), 2);
  EXPECT_EQ(woche.Woche, 12);
}

TEST_F(RahmenTest, TheInstalledSampleOpensOnItsFirstWeekWithRecords) {
  zeitlib::SetUhr(zeitlib::EncodeDate(2031, 3, 4) + 0.4);
  // Has to be set before opening. Today is as far outside the plan as in the test above, but a
  // file equal to this path opens on its records without the message.
  rahmen.Beispieldatei = WriteSample("Beispiel.tsr");
  rahmen.OpenDatei(rahmen.Beispieldatei);
  EXPECT_EQ(Count(AnfangsdatumFehler), 0);
  EXPECT_EQ(woche.Woche, 6);  // the sample's records begin on 14 September
  EXPECT_EQ(notices.shown, 6);
}

TEST_F(RahmenTest, ForeignFilesGoByTheirExtensionInAnyCase) {
  std::vector<std::string> read;
  // Takes the place of the converter and notes the path it gets. No such file exists on disk, so
  // the choice of reader rests on the name alone.
  rahmen.Import.Pln = [&](Plan& plan, const std::string& file) {
    read.push_back(file);
    plan.Eigenschaft().Titel = "aus LATTICE";
  };
  rahmen.OpenDatei(dir / "ALT.PLN");
  ASSERT_EQ(read, std::vector<std::string>{dir / "ALT.PLN"});
  EXPECT_EQ(datei.GetPlan().Eigenschaft().Titel, "aus LATTICE");
  // The converted plan keeps the base name and lies beside the legacy file.
  EXPECT_EQ(datei.FileName, dir / "ALT.tsr");
  // Not yet written: the close question asks for it.
  EXPECT_TRUE(datei.Modified);
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_EQ(notices.wochen.size(), 57u);
}

TEST_F(RahmenTest, AForeignFileThatCannotBeReadLeavesAnEmptyUntitledPlan) {
  rahmen.OpenDatei(WriteSample("plan.tsr"));
  struct Fall {
    const char* name;
    // Prepares the reader for the row. The readers stay set from row to row, so each row without a
    // reader has to come before the one that installs it.
    std::function<void()> setUp;
  } faelle[] = {
      {"stunden.gpu", [] {}},
      {"stunden.gpu", [&] { rahmen.Import.Gpu = [](Plan&, const std::string&) { return false; }; }},
      {"alt.pln", [] {}},
      {"alt.pln",
       [&] {
         // An exception from the reader must end in the same message as a missing reader or a
         // false result.
         rahmen.Import.Pln = [](Plan&, const std::string&) { throw std::runtime_error("kaputt"); };
       }},
  };
  for (const Fall& f : faelle) {
    f.setUp();
    ASSERT_TRUE(rahmen.CheckSpeichern());
    // A readable plan is open before each attempt, so the empty untitled plan afterwards shows
    // that the old one was really dropped.
    rahmen.OpenDatei(WriteSample("plan.tsr"));
    services.Clear();
    rahmen.OpenDatei(dir / f.name);
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           FormatTemplate(kursplan::FehlerDateiLesen, dir / f.name)})
        << f.name;
    EXPECT_TRUE(datei.FileName.empty()) << f.name;
    EXPECT_TRUE(GetPlanEmpty(datei)) << f.name;
  }
}

TEST_F(RahmenTest, BadPlanFilesGiveTheirMessageAndAnEmptyUntitledPlan) {
  const std::string bytes = ReadBytes(WriteSample("gut.tsr"));
  struct Fall {
    const char* name;
    // Builds the bad file only when its row runs and returns its path.
    std::function<std::string()> make;
    const char* text;
    const char* caption;
  } faelle[] = {
      {"vanished", [&] { return dir / "weg.tsr"; }, kursplan::FehlerDateiLesen, "Fehler"},
      {"folder", [&] { std::filesystem::create_directory(dir / "ordner.tsr"); return dir / "ordner.tsr"; },
       kursplan::FehlerDateiLesen, "Fehler"},
      {"damaged", [&] { WriteBytes(dir / "kurz.tsr", bytes.substr(0, bytes.size() / 3)); return dir / "kurz.tsr"; },
       kursplan::FehlerDateiLesen, "Fehler"},
      {"newer", [&] { std::string b = bytes; b[11] = char(125); WriteBytes(dir / "neu.tsr", b); return dir / "neu.tsr"; },
       VersionError, "Hinweis"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    rahmen.OpenDatei(dir / "gut.tsr");
    services.Clear();
    const std::string file = f.make();
    // Stays empty for the missing file and the folder, which have no bytes to compare.
    const std::string before = std::filesystem::is_regular_file(file) ? ReadBytes(file) : "";
    rahmen.OpenDatei(file);
    const auto boxes = services.MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    // Position 0 means the box begins with the message; further detail may follow it.
    EXPECT_EQ(boxes[0].text.rfind(FormatTemplate(f.text, file), 0), 0u);
    EXPECT_EQ(boxes[0].caption, f.caption);
    EXPECT_TRUE(datei.FileName.empty());
    EXPECT_TRUE(GetPlanEmpty(datei));
    // A file that could not be read must keep its bytes, since it may still be of use to another
    // program.
    EXPECT_TRUE(before.empty() || ReadBytes(file) == before);
  }
}

TEST_F(RahmenTest, APlanHeldElsewhereOpensReadOnlyAndCannotBeSavedOverIt) {
  const std::string file = WriteSample("plan.tsr");
  // Has the file before the plan is opened and keeps it until the end of the test.
  OtherProgram other(file);
  rahmen.OpenDatei(file);
  EXPECT_EQ(Count(FormatTemplate(HinweisDateiSchreiben, file)), 1);
  EXPECT_TRUE(rahmen.Sitzung().IsReadOnly());
  // Leaving it changed offers only to go without saving.
  rahmen.BroadcastPlanChange(nullptr);
  services.Clear();
  services.AnswerButton(idOK);
  EXPECT_TRUE(rahmen.CheckSpeichern());
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, FormatTemplate(ReadOnly, file));
  EXPECT_EQ(services.MessageBoxes()[0].caption, "Tessera");
}

TEST_F(RahmenTest, AnUntisImportIsBroadcastAndStaysUntitled) {
  // A true result counts as a successful import. Unlike the converted plan above, this one gets no
  // file name derived from its source.
  rahmen.Import.Gpu = [](Plan& plan, const std::string&) {
    plan.Eigenschaft().Titel = "Untis";
    return true;
  };
  rahmen.OpenDatei(dir / "x.GPU");
  EXPECT_TRUE(datei.FileName.empty());
  EXPECT_TRUE(datei.Modified);
  ASSERT_FALSE(notices.log.empty());
  // The plan notice comes before anything else in the log.
  EXPECT_EQ(notices.log.front(), "plan:main");
}

TEST_F(RahmenTest, TheCloseQuestionAnswersForEveryKindOfPlan) {
  const std::string frage = "Änderungen in Datei \"%s\" speichern?";
  struct Fall {
    const char* name;
    bool modified, readOnly, untitled;
    int answer;
    // The first tells whether closing may go on, the second whether the file on disk changes.
    // Answering No gives true and false: the plan is left and the changes are dropped.
    bool result, saved;
    // The buttons expected in the question, or -1 where none may appear.
    int buttons;
  } faelle[] = {
      {"unverändert", false, false, false, idYes, true, false, -1},
      {"ja", true, false, false, idYes, true, true, mbbYesNoCancel},
      {"nein", true, false, false, idNo, true, false, mbbYesNoCancel},
      {"abbrechen", true, false, false, idCancel, false, false, mbbYesNoCancel},
      {"schreibgeschützt ok", true, true, false, idOK, true, false, mbbOKCancel},
      {"schreibgeschützt abbrechen", true, true, false, idCancel, false, false, mbbOKCancel},
      {"unbenannt nein", true, false, true, idNo, true, false, mbbYesNoCancel},
      {"unbenannt abbrechen", true, false, true, idCancel, false, false, mbbYesNoCancel},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Written afresh for each row, because the row that saves alters the file.
    const std::string file = WriteSample("plan.tsr");
    const std::string before = ReadBytes(file);
    rahmen.OpenDatei(file, f.readOnly);
    // Taking the name away makes the open plan an untitled one.
    if (f.untitled) datei.FileName.clear();
    if (f.modified) rahmen.BroadcastPlanChange(nullptr);
    services.Clear();
    host.calls.clear();
    // An answer is queued only if a question is due; a leftover one would be taken by the next
    // box.
    if (f.buttons >= 0) services.AnswerButton(f.answer);
    EXPECT_EQ(rahmen.CheckSpeichern(), f.result);
    const auto boxes = services.MessageBoxes();
    if (f.buttons < 0) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].buttons, f.buttons);
      const std::string name = f.untitled ? "(unbenannt)" : file;
      EXPECT_EQ(boxes[0].text, FormatTemplate(f.readOnly ? ReadOnly : frage.c_str(), name));
    }
    // The child windows are closed and the desktop is stored only once leaving is settled. After
    // Cancel the user is still working in them.
    EXPECT_EQ(host.called("CloseAllChildren"), f.result);
    EXPECT_EQ(host.called("SaveDesktop"), f.result);
    // Answering No does not clear the flag; saving does.
    EXPECT_EQ(datei.Modified, f.modified && !f.saved);
    EXPECT_EQ(ReadBytes(file) != before, f.saved);
    // Leave the plan for the next case.
    datei.Modified = false;
    ASSERT_TRUE(rahmen.CheckSpeichern());
  }
}

TEST_F(RahmenTest, AFailedSaveLeavesThePlanModified) {
  std::filesystem::create_directories(dir / "ordner");
  rahmen.OpenDatei(WriteSample("ordner/plan.tsr"));
  rahmen.BroadcastPlanChange(nullptr);
  // The folder disappears after opening, so the save has nowhere to write.
  std::filesystem::remove_all(dir / "ordner");
  services.Clear();
  EXPECT_FALSE(rahmen.Speichern());
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text.rfind(kursplan::FehlerDateiSchreiben, 0), 0u);
  // Flag and name both survive the failure, so the changes are still asked about on closing and
  // the save can be repeated.
  EXPECT_TRUE(datei.Modified);
  EXPECT_EQ(datei.FileName, dir / "ordner/plan.tsr");
}

TEST_F(RahmenTest, TheHandheldExtractFollowsEverySaveWhenItsFolderIsSet) {
  std::vector<std::string> written;
  rahmen.SchreibeExtrakt = [&](const std::string& folder) { written.push_back(folder); };
  OpenModified("plan.tsr");
  // An empty folder name switches the extract off, while the plan is saved as usual.
  options.Vantryordner.clear();
  ASSERT_TRUE(rahmen.Speichern());
  EXPECT_TRUE(written.empty());
  options.Vantryordner = dir / "vantry";
  // The save before cleared the flag, so the plan is marked as changed again.
  rahmen.BroadcastPlanChange(nullptr);
  ASSERT_TRUE(rahmen.Speichern());
  EXPECT_EQ(written, std::vector<std::string>{dir / "vantry"});
  // A failed extract is reported; the plan itself is saved.
  rahmen.SchreibeExtrakt = [](const std::string&) { throw std::runtime_error("voll"); };
  rahmen.BroadcastPlanChange(nullptr);
  services.Clear();
  // The extract comes after the plan and its failure does not count against the save. The box uses
  // the same text as a failed plan file.
  EXPECT_TRUE(rahmen.Speichern());
  EXPECT_FALSE(datei.Modified);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text.rfind(kursplan::FehlerDateiSchreiben, 0), 0u);
}

TEST_F(RahmenTest, NoticesReachTheChildrenWithTheirSender) {
  rahmen.OpenDatei(WriteSample("plan.tsr"));
  notices.log.clear();
  // Only its address matters: any pointer other than the main window's is logged as a child.
  int child = 0;
  rahmen.BroadcastPlanChange(&child);
  EXPECT_TRUE(datei.Modified);
  rahmen.BroadcastWocheChange(&child);
  rahmen.PostEdits();
  // Once the window is closing, pending edits are no longer requested, so the log holds a single
  // "edits" for two calls.
  rahmen.Closing = true;
  rahmen.PostEdits();
  EXPECT_EQ(notices.log, (std::vector<std::string>{"plan:child", "woche:child", "edits"}));
}

TEST_F(RahmenTest, StartupTakesTheStartFileTheArgumentOrOnAFirstStartTheSample) {
  rahmen.Beispieldatei = WriteSample("Beispiel.tsr");
  struct Fall {
    std::string startdatei;
    std::vector<std::string> args;
    // Matters only if neither a start file nor an argument is given. An argument wins over the
    // start file, as the second row shows.
    bool ersterStart;
    std::string file;
  } faelle[] = {
      {"a.tsr", {}, true, "a.tsr"},
      {"a.tsr", {"b.tsr"}, true, "b.tsr"},
      {"", {}, true, rahmen.Beispieldatei},
      {"", {}, false, ""},
  };
  for (const Fall& f : faelle) {
    options.Startdatei = f.startdatei;
    // Only a name is chosen here, so "a.tsr" and "b.tsr" need not exist.
    EXPECT_EQ(rahmen.StartDatei(f.args, f.ersterStart), f.file);
  }
}

TEST_F(RahmenTest, TheStartupArchiveQuestionBroadcastsWhatItArchived) {
  const std::string file = WriteSample("plan.tsr");
  int asked = 0;
  // Counts the questions and reports something archived on the first one only.
  rahmen.ArchivFrage = [&] { return ++asked == 1; };
  rahmen.StartupLaden(file);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(datei.Modified);
  ASSERT_FALSE(notices.log.empty());
  EXPECT_EQ(notices.log.back(), "plan:main");
  options.ArchivierenNichtFragen = true;
  // Reset so that a change made by the second load would show. With the option set, the question
  // is not even asked.
  datei.Modified = false;
  rahmen.StartupLaden(file);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(datei.Modified);
}

TEST_F(RahmenTest, InitialisierenEmptiesOnlyWhatTheArchiveTook) {
  rahmen.OpenDatei(WriteSample("plan.tsr"));
  Plan& plan = datei.GetPlan();
  TLehrer* lehrer = plan.Lehrer()[0];
  lehrer->Vertretungsstunden[9] = 4;
  lehrer->Ausfallstunden[9] = 2;
  TFehlzeit* alt = lehrer->Fehlzeiten.Add();
  alt->VonDatum = alt->BisDatum = zeitlib::EncodeDate(2026, 9, 15);
  // Lies on the last day of the plan and has to survive, whereas the absence dated today is taken
  // by the archive.
  TFehlzeit* spaet = lehrer->Fehlzeiten.Add();
  spaet->VonDatum = spaet->BisDatum = plan.Eigenschaft().ZeitraumBis;
  const int records = plan.LehrerVEListe().Count();
  ASSERT_GT(records, 0);
  const int fehlzeiten = lehrer->Fehlzeiten.Count();
  // Remembers the absences by address, without the one due to go, so that what remains can be
  // recognised as old entries.
  std::set<TFehlzeit*> vorher(lehrer->Fehlzeiten.begin(), lehrer->Fehlzeiten.end());
  vorher.erase(alt);
  datei.Modified = false;

  bool archiviert = false;
  // Captures the variable by reference, so each row decides whether the archive succeeds.
  rahmen.ArchivAlles = [&] { return archiviert; };
  struct Fall {
    int answer;
    bool archive, emptied;
  } faelle[] = {{idNo, true, false}, {idYes, false, false}, {idYes, true, true}};
  // The row that empties comes last, because the two before it expect everything untouched.
  // Without a completed archive nothing may be deleted, even after Yes.
  for (const Fall& f : faelle) {
    archiviert = f.archive;
    services.AnswerButton(f.answer);
    notices.log.clear();
    EXPECT_EQ(rahmen.InitialisierenPlan(), f.emptied);
    if (!f.emptied) {
      EXPECT_EQ(plan.LehrerVEListe().Count(), records);
      EXPECT_EQ(lehrer->Fehlzeiten.Count(), fehlzeiten);
      EXPECT_EQ(lehrer->Vertretungsstunden[9], 4);
      EXPECT_TRUE(notices.log.empty());
      EXPECT_FALSE(datei.Modified);
    }
  }
  // All three record lists are emptied, while the absences are only thinned out.
  EXPECT_TRUE(plan.LehrerVEListe().Empty());
  EXPECT_TRUE(plan.KlassenVEListe().Empty());
  EXPECT_TRUE(plan.RaumVEListe().Empty());
  // What stays was there before and is not the old absence (whose address a new one may take).
  for (TFehlzeit* z : lehrer->Fehlzeiten) EXPECT_TRUE(vorher.count(z)) << z->VonDatum;
  EXPECT_NE(lehrer->Fehlzeiten.IndexOf(spaet), -1);
  EXPECT_EQ(lehrer->Vertretungsstunden[9], 0);
  EXPECT_EQ(lehrer->Ausfallstunden[9], 0);
  EXPECT_TRUE(datei.Modified);
  EXPECT_EQ(notices.log, std::vector<std::string>{"plan:main"});
  ASSERT_FALSE(services.MessageBoxes().empty());
  const auto box = services.MessageBoxes().back();
  EXPECT_EQ(box.text, Initialisieren);
  EXPECT_EQ(box.caption, "Tessera");
  EXPECT_EQ(box.defaultButton, 2);
}

TEST_F(RahmenTest, TheDesktopComesBackSortedAsTextWithoutBrokenEntries) {
  Registry& reg = TheRegistry();
  // Writes one window entry as a subkey of its own. A null type or identifier leaves that value
  // out, which gives the broken entries.
  auto eintrag = [&](const std::string& name, const char* type, const char* id) {
    const std::string key = std::string(VertretungsplanDesktopKey) + "\\" + name;
    if (type) reg.WriteString(HKEY_CURRENT_USER, key, "WinType", type);
    if (id) reg.WriteString(HKEY_CURRENT_USER, key, "WinID", id);
  };
  // Twelve entries bring in two-digit names, which is where text order and number order part: "10"
  // and "11" come before "2".
  for (int n = 0; n < 12; ++n) eintrag(std::to_string(n), "15", "Änderungszeiträume");
  eintrag("12", "6", "Schüler");       // a student plan: not restored
  eintrag("13", "14", nullptr);        // no identifier
  eintrag("14", nullptr, "ohne Typ");  // type 0
  // The filter accepts 14 as well, so entry "13" is dropped for its missing identifier and not for
  // its type. Entry "12" fails the filter.
  const auto list = TVertretungsRahmen::RestoreListe(reg, [](int t) { return t == 15 || t == 14; });
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "10", "11", "2", "3", "4", "5", "6", "7",
                                             "8", "9"}));
}

}  // namespace
}  // namespace tessera::coverdesk
