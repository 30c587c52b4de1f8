#include "fuzz/targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace tessera::fuzz {

namespace {

namespace fs = std::filesystem;

Bytes fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(FuzzTargets, ReadersTakeWhatTheWritersWrote) {
  for (const Target& t : Targets()) {
    int seeds = 0;
    t.Seeds([&](const std::string& name, const Bytes& bytes) {
      ++seeds;
      EXPECT_TRUE(t.Run(bytes.data(), bytes.size())) << t.Name << " " << name;
    });
    EXPECT_GT(seeds, 0) << t.Name;
  }
}

TEST(FuzzTargets, CutInputsAreRefusedCleanly) {
  for (const Target& t : Targets()) {
    t.Seeds([&](const std::string&, const Bytes& bytes) {
      for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 64)
        t.Run(bytes.data(), cut);
    });
  }
}

// Every input that once crashed a reader, hung it or blew up its memory is kept in
// fixtures/fuzz/<target>/ and must stay harmless.
TEST(FuzzTargets, KeptInputsReplayHarmlessly) {
  const fs::path root = fs::path(TESSERA_FIXTURES_DIR) / "fuzz";
  ASSERT_TRUE(fs::is_directory(root));
  std::set<std::string> seen;
  for (const auto& dir : fs::directory_iterator(root)) {
    if (!dir.is_directory()) continue;
    const Target* t = FindTarget(dir.path().filename().string());
    ASSERT_NE(t, nullptr) << "no target " << dir.path().filename();
    for (const auto& file : fs::directory_iterator(dir.path())) {
      Bytes bytes = fileBytes(file.path());
      t->Run(bytes.data(), bytes.size());
      seen.insert(file.path().string());
    }
  }
  RecordProperty("inputs", static_cast<int>(seen.size()));
}

}  // namespace tessera::fuzz
