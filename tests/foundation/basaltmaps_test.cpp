/*
 * Tests the hash map, its iterator, the hash set, the integer-keyed map and the text hash. Much of
 * it is about ownership: by default the map frees keys and values and the set its items, while a
 * removal with false hands the object back to the caller. Counted objects make each freeing
 * visible, and their logs are declared outside the block of the container so that they outlive it.
 * The Key class fixes the hash by hand, which makes bucket order predictable.
 */
#include "foundation/basalt/basaltmaps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basalthash.h"
#include "tests/foundation/basalt_counted.h"

namespace tessera {

namespace {

// A key whose hash is chosen by the test, so that bucket placement is known.
class Key : public TBasaltLongInt {
 public:
  Key(int value, int hash) : TBasaltLongInt(value), hash_(hash) {}
  // Overrides the hash of the integer, so two different values can be sent to the same bucket.
  int32_t HashCode() const override { return hash_; }

 private:
  int hash_;
};

// The cast is unchecked: keys must be boxed integers and not nil.
std::vector<int> keysInOrder(TBasaltHashMap& map) {
  std::vector<int> keys;
  for (auto it = map.Iterator(); it->HasNext();)
    keys.push_back(static_cast<TBasaltLongInt*>(it->NextKey())->Value());
  return keys;
}

TEST(BasaltHashMap, CapacityAndGrowth) {
  struct Case {
    int initial;
    double load;
    // The capacity is rounded up to a power of two, at least 1, and the threshold is capacity
    // times load without its fraction: 100 becomes 128 and 128 * 0.75 is 96, while 1 * 0.75 gives
    // 0.
    int capacity, threshold;
  } cases[] = {{16, 0.75, 16, 12}, {0, 0.75, 1, 0}, {1, 0.75, 1, 0},
               {100, 0.75, 128, 96}, {100, 0.5, 128, 64}};
  for (const Case& c : cases) {
    TBasaltHashMap map(c.initial, c.load);
    EXPECT_EQ(map.Capacity(), c.capacity) << c.initial;
    EXPECT_EQ(map.Threshold(), c.threshold) << c.initial;
  }

  TBasaltHashMap map;
  // Eleven entries stay below the threshold of 12; the twelfth reaches it and doubles the table.
  for (int i = 0; i < 11; ++i) map.PutInteger(i, nullptr);
  EXPECT_EQ(map.Capacity(), 16);
  map.PutInteger(11, nullptr);
  EXPECT_EQ(map.Capacity(), 32);
  EXPECT_EQ(map.Threshold(), 24);

  // Starts at capacity 1 with threshold 0, so the first entry already doubles it to 2 (1.5 cut to
  // 1) and the second to 4.
  TBasaltHashMap tiny(0, 0.75);
  tiny.PutInteger(1, nullptr);
  EXPECT_EQ(tiny.Capacity(), 2);
  EXPECT_EQ(tiny.Threshold(), 1);
  tiny.PutInteger(2, nullptr);
  EXPECT_EQ(tiny.Capacity(), 4);
  EXPECT_EQ(tiny.Threshold(), 3);
}

TEST(BasaltHashMap, ConstructionErrors) {
  EXPECT_EQ(messageOf([] { TBasaltHashMap(-1, 0.75); }),
            "InitialCapacity muss größer oder gleich 0 sein.");
  EXPECT_EQ(messageOf([] { TBasaltHashMap(4, 0); }), "LoadFactor muss größer 0 sein.");
  // NaN compares false with everything, so a plain check for "less than or equal to 0" would let
  // it pass.
  EXPECT_THROW(TBasaltHashMap(4, std::nan("")), EBasaltMapError);
  EXPECT_THROW(TBasaltHashSet(-1, 0.75), EBasaltCollectionError);
  EXPECT_EQ(messageOf([] { TBasaltHashSet(1, -1); }), "LoadFactor muss größer 0 sein.");
}

TEST(BasaltHashMap, PutGetRemoveAndOwnership) {
  std::vector<int> freed;
  TBasaltHashMap map;
  auto* firstKey = new Counted(1, freed);
  EXPECT_EQ(map.Put(firstKey, new Counted(100, freed)), nullptr);
  auto* v2 = new Counted(200, freed);
  // Present key: old value back unfreed, the new key object freed, the first kept.
  TBasaltObject* old = map.Put(new Counted(1, freed), v2);
  EXPECT_EQ(static_cast<TBasaltLongInt*>(old)->Value(), 100);
  EXPECT_EQ(freed, std::vector<int>{1});
  delete old;
  freed.clear();
  // The lookup may still use firstKey, because the map kept that object as its key.
  EXPECT_EQ(map.Get(firstKey), v2);
  EXPECT_EQ(map.GetByInteger(1), v2);
  EXPECT_EQ(map.Count(), 1);

  // Remove(key, false) gives the value back even though the map owns values.
  TBasaltLongInt probe(1);
  TBasaltObject* removed = map.Remove(&probe, false);
  EXPECT_EQ(removed, v2);
  EXPECT_EQ(freed, std::vector<int>{1});  // the stored key
  delete removed;
  map.Put(new Counted(2, freed), new Counted(300, freed));
  freed.clear();
  TBasaltLongInt two(2);
  EXPECT_EQ(map.Remove(&two, true), nullptr);
  // The value is freed before its key.
  EXPECT_EQ(freed, (std::vector<int>{300, 2}));
  EXPECT_TRUE(map.IsEmpty());
  // Nil is also the answer for a missing key, so the result does not tell whether an entry was
  // removed.
  EXPECT_EQ(map.Remove(&two, true), nullptr);
}

TEST(BasaltHashMap, ClearFreesWhatTheMapOwns) {
  struct Case {
    bool keys, values;
    // Two entries with two objects each: 4 freed when the map owns both sides, 2 for one side, 0
    // for none.
    size_t freed;
  } cases[] = {{true, true, 4}, {true, false, 2}, {false, true, 2}, {false, false, 0}};
  for (const Case& c : cases) {
    std::vector<int> freed;
    // Holds what the map does not own, so that those objects are freed after the checks.
    std::vector<std::unique_ptr<TBasaltObject>> keep;
    {
      TBasaltHashMap map;
      map.SetOwnsKeys(c.keys);
      map.SetOwnsValues(c.values);
      for (int i = 1; i <= 2; ++i) {
        auto* k = new Counted(i, freed);
        auto* v = new Counted(10 * i, freed);
        if (!c.keys) keep.emplace_back(k);
        if (!c.values) keep.emplace_back(v);
        map.Put(k, v);
      }
      map.Clear();
      EXPECT_EQ(freed.size(), c.freed);
      EXPECT_EQ(map.Count(), 0);
      // Clear does not shrink the table to 0 as the array list does.
      EXPECT_EQ(map.Capacity(), 16);
    }
    EXPECT_EQ(freed.size(), c.freed);  // nothing more at destruction
  }
}

TEST(BasaltHashMap, SharedValueUnderTwoKeysIsFreedOnce) {
  std::vector<int> freed;
  {
    TBasaltHashMap map;
    auto* v = new Counted(7, freed);
    map.PutInteger(1, v);
    // The map must free a value once even if several entries point to it; a second delete would
    // hit freed memory.
    map.PutInteger(2, v);
  }
  EXPECT_EQ(freed, std::vector<int>{7});
}

TEST(BasaltHashMap, NilKeysAreNeverFoundAndNilValuesDoNotCrash) {
  TBasaltHashMap map;
  map.Put(nullptr, new TBasaltString("a"));
  // A nil key matches no key, not even another nil, so this adds a second entry instead of
  // replacing the first.
  map.Put(nullptr, nullptr);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Get(nullptr), nullptr);
  EXPECT_FALSE(map.ContainsKey(nullptr));
  EXPECT_EQ(map.Remove(nullptr, true), nullptr);
  TBasaltString a("a"), b("b");
  EXPECT_TRUE(map.ContainsValue(&a));
  // The search passes the entry with the nil value, on which Equals must not be called.
  EXPECT_FALSE(map.ContainsValue(&b));
  EXPECT_TRUE(map.ContainsValue(nullptr));
  // The iterator reaches entries under a nil key and can remove them.
  auto it = map.Iterator();
  while (it->HasNext()) {
    it->NextKey();
    it->Remove(true);
  }
  EXPECT_EQ(map.Count(), 0);
}

TEST(BasaltHashMap, IterationRunsFromTheHighestBucketDown) {
  TBasaltHashMap map;
  map.Put(new Key(1, 3), nullptr);
  map.Put(new Key(2, 9), nullptr);
  map.Put(new Key(3, 5), nullptr);
  map.Put(new Key(4, 5 + 16), nullptr);  // same bucket as 3, inserted later
  // With 16 buckets the hashes 3, 9, 5 and 21 fall into 3, 9, 5 and 5. The walk goes 9, 5, 3, and
  // within a bucket the later entry comes first, so 4 precedes 3.
  EXPECT_EQ(keysInOrder(map), (std::vector<int>{2, 4, 3, 1}));
}

TEST(BasaltHashMap, IteratorRemovesEverythingAndThenRefuses) {
  TBasaltHashMap map;
  for (int i = 0; i < 40; ++i) map.PutInteger(i, new TBasaltLongInt(i));
  auto it = map.Iterator();
  // Nothing has been returned yet, so there is no entry to remove.
  EXPECT_EQ(messageOf([&] { it->Remove(true); }), "Angefordertes Listenelement nicht gefunden.");
  int seen = 0;
  while (it->HasNext()) {
    TBasaltObject *k, *v;
    it->Next(k, v);
    EXPECT_EQ(it->Remove(true), nullptr);
    // Each step allows one removal. Removing during the walk must not skip entries, which the
    // count of 40 confirms.
    EXPECT_THROW(it->Remove(true), EBasaltMapError);
    ++seen;
  }
  EXPECT_EQ(seen, 40);
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(messageOf([&] { it->NextValue(); }), "Angefordertes Listenelement nicht gefunden.");
}

TEST(BasaltHashMap, StringHelpers) {
  TBasaltHashMap map;
  map.PutString("Müller", new TBasaltLongInt(1));
  EXPECT_TRUE(map.ContainsString("Müller"));
  EXPECT_FALSE(map.ContainsString("müller"));
  EXPECT_EQ(static_cast<TBasaltLongInt*>(map.GetByString("Müller"))->Value(), 1);
  // Put returns the replaced value unfreed, so the caller deletes it.
  delete map.PutString("Müller", new TBasaltLongInt(2));
  EXPECT_EQ(map.Count(), 1);
}

TEST(BasaltHashMap, HelpersOnAMapThatDoesNotOwnKeys) {
  TBasaltHashMap map;
  map.SetOwnsKeys(false);
  map.PutInteger(5, nullptr);
  // The second boxed key is the helper's own and must not leak.
  map.PutInteger(5, nullptr);
  EXPECT_EQ(map.Count(), 1);
  auto it = map.Iterator();
  // The key boxed by the first call is stored but not owned by the map, so it is fetched and
  // deleted here.
  delete it->NextKey();
}

TEST(BasaltHash, ELF) {
  EXPECT_EQ(ELFHash(""), 0);
  // Each step is h * 16 + c: 97, then 97 * 16 + 98 = 1650, then 1650 * 16 + 99 = 26499.
  EXPECT_EQ(ELFHash("abc"), 26499);
  EXPECT_EQ(ComputeHash<TBasaltELFHash>("abc"), 26499);
  EXPECT_EQ(ComputeHash<TBasaltELFHash>(""), 0);
  // Long texts fold the high nibble back and stay non-negative.
  EXPECT_GE(ELFHash(std::string(200, '\xff')), 0);
}

TEST(BasaltHashSet, IdentityForAddEqualityForContains) {
  TBasaltHashSet set;
  auto* a = new TBasaltString("x");
  auto* b = new TBasaltString("x");
  EXPECT_TRUE(set.Add(a));
  EXPECT_FALSE(set.Add(a));
  // Add refuses only the same object or nil, so two equal texts can sit side by side, while
  // Contains accepts any equal object.
  EXPECT_TRUE(set.Add(b));
  EXPECT_FALSE(set.Add(nullptr));
  EXPECT_EQ(set.Count(), 2);
  TBasaltString third("x"), other("y");
  EXPECT_TRUE(set.Contains(&third));
  EXPECT_FALSE(set.Contains(&other));
  EXPECT_FALSE(set.Contains(nullptr));
  EXPECT_EQ(set.Remove(&third, true), nullptr);  // not the same object
  EXPECT_EQ(set.Remove(a, false), a);
  delete a;
  EXPECT_EQ(set.Count(), 1);
}

TEST(BasaltHashSet, OwnershipAndIterator) {
  std::vector<int> freed;
  {
    TBasaltHashSet set;
    for (int i = 0; i < 3; ++i) set.Add(new Counted(i, freed));
    auto it = set.Iterator();
    it->Next();
    EXPECT_EQ(it->Remove(true), nullptr);
    EXPECT_THROW(it->Remove(true), EBasaltMapError);
    EXPECT_EQ(freed.size(), 1u);
  }
  // One was freed by the iterator, the other two by the set itself.
  EXPECT_EQ(freed.size(), 3u);
  std::vector<int> kept;
  auto* item = new Counted(9, kept);
  {
    TBasaltHashSet set;
    set.SetItemOwner(false);
    set.Add(item);
  }
  EXPECT_TRUE(kept.empty());
  delete item;
}

TEST(BasaltIntegerHashMap, ReplaceRemoveClear) {
  int a = 1, b = 2;
  // The values are plain pointers to locals, so replacing, removing and clearing must not delete
  // them. Put and Remove return the previous value, or nil if there was none.
  TBasaltIntegerHashMap<int*> map;
  EXPECT_EQ(map.Put(7, &a), nullptr);
  EXPECT_EQ(map.Put(7, &b), &a);
  EXPECT_EQ(map.Get(7), &b);
  EXPECT_EQ(map.Get(8), nullptr);
  EXPECT_TRUE(map.ContainsKey(7));
  EXPECT_EQ(map.Remove(7), &b);
  EXPECT_EQ(map.Remove(7), nullptr);
  map.Put(-1, &a);
  map.Clear();
  EXPECT_TRUE(map.IsEmpty());
}

}  // namespace

}  // namespace tessera
