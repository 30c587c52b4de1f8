// Associative containers of the base library: the chained hash map and hash set over
// TBasaltObject keys (hashed with HashCode, matched with Equals), and the integer-keyed map
// that the object net keys its nodes by.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/basalt/basaltlists.h"

namespace tessera {

class TBasaltAbstractMapIterator {
 public:
  virtual ~TBasaltAbstractMapIterator() = default;
  virtual bool HasNext() = 0;
  virtual TBasaltObject* Next(TBasaltObject*& key, TBasaltObject*& value) = 0;
  virtual TBasaltObject* NextValue() = 0;
  virtual TBasaltObject* NextKey() = 0;
  virtual TBasaltObject* Remove(bool freeValue) = 0;
};

// The key passed to Put becomes the map's: with OwnsKeys set it is freed at once when the key
// is already present, so callers always pass a fresh key object.
class TBasaltAbstractMap : public TBasaltPersistent {
  BASALT_CLASS(TBasaltAbstractMap)
  bool OwnsKeys() const { return ownsKeys_; }
  void SetOwnsKeys(bool owns) {
    if (owns) ReleaseAdopted();
    ownsKeys_ = owns;
  }
  bool OwnsValues() const { return ownsValues_; }
  void SetOwnsValues(bool owns) {
    if (owns) ReleaseAdopted();
    ownsValues_ = owns;
  }

  virtual int Count() const = 0;
  virtual void Clear() = 0;
  virtual TBasaltObject* Get(const TBasaltObject* key) const = 0;
  // The value replaced (never freed), nil when the key is new.
  virtual TBasaltObject* Put(TBasaltObject* key, TBasaltObject* value) = 0;
  // The value when not freed; nil when freed or absent.
  virtual TBasaltObject* Remove(const TBasaltObject* key, bool freeValue) = 0;
  virtual bool ContainsKey(const TBasaltObject* key) const = 0;
  virtual bool ContainsValue(const TBasaltObject* value) const = 0;
  virtual bool IsEmpty() const { return Count() == 0; }
  virtual std::unique_ptr<TBasaltAbstractMapIterator> Iterator() = 0;

  TBasaltObject* GetByInteger(int32_t key) const;
  TBasaltObject* PutInteger(int32_t key, TBasaltObject* value);
  TBasaltObject* GetByString(const std::string& key) const;
  TBasaltObject* PutString(const std::string& key, TBasaltObject* value);
  bool ContainsString(const std::string& key) const;

  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;

 private:
  bool ownsKeys_ = true;
  bool ownsValues_ = true;
};

class TBasaltHashMapEntry : public TBasaltObject {
 public:
  TBasaltHashMapEntry(int32_t hash, TBasaltObject* key, TBasaltObject* value,
                      TBasaltHashMapEntry* next)
      : Hash(hash), Value(value), Key(key), Next(next) {}
  int32_t HashCode() const override;
  bool Equals(const TBasaltObject& other) const override;

  int32_t Hash;  // the key's HashCode at insertion, never recomputed
  TBasaltObject* Value;
  TBasaltObject* Key;
  TBasaltHashMapEntry* Next;
};

// The bucket table shared by map and set: capacity a power of two in 1 .. 2^30, resized to
// twice its size when Count reaches Threshold.
template <class Entry>
class TBasaltHashTable {
 public:
  static constexpr int32_t MaxCapacity = 1 << 30;
  static constexpr int32_t MaxThreshold = 2147483647;

  TBasaltHashTable(int32_t initialCapacity, double loadFactor);

  int32_t Capacity() const { return static_cast<int32_t>(buckets_.size()); }
  int32_t Count() const { return count_; }
  double LoadFactor() const { return loadFactor_; }
  int32_t Threshold() const { return threshold_; }
  void SetLoadFactor(double loadFactor) { loadFactor_ = loadFactor; }
  void Resize(int32_t newCapacity);

  Entry*& Bucket(int32_t hash) {
    return buckets_[static_cast<uint32_t>(hash) & static_cast<uint32_t>(Capacity() - 1)];
  }
  Entry* Bucket(int32_t hash) const {
    return buckets_[static_cast<uint32_t>(hash) & static_cast<uint32_t>(Capacity() - 1)];
  }
  void Link(Entry* entry);    // at the head of its bucket; grows when due
  void Unlink(Entry* entry);  // the entry stays alive
  // Empties every bucket and hands each entry to free, buckets from 0 upwards.
  template <class Free>
  void Drain(Free free);
  // Highest non-empty bucket below index, or -1.
  int32_t LowerBucket(int32_t index) const;
  Entry* Head(int32_t index) const { return buckets_[static_cast<size_t>(index)]; }

 private:
  void SetThreshold();

  std::vector<Entry*> buckets_;
  int32_t count_ = 0;
  double loadFactor_;
  int32_t threshold_ = 0;
};

class TBasaltHashMap : public TBasaltAbstractMap {
  BASALT_CLASS(TBasaltHashMap)
  TBasaltHashMap() : TBasaltHashMap(16, 0.75) {}
  // EBasaltMapError for a negative capacity or a load factor not above 0.
  TBasaltHashMap(int32_t initialCapacity, double loadFactor);
  ~TBasaltHashMap() override { Clear(); }

  int32_t Capacity() const { return table_.Capacity(); }
  double LoadFactor() const { return table_.LoadFactor(); }
  int32_t Threshold() const { return table_.Threshold(); }

  int Count() const override { return table_.Count(); }
  void Clear() override;
  TBasaltObject* Get(const TBasaltObject* key) const override;
  TBasaltObject* Put(TBasaltObject* key, TBasaltObject* value) override;
  TBasaltObject* Remove(const TBasaltObject* key, bool freeValue) override;
  bool ContainsKey(const TBasaltObject* key) const override { return Find(key) != nullptr; }
  bool ContainsValue(const TBasaltObject* value) const override;
  std::unique_ptr<TBasaltAbstractMapIterator> Iterator() override;

  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;

 private:
  friend class TBasaltHashMapIterator;
  TBasaltHashMapEntry* Find(const TBasaltObject* key) const;
  TBasaltObject* RemoveEntry(TBasaltHashMapEntry* entry, bool freeValue);

  TBasaltHashTable<TBasaltHashMapEntry> table_;
};

// Buckets from the highest index down, each chain from its head.
class TBasaltHashMapIterator : public TBasaltAbstractMapIterator {
 public:
  explicit TBasaltHashMapIterator(TBasaltHashMap& map);
  bool HasNext() override { return nextEntry_ != nullptr; }
  TBasaltObject* Next(TBasaltObject*& key, TBasaltObject*& value) override;
  TBasaltObject* NextValue() override { return Advance()->Value; }
  TBasaltObject* NextKey() override { return Advance()->Key; }
  TBasaltObject* Remove(bool freeValue) override;

 private:
  TBasaltHashMapEntry* Advance();

  TBasaltHashMap& map_;
  TBasaltHashMapEntry* lastReturned_ = nullptr;
  int32_t bucketIndex_ = -1;
  TBasaltHashMapEntry* nextEntry_ = nullptr;
};

class TBasaltAbstractSet : public TBasaltAbstractCollection {
  BASALT_CLASS(TBasaltAbstractSet)
  using TBasaltAbstractCollection::TBasaltAbstractCollection;
};

class TBasaltHashSetEntry : public TBasaltObject {
 public:
  TBasaltHashSetEntry(int32_t hash, TBasaltObject* item, TBasaltHashSetEntry* next)
      : Hash(hash), Item(item), Next(next) {}
  int32_t HashCode() const override { return Item ? Item->HashCode() : 0; }
  bool Equals(const TBasaltObject& other) const override;

  int32_t Hash;
  TBasaltObject* Item;
  TBasaltHashSetEntry* Next;
};

// Keeps distinct objects side by side even when they are Equal; rejects the same object twice.
class TBasaltHashSet : public TBasaltAbstractSet {
  BASALT_CLASS(TBasaltHashSet)
  TBasaltHashSet() : TBasaltHashSet(16, 0.75) {}
  // EBasaltCollectionError for a negative capacity or a load factor not above 0.
  TBasaltHashSet(int32_t initialCapacity, double loadFactor);
  ~TBasaltHashSet() override { Clear(); }

  int32_t Capacity() const { return table_.Capacity(); }
  double LoadFactor() const { return table_.LoadFactor(); }
  int32_t Threshold() const { return table_.Threshold(); }

  int Count() const override { return table_.Count(); }
  void Clear() override;
  bool Add(TBasaltObject* item) override;
  TBasaltObject* Remove(TBasaltObject* item, bool freeItem) override;
  bool Contains(TBasaltObject* item) override;
  std::unique_ptr<TBasaltAbstractIterator> Iterator() override;

  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;

 private:
  friend class TBasaltHashSetIterator;
  TBasaltHashTable<TBasaltHashSetEntry> table_;
};

class TBasaltHashSetIterator : public TBasaltAbstractIterator {
 public:
  explicit TBasaltHashSetIterator(TBasaltHashSet& set);
  bool HasNext() override { return nextEntry_ != nullptr; }
  TBasaltObject* Next() override;
  TBasaltObject* Remove(bool freeItem) override;

 private:
  TBasaltHashSet& set_;
  TBasaltHashSetEntry* lastReturned_ = nullptr;
  int32_t bucketIndex_ = -1;
  TBasaltHashSetEntry* nextEntry_ = nullptr;
};

// Integer keys to values of V, for tables keyed by plain ids (the object net's id map and link
// index): the map's rules (Put replaces and returns the old value, Remove by key, Clear)
// without boxing. It owns no value; iteration order is unspecified, and any insert or removal
// invalidates iterators and references into the map.
// Open addressing with linear probing in one flat array, so that a look-up in a large plan
// touches one cache line; removal shifts the run back instead of leaving tombstones.
template <class V>
class TBasaltIntegerHashMap {
 public:
  struct Entry {
    int32_t first;
    V second;
  };

  class Iterator {
   public:
    Iterator(const TBasaltIntegerHashMap* map, size_t i) : map_(map), i_(i) { skip(); }
    const Entry& operator*() const { return map_->slots_[i_]; }
    const Entry* operator->() const { return &map_->slots_[i_]; }
    Iterator& operator++() {
      ++i_;
      skip();
      return *this;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    void skip() {
      while (i_ < map_->used_.size() && !map_->used_[i_]) ++i_;
    }
    const TBasaltIntegerHashMap* map_;
    size_t i_;
  };

  TBasaltIntegerHashMap() = default;

  int Count() const { return static_cast<int>(count_); }
  bool IsEmpty() const { return count_ == 0; }
  void Clear() {
    slots_.clear();
    used_.clear();
    count_ = 0;
  }
  bool ContainsKey(int32_t key) const { return Find(key) != nullptr; }
  // The value, or V{} when absent.
  V Get(int32_t key) const {
    const V* v = Find(key);
    return v ? *v : V{};
  }
  const V* Find(int32_t key) const {
    const size_t i = slotOf(key);
    return i == npos ? nullptr : &slots_[i].second;
  }
  V* Find(int32_t key) {
    const size_t i = slotOf(key);
    return i == npos ? nullptr : &slots_[i].second;
  }
  // The value under the key, made V{} when the key is new.
  V& operator[](int32_t key) {
    if ((count_ + 1) * 4 > used_.size() * 3) grow();
    size_t i = home(key);
    for (; used_[i]; i = (i + 1) & mask())
      if (slots_[i].first == key) return slots_[i].second;
    used_[i] = 1;
    slots_[i] = Entry{key, V{}};
    ++count_;
    return slots_[i].second;
  }
  // The value replaced, or V{} when the key is new.
  V Put(int32_t key, V value) { return std::exchange((*this)[key], std::move(value)); }
  // The value removed, or V{} when absent.
  V Remove(int32_t key) {
    const size_t i = slotOf(key);
    if (i == npos) return V{};
    V value = std::move(slots_[i].second);
    erase(i);
    return value;
  }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, used_.size()); }

 private:
  static constexpr size_t npos = ~size_t{0};
  size_t mask() const { return used_.size() - 1; }
  size_t slotOf(int32_t key) const {
    if (count_ == 0) return npos;
    for (size_t i = home(key);; i = (i + 1) & mask()) {
      if (!used_[i]) return npos;
      if (slots_[i].first == key) return i;
    }
  }
  size_t home(int32_t key) const {
    // Fibonacci hashing: ascending ids spread over the table.
    const uint64_t h = static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> shift_);
  }
  void grow() {
    std::vector<Entry> old = std::move(slots_);
    std::vector<uint8_t> oldUsed = std::move(used_);
    const size_t size = oldUsed.empty() ? 16 : oldUsed.size() * 2;
    slots_.assign(size, Entry{0, V{}});
    used_.assign(size, 0);
    shift_ = 64 - std::countr_zero(size);
    for (size_t j = 0; j < oldUsed.size(); ++j) {
      if (!oldUsed[j]) continue;
      size_t i = home(old[j].first);
      while (used_[i]) i = (i + 1) & mask();
      used_[i] = 1;
      slots_[i] = std::move(old[j]);
    }
  }
  // Backward-shift deletion: every later entry of the run that may move closer to its home
  // moves into the hole.
  void erase(size_t hole) {
    for (size_t j = (hole + 1) & mask(); used_[j]; j = (j + 1) & mask()) {
      const size_t want = home(slots_[j].first);
      // j may fill the hole when its home does not lie cyclically in (hole, j].
      if (((j - want) & mask()) >= ((j - hole) & mask())) {
        slots_[hole] = std::move(slots_[j]);
        hole = j;
      }
    }
    used_[hole] = 0;
    slots_[hole] = Entry{0, V{}};
    --count_;
  }

  std::vector<Entry> slots_;
  std::vector<uint8_t> used_;
  size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace tessera
