/*
 * Exercises a store of keys and typed values that lives in memory or is backed by a user file and
 * an optional machine file. Writes wait in memory until a flush, or the end of the registry,
 * merges them into the user file, so several registries and processes can share it; with files
 * behind it, the machine tree is read-only. Most file tests write, then open the same file with a
 * second registry to see what reached the disk. Trouble with loading is collected and handed out
 * once by TakeProblems.
 */
#include "foundation/settings/registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <gtest/gtest.h>

#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"

namespace tessera {

using namespace tessera;
namespace fs = std::filesystem;

namespace {

const char* kKey = "Software\\Orvane Software\\Tessera 5";

std::string ReadWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

}  // namespace

TEST(Registry, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  auto reg = Registry::InMemory();
  reg->WriteString(HKEY_CURRENT_USER, "Software\\ORVANE SOFTWARE\\Tessera 5\\Optionen", "Höhe", "1");
  // Names are matched without case beyond ASCII too, as "Höhe" and "HÖHE" are one value. The
  // number replaces the text stored before, type included, which is why ReadString finds nothing
  // afterwards.
  reg->WriteInteger(HKEY_CURRENT_USER, "Software\\Orvane Software\\tessera 5\\optionen", "HÖHE", 7);
  EXPECT_EQ(reg->ReadInteger(HKEY_CURRENT_USER, "software\\orvane software\\TESSERA 5\\Optionen", "höhe"), 7);
  EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, kKey + std::string("\\Optionen"), "Höhe"), std::nullopt)
      << "a value of another type is not a string";
  EXPECT_EQ(reg->SubKeys(HKEY_CURRENT_USER, "Software"), std::vector<std::string>{"ORVANE SOFTWARE"});
  EXPECT_EQ(reg->ValueNames(HKEY_CURRENT_USER, kKey + std::string("\\Optionen")),
            std::vector<std::string>{"Höhe"});
  // Backslashes at either end of a path are ignored.
  EXPECT_TRUE(reg->KeyExists(HKEY_CURRENT_USER, "\\Software\\"));
  // The two roots are separate trees; a key in one does not show in the other.
  EXPECT_FALSE(reg->KeyExists(HKEY_LOCAL_MACHINE, "Software"));
}

TEST(Registry, EraseKeyRemovesEverythingBelowIt) {
  auto reg = Registry::InMemory();
  reg->WriteString(HKEY_CURRENT_USER, "A\\B\\C", "x", "1");
  reg->WriteString(HKEY_CURRENT_USER, "A\\D", "y", "2");
  EXPECT_TRUE(reg->EraseKey(HKEY_CURRENT_USER, "a\\b"));
  EXPECT_FALSE(reg->KeyExists(HKEY_CURRENT_USER, "A\\B\\C"));
  EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, "A\\D", "y"), "2");
  // The return value tells whether something was removed, so erasing the same key again gives
  // false.
  EXPECT_FALSE(reg->EraseKey(HKEY_CURRENT_USER, "A\\B"));
  EXPECT_TRUE(reg->DeleteValue(HKEY_CURRENT_USER, "A\\D", "Y"));
  EXPECT_FALSE(reg->DeleteValue(HKEY_CURRENT_USER, "A\\D", "y"));
  // A key outlives its last value; it goes only when it is erased itself.
  EXPECT_TRUE(reg->KeyExists(HKEY_CURRENT_USER, "A\\D"));
}

TEST(Registry, FileKeepsEveryKindOfValueExactly) {
  TempDir dir;
  const std::string file = dir / "sub/user.reg";
  // Used as name and as value, this holds what a line-based file could trip over: the = between
  // name and value, the % that starts an escape, and line breaks that would end the entry.
  const std::string awkward = "a=b%c\\d\r\nzweite Zeile \"ä\"\t";
  {
    auto reg = Registry::OpenFiles(file, "");
    reg->WriteString(HKEY_CURRENT_USER, kKey, awkward, awkward);
    // An empty name is a valid value name, and its empty text must come back as "" and not as
    // missing.
    reg->WriteString(HKEY_CURRENT_USER, kKey, "", "");
    reg->WriteInteger(HKEY_CURRENT_USER, kKey, "Min", INT32_MIN);
    reg->WriteBinary(HKEY_CURRENT_USER, kKey, "Blob", RegBinary{0, 0xFF, '\n', '%'});
    // This key has no values, so the file has to record keys themselves and not just derive them
    // from values.
    reg->CreateKey(HKEY_CURRENT_USER, "Leer\\Auch leer");
    // An empty path puts the value directly at the root.
    reg->WriteString(HKEY_CURRENT_USER, "", "AmStamm", "ja");
    EXPECT_TRUE(reg->Flush());
  }
  auto reg = Registry::OpenFiles(file, "");
  EXPECT_TRUE(reg->TakeProblems().empty());
  EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, kKey, awkward), awkward);
  EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, kKey, ""), "");
  EXPECT_EQ(reg->ReadInteger(HKEY_CURRENT_USER, kKey, "min"), INT32_MIN);
  EXPECT_EQ(reg->ReadBinary(HKEY_CURRENT_USER, kKey, "Blob"), (RegBinary{0, 0xFF, '\n', '%'}));
  EXPECT_TRUE(reg->KeyExists(HKEY_CURRENT_USER, "Leer\\Auch leer"));
  EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, "", "AmStamm"), "ja");
}

TEST(Registry, TwoRegistriesOverOneFileKeepEachOthersChanges) {
  TempDir dir;
  const std::string file = dir / "user.reg";
  auto a = Registry::OpenFiles(file, "");
  auto b = Registry::OpenFiles(file, "");
  a->WriteString(HKEY_CURRENT_USER, kKey, "A", "von a");
  b->WriteString(HKEY_CURRENT_USER, kKey, "B", "von b");
  b->EraseKey(HKEY_CURRENT_USER, "Nichts");
  ASSERT_TRUE(a->Flush());
  // b was opened before a saved, so it does not know "A". Its flush has to read the file again and
  // apply just its own changes; writing out its whole picture would lose a's value.
  ASSERT_TRUE(b->Flush());
  EXPECT_EQ(b->ReadString(HKEY_CURRENT_USER, kKey, "A"), "von a") << "b sees a's value after merging";
  auto c = Registry::OpenFiles(file, "");
  EXPECT_EQ(c->ReadString(HKEY_CURRENT_USER, kKey, "A"), "von a");
  EXPECT_EQ(c->ReadString(HKEY_CURRENT_USER, kKey, "B"), "von b");
}

TEST(Registry, TwoProcessesWritingAtOnceBothKeepTheirValues) {
  TempDir dir;
  const std::string file = dir / "user.reg";
  // The names P0R0 to P3R19 are all different, so 4 * 20 = 80 values must be in the file at the
  // end. An update lost between two processes shows as a smaller count.
  const int kProcesses = 4, kRounds = 20;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto reg = Registry::OpenFiles(file, "");
      for (int r = 0; r < kRounds; ++r) {
        reg->WriteInteger(HKEY_CURRENT_USER, kKey, "P" + std::to_string(p) + "R" + std::to_string(r), r);
        // The exit code is the child's way to report a failed save; a gtest failure in it would
        // stay unseen by the parent.
        if (!reg->Flush()) ::_exit(1);
      }
      // _exit runs no destructors, so the registry is ended by hand first.
      reg.reset();
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // The file is read again only after the children have ended, when no write can still be under
  // way.
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto reg = Registry::OpenFiles(file, "");
  EXPECT_TRUE(reg->TakeProblems().empty());
  EXPECT_EQ(reg->ValueNames(HKEY_CURRENT_USER, kKey).size(), size_t(kProcesses * kRounds));
}

TEST(Registry, CrashBetweenWriteAndRenameLeavesTheOldFile) {
  TempDir dir;
  const std::string file = dir / "user.reg";
  {
    // There is no Flush here: the registry saves its pending writes when it goes out of scope.
    auto reg = Registry::OpenFiles(file, "");
    reg->WriteString(HKEY_CURRENT_USER, kKey, "Alt", "1");
  }
  const std::string before = ReadWholeFile(file);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The hook ends the child after the new content is written and before it takes the place of
    // the old file. It is set after the fork, so the parent's copy stays untouched.
    registry_testing::beforeReplace = [] { ::_exit(3); };
    auto reg = Registry::OpenFiles(file, "");
    reg->WriteString(HKEY_CURRENT_USER, kKey, "Neu", "2");
    reg->Flush();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // Code 3 proves that the hook was reached; 0 would mean that the save went through and the test
  // showed nothing.
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(ReadWholeFile(file), before);
  auto reg = Registry::OpenFiles(file, "");
  EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, kKey, "Alt"), "1");
  EXPECT_TRUE(reg->TakeProblems().empty());
}

TEST(Registry, CorruptFileStartsWithDefaultsAndIsKeptAside) {
  // The smallest whole file: a header, a K line that opens key A, an S line with a text value in
  // it, and an end line that shows the file is complete.
  const std::string valid = "TESSERA-REGISTRY 1\nK A\nS x=1\nEND\n";
  const std::string cases[] = {
      "Müll",
      valid.substr(0, valid.size() - 4),  // cut before its end line
      "TESSERA-REGISTRY 1\nK A\nI x=12abc\nEND\n",
      "TESSERA-REGISTRY 1\nS x=1\nEND\n",  // value before any key
      "TESSERA-REGISTRY 1\nK A\nB x=0\nEND\n",
      "TESSERA-REGISTRY 1\nK A\nS x=%4\nEND\n",
  };
  for (const auto& content : cases) {
    TempDir dir;
    const std::string file = dir / "user.reg";
    WriteAll(file, content);
    auto reg = Registry::OpenFiles(file, "");
    // Nothing is taken over from a damaged file, not even key A from the lines before the fault.
    EXPECT_FALSE(reg->KeyExists(HKEY_CURRENT_USER, "A")) << content;
    auto problems = reg->TakeProblems();
    ASSERT_EQ(problems.size(), 1u) << content;
    EXPECT_NE(problems[0].find("beschädigt"), std::string::npos);
    EXPECT_TRUE(reg->TakeProblems().empty()) << "reported once";
    EXPECT_FALSE(fs::exists(file));
    std::vector<std::string> aside;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().find("user.reg.beschaedigt-") == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    // The set-aside copy keeps the content byte for byte, so nothing in it is lost to the user.
    EXPECT_EQ(ReadWholeFile(aside[0]), content);
    // The registry stays usable and its next save creates a fresh file under the old name.
    reg->WriteString(HKEY_CURRENT_USER, "A", "x", "2");
    EXPECT_TRUE(reg->Flush());
    EXPECT_EQ(Registry::OpenFiles(file, "")->ReadString(HKEY_CURRENT_USER, "A", "x"), "2");
  }
}

TEST(Registry, UnreadableFileIsNeverOverwritten) {
  TempDir dir;
  const std::string file = dir / "user.reg";
  // A failed read is treated differently from damaged content: the path is neither moved aside nor
  // replaced, since what lies there may still be good.
  fs::create_directory(file);  // opens, but cannot be read as a file
  WriteAll(file + "/inhalt", "bleibt");
  auto reg = Registry::OpenFiles(file, "");
  EXPECT_EQ(reg->TakeProblems().size(), 1u);
  reg->WriteString(HKEY_CURRENT_USER, "A", "y", "2");
  EXPECT_FALSE(reg->Flush());
  // The failed flush must not drop the batch, as the same writes are saved below once the folder
  // is gone.
  EXPECT_TRUE(reg->HasPendingWrites());
  EXPECT_EQ(ReadWholeFile(file + "/inhalt"), "bleibt");
  fs::remove_all(file);
  EXPECT_TRUE(reg->Flush()) << "the batch is kept for the next try";
  EXPECT_EQ(Registry::OpenFiles(file, "")->ReadString(HKEY_CURRENT_USER, "A", "y"), "2");
}

TEST(Registry, MachineTreeIsReadOnlyAndMayBeMissing) {
  TempDir dir;
  const std::string machine = dir / "machine.reg";
  // The machine file is made with an in-memory registry, because one opened over files refuses to
  // write this tree.
  auto setup = Registry::InMemory();
  setup->WriteString(HKEY_LOCAL_MACHINE, kKey, "BinFolder", "/opt/tessera");
  setup->ExportTree(HKEY_LOCAL_MACHINE, machine);

  auto reg = Registry::OpenFiles(dir / "user.reg", machine);
  EXPECT_EQ(reg->ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\orvane software\\Tessera 5", "binfolder"),
            "/opt/tessera");
  EXPECT_THROW(reg->WriteString(HKEY_LOCAL_MACHINE, kKey, "BinFolder", "x"), ERegistryError);
  EXPECT_THROW(reg->EraseKey(HKEY_LOCAL_MACHINE, kKey), ERegistryError);
  // The refused write must not land in the user tree instead.
  EXPECT_FALSE(reg->KeyExists(HKEY_CURRENT_USER, kKey));

  auto none = Registry::OpenFiles(dir / "user.reg", dir / "missing.reg");
  EXPECT_FALSE(none->KeyExists(HKEY_LOCAL_MACHINE, "Software"));
  // A missing machine file counts as an empty tree and is no problem to report.
  EXPECT_TRUE(none->TakeProblems().empty());
}

// Without a user file the registry works in memory: it leaves nothing in the working folder,
// which may be the source tree.
TEST(Registry, WithoutAUserFileNothingLandsInTheWorkingFolder) {
  TempDir dir;
  const std::string machine = dir / "machine.reg";
  auto setup = Registry::InMemory();
  setup->WriteString(HKEY_LOCAL_MACHINE, kKey, "BinFolder", "/opt/tessera");
  setup->ExportTree(HKEY_LOCAL_MACHINE, machine);
  TempDir work;
  const fs::path before = fs::current_path();
  // The working folder is an empty one, so a file created under a relative or empty name would
  // show up in it.
  fs::current_path(work.path());
  {
    auto reg = Registry::OpenFiles("", machine);
    EXPECT_EQ(reg->ReadString(HKEY_LOCAL_MACHINE, kKey, "BinFolder"), "/opt/tessera");
    reg->WriteString(HKEY_CURRENT_USER, kKey, "Wert", "neu");
    // With no file to write, a flush succeeds and the value stays readable in memory.
    EXPECT_TRUE(reg->Flush());
    EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, kKey, "Wert"), "neu");
    EXPECT_TRUE(reg->TakeProblems().empty());
  }
  fs::current_path(before);
  // This comes after the block has ended the registry, so a save at its end would be noticed as
  // well.
  EXPECT_TRUE(fs::is_empty(work.path()));
}

// A save that fails as the program ends reaches the user, and at the very end standard error.
TEST(Registry, FailedSaveAtExitIsNotSilent) {
  TempDir dir;
  { std::ofstream(dir / "datei") << "x"; }
  const std::string file = dir / "datei/user.reg";  // below a plain file: never writable
  auto reg = Registry::OpenFiles(file, "");
  reg->WriteString(HKEY_CURRENT_USER, kKey, "Wert", "neu");
  tessera::ScriptedUserServices ui;
  tessera::UserServices* services = tessera::InstallUserServices(&ui);
  // InstallRegistry hands back the registry installed before, which is kept to be put back at the
  // end.
  auto before = InstallRegistry(std::move(reg));
  SaveRegistryAtExit();
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_NE(ui.MessageBoxes()[0].text.find(file), std::string::npos);
  EXPECT_NE(ui.MessageBoxes()[0].text.find("Ein Teil des Pfades ist kein Ordner."), std::string::npos);
  EXPECT_EQ(ui.MessageBoxes()[0].icon, tessera::mbiExclamation);
  testing::internal::CaptureStderr();
  // Putting the old registry back destroys the failing one, whose last save fails again and goes
  // to standard error. The capture therefore has to start before this call.
  InstallRegistry(std::move(before));  // ends ours
  EXPECT_NE(testing::internal::GetCapturedStderr().find(file), std::string::npos);
  // ui is a local object, so the former services must be back before it goes out of scope.
  tessera::InstallUserServices(services);
}

}  // namespace tessera
