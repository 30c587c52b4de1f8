// The options form model: every value round-trips between options, plan and form, the write
// rules hold the ranges, and the hidden tabs' values pass through.
#include "coverplanner/vertretungsoptionen.h"

#include <gtest/gtest.h>

#include "courseshell/sitzung_fixture.h"

#include "foundation/settings/registry.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"

namespace tessera::coverdesk {
namespace {

// Each test gets a new fixture, so no option carries over from one test to the next. Members are
// destroyed in reverse order: the options write themselves back first, and the scope goes last.
struct OptionenTest : ::testing::Test {
  // The options write themselves back when they go: the registry outlives them.
  testing_sitzung::TestScope scope;
  TOptLokal optionen{TheRegistry()};
  TEigenschaft eigenschaft;
};

// Each field of the form beside the value it stands for, with a value unlike the default.
struct Feld {
  // set changes only the form, while check looks only at the options and the plan settings. A
  // check can therefore pass only when Schreiben has carried the value across.
  const char* name;
  std::function<void(TVertretungsOptionen&)> set;
  std::function<bool(const TOptLokal&, const TEigenschaft&)> check;
};

// A new row needs a value that differs from the default and lies inside the range that writing
// allows; an AutoIntervall of 250 would come back as 99 and fail. The small numbers for the option
// colours differ from one another, so two colours stored in each other's place are noticed.
// Terminfarbe, Farbanzeige, Lehrersymbole and Pausenaufsichten are checked in the plan's settings,
// the rest in the local options.
std::vector<Feld> felder() {
  using W = TVertretungsOptionen;
  using O = TOptLokal;
  using E = TEigenschaft;
  return {
      {"AutoIntervall", [](W& w) { w.AutoIntervall = 37; }, [](const O& o, const E&) { return o.AutoIntervall == 37; }},
      {"Backup", [](W& w) { w.Backup = false; }, [](const O& o, const E&) { return !o.Backup; }},
      {"Startdatei", [](W& w) { w.Startdatei = "/p/a.tsr"; }, [](const O& o, const E&) { return o.Startdatei == "/p/a.tsr"; }},
      {"Datenordner", [](W& w) { w.Datenordner = "/d"; }, [](const O& o, const E&) { return o.Datenordner == "/d"; }},
      {"Druckformateordner", [](W& w) { w.Druckformateordner = "/f"; }, [](const O& o, const E&) { return o.Druckformateordner == "/f"; }},
      {"MRU", [](W& w) { w.MRUDateienAnzahl = 3; }, [](const O& o, const E&) { return o.MRUDateienAnzahl == 3; }},
      {"Willkommen", [](W& w) { w.WillkommenFenster = false; }, [](const O& o, const E&) { return !o.WillkommenFenster; }},
      {"ShareWarning", [](W& w) { w.ShareWarning = false; }, [](const O& o, const E&) { return !o.ShareWarning; }},
      {"LetzteDatei", [](W& w) { w.LetzteDateiMerken = true; }, [](const O& o, const E&) { return o.LetzteDateiMerken; }},
      {"Text", [](W& w) { w.Text = 0x123456; }, [](const O& o, const E&) { return o.StundenplanText == 0x123456; }},
      {"Gesetzt", [](W& w) { w.Gesetzt = 1; }, [](const O& o, const E&) { return o.StundenplanGesetzt == 1; }},
      {"Gesperrt", [](W& w) { w.Gesperrt = 2; }, [](const O& o, const E&) { return o.StundenplanGesperrt == 2; }},
      {"Korrespondierend", [](W& w) { w.Korrespondierend = 3; }, [](const O& o, const E&) { return o.StundenplanKorrespondierend == 3; }},
      {"Cursor", [](W& w) { w.Cursor = 4; }, [](const O& o, const E&) { return o.StundenplanCursor == 4; }},
      {"Moeglich", [](W& w) { w.Moeglich = 5; }, [](const O& o, const E&) { return o.StundenplanMoeglich == 5; }},
      {"VInfosFarbe", [](W& w) { w.VInfosFarbe = 6; }, [](const O& o, const E&) { return o.StundenplanVInfos == 6; }},
      {"Uebersicht", [](W& w) { w.Uebersichtseintrag = 7; }, [](const O& o, const E&) { return o.StundenplanUebersichtseintrag == 7; }},
      {"NN", [](W& w) { w.NN = 8; }, [](const O& o, const E&) { return o.StundenplanNN == 8; }},
      {"Aufsichten", [](W& w) { w.Aufsichten = 9; }, [](const O& o, const E&) { return o.StundenplanAufsichten == 9; }},
      {"Terminfarbe", [](W& w) { w.Terminfarbe = 3; }, [](const O&, const E& e) { return e.Terminfarbe == 3; }},
      {"Farbanzeige", [](W& w) { w.Farbanzeige = 2; }, [](const O&, const E& e) { return e.Farbanzeige == 2; }},
      {"Lehrersymbole", [](W& w) { w.Lehrersymbole = false; }, [](const O&, const E& e) { return !e.Lehrersymbole; }},
      {"Pausenaufsichten", [](W& w) { w.Pausenaufsichten = false; }, [](const O&, const E& e) { return !e.Pausenaufsichten; }},
      {"VInfos", [](W& w) { w.VInfos = true; }, [](const O& o, const E&) { return o.VInfos; }},
      {"PlanFontSize", [](W& w) { w.PlanFontSize = 11; }, [](const O& o, const E&) { return o.PlanFontSize == 11; }},
      {"Komplementfarbe", [](W& w) { w.UseTextComplementColor = false; }, [](const O& o, const E&) { return !o.UseTextComplementColor; }},
      {"Langname", [](W& w) { w.LehrerLangnameArt = 4; }, [](const O& o, const E&) { return o.LehrerLangnameArt == 4; }},
      {"Anrede", [](W& w) { w.Anrede = true; }, [](const O& o, const E&) { return o.LehrerLangnameAnrede; }},
      {"Titel", [](W& w) { w.Titel = false; }, [](const O& o, const E&) { return !o.LehrerLangnameTitel; }},
      {"Kestrel", [](W& w) { w.SyncKestrel5 = false; }, [](const O& o, const E&) { return !o.SyncKestrel5; }},
      {"TageDanach", [](W& w) { w.TageDanach = 200; }, [](const O& o, const E&) { return o.TageDanach == 200; }},
      {"TageDavor", [](W& w) { w.TageDavor = 3; }, [](const O& o, const E&) { return o.TageDavor == 3; }},
      {"Positionsmarkierung", [](W& w) { w.Positionsmarkierung = 10; }, [](const O& o, const E&) { return o.StundenplanPositionsmarkierung == 10; }},
      {"Terminmarkierung", [](W& w) { w.Terminmarkierung = 11; }, [](const O& o, const E&) { return o.StundenplanTerminmarkierung == 11; }},
      {"Vollstaendig", [](W& w) { w.Vollstaendig = 12; }, [](const O& o, const E&) { return o.VPlanVollstaendig == 12; }},
      {"TageVorziehbar", [](W& w) { w.TageVorziehbar = 30; }, [](const O& o, const E&) { return o.TageVorziehbar == 30; }},
      {"Archivdatei", [](W& w) { w.Archivdatei = "/a.tra"; }, [](const O& o, const E&) { return o.VertretungsArchivdatei == "/a.tra"; }},
      {"ArchivierenNichtFragen", [](W& w) { w.ArchivierenNichtFragen = true; }, [](const O& o, const E&) { return o.ArchivierenNichtFragen; }},
      {"AutoUpdate", [](W& w) { w.AutoUpdate = true; }, [](const O& o, const E&) { return o.AutoUpdate; }},
      {"AutoUpdatePackage", [](W& w) { w.AutoUpdatePackage = "/u/x.updateinfo"; }, [](const O& o, const E&) { return o.AutoUpdatePackage == "/u/x.updateinfo"; }},
  };
}

// Options and plan settings live through the whole loop, so each round starts with the values of
// the rounds before. That is why the form is read anew each time: an old form would write its
// stale values over them.
TEST_F(OptionenTest, EveryValueReachesItsOptionOrPlanSetting) {
  for (const Feld& f : felder()) {
    TVertretungsOptionen w = TVertretungsOptionen::Lesen(optionen, eigenschaft);
    // Guards the table itself. A value equal to the default would let the check after writing pass
    // even if the field were never written.
    EXPECT_FALSE(f.check(optionen, eigenschaft)) << f.name << " is already set";
    f.set(w);
    w.Schreiben(optionen, eigenschaft);
    EXPECT_TRUE(f.check(optionen, eigenschaft)) << f.name;
    // And it comes back into a new form unchanged.
    TVertretungsOptionen again = TVertretungsOptionen::Lesen(optionen, eigenschaft);
    // Writing the second form without touching it tests the reading side. If Lesen dropped a
    // field, the form's own default would now replace the value: an AutoIntervall of 37 would be
    // lost here, although the first check had passed.
    again.Schreiben(optionen, eigenschaft);
    EXPECT_TRUE(f.check(optionen, eigenschaft)) << f.name;
  }
}

TEST_F(OptionenTest, TheHiddenTabsValuesPassThrough) {
  // The values are put straight into the options, not through the form, because what counts is
  // that one read and one write leave them alone. A field that is written but not read would fall
  // back to the form's default and fail below.
  optionen.StandardZeitschiene = -2;
  optionen.TerminblockSize = 7;
  optionen.ProtokollLaenge = 123;
  optionen.Terminbloecke = optionen.ProtokollSichern = optionen.TauschMarkieren = true;
  optionen.PlanWeite = 811;
  optionen.PlanHoehe = 612;
  optionen.PlanHoeheMerken = true;
  optionen.Vantryordner = "/mnt/vantry";
  optionen.FVantrySynchronisieren = true;
  optionen.GebaeudeAusblenden = true;
  // The hours are kept as text with a decimal comma and must come back character for character.
  // Text that is no number is treated differently, as the range test shows.
  optionen.StandardPflichtstunden = "25,5";
  optionen.ImmerEditierbar = true;
  TVertretungsOptionen w = TVertretungsOptionen::Lesen(optionen, eigenschaft);
  // Asked while both the folder and the synchronizing option are set.
  EXPECT_TRUE(w.SynchronisierenEnabled());
  w.Schreiben(optionen, eigenschaft);
  EXPECT_EQ(optionen.StandardZeitschiene, -2);
  EXPECT_EQ(optionen.TerminblockSize, 7);
  EXPECT_EQ(optionen.ProtokollLaenge, 123);
  EXPECT_TRUE(optionen.Terminbloecke && optionen.ProtokollSichern && optionen.TauschMarkieren);
  EXPECT_EQ(optionen.PlanWeite, 811);
  EXPECT_EQ(optionen.PlanHoehe, 612);
  EXPECT_TRUE(optionen.PlanHoeheMerken);
  EXPECT_EQ(optionen.Vantryordner, "/mnt/vantry");
  EXPECT_TRUE(optionen.FVantrySynchronisieren);
  EXPECT_TRUE(optionen.GebaeudeAusblenden);
  EXPECT_EQ(optionen.StandardPflichtstunden, "25,5");
  EXPECT_TRUE(optionen.ImmerEditierbar);
}

TEST_F(OptionenTest, WritingHoldsTheRanges) {
  struct Fall {
    bool autoSicherung;
    int intervall;
    bool sicherung;
    int gespeichert;
  } faelle[] = {{true, 1, true, 1}, {true, 0, true, 1}, {true, 250, true, 99}, {false, 5, false, 5}};
  for (const Fall& f : faelle) {
    // The form starts from what the case before has stored, so each case sets every value that it
    // checks.
    TVertretungsOptionen w = TVertretungsOptionen::Lesen(optionen, eigenschaft);
    w.AutoSicherung = f.autoSicherung;
    w.AutoIntervall = f.intervall;
    // Too small and too large values are moved to the nearest limit rather than refused: 0 days
    // become 1, 999 days become 365, and 12 recent files become 9.
    w.TageDanach = 0;
    w.TageDavor = 999;
    w.MRUDateienAnzahl = 12;
    w.Schreiben(optionen, eigenschaft);
    EXPECT_EQ(optionen.AutoSicherung, f.sicherung) << f.intervall;
    EXPECT_EQ(optionen.AutoIntervall, f.gespeichert) << f.intervall;
    EXPECT_EQ(optionen.TageDanach, 1);
    EXPECT_EQ(optionen.TageDavor, 365);
    EXPECT_EQ(optionen.MRUDateienAnzahl, 9);
  }
  TVertretungsOptionen w = TVertretungsOptionen::Lesen(optionen, eigenschaft);
  // Text that can't be read as a number is stored as "0", so the old value is not kept.
  w.StandardPflichtstunden = "viele";
  w.Schreiben(optionen, eigenschaft);
  EXPECT_EQ(optionen.StandardPflichtstunden, "0");
}

TEST_F(OptionenTest, TheUpdateDefaultIsTheInstallationsSetting) {
  // With nothing stored the result has no value at all, which a caller can tell apart from an
  // empty path.
  EXPECT_FALSE(StandardUpdateInfo(TheRegistry()).has_value());
  // The value goes into the machine-wide part of the registry, not through the user's options, and
  // is found there under the same key and name without building a form.
  TheRegistry().WriteString(HKEY_LOCAL_MACHINE, UpdateInfoKey, "AutoUpdatePackage",
                            "/srv/update/Tessera.updateinfo");
  EXPECT_EQ(StandardUpdateInfo(TheRegistry()), "/srv/update/Tessera.updateinfo");
}

}  // namespace
}  // namespace tessera::coverdesk
