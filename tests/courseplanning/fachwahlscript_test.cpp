#include "courseplanning/fachwahlscript.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "courseplanning/kursfixture.h"
#include "courseplanning/skriptordner.h"
#include "foundation/core/userservices.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "foundation/tempdir.h"
#include "model/schluessel.h"

namespace tessera {
namespace {

// A script folder of its own, scripts named for grades 11 to 13, and recorded boxes.
struct Skripte : test::Kursfixture {
  test::Skriptordner ordner{plan};
  const TempDir& dir = ordner.dir;
  ScriptedUserServices& services = ordner.services;
  TSchueler* st;

  Skripte() {
    st = schueler();
    TFach* de = fach("D");
    de->Kategorie = 1;
    de->Aufgabenbereich = 1;
    TFach* ma = fach("M");
    ma->Kategorie = 3;
    ma->Aufgabenbereich = 3;
    wahl(st, de, 2);
    wahl(st, ma, 1)->SetFachstatus(plan.SchluesselVerzeichnisse().Fachstatus()[0]);
    wahl(st, ma, 2);
  }
  void schreibe(const std::string& name, const std::string& text) { ordner.schreibe(name, text); }
  std::vector<std::string> boxen() const { return ordner.boxen(); }
  bool pruefe(std::string& key, std::string& msg, bool* gelaufen = nullptr) {
    return PruefeSchuelerFachwahl(*st, key, msg, gelaufen);
  }
};

TEST(Fachwahlscript, CheckSeesTheChoicesLkFirst) {
  Skripte s;
  s.schreibe("s12.lua", R"(
    local teile = {}
    for i = 0, KurseAnzahl - 1 do
      local k = GetKurs(i)
      teile[#teile + 1] = k.Unterrichtsart .. ":" .. k.Fachstatus .. ":" ..
                          k.Fachkategorie .. ":" .. k.Aufgabenbereich
    end
    ResultString = table.concat(teile, " ")
    ResultSchluessel = "M" .. Modus .. "J" .. Jahrgangsstufe
  )");
  std::string key = "alt", msg = "alt";
  bool gelaufen = false;
  EXPECT_TRUE(s.pruefe(key, msg, &gelaufen));
  EXPECT_TRUE(gelaufen);
  const std::string status = GetSchluesselCode(s.plan.SchluesselVerzeichnisse().Fachstatus()[0]);
  EXPECT_EQ(msg, "LK::1:1 LK::3:3 GK:" + status + ":3:3");
  EXPECT_EQ(key, "M1J12");
  EXPECT_TRUE(s.boxen().empty());
  EXPECT_TRUE(KursRecs().empty());
}

TEST(Fachwahlscript, LkAnzahlInModeZero) {
  Skripte s;
  s.schreibe("s12.lua", "if Modus == 0 then LKAnzahl = KurseAnzahl + 10 end");
  EXPECT_EQ(GetSchuelerLKAnzahl(*s.st), 13);
  // Grade level 10 has no script.
  s.q1->Stufe = 10;
  EXPECT_EQ(GetSchuelerLKAnzahl(*s.st), 0);
  EXPECT_TRUE(s.boxen().empty());
}

TEST(Fachwahlscript, NoScriptNameLeavesKeyAndMessage) {
  Skripte s;
  s.plan.Eigenschaft().Skript2.clear();
  std::string key = "k", msg = "m";
  bool gelaufen = true;
  EXPECT_TRUE(s.pruefe(key, msg, &gelaufen));
  EXPECT_FALSE(gelaufen);
  EXPECT_EQ(key, "k");
  EXPECT_EQ(msg, "m");
  // A student without choices runs nothing.
  s.st->Kurswahlen.FreeAll();
  EXPECT_FALSE(s.pruefe(key, msg));
}

TEST(Fachwahlscript, UnassignedResultKeepsThePreviousRun) {
  Skripte s;
  s.schreibe("s12.lua", "ResultString = 'erste' ResultSchluessel = 'A'");
  s.schreibe("s11.lua", "ResultSchluessel = 'B'");
  std::string key, msg;
  ASSERT_TRUE(s.pruefe(key, msg));
  // A student of grade 11 after one of grade 12: the grade-11 script runs.
  s.q1->Stufe = 11;
  ASSERT_TRUE(s.pruefe(key, msg));
  EXPECT_EQ(key, "B");
  EXPECT_EQ(msg, "erste");
}

TEST(Fachwahlscript, IncludeCompilesToNothing) {
  Skripte s;
  s.schreibe("s12.lua", "require('MyUnit') ResultString = 'ok'");
  std::string key, msg;
  EXPECT_TRUE(s.pruefe(key, msg));
  EXPECT_EQ(msg, "ok");
}

// A missing or unreadable file: one message naming the path, then silence until the
// students window resets the counter.
TEST(Fachwahlscript, UnloadableScriptIsReportedOnce) {
  const char* namen[] = {"fehlt.lua", "../s12.lua", "/etc/passwd", "ordner", "gross.lua"};
  for (const char* name : namen) {
    Skripte s;
    std::filesystem::create_directory(s.dir / "Fachwahl/ordner");
    s.schreibe("gross.lua", std::string(2 << 20, '-'));
    std::ofstream(s.dir / "s12.lua") << "ResultString = 'von außen'";
    s.plan.Eigenschaft().Skript2 = name;
    std::string key = "k", msg = "m";
    EXPECT_FALSE(s.pruefe(key, msg)) << name;
    EXPECT_EQ(msg, "m") << name;
    EXPECT_FALSE(s.pruefe(key, msg)) << name;
    EXPECT_TRUE(GetSchuelerLKAnzahl(*s.st) == 0);
    const std::string pfad = JoinPath(s.dir / "Fachwahl", name);
    ASSERT_EQ(s.boxen().size(), 1u) << name;
    EXPECT_EQ(s.boxen()[0], "Skript \"" + pfad +
                                "\" für die aktuelle Jahrgangsstufe kann nicht geladen werden.");
    ASSERT_FALSE(s.services.MessageBoxes().empty());
    EXPECT_EQ(s.services.MessageBoxes()[0].caption, "Tessera");
    EXPECT_EQ(s.services.MessageBoxes()[0].icon, mbiExclamation);
    ResetLadefehler();
    s.pruefe(key, msg);
    EXPECT_EQ(s.boxen().size(), 2u) << name;
  }
}

// Compile errors, run-time errors and limits: one box with path and reason, key and message
// empty and false on every check, until the counter is reset.
TEST(Fachwahlscript, FailingScriptIsReportedOncePerLoad) {
  struct Case {
    const char* source;
    const char* reason;
  } cases[] = {
      {"uses MyUnit;\nbegin ResultString := 'x'; end.", "Syntaxfehler"},
      {"ResultString = 'x' local k = GetKurs(KurseAnzahl)", "GetKurs"},
      {"ResultString = 'x' LKAnzahl = 1.5", "ganze Zahl"},
      {"ResultString = 'x' while true do end", "Anweisungen"},
      {"ResultString = 'x' os.execute('true')", "Laufzeitfehler"},
  };
  for (const Case& c : cases) {
    Skripte s;
    ScriptLimits limits;
    limits.maxInstructions = 100000;
    FachwahlScript().Sandbox().SetLimits(limits);
    s.schreibe("s12.lua", c.source);
    std::string key = "k", msg = "m";
    bool gelaufen = true;
    EXPECT_FALSE(s.pruefe(key, msg, &gelaufen)) << c.source;
    EXPECT_FALSE(gelaufen);
    EXPECT_EQ(key, "") << c.source;
    EXPECT_EQ(msg, "") << c.source;
    key = msg = "wieder";
    EXPECT_FALSE(s.pruefe(key, msg)) << c.source;
    EXPECT_EQ(msg, "") << c.source;
    ASSERT_EQ(s.boxen().size(), 1u) << c.source;
    const std::string pfad = JoinPath(s.dir / "Fachwahl", "s12.lua");
    EXPECT_EQ(s.boxen()[0].rfind("Fehler im Fachwahl-Skript \"" + pfad + "\".\n\n", 0), 0u)
        << s.boxen()[0];
    EXPECT_NE(s.boxen()[0].find(c.reason), std::string::npos) << s.boxen()[0];
    ResetLadefehler();
    s.pruefe(key, msg);
    EXPECT_EQ(s.boxen().size(), 2u) << c.source;
    FachwahlScript().Sandbox().SetLimits(ScriptLimits{});
  }
}

// A script stopped at a limit is not run again for every further student: it would only wait
// for the limit again. Another run-time error is data-dependent and runs on.
TEST(Fachwahlscript, LimitStopsLaterRunsUntilReset) {
  Skripte s;
  ScriptLimits limits;
  limits.maxInstructions = 100000;
  FachwahlScript().Sandbox().SetLimits(limits);
  FachwahlScript().ResultString.clear();
  s.schreibe("s12.lua", "ResultString = ResultString .. 'x' while true do end");
  std::string key, msg;
  EXPECT_FALSE(s.pruefe(key, msg));
  EXPECT_FALSE(s.pruefe(key, msg));
  EXPECT_EQ(FachwahlScript().ResultString, "x");
  ResetLadefehler();
  EXPECT_FALSE(s.pruefe(key, msg));
  EXPECT_EQ(FachwahlScript().ResultString, "xx");
  EXPECT_EQ(s.boxen().size(), 2u);

  s.schreibe("s11.lua", "ResultString = ResultString .. 'y' local k = GetKurs(99)");
  s.q1->Stufe = 11;
  EXPECT_FALSE(s.pruefe(key, msg));
  EXPECT_FALSE(s.pruefe(key, msg));
  EXPECT_EQ(FachwahlScript().ResultString, "xxyy");
  EXPECT_EQ(s.boxen().size(), 3u);
  FachwahlScript().Sandbox().SetLimits(ScriptLimits{});
}

TEST(Fachwahlscript, RunWithoutProgramIsAnInternalError) {
  Skripte s;
  TFachwahlScript script;
  EXPECT_FALSE(script.RunScript());
  EXPECT_FALSE(script.RunScript());
  ASSERT_EQ(s.boxen().size(), 1u);
  EXPECT_EQ(s.boxen()[0], "Interner Skriptfehler im Fachwahl-Skript.");
  ASSERT_FALSE(s.services.MessageBoxes().empty());
  EXPECT_EQ(s.services.MessageBoxes()[0].icon, mbiError);
}

TEST(Fachwahlscript, DialogRowsByIndex) {
  Skripte s;
  s.schreibe("s12.lua", R"(
    local t = {}
    for i = 0, KurseAnzahl - 1 do
      local k = GetKurs(i)
      t[#t + 1] = k.Unterrichtsart .. k.Fachkategorie .. k.Fachstatus
    end
    ResultString = table.concat(t, ",")
  )");
  std::string msg, key;
  const std::string status = GetSchluesselCode(s.plan.SchluesselVerzeichnisse().Fachstatus()[0]);
  // Row indexes out of range give no subject and no status.
  EXPECT_TRUE(PruefeDialogFachwahl(*s.q1, {{1, -1}}, {{0, 0}, {99, 99}}, msg, key, 12, {}));
  EXPECT_EQ(msg, "LK3,GK1" + status + ",GK0");
  EXPECT_FALSE(PruefeDialogFachwahl(*s.q1, {}, {}, msg, key, 12, {{0, -1}}));
  s.q1->Kursmodus = 1;
  EXPECT_TRUE(PruefeDialogFachwahl(*s.q1, {}, {}, msg, key, 12, {{0, -1}}));
  EXPECT_EQ(msg, "Kurs1");
  EXPECT_FALSE(PruefeDialogFachwahl(*s.q1, {{0, -1}}, {}, msg, key, 12, {}));
  EXPECT_TRUE(KursRecs().empty());
}

}  // namespace
}  // namespace tessera
