/*
 * Checks a store of typed keys in a tree of sections, addressed by paths that count from the
 * current section unless they start with a separator. Writing builds the missing sections; FindKey
 * selects a current key, and Key() reads or converts that one. Changes are reported to clients and
 * to a deletion callback, and a subtree can be saved as bytes and loaded under another section.
 * The stream tests rely on this layout: child section count, key count, the children, then the
 * keys, with numbers in little-endian order. Each test builds its own store, so no state passes
 * between them.
 */
#include "foundation/settings/kvstorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

namespace tessera {

namespace {

// Records the notices of the rows it asks for.
class Recorder : public TkvStorageClient {
 public:
  // NoticeRows is a bit mask in which bit n asks for row n, so callers pass 1 << knSectionChanged
  // and the like. It is set before SetStorage attaches the client.
  explicit Recorder(TkvStorage& s, uint16_t rows) {
    NoticeRows = rows;
    SetStorage(&s);
  }
  void Notice(int row, const std::string& text, int) override { seen.emplace_back(row, text); }
  std::vector<std::pair<int, std::string>> seen;
};

// Subtrees can be compared through these bytes because the name of the saved section itself is not
// among them: a section saved as Quelle and loaded as Ziel gives the same bytes again.
std::vector<uint8_t> streamOf(TkvStorage& s, const std::string& path) {
  TMemoryStream m;
  s.SaveSectionToStream(path, m);
  return m.Bytes();
}

}  // namespace

TEST(kvStorage, WritingAKeyCreatesItsSectionsAndFoldsAsciiCase) {
  TkvStorage s;
  s.WriteString("Fenster\\Haupt\\Titel", "Kurse");
  EXPECT_TRUE(s.SectionExists("fenster/HAUPT"));
  EXPECT_EQ(s.ReadString("FENSTER\\haupt\\titel", "-"), "Kurse");
  EXPECT_EQ(s.ReadString("Fenster\\Haupt\\Fehlt", "-"), "-");
  // C3 84 and C3 A4 are the UTF-8 forms of Ä and ä. Only ASCII letters fold, so the lower-case
  // spelling names a different key.
  s.WriteString("\xC3\x84rger", "1");  // Ärger
  EXPECT_FALSE(s.KeyExists("\xC3\xA4rger"));
}

TEST(kvStorage, SectionPathRules) {
  TkvStorage s;
  s.CreateSection("a\\b");
  ASSERT_TRUE(s.SetRootSection("a"));
  struct Case { const char* path; bool exists; };
  const Case cases[] = {
      {"b", true},          // from the current section
      {"\\a\\b", true},     // from the top
      {"/a/b/", true},      // either separator, trailing one ignored
      {"\\\\a", true},      // further leading separators skipped
      {"a\\b", false},      // relative: there is no a below a
      {"\\a\\\\b", false},  // two separators in a row
      {"", false},
      {"\\", true},         // separators only: the top
  };
  for (const auto& c : cases) EXPECT_EQ(s.SectionExists(c.path), c.exists) << c.path;

  size_t before = s.Sections().size();
  EXPECT_FALSE(s.CreateSection("\\x\\\\y"));
  EXPECT_EQ(s.Sections().size(), before);  // not even x was made
  // A write returns nothing that could report the malformed path, so it throws where CreateSection
  // returns false.
  EXPECT_THROW(s.WriteInteger("x\\\\k", 1), TkvException);
}

// The text x\k names two different keys here, because SetRootSection moves the point that relative
// paths start from. A lookup remembered by its relative text alone would still hand out the key
// below A after the move to B.
TEST(kvStorage, RelativePathsFollowTheCurrentSection) {
  TkvStorage s;
  s.SetRootSection("A");
  s.WriteInteger("x\\k", 1);
  s.SetRootSection("B");
  s.WriteInteger("x\\k", 2);
  s.SetRootSection("");
  // With false the call only looks and creates nothing. The key it finds becomes the current one,
  // which Key() returns.
  s.FindKey("A\\x\\k", false);
  EXPECT_EQ(s.Key().AsInteger(), 1);
  s.FindKey("B\\x\\k", false);
  EXPECT_EQ(s.Key().AsInteger(), 2);
}

TEST(kvStorage, RootOpenAndCloseSection) {
  TkvStorage s;
  Recorder rec(s, 1 << knSectionChanged);
  EXPECT_TRUE(s.SetRootSection("Neu\\Sub"));
  EXPECT_TRUE(s.SectionExists("\\Neu\\Sub"));
  // Two sections were created, but the move is one notice, and its text is the new path without a
  // leading separator.
  EXPECT_EQ(rec.seen, (std::vector<std::pair<int, std::string>>{{knSectionChanged, "Neu\\Sub"}}));

  // Unlike SetRootSection, OpenSection does not create a missing section; it returns false and the
  // current section stays.
  EXPECT_FALSE(s.OpenSection("Fehlt"));
  EXPECT_EQ(s.RootSection(), "Neu\\Sub");
  s.CreateSection("Tief");
  EXPECT_TRUE(s.OpenSection("tief"));
  // The path keeps the spelling used to open the section, tief, although it was created as Tief.
  // Lookups still meet because names fold case.
  EXPECT_EQ(s.RootSection(), "Neu\\Sub\\tief");
  s.WriteInteger("k", 5);
  EXPECT_TRUE(s.KeyExists("\\Neu\\Sub\\Tief\\k"));

  EXPECT_TRUE(s.CloseSection());
  EXPECT_EQ(s.RootSection(), "Neu\\Sub");
  // The way up from Neu\Sub takes two closes, through Neu to the top. At the top there is nothing
  // left to close, so the next call returns false.
  EXPECT_TRUE(s.CloseSection());
  EXPECT_TRUE(s.CloseSection());
  EXPECT_EQ(s.RootSection(), "");
  EXPECT_FALSE(s.CloseSection());
  EXPECT_FALSE(s.SetRootSection("a\\\\b"));
  EXPECT_EQ(s.RootSection(), "");
}

TEST(kvStorage, TypedValuesAndTheirConversions) {
  using Write = std::function<void(TkvStorage&)>;
  double eight = 2.5;
  char eightBytes[8];
  std::memcpy(eightBytes, &eight, 8);
  int64_t eightAsInt;
  // Takes over the bits of 2.5 unchanged, since a binary key of eight bytes is read as an int64
  // from its raw bytes and not from its numeric value.
  std::memcpy(&eightAsInt, &eight, 8);
  const int32_t four = -7;
  struct Case {
    const char* name;
    Write write;
    std::string asString;
    // An empty optional means that this conversion must throw TkvException.
    std::optional<int32_t> asInteger;
    std::optional<int64_t> asInt64;
    std::optional<double> asFloat;
  };
  // Floats round half to even: 12.5 gives 12 and 13.5 gives 14, while 3e9 lies above 2147483647
  // and is refused as a 32-bit integer. An int64 is cut to its low 32 bits instead, so 2^40 + 5
  // reads as 5. Currency counts ten-thousandths: 125000 is 12.5. In a date the fraction is the
  // time of day, .75 being 18:00, and the integer form rounds up to 39769. Binary keys convert
  // only at the matching size: four bytes F9,FF,FF,FF are -7, eight bytes are an int64 or a
  // double.
  const Case cases[] = {
      {"empty", [](TkvStorage& s) { s.FindKey("k", true); }, "", 0, 0, 0.0},
      {"integer", [](TkvStorage& s) { s.WriteInteger("k", -42); }, "-42", -42, -42, -42.0},
      {"float", [](TkvStorage& s) { s.WriteFloat("k", 12.5); }, "12,5", 12, 12, 12.5},
      {"float rounds half even", [](TkvStorage& s) { s.WriteFloat("k", 13.5); }, "13,5", 14, 14,
       13.5},
      {"float beyond integer", [](TkvStorage& s) { s.WriteFloat("k", 3e9); }, "3000000000",
       std::nullopt, 3000000000, 3e9},
      {"currency",
       [](TkvStorage& s) { s.FindKey("k", true); s.Key().SetVariant(TkvCurrency{125000}); },
       "12,5", 12, 12, 12.5},
      {"date-time", [](TkvStorage& s) { s.WriteDateTime("k", 39768.75); }, "16.11.2008 18:00",
       39769, std::nullopt, std::nullopt},
      {"boolean", [](TkvStorage& s) { s.FindKey("k", true); s.Key().SetVariant(true); }, "True",
       1, std::nullopt, std::nullopt},
      {"point", [](TkvStorage& s) { s.WritePoint("k", {3, -4}); }, "(3,-4)", std::nullopt,
       std::nullopt, std::nullopt},
      {"int64", [](TkvStorage& s) { s.WriteInt64("k", (int64_t{1} << 40) + 5); },
       "1099511627781", 5, (int64_t{1} << 40) + 5, 1099511627781.0},
      {"binary of 4 bytes", [&](TkvStorage& s) { s.WriteBinary("k", &four, 4); }, "F9,FF,FF,FF",
       -7, std::nullopt, std::nullopt},
      {"binary of 8 bytes", [&](TkvStorage& s) { s.WriteBinary("k", eightBytes, 8); },
       "00,00,00,00,00,00,04,40", std::nullopt, eightAsInt, 2.5},
      {"number text", [](TkvStorage& s) { s.WriteString("k", "17"); }, "17", 17, 17, 17.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so that k has no kind left over from the case before.
    TkvStorage s;
    c.write(s);
    ASSERT_GE(s.FindKey("k", false), 0);
    auto& k = s.Key();
    EXPECT_EQ(k.AsString(), c.asString);
    if (c.asInteger) EXPECT_EQ(k.AsInteger(), *c.asInteger); else EXPECT_THROW(k.AsInteger(), TkvException);
    if (c.asInt64) EXPECT_EQ(k.AsInt64(), *c.asInt64); else EXPECT_THROW(k.AsInt64(), TkvException);
    if (c.asFloat) EXPECT_EQ(k.AsFloat(), *c.asFloat); else EXPECT_THROW(k.AsFloat(), TkvException);
  }
}

TEST(kvStorage, FailedConversionNamesKeyAndType) {
  TkvStorage s;
  s.WriteDateTime("Sek\\Datum", 40000);
  s.FindKey("Sek\\Datum", false);
  try {
    s.Key().AsFloat();
    ADD_FAILURE();
  } catch (const TkvException& e) {
    // Code 0 selects the prefix about getting a key value; the rest of the text names the key by
    // its full path from the top and the wanted type.
    EXPECT_EQ(e.Code(), 0);
    EXPECT_EQ(e.Message(),
              "TkvStorage get key value error: Can't read value of key \"\\Sek\\Datum\" as float "
              "type.");
  }
  s.WriteString("Text", "1,5");
  s.FindKey("Text", false);
  EXPECT_EQ(s.Key().AsFloat(), 1.5);
  // Text is parsed, so text that is no number of the wanted type raises EConvertError, not the
  // TkvException of a kind that has no such conversion. The decimal sign is the comma, which makes
  // 1,5 a float and 1.5 an error.
  EXPECT_THROW(s.Key().AsInteger(), EConvertError);
  s.WriteString("Text", "1.5");
  EXPECT_THROW(s.Key().AsFloat(), EConvertError);
}

// Fifteen significant digits are kept, so 1/3 ends after fifteen threes. 123456789012345 just fits
// in fixed notation, whereas 1e15 would need sixteen digits and changes to exponent form. On the
// small side 0.00001 is still fixed and 1.5e-7 is not.
TEST(kvStorage, FloatTextHasFifteenDigitsAndDecimalComma) {
  struct Case { double value; const char* text; };
  const Case cases[] = {{0.1, "0,1"},      {-2.25, "-2,25"},     {1.0 / 3, "0,333333333333333"},
                        {1e15, "1E15"},    {123456789012345.0, "123456789012345"},
                        {0.00001, "0,00001"}, {1.5e-7, "1,5E-7"}, {0, "0"}};
  TkvStorage s;
  for (const auto& c : cases) {
    s.WriteFloat("k", c.value);
    EXPECT_EQ(s.ReadString("k", ""), c.text) << c.value;
  }
}

TEST(kvStorage, VariantsMapToKinds) {
  struct Case { TkvVariant value; uint16_t kind; };
  const Case cases[] = {{std::monostate{}, kkEmpty}, {int32_t{3}, kkInteger}, {2.5, kkFloat},
                        {TkvCurrency{10000}, kkCurrency}, {TkvDate{40000}, kkDateTime},
                        {std::string("x"), kkString}, {false, kkBoolean}};
  TkvStorage s;
  s.FindKey("k", true);
  for (const auto& c : cases) {
    // The same key takes each value in turn, so its kind must follow the new value and not stay as
    // first set.
    s.Key().SetVariant(c.value);
    EXPECT_EQ(s.Key().Kind(), c.kind);
    EXPECT_EQ(s.Key().AsVariant(), c.value) << c.kind;
  }
}

// Deleting a key moves the keys after it: the current key stays the one found.
TEST(kvStorage, CurrentKeyStaysWhenAnotherKeyIsDeleted) {
  for (const char* other : {"a", "c"}) {
    TkvStorage s;
    for (const char* k : {"a", "b", "c"}) s.WriteString(std::string("S\\") + k, k);
    ASSERT_GE(s.FindKey("S\\b", false), 0);
    // Deleting a moves b one place forward, while deleting c leaves it in place; a current key
    // held by its position alone would go wrong in the first case.
    s.DeleteKey(std::string("S\\") + other);
    EXPECT_EQ(s.Key().AsString(), "b") << other;
    EXPECT_EQ(s.Key().FullName(), "\\S\\b") << other;
    EXPECT_EQ(s.ReadString("S\\b", "-"), "b") << other;
    EXPECT_FALSE(s.KeyExists(std::string("S\\") + other)) << other;
  }
  TkvStorage s;
  s.WriteString("S\\b", "b");
  s.FindKey("S\\b", false);
  s.DeleteKey("S\\b");
  // Once the current key itself is deleted, reading it must throw and not slip to a neighbour.
  EXPECT_THROW(s.Key().AsString(), Exception);
}

// Clearing A removes its keys and subsections but keeps A itself. The callback gets bare key
// names, without their paths, also for keys two levels down.
TEST(kvStorage, DeletingASectionAnnouncesEveryKeyBelowIt) {
  std::vector<std::string> deleted;
  TkvStorage s;
  s.WriteInteger("A\\k1", 1);
  s.WriteInteger("A\\B\\k2", 2);
  s.WriteInteger("A\\B\\C\\k3", 3);
  s.WriteInteger("Z\\bleibt", 4);
  s.SetRootSection("Z");
  s.OnKeyDeletion = [&](TkvStorage&, const std::string& key) { deleted.push_back(key); };
  s.ClearSectionPath("\\A");
  // Sorted first, so that the order of the announcements is left open.
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, (std::vector<std::string>{"k1", "k2", "k3"}));
  EXPECT_TRUE(s.SectionExists("\\A"));
  EXPECT_FALSE(s.SectionExists("\\A\\B"));
  // Keys() covers the whole store, so the one key left is bleibt below Z.
  EXPECT_EQ(s.Keys().size(), 1u);
  EXPECT_EQ(s.RootSection(), "Z");
  EXPECT_TRUE(s.KeyExists("bleibt"));
}

TEST(kvStorage, StreamFormRoundTripsASubtree) {
  TkvStorage a;
  a.WriteString("Quelle\\Text", "Grüße");
  // The length is passed separately because the data starts with a zero byte, which would end a C
  // string at once.
  a.WriteBinary("Quelle\\Bytes", "\0\1\2", 3);
  a.WriteInteger("Quelle\\Unter\\Zahl", 7);
  a.WriteFloat("Quelle\\Unter\\Wert", 0.5);
  a.WritePoint("Quelle\\Punkt", {1, 2});
  a.WriteInt64("Quelle\\Gross", -5);
  a.CreateSection("Quelle\\Leer");
  a.FindKey("Quelle\\Nichts", true);
  auto bytes = streamOf(a, "Quelle");

  TkvStorage b;
  b.WriteInteger("Ziel\\Alt", 1);
  b.SetRootSection("Woanders");
  TMemoryStream in(bytes);
  // The target is given from the top while another section is current. Loading replaces what Ziel
  // held, so Alt goes, and the current section stays.
  b.LoadSectionFromStream("\\Ziel", in);
  EXPECT_EQ(b.RootSection(), "Woanders");
  EXPECT_FALSE(b.KeyExists("\\Ziel\\Alt"));
  // Saving the copy again compares names, kinds, values and the empty section in one step.
  EXPECT_EQ(streamOf(b, "\\Ziel"), bytes);
  EXPECT_EQ(b.ReadString("\\Ziel\\Text", ""), "Grüße");
}

TEST(kvStorage, DamagedStreamLeavesTheSectionAsItWas) {
  TkvStorage a;
  a.WriteString("Q\\Text", "abc");
  a.WriteInteger("Q\\U\\Zahl", 7);
  auto good = streamOf(a, "Q");
  // Builds a copy of the good stream with another kind in the key Zahl. The offset is 8 bytes for
  // the two counts of Q, 2 for the length byte and the letter U, 8 for the counts of U, 1 for a
  // length byte and 4 for Zahl: 23, where the two-byte kind begins.
  auto withKind = [&](uint16_t kind) {
    auto b = good;
    // The key block of the child U starts after counts, name and its own counts.
    size_t at = 8 + 2 + 8 + 1 + 4;
    std::memcpy(b.data() + at, &kind, 2);
    return b;
  };
  auto truncated = good;
  // Cuts into the last item, the key Text of Q, which is stored after the child section U. By then
  // a reader has already met a complete section.
  truncated.resize(good.size() - 3);
  auto hugeCount = good;
  int32_t huge = 1 << 30;
  // The first four bytes are the section count; 1 << 30 is far more than the few bytes that follow
  // could hold.
  std::memcpy(hugeCount.data(), &huge, 4);
  auto negative = good;
  int32_t minusOne = -1;
  // The key count stands at offset 4, behind the section count.
  std::memcpy(negative.data() + 4, &minusOne, 4);
  for (const auto& damaged : {truncated, hugeCount, negative, withKind(11)}) {
    TkvStorage b;
    b.WriteInteger("Ziel\\Alt", 1);
    TMemoryStream in(damaged);
    EXPECT_THROW(b.LoadSectionFromStream("Ziel", in), Exception);
    EXPECT_TRUE(b.KeyExists("Ziel\\Alt"));
    // A count of one shows that no key from the readable part of the stream got in beside Alt.
    EXPECT_EQ(b.Keys().size(), 1u);
  }
  ASSERT_EQ(withKind(kkInteger), good);  // the offset above points at the kind
}

// A name is stored behind a single length byte, so 255 is the limit and 256 would wrap to 0. The
// store itself accepts the long name; only saving refuses it, and then nothing has been written to
// the stream.
TEST(kvStorage, NameLongerThan255BytesIsRefusedInStreamForm) {
  for (bool asSection : {false, true}) {
    TkvStorage s;
    std::string longName(256, 'n');
    s.WriteInteger(asSection ? "A\\" + longName + "\\k" : "A\\" + longName, 1);
    TMemoryStream m;
    EXPECT_THROW(s.SaveSectionToStream("A", m), TkvException);
    EXPECT_EQ(m.Size(), 0);
  }
}

TEST(kvStorage, ClearAnnouncesAndEmptiesTheTree) {
  TkvStorage s;
  Recorder rec(s, 1 << knTreeCleared | 1 << knKeyAdded | 1 << knKeyDeleted);
  s.WriteInteger("a\\k", 1);
  s.SetRootSection("a");
  s.Clear();
  // Keys are announced as deleted before the notice that the tree is cleared, which carries no
  // text. The section change is missing because its row was not asked for.
  EXPECT_EQ(rec.seen, (std::vector<std::pair<int, std::string>>{
                          {knKeyAdded, "k"}, {knKeyDeleted, "k"}, {knTreeCleared, ""}}));
  EXPECT_EQ(s.RootSection(), "");
  EXPECT_TRUE(s.Sections().empty());
  s.WriteInteger("a\\k", 2);  // the caches must not hand out the old records
  s.FindKey("\\a\\k", false);
  EXPECT_EQ(s.Key().AsInteger(), 2);
}

TEST(kvStorage, ClientLeavesWhenEitherSideGoes) {
  auto store = std::make_unique<TkvStorage>();
  Recorder rec(*store, 1 << knTreeCleared);
  {
    // This client is destroyed before Clear and must have left the store by then, or the notice
    // would go to a dead object.
    Recorder gone(*store, 1 << knTreeCleared);
  }
  store->Clear();
  EXPECT_EQ(rec.seen.size(), 1u);
  // Here the store goes first and has to reset the client's pointer, since rec outlives it.
  store.reset();
  EXPECT_EQ(rec.Storage(), nullptr);
}

TEST(kvStorage, LargeStreamLoadsWithMergedDuplicates) {
  auto name = [](std::vector<uint8_t>& v, const std::string& n) {
    v.push_back(uint8_t(n.size()));
    v.insert(v.end(), n.begin(), n.end());
  };
  // Writes the lowest byte first. The cast to unsigned makes the shifts well defined for negative
  // values too.
  auto i32 = [](std::vector<uint8_t>& v, int32_t x) {
    for (int k = 0; k < 4; ++k) v.push_back(uint8_t(uint32_t(x) >> (8 * k)));
  };
  // 50,000 sections once took most of a minute: each was put into its sorted place at once.
  std::vector<uint8_t> bytes;
  i32(bytes, 5000);
  i32(bytes, 0);
  // Names arrive in counting order, not in sorted order: S10 follows S9 here but sorts before S2,
  // so the loader has to arrange them itself.
  for (int s = 0; s < 5000; ++s) {
    name(bytes, "S" + std::to_string(s));
    i32(bytes, 10);
    i32(bytes, 0);
    for (int t = 0; t < 10; ++t) {
      name(bytes, "T" + std::to_string(t));
      i32(bytes, 0);
      i32(bytes, 1);
      name(bytes, "Zahl");
      // The kind takes two bytes, low byte first, so the zero after it is its high byte.
      bytes.push_back(uint8_t(kkInteger));
      bytes.push_back(0);
      i32(bytes, s * 10 + t);
    }
  }
  TkvStorage b;
  b.WriteInteger("Ziel\\Alt", 1);
  // A key outside the target whose name sorts close to Ziel; it must survive the replacement.
  b.WriteInteger("Zeh", 2);
  TMemoryStream in(bytes);
  b.LoadSectionFromStream("Ziel", in);
  // The extra 1 is Ziel itself. Among the keys the extra 1 is Zeh, as Alt has been replaced.
  EXPECT_EQ(b.Sections().size(), 1u + 5000u + 50000u);
  EXPECT_EQ(b.Keys().size(), 1u + 50000u);
  // Values are s * 10 + t, so section 42 with subsection 7 holds 427.
  EXPECT_EQ(b.ReadString("\\Ziel\\S42\\T7\\Zahl", ""), "427");
  EXPECT_EQ(b.ReadString("\\Zeh", ""), "2");
  EXPECT_FALSE(b.KeyExists("\\Ziel\\Alt"));
  TMemoryStream again(streamOf(b, "Ziel"));
  TkvStorage c;
  // For streams an empty path means the current section, here the top, although SectionExists
  // returns false for it.
  c.LoadSectionFromStream("", again);
  EXPECT_EQ(streamOf(c, ""), streamOf(b, "Ziel"));

  // Names stored twice, in other case, are one section and one key, the last value winning.
  std::vector<uint8_t> twice;
  i32(twice, 2);
  i32(twice, 0);
  for (const char* n : {"Abc", "aBC"}) {
    name(twice, n);
    i32(twice, 0);
    i32(twice, 1);
    name(twice, "Wert");
    twice.push_back(uint8_t(kkInteger));
    twice.push_back(0);
    i32(twice, n[0] == 'A' ? 1 : 2);
  }
  TkvStorage d;
  TMemoryStream in2(twice);
  d.LoadSectionFromStream("X", in2);
  // The two sections are X and the merged Abc; the second entry wrote 2 over the 1.
  EXPECT_EQ(d.Sections().size(), 2u);
  EXPECT_EQ(d.Keys().size(), 1u);
  EXPECT_EQ(d.ReadString("\\X\\ABC\\Wert", ""), "2");
}

}  // namespace tessera
