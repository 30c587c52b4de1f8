// The computation on plan files written to disk and read back as tallydesk reads them.
#include "annualtotals/plandateilader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "annualtotals/schulwoche.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "model/plandatei.h"

namespace tessera {

namespace {

using namespace testing_schulwoche;

// Binary mode keeps the file's exact bytes, so two copies can be compared. A path that can't be
// opened gives an empty string, not an error.
std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The school week is built straight into the plan that pd holds, so it must be complete before
// Save. A non-empty password also sets Kennwortschutz to 1.
void writeWoche(const std::string& path, const std::string& kennwort = "") {
  TPlandatei pd;
  Schulwoche w(pd.GetPlan());
  pd.Kennwort = kennwort;
  pd.Kennwortschutz = kennwort.empty() ? 0 : 1;
  pd.SetFileName(path);
  pd.Save();
}

// A module with the disk loader and the folder it reads from. The validity given to add goes into
// the file list as it is, so the file itself has to be written separately before a computation.
struct Files {
  TempDir dir;
  TBerechnenModul modul{PlanDateiLader()};
  Files() { modul.Ordner = dir.path(); }
  void add(const std::string& name, TDateTime von, TDateTime bis) {
    auto info = std::make_unique<TDateiInfo>();
    info->Datei = name;
    info->GueltigVon = von;
    info->GueltigBis = bis;
    modul.Dateien.push_back(std::move(info));
    modul.SortDateien();
  }
  // Entry 0 is the sum over the period; -1 tells a name without a row from a row that sums to 0.
  int total(const std::string& name) const {
    const TZeile* z = modul.FindZeile(name);
    return z ? z->StundenProTag[0] : -1;
  }
};

TFilter zweiWochen(int art) {
  TFilter f;
  f.Von = Mo;
  f.Bis = Mo + 13;
  f.Stundenart = art;
  return f;
}

}  // namespace

// MUE loses week 1 to Monday's absence and Wednesday's holiday, which leaves the 3 lessons of week
// 2. SCH has 2 on the first Monday, one of them the cover, and 1 on the second, as 5b is away on
// Tuesday. KRA's own course has factor 0, so just the extra lesson counts.
TEST(PlanFilesOnDisk, CountsAsInMemoryAndLeavesTheFilesAlone) {
  Files f;
  writeWoche(f.dir / "woche.tsr");
  const std::string before = bytes(f.dir / "woche.tsr");
  f.add("woche.tsr", Mo, Mo + 13);
  f.modul.Berechnen(zweiWochen(saMitVertretungen));
  EXPECT_EQ(f.total("MUE"), 3);
  EXPECT_EQ(f.total("SCH"), 3);
  EXPECT_EQ(f.total("KRA"), 1);
  EXPECT_EQ(bytes(f.dir / "woche.tsr"), before);
  EXPECT_EQ(f.modul.GetPlan().Eigenschaft().Titel, "Schulwoche");
}

TEST(PlanFilesOnDisk, PasswordAndBadFilesNameTheFile) {
  ScriptedUserServices services;
  // The old services are put back at the end, because the scripted ones are local and die with
  // this test.
  UserServices* old = InstallUserServices(&services);
  Files f;
  writeWoche(f.dir / "geschuetzt.tsr", "Lindenhain");
  f.add("geschuetzt.tsr", Mo, Mo + 13);
  services.AnswerPassword(std::string("Lindenhain"));
  f.modul.Berechnen(zweiWochen(saOhneVertretungen));
  EXPECT_EQ(f.total("MUE"), 3);
  EXPECT_EQ(services.CallsOf(ScriptedUserServices::Kind::Password).size(), 1u);

  struct Bad {
    const char* name;
    std::string content;
  };
  const Bad bad[] = {{"leer.tsr", ""}, {"fremd.tsr", "Dies ist keine Plandatei, nur Text."}};
  for (const Bad& b : bad) {
    std::ofstream(f.dir / b.name, std::ios::binary) << b.content;
    // A fresh list pointed at f's folder, so the run meets just this one bad file.
    Files g;
    g.modul.Ordner = f.dir.path();
    g.add(b.name, Mo, Mo + 13);
    try {
      g.modul.Berechnen(zweiWochen(saOhneVertretungen));
      ADD_FAILURE() << b.name << " was read";
    } catch (const EPlanDateiFehler& e) {
      EXPECT_NE(std::string(e.what()).find(b.name), std::string::npos) << e.what();
    }
  }
  // A cancelled password prompt ends the run with a message that names the file.
  Files h;
  // h has a loader of its own: the password given to f does not help here, so the prompt has to
  // come.
  h.modul.Ordner = f.dir.path();
  h.add("geschuetzt.tsr", Mo, Mo + 13);
  services.AnswerPassword(std::nullopt);
  EXPECT_THROW(h.modul.Berechnen(zweiWochen(saOhneVertretungen)), EPlanDateiFehler);
  InstallUserServices(old);
}

// A scan and every computation read the files again: each file's password is asked once, in a
// prompt that names the file; a wrong one is asked again.
TEST(PlanFilesOnDisk, EachPasswordIsAskedOnceAndNamesItsFile) {
  ScriptedUserServices services;
  UserServices* old = InstallUserServices(&services);
  Files f;
  for (const char* name : {"woche1-Kennwort.tsr", "woche2-Kennwort.tsr"})
    writeWoche(f.dir / name, "Lindenhain");
  f.add("woche1-Kennwort.tsr", Mo, Mo + 6);
  f.add("woche2-Kennwort.tsr", Mo + 7, Mo + 13);
  auto gefragt = [&] {
    std::vector<std::string> out;
    for (const auto& c : services.CallsOf(ScriptedUserServices::Kind::Password))
      out.push_back(c.text);
    return out;
  };
  services.AnswerPassword(std::string("falsch"));
  EXPECT_THROW(f.modul.Berechnen(zweiWochen(saOhneVertretungen)), EPlanDateiFehler);
  // The computation starts with the file valid at the start of the period, and the wrong password
  // ends it there, before woche2 is asked for.
  ASSERT_EQ(gefragt().size(), 1u);
  EXPECT_EQ(gefragt()[0], "woche1-Kennwort.tsr");
  // One answer per file. The list is newest first, so the scan asks for woche2 and then again for
  // woche1, whose wrong password was not kept.
  services.AnswerPassword(std::string("Lindenhain"));
  services.AnswerPassword(std::string("Lindenhain"));
  // The scan reads every file, then the newest; then three computations.
  for (const auto& info : f.modul.Dateien) f.modul.LoadPlanDatei(info->Datei);
  f.modul.LoadPlanDatei(f.modul.Dateien.front()->Datei);
  for (int i = 0; i < 3; ++i) f.modul.Berechnen(zweiWochen(saOhneVertretungen));
  EXPECT_EQ(f.total("MUE"), 3);
  EXPECT_EQ(gefragt(), (std::vector<std::string>{"woche1-Kennwort.tsr", "woche2-Kennwort.tsr",
                                                 "woche1-Kennwort.tsr"}));
  InstallUserServices(old);
}

}  // namespace tessera
