/*
 * Checks how a list of messages is saved as a text file, read back byte for byte. An entry becomes
 * one line ended by CR LF, and an empty entry an empty line. Failures must raise EFCreateError and
 * leave no temporary file beside the target.
 */
#include "foundation/io/messagelist.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tempdir.h"

namespace tessera {

namespace {

// Binary mode keeps the CR LF pairs as they are in the file.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(MessageList, SavedOneLinePerEntryWithCrLfReplacingTheFile) {
  TempDir dir;
  const std::string file = dir / "hinweise.txt";
  std::ofstream(file) << "alter Inhalt, länger als der neue\n";
  tessera::saveMessageList(file, {"[Warnung] Lehrer \"Mü\" fehlt", "", "[Hinweis] 3 Kurse"});
  EXPECT_EQ(slurp(file), "[Warnung] Lehrer \"Mü\" fehlt\r\n\r\n[Hinweis] 3 Kurse\r\n");
  // An empty list still replaces the file, leaving it with no bytes.
  tessera::saveMessageList(file, {});
  EXPECT_EQ(slurp(file), "");
}

TEST(MessageList, FailureNamesTheFileAndLeavesNothingBehind) {
  TempDir dir;
  // This makes belegt a folder with content, a target that a file cannot replace; the other target
  // fails because its folder is missing.
  std::filesystem::create_directories(dir / "belegt/inhalt");
  for (const std::string& target : {dir / "fehlt/x.txt", dir / "belegt"}) {
    try {
      tessera::saveMessageList(target, {"neu"});
      ADD_FAILURE() << "no error for " << target;
    } catch (const EFCreateError& e) {
      EXPECT_NE(e.Message().find(target), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "belegt/inhalt"));
}

TEST(MessageList, FailureSaysWhy) {
  TempDir dir;
  const std::string target = dir / "fehlt/x.txt";
  try {
    tessera::saveMessageList(target, {"neu"});
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Datei \"" + target + "\" kann nicht erstellt werden. "
                           "Das System kann die angegebene Datei nicht finden.");
  }
}

}  // namespace

}  // namespace tessera
