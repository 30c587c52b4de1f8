// Import and export scripts: the buffer and field functions with their fallbacks, the
// sandbox's refusals and limits, and a CSV file carried through the transfer file both ways.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "exchange/datenaustausch.h"
#include "exchange/scriptimexport.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"
#include "ptdplan.h"

namespace tessera::testing {
namespace {

// Runs small Lua scripts through TImExportScript and checks what they leave behind: result lines,
// message boxes, or no file. A script gets two file names, Filename for the user's file and
// TempFile for the transfer file, and most tests let it save its findings to one of them and
// compare the lines read back. Message boxes go to scripted services, which also play a user who
// cancels. The later tests go through ImportNachTyp and ExportNachTyp, where a script stands
// between a CSV file and the plan. Inputs are written in binary mode, so that line ends and
// non-ASCII bytes arrive exactly as spelled out.
void schreibe(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct SkriptTest : ::testing::Test {
  // Has to stay ahead of the paths below, which are built from it: members are initialised in the
  // order of their declaration.
  TempDir dir;
  ScriptedUserServices services;
  UserServices* old = nullptr;
  std::string skript = dir / "test.dws", nutzer = dir / "nutzer.txt", temp = dir / "temp.txt";
  // The services installed before are kept and put back in TearDown, because the installed pointer
  // refers to a member that dies with the fixture.
  void SetUp() override { old = InstallUserServices(&services); }
  void TearDown() override { InstallUserServices(old); }

  // Writes the source to test.dws and runs it in a new TImExportScript, so messages name that file
  // and count lines from the start of the source. Null limits leave the script's own defaults in
  // force. The message is copied on success too, since the assertions print it when a run ends
  // otherwise than expected.
  bool laufe(const std::string& source, const ScriptLimits* limits = nullptr) {
    schreibe(skript, source);
    TImExportScript s(nutzer, temp);
    if (limits) s.SetLimits(*limits);
    bool ok = s.RunScript(skript);
    meldung = s.Meldung();
    return ok;
  }
  // Read back in Windows-1252, the code page in which sdtf_SaveToFile writes.
  std::vector<std::string> tempZeilen() const {
    return ReadTextFileLines(temp, TCodePage::Windows1252);
  }
  std::string meldung;
};

TEST_F(SkriptTest, FieldFunctionsAnswerWithTheirFallbacks) {
  // Field indexes count from 0: in "a;;7" field 1 is empty, field 2 is 7, field 5 lies past the
  // end and -3 before the start, so only the second call avoids the fallback -1. The put helper
  // gives floats six decimals and leaves integers alone, which makes a wrong number type visible
  // in the text.
  ASSERT_TRUE(laufe(R"(
local out = sdtf_CreateBuffer()
local function put(v)
  if math.type(v) == "float" then v = string.format("%.6f", v) end
  sdtf_AddBufferLine(out, tostring(v))
end
local l = "a;;7"
put(sdtf_GetFieldAsInt(l, 1, -1))
put(sdtf_GetFieldAsInt(l, 2, -1))
put(sdtf_GetFieldAsInt(l, 5, -1))
put(sdtf_GetFieldAsInt(l, -3, -1))
put(sdtf_AddFieldValue("", "x"))
put(sdtf_AddFieldValue("a", "b c"))
put(sdtf_AddFieldValue("a", nil))
put(sdtf_AddFieldValue("a", 2.5))
put(sdtf_AddFieldValue("a", 3))
put(sdtf_AddFieldValue("a", true))
put(sdtf_GetFieldCount('a;"b;c";d'))
put(sdtf_GetFieldAsText('a;"b;c";d', 1))
put(sdtf_GetFieldAsText("a", 4) == "")
put(sdtf_GetFieldAsFloat("1,5;x", 0, -1))
put(sdtf_GetFieldAsFloat("1,5;x", 1, -1))
put(sdtf_GetFieldAsDate("10.08.2026", 0))
put(sdtf_GetFieldAsDate("08:15", 0))
put(sdtf_GetFieldAsDate("31.02.2026", 0))
put(sdtf_GetFieldAsTime("08:15", 0))
put(sdtf_GetFieldAsTime("10.08.2026", 0))
sdtf_SaveToFile(TempFile, out)
)")) << meldung;
  const std::string datum = fmt::format("{:.6f}", zeitlib::EncodeDate(2026, 8, 10));
  // A time is a fraction of a day: 08:15 is 495 minutes, and 495 / 1440 gives 0.343750.
  const std::string zeit = fmt::format("{:.6f}", (8 * 60 + 15) / 1440.0);
  // One entry for each put, in order. A text with a space is quoted when added, a float gets a
  // decimal comma, and nil still adds an empty field. The impossible 31.02.2026 and a time read as
  // a date both give 0.
  const std::vector<std::string> erwartet = {
      "-1", "7", "-1", "-1", "x", "a;\"b c\"", "a;", "a;2,5", "a;3", "a;True", "3", "b;c",
      "true", "1.500000", "-1.000000", datum, "0.000000", "0.000000", zeit, "0.000000"};
  EXPECT_EQ(tempZeilen(), erwartet);
}

TEST_F(SkriptTest, ErrorListKeepsTheFiveHundredMostRecentTexts) {
  // Makes 501 loads fail, first on TempFile and then 500 times on Filename, as neither file exists
  // yet. Index 0 asks for the oldest text kept, -1 for the newest, and 500 is one past the end and
  // gives an empty text.
  ASSERT_TRUE(laufe(R"(
local first = sdtf_LoadFromFile(TempFile)
for i = 1, 500 do sdtf_LoadFromFile(Filename) end
local out = sdtf_CreateBuffer()
sdtf_AddBufferLine(out, tostring(first))
sdtf_AddBufferLine(out, tostring(odbc_IsError()))
sdtf_AddBufferLine(out, tostring(sdtf_GetErrorCount()))
sdtf_AddBufferLine(out, sdtf_GetErrorMessage(0))
sdtf_AddBufferLine(out, sdtf_GetErrorMessage(-1))
sdtf_AddBufferLine(out, tostring(sdtf_GetErrorMessage(500) == ""))
sdtf_ClearErrors()
sdtf_AddBufferLine(out, tostring(odbc_IsError()))
sdtf_AddBufferLine(out, tostring(sdtf_GetErrorMessage(-1) == ""))
sdtf_SaveToFile(TempFile, out)
)")) << meldung;
  auto z = tempZeilen();
  ASSERT_EQ(z.size(), 8u);
  // A failed load returns handle 0 and lets the script go on; the failure shows only in the error
  // list.
  EXPECT_EQ(z[0], "0");
  EXPECT_EQ(z[1], "true");
  EXPECT_EQ(z[2], "500");
  // The text of the first failure, about TempFile, was pushed out by the 501st.
  EXPECT_NE(z[3].find("nutzer.txt"), std::string::npos) << z[3];
  EXPECT_NE(z[4].find("kann nicht gelesen werden"), std::string::npos) << z[4];
  EXPECT_EQ(z[5], "true");
  EXPECT_EQ(z[6], "false");
  EXPECT_EQ(z[7], "true");
}

TEST_F(SkriptTest, BuffersIgnoreBadHandlesAndIndexes) {
  // Deleting index 1 removes "zwei", so "drei" moves up to index 1 and two lines remain. Deleting
  // at 7 or -1, writing to handle 99 and destroying a buffer twice change nothing and raise no
  // error. The last buffer is left open on purpose: the run must still succeed.
  ASSERT_TRUE(laufe(R"(
local a = sdtf_CreateBuffer()
local b = sdtf_CreateBuffer()
sdtf_AddBufferLine(a, "eins")
sdtf_AddBufferLine(a, "zwei")
sdtf_AddBufferLine(a, "drei")
sdtf_DeleteBufferLine(a, 1)
sdtf_DeleteBufferLine(a, 7)
sdtf_DeleteBufferLine(a, -1)
sdtf_AddBufferLine(99, "nirgends")
sdtf_DestroyBuffer(b)
sdtf_DestroyBuffer(b)
sdtf_DestroyBuffer(12345)
local c = sdtf_CreateBuffer()
local out = sdtf_CreateBuffer()
for _, v in ipairs({a, b, c, sdtf_GetBufferLineCount(a), sdtf_GetBufferLineCount(b),
                    sdtf_GetBufferLine(a, 1), sdtf_GetBufferLine(a, 2) == "",
                    sdtf_GetBufferLine(b, 0) == ""}) do
  sdtf_AddBufferLine(out, tostring(v))
end
sdtf_SaveToFile(TempFile, out)
sdtf_SaveToFile(Filename, b)
local never_destroyed = sdtf_CreateBuffer()
)")) << meldung;
  // The first three values are the handles: c gets 3 although 2 was already destroyed, so an old
  // handle does not come to mean a new buffer. The destroyed buffer then counts 0 lines and yields
  // empty text.
  EXPECT_EQ(tempZeilen(), (std::vector<std::string>{"1", "2", "3", "2", "0", "drei", "true", "true"}));
  EXPECT_FALSE(std::filesystem::exists(nutzer));  // a destroyed buffer writes nothing
}

TEST_F(SkriptTest, ATextWindows1252CannotHoldIsAnErrorAndWritesNothing) {
  // The failed save does not stop the script, which goes on to fetch the message and save it to
  // the other file. The first line would fit the code page, yet it is not written either, as the
  // missing transfer file shows.
  ASSERT_TRUE(laufe(R"(
local b = sdtf_CreateBuffer()
sdtf_AddBufferLine(b, "Müller")
sdtf_AddBufferLine(b, "Łódź")
sdtf_SaveToFile(TempFile, b)
local o = sdtf_CreateBuffer()
sdtf_AddBufferLine(o, sdtf_GetErrorMessage(-1))
sdtf_SaveToFile(Filename, o)
)")) << meldung;
  EXPECT_FALSE(std::filesystem::exists(temp));
  std::string text = fileBytes(nutzer);
  EXPECT_NE(text.find("Zeile 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Windows-1252"), std::string::npos) << text;
}

TEST_F(SkriptTest, MissingScriptShowsItsBox) {
  // Built directly and not through laufe, which would first create the script.
  TImExportScript s(nutzer, temp);
  EXPECT_FALSE(s.RunScript(dir / "fehlt.dws"));
  auto boxen = services.MessageBoxes();
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].caption, "Tessera");
  EXPECT_EQ(boxen[0].icon, mbiExclamation);
  EXPECT_EQ(boxen[0].text, "Skript \"" + (dir / "fehlt.dws") + "\" kann nicht geladen werden.");
}

// Every kind of bad script: a German message that names the script and the line, and neither
// file is touched.
TEST_F(SkriptTest, BadScriptsStopWithTheirLineAndWriteNothing) {
  // One bad script. Each text in erwartet must occur in the message; speicherMB 0 keeps the
  // default memory limit, and a negative abbrechenNach means that nobody cancels.
  struct Fall {
    const char* name;
    std::string source;
    std::vector<std::string> erwartet;
    size_t speicherMB = 0;
    int abbrechenNach = -1;
  };
  // Lies in the same folder as the permitted files but is neither of them, so being in the folder
  // is not enough.
  const std::string anders = dir / "anders.txt";
  const std::string schreibt = "local b = sdtf_CreateBuffer()\nsdtf_AddBufferLine(b, 'x')\n";
  // The bytecode text is given its length because it contains a NUL byte, at which a plain C
  // string would end. "after saving" fails after both saves have been called and must still leave
  // neither file, so a save cannot be final before the script ends. "buffer memory" fills a buffer
  // and not a Lua table: buffer text counts towards the limit as well.
  const std::vector<Fall> faelle = {
      {"syntax", "local x =\nend", {"Syntaxfehler", "test.dws:2:"}},
      {"runtime", schreibt + "local t = nil\nlocal y = t.feld", {"test.dws:4:", "nil"}},
      {"os", schreibt + "os.execute('touch /tmp/tessera-os')", {"test.dws:3:", "'os'"}},
      {"io", "local f = io.open('/etc/passwd')", {"test.dws:1:", "'io'"}},
      {"require", "\nrequire('socket')", {"test.dws:2:", "require"}},
      {"load", "load('return 1')()", {"test.dws:1:", "'load'"}},
      {"dofile", "dofile('/etc/passwd')", {"test.dws:1:", "'dofile'"}},
      {"bytecode", std::string("\x1bLuaT\x00\x19\x93\r\n", 11), {"binary"}},
      {"folder up", schreibt + "sdtf_SaveToFile('../x', b)", {"test.dws:3:", "nicht erlaubt"}},
      {"absolute", "local h = sdtf_LoadFromFile('/etc/passwd')", {"test.dws:1:", "nicht erlaubt"}},
      {"other file", schreibt + "sdtf_SaveToFile('" + anders + "', b)", {"test.dws:3:", "nicht erlaubt"}},
      {"after saving", schreibt + "sdtf_SaveToFile(TempFile, b)\nsdtf_SaveToFile(Filename, b)\n"
                       "error('halb fertig')", {"test.dws:5:", "halb fertig"}},
      {"loop", "local n = 0\nwhile true do n = n + 1 end", {"Zeile 2", "abgebrochen"}, 0, 2},
      {"memory", "local t = {}\nfor i = 1, 1e9 do t[i] = string.rep('x', 200) .. i end",
       {"Speicher"}, 16},
      {"buffer memory",
       "local b = sdtf_CreateBuffer()\nlocal s = string.rep('x', 100000)\n"
       "while true do sdtf_AddBufferLine(b, s) end",
       {"Zeile 3", "Speicher"}, 16},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Drops the boxes of the case before, so that the last box belongs to this one.
    services.Clear();
    // The request to cancel stops the script only once the question is answered with yes.
    if (f.abbrechenNach >= 0) {
      services.AbortAfterSteps(f.abbrechenNach);
      services.AnswerButton(idYes);
    }
    ScriptLimits limits = TImExportScript::Grenzen();
    // Megabytes to bytes: 16 << 20 is 16777216.
    if (f.speicherMB) limits.maxMemoryBytes = f.speicherMB << 20;
    EXPECT_FALSE(laufe(f.source, &limits));
    ASSERT_FALSE(services.MessageBoxes().empty());
    // The last box and not the first, because a cancelled run shows its question before the error.
    const std::string text = services.MessageBoxes().back().text;
    EXPECT_EQ(text, meldung);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(text.rfind("Fehler im Tessera-Skript \"" + skript + "\"", 0), 0u) << text;
    for (const std::string& teil : f.erwartet)
      EXPECT_NE(text.find(teil), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(nutzer));
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(std::filesystem::exists(anders));
  }
}

// The user may cancel, and the wall time of the setting holds all the same, also while the
// script spends its time in library calls.
TEST_F(SkriptTest, ARunStopsAtTheWallTimeOfTheSetting) {
  using Clock = std::chrono::steady_clock;
  EXPECT_EQ(TImExportScript::Grenzen().maxMilliseconds, 60'000);
  ScriptLimits limits = TImExportScript::Grenzen(1);
  // Each turn goes through pcall, which catches ordinary script errors. The stop has to get past
  // it, otherwise the loop would swallow the error and run on.
  EXPECT_FALSE(laufe("local f = function() end\nwhile true do pcall(f) end", &limits));
  EXPECT_NE(meldung.find("nach 1 Sekunde Laufzeit"), std::string::npos) << meldung;

  // Sorts 1 << 20, that is 1048576, numbers without a compare function. Nearly all the time passes
  // inside table.sort, where no Lua instructions run, so a check made only between instructions
  // would come late.
  const std::string sortiert =
      "local t = {} for i = 1, 1 << 20 do t[i] = i end\nwhile true do table.sort(t) end";
  Clock::time_point start = Clock::now();
  EXPECT_FALSE(laufe(sortiert, &limits));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_NE(meldung.find("Zeile 2: Das Skript wurde nach 1 Sekunde Laufzeit"), std::string::npos)
      << meldung;

  services.AbortAfterSteps(1);
  services.AnswerButton(idYes);
  start = Clock::now();
  // Runs without limits of its own, hence with the default minute. Ending within two seconds
  // therefore shows that the user's yes stopped the sort, and not the clock.
  EXPECT_FALSE(laufe(sortiert));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_NE(meldung.find("abgebrochen"), std::string::npos) << meldung;
}

TEST_F(SkriptTest, AnAbortAnsweredNoRunsOn) {
  services.AbortAfterSteps(1);
  services.AnswerButton(idNo);
  // The loop is long enough for the cancel request to arrive while it runs. One box at the end
  // means that the question came once and that no error followed the no.
  EXPECT_TRUE(laufe("local n = 0\nfor i = 1, 3000000 do n = n + 1 end")) << meldung;
  auto boxen = services.MessageBoxes();
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].text, "Möchten Sie das Skript wirklich abbrechen?");
}

// Turns CSV lines into K1 records. The pattern splits at the first comma, so the name may contain
// more of them, and a line without a comma gives nil and is skipped. "5a,Klasse 5a" becomes K1, an
// empty field, 5a and the name, which sdtf_AddFieldValue quotes where needed.
constexpr const char* CsvImport = R"(
local src = sdtf_LoadFromFile(Filename)
local out = sdtf_CreateBuffer()
for i = 0, sdtf_GetBufferLineCount(src) - 1 do
  local kuerzel, name = sdtf_GetBufferLine(src, i):match("^([^,]*),(.*)$")
  if kuerzel then
    local rec = sdtf_AddFieldValue("K1", "")
    rec = sdtf_AddFieldValue(rec, kuerzel)
    sdtf_AddBufferLine(out, sdtf_AddFieldValue(rec, name))
  end
end
sdtf_SaveToFile(TempFile, out)
)";

// The way back: of each K1 record it takes field 2, the short name, and field 3, the long name.
// Reading through sdtf_GetFieldAsText removes the quoting, so a semicolon in a name does not split
// it.
constexpr const char* CsvExport = R"(
local src = sdtf_LoadFromFile(TempFile)
local out = sdtf_CreateBuffer()
for i = 0, sdtf_GetBufferLineCount(src) - 1 do
  local line = sdtf_GetBufferLine(src, i)
  if sdtf_GetFieldAsText(line, 0) == "K1" then
    sdtf_AddBufferLine(out, sdtf_GetFieldAsText(line, 2) .. "," .. sdtf_GetFieldAsText(line, 3))
  end
end
sdtf_SaveToFile(Filename, out)
)";

TEST_F(SkriptTest, CsvFileTravelsThroughTheTransferFileBothWays) {
  auto plan = leererPlan();
  schreibe(skript, CsvImport);
  // The second name holds an umlaut, a semicolon and quotes, which the semicolon-separated
  // transfer file has to carry unharmed. The third line has no comma and must yield no class.
  schreibe(nutzer, "5a,Klasse 5a\r\n5b,Klasse f\xfcnf b; mit \"Zusatz\"\r\nkein Komma\r\n");
  TImportEinstellungen ie;
  ie.Importtyp = 2;
  ie.Skript = skript;
  ie.Dateiname = nutzer;
  ASSERT_EQ(ImportNachTyp(*plan, ie), 0) << (services.MessageBoxes().empty() ? "" : services.MessageBoxes()[0].text);
  ASSERT_EQ(plan->Klassen().Count(), 2);
  EXPECT_EQ(plan->Klassen()[1]->Kuerzel, "5b");
  EXPECT_EQ(plan->Klassen()[1]->Langname, "Klasse fünf b; mit \"Zusatz\"");

  std::string csv = dir / "aus.csv";
  schreibe(skript, CsvExport);
  TExportEinstellungen ee;
  ee.Exporttyp = 3;
  ee.Skript = skript;
  ee.Dateiname = csv;
  EXPECT_EQ(ExportNachTyp(*plan, ee), 0);
  EXPECT_EQ(fileBytes(csv), "5a,Klasse 5a\r\n5b,Klasse f\xfcnf b; mit \"Zusatz\"\r\n");
}

// The user's file as editors and spreadsheets save it: the script reads its text, never the
// mark before it, or is stopped with a message that says why.
TEST_F(SkriptTest, AScriptReadsTheUsersFileInTheEncodingItWasSavedIn) {
  const std::u16string text = u"5a,Klasse 5a\r\n5b,Klasse fünf b €\r\n";
  std::string utf16 = "\xFF\xFE";
  // Low byte first, as the mark FF FE announces: the euro sign U+20AC becomes AC 20.
  for (char16_t c : text) utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  struct Fall {
    const char* was;
    std::string bytes;
    const char* fehler;  // nullptr: imported
  };
  // The UTF-8 mark is a literal of its own because a hex escape takes in every hex digit that
  // follows: "\xBF5a" would be read as one number. The last case needs its length of 6 to keep the
  // three NUL bytes.
  const Fall faelle[] = {
      {"Windows-1252", "5a,Klasse 5a\r\n5b,Klasse f\xFCnf b \x80", nullptr},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" "5a,Klasse 5a\n5b,Klasse f\xC3\xBCnf b \xE2\x82\xAC\n", nullptr},
      {"UTF-16 LE with a mark", utf16, nullptr},
      {"a file with NUL bytes", std::string("5a,\0\0\0", 6), "keine Textdatei"},
  };
  // The script stops with the text of a failed load.
  std::string pruefend = CsvImport;
  // CsvImport begins with a line break at position 0, so the search from 1 finds the end of the
  // load line. The check is inserted right after it, before anything else can add to the error
  // list.
  pruefend.insert(pruefend.find('\n', 1) + 1, "if odbc_IsError() then error(sdtf_GetErrorMessage(-1)) end\n");
  // Each case runs in a lambda called on the spot, since a failed ASSERT returns from the function
  // around it. This way it ends one case and the others still run.
  for (const Fall& f : faelle) [&] {
    SCOPED_TRACE(f.was);
    auto plan = leererPlan();
    schreibe(skript, pruefend);
    schreibe(nutzer, f.bytes);
    services.Clear();
    TImportEinstellungen ie;
    ie.Importtyp = 2;
    ie.Skript = skript;
    ie.Dateiname = nutzer;
    const int r = ImportNachTyp(*plan, ie);
    const auto boxen = services.MessageBoxes();
    if (f.fehler) {
      EXPECT_NE(r, 0);
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_NE(boxen[0].text.find(f.fehler), std::string::npos) << boxen[0].text;
      EXPECT_NE(boxen[0].text.find(nutzer), std::string::npos) << boxen[0].text;
      EXPECT_EQ(plan->Klassen().Count(), 0);
      return;
    }
    ASSERT_EQ(r, 0) << (boxen.empty() ? "" : boxen[0].text);
    ASSERT_EQ(plan->Klassen().Count(), 2);
    // An exact match on the first field of the file: a mark left in the text would stand before
    // "5a".
    EXPECT_EQ(plan->Klassen()[0]->Kuerzel, "5a");
    EXPECT_EQ(plan->Klassen()[1]->Langname, "Klasse fünf b €");
  }();
}

TEST_F(SkriptTest, AFailingImportScriptLeavesThePlanAsItWas) {
  auto plan = fixturePlan();
  auto vorher = planBytes(*plan);
  schreibe(skript, "local b = sdtf_CreateBuffer()\nsdtf_AddBufferLine(b, 'K1;;9z;Neu')\n"
                   "sdtf_SaveToFile(TempFile, b)\nerror('kaputt')");
  schreibe(nutzer, "x");
  TImportEinstellungen ie;
  ie.Importtyp = 2;
  ie.Skript = skript;
  ie.Dateiname = nutzer;
  EXPECT_NE(ImportNachTyp(*plan, ie), 0);
  EXPECT_EQ(planBytes(*plan), vorher);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_NE(services.MessageBoxes()[0].text.find("test.dws:4: kaputt"), std::string::npos);

  // On export a failing script is a failure that it reported itself.
  TExportEinstellungen ee;
  ee.Exporttyp = 3;
  ee.Skript = skript;
  ee.Dateiname = dir / "aus.csv";
  services.Clear();
  // This result tells the caller that the user has already seen a message; the single box confirms
  // that nothing was shown twice.
  EXPECT_EQ(ExportNachTyp(*plan, ee), ExportGemeldet);
  EXPECT_EQ(services.MessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace tessera::testing
