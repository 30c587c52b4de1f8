/*
 * Runs real child processes and checks what passes between them and the caller: arguments, a line
 * on standard input, the working folder, exit codes and error output. The fixture installs
 * scripted user services, which record calls and can pretend that the application is closing, and
 * a temporary folder takes what the children write. The tests need a POSIX shell.
 */
#include "foundation/system/process.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "foundation/tempdir.h"
#include "foundation/system/toolbox.h"
#include "foundation/core/userservices.h"

namespace tessera {

using namespace tessera;

namespace {

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A shell that writes its arguments, one per line, to the file given first.
ProgramStart EchoArgs(const std::string& out, std::vector<std::string> args) {
  // The word "sh" fills $0, which makes the output file $1. After the shift, the quoted "$@"
  // passes on the remaining arguments unsplit, empty ones included.
  std::vector<std::string> all = {"-c", "f=$1; shift; printf '%s\\n' \"$@\" > \"$f\"", "sh", out};
  all.insert(all.end(), args.begin(), args.end());
  return {"/bin/sh", all, "", std::nullopt};
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = InstallUserServices(&ui); }
  // The previous services must come back before ui is destroyed with the fixture.
  void TearDown() override { InstallUserServices(previous_); }
  ScriptedUserServices ui;
  UserServices* previous_ = nullptr;
  TempDir dir;
};

}  // namespace

TEST_F(ProcessTest, ArgumentsArriveUnchanged) {
  // A command line put through a shell would split the blanks, expand $HOME and *, and lose the
  // empty argument.
  const std::vector<std::string> args = {"mit Leerzeichen", "\"Anführung\"", "a;b", "$HOME",
                                         "'; rm -rf x'", "", "*"};
  const std::string out = dir / "args.txt";
  EXPECT_EQ(RunProgramAndWait(EchoArgs(out, args)), 0);
  std::string expected;
  for (const auto& a : args) expected += a + "\n";
  EXPECT_EQ(ReadAll(out), expected);
}

TEST_F(ProcessTest, ExitCodeStdinLineAndFolderComeThrough) {
  const std::string out = dir / "line.txt";
  ProgramStart start{"sh", {"-c", "read l; printf '%s|%s' \"$l\" \"$(pwd)\" > \"$1\"; exit 42", "sh", out},
                     dir.path(), std::string("geheim; echo nein")};
  EXPECT_EQ(RunProgramAndWait(start), 42);
  // pwd may print the resolved folder, so symbolic links in the temporary path are resolved here
  // too.
  EXPECT_EQ(ReadAll(out), "geheim; echo nein|" + std::filesystem::canonical(dir.path()).string());
}

// A program's error output is collected whole, also beyond what one pipe holds, and capped.
TEST_F(ProcessTest, TheErrorOutputIsCollected) {
  // The old text shows that the buffer is replaced, not appended to.
  std::string err = "alt";
  EXPECT_EQ(RunProgramAndWait({"sh", {"-c", "echo 'gpg: Fehler' >&2; exit 2"}, "", std::nullopt, &err}), 2);
  EXPECT_EQ(err, "gpg: Fehler\n");
  // All 200000 bytes must be drained, or the child would block on a full pipe; only the first 64
  // KiB are kept.
  EXPECT_EQ(RunProgramAndWait({"sh", {"-c", "head -c 200000 /dev/zero >&2"}, "", std::nullopt, &err}), 0);
  EXPECT_EQ(err.size(), 64u * 1024u);
}

TEST_F(ProcessTest, FailuresAndClosingTheApplication) {
  EXPECT_EQ(RunProgramAndWait({"/nicht/vorhanden", {}, "", std::nullopt}), -1);
  EXPECT_EQ(RunProgramAndWait({"", {}, "", std::nullopt}), -1);
  EXPECT_FALSE(StartProgram({"kein-solches-programm-xyz", {}, "", std::nullopt}));
  // Death by a signal is reported as 128 plus its number, as shells do.
  EXPECT_EQ(RunProgramAndWait({"sh", {"-c", "kill -TERM $$"}, "", std::nullopt}), 128 + 15);
  ui.SetTerminating(true);
  // The wait ends early while the child sleeps on; its redirected streams keep it from holding
  // those of the test open.
  EXPECT_EQ(RunProgramAndWait({"sh", {"-c", "exec sleep 3 </dev/null >/dev/null 2>&1"}, "", std::nullopt}), StillActiveExitCode);
  EXPECT_GE(ui.CallsOf(ScriptedUserServices::Kind::Pump).size(), 1u);
}

TEST_F(ProcessTest, ExecuteFileStartsProgramsAndOpensDocuments) {
  const std::string out = dir / "started.txt";
  const std::string doc = dir / "liste.pdf";
  std::ofstream(doc) << "%PDF";
  EXPECT_EQ(ExecuteFileAndWait("/bin/sh", {"-c", "echo ok > \"$1\"", "sh", out}, "", swHidden), 0);
  EXPECT_EQ(ReadAll(out), "ok\n");
  EXPECT_EQ(ExecuteFileAndWait(doc, {}, "", swNormal), -1) << "a document has no exit code";
  EXPECT_TRUE(ExecuteFile(doc, {}, "", swNormal));
  auto opened = ui.CallsOf(ScriptedUserServices::Kind::OpenDocument);
  // Two calls were given the document, yet it may be opened only once.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, doc);
}

}  // namespace tessera
