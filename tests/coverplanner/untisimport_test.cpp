// The Untis conversion: fixed columns to transfer records, record by record, the placement
// groups over the rows, and the import of the result into a plan.
#include "coverplanner/untisimport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/printf.h>

#include "coverplanner/vertretungsrahmen.h"
#include "foundation/core/errors.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "foundation/tempdir.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"

namespace tessera::coverdesk {
namespace {

// A line of the DOS edition: the tag, then each text at its column (from 1), in code page 850.
std::string Z(const char* tag, std::initializer_list<std::pair<size_t, std::string>> felder) {
  std::string z = tag;
  for (const auto& [spalte, wert] : felder) {
    const std::string oem = text::toCp850(wert).value();
    if (z.size() < spalte - 1) z.resize(spalte - 1, ' ');
    z.replace(spalte - 1, oem.size(), oem);
  }
  return z;
}

using Zeilen = std::vector<std::string>;

const Zeilen Stammdaten = {
    Z("B3", {{3, " 5"}, {5, "08"}}),
    Z("M0", {{3, "SI"}, {8, "Sek I"}}),
    Z("F0", {{3, "M"}, {8, "Mathematik"}, {26, "xx"}}),
    Z("K0", {{3, "5a"}, {8, "Klasse"}, {26, "SCH"}}),
    Z("K1", {{22, "Bäu"}}),
    Z("L0", {{3, "MUE"}, {8, "Müller"}, {26, "Dr."}}),
    Z("L1", {{14, "3"}, {22, "SI"}}),
    Z("R0", {{3, "101"}, {8, "Raum;"}}),
    Z("R1", {{11, "030"}, {22, "SI"}}),
};

TEST(UntisTest, MasterDataBecomeTheirRecordsInKindOrder) {
  EXPECT_EQ(UntisZuTransfer(Stammdaten), (Zeilen{
                                             "U0;;;;8;1;1;5;45;",
                                             "A1;;SI;\"Sek I\"",
                                             "R1;;101;Raum;SI;30",
                                             "F1;;M;Mathematik",
                                             "L1;;MUE;Müller;;;SI;3;;;Dr.",
                                             "K1;;5a;Klasse;Bäu;;SCH",
                                         }));
}

TEST(UntisTest, TagsContinuationsAndSkippedLines) {
  struct Fall {
    const char* name;
    Zeilen zeilen;
    Zeilen erwartet;
  } faelle[] = {
      {"lower-case tag", {Z("k0", {{3, "5b"}})}, {"K1;;5b;;;;"}},
      {"= in column 3", {Z("K0=", {{4, "5b"}}), Z("F0", {{3, "D"}})}, {"F1;;D;"}},
      {"class without K1", {Z("K0", {{3, "5c"}}), Z("F0", {{3, "E"}})}, {"F1;;E;", "K1;;5c;;;;"}},
      {"teacher on the last line", {Z("F0", {{3, "E"}}), Z("L0", {{3, "AB"}})},
       {"F1;;E;", "L1;;AB;;;;;;;;"}},
      {"room capacity left empty", {Z("R0", {{3, "R2"}}), Z("R1", {{22, "X"}})}, {"R1;;R2;;X;"}},
      {"unknown lines", {"XY nichts", "", Z("F0", {{3, "E"}})}, {"F1;;E;"}},
  };
  for (const Fall& f : faelle) EXPECT_EQ(UntisZuTransfer(f.zeilen), f.erwartet) << f.name;
}

TEST(UntisTest, BadNumbersAndFilesWithoutUntisLinesAreRefused) {
  for (const Zeilen& z : {Zeilen{Z("B3", {{5, "08"}})}, Zeilen{Z("B3", {{3, "x5"}, {5, "08"}})},
                          Zeilen{Z("L0", {{3, "A"}}), Z("L1", {{14, "x"}})},
                          Zeilen{Z("U0", {}), Z("U1", {{6, "5a"}}), Z("PL", {{3, "x03"}})},
                          Zeilen{"Name;Vorname", "Meier;Anna"}, Zeilen{}})
    EXPECT_THROW(UntisZuTransfer(z), EConvertError) << (z.empty() ? "" : z[0]);
}

TEST(UntisTest, RowsOfALessonShareItsNumberAndTheirClass) {
  const Zeilen z = {
      Z("U0", {{3, "12"}, {8, "2"}}), Z("U1", {{6, "5a"}, {11, "MUE"}, {16, "M"}}),
      Z("U1", {{11, "SCH"}, {16, "M"}, {26, "R9"}}), Z("U1", {{11, "ABC"}, {16, "M"}}),
      Z("U0", {{8, "x"}}), Z("U1", {{11, "MUE"}, {16, "D"}}),
  };
  EXPECT_EQ(UntisZuTransfer(z), (Zeilen{
                                    "U1;1;5a;MUE;;;M;;2",
                                    "U1;1;5a;SCH;;;M;R9;2",
                                    "U1;1;5a;ABC;;;M;;2",
                                    "U1;2;;MUE;;;D;;0",  // a new lesson starts without class
                                }));
}

TEST(UntisTest, PlacementGroupsSpreadOverRowsOfTheSameRoom) {
  const Zeilen z = {
      Z("U0", {{8, "1"}}),
      Z("U1", {{6, "5a"}, {11, "A"}, {21, "R1"}}),
      Z("U1", {{11, "B"}}),
      Z("U1", {{11, "C"}, {21, "R2"}}),
      Z("PL", {{3, "103R1"}, {11, "103X"}, {19, "205"}}),
      Z("PL", {{3, " 04"}, {11, "1"}, {19, "301Y"}}),  // blank day, blank period: ignored
  };
  EXPECT_EQ(UntisZuTransfer(z), (Zeilen{
                                    "U1;1;5a;A;;;;R1;1",
                                    "U2;1;3;1;3;1;R1;A;;2;5;1;;A;;3;1;1;Y;A;",
                                    "U1;1;5a;B;;;;;1",
                                    "U2;1;3;1;3;1;R1;B;;2;5;1;;B;;3;1;1;Y;B;",
                                    "U1;1;5a;C;;;;R2;1",
                                    "U2;1;1;1;3;1;X;C;",
                                }));
}

class UntisDateiTest : public ::testing::Test {
 protected:
  UntisDateiTest() : old_(InstallUserServices(&services)) {}
  ~UntisDateiTest() override { InstallUserServices(old_); }

  std::string Datei(const Zeilen& zeilen) {
    std::string b;
    for (const std::string& z : zeilen) b += z + "\r\n";
    const std::string name = dir / "stunden.gpu";
    std::ofstream(name, std::ios::binary) << b;
    return name;
  }
  static int TempDateien() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(GetTempFolder()))
      n += e.path().filename().string().rfind("TSR", 0) == 0;
    return n;
  }

  ScriptedUserServices services;
  UserServices* old_;
  TempDir dir;
};

TEST_F(UntisDateiTest, TheImportMakesTheItemsAndOneBlockPerLesson) {
  Zeilen z = Stammdaten;
  z.push_back(Z("L0", {{3, "SCH"}}));
  z.push_back(Z("U0", {{8, "2"}}));
  for (const char* l : {"MUE", "SCH", "MUE"}) z.push_back(Z("U1", {{6, "5a"}, {11, l}, {16, "M"}, {21, "101"}}));
  z.push_back(Z("PL", {{3, "101"}}));
  const int vorher = TempDateien();
  Plan plan;
  ASSERT_TRUE(ImportUntisDatei(plan, Datei(z)));
  EXPECT_EQ(TempDateien(), vorher);
  EXPECT_EQ(plan.Klassen().Count(), 1);
  EXPECT_EQ(plan.Lehrer().Count(), 2);
  EXPECT_EQ(plan.Raeume().Count(), 1);
  EXPECT_EQ(plan.Faecher().Count(), 1);
  EXPECT_EQ(plan.Abteilungen().Count(), 1);
  EXPECT_EQ(plan.Elementliste().Count(), 3);
  ASSERT_EQ(plan.Blockliste().Count(), 1);
  EXPECT_EQ(plan.Blockliste()[0]->VeranstaltungCount(), 3);
  EXPECT_EQ(plan.Lehrer()[0]->Nachname, "Müller");
  EXPECT_EQ(plan.Raeume()[0]->Kapazitaet, 30);
  EXPECT_EQ(plan.Eigenschaft().StdProTag, 8);
}

TEST_F(UntisDateiTest, ARefusedImportNamesTheUntisFileOnceAndNoTemporaryFile) {
  Zeilen z = Stammdaten;
  z.push_back(Z("U0", {{8, "1"}}));
  z.push_back(Z("U1", {{6, "5a"}, {11, "MUE"}, {16, "M"}, {21, "101"}}));
  z.push_back(Z("PL", {{3, "901"}}));  // day 9: the transfer import refuses the lesson
  const std::string datei = Datei(z);
  Plan plan;
  try {
    ImportUntisDatei(plan, datei);
    ADD_FAILURE() << "not refused";
  } catch (const EFremdDatei& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("Die Datei \"" + datei + "\" wurde nicht importiert"), std::string::npos) << text;
    EXPECT_EQ(text.find(GetTempFolder() + "TSR"), std::string::npos) << text;  // not the converted copy
  }
  EXPECT_TRUE(services.MessageBoxes().empty());  // the window that opened the file shows it
}

TEST_F(UntisDateiTest, AFileInUtf8ReadsItsColumnsAsTheOemFileDoes) {
  Zeilen z = Stammdaten;
  std::string b = "\xEF\xBB\xBF";
  for (const std::string& zeile : z) b += text::fromCp850(zeile) + "\r\n";
  const std::string name = dir / "utf8.gpu";
  std::ofstream(name, std::ios::binary) << b;
  Plan plan;
  ASSERT_TRUE(ImportUntisDatei(plan, name));
  EXPECT_EQ(plan.Lehrer()[0]->Nachname, "Müller");
  const auto zeilen = services.CallsOf(ScriptedUserServices::Kind::ProgressMessage);
  EXPECT_TRUE(std::any_of(zeilen.begin(), zeilen.end(), [](const auto& c) {
    return c.text.find("als UTF-8 gelesen") != std::string::npos;
  }));
}

// A file an editor saved in UTF-8 with characters code page 850 lacks: read as UTF-8, column
// by character, as the transfer import reads such a file.
TEST_F(UntisDateiTest, AFileInUtf8OutsideTheOemCodePageIsReadAsUtf8) {
  Zeilen z = Stammdaten;
  z.push_back(Z("F0", {{3, "EK"}, {8, "Erdkunde"}}));
  std::string b;
  for (const std::string& zeile : z) b += text::fromCp850(zeile) + "\r\n";
  // Columns 8-25 hold 18 characters, of which "„", "“" and "€" take three bytes each.
  b += "F0WI   „Wirtschaft“ €uro\r\n";
  b += "L0KRA  Kräuß „K“         Dr.\r\n";
  const std::string name = dir / "utf8.gpu";
  std::ofstream(name, std::ios::binary) << b;
  Plan plan;
  ASSERT_TRUE(ImportUntisDatei(plan, name));
  TFach* wi = plan.Faecher().FindByKuerzel("WI", true);
  ASSERT_NE(wi, nullptr);
  EXPECT_EQ(wi->Langname, "„Wirtschaft“ €uro");
  TLehrer* kra = plan.Lehrer().FindByKuerzel("KRA", true);
  ASSERT_NE(kra, nullptr);
  EXPECT_EQ(kra->Nachname, "Kräuß „K“");
  EXPECT_EQ(kra->Titel, "Dr.");
  EXPECT_EQ(plan.Lehrer().FindByKuerzel("MUE", true)->Nachname, "Müller");
  const auto zeilen = services.CallsOf(ScriptedUserServices::Kind::ProgressMessage);
  EXPECT_EQ(std::count_if(zeilen.begin(), zeilen.end(), [](const auto& c) {
              return c.text.find("als UTF-8 gelesen") != std::string::npos;
            }), 1);
}

// One row given 21,000 placements, from a file of some 190 KB with lines of 27 characters:
// the refusal speaks of the Untis file, not of the transfer file it would have become.
TEST_F(UntisDateiTest, ARefusalDescribesTheUntisFileNotItsConversion) {
  Zeilen z = {Z("U0", {{8, "1"}}), Z("U1", {{6, "5a"}, {11, "MUE"}, {16, "M"}, {21, "101"}})};
  for (int i = 0; i < 7000; ++i) {
    std::string pl = "PL";
    for (int g = 0; g < 3; ++g) pl += fmt::sprintf("%d%02d%-5s", 1 + (3 * i + g) % 5, 1 + (3 * i + g) / 5 % 99, "101");
    z.push_back(pl);
  }
  const std::string datei = Datei(z);
  Plan plan;
  auto verweigert = [&] {
    try {
      ImportUntisDatei(plan, datei);
    } catch (const EFremdDatei& e) {
      return std::string(e.what());
    }
    ADD_FAILURE() << "not refused";
    return std::string();
  };
  std::string text = verweigert();
  EXPECT_NE(text.find("Die Datei \"" + datei + "\" wurde nicht importiert"), std::string::npos) << text;
  EXPECT_NE(text.find("Zeile 1: Die Stunde gibt einer ihrer Unterrichtszeilen 21000 Verplanungen"),
            std::string::npos) << text;
  EXPECT_EQ(text.find("Zeichen"), std::string::npos) << text;
  // A file over the bound is named with its own size.
  {
    std::fstream f(datei, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((64 << 20) + 10);
    f << "\r\n";
  }
  text = verweigert();
  EXPECT_NE(text.find(fmt::sprintf("\"%s\" ist mit %zu Bytes größer", datei, size_t((64 << 20) + 12))),
            std::string::npos) << text;
  EXPECT_EQ(plan.Faecher().Count(), 0);
}

TEST_F(UntisDateiTest, ARefusedFileLeavesNoTemporaryFile) {
  const int vorher = TempDateien();
  std::string temp;
  EXPECT_FALSE(ConvertUntisFile(Datei({Z("B3", {{5, "08"}})}), temp));
  EXPECT_FALSE(ConvertUntisFile(dir / "fehlt.gpu", temp));
  EXPECT_TRUE(temp.empty());
  Plan plan;
  EXPECT_FALSE(ImportUntisDatei(plan, Datei({"nur Text"})));
  EXPECT_EQ(TempDateien(), vorher);
  ASSERT_TRUE(ConvertUntisFile(Datei(Stammdaten), temp));
  EXPECT_EQ(std::filesystem::status(temp).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::remove(temp);
}

}  // namespace
}  // namespace tessera::coverdesk
