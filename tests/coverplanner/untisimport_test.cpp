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
  // Fields are laid down in the order given, each from offset spalte - 1, over blanks: "F0" with
  // "M" at 3 and "Mathematik" at 8 gives "F0M    Mathematik". A later field overwrites what stands
  // at its columns already.
  std::string z = tag;
  for (const auto& [spalte, wert] : felder) {
    // Converted before it is placed, since a column is one byte here: "Bäu" takes four bytes in
    // UTF-8 but three in code page 850.
    const std::string oem = text::toCp850(wert).value();
    // Only ever lengthens the line; an unconditional resize would cut off text standing right of
    // this column.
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
  // A 0 line and its 1 line join in one record: in K1;;5a;Klasse;Bäu;;SCH the SCH of K0 stands
  // behind the Bäu of K1, so the record is complete only once the continuation is read. "030"
  // becomes 30, the semicolon of "Raum;" is dropped, as it would part two fields, and the xx in
  // column 26 of F0 is left out.
  EXPECT_EQ(UntisZuTransfer(Stammdaten), (Zeilen{
                                             "U0;;;;8;1;1;5;45;",
                                             "A1;;SI;\"Sek I\"",
                                             "R1;;101;Raum;SI;30",
                                             "F1;;M;Mathematik",
                                             "L1;;MUE;Müller;;;SI;3;;;Dr.",
                                             "K1;;5a;Klasse;Bäu;;SCH",
                                         }));
}

// A K0 or L0 that waits for its continuation must still be written when another line or the end of
// the file comes instead, with the missing fields empty. A "=" in column 3 drops the line, and an
// empty room capacity stays empty, where an empty B3 number is refused.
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

// A blank number in B3 is as bad as "x5", and a letter as the day of a PL group is refused where a
// blank day is merely ignored. Text without a known tag, and no lines at all, raise the same
// exception; the empty case is why z[0] is guarded in the message.
TEST(UntisTest, BadNumbersAndFilesWithoutUntisLinesAreRefused) {
  for (const Zeilen& z : {Zeilen{Z("B3", {{5, "08"}})}, Zeilen{Z("B3", {{3, "x5"}, {5, "08"}})},
                          Zeilen{Z("L0", {{3, "A"}}), Z("L1", {{14, "x"}})},
                          Zeilen{Z("U0", {}), Z("U1", {{6, "5a"}}), Z("PL", {{3, "x03"}})},
                          Zeilen{"Name;Vorname", "Meier;Anna"}, Zeilen{}})
    EXPECT_THROW(UntisZuTransfer(z), EConvertError) << (z.empty() ? "" : z[0]);
}

// Lessons are counted anew from 1, so the 12 in column 3 of U0 does not reach the records. The
// class 5a carries over to the rows below it, the room R9 does not. An unreadable number in column
// 8 of U0 becomes 0 and is not refused.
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

// A PL line holds groups of eight columns from 3, 11 and 19: one for the day, two for the period,
// five for the room. Day 1 period 3 is given twice: R1 goes to A and to B, which names no room and
// goes with the row above, and X goes to C with its other room R2. Day 2 period 5 and day 3 period
// 1 are given once, so C gets neither. Each U2 record starts with the lesson and its number of
// placements, 3 for A and B, 1 for C.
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

// Runs the import on real files, with scripted user services in place so that its progress
// messages can be read back. The destructor restores the former services while the scripted ones
// still exist.
class UntisDateiTest : public ::testing::Test {
 protected:
  // services is declared before old_ and is therefore already built when its address is installed
  // here.
  UntisDateiTest() : old_(InstallUserServices(&services)) {}
  ~UntisDateiTest() override { InstallUserServices(old_); }

  // Each call writes the same stunden.gpu and replaces the file of the call before, so a test can
  // hold only one such file at a time.
  std::string Datei(const Zeilen& zeilen) {
    std::string b;
    for (const std::string& z : zeilen) b += z + "\r\n";
    const std::string name = dir / "stunden.gpu";
    // Binary mode keeps the line ends and the code page bytes as given; the temporary stream is
    // closed at the end of this statement, so the file is complete when its name is returned.
    std::ofstream(name, std::ios::binary) << b;
    return name;
  }
  // Counts whatever starts with TSR in the temporary folder, leftovers of other runs included, so
  // only a comparison of the counts before and after an import says something.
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
  // MUE teaches two of the three rows, yet each row becomes an item of its own; the common U0 puts
  // all three into one block.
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

// Day 9 is a readable number, so the conversion lets it pass and the refusal comes from the import
// of the converted copy. Its message must nevertheless carry the name of the file the user chose.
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
  // From the first umlaut on, bytes and columns part: in the line of MUE the "Dr." of column 26
  // now starts at byte 27.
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
  // No mark is put in front this time, so the encoding has to be told from the bytes alone.
  std::string b;
  for (const std::string& zeile : z) b += text::fromCp850(zeile) + "\r\n";
  // Columns 8-25 hold 18 characters, of which "„", "“" and "€" take three bytes each.
  b += "F0WI   „Wirtschaft“ €uro\r\n";
  // "Dr." stands at column 26 by characters but at byte 32, since ä and ß take one byte more and
  // the two quotation marks two more each. Cut by bytes, name and title would both come out wrong.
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
    // Each group is eight characters wide, so the three fill columns 3 to 26. Days run from 1 to 5
    // and periods from 1 to 99, which keeps every group readable: i = 1, g = 2 is number 5 and
    // gives day 1, period 2, "102101  ". Only their number can be the reason for the refusal.
    for (int g = 0; g < 3; ++g) pl += fmt::sprintf("%d%02d%-5s", 1 + (3 * i + g) % 5, 1 + (3 * i + g) / 5 % 99, "101");
    z.push_back(pl);
  }
  const std::string datei = Datei(z);
  Plan plan;
  // Without a refusal it returns an empty text, so that the searches below fail as well.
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
    // Opened for reading and writing, the file keeps its lines. Writing behind the end leaves a
    // gap that reads as NUL bytes, and the size becomes 67108864 + 10 + 2 bytes. The block closes
    // the stream before the next import reads the file.
    std::fstream f(datei, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((64 << 20) + 10);
    f << "\r\n";
  }
  // The message about the size has to win over the one about NUL bytes, so the size must be tested
  // before the content.
  text = verweigert();
  EXPECT_NE(text.find(fmt::sprintf("\"%s\" ist mit %zu Bytes größer", datei, size_t((64 << 20) + 12))),
            std::string::npos) << text;
  EXPECT_EQ(plan.Faecher().Count(), 0);
}

// Files as editors and other programs leave them: read as their columns say, or refused with
// the line of the .gpu that cannot be read, the plan as it was.
TEST_F(UntisDateiTest, FilesOfOtherProgramsAreReadByColumnOrRefusedNamingTheLine) {
  // What an editor saves as "Unicode": UTF-16 LE with a mark (the lines hold no character
  // beyond U+FFFF).
  auto utf16 = [](const Zeilen& zeilen) {
    std::string utf8, b = "\xFF\xFE";
    for (const std::string& z : zeilen) utf8 += text::fromCp850(z) + "\r\n";
    for (size_t i = 0; i < utf8.size();) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      // The lead byte gives the length of the sequence, up to three bytes: "ä" is C3 A4, so n is 2
      // and cp becomes (3 << 6) | 0x24 = 0xE4.
      const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
      unsigned cp = n == 1 ? c : n == 2 ? c & 0x1Fu : c & 0x0Fu;
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
      i += static_cast<size_t>(n);
      // Low byte first, as the mark FF FE announces. The braces build the string from two
      // characters, so the zero high byte of an ASCII letter is kept.
      b += std::string{static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
    }
    return b;
  };
  auto bytes = [](const Zeilen& zeilen, const char* ende) {
    std::string b;
    for (const std::string& z : zeilen) b += z + ende;
    return b;
  };
  Zeilen ohneEnde = Stammdaten;
  ohneEnde.push_back(Z("F0", {{3, "EK"}, {8, "Erdkunde"}, {26, "xx"}, {31, "weitere Spalten"}}));
  struct Fall {
    const char* was;
    std::string bytes;
    const char* fehler;  // nullptr: imported
  };
  const Fall faelle[] = {
      {"Unicode (UTF-16 LE with a mark)", utf16(Stammdaten), nullptr},
      {"LF ends, the last line without one, columns past 30", bytes(ohneEnde, "\n").substr(0, bytes(ohneEnde, "\n").size() - 1), nullptr},
      {"a number that is none", bytes({Stammdaten[0], Stammdaten[1], Z("L0", {{3, "A"}}), Z("L1", {{14, "x"}})}, "\r\n"),
       "Zeile 4: \"x\" ist keine gültige Zahl."},
      {"a short B3 line", bytes({Stammdaten[1], Z("B3", {{3, " 5"}})}, "\r\n"), "Zeile 2: \"\" ist keine gültige Zahl."},
      {"a tab between the columns", bytes({Stammdaten[0], "L0MUE\tMüller"}, "\r\n"),
       "Zeile 2 enthält einen Tabulator"},
      {"a UTF-8 mark over code page 850", "\xEF\xBB\xBF" + bytes(Stammdaten, "\r\n"),
       "ist als UTF-8 gekennzeichnet, Zeile 5 enthält aber Bytes, die kein UTF-8 sind"},
  };
  // The body is a lambda called on the spot, because a failed ASSERT returns from the enclosing
  // function: this way it ends one case and the others still run.
  for (const Fall& f : faelle) [&] {
    SCOPED_TRACE(f.was);
    const std::string name = dir / "fremd.gpu";
    std::ofstream(name, std::ios::binary | std::ios::trunc) << f.bytes;
    Plan plan;
    // Without this the note on the UTF-16 file would still be counted in the next case, which
    // expects none.
    services.Clear();
    if (!f.fehler) {
      ASSERT_TRUE(ImportUntisDatei(plan, name));
      EXPECT_EQ(plan.Lehrer().FindByKuerzel("MUE", true)->Nachname, "Müller");
      EXPECT_EQ(plan.Klassen().FindByKuerzel("5a", true)->Langname, "Klasse");
      EXPECT_EQ(plan.Raeume()[0]->Kapazitaet, 30);
      // The note names what the user's file was written in.
      const auto zeilen = services.CallsOf(ScriptedUserServices::Kind::ProgressMessage);
      const bool unicode = f.bytes.starts_with("\xFF\xFE");
      EXPECT_EQ(std::count_if(zeilen.begin(), zeilen.end(), [](const auto& c) {
                  return c.text.find("in UTF-16 geschrieben und wurde als UTF-16 gelesen") != std::string::npos;
                }), unicode ? 1 : 0);
      return;
    }
    try {
      ImportUntisDatei(plan, name);
      ADD_FAILURE() << "not refused";
    } catch (const EFremdDatei& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("Die Datei \"" + name + "\""), std::string::npos) << text;
      EXPECT_NE(text.find(f.fehler), std::string::npos) << text;
    }
    // The case with the bad number holds a good L0 line before it, so a zero here shows that
    // nothing is taken over before the whole file is read.
    EXPECT_EQ(plan.Lehrer().Count(), 0);
  }();
}

// A file with NUL bytes is no text, wherever they stand: refused whole, the plan as it was.
TEST_F(UntisDateiTest, AFileWithNulBytesIsRefusedWholeWhereverTheyStand) {
  using namespace std::string_literals;
  // The s suffix keeps the length of each literal; as plain C strings they would end at their
  // first NUL, and the case would lose what it tests.
  const struct {
    const char* wo;
    Zeilen zeilen;
  } faelle[] = {
      {"before a tag", {Stammdaten[0], "\0L0MUE  M\x81ller"s, Stammdaten[3]}},
      {"at a line's end", {Stammdaten[0], Stammdaten[3] + "\0\0"s}},
      {"inside a name", {Stammdaten[0], "L0MUE  M\x81l\0ler"s}},
      {"in a line of no tag", {Stammdaten[0], Stammdaten[3], "\0\0\0\0"s}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.wo);
    const std::string datei = Datei(f.zeilen);
    Plan plan;
    try {
      ImportUntisDatei(plan, datei);
      ADD_FAILURE() << "not refused";
    } catch (const EFremdDatei& e) {
      // Compared as a whole: the text is the same wherever the bytes stand and names no line.
      EXPECT_EQ(std::string(e.what()), "Die Datei \"" + datei + "\" ist keine Textdatei (sie enthält Nullbytes) "
                                       "und wurde nicht gelesen.");
    }
    EXPECT_EQ(plan.Klassen().Count() + plan.Lehrer().Count(), 0);
  }
}

// The import's messages and refusals name the Untis file's lines and columns, also for a
// field of a continuation line or of a placement group, not the converted records' fields.
TEST_F(UntisDateiTest, MessagesNameTheLinesAndColumnsOfTheUntisFile) {
  Zeilen z = Stammdaten;
  // Replaced in place and not appended, so the lines behind it keep their numbers. The control
  // character goes and "Bu" remains.
  z[4] = Z("K1", {{22, "B\x1bu"}});                        // line 5, the class's continuation
  z.push_back(Z("L0", {{3, "KRA"}, {8, "Kr\x07mer"}}));    // line 10
  z.push_back("L0YIL  Y\xD5ld\xD5z");                       // line 11: "Yıldız" in code page 850
  z.push_back(Z("U0", {{8, "1"}}));
  z.push_back(Z("U1", {{6, "5a"}, {11, "MUE"}, {16, "M"}, {21, "101"}}));
  z.push_back(Z("PL", {{3, "101"}}));
  Plan plan;
  // Odd characters alone do not refuse a file: the import succeeds and only notes them.
  ASSERT_TRUE(ImportUntisDatei(plan, Datei(z)));
  std::vector<std::string> zeilen;
  for (const auto& c : services.CallsOf(ScriptedUserServices::Kind::ProgressMessage)) zeilen.push_back(c.text);
  const std::vector<std::string> erwartet = {
      "[Zeile 5]  Spalten 22 bis 25: Steuerzeichen entfernt, es gilt \"Bu\".",
      "[Zeile 10]  Spalten 8 bis 25: Steuerzeichen entfernt, es gilt \"Krmer\".",
      "[Zeile 11]  Spalten 8 bis 25: \"Yıldız\" enthält ein Zeichen, das Windows-1252 nicht kennt; der "
      "Export einer Transferdatei schreibt dafür \"Yildiz\".",
  };
  for (const std::string& e : erwartet)
    EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), e), zeilen.end()) << e << "\n" << ::testing::PrintToString(zeilen);
  EXPECT_EQ(plan.Klassen()[0]->Langname, "Klasse");
  // A refusal names the line and columns of the placement group whose day the plan lacks.
  z.push_back(Z("U0", {{8, "1"}}));
  z.push_back(Z("U1", {{6, "5a"}, {11, "MUE"}, {16, "M"}, {21, "101"}}));
  // The first group, day 2 period 3, is valid, so the message has to find its way to the second
  // one, at 3 + 8 = 11.
  z.push_back(Z("PL", {{3, "203"}, {11, "901"}}));  // line 17, its second group at column 11
  Plan anderer;
  try {
    ImportUntisDatei(anderer, Datei(z));
    ADD_FAILURE() << "not refused";
  } catch (const EFremdDatei& e) {
    EXPECT_NE(std::string(e.what()).find("Zeile 17: Spalte 11: Der Tag 9 liegt nicht zwischen 1 und 7."), std::string::npos)
        << e.what();
  }
}

// A bad number and a missing file both make ConvertUntisFile return false and leave temp empty; it
// does not throw there.
TEST_F(UntisDateiTest, ARefusedFileLeavesNoTemporaryFile) {
  const int vorher = TempDateien();
  std::string temp;
  EXPECT_FALSE(ConvertUntisFile(Datei({Z("B3", {{5, "08"}})}), temp));
  EXPECT_FALSE(ConvertUntisFile(dir / "fehlt.gpu", temp));
  EXPECT_TRUE(temp.empty());
  Plan plan;
  // A file without any Untis line makes the import return false, while the refusals tested above
  // throw EFremdDatei; callers must be ready for both.
  EXPECT_FALSE(ImportUntisDatei(plan, Datei({"nur Text"})));
  EXPECT_EQ(TempDateien(), vorher);
  ASSERT_TRUE(ConvertUntisFile(Datei(Stammdaten), temp));
  // The converted copy holds the plan's data in a folder others may use, so its permissions are
  // compared exactly: reading and writing for the owner, nothing else.
  EXPECT_EQ(std::filesystem::status(temp).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // After a successful conversion the file belongs to the caller, who has to delete it.
  std::filesystem::remove(temp);
}

}  // namespace
}  // namespace tessera::coverdesk
