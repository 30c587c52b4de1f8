// The import's rules line by line, and the bad input it refuses as a whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include <fmt/printf.h>

#include "exchange/ptdimport.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "model/stammdaten_klassen.h"
#include "ptdplan.h"

namespace tessera::testing {
namespace {

struct Lauf {
  int ergebnis = -1;
  std::vector<std::string> meldungen;
  std::string fehler;
  std::vector<MessageBoxRequest> boxen;
};

// Imports the lines (UTF-8, written as Windows-1252) into the plan.
Lauf importiere(Plan& plan, const std::vector<std::string>& zeilen, bool verwaltung = false,
                bool gleicheBlockNr = false, ScriptedUserServices* services = nullptr) {
  TempDir dir;
  WriteTextFileLines(dir / "Import.txt", zeilen, TCodePage::Windows1252);
  ScriptedUserServices local;
  ScriptedUserServices& s = services ? *services : local;
  UserServices* old = InstallUserServices(&s);
  TPTDImportModule m(plan);
  Lauf l;
  l.ergebnis = m.Import(dir / "Import.txt", true, true, true, true, verwaltung, 0, nullptr, false, 0,
                        gleicheBlockNr);
  InstallUserServices(old);
  l.meldungen = m.Meldungen;
  l.fehler = m.Fehler;
  l.boxen = s.MessageBoxes();
  return l;
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::string U0 = "U0;20260810;;;4;1;1;5;45;08:00;08:45;09:45;10:30;20270625";

TEST(Import, MasterDataMatchByIdThenShortNameAndOverwriteEveryField) {
  auto plan = leererPlan();
  TKlasse* k = plan->Klassen().AddNew();
  k->Kuerzel = "5a";
  k->ID = 5;
  k->Langname = "alt";
  TKlasse* j = plan->Klassen().AddNew();
  j->Kuerzel = "6a";
  j->ID = 6;
  auto l = importiere(*plan, {"K1;5;5A;;", "K1;;6a;Sechs", "K1;0;7a;Sieben", "K1;8;8a"});
  ASSERT_EQ(l.ergebnis, ieFertig);
  // The plan holds new objects after an import, as after loading it.
  ASSERT_EQ(plan->Klassen().Count(), 4);
  k = plan->Klassen()[0];
  j = plan->Klassen()[1];
  EXPECT_EQ(k->Kuerzel, "5A");  // found by ID, short name overwritten
  EXPECT_EQ(k->Langname, "");   // an empty field empties the long name
  EXPECT_EQ(j->ID, -1);         // found by short name, the empty ID becomes -1
  EXPECT_EQ(j->Langname, "Sechs");
  EXPECT_EQ(plan->Klassen()[2]->ID, -1);
  EXPECT_EQ(plan->Klassen()[3]->ID, 8);
  // The same file again creates no second class, but every course event anew.
  auto file = std::vector<std::string>{U0, "K1;;5b", "U1;1;5b;;;;;"};
  plan->Faecher().AddNew()->Kuerzel = "D";
  file[2] = "U1;1;5b;;Kurs;;D";
  importiere(*plan, file);
  importiere(*plan, file);
  EXPECT_EQ(plan->Klassen().Count(), 5);
  EXPECT_EQ(plan->Elementliste().Count(), 2);
}

TEST(Import, EdgeCasesOfThePlanHeaderAndTheEventRecords) {
  auto plan = leererPlan();
  auto l = importiere(*plan, {U0});
  ASSERT_EQ(l.ergebnis, ieFertig);
  const TDateTime start = plan->Eigenschaft().ZeitraumVon;
  plan->Eigenschaft().SetWocheAktiv(3, false);
  // An empty start keeps the planning start; an empty end leaves the end at the start.
  importiere(*plan, {"U0;;;" + std::string(55, 'X') + ";4;1;1;5;45"});
  EXPECT_EQ(plan->Eigenschaft().ZeitraumVon, start);
  EXPECT_FALSE(plan->Eigenschaft().IsWocheAktiv(3));  // a mask of 55 characters changes no week
  importiere(*plan, {"U0;20260901;;;4;1;1;5;45;;;;;"});
  EXPECT_EQ(plan->Eigenschaft().ZeitraumBis, plan->Eigenschaft().ZeitraumVon);
  EXPECT_EQ(plan->Eigenschaft().GueltigBis, plan->Eigenschaft().ZeitraumBis);

  auto p2 = fixturePlan();
  Plan& p = *p2;
  const int vorher = p.Elementliste().Count();
  l = importiere(p, {U0, "U1;7;5a;KRA;Kurs;;D;R101;2", "U5;7;XX-X", "U2;7;3;;;1;R101;KRA;v;4;2;1;R101;KRA;f;2;1;2;R101;MÜL;v",
                     "U1;8;;;;;;", "U6;8;1;5b", "U4;7;1;MU1"});
  ASSERT_EQ(l.ergebnis, ieFertig) << l.fehler;
  ASSERT_EQ(p.Elementliste().Count(), vorher + 1);  // the U1 without class, teacher or subject is dropped
  auto* v = dynamic_cast<TVeranstaltung*>(p.Elementliste().Items(p.Elementliste().Count() - 1));
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->IsInWoche(1));
  EXPECT_FALSE(v->IsInWoche(3));
  EXPECT_FALSE(v->IsInWoche(5));  // beyond the mask's end
  EXPECT_EQ(v->GetKlassenCount(), 1);  // the U6 of the dropped event did nothing
  EXPECT_EQ(v->GetMoeglicheRaeumeCount(), 0);  // U4 of number 7 after number 8 counts for none
  ASSERT_EQ(v->GetTerminCount(), 3);
  EXPECT_TRUE(v->GetTermin(0)->IsUnplaced());  // empty day
  EXPECT_EQ(v->GetTermin(1)->Tag, 4);
  EXPECT_TRUE(v->GetTermin(1)->IsFixiert());
  // MÜL teaches the choir on Tuesday at positions 1 and 2: the third group stays unplaced.
  EXPECT_TRUE(v->GetTermin(2)->IsUnplaced());
  ASSERT_EQ(l.meldungen.size(), 1u);
  EXPECT_EQ(l.meldungen[0].rfind("[Zeile 3]  Überschneidung entfernt: ", 0), 0u) << l.meldungen[0];
  EXPECT_EQ(v->GetWochenDauer(), 2);  // the weekly duration of U1 stays
}

TEST(Import, BlocksAreRebuiltFromTheElementNumbers) {
  auto p2 = fixturePlan();
  Plan& p = *p2;
  TKlasse* q2 = p.Klassen().AddNew();
  q2->Kuerzel = "Q2";
  q2->SetKursmodus(1);
  TKlasse* q3 = p.Klassen().AddNew();
  q3->Kuerzel = "Q3";
  q3->SetKursmodus(2);
  q2 = q3 = nullptr;
  const int bloecke = p.Blockliste().Count();
  auto l = importiere(p, {"U1;5;Q2;MÜL;Kurs;;D", "U1;5;Q2;KRA;Kurs;;MU", "U1;6;Q2;KRA;Kurs;;D",
                          "U1;9;Q3;KRA;AG;;MU"});
  ASSERT_EQ(l.ergebnis, ieFertig) << l.fehler;
  ASSERT_EQ(p.Blockliste().Count(), bloecke + 3);
  EXPECT_EQ(p.Blockliste()[bloecke]->VeranstaltungCount(), 2);
  EXPECT_EQ(p.Blockliste()[bloecke + 1]->VeranstaltungCount(), 1);
  TBlock* gk = p.Blockliste()[bloecke + 2];
  EXPECT_EQ(gk->Blockart, 1);
  EXPECT_EQ(GetSchluesselCode(gk->GetVeranstaltung(0)->GetUnterrichtsart()), "GK");
  // With same block names on, a record joins the unplaced block of that designation.
  const std::string name = p.Blockliste()[bloecke + 1]->GetBezeichnung();
  std::string line = "U1;20;Q2;MÜL;Kurs;;MU;;;;;;;;;;;;;;;;;" + name;
  l = importiere(p, {line}, false, true);
  EXPECT_EQ(p.Blockliste()[bloecke + 1]->VeranstaltungCount(), 2);
}

TEST(Import, ChoicesCountsAndKeysAsTheFormatSays) {
  auto p2 = fixturePlan();
  Plan& p = *p2;
  auto l = importiere(p, {"P1;;5a;Neu;Nina;;;;MÜL;3;D;;Kurs;;;;;;XX;1;Kurs;;;;;;MU;;Kurs;;;;;",
                          "L5;31;MÜL;0", "S1;FOE;Förderung;-",
                          "L5;31;MÜL;3;ERM;-;2;a;NIX;-;9;b;FOE;-;1,25;c"});
  ASSERT_EQ(l.ergebnis, ieFertig) << l.fehler;
  TSchueler* s = p.Klassen()[0]->Schueler.FindByName("Neu, Nina");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Kurswahlen.Count(), 2);
  EXPECT_EQ(s->Kurswahlen[0]->Kursnummer, -1);  // no number: not distributed
  ASSERT_EQ(l.meldungen.size(), 1u);
  EXPECT_EQ(l.meldungen[0], "[Zeile 0]  Warnung: Schüler \"Neu, Nina\" (5a) Fach nicht gefunden.");
  // Count 0 left the entry alone; count 3 replaced it, skipping the unknown key's group.
  TLehrer* mue = p.Lehrer()[0];
  ASSERT_EQ(mue->SollEintragCount(), 2);
  EXPECT_EQ(mue->GetSollEintrag(0)->Stunden, 2);
  EXPECT_EQ(mue->GetSollEintrag(1)->Bemerkung, "c");
  EXPECT_EQ(mue->GetSollEintrag(1)->Stunden, 1.25);
  // Two students of one name with different IDs stay two.
  l = importiere(p, {"P1;70;5a;Frank;Emil", "P1;71;5a;Frank;Emil", "P1;70;5a;Frank;Emil;neu"});
  int n = 0;
  for (TSchueler* x : p.Klassen()[0]->Schueler) n += x->GetName() == "Frank, Emil";
  EXPECT_EQ(n, 2);
}

TEST(Import, BadNumbersAndDatesTakeTheDefaultWithAWarning) {
  auto plan = leererPlan();
  auto l = importiere(*plan, {"R1;;R1;Raum;;viele", "W1;;P1;Periode;1,x"});
  ASSERT_EQ(l.ergebnis, ieFertig);
  EXPECT_EQ(plan->Raeume()[0]->Kapazitaet, 0);
  EXPECT_EQ(plan->Perioden()[0]->Faktor.Zaehler, 1);
  ASSERT_EQ(l.meldungen.size(), 2u);
  // One prefix, the line's.
  EXPECT_EQ(l.meldungen[0].find("[Zeile 0]  Datei \""), 0u) << l.meldungen[0];
  EXPECT_NE(l.meldungen[0].find("Feld 5: \"viele\" ist keine ganze Zahl, es gilt 0."), std::string::npos) << l.meldungen[0];
  EXPECT_NE(l.meldungen[0].find("Import.txt"), std::string::npos);
  for (const std::string& m : l.meldungen) EXPECT_EQ(m.find("[Warnung]"), std::string::npos) << m;
  EXPECT_NE(l.meldungen[1].find("Feld 4: \"1,x\" ist keine Zahl"), std::string::npos) << l.meldungen[1];
}

// Each kind of bad input: a German message naming file and line, the plan's bytes unchanged.
TEST(Import, BadInputIsRefusedWholeAndLeavesThePlanAsItWas) {
  struct Case {
    const char* was;
    std::vector<std::string> zeilen;
    const char* meldung;
  };
  const Case cases[] = {
      {"count beyond the line", {"K1;;9z", "L3;31;MÜL;5;D;MU"}, "Zeile 1: Feld 3 nennt 5 Gruppen"},
      {"count beyond the line (U2)", {"U1;7;5a;KRA;Kurs;;D", "U2;7;2;1;1;1;R101;KRA;v"}, "Zeile 1: Feld 2 nennt 2 Gruppen"},
      {"positions beyond the day", {"U0;20260810;;;40;1;1;5;45"}, "passen nicht in einen Tag"},
      {"units per position below 1", {"U0;20260810;;;4;0;1;5;45"}, "Einheiten je Position"},
      {"weekday outside 1-7", {"U0;20260810;;;4;1;0;9;45"}, "nicht zwischen 1 und 7"},
      {"day of a lock outside 1-7", {"K2;5a;1;9;1;1;0;A"}, "Der Tag 9 liegt nicht zwischen 1 und 7"},
      {"start unit outside the grid", {"K2;5a;1;1;9;1;0;A"}, "Anfangseinheit 9"},
      {"appointment past the day's end", {"U1;7;5a;KRA;Kurs;;D", "U2;7;1;1;4;2;R101;KRA;v"}, "über das Tagesende"},
      {"line over the bound", {"K1;;x;" + std::string(300 << 10, 'a')}, "Zeile 0 ist mit"},  // lines count from 0, as everywhere
      {"line over the bound later", {"K1;;y", "K1;;x;" + std::string(300 << 10, 'a')}, "Zeile 1 ist mit"},
  };
  for (const auto& c : cases) {
    auto plan = fixturePlan();
    const auto vorher = planBytes(*plan);
    auto l = importiere(*plan, c.zeilen);
    EXPECT_EQ(l.ergebnis, ieAbgelehnt) << c.was;
    EXPECT_NE(l.fehler.find(c.meldung), std::string::npos) << c.was << ": " << l.fehler;
    EXPECT_NE(l.fehler.find("Import.txt"), std::string::npos) << c.was;
    ASSERT_EQ(l.boxen.size(), 1u) << c.was;
    EXPECT_EQ(l.boxen[0].text, l.fehler);
    EXPECT_TRUE(planBytes(*plan) == vorher) << c.was;
  }
  // A U0 with fewer start times than positions stays valid.
  auto plan = fixturePlan();
  EXPECT_EQ(importiere(*plan, {"U0;20260810;;;6;1;1;5;45;08:00;08:45"}).ergebnis, ieFertig);
  EXPECT_EQ(plan->Eigenschaft().StdProTag, 6);
}

TEST(Import, UnreadableFilesAndFilesWithoutRecords) {
  TempDir dir;
  auto plan = fixturePlan();
  const auto vorher = planBytes(*plan);
  ScriptedUserServices s;
  UserServices* old = InstallUserServices(&s);
  EXPECT_EQ(ImportPTD(*plan, dir / "fehlt.txt", true, true, true, true), ieAbgelehnt);
  EXPECT_EQ(ImportPTD(*plan, dir.path(), true, true, true, true), ieAbgelehnt);
  InstallUserServices(old);
  auto boxes = s.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].text.find("fehlt.txt\" kann nicht gelesen werden"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[1].text.find("ist ein Ordner"), std::string::npos) << boxes[1].text;
  EXPECT_TRUE(planBytes(*plan) == vorher);
  // A file of another kind: nothing applied, and a warning says so.
  auto l = importiere(*plan, {"Name,Vorname", "Müller,Jörg"});
  EXPECT_EQ(l.ergebnis, ieLeer);
  ASSERT_EQ(l.meldungen.size(), 1u);
  EXPECT_NE(l.meldungen[0].find("enthält keinen Datensatz"), std::string::npos);
  EXPECT_TRUE(planBytes(*plan) == vorher);
}

TEST(Import, ARecordCutShortReadsItsMissingFieldsAsEmpty) {
  auto plan = fixturePlan();
  Plan& p = *plan;
  auto l = importiere(p, {"L5;31;MÜL;1;ERM;-;1,5",  // the empty entry text left off
                          "P1;;5a;Kurz;Karl;;;;MÜL;2;D;;Kurs;;;;;;MU;;Kurs;;",  // no ignored fields
                          "U1;7;5a;KRA;Kurs;;D", "U2;7;2;1;1;1;R101;KRA;f;2;1;1;R101;KRA"});  // no pinned flag
  ASSERT_EQ(l.ergebnis, ieFertig) << l.fehler;
  TLehrer* mue = p.Lehrer().FindByKuerzel("MÜL", true);
  ASSERT_EQ(mue->SollEintragCount(), 1);
  EXPECT_EQ(mue->GetSollEintrag(0)->Stunden, 1.5);
  EXPECT_EQ(mue->GetSollEintrag(0)->Bemerkung, "");
  TSchueler* s = p.Klassen().FindByKuerzel("5a", true)->Schueler.FindByName("Kurz, Karl");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Kurswahlen.Count(), 2);
  TElement* v = p.Elementliste()[p.Elementliste().Count() - 1];
  ASSERT_EQ(v->GetTerminCount(), 2);
  EXPECT_TRUE(v->Termine[0]->IsFixiert());
  EXPECT_FALSE(v->Termine[1]->IsFixiert());
}

TEST(Import, SupervisionsFindTheirAreaByIdFirst) {
  auto plan = fixturePlan();
  Plan& p = *plan;
  TBereich* hof = p.Bereiche().FindByKuerzel("HOF", true);
  ASSERT_NE(hof, nullptr);
  hof->ID = 7;
  const int vorher = hof->AufsichtCount();
  // The area's short name changed in the other program; its ID stayed.
  auto l = importiere(p, {"B2;7;Hof;1;1;1;1;0;MÜL"});
  ASSERT_EQ(l.ergebnis, ieFertig) << l.fehler;
  hof = p.Bereiche().FindByKuerzel("HOF", true);
  ASSERT_NE(hof, nullptr);
  EXPECT_EQ(hof->AufsichtCount(), vorher + 1);
}

// A file saved again by an editor in UTF-8, with and without a byte-order mark: names stay.
TEST(Import, TransferAndKeyFilesInUtf8AreReadAsUtf8WithANote) {
  for (const char* name : {"transfer-utf8.txt", "transfer-utf8-bom.txt"}) {
    auto plan = leererPlan();
    ScriptedUserServices s;
    UserServices* old = InstallUserServices(&s);
    TPTDImportModule m(*plan);
    ASSERT_EQ(m.Import(fixturePath(name), true, true, true, true, false, 0, nullptr), ieFertig) << name;
    InstallUserServices(old);
    ASSERT_EQ(plan->Faecher().Count(), 1) << name;
    EXPECT_EQ(plan->Faecher()[0]->Kuerzel, "F") << name;  // no mark before the code
    EXPECT_EQ(plan->Faecher()[0]->Langname, "Französisch") << name;
    EXPECT_EQ(plan->Lehrer()[0]->Kuerzel, "MÜL") << name;
    EXPECT_EQ(plan->Lehrer()[0]->Nachname, "Müller") << name;
    ASSERT_FALSE(m.Meldungen.empty()) << name;
    EXPECT_NE(m.Meldungen[0].find("als UTF-8 gelesen"), std::string::npos) << m.Meldungen[0];
  }
  for (const char* name : {"schluessel-utf8.txt", "schluessel-utf8-bom.txt"}) {
    auto plan = leererPlan();
    ScriptedUserServices s;
    UserServices* old = InstallUserServices(&s);
    EXPECT_EQ(ImportSchluesselDatei(*plan, fixturePath(name), 0, nullptr, 1), ieFertig) << name;
    InstallUserServices(old);
    ASSERT_EQ(plan->Lehrer().Count(), 2) << name;
    EXPECT_EQ(plan->Lehrer()[0]->Kuerzel, "MÜL") << name;
    EXPECT_EQ(plan->Lehrer()[1]->Nachname, "Weiß") << name;
    EXPECT_FALSE(s.CallsOf(ScriptedUserServices::Kind::ProgressMessage).empty()) << name;
  }
  // A Windows-1252 file stays Windows-1252, without a note.
  auto plan = leererPlan();
  auto l = importiere(*plan, {"F1;21;F;Französisch"});
  EXPECT_EQ(plan->Faecher()[0]->Langname, "Französisch");
  EXPECT_TRUE(l.meldungen.empty());
}

TEST(Import, ControlCharactersNeverEnterNamesAndALineSaysSo) {
  auto plan = leererPlan();
  using namespace std::string_literals;
  auto l = importiere(*plan, {"K1;;5\x1b[31mrot;Klasse\x07", "L1;;ABC;\x01\x02\x7f;Vor"s,
                              "L1;;\x01\x02\x03"s, "F1;;Tab;mit\tTab"});
  ASSERT_EQ(l.ergebnis, ieFertig) << l.fehler;
  ASSERT_EQ(plan->Klassen().Count(), 1);
  EXPECT_EQ(plan->Klassen()[0]->Kuerzel, "5[31mrot");
  EXPECT_EQ(plan->Klassen()[0]->Langname, "Klasse");
  ASSERT_EQ(plan->Lehrer().Count(), 1);  // a name of nothing but controls names nothing
  EXPECT_EQ(plan->Lehrer()[0]->Nachname, "");
  EXPECT_EQ(plan->Faecher()[0]->Langname, "mitTab");  // a tab is a control like the others
  ASSERT_GE(l.meldungen.size(), 3u);
  EXPECT_EQ(l.meldungen[0], "[Zeile 0]  Feld 2: Steuerzeichen entfernt, es gilt \"5[31mrot\".");
  EXPECT_EQ(l.meldungen.back(), "[Zeile 3]  Feld 3: Steuerzeichen entfernt, es gilt \"mitTab\".");
  // The key files too, whatever their separator; a tab that separates stays a separator.
  const struct {
    int trennzeichen;
    std::string zeile, kuerzel, langname;
    std::vector<std::string> meldungen;
  } faelle[] = {
      {0, "5\x1b" "b;Klasse", "5b", "Klasse", {"[Zeile 0]  Feld 0: Steuerzeichen entfernt, es gilt \"5b\"."}},
      {0, "k0;Klasse 0\t", "k0", "Klasse 0", {"[Zeile 0]  Feld 1: Steuerzeichen entfernt, es gilt \"Klasse 0\"."}},
      {0, "k1\t;Klasse\t1", "k1", "Klasse1",
       {"[Zeile 0]  Feld 0: Steuerzeichen entfernt, es gilt \"k1\".",
        "[Zeile 0]  Feld 1: Steuerzeichen entfernt, es gilt \"Klasse1\"."}},
      {2, "k2,\"Klasse\t2\"", "k2", "Klasse2", {"[Zeile 0]  Feld 1: Steuerzeichen entfernt, es gilt \"Klasse2\"."}},
      {1, "k3\tKlasse 3", "k3", "Klasse 3", {}},
      {1, "k4\t\"Klasse\t4\"", "k4", "Klasse4", {"[Zeile 0]  Feld 1: Steuerzeichen entfernt, es gilt \"Klasse4\"."}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.zeile);
    auto p = leererPlan();
    TempDir dir;
    WriteTextFileLines(dir / "k.txt", {f.zeile}, TCodePage::Windows1252);
    ScriptedUserServices s;
    UserServices* old = InstallUserServices(&s);
    TPTDImportModule m(*p);
    EXPECT_EQ(m.Import(dir / "k.txt", true, false, false, false, false, f.trennzeichen, nullptr, true, 0), ieFertig);
    InstallUserServices(old);
    ASSERT_EQ(p->Klassen().Count(), 1);
    EXPECT_EQ(p->Klassen()[0]->Kuerzel, f.kuerzel);
    EXPECT_EQ(p->Klassen()[0]->Langname, f.langname);
    EXPECT_EQ(m.Meldungen, f.meldungen);
  }
}

// A name the transfer file's code page lacks (from a file in UTF-8 or UTF-16) is taken as it
// is; a line names the record and field, and what a transfer export will write for it.
TEST(Import, ANameOutsideWindows1252IsTakenWithALineNamingWhere) {
  TempDir dir;
  writeBytes(dir / "u.txt", "L1;;MUE;Nowak;\xC5\x81ukasz\r\nF1;;F;Fran\xC3\xA7" "ais\r\nF1;;J;\xE6\x97\xA5\xE6\x9C\xAC\r\n");
  writeBytes(dir / "k.txt", "\xC5\x81K;Klasse \xC4\x9F\r\n");
  auto plan = leererPlan();
  ScriptedUserServices s;
  UserServices* old = InstallUserServices(&s);
  TPTDImportModule m(*plan);
  ASSERT_EQ(m.Import(dir / "u.txt", true, true, true, true, false, 0, nullptr), ieFertig) << m.Fehler;
  const std::vector<std::string> transfer = m.Meldungen;
  TPTDImportModule k(*plan);
  ASSERT_EQ(k.Import(dir / "k.txt", true, false, false, false, false, 0, nullptr, true, 0), ieFertig) << k.Fehler;
  InstallUserServices(old);
  EXPECT_EQ(plan->Lehrer()[0]->Vorname, "Łukasz");
  EXPECT_EQ(plan->Faecher()[1]->Langname, "日本");
  EXPECT_EQ(plan->Klassen()[0]->Langname, "Klasse ğ");
  ASSERT_EQ(transfer.size(), 3u);  // the first: read as UTF-8
  EXPECT_EQ(std::vector<std::string>(transfer.begin() + 1, transfer.end()),
            (std::vector<std::string>{
                          "[Zeile 0]  Feld 4: \"Łukasz\" enthält ein Zeichen, das Windows-1252 nicht "
                          "kennt; der Export einer Transferdatei schreibt dafür \"Lukasz\".",
                          "[Zeile 2]  Feld 3: \"日本\" enthält ein Zeichen, das Windows-1252 nicht kennt; "
                          "der Export einer Transferdatei schreibt dafür \"??\"."}));
  ASSERT_EQ(k.Meldungen.size(), 3u);
  EXPECT_NE(k.Meldungen[1].find("[Zeile 0]  Feld 0: \"ŁK\" enthält"), std::string::npos) << k.Meldungen[1];
  EXPECT_NE(k.Meldungen[2].find("[Zeile 0]  Feld 1: \"Klasse ğ\" enthält"), std::string::npos) << k.Meldungen[2];
  EXPECT_NE(k.Meldungen[2].find("schreibt dafür \"Klasse g\""), std::string::npos) << k.Meldungen[2];
}

// UTF-8 from an editor may carry C1 controls and noncharacters, which no page may show.
TEST(Import, Utf8ControlsAndNoncharactersAreDroppedWithALineMessage) {
  TempDir dir;
  writeBytes(dir / "u.txt", "F1;;F;Franz\xC2\x85\xC3\xB6sisch\xEF\xBF\xBE\r\n"
                            "L1;;M\xC3\x9CL;M\xC3\xBC\xEF\xB7\x90ller\xF4\x8F\xBF\xBF\r\n");
  auto plan = leererPlan();
  ScriptedUserServices s;
  UserServices* old = InstallUserServices(&s);
  TPTDImportModule m(*plan);
  ASSERT_EQ(m.Import(dir / "u.txt", true, true, true, true, false, 0, nullptr), ieFertig) << m.Fehler;
  InstallUserServices(old);
  EXPECT_EQ(plan->Faecher()[0]->Langname, "Französisch");
  EXPECT_EQ(plan->Lehrer()[0]->Nachname, "Müller");
  ASSERT_EQ(m.Meldungen.size(), 3u);
  EXPECT_EQ(m.Meldungen[1], "[Zeile 0]  Feld 3: Steuerzeichen entfernt, es gilt \"Französisch\".");
  EXPECT_EQ(m.Meldungen[2], "[Zeile 1]  Feld 3: Steuerzeichen entfernt, es gilt \"Müller\".");
}

// What a Windows editor saves as "Unicode" is UTF-16 with a byte-order mark; anything else
// with NUL bytes is no text at all.
TEST(Import, Utf16WithAMarkIsReadAsTextAndOtherFilesAreRefusedWhole) {
  const std::u16string zeilen = u"F1;;F;Französisch\r\nL1;;MÜL;Müller;\"Jörg \U0001F600\"\r\n";
  for (bool bigEndian : {false, true}) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : zeilen) {
      const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
      bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    TempDir dir;
    writeBytes(dir / "unicode.txt", bytes);
    auto plan = leererPlan();
    ScriptedUserServices s;
    UserServices* old = InstallUserServices(&s);
    TPTDImportModule m(*plan);
    ASSERT_EQ(m.Import(dir / "unicode.txt", true, true, true, true, false, 0, nullptr), ieFertig)
        << bigEndian << m.Fehler;
    InstallUserServices(old);
    ASSERT_EQ(plan->Faecher().Count(), 1) << bigEndian;
    EXPECT_EQ(plan->Faecher()[0]->Kuerzel, "F");
    EXPECT_EQ(plan->Faecher()[0]->Langname, "Französisch");
    ASSERT_EQ(plan->Lehrer().Count(), 1);
    EXPECT_EQ(plan->Lehrer()[0]->Kuerzel, "MÜL");
    EXPECT_EQ(plan->Lehrer()[0]->Vorname, "Jörg \U0001F600");
    ASSERT_EQ(m.Meldungen.size(), 2u) << m.Meldungen.back();
    EXPECT_NE(m.Meldungen[0].find("in UTF-16 geschrieben und wurde als UTF-16 gelesen"), std::string::npos)
        << m.Meldungen[0];
    EXPECT_NE(m.Meldungen[1].find("[Zeile 1]  Feld 4: \"Jörg \U0001F600\" enthält ein Zeichen"), std::string::npos)
        << m.Meldungen[1];
  }
  using namespace std::string_literals;
  const struct {
    const char* was;
    std::string bytes;
    const char* meldung;
  } faelle[] = {
      {"UTF-16 without a mark", "F\0\x31\0;\0;\0F\0"s, "keine Textdatei"},
      {"a zip file", "PK\x03\x04\x14\0\0\0\x08\0K1;;5a\r\n"s, "keine Textdatei"},
      {"a lone surrogate", "\xFF\xFE" "F\0\x31\0\x00\xD8;\0"s, "kein UTF-16-Text"},
      {"an odd length", "\xFE\xFF\0F\0\x31\0"s, "kein UTF-16-Text"},
  };
  for (const auto& f : faelle) {
    TempDir dir;
    writeBytes(dir / "binaer.txt", f.bytes);
    auto plan = fixturePlan();
    const auto vorher = planBytes(*plan);
    ScriptedUserServices s;
    UserServices* old = InstallUserServices(&s);
    EXPECT_EQ(ImportPTD(*plan, dir / "binaer.txt", true, true, true, true), ieAbgelehnt) << f.was;
    EXPECT_EQ(ImportSchluesselDatei(*plan, dir / "binaer.txt", 0, nullptr, 1), ieAbgelehnt) << f.was;
    InstallUserServices(old);
    ASSERT_EQ(s.MessageBoxes().size(), 2u) << f.was;
    EXPECT_NE(s.MessageBoxes()[0].text.find(f.meldung), std::string::npos) << s.MessageBoxes()[0].text;
    EXPECT_NE(s.MessageBoxes()[0].text.find("binaer.txt"), std::string::npos);
    EXPECT_TRUE(planBytes(*plan) == vorher) << f.was;
  }
}

// Empty lines make no entries: however many stand between the records, the memory bound
// counts the records, the bar steps once per record and messages keep their lines' numbers.
TEST(Import, EmptyLinesMakeNoEntriesAndKeepTheMemoryBoundForRecords) {
  std::string leer;
  for (int i = 0; i < 100000; ++i) leer += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "  \t\r\n";
  const struct {
    const char* was;
    bool liste;
    std::string bytes;
    int klassen;
    std::string meldung;
  } faelle[] = {
      {"transfer file", false, "K1;;5a;Klasse\r\n" + leer + "K1;;5b;Klasse\x1b b\r\n", 2,
       "[Zeile 100001]  Feld 3: Steuerzeichen entfernt, es gilt \"Klasse b\"."},
      {"key list", true, leer + "5a;Klasse\r\n" + leer + "5b;Klasse\x1b b\r\n", 2,
       "[Zeile 200001]  Feld 1: Steuerzeichen entfernt, es gilt \"Klasse b\"."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    TempDir dir;
    writeBytes(dir / "leer.txt", f.bytes);
    auto plan = leererPlan();
    ScriptedUserServices s;
    UserServices* old = InstallUserServices(&s);
    TPTDImportModule m(*plan);
    m.SpeicherFreibetrag = size_t(1) << 20;
    const int r = m.Import(dir / "leer.txt", true, true, true, true, false, 0, nullptr, f.liste, 0);
    InstallUserServices(old);
    ASSERT_EQ(r, ieFertig) << m.Fehler;
    EXPECT_EQ(plan->Klassen().Count(), f.klassen);
    EXPECT_NE(std::find(m.Meldungen.begin(), m.Meldungen.end(), f.meldung), m.Meldungen.end())
        << ::testing::PrintToString(m.Meldungen);
    EXPECT_EQ(s.CallsOf(ScriptedUserServices::Kind::ProgressStep).size(), 2u);
  }
}

// Millions of short records would each make a whole item: the import stops at its memory
// bound with a message instead of running the machine out of memory.
TEST(Import, AFileThatWouldOutgrowItsMemoryBoundIsRefusedWhole) {
  std::vector<std::string> zeilen;
  for (int i = 0; i < 5000; ++i) zeilen.push_back(fmt::sprintf("K1;;K%07d;Klasse %06d", i, i));
  TempDir dir;
  WriteTextFileLines(dir / "viele.txt", zeilen, TCodePage::Windows1252);
  for (bool knapp : {true, false}) {
    auto plan = fixturePlan();
    const auto vorher = planBytes(*plan);
    const int klassen = plan->Klassen().Count();
    ScriptedUserServices s;
    UserServices* old = InstallUserServices(&s);
    TPTDImportModule m(*plan);
    // 1 MiB beside 8 bytes per byte of the file: some 2 MiB, where 5000 classes need more.
    if (knapp) m.SpeicherFreibetrag = size_t(1) << 20;
    const int r = m.Import(dir / "viele.txt", true, true, true, true, false, 0, nullptr);
    InstallUserServices(old);
    if (!knapp) {
      EXPECT_EQ(r, ieFertig) << m.Fehler;
      EXPECT_EQ(plan->Klassen().Count(), klassen + 5000);
      continue;
    }
    EXPECT_EQ(r, ieAbgelehnt);
    EXPECT_NE(m.Fehler.find("viele.txt\" wurde nicht importiert, der Plan bleibt unverändert"), std::string::npos)
        << m.Fehler;
    EXPECT_NE(m.Fehler.find("mehr als 2 MB Arbeitsspeicher"), std::string::npos) << m.Fehler;
    ASSERT_EQ(s.MessageBoxes().size(), 1u);
    EXPECT_TRUE(planBytes(*plan) == vorher);
  }
}

// Files as spreadsheets and other programs write them: each goes in as its cells say, or is
// refused whole naming its line, with the plan as it was.
TEST(Import, FilesOfOtherProgramsGoInCellByCellOrAreRefusedNamingTheLine) {
  struct Fall {
    const char* datei;
    int trennzeichen;  // -1: transfer file; else a key file with this separator
    int typ;           // the key file's list: 0 classes, 1 teachers
    const char* meldung;  // of the refusal; nullptr: imported
    std::function<void(Plan&)> pruefe;
  };
  const Fall faelle[] = {
      // Excel's "Unicode text": an empty cell is an empty field, not the next cell's value.
      {"lehrer-excel-unicode.txt", 1, 1, nullptr, [](Plan& p) {
         ASSERT_EQ(p.Lehrer().Count(), 3);
         EXPECT_EQ(p.Lehrer()[0]->Kuerzel, "MAY");
         EXPECT_EQ(p.Lehrer()[0]->Nachname, "");
         EXPECT_EQ(p.Lehrer()[0]->Vorname, "Anna");
         EXPECT_EQ(p.Lehrer()[1]->Nachname, "Schmidt \"die Ältere\"");
         EXPECT_EQ(p.Lehrer()[1]->Vorname, "Jörg");
         EXPECT_EQ(p.Lehrer()[2]->Nachname, "Weiß");  // the line with an empty short name names nothing
       }},
      // Excel's CSV: quotes around ";", doubled quotes, a line break in a cell.
      {"klassen-excel.csv", 0, 0, nullptr, [](Plan& p) {
         ASSERT_EQ(p.Klassen().Count(), 4);
         EXPECT_EQ(p.Klassen()[0]->Langname, "Klasse 5a; Nord");
         EXPECT_EQ(p.Klassen()[1]->Langname, "Die \"Bären\" 5 €");
         EXPECT_EQ(p.Klassen()[2]->Kuerzel, "5c");
         EXPECT_EQ(p.Klassen()[2]->Langname, "Zeile eins Zeile zwei");
         EXPECT_EQ(p.Klassen()[3]->Kuerzel, "5d");
         EXPECT_EQ(p.Klassen()[3]->Langname, "Grün");
       }},
      {"transfer-tabelle.txt", -1, 0, nullptr, [](Plan& p) {
         ASSERT_EQ(p.Faecher().Count(), 1);
         EXPECT_EQ(p.Faecher()[0]->Langname, "Deutsch; Literatur");
         ASSERT_EQ(p.Lehrer().Count(), 1);
         EXPECT_EQ(p.Lehrer()[0]->Bemerkung, "Klassenlehrer 5a \"Nord\"");
         ASSERT_EQ(p.Klassen().Count(), 1);
         EXPECT_EQ(p.Klassen()[0]->Kuerzel, "5a");
         EXPECT_EQ(p.Klassen()[0]->Langname, "Klasse 5a €");
         ASSERT_EQ(p.Raeume().Count(), 1);
         EXPECT_EQ(p.Raeume()[0]->Langname, "Raum 101");
       }},
      {"transfer-bom-ansi.txt", -1, 0, "Zeile 1 enthält aber Bytes, die kein UTF-8 sind", nullptr},
      {"transfer-bom-ansi.txt", 0, 0, "Zeile 1 enthält aber Bytes, die kein UTF-8 sind", nullptr},
      {"transfer-offenes-feld.txt", -1, 0,
       "Zeile 1: Das Anführungszeichen am Anfang von Feld 3 wird bis zum Ende der Datei nicht geschlossen.",
       nullptr},
      {"transfer-text-nach-feld.txt", -1, 0,
       "Zeile 1: Feld 3 steht in Anführungszeichen, nach denen noch Text vor dem Trennzeichen folgt.",
       nullptr},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.datei) + " " + std::to_string(f.trennzeichen));
    auto plan = f.meldung ? fixturePlan() : leererPlan();
    const auto vorher = planBytes(*plan);
    ScriptedUserServices s;
    UserServices* old = InstallUserServices(&s);
    TPTDImportModule m(*plan);
    const std::string datei = fixturePath("fremd/" + std::string(f.datei));
    const int r = f.trennzeichen < 0
                      ? m.Import(datei, true, true, true, true, false, 0, nullptr)
                      : m.Import(datei, true, false, false, false, false, f.trennzeichen, nullptr, true, f.typ);
    InstallUserServices(old);
    if (!f.meldung) {
      ASSERT_EQ(r, ieFertig) << m.Fehler;
      f.pruefe(*plan);
      continue;
    }
    EXPECT_EQ(r, ieAbgelehnt);
    EXPECT_NE(m.Fehler.find(f.meldung), std::string::npos) << m.Fehler;
    EXPECT_NE(m.Fehler.find(f.datei), std::string::npos) << m.Fehler;
    EXPECT_EQ(s.MessageBoxes().size(), 1u);
    EXPECT_TRUE(planBytes(*plan) == vorher);
  }
}

TEST(Import, AConfirmedCancelLeavesThePlanAsItWas) {
  auto plan = fixturePlan();
  const auto vorher = planBytes(*plan);
  ScriptedUserServices s;
  s.AbortAfterSteps(1);
  s.AnswerButton(idYes);
  auto l = importiere(*plan, {"K1;;9a", "K1;;9b", "K1;;9c"}, false, false, &s);
  EXPECT_EQ(l.ergebnis, ieAbgebrochen);
  EXPECT_TRUE(planBytes(*plan) == vorher);
  ASSERT_FALSE(l.boxen.empty());
  EXPECT_EQ(l.boxen[0].text, "Möchten Sie die Konvertierung wirklich abbrechen?");
}

}  // namespace
}  // namespace tessera::testing
