#include "fuzz/targets.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "foundation/tempdir.h"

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

// The readers of files work in a folder of their own inside the temporary folder and leave
// nothing behind: not the files they set aside as damaged, not their locks, nothing in the
// working folder or in the machine's temporary folder.
TEST(FuzzTargets, FileReadersLeaveNothingBehind) {
  TempDir work;
  const fs::path tmp = fs::path(work.path()) / "tmp", cwd = fs::current_path();
  fs::create_directory(tmp);
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string restore = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  fs::current_path(work.path());
  for (const Target& t : Targets()) {
    t.Seeds([&](const std::string&, const Bytes& bytes) {
      for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 8)
        t.Run(bytes.data(), cut);
    });
  }
  fs::current_path(cwd);
  if (oldTmp)
    ::setenv("TMPDIR", restore.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(work.path()))
    if (e.path() != tmp) left.push_back(e.path().string());
  EXPECT_EQ(left, std::vector<std::string>{});
  const std::string mine = "-" + std::to_string(::getpid()) + "-";
  for (const auto& e : fs::directory_iterator(P_tmpdir))
    EXPECT_EQ(e.path().filename().string().find(mine), std::string::npos) << e.path();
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
