/*
 * Checks an owning object list and a 32-bit integer array, in memory and in their streamed form.
 * Items report their value to a shared vector when destroyed, so a test can read off which were
 * freed and in what order. The list streams its items through callbacks, while the array writes
 * its own values; both put a count first and refuse one that the remaining bytes cannot hold.
 */
#include "foundation/io/containers.h"

#include <gtest/gtest.h>

namespace tessera {

namespace {

struct Item {
  Item(int v, std::vector<int>* freed) : value(v), freed(freed) {}
  ~Item() {
    if (freed) freed->push_back(value);
  }
  int value;
  std::vector<int>* freed;
};

// A list whose callbacks stream each item as one integer.
class ItemList : public TObjectContainer<Item> {
 public:
  // The read callback captures the pointer, so items loaded from a stream report to the same
  // vector as those added by hand.
  explicit ItemList(std::vector<int>* freed = nullptr) {
    OnReadItem = [freed](TReader& r) { return std::make_unique<Item>(r.ReadInteger(), freed); };
    OnWriteItem = [](TWriter& w, Item& item) { w.WriteInteger(item.value); };
  }
};

std::vector<int> containerValues(const TObjectContainer<Item>& list) {
  std::vector<int> out;
  for (Item* i : list) out.push_back(i->value);
  return out;
}

}  // namespace

TEST(ObjectContainer, FreesOnDeleteFreeAllAndDestructionButNotOnClear) {
  std::vector<int> freed;
  {
    ItemList list(&freed);
    for (int v : {1, 2, 3, 4}) list.Add(std::make_unique<Item>(v, &freed));
    list.Delete(1);
    EXPECT_EQ(freed, std::vector<int>{2});
    // After Delete(1) the list holds 1, 3, 4. Remove finds 4 at index 2, frees it and returns that
    // index.
    EXPECT_EQ(list.Remove(list[2]), 2);
    EXPECT_EQ(freed, (std::vector<int>{2, 4}));
    EXPECT_EQ(containerValues(list), (std::vector<int>{1, 3}));

    Item* kept = list[0];
    ItemList other(&freed);
    other.AssignList(&list);  // shares, does not copy
    EXPECT_EQ(other[0], kept);
    // Both lists now point to the same items. Clear drops other's pointers without freeing;
    // otherwise its destructor and list's would each free them.
    other.Clear();
    EXPECT_EQ(freed, (std::vector<int>{2, 4}));
    list.Add(std::make_unique<Item>(5, &freed));
  }
  EXPECT_EQ(freed, (std::vector<int>{2, 4, 1, 3, 5}));  // first to last
}

TEST(ObjectContainer, IndexErrorsNameTheIndex) {
  ItemList list;
  list.Add(std::make_unique<Item>(1, nullptr));
  for (int bad : {-1, 1, 5}) {
    try {
      list.Delete(bad);
      FAIL() << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "Listenindex überschreitet das Maximum (" + std::to_string(bad) + ")");
    }
  }
  Item stranger(9, nullptr);
  EXPECT_THROW(list.Remove(&stranger), EListError);
  EXPECT_EQ(list.Count(), 1);
}

TEST(ObjectContainer, StreamsCountThenItems) {
  TMemoryStream stream;
  {
    ItemList list;
    for (int v : {10, 200, -3}) list.Add(std::make_unique<Item>(v, nullptr));
    TWriter w(stream);
    list.SaveToWriter(w);
    TObjectContainer<Item> silent;  // no callbacks: writes nothing
    silent.Add(std::make_unique<Item>(1, nullptr));
    silent.SaveToWriter(w);
    w.WriteString("danach");
  }
  // Count 3, then the items: 10 and -3 fit one byte after tag 2, while 200 needs two bytes and tag
  // 3. The silent list leaves no trace, not even a count, so the text follows at once.
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{2, 3, 2, 10, 3, 200, 0, 2, 0xFD, 6, 6, 'd', 'a',
                                                  'n', 'a', 'c', 'h'}));
  stream.SetPosition(0);
  TReader r(stream);
  ItemList back;
  back.LoadFromReader(r);
  TObjectContainer<Item> silent;
  // Without callbacks nothing is read either, which keeps the reader in step for the string behind
  // it.
  silent.LoadFromReader(r);
  EXPECT_EQ(containerValues(back), (std::vector<int>{10, 200, -3}));
  EXPECT_EQ(silent.Count(), 0);
  EXPECT_EQ(r.ReadString(), "danach");
}

TEST(ObjectContainer, RefusesACountTheStreamCannotHold) {
  // The counts are 0x7FFFFFFF with one item behind it, and -1.
  for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{4, 0xFF, 0xFF, 0xFF, 0x7F, 2, 1},
                                     std::vector<uint8_t>{2, 0xFF}}) {
    TMemoryStream stream(bytes);
    TReader r(stream);
    ItemList list;
    EXPECT_THROW(list.LoadFromReader(r), EReadError);
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST(IntArray, SizeKeepsLeadingValuesAndFillsWithTheDefault) {
  TIntArray a;
  a.SetDefaultValue(7);
  a.SetSize(3);
  a.SetValue(0, 1);
  a.SetValue(2, 3);
  a.SetSize(5);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 7, 3, 7, 7}));
  a.SetSize(2);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 7}));
  // Passing through size 0 drops the old values, so the 1 does not reappear.
  a.SetSize(0);
  a.SetSize(2);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{7, 7}));

  TIntArray copy;
  copy.Assign(a);
  EXPECT_EQ(copy, a);
}

TEST(IntArray, OutOfRangeLeavesTheArrayAsItWas) {
  TIntArray a;
  a.SetSize(2);
  a.SetValue(1, 4);
  const std::function<void()> bad[] = {
      [&] { a.SetSize(-1); }, [&] { a.GetValue(2); }, [&] { a.SetValue(-1, 0); },
      [&] { a.GetValue(-1); }};
  for (const auto& f : bad) {
    try {
      f();
      FAIL();
    } catch (const EIntArrayError& e) {
      EXPECT_STREQ(e.what(), "Index out of range!");
    }
  }
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{0, 4}));
}

TEST(IntArray, StreamsAndPublishedForm) {
  TMemoryStream stream;
  TIntArray empty;
  empty.SetDefaultValue(5);
  TIntArray full;
  full.SetSize(2);
  full.SetValue(0, 480);
  full.SetValue(1, -1);
  {
    TWriter w(stream);
    empty.WriteProperties(w, "Aufsicht");
    full.SaveToWriter(w);
  }
  // The literal is split because \x15A would be read as one escape. 0x15 = 21 is the length of the
  // name that follows, and 13 that of the next name.
  const std::string names = "\x15" "Aufsicht.DefaultValue";
  std::vector<uint8_t> expected(names.begin(), names.end());
  for (uint8_t b : {2, 5, 13}) expected.push_back(b);
  for (char c : std::string("Aufsicht.Size")) expected.push_back(static_cast<uint8_t>(c));
  // Size 0 ends the published form; then come count 2, 480 as 0xE0 0x01 and -1 as 0xFF.
  for (uint8_t b : {2, 0, 2, 2, 3, 0xE0, 0x01, 2, 0xFF}) expected.push_back(b);
  EXPECT_EQ(stream.Bytes(), expected);

  stream.SetPosition(0);
  TReader r(stream);
  TIntArray back;
  // ReadStr takes the full name off the stream first; ReadProperty is given the part after the dot
  // and reads the value.
  r.ReadStr();
  EXPECT_TRUE(back.ReadProperty(r, "DefaultValue"));
  r.ReadStr();
  EXPECT_TRUE(back.ReadProperty(r, "Size"));
  EXPECT_EQ(back, empty);
  TIntArray loaded;
  loaded.LoadFromReader(r);
  EXPECT_EQ(loaded, full);
  EXPECT_FALSE(loaded.ReadProperty(r, "Farbe"));
}

TEST(IntArray, RefusesASizeTheStreamCannotHold) {
  TMemoryStream stream(std::vector<uint8_t>{4, 0x00, 0x00, 0x00, 0x40, 2, 1});
  TReader r(stream);
  TIntArray a;
  EXPECT_THROW(a.LoadFromReader(r), EReadError);
  EXPECT_EQ(a.Size(), 0);
}

}  // namespace tessera
