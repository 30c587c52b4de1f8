// The password command: the current password first, then the new pair checks; both
// passwords reach the file with the next save.
#include "courseshell/kennwortformen.h"

#include "sitzung_fixture.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

// Extends the session fixture, so every test drives the same sitzung, datei, services and host.
// Answers are scripted in services and host before the step that consumes them.
class KennwortTest : public SitzungTest {
 protected:
  // Sets the passwords as the dialog would, through the command.
  bool Vergeben(const std::string& p1, const std::string& p2) {
    // Each password is passed twice, so the repeat check cannot fail here. The result is that of
    // the whole command, which asks for a current password first when the plan has one.
    return sitzung.KennwortVergeben([&](TKennwortVergabe& f) { return f.OK(p1, p1, p2, p2); });
  }
};

TEST_F(KennwortTest, CurrentPasswordIsAskedOnlyWhenThePlanHasOne) {
  struct Case {
    const char* name;
    std::string datei, schreib;
    // Scripted replies in the order they are asked for; nullopt stands for cancelling the prompt.
    // Their number is also the expected number of prompts, so an empty list proves that nothing
    // was asked.
    std::vector<std::optional<std::string>> answers;
    bool passes;
    // One message box for each wrong reply. Cancelling adds none: "x" and then nullopt gives 1
    // error for 2 prompts.
    int errors;
  } cases[] = {
      {"none set", "", "", {}, true, 0},
      {"file password", "Datei", "", {"Datei"}, true, 0},
      {"write password", "Datei", "Schreib", {"Schreib"}, true, 0},
      {"wrong, then right", "", "Schreib", {"schreib", "Schreib"}, true, 1},
      {"cancelled", "Datei", "", {"x", std::nullopt}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.Clear();
    datei.Kennwort = c.datei;
    // When both passwords are set, the write password is the one that counts: the case with
    // "Datei" and "Schreib" passes on "Schreib" alone.
    datei.GetPlan().Eigenschaft().SetSchreibkennwort(c.schreib);
    for (const auto& a : c.answers) services.AnswerPassword(a);
    TKennwortVergabe form(datei);
    EXPECT_EQ(form.PruefeAktuellesKennwort(), c.passes);
    EXPECT_EQ(int(services.CallsOf(ScriptedUserServices::Kind::Password).size()), int(c.answers.size()));
    EXPECT_EQ(int(services.MessageBoxes().size()), c.errors);
  }
}

// OK must be all or nothing. A refused form leaves the old password and the Modified flag as they
// were and shows exactly one message; an accepted form shows none.
TEST_F(KennwortTest, NewPasswordsAreCheckedBeforeTheyAreTaken) {
  // One character over the limit for the file password: 40 pass, 41 are refused. The write
  // password has no such limit, and takes these 41 plus a Cyrillic letter that a file password
  // could not contain.
  const std::string lang(41, 'a');
  struct Case {
    const char* name;
    std::string p1, p1b, p2, p2b;
    bool closes;
    // Null for a refused case means only that one message is required, without fixing its text, as
    // with the 41 characters.
    const char* message;
  } cases[] = {
      {"pairs match", "Datei", "Datei", "Schreib", "Schreib", true, nullptr},
      {"file pair differs", "Datei", "datei", "", "", false, kennwort::Unterschiedlich},
      {"write pair differs", "", "", "Schreib", "Schreiben", false, kennwort::Unterschiedlich},
      {"40 characters", std::string(40, 'b'), std::string(40, 'b'), "", "", true, nullptr},
      {"41 characters", lang, lang, "", "", false, nullptr},
      {"umlauts key", "Größe€", "Größe€", "", "", true, nullptr},
      {"outside the code page", "Пароль", "Пароль", "", "", false, kennwort::NichtVerschluesselbar},
      {"write password of any length", "", "", lang + "Ж", lang + "Ж", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.Clear();
    datei.Modified = false;
    // A known old value shows whether the form wrote to datei: it must still be "alt" after a
    // refusal.
    datei.Kennwort = "alt";
    TKennwortVergabe form(datei);
    EXPECT_EQ(form.OK(c.p1, c.p1b, c.p2, c.p2b), c.closes);
    EXPECT_EQ(datei.Modified, c.closes);
    if (c.closes) {
      EXPECT_EQ(datei.Kennwort, c.p1);
      EXPECT_TRUE(services.MessageBoxes().empty());
    } else {
      EXPECT_EQ(datei.Kennwort, "alt");
      ASSERT_EQ(services.MessageBoxes().size(), 1u);
      if (c.message) {
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts()[0], c.message);
      }
    }
  }
}

// A full round trip: set both, save, reopen with both, then clear both, save and reopen with no
// question at all.
TEST_F(KennwortTest, BothPasswordsSurviveSaveAndReopen) {
  sitzung.LoadPlanDatei(WriteSample("beide.tsr"));
  const std::string file = datei.FileName;
  ASSERT_TRUE(Vergeben("Lesen", "Schreiben"));
  EXPECT_TRUE(datei.Modified);
  ASSERT_TRUE(sitzung.Speichern());

  // The two passwords are asked through different channels: the file password through services,
  // the write password through the host's own dialog.
  services.AnswerPassword("Lesen");
  host.kennwortSchritte = {"Schreiben"};
  sitzung.LoadPlanDatei(file);
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_EQ(datei.OpenMode, TPlandatei::omReadWrite);
  EXPECT_TRUE(datei.GetPlan().Eigenschaft().CheckSchreibkennwort("Schreiben"));

  // Leaving every edit empty removes both.
  services.AnswerPassword("Schreiben");
  ASSERT_TRUE(Vergeben("", ""));
  ASSERT_TRUE(sitzung.Speichern());
  services.Clear();
  // Forgets the earlier load, whose "Kennwort" call would otherwise make the check below fail.
  host.calls.clear();
  sitzung.LoadPlanDatei(file);
  EXPECT_TRUE(services.CallsOf(ScriptedUserServices::Kind::Password).empty());
  EXPECT_FALSE(host.called("Kennwort"));
  EXPECT_FALSE(datei.GetPlan().Eigenschaft().HatSchreibkennwort());
}

TEST_F(KennwortTest, RemovingTheFilePasswordReopensForWriting) {
  const std::string file = WriteSample("lesend.tsr");
  sitzung.LoadPlanDatei(file, true);
  ASSERT_TRUE(sitzung.IsReadOnly());
  // No reply is scripted because the sample has no password. Accepting the form is enough to turn
  // the read-only plan into a writable one.
  ASSERT_TRUE(Vergeben("", ""));
  EXPECT_EQ(datei.OpenMode, TPlandatei::omReadWrite);

  // Held elsewhere, the plan stays read-only and the user is told.
  sitzung.LoadPlanDatei(file, true);
  // Holds the file until the end of the test, so the command itself still succeeds while reopening
  // for writing does not.
  OtherProgram other(file);
  services.Clear();
  ASSERT_TRUE(Vergeben("", ""));
  EXPECT_EQ(datei.OpenMode, TPlandatei::omReadOnly);
  EXPECT_EQ(services.MessageBoxes().size(), 1u);
}

// The wizard's new plan has no file: the password command touches none, neither a missing
// one nor an older plan of the same name in the folder.
TEST_F(KennwortTest, ANewPlanWithoutItsFileReopensNothing) {
  const std::filesystem::path before = std::filesystem::current_path();
  // Makes the sample folder the working directory, so that a bare plan name, taken as a relative
  // path, would hit the NeuerPlan.tsr placed there.
  std::filesystem::current_path(dir.path());
  const std::string fremd = WriteSample("NeuerPlan.tsr");
  for (bool vorhanden : {false, true}) {
    SCOPED_TRACE(vorhanden);
    // The first pass runs with the file moved away, the second with it moved back, which covers
    // both the missing and the older plan.
    if (!vorhanden) std::filesystem::rename(fremd, dir / "weg.tsr");
    if (vorhanden) std::filesystem::rename(dir / "weg.tsr", fremd);
    sitzung.LoadPlanDatei(WriteSample("alt.tsr"));
    sitzung.NeuerPlan();
    services.Clear();
    ASSERT_TRUE(Vergeben("", "schreiben"));
    EXPECT_TRUE(services.MessageBoxes().empty());
    EXPECT_EQ(datei.OpenMode, TPlandatei::omNoFile);
    EXPECT_EQ(datei.Stream(), nullptr);
    if (vorhanden) {
      // The older plan can still be opened for writing, so the command has left no lock on it.
      EXPECT_EQ(TPlandatei::GetPlanFileAccess(fremd), TPlandatei::omReadWrite);
    }
  }
  std::filesystem::current_path(before);
}

// The properties of the new plan show no size or times of the file loaded before.
TEST_F(KennwortTest, ANewPlanForgetsTheLoadedFilesSizeAndTimes) {
  sitzung.LoadPlanDatei(WriteSample("vorher.tsr"));
  // Makes sure there is a size to forget; without it the zero checks below could pass on a plan
  // that never had one.
  ASSERT_GT(datei.Dateigroesse, 0u);
  sitzung.NeuerPlan();
  EXPECT_EQ(datei.Dateigroesse, 0u);
  EXPECT_EQ(datei.DateiErstellt, 0);
  EXPECT_EQ(datei.DateiGeaendert, 0);
}

}  // namespace

}  // namespace tessera
