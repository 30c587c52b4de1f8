// The LUSD package of the state school database: the hand-written package with every table
// and the plan it gives, the exported data set byte for byte, and the refusals that leave the
// plan as it was. GnuPG itself is tested in gnupg_test.cpp.
#include <gtest/gtest.h>

#include <functional>

#include <fmt/printf.h>

#include "exchange/lusdexport.h"
#include "exchange/lusdimport.h"
#include "exchange/statusfenster.h"
#include "exchange/xmldaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "ptdplan.h"

namespace tessera {
namespace {

using testing::fixturePath;

// The switches of the import's parts in the order the module expects them. With the first alone
// the run ends after the table "Schueler"; the second covers "Kurs".
constexpr std::array<bool, 5> LusdAlles{true, true, true, true, true};

// The time grid is set up before any import, so that rows naming a weekday and an hour have a
// place to go. Each call gives a new plan, which lets a loop start every case from the same state.
std::unique_ptr<Plan> lusdPlan() {
  auto p = testing::leererPlan();
  testing::vierStundenRaster(p->Eigenschaft(), zeitlib::EncodeDate(2027, 6, 25), 46);
  return p;
}

// Boxes and progress steps go to the scripted services, where a test can read them or plan a
// cancel. The previous services are put back after each test, because the scripted ones die with
// the fixture. The export fixture further down builds on this one.
struct LusdImport : ::testing::Test {
  ScriptedUserServices services;
  UserServices* old = nullptr;
  void SetUp() override { old = InstallUserServices(&services); }
  void TearDown() override { InstallUserServices(old); }

  // Parses from memory; "paket.txt" is only the name that messages carry. XML that cannot be read
  // throws out of LadenAus, whereas false means that the import itself refused or was cancelled.
  // The lines are copied in either case, so a test can also see why an import failed.
  bool importiere(Plan& p, const std::string& bytes, std::vector<std::string>* zeilen = nullptr,
                  std::array<bool, 5> optionen = LusdAlles) {
    TXmlDatei doc;
    doc.LadenAus(bytes, "paket.txt");
    TLUSDImportModule m(p, optionen);
    bool ok = m.ImportDokument(doc, "paket.txt");
    if (zeilen) *zeilen = m.Meldungen;
    return ok;
  }
};

TEST_F(LusdImport, ThePackageWithEveryTableGivesItsPlan) {
  auto p = lusdPlan();
  std::vector<std::string> z;
  ASSERT_TRUE(importiere(*p, testing::fileBytes(fixturePath("lusd/paket.xml")), &z));
  // The complete protocol in order, compared as a whole, so a missing, extra or moved line fails.
  // The "davon NEU" part is left out when nothing was created, as with the two Unterrichtsarten.
  // Lines beginning with "Fehler" stand before the total of their table and do not make the import
  // fail: the call above still returned true.
  const std::vector<std::string> erwartet = {
      "*** LUSD-Import gemäß LUSD-Spezifikation vom 12. Juni 2007 *** ",
      "Die Tabelle \"Unterrichtsmerkmale <- StufeSemester\" mit 2 Einträgen importiert (2 davon NEU).",
      "Die Tabelle \"Schulformen <- StufeSemester\" mit 2 Einträgen importiert (1 davon NEU).",
      "Die Tabelle \"Fehlgründe Lehrer <- Unterrichtsausfallgrund\" mit 1 Einträgen importiert (1 davon NEU).",
      "Die Tabelle \"Vertretungslehrerarten <- VertretungsArt\" mit 1 Einträgen importiert (1 davon NEU).",
      "Die Tabelle \"Lehrerarten <- LehrerArt\" mit 1 Einträgen importiert (1 davon NEU).",
      "Die Tabelle \"Unterrichtsarten <- KursArt\" mit 2 Einträgen importiert.",
      "Die Tabelle \"Unterrichtsformen <- KursDifferenzierung\" mit 1 Einträgen importiert (1 davon NEU).",
      "Die Tabelle \"Unterrichtskategorien <- KursOption\" mit 1 Einträgen importiert (1 davon NEU).",
      "Die Tabelle \"Perioden <- Frequenz\" mit 1 Einträgen importiert (1 davon NEU).",
      "Die Tabelle \"Raum\" mit 2 Einträgen importiert (1 davon NEU).",
      "Die Tabelle \"Fach\" mit 2 Einträgen importiert (2 davon NEU).",
      "Die Tabelle \"Lehrer\" mit 2 Einträgen importiert (2 davon NEU).",
      "Die Tabelle \"Klasse\" mit 2 Einträgen importiert (2 davon NEU).",
      "Die Tabelle \"Schueler\" mit 2 Einträgen importiert (1 davon NEU).",
      "Hinweis: Kurs \"AG3\" ist keiner Klasse zugeordnet.",
      "Fehler: Bei AG3 konnte Kategorie (Kurs-Option) \"ZZ\" nicht zugeordnet werden.",
      "Die Tabelle \"Kurs\" mit 3 Einträgen importiert (3 davon NEU).",
      "Die Tabelle \"LehrerKursZuordnung\" mit 3 Einträgen importiert (1 davon NEU).",
      "Fehler: Für Unterricht M-GK2 ist der Wochentag \"Xx\" ungültig; die Zeile wurde übergangen.",
      "Fehler: Für Unterricht FEHLT konnte kein Kurs gefunden werden.",
      "Die Tabelle \"Unterrichtsverteilung\" mit 4 Einträgen importiert.",
      "Fehler: Schüler \"9999\" nicht gefunden.",
      "Die Tabelle \"SchuelerKursZuordnung\" mit 3 Einträgen importiert (2 davon NEU).",
  };
  EXPECT_EQ(z, erwartet);

  TSchluessel& k = p->SchluesselVerzeichnisse();
  EXPECT_EQ(p->Eigenschaft().UVID, 4711);
  EXPECT_EQ(k.GetUnterrichtsartGK()->Kuerzel, "G");  // the built-in entries take the codes
  EXPECT_EQ(k.GetUnterrichtsartLK()->Kuerzel, "L");
  EXPECT_FALSE(p->Raeume().FindByKuerzel("NN", true));
  EXPECT_EQ(p->Perioden().FindByKuerzel("W", true)->Langname, "wöchentlich");

  // Looked up by the external id, the key that ties a teacher to the package; the exporter writes
  // the same id as LehrerID.
  TLehrer* mul = p->Lehrer().FindByIDExtern(501);
  ASSERT_TRUE(mul);
  EXPECT_EQ(mul->Kuerzel, "MÜL");
  EXPECT_EQ(mul->Vorname, "Jörg");
  // Checked with ASSERT because the next lines dereference the entries found by their short names.
  ASSERT_EQ(mul->SollEintragCount(), 3);
  EXPECT_EQ(mul->FindSollEintragByKuerzel("P")->Stunden, 25.5);
  EXPECT_EQ(mul->FindSollEintragByKuerzel("P")->Bemerkung, "LUSD: SollStunden");
  EXPECT_EQ(mul->FindSollEintragByKuerzel("AN")->Stunden, 2);
  TLehrer* sch = p->Lehrer().FindByIDExtern(502);

  TKlasse* q1 = p->Klassen().FindByKuerzel("Q1", true);
  TKlasse* e1 = p->Klassen().FindByKuerzel("E1", true);
  EXPECT_EQ(q1->Kursmodus, 2);
  EXPECT_EQ(e1->Kursmodus, 1);
  EXPECT_EQ(q1->GetLehrer1(), mul);
  EXPECT_EQ(e1->GetLehrer1(), nullptr);
  EXPECT_EQ(GetSchluesselKuerzel(q1->GetSchulform()), "GYM");

  TVeranstaltung* d = p->Elementliste().FindByNr("D-LK1");
  TVeranstaltung* m = p->Elementliste().FindByNr("M-GK2");
  TVeranstaltung* ag = p->Elementliste().FindByNr("AG3");
  // Stops here if a course is missing, since everything below dereferences these three pointers.
  ASSERT_TRUE(d && m && ag);
  EXPECT_EQ(d->Kursnummer, 1);
  EXPECT_EQ(m->Kursnummer, 2);
  EXPECT_EQ(d->GetLehrer(), mul);
  EXPECT_EQ(d->Lehrerrolle, "Hauptlehrer");
  EXPECT_EQ(m->GetLehrer(), sch);
  EXPECT_EQ(m->Lehrerrolle, "Hauptlehrer");  // no IstHauptLehrer element
  EXPECT_EQ(m->GetUnterrichtsart(), k.GetUnterrichtsartGK());
  EXPECT_EQ(m->DifferenzierungsKuerzel, "E");
  EXPECT_EQ(m->GetKlassenCount(), 1);  // Q1 agrees with Schulform and Merkmal, E1 does not
  // Two units with factor 1.25 stand for 2.5 hours, and AG3's one unit with 0.5 for half an hour.
  // The conversion has its own test further down.
  EXPECT_EQ(m->GetWochenDauer(), 2);
  EXPECT_FLOAT_EQ(m->KlassenFaktor.Zaehler, 1.25f);
  EXPECT_EQ(ag->GetWochenDauer(), 1);
  EXPECT_FLOAT_EQ(ag->KlassenFaktor.Zaehler, 0.5f);

  // The second teacher of D-LK1 sits on a copy in a new LK block.
  ASSERT_TRUE(d->GetBlock());
  EXPECT_EQ(d->GetBlock()->Blockart, 2);
  // BlockPartner includes the course it is called on: the two entries are D-LK1 itself and then
  // its copy.
  std::vector<TElement*> block = d->BlockPartner();
  ASSERT_EQ(block.size(), 2u);
  // The block hands out base class pointers. The cast relies on the partner being a course, which
  // holds here because it is a copy of one.
  auto* kopie = static_cast<TVeranstaltung*>(block[1]);
  EXPECT_EQ(kopie->Bemerkung, "dupliziert");
  EXPECT_EQ(kopie->GetLehrer(), sch);
  EXPECT_EQ(kopie->Lehrerrolle, "KeinHauptlehrer");
  // One Monday lesson in every course of the block, preset, in R101.
  for (TElement* c : block) {
    TTermin* t = c->GetTermin(0);
    EXPECT_EQ(t->Tag, 1);
    EXPECT_EQ(t->Position, 1);
    EXPECT_TRUE(t->IsVorgabe());
    EXPECT_EQ(t->GetRaumKuerzel(), "R101");
  }

  // Pupils are kept in their class and not in a list of the plan, so the search has to start from
  // Q1.
  TSchueler* s = q1->Schueler.FindByIDExtern(9001);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetName(), "Özdemir, Zoë");
  ASSERT_EQ(s->Kurswahlen.Count(), 2);
  // Compares pointers: the choice must refer to the very course object found above, not to one of
  // equal number such as the copy in the block.
  EXPECT_EQ(s->Kurswahlen[0]->GetVeranstaltung(), d);  // the LK choice comes first
  EXPECT_EQ(s->Kurswahlen[0]->GetKursart(), 2);
  EXPECT_EQ(s->Kurswahlen[1]->GetVeranstaltung(), m);
}

// The second run has to recognise every row by its keys. This also covers what the protocol might
// not show: a doubled course choice or a further copy in the block would raise the two counts at
// the end.
TEST_F(LusdImport, ImportingThePackageAgainCreatesNothingNew) {
  auto p = lusdPlan();
  const std::string bytes = testing::fileBytes(fixturePath("lusd/paket.xml"));
  ASSERT_TRUE(importiere(*p, bytes));
  std::vector<std::string> z;
  ASSERT_TRUE(importiere(*p, bytes, &z));
  // Relies on the protocol leaving out the "NEU" part when a table creates nothing; a line with "0
  // davon NEU" would fail here.
  for (const std::string& line : z) EXPECT_EQ(line.find("NEU"), std::string::npos) << line;
  EXPECT_EQ(p->Klassen().FindByKuerzel("Q1", true)->Schueler[0]->Kurswahlen.Count(), 2);
  EXPECT_EQ(p->Elementliste().FindByNr("D-LK1")->BlockPartner().size(), 2u);
}

TEST_F(LusdImport, OnlyTheChosenPartsRun) {
  auto p = lusdPlan();
  std::vector<std::string> z;
  // Uses the full package, so the tables of the other parts are present and are skipped because of
  // the switches, not for lack of data.
  ASSERT_TRUE(importiere(*p, testing::fileBytes(fixturePath("lusd/paket.xml")), &z,
                         {true, false, false, false, false}));
  EXPECT_EQ(z.back(), "Die Tabelle \"Schueler\" mit 2 Einträgen importiert (1 davon NEU).");
  EXPECT_EQ(p->Elementliste().Count(), 0);
}

// Each field kind's conversion error names file, table, row and field; nothing is applied.
TEST_F(LusdImport, AFieldThatDoesNotConvertLeavesThePlanAsItWas) {
  struct Fall { const char* zeilen; const char* meldung; };
  // Two cases put valid data ahead of the bad value: room R1 before the broken subject, and a
  // first teacher before the second. Applying rows as they are read would leave those behind in
  // the plan. "Zeile" counts rows within a table, hence 2 for the second teacher. The third case
  // shows that an empty IstHauptLehrer is an error, although the hand-written package may leave
  // the element out.
  const Fall faelle[] = {
      {"<Raum><Kuerzel>R1</Kuerzel></Raum><Fach><HkmFachID>1x</HkmFachID></Fach>",
       "Tabelle \"Fach\", Zeile 1, Feld \"HkmFachID\": \"1x\" ist keine ganze Zahl."},
      {"<Lehrer><LehrerID>1</LehrerID></Lehrer><Lehrer><LehrerID>2</LehrerID><Sollstunden>zwölf</Sollstunden></Lehrer>",
       "Tabelle \"Lehrer\", Zeile 2, Feld \"Sollstunden\": \"zwölf\" ist keine Zahl."},
      {"<Kurs><KursBezeichnung>K1</KursBezeichnung></Kurs><LehrerKursZuordnung><LehrerID>1</LehrerID>"
       "<KursBezeichnung>K1</KursBezeichnung><IstHauptLehrer></IstHauptLehrer></LehrerKursZuordnung>",
       "Tabelle \"LehrerKursZuordnung\", Zeile 1, Feld \"IstHauptLehrer\": \"\" ist kein Wahrheitswert (true/false)."},
  };
  for (const Fall& f : faelle) {
    auto p = lusdPlan();
    // Taken after the plan is built and before the import, so the comparison covers the whole
    // stored plan and not just the tables named in the case.
    const auto vorher = testing::planBytes(*p);
    services.Clear();
    EXPECT_FALSE(importiere(*p, std::string("<DS>") + f.zeilen + "</DS>"));
    EXPECT_EQ(testing::planBytes(*p), vorher) << f.zeilen;
    auto boxes = services.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Die Datei \"paket.txt\" wurde nicht importiert, der Plan bleibt unverändert"),
              std::string::npos);
    EXPECT_NE(boxes[0].text.find(f.meldung), std::string::npos) << boxes[0].text;
  }
}

TEST_F(LusdImport, HoursBecomeUnitsAndAClassSideFactor) {
  // Units times factor gives the hours back: 2 x 1.25 = 2.5 and 2 x 0.75 = 1.5. Both halves go to
  // the even neighbour, so 2.5 becomes 2 and 1.5 also becomes 2. For 0.5 the course still gets one
  // unit, with factor 0.5. Only the whole number 3, with factor 1, sets the flag. Point and comma
  // are both accepted as decimal sign.
  struct Fall { const char* stunden; int einheiten; float faktor; bool periode; };
  const Fall faelle[] = {{"2.5", 2, 1.25f, false}, {"1,5", 2, 0.75f, false},
                         {"0.5", 1, 0.5f, false}, {"3", 3, 1, true}};
  for (const Fall& f : faelle) {
    auto p = lusdPlan();
    ASSERT_TRUE(importiere(*p, std::string("<DS><Kurs><KursBezeichnung>K</KursBezeichnung><Stunden>") +
                                   f.stunden + "</Stunden></Kurs></DS>"));
    TVeranstaltung* v = p->Elementliste().FindByNr("K");
    EXPECT_EQ(v->GetWochenDauer(), f.einheiten) << f.stunden;
    EXPECT_FLOAT_EQ(v->KlassenFaktor.Zaehler, f.faktor) << f.stunden;
    EXPECT_EQ((v->VFlags & TVeranstaltung::FlagKlassenFaktorPeriode) != 0, f.periode) << f.stunden;
  }
}

TEST_F(LusdImport, ACancelLeavesThePlanAsItWas) {
  auto p = lusdPlan();
  const auto vorher = testing::planBytes(*p);
  // Lets the scripted user cancel after three steps, when the import has begun but the package is
  // far from finished. The plan must still equal its bytes from before.
  services.AbortAfterSteps(3);
  std::vector<std::string> z;
  EXPECT_FALSE(importiere(*p, testing::fileBytes(fixturePath("lusd/paket.xml")), &z));
  EXPECT_EQ(testing::planBytes(*p), vorher);
  ASSERT_FALSE(z.empty());
  // The cancel has to be the last line, so no table total may follow it.
  EXPECT_EQ(z.back(), "Der Import wurde abgebrochen; der Plan bleibt unverändert (Datei \"paket.txt\").");
}

// Character references may name controls that no name and no page may hold.
TEST_F(LusdImport, ControlCharactersNeverEnterNamesAndALineSaysSo) {
  auto p = lusdPlan();
  std::vector<std::string> z;
  // The line breaks matter, since the expected messages count source lines: declaration 1, DS 2,
  // the short name 3, surname and first name 4. The surname mixes a low control, a C1 control and
  // the noncharacter U+FFFE around a regular letter, and only the letters may remain. The
  // attribute shows that attribute values are cleaned and reported too, under the attribute's own
  // name.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DS>\n"
      "<Lehrer><LehrerID>7</LehrerID><LehrerKuerzel>AB&#27;C</LehrerKuerzel>\n"
      "<Nachname>M&#1;ü&#x85;ller&#xFFFE;</Nachname><Vorname a=\"x&#7;\">Jörg</Vorname></Lehrer></DS>";
  ASSERT_TRUE(importiere(*p, xml, &z));
  TLehrer* l = p->Lehrer().FindByIDExtern(7);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Kuerzel, "ABC");
  EXPECT_EQ(l->Nachname, "Müller");
  // Each line must match in full, but other lines may stand between them, because the protocol
  // also holds the table totals.
  for (const char* zeile : {"[Zeile 3]  Feld \"LehrerKuerzel\": Steuerzeichen entfernt, es gilt \"ABC\".",
                            "[Zeile 4]  Feld \"Nachname\": Steuerzeichen entfernt, es gilt \"Müller\".",
                            "[Zeile 4]  Feld \"a\": Steuerzeichen entfernt, es gilt \"x\"."})
    EXPECT_NE(std::find(z.begin(), z.end(), zeile), z.end()) << zeile;
}

// A package of thousands of short rows, each a whole teacher: the import stops at its memory
// bound with a message and leaves the plan as it was.
TEST_F(LusdImport, APackageThatWouldOutgrowItsMemoryBoundIsRefusedWhole) {
  std::string xml = "<DS>";
  // A row takes at most 42 bytes, so the whole text stays under 170,000 bytes, well below the
  // bound of 1,048,576 set further down. What exceeds the bound is therefore not the length of the
  // package but what its rows become.
  for (int i = 1; i <= 4000; ++i) xml += fmt::sprintf("<Lehrer><LehrerID>%d</LehrerID></Lehrer>", i);
  xml += "</DS>";
  auto p = lusdPlan();
  const auto vorher = testing::planBytes(*p);
  TXmlDatei doc;
  doc.LadenAus(xml, "paket.txt");
  TLUSDImportModule m(*p, LusdAlles);
  // Has to be set before the import starts. The second module below keeps the default, which shows
  // that the refusal comes from the bound and not from the data.
  m.SpeicherFreibetrag = size_t(1) << 20;
  EXPECT_FALSE(m.ImportDokument(doc, "paket.txt"));
  EXPECT_EQ(testing::planBytes(*p), vorher);
  ASSERT_FALSE(m.Meldungen.empty());
  EXPECT_NE(m.Meldungen.back().find("\"paket.txt\" wurde nicht importiert, der Plan bleibt unverändert"),
            std::string::npos) << m.Meldungen.back();
  // No row number is expected, because the row at which the bound is reached depends on how much
  // memory a teacher takes.
  EXPECT_NE(m.Meldungen.back().find("Tabelle \"Lehrer\", Zeile "), std::string::npos) << m.Meldungen.back();
  EXPECT_NE(m.Meldungen.back().find("MB Arbeitsspeicher"), std::string::npos) << m.Meldungen.back();
  // With the programs' bound the same package goes in.
  auto q = lusdPlan();
  TLUSDImportModule n(*q, LusdAlles);
  // Reuses the document parsed above: the refused import must have left it intact as well.
  EXPECT_TRUE(n.ImportDokument(doc, "paket.txt"));
  EXPECT_EQ(q->Lehrer().Count(), 4000);
}

TEST(LusdXml, DeclaredCodePagesAreReadAndOtherBytesRefused) {
  // Just one of text and fehler is set in each case, and text decides which branch of the loop
  // runs.
  struct Fall { std::string bytes; const char* text; const char* fehler; };
  // The byte FC is "ü" in both single-byte code pages but is not valid UTF-8 by itself, and 80 is
  // the euro sign only in windows-1252. Without a declaration UTF-8 applies, so the bare FC is
  // refused. The error also gives the line: declaration 1, opening tag 2, bad byte 3. An
  // unsupported code page is named in lower case, whatever the spelling in the file.
  const Fall faelle[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>M\xFCller \x80</a>", "Müller ", nullptr},  // a C1 control
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>M\xFCller \x80</a>", "Müller €", nullptr},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Müller</a>", "Müller", nullptr},
      {"<a>M\xFCller</a>", nullptr, "nicht zu ihrem Zeichensatz (UTF-8)"},
      // A UTF-8 mark says more than a declaration copied from elsewhere.
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Müller</a>", "Müller", nullptr},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\nM\xFCller</a>", nullptr, "in Zeile 3 Zeichen, die nicht zu ihrem Zeichensatz (UTF-8)"},
      {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?><a/>", nullptr, "im Zeichensatz \"koi8-r\""},
      {"<a><b></a>", nullptr, "keine gültige XML-Datei"},
  };
  for (const Fall& f : faelle) {
    TXmlDatei doc;
    if (f.text) {
      doc.LadenAus(f.bytes, "x.xml");
      EXPECT_EQ(xml::Text(doc.Wurzel()), f.text);
    } else {
      try {
        doc.LadenAus(f.bytes, "x.xml");
        // Reached only if the bad bytes were accepted. It records a failure without throwing, so
        // the handler below does not run for it.
        ADD_FAILURE() << f.bytes;
      } catch (const EXmlFehler& e) {
        EXPECT_NE(std::string(e.what()).find(f.fehler), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"x.xml\""), std::string::npos);
      }
    }
  }
}

// Packages as other programs write the XML: each gives the same rooms and teachers, or is
// refused with the place it names.
TEST(LusdXml, PackagesOfOtherProgramsGiveTheirRowsOrNameWhereTheyFail) {
  // The UTF-16 file as other programs write it: in either byte order, with or without a mark
  // (then told by its first characters).
  auto ohneMarke = [](std::string b) { return b.substr(2); };
  // Swaps the bytes of each 16-bit unit, the mark included: FF FE becomes FE FF, which announces
  // big-endian.
  auto bigEndian = [](std::string b) {
    for (size_t i = 0; i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
    return b;
  };
  struct Fall {
    const char* datei;
    const char* fehler;  // nullptr: imported
    // Both defaults let a case consist of file and error alone. An empty function tests as false
    // and sends the case to a plain read from disk.
    std::function<std::string(std::string)> umformen = nullptr;
    const char* wie = "";
  };
  const Fall faelle[] = {
      {"lusd-1252.xml", nullptr},
      {"lusd-praefix.xml", nullptr},
      {"lusd-doctype.xml", nullptr},
      {"lusd-utf16.xml", nullptr},
      {"lusd-utf16.xml", nullptr, ohneMarke, " ohne Marke"},
      {"lusd-utf16.xml", nullptr, bigEndian, " big-endian"},
      {"lusd-utf16.xml", nullptr, [&](std::string b) { return ohneMarke(bigEndian(b)); },
       " big-endian ohne Marke"},
      {"lusd-entity.xml", "Zeile 6: \"&euro;\" verweist auf eine Entität der Dokumenttyp-Angabe"},
  };
  // The body is a lambda called on the spot, so a return, whether written out or hidden in an
  // ASSERT macro, ends only this case and the loop goes on with the next.
  for (const Fall& f : faelle) [&] {
    SCOPED_TRACE(std::string(f.datei) + f.wie);
    TXmlDatei doc;
    if (f.umformen) {
      const std::string bytes = testing::fileBytes(fixturePath(std::string("fremd/") + f.datei));
      // Confirms that the fixture is little-endian with its mark. Otherwise the two reshaping
      // functions would cut off content or yield another byte order than the trace says.
      ASSERT_TRUE(bytes.starts_with("\xFF\xFE"));
      ASSERT_NO_THROW(doc.LadenAus(f.umformen(bytes), f.datei));
    } else if (f.fehler) {
      try {
        doc.Laden(fixturePath(std::string("fremd/") + f.datei), f.datei);
        ADD_FAILURE() << "read";
      } catch (const EXmlFehler& e) {
        EXPECT_NE(std::string(e.what()).find(f.fehler), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(f.datei), std::string::npos) << e.what();
      }
      // A refused package has no content to import, so the checks on rooms and teachers are
      // skipped.
      return;
    } else {
      ASSERT_NO_THROW(doc.Laden(fixturePath(std::string("fremd/") + f.datei), f.datei));
    }
    ScriptedUserServices services;
    // There is no fixture here, so the services are swapped by hand. They are put back directly
    // after the import and before the first ASSERT, which could leave the lambda and destroy the
    // scripted object while it is still installed.
    UserServices* old = InstallUserServices(&services);
    auto p = lusdPlan();
    TLUSDImportModule m(*p, LusdAlles);
    EXPECT_TRUE(m.ImportDokument(doc, f.datei));
    InstallUserServices(old);
    ASSERT_EQ(p->Raeume().Count(), 1);
    EXPECT_EQ(p->Raeume()[0]->Kuerzel, "R101");
    // The umlaut and the euro sign together reveal a wrongly chosen code page, since the euro sign
    // sits at different codes in windows-1252 and Unicode.
    EXPECT_EQ(p->Raeume()[0]->Langname, "Raum für 5 €");
    TLehrer* l = p->Lehrer().FindByIDExtern(501);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Kuerzel, "MÜL");
    EXPECT_EQ(l->Nachname, "Müller");
    EXPECT_EQ(l->Vorname, "Jörg");
    // None of these encodings may make the cleaning step believe it has found control characters,
    // for instance in a leftover mark.
    for (const auto& z : m.Meldungen) EXPECT_EQ(z.find("Steuerzeichen"), std::string::npos) << z;
  }();
}

// A plan as the import leaves it, with what the export reads: factors, block, two courses
// of one number, a student with and one without an external id.
std::unique_ptr<Plan> lusdExportPlan() {
  auto p = lusdPlan();
  TSchluessel& k = p->SchluesselVerzeichnisse();
  p->Eigenschaft().UVID = 4711;
  TSchluesselEintrag* q1m = k.Unterrichtsmerkmale().Append();
  // The course v gets this entry as its Unterrichtsmerkmal, and its code returns as
  // StufeSemesterBezeichnung in each row written for the course.
  q1m->Kuerzel = q1m->Schluessel = "Q1";
  TSchluesselEintrag* gym = k.Schulformen().Append();
  gym->Kuerzel = gym->Schluessel = "GYM";
  TSchluesselEintrag* kat = k.Unterrichtskategorien().Append();
  kat->Kuerzel = "GK_NW";
  kat->Schluessel = "GK_NW";
  k.GetUnterrichtsartLK()->Kuerzel = "L";

  TFach* d = p->Faecher().AddNew();
  d->Kuerzel = "D";
  TRaum* r = p->Raeume().AddNew();
  r->Kuerzel = "R101";
  TLehrer* mul = p->Lehrer().AddNew();
  mul->Kuerzel = "MÜL";
  mul->IDExtern = 501;
  TLehrer* neu = p->Lehrer().AddNew();
  // Has no external id, which is what brings up the hint about teacher "NEU" in the export's
  // protocol.
  neu->Kuerzel = "NEU";
  TKlasse* q1 = p->Klassen().AddNew();
  q1->Kuerzel = "Q1";
  TKlasse* q2 = p->Klassen().AddNew();
  q2->Kuerzel = "Q2";

  TVeranstaltung* v = p->Elementliste().AddVeranstaltung();
  // Contains the three characters that XML text has to escape, so every row naming the course
  // tests the escaping.
  v->NummerText = "D-LK1 <&>";
  v->Kursnummer = 1;
  v->SetFach(d);
  v->AddKlasse(q1);
  v->SetLehrer(mul);
  v->SetUnterrichtsart(k.GetUnterrichtsartLK());
  v->SetUnterrichtsmerkmal(q1m);
  v->SetSchulform(gym);
  v->SetWochenDauerEinheiten(3);
  v->VFlags = 0;
  // Three units with factor 1/2 are exported as 1.50 in Stunden, while the teacher's
  // KursWochenStunden stay at the full 3.00.
  v->KlassenFaktor = {1, 2};
  // Exported as AnzahlSchueler as it stands; the number of pupils who chose the course, one here,
  // does not enter.
  v->SchuelerVorgabe = 18;
  // Lower case on purpose: the import stores "KeinHauptlehrer", and the export must answer false
  // for this spelling too.
  v->Lehrerrolle = "keinhauptlehrer";
  // Day 2, hour 3 is exported as "Di" and 3, the second lesson as "Do" and 1. The second has no
  // room and gets the placeholder "NN". Only these two lessons are given a place, which matches
  // the two rows of the Unterrichtsverteilung.
  v->GetTermin(0)->SetTagPosition({2, 3, 0});
  v->GetTermin(0)->SetRaum(r);
  v->GetTermin(1)->SetTagPosition({4, 1, 0});
  TBlock* b = p->Blockliste().AddNew(nullptr, 2);
  // The name of the block is what the export writes as KursKopplung.
  b->SetName("LK-Schiene");
  v->SetBlock(b);

  // Same number: no second Kurs row; a second teacher's assignment is still written.
  TVeranstaltung* w = p->Elementliste().AddVeranstaltung();
  w->NummerText = "D-LK1 <&>";
  w->SetFach(d);
  w->AddKlasse(q1);
  w->AddKlasse(q2);
  // As this teacher has no external id, the assignment ends as a hint and not as a row. The
  // category set next does not appear in the output either, because the one Kurs row is built from
  // the first course of the number.
  w->SetLehrer(neu);
  w->SetUnterrichtskategorie(kat);
  w->SetWochenDauerEinheiten(2);

  TSchueler* s = q1->Schueler.AddNew();
  s->IDExtern = 9001;
  s->Nachname = "Özdemir";
  TKurswahl* wahl = s->Kurswahlen.AddNew();
  wahl->SetFach(d);
  wahl->SetKursart(2);
  wahl->SetKursnummer(1);
  wahl->SetVeranstaltung(v);
  // Has neither an external id nor a course behind the choice; the expected result is a hint
  // naming pupil and class.
  TSchueler* ohne = q2->Schueler.AddNew();
  ohne->Nachname = "Ohne";
  ohne->Kurswahlen.AddNew()->SetFach(d);
  return p;
}

struct LusdExport : LusdImport {
  void SetUp() override {
    LusdImport::SetUp();
    // The data set carries its time of creation, so the clock has to stand still for a comparison
    // by bytes. Whole days count as 1: 13 h 5 min 9.25 s are 47109.25 of 86400 seconds, written as
    // 13:05:09.250.
    zeitlib::SetUhr(zeitlib::EncodeDate(2027, 1, 15) + (13 * 3600 + 5 * 60 + 9.25) / 86400.0);
  }
  void TearDown() override {
    // Undone in the reverse order of the set-up. Without the reset, later tests in the same
    // process would still see the fixed time.
    zeitlib::ResetUhr();
    LusdImport::TearDown();
  }
};

TEST_F(LusdExport, TheDataSetByteForByte) {
  auto p = lusdExportPlan();
  TLUSDExportModule m(*p);
  // Appears in the namespace address of the root element, so the expected text depends on it.
  m.Einstellungen.Host = "lusd.example";
  TStatusFenster f(ProgressSettings{});
  const std::string xml = m.Datensatz(f);
  // The raw string starts directly after its opening parenthesis and closes on a line of its own,
  // so the declaration must be the very first bytes and the text must end with a line break. A
  // dash stands for a code that is not set.
  const char* erwartet = R"(<?xml version="1.0" encoding="utf-8"?>
<StplExportImportDS xmlns="http://lusd.example/StplExportImportDS.xsd">
  <ImportExportDaten>
    <UVID>4711</UVID>
    <Erstellungsdatum>2027-01-15T13:05:09.250Z</Erstellungsdatum>
  </ImportExportDaten>
  <Kurs>
    <KursBezeichnung>D-LK1 &lt;&amp;&gt;</KursBezeichnung>
    <Stunden>1.50</Stunden>
    <KursArtKuerzel>L</KursArtKuerzel>
    <KursDifferenzierungsKuerzel>-</KursDifferenzierungsKuerzel>
    <KursOptionsKuerzel>-</KursOptionsKuerzel>
    <FachKuerzel>D</FachKuerzel>
    <KlassenName>Q1</KlassenName>
    <AnzahlSchueler>18</AnzahlSchueler>
    <StufeSemesterBezeichnung>Q1</StufeSemesterBezeichnung>
    <UsfBkName>GYM</UsfBkName>
    <KursKopplung>LK-Schiene</KursKopplung>
  </Kurs>
  <LehrerKursZuordnung>
    <LehrerID>501</LehrerID>
    <KursWochenStunden>3.00</KursWochenStunden>
    <IstHauptlehrer>false</IstHauptlehrer>
    <KursBezeichnung>D-LK1 &lt;&amp;&gt;</KursBezeichnung>
    <UsfBkName>GYM</UsfBkName>
    <StufeSemesterBezeichnung>Q1</StufeSemesterBezeichnung>
  </LehrerKursZuordnung>
  <SchuelerKursZuordnung>
    <SchuelerID>9001</SchuelerID>
    <KursBezeichnung>D-LK1 &lt;&amp;&gt;</KursBezeichnung>
    <UsfBkName>GYM</UsfBkName>
    <StufeSemesterBezeichnung>Q1</StufeSemesterBezeichnung>
  </SchuelerKursZuordnung>
  <Unterrichtsverteilung>
    <KursBezeichnung>D-LK1 &lt;&amp;&gt;</KursBezeichnung>
    <Wochentag>Di</Wochentag>
    <Stunde>3</Stunde>
    <Frequenz>-</Frequenz>
    <RaumKuerzel>R101</RaumKuerzel>
    <StufeSemesterBezeichnung>Q1</StufeSemesterBezeichnung>
    <UsfBkName>GYM</UsfBkName>
  </Unterrichtsverteilung>
  <Unterrichtsverteilung>
    <KursBezeichnung>D-LK1 &lt;&amp;&gt;</KursBezeichnung>
    <Wochentag>Do</Wochentag>
    <Stunde>1</Stunde>
    <Frequenz>-</Frequenz>
    <RaumKuerzel>NN</RaumKuerzel>
    <StufeSemesterBezeichnung>Q1</StufeSemesterBezeichnung>
    <UsfBkName>GYM</UsfBkName>
  </Unterrichtsverteilung>
</StplExportImportDS>
)";
  EXPECT_EQ(xml, erwartet);
  // The hints come while the rows are gathered and the four totals follow at the end. Each total
  // counts rows written, so the skipped teacher and pupil are not included.
  const std::vector<std::string> zeilen = {
      "*** LUSD-Export gemäß LUSD-Spezifikation vom 12. Juni 2007 *** ",
      "[Hinweis] Lehrer \"NEU\" Kurs-Zuordnungen können nicht exportiert werden, da keine externe "
      "ID bzw. Lehrer möglicherweise nicht in LUSD existiert.",
      "[Hinweis] Schüler \"Ohne\" (Q2) Kurs-Zuordnungen können nicht exportiert werden, da keine "
      "externe ID bzw. Schüler möglicherweise nicht in LUSD existiert.",
      "1 Kurse exportiert.", "1 Lehrer-Kurs-Zuordnungen exportiert.",
      "1 Schüler-Kurs-Zuordnungen exportiert.", "2 Unterrichtsverteilungszeilen exportiert."};
  EXPECT_EQ(f.Zeilen, zeilen);
}

TEST_F(LusdExport, APlanNeverImportedStillExportsWithTheFourCheckLines) {
  auto p = lusdPlan();
  TLUSDExportModule m(*p);
  TStatusFenster f(ProgressSettings{});
  const std::string xml = m.Datensatz(f);
  // A plan that no import has touched has no UVID, and -1 is written in its place. The export
  // still delivers a data set; the missing data is only pointed out.
  EXPECT_NE(xml.find("<UVID>-1</UVID>"), std::string::npos);
  // Guards the index 4 used below.
  ASSERT_GE(f.Zeilen.size(), 5u);
  EXPECT_EQ(f.Zeilen[1], "[Hinweis] " + std::string(101, '-'));
  EXPECT_EQ(f.Zeilen[2], "[Hinweis] Daten für LUSD-Export sind unvollständig, da nicht mit LUSD abgeglichen!");
  EXPECT_EQ(f.Zeilen[4], f.Zeilen[1]);
}

TEST_F(LusdExport, TheConfirmationDecidesWhetherACancelStops) {
  // Both answers run through the same set-up, so the differing result can come only from the
  // button pressed.
  for (int antwort : {idNo, idYes}) {
    auto p = lusdExportPlan();
    services.Clear();
    // Cancel and answer are planned before the export starts, since the question comes up in the
    // middle of Datensatz.
    services.AbortAfterSteps(2);
    services.AnswerButton(antwort);
    TLUSDExportModule m(*p);
    ProgressSettings ps;
    // Without this callback the question asked below would not come from the export module; it
    // turns a cancel into a box that the user has to confirm.
    ps.onUserAbort = &TLUSDExportModule::StatusFensterUserAbort;
    TStatusFenster f(ps);
    std::string xml = m.Datensatz(f);
    // An empty text is the sign of a stopped export. After "No" the run continues to a data set,
    // and the single box shows that the question is not repeated.
    EXPECT_EQ(xml.empty(), antwort == idYes);
    ASSERT_EQ(services.MessageBoxes().size(), 1u);
    EXPECT_EQ(services.MessageBoxes()[0].text, "Wollen Sie den Export wirklich unterbrechen?");
    EXPECT_EQ(services.MessageBoxes()[0].caption, "Bestätigen");
  }
}

}  // namespace
}  // namespace tessera
