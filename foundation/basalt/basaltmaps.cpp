/*
 * Implements a hash map and a hash set on one kind of table with singly linked chains, whose
 * entries keep the full hash of their key or item. A lookup goes from HashCode to a bucket and
 * then along its chain; Link adds an entry and doubles a table that has become full, while Unlink
 * only takes one out and leaves deleting it to the caller. Iterators walk the buckets from the
 * highest index down and stay one entry ahead, so the entry last returned can be removed. Reading
 * from a stream sets the table's shape first and then adds the entries one by one.
 */
#include "foundation/basalt/basaltmaps.h"

#include <algorithm>
#include <cmath>

#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltpersistence.h"

namespace tessera {

using namespace tessera;

BASALT_DEFINE_CLASS(TBasaltAbstractMap, TBasaltPersistent, nullptr, {})
BASALT_DEFINE_CLASS(TBasaltHashMap, TBasaltAbstractMap, BASALT_FACTORY(TBasaltHashMap), {})
BASALT_DEFINE_CLASS(TBasaltAbstractSet, TBasaltAbstractCollection, nullptr, {})
BASALT_DEFINE_CLASS(TBasaltHashSet, TBasaltAbstractSet, BASALT_FACTORY(TBasaltHashSet), {})

namespace {
// E is the exception class of the caller, the map's or the set's. The constructors call this in
// their initializer lists, so it throws before a table is built. The negated test also refuses NaN
// as a load factor.
template <class E>
int32_t checkedCapacity(int32_t initialCapacity, double loadFactor) {
  if (initialCapacity < 0) throw E(basaltmsg::InitialCapacityNegative);
  if (!(loadFactor > 0)) throw E(basaltmsg::LoadFactorNotPositive);
  return initialCapacity;
}

[[noreturn]] void throwNoSuchMapElement() { throw EBasaltMapError(basaltmsg::NoSuchElement); }

// Capacity and load factor as a stream holds them; refused unless a table could have them and
// its growth stays sane. The capacity is a hint only: no more buckets are made than the
// entries still in the stream could fill.
std::pair<int32_t, double> readTableShape(TBasaltObjectReader& reader) {
  int32_t capacity = reader.ReadInteger();
  double loadFactor = reader.ReadDouble();
  if (capacity < 1 || capacity > TBasaltHashTable<TBasaltHashMapEntry>::MaxCapacity ||
      (capacity & (capacity - 1)) != 0 || !(loadFactor >= 1.0 / 16 && loadFactor <= 16))
    throw EBasaltStreamReaderError(basaltmsg::NotAllRead);
  // With 40000 bytes left, fillable is 10000, and a stored capacity of 65536 is halved three times
  // to 8192. Up to 4096 buckets are allowed however short the stream is.
  int64_t fillable = std::max<int64_t>(int64_t{1} << 12, reader.Remaining() / 4);
  while (capacity > fillable) capacity >>= 1;
  return {capacity, loadFactor};
}
}  // namespace

// --- table

template <class Entry>
TBasaltHashTable<Entry>::TBasaltHashTable(int32_t initialCapacity, double loadFactor)
    : loadFactor_(loadFactor) {
  // Rounds up to a power of two: 100 gives 128, and 0 gives 1.
  int32_t wanted = std::min(initialCapacity, MaxCapacity);
  int32_t capacity = 1;
  while (capacity < wanted) capacity <<= 1;
  buckets_.assign(static_cast<size_t>(capacity), nullptr);
  SetThreshold();
}

template <class Entry>
void TBasaltHashTable<Entry>::SetThreshold() {
  // Computed as a double and clamped before the cast, so a large product can't overflow int32_t.
  // 16 buckets at 0.75 give 12; a single bucket gives 0, and then the first entry already makes
  // the table grow.
  double t = std::trunc(Capacity() * loadFactor_);
  threshold_ = t >= MaxThreshold ? MaxThreshold : static_cast<int32_t>(t);
}

// Moves the existing entries by their stored hash, without calling HashCode; their order within a
// chain can change. At MaxCapacity the buckets stay as they are and only the chains grow.
template <class Entry>
void TBasaltHashTable<Entry>::Resize(int32_t newCapacity) {
  if (Capacity() == MaxCapacity) {
    threshold_ = MaxThreshold;
    return;
  }
  std::vector<Entry*> old(static_cast<size_t>(newCapacity), nullptr);
  old.swap(buckets_);
  for (Entry* e : old) {
    while (e) {
      Entry* next = e->Next;
      Entry*& head = Bucket(e->Hash);
      e->Next = head;
      head = e;
      e = next;
    }
  }
  SetThreshold();
}

template <class Entry>
void TBasaltHashTable<Entry>::Link(Entry* entry) {
  Entry*& head = Bucket(entry->Hash);
  entry->Next = head;
  head = entry;
  // With 16 buckets at 0.75 the twelfth entry doubles the table to 32. An open iterator remembers
  // a bucket index of the old layout, so nothing may be added during a walk.
  if (++count_ >= threshold_) Resize(Capacity() * 2);
}

// p points at the link that leads to the entry, so the head of a chain and an inner entry are
// unhooked in the same way. The bucket count stays as it is.
template <class Entry>
void TBasaltHashTable<Entry>::Unlink(Entry* entry) {
  for (Entry** p = &Bucket(entry->Hash); *p; p = &(*p)->Next) {
    if (*p == entry) {
      *p = entry->Next;
      --count_;
      return;
    }
  }
}

template <class Entry>
template <class Free>
void TBasaltHashTable<Entry>::Drain(Free free) {
  if (count_ == 0) return;
  for (Entry*& head : buckets_) {
    for (Entry* e = head; e;) {
      Entry* next = e->Next;
      free(e);
      e = next;
    }
    head = nullptr;
  }
  count_ = 0;
}

// Searches strictly below index, so starting from Capacity() includes the last bucket; -1 means
// that none is left.
template <class Entry>
int32_t TBasaltHashTable<Entry>::LowerBucket(int32_t index) const {
  while (--index >= 0)
    if (buckets_[static_cast<size_t>(index)]) return index;
  return -1;
}

// --- abstract map

TBasaltObject* TBasaltAbstractMap::GetByInteger(int32_t key) const {
  TBasaltLongInt boxed(key);
  return Get(&boxed);
}

TBasaltObject* TBasaltAbstractMap::GetByString(const std::string& key) const {
  TBasaltString boxed(key);
  return Get(&boxed);
}

bool TBasaltAbstractMap::ContainsString(const std::string& key) const {
  TBasaltString boxed(key);
  return ContainsKey(&boxed);
}

namespace {
// The boxed key is the helper's own: when the map neither keeps nor frees it, free it here.
template <class Box, class K>
TBasaltObject* putBoxed(TBasaltAbstractMap& map, K key, TBasaltObject* value) {
  auto boxed = std::make_unique<Box>(std::move(key));
  bool present = map.ContainsKey(boxed.get());
  TBasaltObject* old = map.Put(boxed.get(), value);
  // If the key was already present, an owning hash map has deleted the new box in Put, so it is
  // released here; a map that doesn't own its keys kept the old one, and the new box is freed on
  // return. If the key was absent, the map now holds the box.
  if (map.OwnsKeys() || !present) boxed.release();
  return old;
}
}  // namespace

TBasaltObject* TBasaltAbstractMap::PutInteger(int32_t key, TBasaltObject* value) {
  return putBoxed<TBasaltLongInt>(*this, key, value);
}

TBasaltObject* TBasaltAbstractMap::PutString(const std::string& key, TBasaltObject* value) {
  return putBoxed<TBasaltString>(*this, key, value);
}

void TBasaltAbstractMap::WriteObject(TBasaltObjectWriter& writer) {
  writer.WriteInteger(Count());
  auto it = Iterator();
  while (it->HasNext()) {
    TBasaltObject *key, *value;
    it->Next(key, value);
    writer.WriteObject(basalt::asPersistent(key, "Key"));
    writer.WriteObject(basalt::asPersistent(value, "Value"));
  }
}

void TBasaltAbstractMap::ReadObject(TBasaltObjectReader& reader) {
  Clear();
  int32_t count = reader.ReadCount();
  reader.CheckCount(count, 8);  // a pair takes at least two ids
  for (int32_t i = 0; i < count; ++i) {
    TBasaltPersistent* key = reader.ReadObject();
    TBasaltPersistent* value = reader.ReadObject();
    // A key stored twice would replace, and free, what the stream may refer to elsewhere.
    if (key && ContainsKey(key)) throw EBasaltStreamReaderError(basaltmsg::NotAllRead);
    // Checked before Put, so a refused claim comes while the map doesn't hold the pair yet.
    if (OwnsKeys()) reader.CheckClaim(this, key);
    if (OwnsValues()) reader.CheckClaim(this, value);
    Put(key, value);
    for (auto [object, owns] : {std::pair{key, OwnsKeys()}, std::pair{value, OwnsValues()}}) {
      if (owns)
        reader.Claim(this, object);
      else
        reader.Hold(this, object);
    }
  }
}

// --- hash map

int32_t TBasaltHashMapEntry::HashCode() const {
  return (Key ? Key->HashCode() : 0) ^ (Value ? Value->HashCode() : 0);
}

// An entry with a nil key equals none, not even itself; two nil values match through the pointer
// test.
bool TBasaltHashMapEntry::Equals(const TBasaltObject& other) const {
  auto* e = dynamic_cast<const TBasaltHashMapEntry*>(&other);
  if (!e || !Key || !e->Key || !Key->Equals(*e->Key)) return false;
  return Value == e->Value || (Value && e->Value && Value->Equals(*e->Value));
}

TBasaltHashMap::TBasaltHashMap(int32_t initialCapacity, double loadFactor)
    : table_(checkedCapacity<EBasaltMapError>(initialCapacity, loadFactor), loadFactor) {}

// A nil key is never found, so Put adds a further entry for each nil key. The stored hash has to
// match before Equals is asked, so a key must not change its HashCode while it is in the map.
TBasaltHashMapEntry* TBasaltHashMap::Find(const TBasaltObject* key) const {
  if (!key || table_.Count() == 0) return nullptr;
  int32_t hash = key->HashCode();
  for (TBasaltHashMapEntry* e = table_.Bucket(hash); e; e = e->Next)
    if (e->Hash == hash && e->Key && key->Equals(*e->Key)) return e;
  return nullptr;
}

TBasaltObject* TBasaltHashMap::Get(const TBasaltObject* key) const {
  TBasaltHashMapEntry* e = Find(key);
  return e ? e->Value : nullptr;
}

// On a match the stored key stays and only the value changes; the old value goes back to the
// caller unfreed, even when the map owns its values.
TBasaltObject* TBasaltHashMap::Put(TBasaltObject* key, TBasaltObject* value) {
  if (TBasaltHashMapEntry* e = Find(key)) {
    TBasaltObject* old = e->Value;
    e->Value = value;
    // The very key object already stored must survive.
    if (OwnsKeys() && key != e->Key) delete key;
    return old;
  }
  auto entry = std::make_unique<TBasaltHashMapEntry>(key ? key->HashCode() : 0, key, value,
                                                      nullptr);
  table_.Link(entry.release());
  return nullptr;
}

TBasaltObject* TBasaltHashMap::Remove(const TBasaltObject* key, bool freeValue) {
  TBasaltHashMapEntry* e = Find(key);
  return e ? RemoveEntry(e, freeValue) : nullptr;
}

// The entry leaves the table before anything is freed, so destructors run when the map no longer
// holds it. freeValue alone decides whether the value is freed or returned, whatever OwnsValues
// says.
TBasaltObject* TBasaltHashMap::RemoveEntry(TBasaltHashMapEntry* e, bool freeValue) {
  table_.Unlink(e);
  std::unique_ptr<TBasaltHashMapEntry> entry(e);
  TBasaltObject* value = entry->Value;
  // A key that is its own value is freed once, or handed out with the value.
  TBasaltObject* key = OwnsKeys() && entry->Key != value ? entry->Key : nullptr;
  if (freeValue && value) {
    FreeHeld(value);
    value = nullptr;
  }
  if (key) FreeHeld(key);
  return value;
}

bool TBasaltHashMap::ContainsValue(const TBasaltObject* value) const {
  for (int32_t b = 0; b < table_.Capacity(); ++b)
    for (TBasaltHashMapEntry* e = table_.Head(b); e; e = e->Next) {
      // A stored nil matches only nil.
      if (!e->Value ? !value : value && e->Value->Equals(*value)) return true;
    }
  return false;
}

void TBasaltHashMap::Clear() {
  // One set for keys and values: an object can be both.
  basalt::FreeOnce free;
  table_.Drain([&](TBasaltHashMapEntry* e) {
    if (OwnsValues()) free(e->Value);
    if (OwnsKeys()) free(e->Key);
    delete e;
  });
}

std::unique_ptr<TBasaltAbstractMapIterator> TBasaltHashMap::Iterator() {
  return std::make_unique<TBasaltHashMapIterator>(*this);
}

void TBasaltHashMap::WriteObject(TBasaltObjectWriter& writer) {
  writer.WriteInteger(Capacity());
  writer.WriteDouble(LoadFactor());
  TBasaltAbstractMap::WriteObject(writer);
}

void TBasaltHashMap::ReadObject(TBasaltObjectReader& reader) {
  // The shape is read before Clear, so a refused one leaves the map untouched. The load factor
  // must be set before Resize, which computes the threshold from it.
  auto [capacity, loadFactor] = readTableShape(reader);
  Clear();
  table_.SetLoadFactor(loadFactor);
  table_.Resize(capacity);
  TBasaltAbstractMap::ReadObject(reader);
}

TBasaltHashMapIterator::TBasaltHashMapIterator(TBasaltHashMap& map) : map_(map) {
  if (map.Count() > 0) {
    bucketIndex_ = map.table_.LowerBucket(map.Capacity());
    nextEntry_ = map.table_.Head(bucketIndex_);
  }
}

TBasaltHashMapEntry* TBasaltHashMapIterator::Advance() {
  if (!nextEntry_) throwNoSuchMapElement();
  lastReturned_ = nextEntry_;
  nextEntry_ = nextEntry_->Next;
  if (!nextEntry_) {
    bucketIndex_ = map_.table_.LowerBucket(bucketIndex_);
    nextEntry_ = bucketIndex_ >= 0 ? map_.table_.Head(bucketIndex_) : nullptr;
  }
  return lastReturned_;
}

TBasaltObject* TBasaltHashMapIterator::Next(TBasaltObject*& key, TBasaltObject*& value) {
  TBasaltHashMapEntry* e = Advance();
  key = e->Key;
  value = e->Value;
  return value;
}

TBasaltObject* TBasaltHashMapIterator::Remove(bool freeValue) {
  // Remove clears lastReturned_, so a second one without a Next in between throws.
  if (!lastReturned_) throwNoSuchMapElement();
  // By the entry itself, so that an entry under a nil key can be removed too.
  return map_.RemoveEntry(std::exchange(lastReturned_, nullptr), freeValue);
}

// --- hash set

bool TBasaltHashSetEntry::Equals(const TBasaltObject& other) const {
  auto* e = dynamic_cast<const TBasaltHashSetEntry*>(&other);
  return e && (Item == e->Item || (Item && e->Item && Item->Equals(*e->Item)));
}

TBasaltHashSet::TBasaltHashSet(int32_t initialCapacity, double loadFactor)
    : table_(checkedCapacity<EBasaltCollectionError>(initialCapacity, loadFactor), loadFactor) {}

// Only the same object counts as a duplicate: two equal but distinct objects can both be stored.
// Nil is refused, so each entry has an item.
bool TBasaltHashSet::Add(TBasaltObject* item) {
  if (!item) return false;
  int32_t hash = item->HashCode();
  for (TBasaltHashSetEntry* e = table_.Bucket(hash); e; e = e->Next)
    if (e->Hash == hash && e->Item == item) return false;
  table_.Link(new TBasaltHashSetEntry(hash, item, nullptr));
  return true;
}

TBasaltObject* TBasaltHashSet::Remove(TBasaltObject* item, bool freeItem) {
  if (!item) return nullptr;
  int32_t hash = item->HashCode();
  for (TBasaltHashSetEntry* e = table_.Bucket(hash); e; e = e->Next) {
    if (e->Hash == hash && e->Item == item) {
      table_.Unlink(e);
      delete e;
      if (freeItem) {
        FreeHeld(item);
        return nullptr;
      }
      return item;
    }
  }
  return nullptr;
}

// Compares with Equals over all buckets, so unlike Add and Remove it also finds an equal object
// that isn't the same one.
bool TBasaltHashSet::Contains(TBasaltObject* item) {
  if (!item) return false;
  for (int32_t b = 0; b < table_.Capacity(); ++b)
    for (TBasaltHashSetEntry* e = table_.Head(b); e; e = e->Next)
      if (e->Item->Equals(*item)) return true;
  return false;
}

void TBasaltHashSet::Clear() {
  // There is no FreeOnce as in the map, because Add refuses an object that the set already holds
  // under its hash.
  table_.Drain([&](TBasaltHashSetEntry* e) {
    if (ItemOwner()) delete e->Item;
    delete e;
  });
}

std::unique_ptr<TBasaltAbstractIterator> TBasaltHashSet::Iterator() {
  return std::make_unique<TBasaltHashSetIterator>(*this);
}

void TBasaltHashSet::WriteObject(TBasaltObjectWriter& writer) {
  writer.WriteInteger(Capacity());
  writer.WriteDouble(LoadFactor());
  TBasaltAbstractCollection::WriteObject(writer);
}

void TBasaltHashSet::ReadObject(TBasaltObjectReader& reader) {
  auto [capacity, loadFactor] = readTableShape(reader);
  Clear();
  table_.SetLoadFactor(loadFactor);
  table_.Resize(capacity);
  TBasaltAbstractCollection::ReadObject(reader);
}

TBasaltHashSetIterator::TBasaltHashSetIterator(TBasaltHashSet& set) : set_(set) {
  if (set.Count() > 0) {
    bucketIndex_ = set.table_.LowerBucket(set.Capacity());
    nextEntry_ = set.table_.Head(bucketIndex_);
  }
}

TBasaltObject* TBasaltHashSetIterator::Next() {
  if (!nextEntry_) throwNoSuchMapElement();
  lastReturned_ = nextEntry_;
  nextEntry_ = nextEntry_->Next;
  if (!nextEntry_) {
    bucketIndex_ = set_.table_.LowerBucket(bucketIndex_);
    nextEntry_ = bucketIndex_ >= 0 ? set_.table_.Head(bucketIndex_) : nullptr;
  }
  return lastReturned_->Item;
}

TBasaltObject* TBasaltHashSetIterator::Remove(bool freeItem) {
  if (!lastReturned_) throwNoSuchMapElement();
  // The item is read from the entry before Remove deletes that entry. Remove looks it up again by
  // HashCode, so the hash must be the same as when the item was added.
  TBasaltObject* item = std::exchange(lastReturned_, nullptr)->Item;
  return set_.Remove(item, freeItem);
}

}  // namespace tessera
