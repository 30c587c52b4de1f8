// The state statistics exports and the data-warehouse records of a small hand-built plan,
// byte for byte, and the edge cases of their rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/datawarehouse.h"
#include "exchange/datenaustausch.h"
#include "exchange/ptdfelder.h"
#include "exchange/statistikbayern.h"
#include "exchange/statistikniedersachsen.h"
#include "exchange/statistiknrw.h"
#include "exchange/terminzellen.h"
#include "exchange/zahltext.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "statistikplan.h"

namespace tessera::testing {
namespace {

// Runs the statistics exports on a small plan and compares the files byte for byte, so a changed
// width, order or rounding shows at once. Tests of whole files call the export function and read
// the bytes back; tests of single rules build the module object, let it produce its rows and look
// at those in memory. The fixture makes a new plan for each test, which may change it through the
// pointers kept beside it. Message boxes and cancelling go through scripted services. The last
// test checks which results the dispatcher reports for several export types.
struct StatistikTest : ::testing::Test {
  TempDir dir;
  ScriptedUserServices services;
  UserServices* old = nullptr;
  StatistikPlan s = statistikPlan();
  void SetUp() override { old = InstallUserServices(&services); }
  void TearDown() override { InstallUserServices(old); }
};

// ---- number texts ----

TEST(Zahltext, PatternsRoundHalvesAwayFromZeroOnTheDecimalValue) {
  struct Fall { double x; int width, decimals; const char* text; };
  // The width only pads: 2.5 becomes " 3", but 123 in width 2 stays whole. 2.675 is stored
  // slightly below that value and must still give 2,68, so rounding goes by the decimal digits and
  // not by the binary number. A tiny negative number that rounds to zero loses its sign.
  const Fall faelle[] = {{2.5, 2, 0, " 3"},      {1.25, 1, 1, "1,3"},   {2.675, 1, 2, "2,68"},
                         {-2.5, 2, 0, "-3"},     {2, 5, 5, "2,00000"},  {123, 2, 0, "123"},
                         {1.0 / 3, 5, 5, "0,33333"}, {-0.0000001, 1, 2, "0,00"}};
  for (const Fall& f : faelle) EXPECT_EQ(FormatFest(f.x, f.width, f.decimals), f.text) << f.x;
  EXPECT_EQ(FloatToStr(2), "2");
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  EXPECT_EQ(FloatToStr(1.0 / 3), "0,333333333333333");
  // Unlike FormatFest, halves go to the even neighbour here: 2.5 gives 2 and 3.5 gives 4.
  const std::pair<double, int64_t> gerade[] = {{2.5, 2}, {3.5, 4}, {333.3, 333}, {-2.5, -2},
                                               {0.0015 * 1000, 2}, {2500, 2500}};
  for (auto [x, n] : gerade) EXPECT_EQ(RundeGerade(x), n) << x;
}

TEST(TerminZellen, FindWhatTheRecordsOwnQueryFinds) {
  // Two plans of different origin, the hand-built one and the fixture plan, so that the comparison
  // does not depend on one shape of data.
  std::vector<std::unique_ptr<Plan>> plaene;
  plaene.push_back(statistikPlan(3).plan);
  plaene.push_back(fixturePlan());
  for (auto& p : plaene) {
    std::vector<TPlanStammdatum*> records;
    for (TKlasse* k : p->Klassen()) records.push_back(k);
    for (TLehrer* t : p->Lehrer()) records.push_back(t);
    int gefunden = 0;
    for (TPlanStammdatum* r : records) {
      // Built once per record and then asked for every slot, while GetTermine of the record itself
      // serves as the reference. Both the return value and the list, including its order, must
      // agree.
      TTerminZellen zellen(*r);
      std::vector<TTermin*> a, b;
      for (int w = 1; w <= 56; ++w)
        for (int d = 1; d <= 7; ++d)
          for (int u = 1; u <= p->Eigenschaft().GetTagesEinheiten(); ++u) {
            bool x = r->GetTermine(d, u, w, false, nullptr, a);
            EXPECT_EQ(zellen.GetTermine(d, u, w, b), x);
            EXPECT_EQ(a, b) << r->Kuerzel << " " << w << " " << d << " " << u;
            gefunden += static_cast<int>(a.size());
          }
    }
    // Without this the test would also pass if both sides found nothing anywhere.
    EXPECT_GT(gefunden, 0);
  }
}

// ---- North Rhine-Westphalia ----

TEST_F(StatistikTest, NRWSchildWritesBothPipeFiles) {
  std::string kurse = dir / "Kurse.dat";
  // Only the first path is passed in; the file for the additional teachers appears beside it, with
  // its name formed from the first.
  EXPECT_EQ(ExportStatistikNRW(*s.plan, kurse, 2026, 1), 0);
  // A lesson of whole classes gives a line per class, named by the class and marked J: mathematics
  // of 10a and 10b stands twice. A course carries a composed name such as d1_12_GK_GK_MEI and
  // leaves the last field empty. The byte DC is the Ü of Windows-1252.
  EXPECT_EQ(fileBytes(kurse),
            "KursBez|Jahr|Abschnitt|Jahrgang|Fach|Kursart|Wochenstd.|Wochenstd. KL|Kursleiter|"
            "Klassenunterricht\r\n"
            "10a|2026|1||D||3||MEI|J\r\n"
            "10a|2026|1||M||2||M\xdcL|J\r\n"
            "10b|2026|1||M||2||M\xdcL|J\r\n"
            "d1_12_GK_GK_MEI|2026|1||D||3||MEI|\r\n"
            "e1_12_GK_GK_M\xdcL|2026|1||E||3||M\xdcL|\r\n"
            "12|2026|1||E|EWF|2||M\xdcL|J\r\n"
            "Abendschule1|2026|1||E||1||MEI|J\r\n");
  // The additional teacher, whose role is written in lower case, stands only here.
  EXPECT_EQ(fileBytes(dir / "KurseLehrkraefte.dat"),
            "KursBez|Jahr|Abschnitt|Lehrkraft|Wochenstd\r\n"
            "m2_12_GK_GK_M\xdcL|2026|1|M\xdcL|2\r\n");
}

TEST_F(StatistikTest, NRWSchildWritesOneLineForEqualDisplayTexts) {
  // A second German lesson for 10a, which adds no line of its own.
  TVeranstaltung* noch = s.plan->Elementliste().AddVeranstaltung();
  noch->AddKlasse(s.k10a);
  noch->SetFach(s.d);
  noch->SetUnterrichtsart(s.plan->SchluesselVerzeichnisse().GetUnterrichtsartKurs());
  TStatistikNRWModul m(*s.plan, 2026, 1);
  m.Erzeugen();
  // The header and the same seven lines as in the whole file above.
  EXPECT_EQ(m.Kurse.Zeilen().size(), 8u);
  s.zusatz->Lehrerrolle = "Lehrer";
  // Runs again on the same module, so it has to start from empty lists: nine is the header, the
  // seven lines and the course that the changed role moves over from the other file.
  m.Erzeugen();
  EXPECT_EQ(m.Kurse.Zeilen().size(), 9u);
  EXPECT_EQ(m.Lehrkraefte.Zeilen().size(), 1u);  // the header alone
}

TEST_F(StatistikTest, NRWSchildFilesAreWrittenTogetherOrNotAtAll) {
  std::string kurse = dir / "Kurse.dat";
  // A folder with the name of the second file makes writing that one fail, while the first could
  // be written. The old content of the first must survive.
  std::filesystem::create_directory(dir / "KurseLehrkraefte.dat");  // cannot be replaced
  WriteTextFileLines(kurse, {"alt"}, TCodePage::Windows1252);
  EXPECT_THROW(ExportStatistikNRW(*s.plan, kurse, 2026, 1), EFCreateError);
  EXPECT_EQ(fileBytes(kurse), "alt\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "KurseLehrkraefte.dat"));
  // Exactly the old file and the folder are left, so the failed export leaves no temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()), 2);
}

TEST_F(StatistikTest, NRW2004WritesTheGeneralAndTheVocationalLayout) {
  // Each class's line once, named by the class whose hours it carries; a block's courses
  // follow each other; a name longer than its field is cut.
  const char* abs =
      "10a    3D   MEI 25     .\r\n"
      "10a    2M   M\xdcL 0      .\r\n"
      "10b    2M   M\xdcL 0      .\r\n"
      "12     3D   MEI 0      .\r\n"
      "12     3E   M\xdcL 0      .\r\n"
      "12     2E   M\xdcL 0      .\r\n"
      "12     2m2  M\xdcL 0      .\r\n"
      "Aben   1E   MEI 0      .\r\n";
  // The class field is wider here: "Abendschule1" keeps six characters, against four in the other
  // layout.
  const char* bbs =
      "10a       3D   MEI 25    .\r\n"
      "10a       2M   M\xdcL 0     .\r\n"
      "10b       2M   M\xdcL 0     .\r\n"
      "12        3D   MEI 0     .\r\n"
      "12        3E   M\xdcL 0     .\r\n"
      "12        2E   M\xdcL 0     .\r\n"
      "12        2m2  M\xdcL 0     .\r\n"
      "Abends    1E   MEI 0     .\r\n";
  // The number picks the layout: 1 the one with the short class field, 0 the one with the long.
  EXPECT_EQ(ExportStatistikNRW2004(*s.plan, 1, dir / "abs.txt"), 0);
  EXPECT_EQ(ExportStatistikNRW2004(*s.plan, 0, dir / "bbs.txt"), 0);
  EXPECT_EQ(fileBytes(dir / "abs.txt"), abs);
  EXPECT_EQ(fileBytes(dir / "bbs.txt"), bbs);
}

TEST_F(StatistikTest, NRW2004CutsHoursToTheirWidth) {
  // The hours field has two places, so of 123 only "12" remains. Cutting keeps the subject and
  // everything after it in their columns.
  s.deutsch->SetWochenDauerRec(TDauer{123, 0});
  TStatistikNRWModul2004 m(*s.plan, 1);
  m.Erzeugen();
  // Guards the access to the first row, which already holds data, as this format has no header.
  ASSERT_FALSE(m.Datei.Zeilen().empty());
  EXPECT_EQ(m.Datei.Zeilen()[0], "10a   12D   MEI 25     .");
}

// ---- Lower Saxony ----

TEST_F(StatistikTest, NiedersachsenWritesFiftyThreeCharactersInTheOemCodePage) {
  // The number passed in as text opens each line and is padded to five characters.
  EXPECT_EQ(ExportStatistikNiedersachsen(*s.plan, "111", dir / "ns.txt"), 0);
  // Hours are in thousandths, so 3000 means 3 hours. The class field takes ten characters, which
  // leaves "Abendschul" directly before the next digit. The Ü is the byte 9A in code page 850,
  // where Windows-1252 has DC.
  EXPECT_EQ(fileBytes(dir / "ns.txt"),
            "111  10a       0  KLD 4000  3000  0     3000  MEI    \r\n"
            "111  10a       0  KL  2000  2000  0     2000  M\x9aL    \r\n"
            "111  10b       1  KL  2000  2000  0     2000  M\x9aL    \r\n"
            "111  12        2  KUD 3000  3000  0     3000  MEI  GK\r\n"
            // The block's second course shares the class with the first.
            "111  12        2  KUE 0     0     0     3000  M\x9aL  GK\r\n"
            // An earlier course of the class has the subject: no target.
            "111  12        2  KUE 0     2000  0     2000  M\x9aL    \r\n"
            "111  12        2  KU  2000  2000  0     2000  M\x9aL  GK\r\n"
            "111  Abendschul3  KLE 1000  1000  0     1000  MEI    \r\n");
}

TEST(Niedersachsen, ThousandthsOfHours) {
  // Halves go to the even number: 0.0005 is 0.5 thousandths and gives 0, while 0.0015 is 1.5 and
  // gives 2.
  const std::pair<double, const char*> faelle[] = {
      {2.5, "2500"}, {0.3333, "333"}, {0.0005, "0"}, {0.0015, "2"}, {0, "0"}, {12, "12000"}};
  for (auto [h, text] : faelle) EXPECT_EQ(NiedersachsenTausendstel(h), text) << h;
}

// A value the file's code page cannot hold stops the export; the old file stays.
TEST_F(StatistikTest, ExportsRefuseWhatTheCodePageCannotHold) {
  // The Ł exists neither in code page 850 nor in Windows-1252, so one teacher's short name is
  // enough to stop each of the exports below.
  s.mul->Kuerzel = "ŁUK";
  const std::string f = dir / "alt.txt";
  // The calls are wrapped because the exports take different parameters; zeichensatz is the code
  // page name that the message has to contain.
  struct Fall { const char* name; std::function<void()> run; const char* zeichensatz; };
  const Fall faelle[] = {
      {"Niedersachsen", [&] { ExportStatistikNiedersachsen(*s.plan, "1", f); }, "OEM 850"},
      {"NRW", [&] { ExportStatistikNRW(*s.plan, f, 2026, 1); }, "Windows-1252"},
      {"NRW 2004", [&] { ExportStatistikNRW2004(*s.plan, 1, f); }, "Windows-1252"},
      {"Bayern", [&] { ExportStatistikBayern(*s.plan, 0, "", f); }, "Windows-1252"},
      {"Data-Warehouse", [&] { ExportDataWarehouse(*s.plan, f); }, "Windows-1252"},
  };
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so that the check at the end speaks for this export alone.
    WriteTextFileLines(f, {"alt"}, TCodePage::Windows1252);
    try {
      c.run();
      // Reached only if the export returned without an exception, which would mean that it
      // accepted the character.
      ADD_FAILURE() << "not refused";
    } catch (const ptd::EExportFehler& e) {
      std::string text = e.what();
      EXPECT_NE(text.find("ŁUK"), std::string::npos) << text;
      EXPECT_NE(text.find(c.zeichensatz), std::string::npos) << text;
    }
    EXPECT_EQ(fileBytes(f), "alt\r\n");
  }
  // Umlauts that the code page holds pass.
  s.mul->Kuerzel = "ÄÖÜ";
  TStatistikNiedersachsenModul m(*s.plan, "1");
  m.Erzeugen();
  ASSERT_GT(m.Datei.Zeilen().size(), 1u);
  // The teacher starts at offset 46 and takes five characters: 5 for the number, 10 for the class,
  // 3 for the digit and its gap, 4 for type and subject, and four hour fields of 6 make 46. The
  // three umlauts are one byte each, followed by two blanks.
  EXPECT_EQ(m.Datei.Zeilen()[1].substr(46, 5), "\x8e\x99\x9a  ");
}

// ---- Bavaria ----

TEST_F(StatistikTest, BayernRowsMergeWeeksHoursAndBlocks) {
  // Replaces the plan together with the pointers into it. The 38 comes back as the last field of
  // each row, where the default plan gives 1.
  s = statistikPlan(38);
  EXPECT_EQ(ExportStatistikBayern(*s.plan, 0, "", dir / "by.txt"), 0);
  // The double lesson counts once a week; the two days of German join by hours; the
  // classes of one lesson and the courses of a block share their slot and group.
  EXPECT_EQ(fileBytes(dir / "by.txt"),
            "\"1\",\"10a\",\"D\",\"MEI\",\"3\",\"\",\"R1\",\"\",\"10\",\"111\",\"\",\"\",\"38\"\r\n"
            "\"2\",\"10a\",\"M\",\"M\xdcL\",\"1\",\"a\",\"R2\",\"\",\"10\",\"111\",\"\",\"\",\"38\"\r\n"
            "\"3\",\"10b\",\"M\",\"M\xdcL\",\"1\",\"a\",\"R2\",\"\",\"10\",\"111\",\"\",\"\",\"38\"\r\n"
            "\"4\",\"12\",\"D\",\"MEI\",\"1\",\"b\",\"R2\",\"\",\"12\",\"222\",\"\",\"\",\"38\"\r\n"
            "\"5\",\"12\",\"E\",\"M\xdcL\",\"1\",\"b\",\"R3\",\"\",\"12\",\"222\",\"\",\"\",\"38\"\r\n");
}

TEST_F(StatistikTest, BayernEdgeCases) {
  // Calls the steps one by one on a new module, so rows from before a change to the plan cannot
  // mix with later ones. The order matters: each step works on the rows that the previous ones
  // left in m, and Schreiben turns the result into text.
  auto zeilen = [](Plan& p, const std::string& schule) {
    TStatistikBayernmodul m(p, schule);
    m.Sammeln(nullptr);
    m.ZusammenfassenWochen();
    m.BloeckeVerbinden();
    m.ZusammenfassenStunden();
    m.GruppenNummerieren();
    m.Schreiben();
    return m.Datei.Zeilen();
  };
  // With the school number only the classes of that school.
  auto z = zeilen(*s.plan, "222");
  ASSERT_EQ(z.size(), 2u);
  // Numbering starts at 1 for the rows that remain, although class 12 comes fourth in the full
  // export.
  EXPECT_EQ(z[0].substr(0, 10), "\"1\",\"12\",\"");
  // An appointment without teacher gives no row.
  s.musik->GetTermin(0)->SetLehrer(nullptr);
  // Five rows less the two that the shared lesson gave, one for 10a and one for 10b.
  EXPECT_EQ(zeilen(*s.plan, "").size(), 3u);
  // Hours with a point; a quote inside a value is doubled.
  s.plan->Eigenschaft().MinutenProAnzeigeStd = 30;
  // German in 10a has three lessons of 45 minutes. Divided by display hours of 30 minutes that is
  // 135 / 30 = 4.5, which needs one decimal place.
  s.plan->Eigenschaft().Nachkommastellen = 1;
  s.k10a->Kuerzel = "10\"a";
  z = zeilen(*s.plan, "");
  EXPECT_EQ(z[0], "\"1\",\"10\"\"a\",\"D\",\"MEI\",\"4.5\",\"\",\"R1\",\"\",\"10\",\"111\",\"\",\"\",\"1\"");
}

TEST(Bayern, GroupCodesTakeALetterForTheFirstDigit) {
  // Group 0 stands for no group and gives an empty code. Otherwise only the first digit turns into
  // a letter: 12 becomes a2 and 25 becomes b5.
  const std::pair<int, const char*> faelle[] = {{0, ""}, {1, "a"}, {2, "b"}, {9, "i"},
                                                {10, "a0"}, {12, "a2"}, {25, "b5"}};
  for (auto [g, code] : faelle) EXPECT_EQ(BayernGruppenCode(g), code) << g;
}

TEST_F(StatistikTest, BayernCancelConfirmedWritesNoFile) {
  // The request to cancel arrives at the first step, and the yes confirms it.
  services.AbortAfterSteps(1);
  services.AnswerButton(idYes);
  // Cancelling returns -1, distinct from the 0 of a finished export.
  EXPECT_EQ(ExportStatistikBayern(*s.plan, 0, "", dir / "by.txt"), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "by.txt"));
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, "Möchten Sie die Konvertierung wirklich abbrechen?");
  // The same plan once more, now through the dispatcher. The lambda fills in the settings on the
  // spot and is called at once.
  EXPECT_EQ(ExportNachTyp(*s.plan, [&] {
              TExportEinstellungen e;
              e.Exporttyp = 8;
              e.Dateiname = dir / "by.txt";
              return e;
            }()),
            0);  // unscripted: the cautious No lets the export run
}

// ---- data warehouse ----

TEST_F(StatistikTest, DataWarehouseRecordsOfTheHandBuiltPlan) {
  // Reports success as true, unlike the state exports, which return 0.
  EXPECT_TRUE(ExportDataWarehouse(*s.plan, dir / "Transfer.txt"));
  // The hours in D2 count a block once: class 12 has 3 for the block of German and English, then 2
  // and 2, which makes 7 and not 10. In D3 the double lesson is two times 45 minutes and a break
  // of 15, so 105 minutes, and 105 / 45 gives 2,33333.
  EXPECT_EQ(fileBytes(dir / "Transfer.txt"),
            "D1;11;MEI;Meier;Anna\r\n"
            "D1;12;M\xdcL;M\xfcller;J\xf6rg\r\n"
            "D2;1;10a;5,00000;\r\n"
            "D2;2;10b;2,00000;\r\n"
            "D2;3;12;7,00000;\r\n"
            "D2;4;Abendschule1;1,00000;\r\n"
            "D3;20260810;08:00;1,00000;45;1;11;D;D;Kurs;;0;\r\n"
            // A double lesson at both of its units, with its whole length (and the break).
            "D3;20260811;08:45;2,33333;105;1;11;D;D;Kurs;;0;\r\n"
            "D3;20260811;09:45;2,33333;105;1;11;D;D;Kurs;;0;\r\n"
            "D3;20260812;08:00;1,00000;45;1;12;M;;Kurs;;0;\r\n"
            "D3;20260812;08:00;1,00000;45;2;12;M;;Kurs;;0;\r\n"
            "D3;20260813;08:00;1,00000;45;3;11;D;D;GK;;1;\r\n"
            "D3;20260813;08:00;1,00000;45;3;12;E;E;GK;;1;\r\n"
            "D4;3;11;D;D;GK;;1;0,00000;0,00000;3,00000;3,00000;2;1;;;\r\n"
            "D4;3;12;E;E;GK;;1;0,00000;0,00000;3,00000;3,00000;3;1;;;\r\n"
            "D4;1;12;M;;Kurs;;0;0,00000;0,00000;2,00000;2,00000;4;4;;;\r\n"
            "D4;2;12;M;;Kurs;;0;0,00000;0,00000;2,00000;2,00000;4;4;;;\r\n"
            "D4;1;11;D;D;Kurs;;0;4,00000;0,50000;3,00000;3,00000;5;5;\"laut Erlass\";;\r\n"
            "D4;3;12;E;E;EWF;;0;0,00000;0,00000;2,00000;2,00000;6;6;;;\r\n"
            "D4;3;12;M;;GK;;2;0,00000;0,00000;2,00000;2,00000;7;7;;;\r\n"
            "D4;4;11;E;E;Kurs;;0;0,00000;0,00000;1,00000;1,00000;8;8;;/N;\r\n"
            "D5;11;MEI;0;ERM;-;1,5;\"Beratung; Sch\xfcler\"\r\n"
            "D6;1;11;D;D;Kurs;;0;4,00000;0,50000;3,00000;3,00000;1;;\"laut Erlass\";;;;25;\r\n"
            "D6;3;11;D;D;GK;;1;0,00000;0,00000;3,00000;3,00000;10002;\"GK 1\";;;;;;\r\n"
            "D6;3;12;E;E;GK;;1;0,00000;0,00000;3,00000;3,00000;10003;\"GK 1\";;;;;;\r\n"
            "D6;3;12;E;E;EWF;;0;0,00000;0,00000;2,00000;2,00000;2;;;;;;;\r\n"
            "D6;3;12;M;;GK;;2;0,00000;0,00000;2,00000;2,00000;3;;;;;;;\r\n"
            "D6;1;12;M;;Kurs;;0;0,00000;0,00000;2,00000;2,00000;4;;;;;;;\r\n"
            "D6;2;12;M;;Kurs;;0;0,00000;0,00000;2,00000;2,00000;5;;;;;;;\r\n"
            // The hour-table entry of English in 10a has no course.
            "D6;1;;E;E;Kurs;;;2,00000;0,00000;0,00000;0,00000;6;;;;\r\n");
}

TEST_F(StatistikTest, DataWarehouseEdgeCases) {
  // Joins the two-character codes of the records, for example "D1D1D2". As each code is a letter
  // and a digit, a search can match only where a record begins.
  auto codes = [](Plan& p) {
    std::string out;
    for (const std::string& l : TDataWarehouseModul(p).Zeilen()) out += l.substr(0, 2);
    return out;
  };
  // Two courses of one block with the same teacher in overlapping weeks share their row.
  s.gkE->SetLehrer(s.mei);
  auto z = TDataWarehouseModul(*s.plan).Zeilen();
  // Index 13 is the first D4 record, after two D1, four D2 and seven D3. Both courses of the block
  // now carry the same pair 1;1, where they had 2;1 and 3;1 with different teachers.
  EXPECT_EQ(z[13].substr(0, 6), "D4;3;1");
  EXPECT_NE(z[13].find(";1;1;;;"), std::string::npos) << z[13];
  EXPECT_NE(z[14].find(";1;1;;;"), std::string::npos) << z[14];
  // An integrated class contributes no rows of its own; its courses carry the other's ID.
  s.k10a->SetIntegrKlasse(s.abend);
  z = TDataWarehouseModul(*s.plan).Zeilen();
  int abendD4 = 0;
  for (const std::string& l : z)
    if (l.rfind("D4;4;", 0) == 0) ++abendD4;
  EXPECT_EQ(abendD4, 0);
  // The English course of the evening class is looked for under class 1, that is 10a. Together
  // with the zero above this shows that the row moved and was not lost.
  bool alsZehnA = false;
  for (const std::string& l : z) alsZehnA |= l.rfind("D4;1;11;E;E;Kurs;", 0) == 0;
  EXPECT_TRUE(alsZehnA);
  // Without teachers: no D1 and no D5, the rest still.
  auto leer = statistikPlan();
  // Deletes the first teacher until none is left. This uses a new plan, because the one in the
  // fixture has been changed by the cases above.
  while (leer.plan->Lehrer().Count() > 0)
    leer.plan->Lehrer().DeleteStammdatum(leer.plan->Lehrer()[0]);
  std::string c = codes(*leer.plan);
  EXPECT_EQ(c.find("D1"), std::string::npos);
  EXPECT_EQ(c.find("D5"), std::string::npos);
  for (const char* code : {"D2", "D3", "D4", "D6"}) EXPECT_NE(c.find(code), std::string::npos);
}

// ---- the dialogs' dispatch ----

TEST_F(StatistikTest, ExportResultsByType) {
  struct Fall { int typ; const char* text; };
  // Pairs an export type with the text the user sees at the end; types 10 and 13 are expected to
  // fail on this plan.
  const Fall faelle[] = {{4, "Export erfolgreich abgeschlossen."},
                         {7, "Export erfolgreich abgeschlossen."},
                         {9, "Export erfolgreich abgeschlossen."},
                         // No key ring for the state database: not encrypted is not done.
                         {10, "Datei konnte nicht fehlerfrei erstellt werden. "},
                         {11, "Export erfolgreich abgeschlossen."},
                         {13, "Datei konnte nicht fehlerfrei erstellt werden. "}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typ);
    services.Clear();
    TExportEinstellungen e;
    e.Exporttyp = f.typ;
    e.Dateiname = dir / "aus.txt";
    // Takes the same way as the dialog: the result of the export goes straight to the function
    // that shows it, and one box must come out of the two calls.
    ZeigeExportErgebnis(ExportNachTyp(*s.plan, e), e.Dateiname);
    ASSERT_EQ(services.MessageBoxes().size(), 1u);
    EXPECT_EQ(services.MessageBoxes()[0].text, f.text);
  }
  // A file that cannot be written is reported once, by its own message.
  services.Clear();
  TExportEinstellungen e;
  e.Exporttyp = 12;
  // The folder does not exist, so the file cannot be created. The export shows its own message
  // with the path, and ZeigeExportErgebnis must not add a second one.
  e.Dateiname = dir / "fehlt/aus.txt";
  ZeigeExportErgebnis(ExportNachTyp(*s.plan, e), e.Dateiname);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_NE(services.MessageBoxes()[0].text.find("fehlt/aus.txt"), std::string::npos);
}

}  // namespace
}  // namespace tessera::testing
