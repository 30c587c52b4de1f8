/*
 * Writes sample plans into a temporary directory and checks them by loading them again with
 * LoadPlanFile. Byte comparison shows that writing is repeatable, counts and course assignments
 * show that the content survives, and a wrong password must be refused. Each test creates its own
 * TempDir first and builds its paths from it, so the tests share no files.
 */
#include "samples/samplefolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/io/securefilestream.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "samples/sampleplans.h"

namespace tessera::samples {

namespace fs = std::filesystem;

namespace {

struct TempDir {
  // The process id keeps parallel runs apart, the test name keeps tests of one process apart.
  // current_test_info() is null outside a running test, so a TempDir may only be created inside a
  // test body.
  fs::path path = fs::temp_directory_path() /
                  ("tessera-samples-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { fs::create_directories(path); }
  ~TempDir() {
    // With an error code, a failed removal is not thrown; an exception leaving the destructor
    // would end the test program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

std::string bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

KennwortAbfrage answer(std::optional<std::string> password) {
  return [password] { return password; };
}

int students(const Plan& plan) {
  int n = 0;
  for (TKlasse* k : plan.Klassen()) n += k->Schueler.Count();
  return n;
}

}  // namespace

TEST(SampleFolder, SmallPlanWritesTheSameBytesTwiceAndReadsBack) {
  TempDir dir;
  // Two separately built plans, so the byte comparison covers building as well as writing.
  auto a = MakeSmallPlan();
  auto b = MakeSmallPlan();
  WriteSamplePlan(*a, dir.file("a.tsr"));
  WriteSamplePlan(*b, dir.file("b.tsr"));
  const std::string bytes = bytesOf(dir.file("a.tsr"));
  // bytesOf returns an empty string for a file it cannot open, so two missing files would
  // otherwise compare as equal.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, bytesOf(dir.file("b.tsr")));
  EXPECT_FALSE(fs::exists(dir.file("a.tsr.tmp")));

  auto loaded = LoadPlanFile(dir.file("a.tsr"), answer(std::nullopt));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Klassen().Count(), a->Klassen().Count());
  EXPECT_EQ(students(*loaded), students(*a));
  EXPECT_EQ(loaded->Elementliste().Count(), a->Elementliste().Count());
  EXPECT_EQ(loaded->Blockliste().Count(), a->Blockliste().Count());
  EXPECT_EQ(loaded->LehrerVEListe().Count(), a->LehrerVEListe().Count());
  EXPECT_EQ(loaded->Eigenschaft().GueltigVon, a->Eigenschaft().GueltigVon);
  // Every choice is still assigned to its course in the plan read back.
  for (TKlasse* k : loaded->Klassen())
    for (TSchueler* s : k->Schueler)
      for (TKurswahl* c : s->Kurswahlen) {
        EXPECT_NE(c->FindVeranstaltung(), nullptr);
        EXPECT_EQ(c->GetVeranstaltung(), c->FindVeranstaltung());
      }
  // Written again, the plan read back gives the same bytes.
  WriteSamplePlan(*loaded, dir.file("c.tsr"));
  EXPECT_EQ(bytesOf(dir.file("c.tsr")), bytes);
}

TEST(SampleFolder, PasswordCopyOpensOnlyWithThePassword) {
  TempDir dir;
  auto plan = MakeSmallPlan();
  WriteSamplePlan(*plan, dir.file("k.tsr"), SampleKennwort);
  WriteSamplePlan(*plan, dir.file("plain.tsr"));
  // Both files come from the same plan object, so the password is the only difference in the two
  // calls.
  EXPECT_NE(bytesOf(dir.file("k.tsr")), bytesOf(dir.file("plain.tsr")));
  auto loaded = LoadPlanFile(dir.file("k.tsr"), answer(std::string(SampleKennwort)));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(students(*loaded), students(*plan));
  EXPECT_THROW(LoadPlanFile(dir.file("k.tsr"), answer(std::string("falsch"))), EPasswordError);
}

TEST(SampleFolder, FolderHoldsEveryPlanAndTheSchoolYearReadsInOrder) {
  TempDir dir;
  WriteSampleFolder(dir.path.string());
  for (const char* name : {"Beispiel-klein.tsr", "Beispiel-klein-Kennwort.tsr", "Beispiel-gross.tsr",
                           "Beispiel-gross-Kennwort.tsr", "LIESMICH.txt"})
    EXPECT_TRUE(fs::is_regular_file(dir.path / name)) << name;
  auto large = LoadPlanFile(dir.file("Beispiel-gross.tsr"), answer(std::nullopt));
  EXPECT_EQ(students(*large), 2000);
  EXPECT_EQ(large->Elementliste().Count(), 5000);
  EXPECT_EQ(large->LehrerVEListe().Count(), 10000);
  TDateTime before = 0;
  for (const char* folder : {"Schuljahr-2026-27", "Schuljahr-2026-27-Kennwort"}) {
    for (int i = 1; i <= 3; ++i) {
      const std::string file =
          (dir.path / folder / ("Abschnitt-" + std::to_string(i) + ".tsr")).string();
      auto plan = LoadPlanFile(file, answer(std::string(SampleKennwort)));
      const TEigenschaft& e = plan->Eigenschaft();
      if (i > 1) {
        // Validity includes both end days, so the next section starts one day later. For i = 1
        // there is no predecessor; before still holds 0 or the end of the previous folder's last
        // section.
        EXPECT_EQ(e.GueltigVon, before + 1) << file;
      }
      before = e.GueltigBis;
    }
    EXPECT_EQ(before, SchuljahrEnde());
  }
}

}  // namespace tessera::samples
