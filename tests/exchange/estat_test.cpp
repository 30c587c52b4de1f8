// The Baden-Württemberg value tables and the ESTAT records: the standard and the correction
// package as XML and zipped, every conversion error, and the ESTAT file of a hand-built
// vocational plan byte for byte.
#include <gtest/gtest.h>

#include <zip.h>

#include <fmt/printf.h>

#include <filesystem>
#include <fstream>

#include "exchange/datenaustausch.h"
#include "exchange/dialogformen.h"
#include "exchange/estatexport.h"
#include "exchange/estatimport.h"
#include "exchange/paket.h"
#include "exchange/ptdimport.h"
#include "exchange/statusfenster.h"
#include "exchange/xmldaten.h"
#include "exchange/zahltext.h"
#include "foundation/tempdir.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_stundentafeln.h"
#include "ptdplan.h"

namespace tessera {
namespace {

using testing::fixturePath;

// Runs the ESTAT import and export on plans held in memory and judges them by the bytes of the
// plan or file, the progress lines and the message boxes. The fixture swaps in scripted user
// services before each test and puts the former ones back afterwards, so messages are recorded and
// questions get prepared answers. Import tests feed XML files, zipped packages or generated text;
// export tests start from a plan built by hand. Recorded calls pile up within a test, so
// services.Clear() has to stand between two runs whose messages are checked separately.
struct EstatImport : ::testing::Test {
  ScriptedUserServices services;
  UserServices* old = nullptr;
  void SetUp() override { old = InstallUserServices(&services); }
  void TearDown() override { InstallUserServices(old); }

  // Keeps only the progress messages, in the order they were recorded. Message boxes are not among
  // them and are read through MessageBoxes().
  std::vector<std::string> meldungen() const {
    std::vector<std::string> z;
    for (const auto& c : services.CallsOf(ScriptedUserServices::Kind::ProgressMessage)) z.push_back(c.text);
    return z;
  }
};

TEST_F(EstatImport, TheStandardPackageFillsKeysTeachersAndStatistics) {
  auto p = testing::leererPlan();
  p->Lehrer().AddNew()->Kuerzel = "MEI";  // taken over by its short name
  ASSERT_TRUE(ImportESTATStandard(*p, fixturePath("estat/standard.xml")));
  TLehrer* vorhanden = p->Lehrer()[0];
  // The list is compared whole, so the order in which the tables are read counts too. A table that
  // is absent, here SVN_SD_BSST_UFACH, gets a line of its own and does not make the import fail.
  const std::vector<std::string> erwartet = {
      "*** Tessera-Import gemäß ASD-BW Spezifikation vom 15. Oktober 2005 ***",
      "Die Wertetabelle \"SVN_SD_WERTELISTE 64\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_WERTELISTE 42\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_WERTELISTE 68\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_WERTELISTE 65\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_BILDUNGSGANG \" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_LEHRBEREICH \" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_REDUKTIONSGRUND \" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_SCHULZWEIG \" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_UNTERRICHTSFACH \" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SCHULSTELLE \" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_DIENSTSTELLE \" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_WERTELISTE\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_REDUKTION\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_LEHRER\" mit 2 Einträgen importiert.",
      "Die Wertetabelle \"SVN_DIENSTSTELLE_REDUKTION\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_BSST_BLDG\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_BSST_JGSTUFE\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_BSST_UKATEGORIE\" mit 1 Einträgen importiert.",
      "Die Wertetabelle \"SVN_SD_BSST_UFACH\" existiert nicht.",
      "Die Wertetabelle \"SVN_VORGANG\" mit 2 Einträgen importiert.",
      "Die Wertetabelle \"SVN_LEHRER_REDUKTION\" mit 1 Einträgen importiert.",
  };
  EXPECT_EQ(meldungen(), erwartet);

  TSchluessel& k = p->SchluesselVerzeichnisse();
  TSchluesselEintrag* profil = k.Profile().FindNummer(7);
  ASSERT_TRUE(profil);
  EXPECT_EQ(profil->Kuerzel, "P7");
  EXPECT_EQ(profil->Schluessel, "PR7");
  EXPECT_EQ(k.Schulstellen().FindNummer(9)->Schluessel, "");
  // Teacher keys are looked up by their external id. The two found here differ in kind, which
  // shows in the type sign: "#" for 1007 and "-" for 20.
  TLehrerSchluessel* uv = p->LehrerSchluessel().FindByIDExtern(1007);
  ASSERT_TRUE(uv);
  EXPECT_EQ(uv->Kuerzel, "VUV");
  EXPECT_EQ(uv->Langname, "V Unterrichtsvertretung");
  EXPECT_EQ(uv->GetTypKuerzel(), "#");
  EXPECT_EQ(p->LehrerSchluessel().FindByIDExtern(20)->GetTypKuerzel(), "-");

  // The package brings two teachers and the plan already had one, yet the total is two: MEI was
  // filled in, not duplicated. The pointer taken before these checks therefore still shows the
  // imported values.
  EXPECT_EQ(p->Lehrer().Count(), 2);
  EXPECT_EQ(vorhanden->IDExtern, 801);
  EXPECT_EQ(vorhanden->Nachname, "Meier");
  // This teacher ends up with the external id as short name.
  EXPECT_EQ(p->Lehrer().FindByIDExtern(802)->Kuerzel, "802");

  // Bookings and reductions land in one list of the teacher and are found there by their id, 77
  // for the booking and 90 for the reduction.
  TLehrerSollEintrag* vorgang = vorhanden->FindSollEintragByID(77);
  ASSERT_TRUE(vorgang);
  EXPECT_TRUE(vorgang->IstImport);  // empty VO_IST_IMPORT
  EXPECT_EQ(vorgang->Stunden, 2.25);
  // These checks compare pointers: the entry must refer to the very object in the plan's key
  // tables, not to an equal copy.
  EXPECT_EQ(vorgang->GetSchluessel(), uv);
  EXPECT_EQ(vorgang->GetDienststelle(), k.Dienststellen().FindNummer(11));
  EXPECT_EQ(vorgang->Von, zeitlib::EncodeDate(2026, 8, 1));
  TLehrerSollEintrag* red = vorhanden->FindSollEintragByID(90);
  ASSERT_TRUE(red);
  EXPECT_EQ(red->Stunden, 1.5);
  // A reduction without an end carries LeeresDatum, so code that compares dates has to treat that
  // value separately.
  EXPECT_EQ(red->Bis, LeeresDatum);
  EXPECT_EQ(red->GetSchultyp(), p->ESTATSchluessel().Schultypen.FindNummer(65));
  EXPECT_EQ(red->GetDienststellenReduktion(), p->ESTATSchluessel().Reduktionen.FindNummer(50));

  TESTATSchluessel& s = p->ESTATSchluessel();
  TBS_Bildungsgang* b = s.Bildungsgaenge.FindNummer(1000);
  ASSERT_TRUE(b);
  // The lookup by the pair of key 300 and profile 7 must lead to the same record as the lookup by
  // number 1000.
  EXPECT_EQ(s.FindBildungsgang(k.Bildungsgaenge().FindNummer(300), profil), b);
  TBS_Unterrichtskategorie* kat = s.Kategorien.FindNummer(3000);
  EXPECT_EQ(kat->LfdNr, -1);  // lenient and empty
  EXPECT_EQ(kat->GetJahrgangsstufe(), s.Jahrgangsstufen.FindNummer(2000));
  EXPECT_EQ(s.Jahrgangsstufen.FindNummer(2000)->Max, 13.5);

  // Everything is found by number or id: a second import changes nothing.
  const auto nachErstem = testing::planBytes(*p);
  ASSERT_TRUE(ImportESTATStandard(*p, fixturePath("estat/standard.xml")));
  EXPECT_EQ(testing::planBytes(*p), nachErstem);
}

// The standard package as another program writes its XML: Windows-1252, a namespace prefix
// on every element, a DOCTYPE, comments and processing instructions, attributes in another
// order and unknown ones, empty cells as "<c/>", CDATA and an element the format does not
// know beside the columns. It gives the plan and the messages of the package itself.
TEST_F(EstatImport, APackageWrittenByAnotherProgramGivesThePlanOfThePackage) {
  // New records stamp the time: both imports must see the same second.
  zeitlib::SetUhr(46374.5);
  // The destructor sets the clock back even when an ASSERT leaves the test early; otherwise the
  // fixed time would leak into later tests.
  struct UhrZurueck {
    ~UhrZurueck() { zeitlib::ResetUhr(); }
  } zurueck;
  auto original = testing::leererPlan();
  ASSERT_TRUE(ImportESTATStandard(*original, fixturePath("estat/standard.xml")));
  const auto erwartet = meldungen();
  // Without this the messages of the first import would stand before those of the second and the
  // comparison would fail.
  services.Clear();
  auto fremd = testing::leererPlan();
  ASSERT_TRUE(ImportESTATStandard(*fremd, fixturePath("fremd/estat-standard-fremd.xml")));
  EXPECT_EQ(meldungen(), erwartet);
  EXPECT_EQ(testing::planBytes(*fremd), testing::planBytes(*original));
}

TEST_F(EstatImport, TheCorrectionPackageRenumbersBookingsAndReductions) {
  auto p = testing::leererPlan();
  // The correction only makes sense on top of the standard package, which creates the entries 77
  // and 90 that become 1077 and 1090 here.
  ASSERT_TRUE(ImportESTATStandard(*p, fixturePath("estat/standard.xml")));
  services.Clear();
  ASSERT_TRUE(ImportESTATKorrektur(*p, fixturePath("estat/korrektur.xml")));
  EXPECT_EQ(meldungen(), std::vector<std::string>{
                             "Die Wertetabelle \"SVN_KORREKTUR\" mit 3 Einträgen importiert."});
  TLehrer* mei = p->Lehrer().FindByIDExtern(801);
  EXPECT_TRUE(mei->FindSollEintragByID(1077));
  EXPECT_TRUE(mei->FindSollEintragByID(1090));
  // An entry with id 5 must not turn up for this teacher: the correction changes ids of existing
  // entries and adds none here.
  EXPECT_FALSE(mei->FindSollEintragByID(5));
}

// Writes the XML as the single entry of a package and returns its path. The path is the same for
// each call in one folder, and ZIP_TRUNCATE makes a later package replace the earlier one. libzip
// does not copy the buffer and reads it in zip_close, so xml has to stay alive until then; the
// reference parameter guarantees that for temporaries as well.
std::string packeEstat(const TempDir& dir, const std::string& xml) {
  const std::string path = dir / "Paket.ese";
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  zip_source_t* src = zip_source_buffer(z, xml.data(), xml.size(), 0);
  zip_file_add(z, "Werte.xml", src, ZIP_FL_ENC_RAW);
  zip_close(z);
  return path;
}

TEST_F(EstatImport, ZippedPackagesGoThroughTheDispatch) {
  TempDir dir;
  auto p = testing::leererPlan();
  // The order matters: both runs work on one plan, and type 4 corrects what type 3 has just
  // created.
  for (int typ : {3, 4}) {
    const char* name = typ == 3 ? "estat/standard.xml" : "estat/korrektur.xml";
    TEntpackErgebnis paket = UnpackPaket(packeEstat(dir, testing::fileBytes(fixturePath(name))));
    ASSERT_TRUE(paket.Erfolg) << paket.Meldung;
    TImportEinstellungen e;
    e.Importtyp = typ;
    // Dateiname names the package the user chose, Entpackt the extracted XML. The job needs both,
    // one for messages and one for reading.
    e.Dateiname = dir / "Paket.ese";
    e.Entpackt = paket.Datei;
    EXPECT_EQ(ImportNachTyp(*p, e), 0);
  }
  EXPECT_TRUE(p->Lehrer().FindByIDExtern(801)->FindSollEintragByID(1077));
}

// The package's private folder goes with the job; a message names the package, never the
// private copy of its entry.
TEST_F(EstatImport, TheUnpackedFolderGoesAfterTheJobAndMessagesNameThePackage) {
  TempDir dir;
  auto p = testing::leererPlan();
  for (const bool gut : {true, false}) {
    // The broken variant is an element that is never closed, so it fails in the XML parser and not
    // while unpacking.
    const std::string xml = gut ? testing::fileBytes(fixturePath("estat/standard.xml")) : "<kaputt>";
    const std::string paket = packeEstat(dir, xml);
    TImportEinstellungen e;
    e.Importtyp = 3;
    e.Dateiname = paket;
    std::string meldung;
    // This has to succeed for the broken content too: the form only unpacks, and the XML is first
    // parsed when the job runs.
    ASSERT_TRUE(TImportForm(e).Uebernehmen(e, meldung)) << meldung;
    ASSERT_TRUE(e.EntpacktOrdner);
    // The path is copied now because the job empties EntpacktOrdner, after which it could no
    // longer be asked for.
    const std::string ordner = e.EntpacktOrdner->Pfad();
    ASSERT_TRUE(std::filesystem::exists(ordner));
    services.Clear();
    // One comparison serves both passes: the sound package must give ieFertig, the broken one any
    // other result.
    EXPECT_EQ(ImportNachTyp(*p, e) == ieFertig, gut);
    EXPECT_FALSE(std::filesystem::exists(ordner)) << gut;
    EXPECT_FALSE(e.EntpacktOrdner);
    if (!gut) {
      const auto boxen = services.MessageBoxes();
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_NE(boxen[0].text.find("\"" + paket + "\" ist keine gültige XML-Datei"), std::string::npos) << boxen[0].text;
      EXPECT_EQ(boxen[0].text.find(ordner), std::string::npos) << boxen[0].text;
      EXPECT_EQ(boxen[0].text.find("Error"), std::string::npos) << boxen[0].text;  // German only
    }
  }
}

// Each cell kind's error names file, table, row and column; the plan stays as it was.
TEST_F(EstatImport, ACellThatDoesNotConvertLeavesThePlanAsItWas) {
  TempDir dir;
  // Column and cell texts are ready-made XML fragments that are pasted into the document below, so
  // they must match in number and order.
  struct Fall { const char* tabelle; const char* spalten; const char* zellen; const char* meldung; };
  // The cases cover an empty required integer, text in a required integer, text in a reference, a
  // decimal with a wrong separator and a date that does not exist, as February has no 31st day.
  // The cells before the faulty one convert, so the message has to name the last column.
  const Fall faelle[] = {
      {"SVN_SD_BILDUNGSGANG", "<column>BDG_BILDUNGSGANG_ID</column>", "<c></c>",
       "Tabelle \"SVN_SD_BILDUNGSGANG\", Zeile 1, Feld \"BDG_BILDUNGSGANG_ID\": \"\" ist leer statt einer ganzen Zahl."},
      {"SVN_SD_BSST_JGSTUFE", "<column>JS_BSST_JGSTUFE_ID</column><column>JS_BB_BSST_BLDG_ID</column><column>JS_JAHRGANGSSTUFE</column>",
       "<c>1</c><c>1</c><c>zehn</c>",
       "Tabelle \"SVN_SD_BSST_JGSTUFE\", Zeile 1, Feld \"JS_JAHRGANGSSTUFE\": \"zehn\" ist keine ganze Zahl."},
      {"SVN_SD_BSST_UKATEGORIE", "<column>UK_BSST_UKATEGORIE_ID</column><column>UK_JS_BSST_JGSTUFE_ID</column>", "<c>1</c><c>x</c>",
       "Tabelle \"SVN_SD_BSST_UKATEGORIE\", Zeile 1, Feld \"UK_JS_BSST_JGSTUFE_ID\": \"x\" ist keine ganze Zahl."},
      {"SVN_DIENSTSTELLE_REDUKTION", "<column>DSR_DIENSTSTELLE_REDUKTION_ID</column><column>DSR_RKT_REDUKTION_ID</column><column>DSR_ANZAHL_STUNDEN_GESAMT</column>",
       "<c>1</c><c>2</c><c>1;5</c>",
       "Tabelle \"SVN_DIENSTSTELLE_REDUKTION\", Zeile 1, Feld \"DSR_ANZAHL_STUNDEN_GESAMT\": \"1;5\" ist keine Zahl."},
      {"SVN_SD_BSST_BLDG", "<column>BB_BSST_BLDG_ID</column><column>BB_BDG_BILDUNGSGANG_ID</column><column>BB_WL_PROFIL_ID</column><column>BB_IST_SCHULVERSUCH</column><column>BB_VON</column>",
       "<c>1</c><c>2</c><c>3</c><c>0</c><c>31.02.2026</c>",
       "Tabelle \"SVN_SD_BSST_BLDG\", Zeile 1, Feld \"BB_VON\": \"31.02.2026\" ist kein Datum (TT.MM.JJJJ)."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.tabelle);
    // A sound table read before the error: its change must not survive.
    const std::string xml = std::string("<x><table name=\"SVN_SCHULSTELLE\"><columns><column>SST_SCHULSTELLEN_ID</column>"
                                        "</columns><rows><row><c>4</c></row></rows></table><table name=\"") +
                            f.tabelle + "\"><columns>" + f.spalten + "</columns><rows><row>" + f.zellen +
                            "</row></rows></table></x>";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import opens it.
    std::ofstream(dir / "w.xml") << xml;
    auto p = testing::leererPlan();
    const auto vorher = testing::planBytes(*p);
    services.Clear();
    EXPECT_FALSE(ImportESTATStandard(*p, dir / "w.xml"));
    EXPECT_EQ(testing::planBytes(*p), vorher);
    auto boxes = services.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Searched for and not compared whole, because the box also names the file, which lies in a
    // different temporary folder on each run.
    EXPECT_NE(boxes[0].text.find(f.meldung), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(dir / "w.xml"), std::string::npos);
  }
}

TEST_F(EstatImport, ControlCharactersNeverEnterNamesAndALineSaysSo) {
  TempDir dir;
  std::ofstream(dir / "w.xml")
      << "<x><table name=\"SVN_LEHRER\"><columns><column>LEH_LEHRER_ID</column><column>LEH_KUERZEL</column>"
         "<column>LEH_NACHNAME</column></columns>\n<rows><row><c>3</c><c>K&#1;LE</c><c>Kle\xC2\x9Fin</c></row></rows>"
         "</table></x>";
  auto p = testing::leererPlan();
  // Removing the characters is a notice, not an error: the import succeeds and the cleaned names
  // are stored.
  ASSERT_TRUE(ImportESTATStandard(*p, dir / "w.xml"));
  ASSERT_EQ(p->Lehrer().Count(), 1);
  EXPECT_EQ(p->Lehrer()[0]->Kuerzel, "KLE");
  EXPECT_EQ(p->Lehrer()[0]->Nachname, "Klein");
  const auto z = meldungen();
  EXPECT_NE(std::find(z.begin(), z.end(), "[Zeile 2]  Feld \"c\": Steuerzeichen entfernt, es gilt \"KLE\"."), z.end());
  EXPECT_NE(std::find(z.begin(), z.end(), "[Zeile 2]  Feld \"c\": Steuerzeichen entfernt, es gilt \"Klein\"."), z.end());
}

TEST_F(EstatImport, AFileOverItsBoundsIsRefusedWhole) {
  TempDir dir;
  std::string xml = "<x><table name=\"SVN_LEHRER\"><columns><column>LEH_LEHRER_ID</column></columns><rows>";
  for (int i = 1; i <= 4000; ++i) xml += fmt::sprintf("<row><c>%d</c></row>", i);
  xml += "</rows></table></x>";
  std::ofstream(dir / "w.xml") << xml;
  auto p = testing::leererPlan();
  const auto vorher = testing::planBytes(*p);
  // The module is used directly because the free function offers no way to lower the memory limit.
  TESTATImportModule m(*p);
  // With the allowance cut to 1 MiB, 4000 tiny rows are enough to exceed it. The limit is hit
  // while the table is being read, so the message can name a row.
  m.SpeicherFreibetrag = size_t(1) << 20;
  EXPECT_FALSE(m.ImportStandard(dir / "w.xml"));
  EXPECT_EQ(testing::planBytes(*p), vorher);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_NE(services.MessageBoxes()[0].text.find("Tabelle \"SVN_LEHRER\", Zeile "), std::string::npos)
      << services.MessageBoxes()[0].text;
  EXPECT_NE(services.MessageBoxes()[0].text.find("MB Arbeitsspeicher"), std::string::npos);
  // A file over 64 MiB is not read at all.
  {
    // Opening for both in and out keeps the existing content. Writing one byte at offset 64 MiB +
    // 1 stretches the file to 64 MiB + 2, that is 67108866 bytes, without producing the data in
    // between. The enclosing block closes the stream before the import looks at the size.
    std::fstream f(dir / "w.xml", std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((64 << 20) + 1);
    f << ' ';
  }
  services.Clear();
  EXPECT_FALSE(ImportESTATStandard(*p, dir / "w.xml"));
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_NE(services.MessageBoxes()[0].text.find(fmt::sprintf("ist mit %zu Bytes größer", size_t((64 << 20) + 2))),
            std::string::npos) << services.MessageBoxes()[0].text;
  EXPECT_EQ(testing::planBytes(*p), vorher);
}

TEST_F(EstatImport, ATableIsFoundDeepInTheDocumentWithoutRecursion) {
  // Deep enough that code using one stack frame per level would risk overflowing the stack, in the
  // parser as well as in the table search.
  const int tiefe = 20000;
  std::string xml;
  for (int i = 0; i < tiefe; ++i) xml += "<n>";
  // The table name is in lower case, the columns sit in an element x and the row in an extra g.
  // The import still has to find them, so neither the case of the name nor these wrapping elements
  // may matter.
  xml += "<table name=\"svn_schulstelle\"><x><column>SST_SCHULSTELLEN_ID</column><column>SST_NAME_OFFIZIELL</column></x>"
         "<rows><g><row><c>4</c><c>Tief</c></row></g></rows></table><table name=\"SVN_LEHRER\"><columns/></table>";
  for (int i = 0; i < tiefe; ++i) xml += "</n>";
  TXmlDatei doc;
  doc.LadenAus(xml, "tief.xml");
  auto p = testing::leererPlan();
  TStatusFenster f(ProgressSettings{});
  // Calling the table step directly with its own status window lets the test read the lines from
  // f.Zeilen and not from the recorded services.
  TESTATImportModule(*p).ImportWerteTabellen(*p, doc, f);
  EXPECT_EQ(p->SchluesselVerzeichnisse().Schulstellen().FindNummer(4)->Bezeichnung, "Tief");
  // A table without rows has none.
  EXPECT_NE(std::find(f.Zeilen.begin(), f.Zeilen.end(),
                      "Die Wertetabelle \"SVN_LEHRER\" mit 0 Einträgen importiert."),
            f.Zeilen.end());
}

}  // namespace
}  // namespace tessera

namespace tessera {
namespace {

// A vocational plan for the statistics records: two classes of one hour table (the second
// with a master class and without school site), a guest class without id, a course shared
// by both classes, two parallel courses of one label in a block, a reduction and a booking.
struct EstatPlan {
  // The plan owns the objects behind the raw pointers below, so they are valid only as long as it
  // lives. Returning the struct moves the unique_ptr and leaves the objects where they are.
  std::unique_ptr<Plan> plan;
  TVeranstaltung *e1, *e2, *e3;
  TLehrerSchluessel* erm;
  TSchluesselEintrag* zweig;
};

// Builds from the bottom up: key entries, ESTAT tables, subjects, hour table, classes, teachers,
// courses and students, since each step refers to objects made before it. Several gaps are
// deliberate, such as missing ids, a missing school site and an incomplete hour table line,
// because the export test expects a warning or an empty field for them. A change here shifts the
// expected file and the expected messages.
EstatPlan estatPlan() {
  EstatPlan r;
  r.plan = testing::leererPlan();
  Plan& p = *r.plan;
  testing::vierStundenRaster(p.Eigenschaft(), zeitlib::EncodeDate(2027, 6, 25), 46);
  TSchluessel& k = p.SchluesselVerzeichnisse();
  TESTATSchluessel& s = p.ESTATSchluessel();
  auto eintrag = [](TSchluesselVerzeichnis& d, int nr, const char* kurz) {
    TSchluesselEintrag* e = d.Append();
    e->Nummer = nr;
    e->Kuerzel = e->Schluessel = kurz;
    return e;
  };
  TSchluesselEintrag* bg = eintrag(k.Bildungsgaenge(), 300, "BG");
  TSchluesselEintrag* pr = eintrag(k.Profile(), 7, "PR");
  TSchluesselEintrag* pf = eintrag(k.Unterrichtskategorien(), 68, "PF");
  TSchluesselEintrag* kl = eintrag(k.Unterrichtsformen(), 42, "KL");
  TSchluesselEintrag* lb = eintrag(k.Lehrbereiche(), 5, "LB");
  TSchluesselEintrag* sst = eintrag(k.Schulstellen(), 9, "1");
  TSchluesselEintrag* dst = eintrag(k.Dienststellen(), 11, "04100");
  TSchluesselEintrag* rg = eintrag(k.SollIstGruende(), 3, "AL");
  r.zweig = eintrag(k.Schulzweige(), -1, "TZ");  // made in the program: minus its node id
  TSchluesselEintrag* typ = eintrag(s.Schultypen, 65, "BS");
  TSchluesselEintrag* uf = eintrag(s.Faecherschluessel, 100, "D");
  // The ESTAT records form a chain: subject 4000 points to category 3000, that to grade 2000 and
  // that to course of education 1000. Key 300, profile 7 and grade 10 are repeated in the hour
  // table below, which lets the export get from a class to these numbers.
  TBS_Bildungsgang* b = s.Bildungsgaenge.Append();
  b->Nummer = 1000;
  b->SetBildungsgangSchluessel(bg);
  b->SetProfil(pr);
  TBS_Jahrgangsstufe* j = s.Jahrgangsstufen.Append();
  j->Nummer = 2000;
  j->SetBildungsgang(b);
  j->Jahrgangsstufe = 10;
  TBS_Unterrichtskategorie* kat = s.Kategorien.Append();
  kat->Nummer = 3000;
  kat->SetJahrgangsstufe(j);
  kat->SetKategorieSchluessel(pf);
  kat->SetUnterrichtsform(kl);
  TBS_Unterrichtsfach* u = s.Faecher.Append();
  u->Nummer = 4000;
  u->SetKategorie(kat);
  u->SetFachSchluessel(uf);
  TDienststellenReduktion* dr = s.Reduktionen.Append();
  dr->Nummer = 50;

  auto fach = [&p](int id, const char* kurz) {
    TFach* f = p.Faecher().AddNew();
    f->ID = id;
    f->Kuerzel = kurz;
    return f;
  };
  TFach* d = fach(21, "D");
  TFach* m = fach(22, "M");
  TFach* en = fach(23, "E");
  // Without an id this subject yields a warning and no ESTAT1 row. The four rows are therefore the
  // subjects D and M for each of the two classes.
  TFach* x = fach(-1, "X");

  TStundentafel* t = p.Stundentafeln().AddNew();
  t->Kuerzel = "BS10";
  t->SetBildungsgang(bg);
  t->SetProfil(pr);
  t->Stufe = 10;
  TStundentafelEintrag* ld = t->AddEintragWerte(d, nullptr, 2.5, 0, 1, "");
  ld->SetUnterrichtskategorie(pf);
  ld->SetUnterrichtsform(kl);
  ld->SetLehrbereich(lb);
  ld->SetStundentafelfach(uf);
  // This line gets no teaching form and no hour table subject. The export warns about it but still
  // writes the row, with those two fields empty. The 1.25 hours appear as 1,3, since ESTAT1 keeps
  // one decimal.
  TStundentafelEintrag* lm = t->AddEintragWerte(m, nullptr, 1.25, 0, 1, "");
  lm->SetUnterrichtskategorie(pf);
  lm->SetLehrbereich(lb);
  lm->Kennzeichen = true;
  t->AddEintragWerte(x, nullptr, 1, 0, 1, "");

  auto klasse = [&p, t](int id, const char* kurz) {
    TKlasse* c = p.Klassen().AddNew();
    c->ID = id;
    c->Kuerzel = kurz;
    c->SetStundentafel(t);
    return c;
  };
  TKlasse* a = klasse(31, "BS10a");
  a->SetSchulstelle(sst);
  TKlasse* bb = klasse(32, "BS10b");
  // The link to the master class produces the ESTAT7 row 32;31. No school site is set, so the
  // ESTAT2 row of this class has an empty second field and a warning names it.
  bb->SetMasterKlasse(a);
  // A class with id -1 leaves no trace in the file, and its English course further down is missing
  // there as well.
  TKlasse* gast = klasse(-1, "Gast");

  auto lehrer = [&p](int id, const char* kurz) {
    TLehrer* l = p.Lehrer().AddNew();
    l->ID = id;
    l->Kuerzel = kurz;
    return l;
  };
  TLehrer* mei = lehrer(11, "MEI");
  TLehrer* mul = lehrer(12, "MUL");

  // A course may hold several classes. The order of the list is the order in which they are added.
  auto kurs = [&p](TFach* f, std::initializer_list<TKlasse*> klassen, TLehrer* l, int einheiten) {
    TVeranstaltung* v = p.Elementliste().AddVeranstaltung();
    v->SetFach(f);
    for (TKlasse* c : klassen) v->AddKlasse(c);
    v->SetLehrer(l);
    v->SetWochenDauerEinheiten(einheiten);
    return v;
  };
  // Shared by both classes, this course yields one ESTAT2 row for each of them, BS10a_D_1 and
  // BS10b_D_1, under the same course number, but a single ESTAT4 row for its teacher.
  r.e1 = kurs(d, {a, bb}, mei, 2);
  // Two courses of one class and subject in the same block are merged into one ESTAT2 row,
  // BS10a_M_2. Both teachers, 11 and 12, are listed under the number of e2, so the number of e3
  // does not occur in the file.
  TBlock* block = p.Blockliste().AddNew(nullptr, 0);
  r.e2 = kurs(m, {a}, mei, 1);
  r.e2->SetBlock(block);
  r.e3 = kurs(m, {a}, mul, 1);
  r.e3->SetBlock(block);
  kurs(en, {gast}, mul, 1);

  r.erm = p.LehrerSchluessel().AddNew();
  r.erm->Kuerzel = "ERM";
  r.erm->Typ = 3;
  TLehrerSchluessel* v5 = p.LehrerSchluessel().AddNew();
  v5->Kuerzel = "V5";
  // In the ESTAT6 row this key appears as 5, its external id less 1000. Entries with the key ERM,
  // which gets no external id here, go to ESTAT5.
  v5->IDExtern = 1005;
  // No id is set, so the export has to assign one. The hours come out as 1,25 because ESTAT5 keeps
  // two decimals, unlike ESTAT1.
  TLehrerSollEintrag* red = mei->AddSoll(r.erm, "", 1.25);
  red->SetReduktionsgrund(rg);
  red->SetSchulzweig(r.zweig);
  red->SetSchultyp(typ);
  red->SetDienststellenReduktion(dr);
  // Written as 0 in the ESTAT5 row; the other ERM entry, where the flag is left untouched, gets a
  // 1 in that place.
  red->IstDienststellenReduktion = false;
  red->Von = zeitlib::EncodeDate(2026, 8, 1);
  TLehrerSollEintrag* buchung = mul->AddSoll(v5, "", 2.5);
  buchung->ID = 77;
  buchung->SetDienststelle(dst);
  buchung->IstImport = true;
  // The id -7 is already taken, so the entry above that has none receives -8: new ids continue
  // below the lowest one present.
  mul->AddSoll(r.erm, "", 3)->ID = -7;

  TSchueler* anna = a->Schueler.AddNew();
  anna->ID = 501;
  anna->Nachname = "Schüler";
  anna->Vorname = "Anna";
  auto wahl = [](TSchueler* s, TFach* f, int nr) { TKurswahl* w = s->Kurswahlen.AddNew(); w->SetFach(f); w->Kursnummer = nr; };
  // Course number -1 means none and leaves the field empty, while 2 is written as it is. English
  // is not in the hour table, so it is skipped with a warning. The second D draws a warning too
  // but is still written, which gives three rows for this student.
  wahl(anna, d, -1);
  wahl(anna, m, 2);
  wahl(anna, en, -1);
  wahl(anna, d, -1);
  TSchueler* ben = bb->Schueler.AddNew();
  ben->ID = 502;
  ben->Nachname = "Berg";
  wahl(ben, d, 1);
  return r;
}

TEST_F(EstatImport, TheEstatFileOfAVocationalPlanByteForByte) {
  EstatPlan r = estatPlan();
  TempDir dir;
  bool geaendert = false;
  ASSERT_EQ(ExportESTAT(*r.plan, dir / "estat.txt", &geaendert), 0);
  EXPECT_TRUE(geaendert);
  // Node ids depend on the order in which the plan was built, so the expected text computes these
  // numbers and does not fix them. The minus mirrors the sign used in the file.
  auto L = [](TNode* n) { return std::to_string(-n->ID()); };
  const std::string erm = L(r.erm), zweig = L(r.zweig);
  // Rows end in CR LF and decimals use a comma. Negative numbers are ids assigned by the export,
  // positive ones come from the plan. Only the M row of BS10b ends in 0, the case for which the
  // messages report that no course exists.
  const std::string erwartet =
      "ESTAT1;31;1000;-2;100;3000;42;68;2000;5;D;21;2,5;;;1\r\n"
      "ESTAT1;31;1000;-3;;3000;;68;2000;5;M;22;1,3;1000;1;1\r\n"
      "ESTAT1;32;1000;-4;100;3000;42;68;2000;5;D;21;2,5;;;1\r\n"
      "ESTAT1;32;1000;-5;;3000;;68;2000;5;M;22;1,3;999;1;0\r\n"
      "ESTAT2;" + L(r.e1) + ";9;BS10a_D_1;1;40;2;21;31;11;D\r\n"
      "ESTAT3;-1;31;" + L(r.e1) + ";-2;21\r\n"
      "ESTAT4;-1;11;" + L(r.e1) + "\r\n"
      "ESTAT2;" + L(r.e2) + ";9;BS10a_M_2;1;40;1;22;31;11;M\r\n"
      "ESTAT3;-2;31;" + L(r.e2) + ";-3;22\r\n"
      "ESTAT4;-2;11;" + L(r.e2) + "\r\n"
      "ESTAT4;-3;12;" + L(r.e2) + "\r\n"
      "ESTAT2;" + L(r.e1) + ";;BS10b_D_1;1;40;2;21;32;11;D\r\n"
      "ESTAT3;-3;32;" + L(r.e1) + ";-4;21\r\n"
      "ESTAT5;-8;11;" + erm + ";3;1,25;0;" + zweig + ";01.08.2026;;50;65\r\n"
      "ESTAT6;77;12;04100;5;1;;;2,5\r\n"
      "ESTAT5;-7;12;" + erm + ";;3;1;;;;;\r\n"
      "ESTAT7;-1;32;31\r\n"
      "ESTAT8;501;21;;-2\r\n"
      "ESTAT8;501;22;2;-3\r\n"
      "ESTAT8;501;21;;-2\r\n"
      "ESTAT8;502;21;1;-4\r\n";
  EXPECT_EQ(testing::fileBytes(dir / "estat.txt"), erwartet);
  // Warnings stand before the count of the record type they belong to, so their position is
  // checked along with their text.
  const std::vector<std::string> zeilen = {
      "*** ASD-BW Spezifikation vom 03.2.2006 > 23:10 ***",
      "[Warnung] Stundentafel \"BS10\": Zusatzfächer Zeile \"M\" unvollständig (Fach, "
      "Unterrichtskategorie, Unterrichtsform, Lehrbereich müssen angegeben sein).",
      "[Warnung] Stundentafel \"BS10\": Fach \"X\" hat keine ID.",
      "[Warnung] \"BS10b\" unvollständig (Stundentafel und Schulstelle müssen angegeben sein).",
      "[Warnung] \"BS10b\" hat keine Veranstaltung für das Stundentafel-Fach \"M\".",
      "4 ESTAT1-Zeilen erzeugt.", "3 ESTAT2-Zeilen erzeugt.", "3 ESTAT3-Zeilen erzeugt.",
      "3 ESTAT4-Zeilen erzeugt.", "2 ESTAT5-Zeilen erzeugt.", "1 ESTAT6-Zeilen erzeugt.",
      "1 ESTAT7-Zeilen erzeugt.",
      "[Warnung] \"Schüler, Anna\": Fach \"E\" ist nicht in der Stundentafel des Jahrgangs \"BS10a\" enthalten.",
      "[Warnung] \"Schüler, Anna\": Fach \"D\" doppelt.",
      "4 ESTAT8-Zeilen erzeugt."};
  EXPECT_EQ(meldungen(), zeilen);

  // The ids the first export gave stay: a second export writes the same file.
  ASSERT_EQ(ExportESTAT(*r.plan, dir / "estat2.txt", &geaendert), 0);
  // All ids are present by now, so the second run has nothing to store and reports the plan as
  // unchanged.
  EXPECT_FALSE(geaendert);
  EXPECT_EQ(testing::fileBytes(dir / "estat2.txt"), erwartet);
}

TEST_F(EstatImport, ACancelledEstatExportWritesNothing) {
  EstatPlan r = estatPlan();
  TempDir dir;
  // The cancel comes after two progress steps, in the middle of the work, and the prepared Yes
  // answers the question that follows. The result is -1, and not even a partial file may remain.
  services.AbortAfterSteps(2);
  services.AnswerButton(idYes);
  EXPECT_EQ(ExportESTAT(*r.plan, dir / "estat.txt"), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "estat.txt"));
}

TEST(EstatZahlen, HalvesRoundAwayFromZeroOnTheDecimalValue) {
  struct Fall { double x; int stellen; const char* text; };
  // 1.25 is exact in binary, so rounding half to even would give 1,2; the expected 1,3 and -1,3
  // show rounding away from zero. 2.0001 at two places becomes 2.00, and the trailing zeros are
  // dropped together with the comma.
  const Fall faelle[] = {{2.5, 1, "2,5"}, {1.25, 1, "1,3"}, {1.25, 2, "1,25"}, {3, 1, "3"},
                         {0.05, 1, "0,1"}, {-1.25, 1, "-1,3"}, {2.0001, 2, "2"}};
  for (const Fall& f : faelle) EXPECT_EQ(FormatHoechstens(f.x, f.stellen), f.text) << f.x;
}

}  // namespace
}  // namespace tessera
