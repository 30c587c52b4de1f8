/*
 * Checks how a settings tree travels between a TkvStorage and the registry through TkvRegData.
 * Most tests write keys into one store, save it, and then read the registry directly or load a
 * second store attached to the same data object. They cover value kinds, replacement of the
 * subtree, a save that is broken off, path separators, activation and notices. The fixture uses an
 * in-memory registry; the last test opens one on files.
 */
#include "foundation/settings/kvregdata.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace tessera {

using namespace tessera;

namespace {

const char* kRoot = "Software\\ORVANE SOFTWARE\\Tessera 5 C";

// The registry below a key as text, to compare whole trees.
std::string dump(const Registry& reg, RegRoot root, const std::string& key) {
  std::string out;
  // Values come before subkeys, and each subkey gets its own line, so that an empty key still
  // shows up as a difference.
  for (const auto& name : reg.ValueNames(root, key)) {
    auto v = reg.Read(root, key, name);
    out += key + "|" + name + "=";
    // The prefixes s, i and b keep the type in the text: the string 1 and the integer 1 must not
    // compare equal.
    if (auto* s = std::get_if<std::string>(&*v)) out += "s:" + *s;
    if (auto* i = std::get_if<int32_t>(&*v)) out += "i:" + std::to_string(*i);
    if (auto* b = std::get_if<RegBinary>(&*v))
      out += "b:" + kvUtils::BytesToHex(b->data(), b->size());
    out += "\n";
  }
  for (const auto& sub : reg.SubKeys(root, key)) {
    out += key + "\\" + sub + "\n";
    out += dump(reg, root, key + "\\" + sub);
  }
  return out;
}

class kvRegDataTest : public ::testing::Test {
 protected:
  kvRegDataTest() : reg_(Registry::InMemory()), data_(reg_.get()) {
    data_.RootKey = rkCurrentUser;
    data_.SetRootPath(kRoot);
  }

  // Every store made here points at the one data_ of the fixture, so a second store reads what the
  // first saved, and a changed root path or progress handler applies to all of them. The store
  // must be gone before the fixture is.
  std::unique_ptr<TkvStorage> attached() {
    auto s = std::make_unique<TkvStorage>();
    s->SetStorageData(&data_);
    return s;
  }

  // Declared before data_, which keeps a raw pointer to it: the registry is built first and
  // destroyed last.
  std::unique_ptr<Registry> reg_;
  TkvRegData data_;
};

}  // namespace

TEST_F(kvRegDataTest, SaveAndLoadGiveTheSameTree) {
  auto s = attached();
  s->WriteString("Fenster\\Titel", "Kursplanung");
  s->WriteString("Fenster\\Leer", "");
  s->WriteInteger("Fenster\\Links", -12);
  s->WriteFloat("Fenster\\Faktor", 0.75);
  // Days are counted from 30.12.1899, and the fraction is the time of day: 39768.5 is noon on
  // 16.11.2008.
  s->WriteDateTime("Fenster\\Datum", 39768.5);
  s->WritePoint("Fenster\\Pos", {10, -20});
  s->WriteInt64("Fenster\\Gross", int64_t{1} << 40);
  s->WriteBinary("Fenster\\Unter\\Bytes", "\x01\x02\x03", 3);
  // FindKey with true creates the key and makes it the current one, which Key() then refers to.
  s->FindKey("Bool", true);
  s->Key().SetVariant(true);
  s->FindKey("Geld", true);
  // Currency counts ten-thousandths, so 125000 stands for 12.5.
  s->Key().SetVariant(TkvCurrency{125000});
  s->Save();

  // The registry forms of the kinds.
  EXPECT_EQ(reg_->Read(HKEY_CURRENT_USER, kRoot, "Bool"), RegValue(int32_t{1}));
  EXPECT_EQ(reg_->Read(HKEY_CURRENT_USER, std::string(kRoot) + "\\Fenster", "Leer"),
            RegValue(std::string()));
  // The value starts with its kind as a two-byte word, low byte first, followed by eight bytes of
  // data: 125000 is 0x1E848, hence 48 E8 01 and zeros.
  RegBinary money = {5, 0, 0x48, 0xE8, 0x01, 0, 0, 0, 0, 0};  // 125000
  EXPECT_EQ(reg_->Read(HKEY_CURRENT_USER, kRoot, "Geld"), RegValue(money));

  auto back = attached();
  back->Load();
  struct Case { const char* path; uint16_t kind; const char* text; };
  const Case cases[] = {
      {"Fenster\\Titel", kkString, "Kursplanung"},
      {"Fenster\\Leer", kkString, ""},
      {"Fenster\\Links", kkInteger, "-12"},
      {"Fenster\\Faktor", kkFloat, "0,75"},
      {"Fenster\\Datum", kkDateTime, "16.11.2008 12:00"},
      {"Fenster\\Pos", kkPoint, "(10,-20)"},
      {"Fenster\\Gross", kkInt64, "1099511627776"},
      {"Fenster\\Unter\\Bytes", kkBinary, "01,02,03"},
      {"Bool", kkInteger, "1"},    // booleans come back as integers
      {"Geld", kkFloat, "12,5"},   // currency comes back as a float
  };
  // The count shows that loading adds no keys beyond those written.
  EXPECT_EQ(back->Keys().size(), std::size(cases));
  for (const auto& c : cases) {
    ASSERT_GE(back->FindKey(c.path, false), 0) << c.path;
    EXPECT_EQ(back->Key().Kind(), c.kind) << c.path;
    EXPECT_EQ(back->Key().AsString(), c.text) << c.path;
  }
  EXPECT_EQ(back->RootSection(), "");
}

TEST_F(kvRegDataTest, BinaryThatLooksTypedComesBackAsBinary) {
  // A registry binary whose first word is a kind and whose length fits would be read as a typed
  // value, so such raw bytes need a distinguishing form when saved. The last entry is one byte
  // short of a float. Lengths are explicit because of the zero bytes, and the literals are split
  // so that the letters after \x00 are not taken as hex digits.
  const std::vector<std::string> binaries = {
      std::string("\x04\x00" "abcdefgh", 10),          // first word is the float kind
      std::string("\x09\x00" "12345678", 10),          // 64-bit integer kind
      std::string("\x02\x00\x05\x00" "abcdefgh", 12),  // what such a binary is stored as
      std::string("\x04\x00" "abcdefg", 9),
  };
  auto s = attached();
  for (size_t i = 0; i < binaries.size(); ++i)
    s->WriteBinary("b" + std::to_string(i), binaries[i].data(), binaries[i].size());
  s->Save();
  auto back = attached();
  back->Load();
  for (size_t i = 0; i < binaries.size(); ++i) {
    ASSERT_GE(back->FindKey("b" + std::to_string(i), false), 0);
    EXPECT_EQ(back->Key().Kind(), kkBinary) << i;
    EXPECT_EQ(back->Keys()[back->FindKey("b" + std::to_string(i), false)].Data, binaries[i]) << i;
  }
  // A typed value written by other programs keeps its meaning.
  double d = 2.5;
  // Builds the float form by hand: kind word 4, then the eight bytes of the double from offset 2,
  // ten bytes in all.
  RegBinary typed = {4, 0};
  typed.resize(10);
  std::memcpy(typed.data() + 2, &d, 8);
  reg_->WriteBinary(HKEY_CURRENT_USER, kRoot, "Fremd", typed);
  back->Clear();
  back->Load();
  back->FindKey("Fremd", false);
  EXPECT_EQ(back->Key().Kind(), kkFloat);
  EXPECT_EQ(back->Key().AsFloat(), 2.5);
}

TEST_F(kvRegDataTest, SaveReplacesTheSubtreeAndSkipsEmptySections) {
  std::string root = kRoot;
  // Alt exists both as a subkey and as a value, so the save has to remove both kinds of leftovers,
  // while the neighbour key outside the root path must survive.
  reg_->WriteString(HKEY_CURRENT_USER, root + "\\Alt", "Wert", "weg");
  reg_->WriteString(HKEY_CURRENT_USER, root, "Alt", "weg");
  reg_->WriteString(HKEY_CURRENT_USER, "Software\\Nachbar", "Wert", "bleibt");
  auto s = attached();
  s->WriteInteger("Neu\\Zahl", 1);
  s->CreateSection("Leer");
  s->Save();
  EXPECT_EQ(dump(*reg_, HKEY_CURRENT_USER, root),
            root + "\\Neu\n" + root + "\\Neu|Zahl=i:1\n");
  EXPECT_EQ(reg_->ReadString(HKEY_CURRENT_USER, "Software\\Nachbar", "Wert"), "bleibt");

  // Added to the existing options; with it the section Leer, skipped by the first save, gets its
  // key.
  s->Options |= soSaveEmptySection;
  s->Save();
  EXPECT_TRUE(reg_->KeyExists(HKEY_CURRENT_USER, root + "\\Leer"));
}

TEST_F(kvRegDataTest, SaveThatFailsHalfWayLeavesTheRegistryAsItWas) {
  auto s = attached();
  for (int i = 0; i < 10; ++i) s->WriteInteger("A\\k" + std::to_string(i), i);
  s->Save();
  std::string before = dump(*reg_, HKEY_CURRENT_USER, kRoot);

  // The tree now differs from the registry by a missing key and a new one, so a partly written
  // state would show in the dump. The root section is set to see that a failed save also leaves it
  // in place.
  s->DeleteKey("A\\k3");
  s->WriteString("B\\neu", "x");
  s->SetRootSection("A");
  data_.OnProgress = [](TkvStorageData&, int percent) {
    if (percent >= 50) throw Exception("Abbruch");
  };
  EXPECT_THROW(s->Save(), Exception);
  EXPECT_EQ(dump(*reg_, HKEY_CURRENT_USER, kRoot), before);
  EXPECT_EQ(s->RootSection(), "A");
  // Ten keys were written, one deleted and one added.
  EXPECT_EQ(s->Keys().size(), 10u);  // the store keeps its tree
}

TEST_F(kvRegDataTest, SubkeyNameWithSlashDoesNotDisplaceItsSiblings) {
  std::string root = kRoot;
  // The store treats the slash as a separator too, so the one registry key a/b becomes section a
  // with section b inside it. Together with c that makes three sections.
  reg_->WriteInteger(HKEY_CURRENT_USER, root + "\\a/b", "x", 1);
  reg_->WriteInteger(HKEY_CURRENT_USER, root + "\\c", "y", 2);
  reg_->WriteInteger(HKEY_CURRENT_USER, root, "z", 3);
  auto s = attached();
  s->Load();
  EXPECT_TRUE(s->KeyExists("\\a\\b\\x"));
  EXPECT_TRUE(s->KeyExists("\\c\\y"));
  EXPECT_TRUE(s->KeyExists("\\z"));
  EXPECT_EQ(s->Sections().size(), 3u);
}

TEST_F(kvRegDataTest, RootPathLosesItsOuterSeparators) {
  // Both kinds of separator are stripped from both ends, in any mixture; the inner one stays.
  data_.SetRootPath("\\/Software\\Test\\/");
  EXPECT_EQ(data_.RootPath(), "Software\\Test");
  auto s = attached();
  s->WriteInteger("k", 3);
  s->Save();
  EXPECT_EQ(reg_->ReadInteger(HKEY_CURRENT_USER, "Software\\Test", "k"), 3);

  data_.SetRootPath("\\");
  s->WriteInteger("k", 4);
  s->Save();  // an empty root path does nothing
  EXPECT_EQ(reg_->ReadInteger(HKEY_CURRENT_USER, "Software\\Test", "k"), 3);
}

TEST_F(kvRegDataTest, MissingRootKeyLoadsAnEmptyTree) {
  auto s = attached();
  s->WriteInteger("k", 1);
  // The key k is written before the path changes, so the empty tree afterwards shows that
  // activation dropped it although there was nothing to load.
  data_.SetRootPath("Software\\Gibt es nicht");
  std::vector<int> progress;
  data_.OnProgress = [&](TkvStorageData&, int p) { progress.push_back(p); };
  s->SetActive(true);
  EXPECT_TRUE(s->Keys().empty());
  EXPECT_TRUE(progress.empty());
}

TEST_F(kvRegDataTest, ActivationLoadsAndDeactivationSaves) {
  reg_->WriteInteger(HKEY_CURRENT_USER, std::string(kRoot) + "\\ApplikationsFenster", "Top", 7);
  // Lives outside the inner block because the store's destructor still reports its save here.
  std::vector<std::string> events;
  {
    auto s = attached();
    s->OnAfterLoad = [&](TkvStorage&) { events.push_back("load"); };
    s->OnAfterSave = [&](TkvStorage&) { events.push_back("save"); };
    s->WriteInteger("Weg", 1);  // cleared by the activation
    s->SetActive(true);
    EXPECT_FALSE(s->KeyExists("Weg"));
    s->FindKey("ApplikationsFenster\\Top", false);
    EXPECT_EQ(s->Key().AsInteger(), 7);
    s->WriteInteger("ApplikationsFenster\\Top", 8);
  }  // destroyed while active: saves
  EXPECT_EQ(events, (std::vector<std::string>{"load", "save"}));
  EXPECT_EQ(reg_->ReadInteger(HKEY_CURRENT_USER, std::string(kRoot) + "\\ApplikationsFenster",
                              "Top"),
            8);

  auto quiet = attached();
  // Without options, deactivation no longer saves: the 9 stays in the store and the registry keeps
  // 8.
  quiet->Options = 0;
  quiet->SetActive(true);
  quiet->WriteInteger("ApplikationsFenster\\Top", 9);
  quiet->SetActive(false);
  EXPECT_EQ(reg_->ReadInteger(HKEY_CURRENT_USER, std::string(kRoot) + "\\ApplikationsFenster",
                              "Top"),
            8);
}

TEST_F(kvRegDataTest, LoadSendsNoNoticesButTheLoadedOne) {
  reg_->WriteInteger(HKEY_CURRENT_USER, std::string(kRoot) + "\\A", "k", 1);
  auto s = attached();
  // Records the notices in order; comparing the whole list makes a notice for a single loaded key
  // fail the test. Declared after the store, it is destroyed before it.
  struct Rec : TkvStorageClient {
    void Notice(int row, const std::string&, int) override { rows.push_back(row); }
    std::vector<int> rows;
  } rec;
  rec.NoticeRows = 0xFFFF;
  rec.SetStorage(s.get());
  s->Load();
  EXPECT_EQ(rec.rows, (std::vector<int>{knTreeLoaded}));
}

TEST(kvRegData, ReadOnlyMachineTreeRefusesTheSave) {
  // The process id keeps test runs at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("kvreg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto reg = Registry::OpenFiles((dir / "user.reg").string(), "");
    TkvRegData data(reg.get());
    data.SetRootPath("Software\\Test");  // the machine tree by default
    TkvStorage s;
    s.SetStorageData(&data);
    s.WriteInteger("k", 1);
    // Caught by hand rather than with EXPECT_THROW, since the code and the message are checked as
    // well. ADD_FAILURE is reached only if the save succeeds.
    try {
      s.Save();
      ADD_FAILURE();
    } catch (const TkvException& e) {
      EXPECT_EQ(e.Code(), 5);
      EXPECT_EQ(e.Message(), "TkvRegData error: Open/Create key. Code 13");
    }
    EXPECT_EQ(s.Keys().size(), 1u);
  }
  // The inner block has ended by now, so the store and the registry on these files are destroyed
  // before the directory is removed.
  std::filesystem::remove_all(dir);
}

}  // namespace tessera
