// The school-administration transfer with a stand-in tool (a script that writes the exchange
// file, writes none, or is missing) and recording jobs.
#include "courseshell/kestreltransfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "foundation/tempdir.h"

namespace tessera {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a
// comparison with expected text fails rather than crashes.
std::string LiesKestrelDatei(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the stand-in tool for real; the jobs only record what they were given.
struct KestrelAufnahme : TKestrelUmgebung {
  // Path of the tool to run. Left empty, it plays a tool that is not installed.
  std::string programm;
  std::vector<std::string> calls;
  // Results the recorded jobs hand back: 0 is success, and the tests use 1 for failure.
  int importErgebnis = 0, exportErgebnis = 0;
  bool dwErgebnis = true;
  // Content of the exchange file at the moment of the import, kept because the file is gone once
  // KestrelImport returns.
  std::string importiert;

  std::string Programm() override { return programm; }
  std::string ProgrammName() override { return "KestrelSDTFSync.exe"; }
  bool StarteUndWarte(const std::string& p, const std::vector<std::string>& args) override {
    // Recorded before the launch, so a tool that cannot start still leaves its entry in calls.
    // Only the first argument is kept; the script's log shows them all.
    calls.push_back("warte " + args.at(0));
    return ExecuteFileAndWait(p, args, "", swNormal) != -1;
  }
  bool Starte(const std::string& p, const std::vector<std::string>& args) override {
    calls.push_back("starte " + args.at(0));
    // Waits as StarteUndWarte does, so the script has finished before a test looks at its results.
    // Only the recorded word tells the two ways of starting apart.
    return ExecuteFileAndWait(p, args, "", swNormal) != -1;
  }
  int Importieren(const std::string& datei) override {
    calls.push_back("import");
    importiert = LiesKestrelDatei(datei);
    return importErgebnis;
  }
  int Exportieren(const std::string& datei) override {
    calls.push_back("export");
    std::ofstream(datei) << "export\n";
    return exportErgebnis;
  }
  bool DataWarehouse(const std::string& datei) override {
    calls.push_back("dw");
    // Writes the file only on success, so a failed run leaves nothing behind for the tool.
    if (dwErgebnis) std::ofstream(datei) << "D1\n";
    return dwErgebnis;
  }
  void SetModified() override { calls.push_back("modified"); }
  void Geaendert() override { calls.push_back("geaendert"); }
  void Aktualisieren() override { calls.push_back("aktualisieren"); }
};

// Puts scripted user services in place for the length of a test and gives each test its own folder
// for the tool, its log and the exchange file.
class KestrelTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so services exists before it is installed.
  // The destructor puts the old services back while services is still alive.
  KestrelTest() : old(InstallUserServices(&services)) {}
  ~KestrelTest() override { InstallUserServices(old); }

  // A tool that logs its arguments one a line and, when asked, writes the file it was named.
  std::string Werkzeug(bool schreibt) {
    // The blank in the name checks that the program path is passed on whole and not split at
    // spaces.
    const std::string tool = tmp / "Kestrel Sync.sh";
    // The log is appended to, so a second run would show up as extra lines. "$2" is the exchange
    // file, since the first argument is the switch.
    std::ofstream(tool) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log() << "'\n"
                        << (schreibt ? "printf 'vom Werkzeug\\n' > \"$2\"\n" : "");
    ::chmod(tool.c_str(), 0755);
    return tool;
  }
  std::string log() const { return tmp / "aufrufe.log"; }
  std::vector<std::string> Texte() const {
    std::vector<std::string> t;
    for (const auto& b : services.MessageBoxes()) t.push_back(b.text);
    return t;
  }
  // Works out the path through the code under test. Each call also creates or checks the folder,
  // so it can have side effects and show a message.
  std::string Datei() const { return KestrelAustauschdatei(tmp.path()); }

  TempDir tmp;
  ScriptedUserServices services;
  UserServices* old;
  KestrelAufnahme u;
};

TEST_F(KestrelTest, ExchangeFileLiesInAPrivateFolderOfTheUser) {
  const std::string datei = Datei();
  const auto ordner = std::filesystem::path(datei).parent_path();
  EXPECT_EQ(std::filesystem::path(datei).filename(), "Transfer.txt");
  struct stat st {};
  // Looks at the entry itself and does not follow a link, so a link to a private folder would not
  // pass as one.
  ASSERT_EQ(::lstat(ordner.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: 0700 is full access for the
  // owner and none for others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder opened to others is closed again; a link planted in its place is refused.
  ::chmod(ordner.c_str(), 0777);
  EXPECT_EQ(Datei(), datei);
  ::lstat(ordner.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::filesystem::remove_all(ordner);
  std::filesystem::create_directory(tmp / "fremd");
  std::filesystem::create_directory_symlink(tmp / "fremd", ordner);
  // A refused folder gives an empty path and one message, instead of a fallback to some other
  // place.
  EXPECT_EQ(Datei(), "");
  ASSERT_EQ(Texte().size(), 1u);
  EXPECT_NE(Texte()[0].find("kann nicht sicher verwendet werden"), std::string::npos);
}

TEST_F(KestrelTest, ImportRunsTheToolWithItsArgumentsAndImportsItsFile) {
  u.programm = Werkzeug(true);
  // A file an earlier export left there is never taken for the tool's answer.
  std::ofstream(Datei()) << "alt\n";
  EXPECT_TRUE(KestrelImport(u, tmp.path()));
  EXPECT_EQ(u.calls, (std::vector<std::string>{"warte -export", "import", "geaendert"}));
  EXPECT_EQ(u.importiert, "vom Werkzeug\n");
  EXPECT_EQ(LiesKestrelDatei(log()), "-export\n" + Datei() + "\n");
  EXPECT_FALSE(std::filesystem::exists(Datei()));
  EXPECT_TRUE(Texte().empty());
}

// Every case must return false, but the follow-up differs. A tool that ran and wrote nothing ends
// silently without an import, while a failed import is followed by "aktualisieren" in place of
// "geaendert".
TEST_F(KestrelTest, ImportWithoutAnswerFailingOrWithoutTool) {
  struct Case {
    const char* name;
    int tool;  // 0 writes the file, 1 writes none, 2 missing, 3 not installed
    int ergebnis;
    std::vector<std::string> calls;
    const char* text;  // empty: no message
  } cases[] = {
      {"no file", 1, 0, {"warte -export"}, ""},
      {"import fails", 0, 1, {"warte -export", "import", "aktualisieren"}, kestrel::FehlerAktualisierung},
      {"cannot start", 2, 0, {"warte -export"}, "konnte nicht gestartet werden"},
      {"not installed", 3, 0, {}, "\"KestrelSDTFSync.exe\" ist nicht installiert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.Clear();
    u.calls.clear();
    u.importErgebnis = c.ergebnis;
    u.programm = c.tool == 3 ? "" : c.tool == 2 ? tmp / "fehlt.sh" : Werkzeug(c.tool == 0);
    // A leftover file in every case. If it were not removed before the tool runs, the "no file"
    // case would import it.
    std::ofstream(Datei()) << "von einem früheren Export\n";
    EXPECT_FALSE(KestrelImport(u, tmp.path()));
    EXPECT_EQ(u.calls, c.calls);
    if (*c.text == 0) {
      EXPECT_TRUE(Texte().empty());
    } else {
      ASSERT_EQ(Texte().size(), 1u);
      EXPECT_NE(Texte()[0].find(c.text), std::string::npos) << Texte()[0];
    }
  }
}

TEST_F(KestrelTest, ExportWritesThenRunsTheTool) {
  u.programm = Werkzeug(false);
  EXPECT_TRUE(KestrelExport(u, tmp.path()));
  EXPECT_EQ(u.calls, (std::vector<std::string>{"export", "warte -import", "geaendert"}));
  EXPECT_EQ(LiesKestrelDatei(log()), "-import\n" + Datei() + "\n");
  // The file stays for the tool.
  EXPECT_EQ(LiesKestrelDatei(Datei()), "export\n");

  u.calls.clear();
  u.exportErgebnis = 1;
  // A failed export stops at once: the tool is not started and no change is reported.
  EXPECT_FALSE(KestrelExport(u, tmp.path()));
  EXPECT_EQ(u.calls, std::vector<std::string>{"export"});

  u.calls.clear();
  u.exportErgebnis = 0;
  u.programm = tmp / "fehlt.sh";
  EXPECT_FALSE(KestrelExport(u, tmp.path()));
  // The export itself worked, so "geaendert" still comes even though the tool could not start and
  // the result is false.
  EXPECT_EQ(u.calls, (std::vector<std::string>{"export", "warte -import", "geaendert"}));
  ASSERT_EQ(Texte().size(), 1u);
  EXPECT_NE(Texte()[0].find("fehlt.sh"), std::string::npos);
}

TEST_F(KestrelTest, ArchiveAsksThenWritesAndStartsTheTool) {
  u.programm = Werkzeug(false);
  services.AnswerButton(idNo);
  EXPECT_FALSE(KestrelArchivieren(u, tmp.path()));
  EXPECT_TRUE(u.calls.empty());
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, kestrel::FrageArchivieren);
  // Button 2 of the question is No, so confirming by habit does not archive.
  EXPECT_EQ(services.MessageBoxes()[0].defaultButton, 2);

  services.AnswerButton(idYes);
  EXPECT_TRUE(KestrelArchivieren(u, tmp.path()));
  // The plan is marked modified before the data is written, and the tool is started only once its
  // file exists.
  EXPECT_EQ(u.calls, (std::vector<std::string>{"modified", "dw", "starte -Tessera", "geaendert"}));
  EXPECT_EQ(LiesKestrelDatei(Datei()), "D1\n");

  u.calls.clear();
  u.dwErgebnis = false;
  services.AnswerButton(idYes);
  EXPECT_FALSE(KestrelArchivieren(u, tmp.path()));
  EXPECT_EQ(u.calls, (std::vector<std::string>{"modified", "dw"}));
}

}  // namespace
}  // namespace tessera
