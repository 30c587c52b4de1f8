/*
 * Exercises the helpers for semicolon-separated records, file sizes, paths, copying, lock
 * detection, message boxes, installation folders and plain text. Record lines are built with
 * AddField and read back by index or with a cursor, and both ways must agree. The message box and
 * folder tests work through program-wide state, so their order of calls matters: services and
 * title are installed before the boxes are shown, and the folder variables are read only after
 * ReadInstallationFolders has filled them.
 */
#include "foundation/system/toolbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "foundation/system/installpaths.h"
#include "foundation/core/strtools.h"
#include "foundation/tempdir.h"

namespace tessera {

using namespace tessera;
namespace fs = std::filesystem;

// Blanks before a field are skipped but those after it stay, so "  a ;  b" gives "a " and "b".
// Inside quotes a semicolon is text and a doubled quote stands for one. A quote left open runs to
// the end of the line. An empty line has no fields at all.
TEST(RecordLine, FieldsAreSplitByTheRulesOfTheImportFiles) {
  struct Case { const char* line; std::vector<std::string> fields; };
  const Case cases[] = {
      {"a;\"b;c\";d", {"a", "b;c", "d"}},
      {"a b;c", {"a b", "c"}},
      {"", {}},
      {"  a ;  b", {"a ", "b"}},
      {"\"x \"\"y\"\"\";z", {"x \"y\"", "z"}},
      {"\"offen;bis zum Ende", {"offen;bis zum Ende"}},
      {"a;;b", {"a", "", "b"}},
      {"\"\";b", {"", "b"}},
      {"Müller;Jörg", {"Müller", "Jörg"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(GetFieldCount(c.line), static_cast<int>(c.fields.size())) << c.line;
    for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(GetField(int(i), c.line), c.fields[i]) << c.line;
    // An index one past the last field gives an empty text, so callers cannot tell a missing field
    // from an empty one without GetFieldCount.
    EXPECT_EQ(GetField(int(c.fields.size()), c.line), "");
  }
}

TEST(RecordLine, AddedFieldsReadBackUnchangedAlsoWhenEmpty) {
  const std::vector<std::string> rows[] = {
      {"x y", "b"},
      {"K1", "", "5a"},
      {"a", "", "", "c"},
      {"\"zitiert\"", "semi;kolon", "tab\there", "ü"},
  };
  for (const auto& values : rows) {
    std::string line;
    for (const auto& v : values) AddField(line, v);
    ASSERT_EQ(GetFieldCount(line), static_cast<int>(values.size())) << line;
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(GetField(int(i), line), values[i]) << line;
    TFieldCursor cursor(line, ';');
    for (const auto& v : values) EXPECT_EQ(cursor.Next(), v) << line;
    // AtEnd is what separates the end of the line from an empty field, since Next returns an empty
    // text for both.
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(cursor.Next(), "");
  }
  // The bytes: an empty value is an empty field, not "".
  struct Case { std::vector<std::string> values; const char* line; };
  const Case cases[] = {
      {{"x y"}, "\"x y\""},
      {{"a", "b"}, "a;b"},
      {{"K1", "", "5a"}, "K1;;5a"},
      {{"K1", "x", ""}, "K1;x;"},
      {{"L1", "Sa \"Li\""}, "L1;\"Sa \"\"Li\"\"\""},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& v : c.values) AddField(line, v);
    EXPECT_EQ(line, c.line);
  }
}

TEST(RecordLine, SplitAndConcat) {
  std::string left, right;
  EXPECT_TRUE(SplitAtDelimiter("Klasse=5a=b", "=", left, right));
  EXPECT_EQ(left, "Klasse");
  EXPECT_EQ(right, "5a=b");
  // Without the delimiter the whole text goes to left, and right is cleared; it still held "5a=b"
  // from the call before.
  EXPECT_FALSE(SplitAtDelimiter("ohne", "=", left, right));
  EXPECT_EQ(left, "ohne");
  EXPECT_EQ(right, "");
  EXPECT_EQ(ConcatWithSeparator("a", "b", ", "), "a, b");
  EXPECT_EQ(ConcatWithSeparator("", "b", ", "), "b");
  EXPECT_EQ(ConcatWithSeparator("a", "", ", "), "a");
}

// A unit is left only above 1024 of it: 1048576 bytes are still 1.024 KB, one byte more is 1 MB.
// Halves round to the even number, so 1.5 KB and 2.5 KB both show 2. With minOneKB, 100 bytes show
// as 1 KB, but 0 stays 0.
TEST(Toolbox, FormatFileSize) {
  struct Case { std::int64_t size; bool minOneKB; const char* text; };
  const Case cases[] = {
      {100, true, "1 KB"},      {0, true, "0 KB"},           {100, false, "100 Bytes"},
      {1024, false, "1.024 Bytes"}, {1536, false, "2 KB"},   {2560, false, "2 KB"},
      {1048576, false, "1.024 KB"}, {1048577, true, "1 MB"}, {1LL << 30, false, "1.024 MB"},
      {(1LL << 30) + 1, false, "1 GB"}, {5000LL << 30, true, "5.000 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.size, c.minOneKB), c.text) << c.size;
}

TEST(Toolbox, PathHelpers) {
  EXPECT_EQ(JoinPath("/data", "a.tsr"), "/data/a.tsr");
  EXPECT_EQ(JoinPath("/data/", "a.tsr"), "/data/a.tsr");
  EXPECT_EQ(JoinPath("", "a.tsr"), "/a.tsr");
  EXPECT_EQ(RemoveFileExt("/data/plan.2024.tsr"), "/data/plan.2024");
  EXPECT_EQ(RemoveFileExt("/data.d/plan"), "/data.d/plan");
  const std::string temp = GetTempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '/');
  std::string made = CreateTempFileName("plan/");
  ASSERT_FALSE(made.empty());
  // The prefix "plan/" is cut to its first three characters, which also keeps the slash out of the
  // file name. The call creates the file, so the test removes it.
  EXPECT_EQ(made.rfind(temp + "pla", 0), 0u);
  EXPECT_TRUE(fs::is_regular_file(made));
  fs::remove(made);
}

// With no new folder and no added extension, the target would be the source itself, and the copy
// is refused. Naming the file's own folder comes to the same thing.
TEST(Toolbox, CopyFileToCopiesOnlyOntoAnotherFile) {
  TempDir dir;
  const std::string file = dir / "plan.tsr";
  std::ofstream(file) << "inhalt";
  fs::create_directory(dir / "sicherung");
  EXPECT_FALSE(CopyFileTo(file, "", ""));
  EXPECT_FALSE(CopyFileTo(file, dir.path() + "/", ""));
  EXPECT_TRUE(CopyFileTo(file, "", ".bak"));
  EXPECT_TRUE(CopyFileTo(file, dir / "sicherung", ""));
  EXPECT_TRUE(fs::exists(dir / "plan.tsr.bak"));
  EXPECT_TRUE(fs::exists(dir / "sicherung/plan.tsr"));
  EXPECT_FALSE(CopyFileTo(dir / "fehlt.tsr", "", ".bak"));
}

TEST(Toolbox, FileAccessStateSeesAWriterLock) {
  TempDir dir;
  const std::string file = dir / "plan.tsr";
  std::ofstream(file) << "x";
  EXPECT_EQ(GetFileAccessState(file), 0);
  EXPECT_EQ(GetFileAccessState(""), 2);
  EXPECT_EQ(GetFileAccessState(dir / "fehlt"), 2);
  EXPECT_EQ(GetFileAccessState(dir.path()), 2);
  int fd = ::open(file.c_str(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // This lock belongs to the open file, not the process, so GetFileAccessState can see it from
  // within the same process. An F_SETLK lock would not conflict here. Zero start and length cover
  // the whole file.
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  EXPECT_EQ(GetFileAccessState(file), 1);
  ::close(fd);
  EXPECT_EQ(GetFileAccessState(file), 0);
}

TEST(Toolbox, MessageHelpersUseTheApplicationTitle) {
  ScriptedUserServices ui;
  auto* previous = InstallUserServices(&ui);
  SetApplicationTitle("Tessera");
  ShowErrorBox("Datei fehlt.");
  ui.AnswerButton(idYes);
  EXPECT_EQ(ShowMessageBox("Frage", "Speichern?", 0), idYes);
  // Only one answer was scripted and the first box used it up, so this one returns idCancel.
  EXPECT_EQ(ShowMessageBox("Frage", "Speichern?", 1), idCancel);
  // The globals are restored before the assertions, because a failing ASSERT_EQ leaves the test at
  // once and later tests would inherit the scripted services.
  InstallUserServices(previous);
  SetApplicationTitle("");
  auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, "Tessera");
  EXPECT_EQ(boxes[0].icon, mbiError);
  EXPECT_EQ(boxes[1].buttons, mbbYesNo);
  EXPECT_EQ(boxes[2].buttons, mbbYesNoCancel);
  EXPECT_EQ(boxes[2].icon, mbiQuestion);
}

TEST(Toolbox, InstallationFoldersFallBackToTheProgramFolder) {
  auto reg = Registry::InMemory();
  ReadInstallationFolders(*reg, "/opt/tessera/bin");
  EXPECT_EQ(BinFolder, "/opt/tessera/bin");
  EXPECT_EQ(SampleFolder, "/opt/tessera/bin/Beispiele");
  EXPECT_EQ(ScriptFolder, "/opt/tessera/bin/Skripte");
  EXPECT_EQ(KestrelBinFolder, "");
  reg->WriteString(HKEY_LOCAL_MACHINE, InstallationKey, "SampleFolder", "/srv/beispiele");
  reg->WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVANE SOFTWARE\\KESTREL 5", "BinFolder", "/opt/kestrel");
  // Each folder is decided on its own: the registry value replaces SampleFolder, while BinFolder,
  // which has no entry, keeps the program folder.
  ReadInstallationFolders(*reg, "/opt/tessera/bin");
  EXPECT_EQ(SampleFolder, "/srv/beispiele");
  EXPECT_EQ(KestrelBinFolder, "/opt/kestrel");
  EXPECT_EQ(BinFolder, "/opt/tessera/bin");
}

TEST(StrTools, TextHelpers) {
  EXPECT_EQ(UnquoteText("'it''s' dahinter", '\''), "it's");
  EXPECT_EQ(UnquoteText("ohne 'zitat'", '\''), "ohne 'zitat'");
  EXPECT_EQ(UnquoteText("'offen", '\''), "offen");
  // Width counts characters, not bytes. Müller has six characters in seven bytes, so a width of 8
  // adds two dots.
  EXPECT_EQ(PadRight('.', "Müller", 8), "Müller..");
  EXPECT_EQ(PadRight('.', "lang genug", 4), "lang genug");
  // Only blanks are trimmed, so the tab stops the trimming and the blank before it stays.
  EXPECT_EQ(TrimSpaces("  a b \t "), "a b \t");
  EXPECT_EQ(TrimLeadingSpaces("  a "), "a ");
  EXPECT_EQ(TrimTrailingSpaces("  a "), "  a");
  EXPECT_EQ(RepeatChar('-', 3), "---");
  EXPECT_EQ(RepeatChar('-', 0), "");
  EXPECT_EQ(RemoveChar("a-b-c", '-'), "abc");
  EXPECT_EQ(ConvertToOem("Ärger"), std::optional<std::string>("\x8Erger"));
  EXPECT_EQ(ConvertToOem("€"), std::nullopt) << "no silent loss of a character";
}

}  // namespace tessera
