// The handheld extract: its records, its bytes against a fixture written from the format, and
// a file that stays whole when it cannot be written.
#include "coverplanner/handextrakt.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/tempdir.h"
#include "model/elementfixture.h"

namespace tessera::coverdesk {
namespace {

// Binary mode keeps the zero bytes and line ends as written; a file that cannot be opened reads as
// an empty string.
std::string extraktBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ExtraktTest : ::testing::Test, elementtest::Fixture {
  // A grid of two positions a day, Monday to Friday, with 45-minute lessons. Starts are minutes
  // after midnight: 8 * 60 + 45 = 525 appears as 08:45 in the U0 line.
  ExtraktTest() {
    e.SetPositionenProTag(2);
    e.MinutenProStd = 45;
    e.VonWochentag = 1;
    e.BisWochentag = 5;
    e.ZeitraumVon = zeitlib::EncodeDate(2026, 8, 1);
    e.SetPositionStart(0, 8 * 60);
    e.SetPositionStart(1, 8 * 60 + 45);
    // Only the small plan's own records.
    plan.Lehrer().Delete(1);
    plan.Raeume().Delete(1);
    plan.Faecher().Delete(1);
  }
  std::vector<std::string> Zeilen() { return TPTDExportModule(plan).Zeilen(); }
  // Leaves one placed lesson as the only source of U6 records. The tests then vary the colour
  // fields of m from the values set here.
  TVeranstaltung* MitTermin() {
    TVeranstaltung* v = course(m, k5a, mue, r101);
    v->AddKlasse(k5b);
    placed(v, 1, 2);
    v->AddTermin(TDauer{1, 0});  // unplaced: no record
    course(m, k5a, mue, r101);   // no appointments: skipped
    m->Farbe = 0xFF00;
    m->Hintergrund = true;
    return v;
  }
  TempDir dir;
};

TEST_F(ExtraktTest, ASmallPlanGivesTheFixtureByteForByte) {
  MitTermin();
  ExportPlanExtract(plan, dir.path());
  EXPECT_EQ(extraktBytes(dir / "Tessera.pla"),
            extraktBytes(std::string(TESSERA_FIXTURES_DIR) + "/coverplanner/klein.pla"));
}

TEST_F(ExtraktTest, RecordsFollowTheListsAndOnlyPlacedLessons) {
  MitTermin();
  struct Fall {
    const char* name;
    std::function<void()> change;
    // Empty means that the case checks the grid line U0 instead of the last two records.
    std::vector<std::string> erwartet;
  } faelle[] = {
      {"colour without background", [&] { m->Hintergrund = false; },
       {"U6;1;1;2;0;1;5a,5b;MUE;M;101;;", "U6;2;1;2;0;1;5a,5b;MUE;M;101;;"}},
      {"no colour", [&] { m->Farbe = KeineFarbe; },
       {"U6;1;1;2;0;1;5a,5b;MUE;M;101;;", "U6;2;1;2;0;1;5a,5b;MUE;M;101;;"}},
      {"small colour", [&] { m->Farbe = 5; },
       {"U6;1;1;2;0;1;5a,5b;MUE;M;101;;05;", "U6;2;1;2;0;1;5a,5b;MUE;M;101;;05;"}},
      {"week events", [&] { e.MitWochenbezug = true; }, {}},
  };
  for (const Fall& f : faelle) {
    // The cases change the shared m and e, so both are put back before the next one; otherwise the
    // background switched off by the first case would also blank the small colour.
    const auto before = std::make_pair(m->Farbe, m->Hintergrund);
    f.change();
    const auto z = Zeilen();
    if (f.erwartet.empty()) {
      // Index 4 because the teacher, the room and the two classes give one record each before the
      // grid.
      EXPECT_EQ(z[4], "U0;01.08.2026;W;;2;1;1;5;45;08:00;08:45;") << f.name;
    } else {
      EXPECT_EQ(std::vector<std::string>(z.end() - 2, z.end()), f.erwartet) << f.name;
    }
    std::tie(m->Farbe, m->Hintergrund) = before;
    e.MitWochenbezug = false;
  }
}

TEST_F(ExtraktTest, APlanWithoutClassesStillGivesTeachersRoomsAndTheGrid) {
  MitTermin();
  while (!plan.Klassen().Empty()) plan.Klassen().Delete(0);
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"L0;MUE;", "R0;101;",
                                                "U0;01.08.2026;;;2;1;1;5;45;08:00;08:45;"}));
}

TEST_F(ExtraktTest, EachLineIsItsCodeUnitsAndAZero) {
  // Two bytes a code unit: six characters and the zero make 14, seven and the zero make 16.
  const std::string b = TPTDExportModule::Kodieren({"K0;5a;", "R0;Zäh;"}, "x");
  EXPECT_EQ(b.size(), 14u + 16u);
  // The literal is cut into pieces because \0 followed by an octal digit would be read as one
  // longer escape. The explicit length is needed because the text itself contains zeros.
  EXPECT_EQ(b.substr(0, 14), std::string("K\0" "0\0" ";\0" "5\0" "a\0" ";\0" "\0\0", 14));
  EXPECT_EQ(b.substr(14 + 8, 4), std::string("\xE4\0h\0", 4));  // ä is one code unit
}

TEST_F(ExtraktTest, ALineOverTheBufferOrAFolderThatCannotTakeItKeepsTheOldExtract) {
  MitTermin();
  std::filesystem::create_directory(dir / "nur-lesen");
  // The temporary stream closes at the end of the statement, so the old content is on disk before
  // the folder loses its write permission.
  std::ofstream(dir / "nur-lesen/Tessera.pla") << "alt";
  ::chmod((dir / "nur-lesen").c_str(), 0555);
  std::filesystem::create_directory(dir / "lang");
  std::ofstream(dir / "lang/Tessera.pla") << "alt";
  // The cases run in order and their changes stay. The overlong teacher must come last, since its
  // line would also be part of the exports to the other two folders.
  struct Fall {
    const char* name;
    std::string folder;
    std::function<void()> change;
  } faelle[] = {
      {"missing folder", dir / "fehlt", [] {}},
      {"read-only folder", dir / "nur-lesen", [] {}},
      {"line too long", dir / "lang", [&] { add(plan.Lehrer(), "")->Kuerzel = std::string(4996, 'k'); }},
  };
  for (const Fall& f : faelle) {
    if (::geteuid() == 0 && f.folder == dir / "nur-lesen") continue;  // root writes anyway
    f.change();
    try {
      ExportPlanExtract(plan, f.folder);
      ADD_FAILURE() << f.name;
    } catch (const EFCreateError& e) {
      // The reason in German, not the system's English.
      const int err = f.folder == dir / "fehlt" ? ENOENT : f.folder == dir / "lang" ? 0 : EACCES;
      // Zero stands for the overlong line, which has no system error to look for.
      if (err) EXPECT_NE(std::string(e.what()).find(SystemErrorText(err)), std::string::npos) << e.what();
    }
  }
  if (::geteuid() != 0) EXPECT_EQ(extraktBytes(dir / "nur-lesen/Tessera.pla"), "alt");
  EXPECT_EQ(extraktBytes(dir / "lang/Tessera.pla"), "alt");
  ::chmod((dir / "nur-lesen").c_str(), 0755);
  // 4999 characters still fit.
  plan.Lehrer().Last()->Kuerzel = std::string(4995, 'k');
  // With "L1;" in front and a semicolon behind, 4995 letters make 4999 characters; the 4996 above
  // made 5000 and were refused.
  EXPECT_NO_THROW(ExportPlanExtract(plan, dir / "lang"));
  EXPECT_EQ(ExportPlanExtract(plan, ""), 0);
}

}  // namespace
}  // namespace tessera::coverdesk
