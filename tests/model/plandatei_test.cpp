// The plan file: its layout, round trips, passwords, old versions, bad input, the write lock,
// the backup copy and saving that loses nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <random>
#include <thread>

#include "foundation/core/userservices.h"
#include "model/plandatei.h"
#include "model/plannotice.h"
#include "model/planversion.h"
#include "model/zeitlib.h"
#include "plandatei_support.h"

namespace tessera {
namespace {

using namespace testing_plandatei;

// Noon on day 46400, later than the dates in the small plan.
constexpr double FixedNow = 46400.5;

// Fixed clock, installed scripted services, and a plan file object with a fixed writer.
class PlanFileTest : public ::testing::Test {
 protected:
  // The clock and the user services are shared by the whole process, so TearDown has to put both
  // back.
  void SetUp() override {
    zeitlib::SetUhr(FixedNow);
    previous_ = InstallUserServices(&ui);
    pd.InstallationUserName = "Sekretariat";
    pd.InstallationUserSite = "Lindenhof";
  }
  void TearDown() override {
    InstallUserServices(previous_);
    zeitlib::ResetUhr();
  }
  // The small plan saved as name; returns the file's path.
  std::string SaveSmall(const std::string& name, const std::string& kennwort = {}) {
    // Leaves pd holding the file for writing. Tests that then alter the file themselves call
    // NewPlan first, which lets go of it and empties the plan for another call. The password is
    // set each time, so leaving it out clears an earlier one.
    FillSmallPlan(pd.GetPlan());
    pd.Kennwort = kennwort;
    pd.SetFileName(dir.File(name));
    pd.Save();
    return pd.FileName;
  }
  // The state expected after a failed load: neither the former plan nor a half-read one, and no
  // open file. FileName is not checked, because it is kept.
  void ExpectEmptyNewPlan() {
    Plan& p = pd.GetPlan();
    EXPECT_EQ(p.Klassen().Count(), 0);
    EXPECT_EQ(p.Elementliste().Count(), 0);
    EXPECT_EQ(p.LehrerVEListe().Count(), 0);
    EXPECT_EQ(p.LehrerSchluessel().Count(), 4);  // the standard teacher keys of a new plan
    EXPECT_EQ(pd.OpenMode, TPlandatei::omNoFile);
    EXPECT_TRUE(pd.GeladenAls.empty());
    EXPECT_EQ(pd.Stream(), nullptr);
  }

  // Members are destroyed in reverse order, so pd and its open file go before dir deletes the
  // folder.
  ScriptedUserServices ui;
  UserServices* previous_ = nullptr;
  TempDir dir;
  TPlandatei pd;
};

TEST_F(PlanFileTest, EmptyPlanFileHasTheLayoutOfTheFormat) {
  for (const std::string pw : {"", "geheim"}) {
    SCOPED_TRACE(pw);
    Plan plan;
    auto bytes = PlanImage(plan, pw, dir.File("leer.tsr"));
    ASSERT_GT(bytes.size(), 50u);
    // Header: empty identification, version 124, 16 November 2008.
    EXPECT_EQ(bytes[0], 0);
    // The version is stored low byte first: 124, then 0.
    EXPECT_EQ(bytes[11] | (bytes[12] << 8), 124);
    double datum;
    // The date starts at the odd offset 13, so its eight bytes are copied rather than read through
    // a double pointer.
    std::memcpy(&datum, &bytes[13], 8);
    // Dates count days: 39768 is the 16 November 2008 named above.
    EXPECT_EQ(datum, 39768.0);
    EXPECT_EQ(bytes[21], pw.empty() ? 0 : 1);
    // The check block starts at byte 22. It stands there in plain form without a password and must
    // differ once one is set.
    const auto& check = TSecureFileStream::PasswordCheckBlock;
    bool plainCheck = std::equal(check.begin(), check.end(), bytes.begin() + 22);
    EXPECT_EQ(plainCheck, pw.empty());
    // With a password the time record cannot be unpacked straight from the file; the load below
    // checks it in both cases.
    if (pw.empty()) {
      TZeitstempel z = TZeitstempel::Unpack(&bytes[30]);
      EXPECT_EQ(z.ErstGespeichert, 46000.5);
      EXPECT_EQ(z.ZuletztGespeichert, 46100.25);
    }
    PlanDateiInfo info;
    auto read = LoadPlanFile(
        dir.File("leer.tsr"), [&] { return std::optional<std::string>(pw); }, &info);
    EXPECT_EQ(info.Kopf.Version, 124);
    EXPECT_EQ(info.Kennwortschutz, pw.empty() ? 0 : 1);
    EXPECT_EQ(info.Zeitstempel.ZuletztGespeichert, 46100.25);
    EXPECT_EQ(read->Elementliste().Count(), 0);
  }
}

TEST_F(PlanFileTest, SaveLoadSaveGivesTheSameBytes) {
  for (const std::string pw : {"", "Kennwort-ä"}) {
    SCOPED_TRACE(pw);
    TPlandatei first;
    // Saving puts the user name into the plan, so both objects need the same one for equal bytes.
    first.InstallationUserName = "Sekretariat";
    FillSmallPlan(first.GetPlan());
    first.Kennwort = pw;
    first.SetFileName(dir.File("a.tsr"));
    first.Save();
    auto a = ReadBytes(first.FileName);

    // The answer is queued just for the protected file, as a load without protection does not ask.
    if (!pw.empty()) ui.AnswerPassword(pw);
    TPlandatei second;
    second.InstallationUserName = "Sekretariat";
    second.SetFileName(first.FileName);
    // Gives up the write hold so that the second object can open the same file for writing.
    first.SetOpenMode(TPlandatei::omReadOnly);
    second.Load(false);
    EXPECT_EQ(second.Kennwort, pw);
    EXPECT_EQ(second.GetPlan().Elementliste().Count(), 3);
    EXPECT_EQ(second.GetPlan().LehrerVEListe().Count(), 1);
    EXPECT_EQ(second.GetPlan().Klassen()[0]->Kuerzel, "7b");
    EXPECT_EQ(second.GetPlan().Lehrer()[0]->Kuerzel, "MÜL");
    EXPECT_EQ(second.GetPlan().Eigenschaft().UserName, "Sekretariat");
    second.SetFileName(dir.File("b.tsr"));
    second.Save();
    // The fixed clock keeps the time stamps equal. Under a password, equal bytes also mean that
    // enciphering adds nothing that varies from save to save.
    EXPECT_EQ(ReadBytes(second.FileName), a);
  }
}

TEST_F(PlanFileTest, PlansLoadSideBySideOnSeveralThreads) {
  const std::string plain = SaveSmall("t1.tsr");
  pd.Kennwort = "Faden";
  pd.SetFileName(dir.File("t2.tsr"));
  pd.Save();
  const std::string locked = pd.FileName;
  std::vector<std::unique_ptr<Plan>> plans(6);
  std::vector<std::thread> threads;
  // Even slots read the plain file, odd ones the protected file. Each thread writes its own slot
  // and the vector is not resized, so no mutex is needed; i is captured by value because the loop
  // goes on changing it.
  for (size_t i = 0; i < plans.size(); ++i)
    threads.emplace_back([&, i] {
      plans[i] = LoadPlanFile(i % 2 ? locked : plain,
                              [] { return std::optional<std::string>("Faden"); });
    });
  // The slots may be read once the threads writing them have ended.
  for (auto& t : threads) t.join();
  for (auto& p : plans) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Elementliste().Count(), 3);
    EXPECT_EQ(p->Klassen()[0]->Kuerzel, "7b");
  }
  // Each plan's links resolve within that plan.
  EXPECT_NE(plans[0]->Elementliste()[0]->GetKlasse(0), plans[2]->Elementliste()[0]->GetKlasse(0));
  // The course's link gives the very object in the class list, not a copy.
  EXPECT_EQ(plans[0]->Elementliste()[0]->GetKlasse(0), plans[0]->Klassen()[0]);
}

TEST_F(PlanFileTest, TheLoadedNoticeComesOnceTheNewPlanIsCurrent) {
  const std::string file = SaveSmall("m.tsr");
  std::vector<int> seen;
  // The callback compares addresses, so a notice sent before the new plan was installed would fail
  // here.
  PlanNoticeSubscription sub(PlanLoadedNotice(), [&](Plan& p) {
    EXPECT_EQ(&p, &pd.GetPlan());
    seen.push_back(p.Elementliste().Count());
  });
  pd.Load(false);
  EXPECT_EQ(seen, std::vector<int>{3});
  pd.SetFileName(dir.File("fehlt.tsr"));
  EXPECT_THROW(pd.Load(false), EFOpenError);
  EXPECT_EQ(seen.size(), 1u);  // a failed load tells nothing
}

TEST_F(PlanFileTest, PasswordsAreCheckedAndNeverShown) {
  const std::string file = SaveSmall("p.tsr", "Geheim123");
  // Looks through the raw bytes: neither the password nor the school's name from the plan title
  // may be readable.
  auto bytes = ReadBytes(file);
  std::string asText(bytes.begin(), bytes.end());
  EXPECT_EQ(asText.find("Geheim123"), std::string::npos);
  EXPECT_EQ(asText.find("Lindenhof"), std::string::npos);  // enciphered with the plan

  struct Case {
    std::optional<std::string> answer;
    const char* error;
  } cases[] = {{std::string("Falsch"), "Invalid password."},
               {std::nullopt, "No password input!"},
               {std::string("Geheim123"), nullptr}};
  // Lets go of the file that the objects in the loop are about to read.
  pd.SetOpenMode(TPlandatei::omReadOnly);
  // A fresh object per case keeps an earlier answer from influencing the next. A null error marks
  // the case that must load; nullopt stands for a prompt without input and has its own message.
  for (const Case& c : cases) {
    ui.AnswerPassword(c.answer);
    TPlandatei other;
    other.SetFileName(file);
    if (c.error) {
      try {
        // ADD_FAILURE records the failure and carries on, where FAIL would leave the test at once.
        other.Load(true);
        ADD_FAILURE() << "loaded";
      } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), c.error);
        EXPECT_EQ(std::string(e.what()).find("Geheim"), std::string::npos);
      }
      EXPECT_EQ(other.GetPlan().Elementliste().Count(), 0);
      EXPECT_TRUE(other.Kennwort.empty());
    } else {
      other.Load(true);
      EXPECT_EQ(other.GetPlan().Elementliste().Count(), 3);
    }
  }
  // Covers what was shown to the user, prompts included; part of the password is enough to fail.
  for (const auto& call : ui.Calls()) EXPECT_EQ(call.text.find("Geheim"), std::string::npos);
}

TEST_F(PlanFileTest, AChangedCheckBlockWithoutPasswordIsAnInvalidPassword) {
  const std::string file = SaveSmall("c.tsr");
  pd.NewPlan();
  auto bytes = ReadBytes(file);
  // Byte 25 lies in the check block; the password flag at byte 21 stays 0, so the load fails
  // without asking for anything.
  bytes[25] ^= 0x01;
  WriteBytes(file, bytes);
  try {
    pd.Load(false);
    FAIL();
  } catch (const EPasswordError& e) {
    EXPECT_STREQ(e.what(), "Invalid password.");
  }
  ExpectEmptyNewPlan();
}

TEST_F(PlanFileTest, NewerVersionIsRefusedAndLeavesAnEmptyNewPlan) {
  const std::string file = SaveSmall("v.tsr");
  pd.NewPlan();
  auto bytes = ReadBytes(file);
  // Raises the low byte of the version from 124 to 125, the next one up.
  bytes[11] = 125;
  WriteBytes(file, bytes);
  pd.SetFileName(file);
  // Filled first, so that the empty plan afterwards shows the load discarded the old content.
  FillSmallPlan(pd.GetPlan());
  // The inner handler checks the message and throws again, so the macro can still check the type.
  EXPECT_THROW(
      {
        try {
          pd.Load(false);
        } catch (const EVersionError& e) {
          EXPECT_STREQ(e.what(), "File has newer version.");
          throw;
        }
      },
      EVersionError);
  ExpectEmptyNewPlan();
}

TEST_F(PlanFileTest, BadFilesGiveTheirMessageAndAnEmptyNewPlan) {
  const std::string folder = dir.File("ordner.tsr");
  std::filesystem::create_directory(folder);
  WriteBytes(dir.File("leer.tsr"), {});
  // These 23 bytes are longer than the 21 before the password flag, so the text is refused for its
  // content and not for being short.
  WriteBytes(dir.File("text.tsr"), {'H', 'a', 'l', 'l', 'o', ' ', 'W', 'e', 'l', 't', '!',
                                    '\n', 'N', 'o', 't', 'i', 'z', 'e', 'n', ' ', 'z', 'u', 'r'});
  // A genuine header and a zero password flag, so the file passes as a plan file and fails later,
  // inside the check block.
  const auto head = VersionsInfo.Pack();
  std::vector<uint8_t> kurz(head.begin(), head.end());
  kurz.push_back(0);
  kurz.insert(kurz.end(), {0x54, 0x53, 0x52});  // the check block cut short
  WriteBytes(dir.File("kurz.tsr"), kurz);
  struct Case {
    std::string file;
    const char* contains;
  } cases[] = {
      {folder, "kann nicht geöffnet werden"},
      {dir.File("fehlt.tsr"), "kann nicht geöffnet werden"},
      {dir.File("leer.tsr"), "ist leer"},
      {dir.File("text.tsr"), "keine Plandatei"},
      {dir.File("kurz.tsr"), "beschädigt oder unvollständig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each failed load leaves an empty plan, so it is filled again to give the next case something
    // to discard.
    FillSmallPlan(pd.GetPlan());
    pd.SetFileName(c.file);
    try {
      pd.Load(false);
      ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.contains), std::string::npos) << e.what();
    }
    ExpectEmptyNewPlan();
  }
}

// Whatever the damage, the load refuses it with one of the project's errors or reads a plan.
void ExpectLoadRefusedCleanly(const std::string& file, const std::string& pw) {
  try {
    // The returned plan is destroyed at once, so freeing a plan read from damaged data is
    // exercised too. An exception from outside the project's hierarchy is not caught and fails the
    // calling test.
    auto p = LoadPlanFile(file, [&] { return std::optional<std::string>(pw); });
  } catch (const Exception&) {
  }
}

TEST_F(PlanFileTest, TruncationAtEveryOffsetIsRefused) {
  const std::string file = SaveSmall("t.tsr");
  pd.NewPlan();
  const auto bytes = ReadBytes(file);
  const std::string cut = dir.File("cut.tsr");
  // Runs from the empty file to one byte short of the whole, so no length here may load.
  for (size_t n = 0; n < bytes.size(); ++n) {
    WriteBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
    bool loaded = false;
    try {
      LoadPlanFile(cut, {});
      loaded = true;
    } catch (const EReadError&) {
    } catch (const Exception& e) {
      ADD_FAILURE() << n << ": " << e.what();
    }
    EXPECT_FALSE(loaded) << n;
  }
}

TEST_F(PlanFileTest, SeededByteFlipsNeverCrash) {
  for (const std::string pw : {"", "abc"}) {
    const std::string file = SaveSmall("f.tsr", pw);
    // Frees the file and empties the plan, so the second password round does not save a doubled
    // plan.
    pd.NewPlan();
    const auto bytes = ReadBytes(file);
    const std::string flipped = dir.File("flip.tsr");
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 rng(20261216);
    for (int round = 0; round < 1500; ++round) {
      auto b = bytes;
      int flips = 1 + static_cast<int>(rng() % 3);
      // Flips one bit per step. Two flips can hit the same bit and cancel out, which is one reason
      // a successful load is accepted.
      for (int i = 0; i < flips; ++i) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
      WriteBytes(flipped, b);
      ExpectLoadRefusedCleanly(flipped, pw);
    }
  }
}

TEST_F(PlanFileTest, AccessStateFollowsTheLock) {
  const std::string file = SaveSmall("l.tsr");
  // The answers are 2 for a missing file, 1 for one that is held and 0 for one that is free.
  EXPECT_EQ(TPlandatei::GetPlanFileAccess(dir.File("nichtda.tsr")), 2);
  // Saved: the file is held.
  EXPECT_EQ(pd.OpenMode, TPlandatei::omReadWrite);
  EXPECT_EQ(TPlandatei::GetPlanFileAccess(file), 1);
  // Loading read-only gives up the hold left by the save.
  pd.Load(true);
  EXPECT_EQ(pd.OpenMode, TPlandatei::omReadOnly);
  EXPECT_EQ(TPlandatei::GetPlanFileAccess(file), 0);
  pd.Load(false);
  EXPECT_EQ(pd.OpenMode, TPlandatei::omReadWrite);
  EXPECT_EQ(TPlandatei::GetPlanFileAccess(file), 1);
  // A second planner gets the file read-only and cannot save over it.
  TPlandatei other;
  other.SetFileName(file);
  other.Load(false);
  // The hold also counts between two objects in one process; the second still gets the whole plan,
  // but read-only.
  EXPECT_EQ(other.OpenMode, TPlandatei::omReadOnly);
  EXPECT_EQ(other.GetPlan().Elementliste().Count(), 3);
  const auto before = ReadBytes(file);
  EXPECT_THROW(other.Save(), EPlanLocked);
  EXPECT_EQ(ReadBytes(file), before);
  // Once the first lets go, the second may save.
  pd.NewPlan();
  // Saving takes the hold itself, so no new load is needed to become the writer.
  other.Save();
  EXPECT_EQ(other.OpenMode, TPlandatei::omReadWrite);
  EXPECT_EQ(TPlandatei::GetPlanFileAccess(file), 1);
}

TEST_F(PlanFileTest, BackupOnlyWhenSavedUnderTheLoadedName) {
  const std::string file = SaveSmall("b.tsr");
  // The first save under a new name makes no copy.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"b.tsr"});
  const auto first = ReadBytes(file);
  pd.GetPlan().Klassen()[0]->Kuerzel = "8a";
  pd.Save();
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"b.tsr", "b.tsr.bak"}));
  // The copy has the content from before the second save, not the new class name.
  EXPECT_EQ(ReadBytes(file + ".bak"), first);
  pd.Backup = false;
  pd.SetFileName(dir.File("c.tsr"));
  pd.Save();
  // This second save is under the loaded name and would make a copy if Backup were on.
  pd.Save();
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"b.tsr", "b.tsr.bak", "c.tsr"}));
}

// A save that fails, with the write error or any other, leaves the old file, no temporary
// file beside it, and the plan as it was.
TEST_F(PlanFileTest, FailedSaveLeavesOldFileAndPlan) {
  const std::string file = SaveSmall("s.tsr");
  const auto before = ReadBytes(file);
  // Without a backup copy the folder listing must show the plan file alone.
  pd.Backup = false;
  // The hook runs after the new content is written and before it takes the old file's place.
  // bad_alloc stands for errors outside the project's own classes.
  void (*const failures[])() = {
      [] { throw EWriteError("Stream-Schreibfehler"); },
      [] { throw EFCreateError("Datei kann nicht erstellt werden"); },
      [] { throw std::bad_alloc(); },
  };
  for (const auto& failure : failures) {
    pd.GetPlan().Klassen()[0]->Kuerzel = "8a";
    pd.SetModified();
    pd.BeforeRename = failure;
    EXPECT_ANY_THROW(pd.Save());
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"s.tsr"});
    EXPECT_TRUE(pd.Modified);
    EXPECT_EQ(pd.GetPlan().Eigenschaft().UserName, "Sekretariat");
    // Still ours: the lock was never given up.
    EXPECT_EQ(TPlandatei::GetPlanFileAccess(file), 1);
  }
  pd.BeforeRename = [] { throw EWriteError("Stream-Schreibfehler"); };
  EXPECT_THROW(pd.Save(), EWriteError);
  pd.BeforeRename = nullptr;
  // A failed save must not block the next one: with the hook removed the same object saves
  // normally.
  pd.Save();
  EXPECT_FALSE(pd.Modified);
}

TEST_F(PlanFileTest, KilledBetweenWritingAndRenamingLeavesTheOldFileLoadable) {
  const std::string file = SaveSmall("k.tsr");
  const auto before = ReadBytes(file);
  // Released before the fork, so the child can take the file and inherits no open hold on it.
  pd.NewPlan();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit on each path. Returning would run the remaining tests a second
  // time and let its copy of the fixture delete the parent's folder.
  if (child == 0) {
    TPlandatei writer;
    writer.Backup = false;
    FillSmallPlan(writer.GetPlan());
    writer.GetPlan().Klassen()[0]->Kuerzel = "neu";
    writer.SetFileName(file);
    // Ends the process at once, with no destructors or cleanup, as a kill at this point would.
    writer.BeforeRename = [] { ::_exit(9); };
    try {
      writer.Save();
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 9 proves the hook was reached; 0 would mean Save returned or threw before it.
  EXPECT_EQ(WEXITSTATUS(status), 9);
  EXPECT_EQ(ReadBytes(file), before);
  auto plan = LoadPlanFile(file, {});
  EXPECT_EQ(plan->Klassen()[0]->Kuerzel, "7b");
}

TEST_F(PlanFileTest, AnotherProcessHoldingThePlanKeepsItsFile) {
  const std::string file = SaveSmall("z.tsr");
  pd.NewPlan();
  // The child reports over ready that it has loaded the plan, then waits on done, so it keeps the
  // file for as long as the parent needs.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TPlandatei holder;
    holder.SetFileName(file);
    holder.Load(false);
    char c = holder.OpenMode == TPlandatei::omReadWrite ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has loaded, so the parent cannot reach the file first.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  pd.SetFileName(file);
  pd.Load(false);
  EXPECT_EQ(pd.OpenMode, TPlandatei::omReadOnly);
  const auto before = ReadBytes(file);
  try {
    pd.Save();
    ADD_FAILURE() << "saved over a held plan";
  } catch (const EPlanLocked& e) {
    EXPECT_NE(std::string(e.what()).find("anderen Programm"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(file), before);
  (void)!write(done[1], "x", 1);
  int status = 0;
  // Waits for the child's end, since its hold goes with the process; saving earlier could still be
  // refused.
  waitpid(child, &status, 0);
  pd.Save();
  EXPECT_EQ(pd.OpenMode, TPlandatei::omReadWrite);
}

TEST_F(PlanFileTest, ClearShowsTheExitWindowOnlyForAPlanWithElements) {
  pd.Clear();
  EXPECT_TRUE(ui.CallsOf(ScriptedUserServices::Kind::WaitWindow).empty());
  FillSmallPlan(pd.GetPlan());
  pd.Kennwort = "x";
  pd.Modified = true;
  pd.Clear();
  auto calls = ui.CallsOf(ScriptedUserServices::Kind::WaitWindow);
  // The first call shows the text, the second, with an empty text, takes the window away.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "Entferne Plandaten aus dem Speicher. Bitte haben Sie etwas Geduld...");
  EXPECT_EQ(calls[1].text, "");
  EXPECT_EQ(pd.GetPlan().Elementliste().Count(), 0);
  EXPECT_TRUE(pd.Kennwort.empty());
  EXPECT_FALSE(pd.Modified);
  // After clearing, the first-saved stamp is -1.0, so the next save counts as the first.
  EXPECT_EQ(pd.Zeitstempel.ErstGespeichert, -1.0);
}

TEST_F(PlanFileTest, NewPlanForgetsTheLoadedNameButKeepsTheFileName) {
  const std::string file = SaveSmall("n.tsr");
  pd.NewPlan();
  EXPECT_EQ(pd.FileName, file);
  EXPECT_TRUE(pd.GeladenAls.empty());
  // A new plan is not bare: it comes with the 28 standard entries.
  EXPECT_EQ(pd.GetPlan().SchluesselVerzeichnisse().Unterrichtsarten().Count(), 28);
  EXPECT_EQ(pd.GetPlan().Eigenschaft().StdProTag > 0, true);
  EXPECT_EQ(TPlandatei::GetPlanFileAccess(file), 0);  // the lock went with the stream
}

TEST_F(PlanFileTest, SetModifiedStampsTheChange) {
  pd.SetModified();
  EXPECT_TRUE(pd.Modified);
  // The time goes into the plan's own properties, not just into the file object.
  EXPECT_EQ(pd.GetPlan().Eigenschaft().Geaendert, FixedNow);
}

TEST_F(PlanFileTest, SavingStampsTheTimeRecord) {
  SaveSmall("ts.tsr");
  EXPECT_EQ(pd.Zeitstempel.ErstGespeichert, FixedNow);
  zeitlib::SetUhr(FixedNow + 1);
  pd.Save();
  // The first-saved stamp stays while the last-saved one moves with the clock.
  EXPECT_EQ(pd.Zeitstempel.ErstGespeichert, FixedNow);
  EXPECT_EQ(pd.Zeitstempel.ZuletztGespeichert, FixedNow + 1);
  zeitlib::SetUhr(FixedNow - 5);  // a clock set back changes nothing
  pd.Save();
  // The clock now reads six days before the last stamp, and the later value is kept.
  EXPECT_EQ(pd.Zeitstempel.ZuletztGespeichert, FixedNow + 1);
}

}  // namespace
}  // namespace tessera
