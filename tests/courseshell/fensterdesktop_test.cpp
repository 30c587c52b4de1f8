// The window desktop records: written from the bottom window up, read back sorted as text.
#include "courseshell/fensterdesktop.h"

#include <gtest/gtest.h>

#include "foundation/settings/registry.h"

namespace tessera {

namespace {

// Checks how the open windows of a desktop are kept in the registry, using one in memory.
// SaveDesktop replaces everything under its key and names each record after its place in the list;
// entries flagged false are left out but still use up their number, which is why the two area
// plans land in 0 and 2. ReadDesktop returns the records sorted by name.
TEST(FensterDesktop, RecordsAreRewrittenAsAWhole) {
  auto reg = Registry::InMemory();
  const std::string key = KursplanDesktopKey;
  reg->WriteString(HKEY_CURRENT_USER, key + "\\7", "WinType", "8");

  SaveDesktop(*reg, key, {});
  EXPECT_FALSE(reg->KeyExists(HKEY_CURRENT_USER, key));
  EXPECT_TRUE(ReadDesktop(*reg, key).empty());

  // Two area plans with a window of another kind between them.
  SaveDesktop(*reg, key, {{true, 8, "Hof"}, {false, 0, "Werkzeuge"}, {true, 8, "Turnhalle"}});
  EXPECT_EQ(reg->SubKeys(HKEY_CURRENT_USER, key), (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(reg->ReadString(HKEY_CURRENT_USER, key + "\\0", "WinType"), "8");
  EXPECT_EQ(ReadDesktop(*reg, key),
            (std::vector<TDesktopEintrag>{{"0", 8, "Hof"}, {"2", 8, "Turnhalle"}}));
}

TEST(FensterDesktop, ReadingSortsNamesAsTextAndTakesBadKindsAsZero) {
  auto reg = Registry::InMemory();
  const std::string key = VertretungsplanDesktopKey;
  struct Case {
    const char* name;
    const char* type;
    int expected;
  } cases[] = {{"2", "8", 8}, {"10", "x8", 0}, {"1", "", 0}, {"3", nullptr, 0}};
  for (const Case& c : cases) {
    // A null type leaves WinType unwritten; the record still exists through its WinID and must be
    // read with kind 0.
    if (c.type) reg->WriteString(HKEY_CURRENT_USER, key + "\\" + c.name, "WinType", c.type);
    reg->WriteString(HKEY_CURRENT_USER, key + "\\" + c.name, "WinID", std::string("id") + c.name);
  }
  auto records = ReadDesktop(*reg, key);
  std::vector<std::string> names;
  for (const auto& r : records) names.push_back(r.Name);
  // Compared as text, 10 comes before 2, so records[1] is the one with the unreadable x8.
  EXPECT_EQ(names, (std::vector<std::string>{"1", "10", "2", "3"}));
  EXPECT_EQ(records[0].WinType, 0);
  EXPECT_EQ(records[1].WinType, 0);
  EXPECT_EQ(records[2].WinType, 8);
  EXPECT_EQ(records[2].WinID, "id2");
}

}  // namespace

}  // namespace tessera
