// The plan file with the sample plans: what is saved loads back and saves to the same bytes,
// and a damaged small sample is refused cleanly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "foundation/core/userservices.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

std::vector<uint8_t> readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SamplePlanFile : public ::testing::Test {
 protected:
  void SetUp() override {
    zeitlib::SetUhr(46400.5);
    std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-samples-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
  }
  void TearDown() override {
    zeitlib::ResetUhr();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  // Writes the plan, then saves, loads and saves it again through the plan file object.
  void expectSameBytesAfterLoadAndSave(Plan& plan, const std::string& kennwort) {
    const std::string a = file("a.tsr"), b = file("b.tsr"), c = file("c.tsr");
    {
      TSecureFileStream s(a, FileMode::fmCreate);
      WritePlan(s, plan, kennwort, TZeitstempel{});
    }
    ScriptedUserServices ui;
    UserServices* previous = InstallUserServices(&ui);
    for (int i = 0; i < 2; ++i)
      if (!kennwort.empty()) ui.AnswerPassword(kennwort);
    auto resave = [&](const std::string& from, const std::string& to) {
      TPlandatei pd;
      pd.InstallationUserName = "Sekretariat";
      pd.InstallationUserSite = "Neustadt";
      pd.Backup = false;
      pd.SetFileName(from);
      pd.Load(true);
      EXPECT_EQ(pd.Kennwort, kennwort);
      EXPECT_EQ(pd.GetPlan().Elementliste().Count(), plan.Elementliste().Count());
      EXPECT_EQ(pd.GetPlan().Klassen().Count(), plan.Klassen().Count());
      EXPECT_EQ(pd.GetPlan().LehrerVEListe().Count(), plan.LehrerVEListe().Count());
      pd.SetFileName(to);
      pd.Save();
    };
    resave(a, b);
    resave(b, c);
    InstallUserServices(previous);
    EXPECT_EQ(readBytes(c), readBytes(b));
  }

  std::filesystem::path dir_;
};

TEST_F(SamplePlanFile, SmallSampleSavesToTheSameBytesWithAndWithoutPassword) {
  for (const std::string pw : {"", samples::SampleKennwort}) {
    SCOPED_TRACE(pw);
    auto plan = samples::MakeSmallPlan();
    expectSameBytesAfterLoadAndSave(*plan, pw);
  }
}

TEST_F(SamplePlanFile, LargeSampleSavesToTheSameBytes) {
  auto plan = samples::MakeLargePlan();
  expectSameBytesAfterLoadAndSave(*plan, "");
}

TEST_F(SamplePlanFile, DamagedSmallSampleIsRefusedCleanly) {
  auto plan = samples::MakeSmallPlan();
  const std::string good = file("gut.tsr"), bad = file("kaputt.tsr");
  {
    TSecureFileStream s(good, FileMode::fmCreate);
    WritePlan(s, *plan, "", TZeitstempel{});
  }
  const auto bytes = readBytes(good);
  RecordProperty("bytes", static_cast<int>(bytes.size()));
  // Every cut through the header, the records and the first sections, then cuts spread over
  // the rest and the last bytes: a load of this plan costs milliseconds, so every offset of
  // the whole file would take many minutes here (the small plan of the model tests is cut at
  // every offset).
  std::vector<size_t> cuts;
  const size_t stride = std::max<size_t>(1, bytes.size() / 1500);
  for (size_t n = 0; n < bytes.size(); n += n < 4096 ? 1 : stride) cuts.push_back(n);
  for (size_t n = bytes.size() > 64 ? bytes.size() - 64 : 0; n < bytes.size(); ++n)
    cuts.push_back(n);
  for (size_t n : cuts) {
    writeBytes(bad, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
    bool loaded = false;
    try {
      LoadPlanFile(bad, {});
      loaded = true;
    } catch (const EReadError&) {
    } catch (const Exception& e) {
      ADD_FAILURE() << n << ": " << e.what();
    }
    EXPECT_FALSE(loaded) << n;
  }
  std::mt19937 rng(46400);
  for (int round = 0; round < 1000; ++round) {
    auto b = bytes;
    for (int i = 0, flips = 1 + static_cast<int>(rng() % 3); i < flips; ++i)
      b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    writeBytes(bad, b);
    try {
      LoadPlanFile(bad, [] { return std::optional<std::string>("x"); });
    } catch (const Exception&) {
    }
  }
}

}  // namespace
}  // namespace tessera
