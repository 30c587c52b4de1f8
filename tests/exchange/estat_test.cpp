// The Baden-Württemberg value tables and the ESTAT records: the standard and the correction
// package as XML and zipped, every conversion error, and the ESTAT file of a hand-built
// vocational plan byte for byte.
#include <gtest/gtest.h>

#include <zip.h>

#include <fstream>

#include "exchange/datenaustausch.h"
#include "exchange/estatexport.h"
#include "exchange/estatimport.h"
#include "exchange/paket.h"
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

struct EstatImport : ::testing::Test {
  ScriptedUserServices services;
  UserServices* old = nullptr;
  void SetUp() override { old = InstallUserServices(&services); }
  void TearDown() override { InstallUserServices(old); }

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
  TLehrerSchluessel* uv = p->LehrerSchluessel().FindByIDExtern(1007);
  ASSERT_TRUE(uv);
  EXPECT_EQ(uv->Kuerzel, "VUV");
  EXPECT_EQ(uv->Langname, "V Unterrichtsvertretung");
  EXPECT_EQ(uv->GetTypKuerzel(), "#");
  EXPECT_EQ(p->LehrerSchluessel().FindByIDExtern(20)->GetTypKuerzel(), "-");

  EXPECT_EQ(p->Lehrer().Count(), 2);
  EXPECT_EQ(vorhanden->IDExtern, 801);
  EXPECT_EQ(vorhanden->Nachname, "Meier");
  EXPECT_EQ(p->Lehrer().FindByIDExtern(802)->Kuerzel, "802");

  TLehrerSollEintrag* vorgang = vorhanden->FindSollEintragByID(77);
  ASSERT_TRUE(vorgang);
  EXPECT_TRUE(vorgang->IstImport);  // empty VO_IST_IMPORT
  EXPECT_EQ(vorgang->Stunden, 2.25);
  EXPECT_EQ(vorgang->GetSchluessel(), uv);
  EXPECT_EQ(vorgang->GetDienststelle(), k.Dienststellen().FindNummer(11));
  EXPECT_EQ(vorgang->Von, zeitlib::EncodeDate(2026, 8, 1));
  TLehrerSollEintrag* red = vorhanden->FindSollEintragByID(90);
  ASSERT_TRUE(red);
  EXPECT_EQ(red->Stunden, 1.5);
  EXPECT_EQ(red->Bis, LeeresDatum);
  EXPECT_EQ(red->GetSchultyp(), p->ESTATSchluessel().Schultypen.FindNummer(65));
  EXPECT_EQ(red->GetDienststellenReduktion(), p->ESTATSchluessel().Reduktionen.FindNummer(50));

  TESTATSchluessel& s = p->ESTATSchluessel();
  TBS_Bildungsgang* b = s.Bildungsgaenge.FindNummer(1000);
  ASSERT_TRUE(b);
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

TEST_F(EstatImport, TheCorrectionPackageRenumbersBookingsAndReductions) {
  auto p = testing::leererPlan();
  ASSERT_TRUE(ImportESTATStandard(*p, fixturePath("estat/standard.xml")));
  services.Clear();
  ASSERT_TRUE(ImportESTATKorrektur(*p, fixturePath("estat/korrektur.xml")));
  EXPECT_EQ(meldungen(), std::vector<std::string>{
                             "Die Wertetabelle \"SVN_KORREKTUR\" mit 3 Einträgen importiert."});
  TLehrer* mei = p->Lehrer().FindByIDExtern(801);
  EXPECT_TRUE(mei->FindSollEintragByID(1077));
  EXPECT_TRUE(mei->FindSollEintragByID(1090));
  EXPECT_FALSE(mei->FindSollEintragByID(5));
}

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
  for (int typ : {3, 4}) {
    const char* name = typ == 3 ? "estat/standard.xml" : "estat/korrektur.xml";
    TEntpackErgebnis paket = UnpackPaket(packeEstat(dir, testing::fileBytes(fixturePath(name))));
    ASSERT_TRUE(paket.Erfolg) << paket.Meldung;
    TImportEinstellungen e;
    e.Importtyp = typ;
    e.Dateiname = dir / "Paket.ese";
    e.Entpackt = paket.Datei;
    EXPECT_EQ(ImportNachTyp(*p, e), 0);
  }
  EXPECT_TRUE(p->Lehrer().FindByIDExtern(801)->FindSollEintragByID(1077));
}

// Each cell kind's error names file, table, row and column; the plan stays as it was.
TEST_F(EstatImport, ACellThatDoesNotConvertLeavesThePlanAsItWas) {
  TempDir dir;
  struct Fall { const char* tabelle; const char* spalten; const char* zellen; const char* meldung; };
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
    std::ofstream(dir / "w.xml") << xml;
    auto p = testing::leererPlan();
    const auto vorher = testing::planBytes(*p);
    services.Clear();
    EXPECT_FALSE(ImportESTATStandard(*p, dir / "w.xml"));
    EXPECT_EQ(testing::planBytes(*p), vorher);
    auto boxes = services.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(f.meldung), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(dir / "w.xml"), std::string::npos);
  }
}

TEST_F(EstatImport, ATableIsFoundDeepInTheDocumentWithoutRecursion) {
  const int tiefe = 20000;
  std::string xml;
  for (int i = 0; i < tiefe; ++i) xml += "<n>";
  xml += "<table name=\"svn_schulstelle\"><x><column>SST_SCHULSTELLEN_ID</column><column>SST_NAME_OFFIZIELL</column></x>"
         "<rows><g><row><c>4</c><c>Tief</c></row></g></rows></table><table name=\"SVN_LEHRER\"><columns/></table>";
  for (int i = 0; i < tiefe; ++i) xml += "</n>";
  TXmlDatei doc;
  doc.LadenAus(xml, "tief.xml");
  auto p = testing::leererPlan();
  TStatusFenster f(ProgressSettings{});
  TESTATImportModule(*p).ImportWerteTabellen(*p, doc, f);
  EXPECT_EQ(p->SchluesselVerzeichnisse().Schulstellen().FindNummer(4)->Bezeichnung, "Tief");
  // A table without rows has none.
  EXPECT_NE(std::find(f.Zeilen.begin(), f.Zeilen.end(),
                      "Die Wertetabelle \"SVN_LEHRER\" mit 0 Einträgen importiert."),
            f.Zeilen.end());
}

}  // namespace
}  // namespace tessera
