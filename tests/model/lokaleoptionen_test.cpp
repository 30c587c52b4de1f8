/*
 * Checks TOptLokal, the options object that reads its values from the registry when constructed
 * and has them stored again once it is destroyed. Each test prepares an in-memory registry,
 * constructs the options on it and then looks at the members or at the registry itself. The tables
 * and collect together describe the complete stored form, so a new or renamed option has to be
 * entered there as well. The other tests cover the version stamp RegVer, which decides whether old
 * settings are erased, the fallback for unusable values, a save and reload, and two lookups built
 * on the options.
 */
#include "model/lokaleoptionen.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/settings/registry.h"
#include "model/eigenschaften.h"

namespace tessera {

using tessera::HKEY_CURRENT_USER;
using tessera::HKEY_LOCAL_MACHINE;
using tessera::Registry;

namespace {

// The options live one level below the program's key; RegVer is stored in that parent key and so
// never shows up in what collect gathers from here.
const std::string kOpt = "Software\\Orvane Software\\Tessera 5\\Optionen";

// Every value below a key, as "subkey\name" -> value.
void collect(const Registry& r, const std::string& key, const std::string& prefix,
             std::map<std::string, tessera::RegValue>& out) {
  // The name has just been listed for this key, so Read finds it and its result can be
  // dereferenced without a check.
  for (const auto& name : r.ValueNames(HKEY_CURRENT_USER, key))
    out[prefix + name] = *r.Read(HKEY_CURRENT_USER, key, name);
  // Goes down depth first. key grows as the full path for the registry calls, prefix as the path
  // relative to the start: the value Text two levels down becomes "Farben\Infozeile\Text", the
  // form used in kDefaults. out is shared by all levels.
  for (const auto& sub : r.SubKeys(HKEY_CURRENT_USER, key))
    collect(r, key + "\\" + sub, prefix + sub + "\\", out);
}

// path is relative to kOpt and text is the exact string stored. Numbers and switches are kept as
// decimal text too, so "0" and "1" stand for false and true, and colours may be negative.
struct Default { const char* path; const char* text; };
// Must list each option outside the fonts, because the test also compares the number of values.
// Paths are matched character by character, including blanks and umlauts, so a changed spelling
// here means a changed place in users' registries.
const Default kDefaults[] = {
    {"Allgemein\\Datenordner", ""}, {"Allgemein\\Druckformateordner", ""},
    {"Allgemein\\ScreenLayoutsordner", ""}, {"Allgemein\\Vantryordner", ""},
    {"Allgemein\\VertretungsArchivdatei", ""}, {"Allgemein\\VPlanHtmlOrdner", ""},
    {"Allgemein\\HtmlVIndexDatei", "index.html"}, {"Allgemein\\Startdatei", ""},
    {"Allgemein\\StartdateiTesseraGlance", ""}, {"Allgemein\\LetzteDateiMerken", "0"},
    {"Allgemein\\MRUDateienAnzahl", "9"}, {"Allgemein\\WillkommenFenster", "1"},
    {"Allgemein\\Jahrgang", ""}, {"Allgemein\\Backup", "1"}, {"Allgemein\\AutoSicherung", "0"},
    {"Allgemein\\AutoIntervall", "10"}, {"Allgemein\\NeuLaden", "0"},
    {"Allgemein\\ShareWarning", "1"}, {"Allgemein\\AutoUpdate", "0"},
    {"Allgemein\\AutoUpdatePackage",
     "https://update.orvane-software.de/pub/bin/de/tessera/v5/Tessera.updateinfo"},
    {"Allgemein\\AutoUpdateGlance", "0"},
    {"Allgemein\\AutoUpdatePackageGlance",
     "https://update.orvane-software.de/pub/bin/de/tessera/v5/TesseraGlance.updateinfo"},
    {"Allgemein\\BriskGlance", "0"}, {"Allgemein\\StdSichtbarGlanceDefault", "10"},
    {"Allgemein\\SyncKestrel5", "1"}, {"Allgemein\\FVantry synchronisieren", "0"},
    {"Allgemein\\Sprache", ""}, {"Allgemein\\WindowsSpracheUebernehmen", "1"},
    {"Allgemein\\ProtokollLänge", "100"}, {"Allgemein\\ProtokollSichern", "0"},
    {"Allgemein\\GrossKleinschreibung", "0"}, {"Allgemein\\ImmerEditierbar", "1"},
    {"Allgemein\\StandardPflichtstunden", "24"}, {"Allgemein\\TauschMarkieren", "1"},
    {"Allgemein\\MoeglichMarkieren", "1"}, {"Allgemein\\MoeglichBesetztMarkieren", "1"},
    {"Allgemein\\WarnungFachMehrfach", "0"}, {"Allgemein\\PlanWeite", "600"},
    {"Allgemein\\VLWeite", "1000"}, {"Allgemein\\PlanVLWeite", "1000"},
    {"Allgemein\\PlanHoehe", "500"}, {"Allgemein\\PlanHoeheMerken", "1"},
    {"Allgemein\\PlanFontSize", "8"}, {"Allgemein\\Abteilungen ausblenden", "0"},
    {"Allgemein\\Perioden ausblenden", "0"}, {"Allgemein\\Gebäude ausblenden", "0"},
    {"Allgemein\\Standard-Zeitschiene", "0"}, {"Allgemein\\Terminblöcke", "0"},
    {"Allgemein\\TerminblockSize", "1"}, {"Allgemein\\Ohne Raum", "0"},
    {"Allgemein\\GrosseSchaltflaechen", "1"}, {"Allgemein\\TageVorziehbar", "14"},
    {"Allgemein\\VInfos", "0"}, {"Allgemein\\KursSpaltenMin", "10"},
    {"Allgemein\\UVZeileAnfuegen", "1"},
    {"Datenaustausch\\Import", ""}, {"Datenaustausch\\Export", ""},
    {"Vertretungsplan\\ArchivierenNichtFragen", "0"}, {"Vertretungsplan\\TageDavor", "0"},
    {"Vertretungsplan\\TageDanach", "14"}, {"Vertretungsplan\\VPlanDefaultDruckformat", "0"},
    {"Vertretungsplan\\HeuteMorgen", "0"},
    {"Glance\\VPlanPlusTage", "3"}, {"Glance\\VPlanZeilenwechsel", "0"},
    {"Glance\\VPlanZeilenwechselIntervall", "1"}, {"Glance\\GlanceContentType", "0"},
    {"Glance\\GlanceContentName", ""}, {"Glance\\FontSize", "8"},
    {"Glance\\MinChangesVisible", "0"}, {"Glance\\StandVisible", "0"},
    {"Glance\\StandDisplay", "0"}, {"Glance\\KonferenzlisteUnsichtbar", "0"},
    {"Glance\\KlassenlehrerlisteUnsichtbar", "0"}, {"Glance\\LehrerplaeneUnsichtbar", "0"},
    {"Glance\\AufsichtsvertretungenUnsichtbar", "0"}, {"Glance\\Password", ""},
    {"Glance\\InfodateiName", ""}, {"Glance\\InfodateiNeuladen", "0"},
    {"Glance\\InfozeileAnzeigen", "0"},
    {"Kursplan\\NurOberstufe", "1"}, {"Kursplan\\Schuelerfenster Fach-Spaltenweite", "40"},
    {"Arbeitsfenster\\UnverplantfensterDocked", "1"},
    {"Arbeitsfenster\\Zusatzplänefenster", "0"},
    {"Arbeitsfenster\\Veranstaltungsdetailfenster", "0"},
    {"Arbeitsfenster\\Zuordnungsfenster", "0"},
    {"LehrerLangname\\Name", "0"}, {"LehrerLangname\\Titel", "1"},
    {"LehrerLangname\\Anrede", "0"},
    {"Farben\\UseTextComplementColor", "1"}, {"Farben\\Blockungsmatrix", "12632256"},
    {"Farben\\Infozeile\\Hintergrund", "255"}, {"Farben\\Infozeile\\Text", "16777215"},
    {"Farben\\Stundenplan\\Text", "0"}, {"Farben\\Stundenplan\\Gesetzt", "16777215"},
    {"Farben\\Stundenplan\\Gesperrt", "14342874"},
    {"Farben\\Stundenplan\\Korrespondierend", "16711680"},
    {"Farben\\Stundenplan\\Hintergrund", "-16777201"}, {"Farben\\Stundenplan\\NN", "255"},
    {"Farben\\Stundenplan\\Cursor", "16711680"}, {"Farben\\Stundenplan\\Moeglich", "8454143"},
    {"Farben\\Stundenplan\\VInfos", "255"},
    {"Farben\\Stundenplan\\Übersichtseintrag", "11322574"},
    {"Farben\\Stundenplan\\Wochenende", "16770790"}, {"Farben\\Stundenplan\\Frei", "16760767"},
    {"Farben\\Stundenplan\\Ferien", "16637868"}, {"Farben\\Stundenplan\\Feiertage", "11180246"},
    {"Farben\\Stundenplan\\Ereignis", "11908607"},
    {"Farben\\Stundenplan\\Positionsmarkierung", "255"},
    {"Farben\\Stundenplan\\Terminmarkierung", "16711680"},
    {"Farben\\Stundenplan\\Aufsichten", "8454016"}, {"Farben\\VPlan\\Vollständig", "12639424"},
    {"Fachstatus\\Kuerzel1", "Wahlb"}, {"Fachstatus\\Kuerzel2", "WahlPF"},
    {"Fachstatus\\Kuerzel3", "ZusatzK"}, {"Fachstatus\\Kuerzel4", "3PF"},
    {"Fachstatus\\Kuerzel5", "4PF"},
    {"PlanDruckenDlg\\WocheVon", "-1"}, {"PlanDruckenDlg\\WocheBis", "-1"},
    {"PlanDruckenDlg\\Abteilung", "0"}, {"PlanDruckenDlg\\DruckformatIndexKlassen", "0"},
    {"PlanDruckenDlg\\DruckformatIndexLehrer", "0"},
    {"PlanDruckenDlg\\DruckformatIndexRaeume", "0"},
    {"PlanDruckenDlg\\DruckformatIndexFaecher", "0"},
    {"PlanDruckenDlg\\HTMLFormatIndexKlassen", "0"},
    {"PlanDruckenDlg\\HTMLFormatIndexLehrer", "0"},
    {"PlanDruckenDlg\\HTMLFormatIndexRaeume", "0"},
    {"PlanDruckenDlg\\HTMLFormatIndexFaecher", "0"},
};

// Holds only what differs between fonts; Kursiv and Durchgestrichen are "0" for all of them and
// are added by the test. The fields are text because the registry stores text.
struct FontDefault { std::string key; const char* name; const char* size; const char* colour;
                     const char* fett; const char* unterstrichen; };

// Three single fonts and five for Fachstatus make eight; with seven values each they add 56
// entries to the expected map.
std::vector<FontDefault> fontDefaults() {
  std::vector<FontDefault> fonts = {
      {"Glance\\DisplayFont", "Tahoma", "8", "-16777208", "0", "0"},
      {"Schriftarten\\Jahrgangsübergreifende Blockungen", "Tahoma", "8", "-16777208", "1", "0"},
      {"Schriftarten\\Spezielle Unterrichtsarten", "Tahoma", "7", "16711680", "0", "0"}};
  // The registry names count from 1 while the Fachstatus array counts from 0, so Font2 belongs to
  // Fachstatus[1]. These five are underlined by default, unlike the three above.
  for (int i = 1; i <= 5; ++i)
    fonts.push_back({"Fachstatus\\Font" + std::to_string(i), "Tahoma", "8", "-16777208", "0", "1"});
  return fonts;
}

}  // namespace

TEST(LokaleOptionen, EmptyRegistryWritesEveryDefaultAsText) {
  auto reg = Registry::InMemory();
  { TOptLokal options(*reg); }
  std::map<std::string, tessera::RegValue> values;
  collect(*reg, kOpt, "", values);
  std::map<std::string, std::string> expected;
  for (const auto& d : kDefaults) expected[d.path] = d.text;
  // Spreads each font over seven values below its own key, such as "Fachstatus\Font1\Fett".
  for (const auto& f : fontDefaults()) {
    expected[f.key + "\\Name"] = f.name;
    expected[f.key + "\\Größe"] = f.size;
    expected[f.key + "\\Farbe"] = f.colour;
    expected[f.key + "\\Fett"] = f.fett;
    expected[f.key + "\\Kursiv"] = "0";
    expected[f.key + "\\Unterstrichen"] = f.unterstrichen;
    expected[f.key + "\\Durchgestrichen"] = "0";
  }
  // Each path is looked up by itself first, so a failure names the option concerned; the count at
  // the end would only tell that something differs.
  for (const auto& [path, text] : expected) {
    auto it = values.find(path);
    ASSERT_NE(it, values.end()) << path;
    // Must hold before std::get, which throws for a value of another type. It also makes sure that
    // numbers weren't stored as registry integers.
    ASSERT_TRUE(std::holds_alternative<std::string>(it->second)) << path;
    EXPECT_EQ(std::get<std::string>(it->second), text) << path;
  }
  EXPECT_EQ(values.size(), expected.size());  // nothing under a misspelt name
}

// The constructor expects RegVer 7 in the program's key and in its lettered sister keys. A key
// with another version or none loses its contents and is stamped with 7, while a current key keeps
// its contents.
TEST(LokaleOptionen, RegVerResetErasesExactlyTheOutdatedKeys) {
  auto reg = Registry::InMemory();
  const std::string root = "Software\\Orvane Software\\";
  reg->WriteString(HKEY_CURRENT_USER, root + "Tessera 5", "RegVer", "6");
  // An option below the outdated key. It must vanish with the key, so MRUDateienAnzahl comes back
  // as its default 9 and not as 4.
  reg->WriteString(HKEY_CURRENT_USER, kOpt + "\\Allgemein", "MRUDateienAnzahl", "4");
  reg->WriteString(HKEY_CURRENT_USER, root + "Tessera 5\\Fenster", "Left", "10");
  // Written in capitals here and with normal spelling on the next line: registry key names ignore
  // case, so both lines address the same key and its version 7 protects Haupt.
  reg->WriteString(HKEY_CURRENT_USER, root + "TESSERA 5 A", "RegVer", "7");
  reg->WriteString(HKEY_CURRENT_USER, root + "Tessera 5 A\\Haupt", "Left", "20");
  // The version as an integer instead of text also counts as current.
  reg->WriteInteger(HKEY_CURRENT_USER, root + "Tessera 5 C", "RegVer", 7);
  reg->WriteString(HKEY_CURRENT_USER, root + "Tessera 5 C\\Haupt", "Left", "30");
  // No RegVer at all counts as outdated, so this Haupt is erased.
  reg->WriteString(HKEY_CURRENT_USER, root + "Tessera 5 L\\Haupt", "Left", "40");
  // A version that isn't a number is treated as outdated and replaced by 7.
  reg->WriteString(HKEY_CURRENT_USER, root + "Tessera 5 S", "RegVer", "sieben");
  // Outside the set of keys the constructor looks after: its old version must still be there at
  // the end.
  reg->WriteString(HKEY_CURRENT_USER, root + "Tessera 4", "RegVer", "6");

  TOptLokal options(*reg);
  EXPECT_EQ(options.MRUDateienAnzahl, 9);
  EXPECT_FALSE(reg->KeyExists(HKEY_CURRENT_USER, root + "Tessera 5\\Fenster"));
  EXPECT_TRUE(reg->ValueExists(HKEY_CURRENT_USER, root + "Tessera 5 A\\Haupt", "Left"));
  EXPECT_TRUE(reg->ValueExists(HKEY_CURRENT_USER, root + "Tessera 5 C\\Haupt", "Left"));
  EXPECT_FALSE(reg->KeyExists(HKEY_CURRENT_USER, root + "Tessera 5 L\\Haupt"));
  // "Tessera 5 B" wasn't prepared above, so the constructor creates it just to hold the stamp.
  // options is still alive here, which shows that the stamping happens during construction and not
  // on destruction.
  for (const char* s : {"Tessera 5", "Tessera 5 B", "Tessera 5 L", "Tessera 5 S"})
    EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, root + s, "RegVer"), "7") << s;
  EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, root + "Tessera 4", "RegVer"), "6");
}

TEST(LokaleOptionen, BadValuesReadAsDefaults) {
  auto reg = Registry::InMemory();
  const std::string a = kOpt + "\\Allgemein";
  // Marks the key as current; without it the constructor would erase the values prepared below and
  // each option would show its default for the wrong reason.
  reg->WriteString(HKEY_CURRENT_USER, "Software\\Orvane Software\\Tessera 5", "RegVer", "7");
  reg->WriteInteger(HKEY_CURRENT_USER, a, "MRUDateienAnzahl", 5);  // not a string
  // Text that isn't a number gives the default 10, not 0.
  reg->WriteString(HKEY_CURRENT_USER, a, "AutoIntervall", "zehn");
  reg->WriteBinary(HKEY_CURRENT_USER, a, "Datenordner", {1, 2});
  // A valid value among the bad ones. It differs from the default "1", so it shows that one
  // unusable value doesn't make the neighbouring options fall back.
  reg->WriteString(HKEY_CURRENT_USER, a, "Backup", "0");
  // Blanks around a number are accepted: 640 is read, not the default 600.
  reg->WriteString(HKEY_CURRENT_USER, a, "PlanWeite", " 640 ");
  TOptLokal options(*reg);
  EXPECT_EQ(options.MRUDateienAnzahl, 9);
  EXPECT_EQ(options.AutoIntervall, 10);
  EXPECT_EQ(options.Datenordner, "");
  EXPECT_FALSE(options.Backup);
  EXPECT_EQ(options.PlanWeite, 640);
}

// The inner scope plays the first run of the program and the second object the next one. No save
// is called; leaving the scope is what stores the values. The first constructor has also stamped
// RegVer, so the second one keeps what was stored.
TEST(LokaleOptionen, EveryOptionSurvivesARestart) {
  auto reg = Registry::InMemory();
  {
    TOptLokal options(*reg);
    options.Datenordner = "/home/planer/Pläne";
    options.AutoSicherung = true;
    options.StundenplanHintergrund = -16777201;
    options.TageDanach = 21;
    options.GlancePassword = "Kennwort";
    // Stored as Kuerzel2 and Font2, as the registry names count from 1.
    options.Fachstatus[1].Kuerzel = "LK";
    options.Fachstatus[1].Font.Kursiv = true;
    // The default for this font is underlined, so false is a real change and would be lost if only
    // set switches were stored.
    options.Fachstatus[1].Font.Unterstrichen = false;
    options.SpezielleUnterrichtsarten.Name = "DejaVu Sans";
  }
  // Read between the two objects to see the stored form itself: it is the result of ScrambleText,
  // not the plain text. The second object has to reverse this to get the original back.
  auto stored = reg->ReadString(HKEY_CURRENT_USER, kOpt + "\\Glance", "Password");
  EXPECT_EQ(stored, TEigenschaft::ScrambleText("Kennwort"));
  TOptLokal again(*reg);
  EXPECT_EQ(again.Datenordner, "/home/planer/Pläne");
  EXPECT_TRUE(again.AutoSicherung);
  EXPECT_EQ(again.TageDanach, 21);
  EXPECT_EQ(again.GlancePassword, "Kennwort");
  EXPECT_EQ(again.Fachstatus[1].Kuerzel, "LK");
  EXPECT_TRUE(again.Fachstatus[1].Font.Kursiv);
  EXPECT_FALSE(again.Fachstatus[1].Font.Unterstrichen);
  EXPECT_EQ(again.SpezielleUnterrichtsarten.Name, "DejaVu Sans");
}

TEST(LokaleOptionen, SubjectStatusFonts) {
  auto reg = Registry::InMemory();
  TOptLokal options(*reg);
  // Compares addresses: the result points into options.Fachstatus and is no copy, so it is valid
  // only while options lives and changes to the font show through it.
  EXPECT_EQ(options.GetFachstatusFont("WahlPF"), &options.Fachstatus[1].Font);
  // The abbreviation is matched with regard to case, and no match gives null, which callers have
  // to expect.
  EXPECT_EQ(options.GetFachstatusFont("wahlpf"), nullptr);
  EXPECT_EQ(options.GetFachstatusFont(""), nullptr);
}

TEST(LokaleOptionen, SyncProgramOfTheSchoolAdministrationProduct) {
  // v5 and v6 are the installation folders, where nullptr means that the value isn't written at
  // all. sync5 chooses which of the two is used, and each has its own program name. A folder with
  // or without a closing slash gives a path with exactly one.
  struct Case { const char* v5; const char* v6; bool sync5; const char* expected; };
  const Case cases[] = {
      {nullptr, nullptr, true, ""},  // not installed: no path at the root
      {nullptr, nullptr, false, ""},
      {"/opt/kestrel5/", nullptr, true, "/opt/kestrel5/KestrelSDTFSync.exe"},
      {"/opt/kestrel5", "/opt/kestrel6", false, "/opt/kestrel6/KestrelSDTFTessera5Sync.exe"},
      {"", "/opt/kestrel6", true, ""},
  };
  for (const auto& c : cases) {
    // A registry of its own for each row, so a BinFolder written for one row can't be found by the
    // next.
    auto reg = Registry::InMemory();
    if (c.v5) reg->WriteString(HKEY_LOCAL_MACHINE, "Software\\Orvane Software\\Kestrel 5", "BinFolder", c.v5);
    if (c.v6) reg->WriteString(HKEY_LOCAL_MACHINE, "Software\\Orvane Software\\Kestrel 6", "BinFolder", c.v6);
    TOptLokal options(*reg);
    // Set after construction, so GetSyncProgramm has to look at the flag when it is called. With
    // both folders present and false here, the second folder is taken.
    options.SyncKestrel5 = c.sync5;
    EXPECT_EQ(options.GetSyncProgramm(), c.expected);
  }
}

}  // namespace tessera
