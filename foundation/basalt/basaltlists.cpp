/*
 * Builds the collections in layers: the collection works through an iterator alone, the list adds
 * sorting, duplicates and access by index, and the array and linked lists supply the storage. The
 * generic list iterator calls Get, Insert and Delete, while the sequenced list builds those three
 * on its iterator, so a concrete list must supply one side itself. Add reaches the storage through
 * AddIndex and Insert, with Find choosing the place in a sorted list. Items are plain pointers,
 * which Clear frees only if ItemOwner is set, and nil is a legal item.
 */
#include "foundation/basalt/basaltlists.h"

#include <fmt/printf.h>

#include <algorithm>

#include "foundation/basalt/basaltpersistence.h"

namespace tessera {

using namespace tessera;

namespace basalt {
// The address is noted before the delete, so one instance has to serve a whole clearing run to
// catch repeats.
void FreeOnce::operator()(TBasaltObject* object) {
  if (object && freed_.insert(object).second) delete object;
}

void throwListIndex(int index) {
  throw EBasaltCollectionError(fmt::sprintf(basaltmsg::ListIndexOutOfBounds, index));
}
}  // namespace basalt

namespace {
[[noreturn]] void throwNoSuchListElement() {
  throw EBasaltCollectionError(basaltmsg::NoSuchElement);
}

constexpr const char* const DuplicatesIdents[] = {"dupIgnore", "dupAccept", "dupError"};

const TBasaltPropInfo CollectionProps[] = {
    basalt::props::Ord<TBasaltAbstractCollection, &TBasaltAbstractCollection::ItemOwner,
                       &TBasaltAbstractCollection::SetItemOwner>(
        "ItemOwner", TTypeKind::tkEnumeration, TOrdType::otUByte, BooleanIdents)};

const TBasaltPropInfo ListProps[] = {
    basalt::props::Ord<TBasaltAbstractList, &TBasaltAbstractList::Duplicates,
                       &TBasaltAbstractList::SetDuplicates>(
        "Duplicates", TTypeKind::tkEnumeration, TOrdType::otUByte, DuplicatesIdents),
    basalt::props::Ord<TBasaltAbstractList, &TBasaltAbstractList::Sorted,
                       &TBasaltAbstractList::SetSorted>("Sorted", TTypeKind::tkEnumeration,
                                                        TOrdType::otUByte, BooleanIdents)};
}  // namespace

BASALT_DEFINE_CLASS(TBasaltAbstractCollection, TBasaltPersistent, nullptr, CollectionProps)
BASALT_DEFINE_CLASS(TBasaltAbstractList, TBasaltAbstractCollection, nullptr, ListProps)
BASALT_DEFINE_CLASS(TBasaltAbstractSequencedList, TBasaltAbstractList, nullptr, {})
BASALT_DEFINE_CLASS(TBasaltArrayList, TBasaltAbstractList, BASALT_FACTORY(TBasaltArrayList), {})
BASALT_DEFINE_CLASS(TBasaltLinkedList, TBasaltAbstractSequencedList,
                    BASALT_FACTORY(TBasaltLinkedList), {})

// --- collection

bool TBasaltAbstractCollection::Matches(TBasaltObject* item, TBasaltObject* stored) {
  if (!item) return stored == nullptr;
  return stored && item->Equals(*stored);
}

// Works for any storage that has an iterator. Each item is taken out first and freed afterwards,
// so its destructor runs when that entry is gone.
void TBasaltAbstractCollection::Clear() {
  basalt::FreeOnce free;
  auto it = Iterator();
  while (it->HasNext()) {
    it->Next();
    TBasaltObject* item = it->Remove(false);
    if (itemOwner_) free(item);
  }
}

void TBasaltAbstractCollection::Pack() {
  auto it = Iterator();
  while (it->HasNext())
    if (!it->Next()) it->Remove(false);
}

TBasaltObject* TBasaltAbstractCollection::Remove(TBasaltObject* item, bool freeItem) {
  auto it = Iterator();
  while (it->HasNext())
    if (Matches(item, it->Next())) return it->Remove(freeItem);
  return nullptr;
}

bool TBasaltAbstractCollection::Contains(TBasaltObject* item) {
  auto it = Iterator();
  while (it->HasNext())
    if (Matches(item, it->Next())) return true;
  return false;
}

// Packing changes the collection itself: nil items are dropped for good, and the count written
// afterwards matches the items that follow it.
void TBasaltAbstractCollection::WriteObject(TBasaltObjectWriter& writer) {
  Pack();
  TBasaltPersistent::WriteObject(writer);
  writer.WriteInteger(Count());
  auto it = Iterator();
  while (it->HasNext()) writer.WriteObject(basalt::asPersistent(it->Next(), "Items"));
}

void TBasaltAbstractCollection::ReadObject(TBasaltObjectReader& reader) {
  Clear();
  TBasaltPersistent::ReadObject(reader);
  int32_t count = reader.ReadCount();
  reader.CheckCount(count, 4);  // an item takes at least its id
  // A refused duplicate is not freed here: the stream may refer to it elsewhere.
  for (int32_t i = 0; i < count; ++i) {
    TBasaltPersistent* item = reader.ReadObject();
    const bool owns = ItemOwner();
    // The claim is checked before Add and made after it, so an item that Add refuses is never
    // claimed.
    if (owns) reader.CheckClaim(this, item);
    if (!Add(item)) continue;
    if (owns)
      reader.Claim(this, item);
    else
      reader.Hold(this, item);
  }
}

// --- list

void TBasaltAbstractList::SetSorted(bool sorted) {
  // Sort does nothing once sorted_ is set, so it must run before the flag changes. If a comparison
  // throws, the flag stays false.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

// Copies the items, not the pointers; nil stays nil. All copies are made before Clear, so a
// failure while copying leaves this list as it was. One item whose class can't be created sends
// the whole call to the base class.
void TBasaltAbstractList::Assign(const TBasaltObject& source) {
  auto* list = dynamic_cast<const TBasaltAbstractList*>(&source);
  if (!list) return TBasaltAbstractCollection::Assign(source);
  if (list == this) return;
  auto& from = const_cast<TBasaltAbstractList&>(*list);
  std::vector<std::unique_ptr<TBasaltObject>> copies;
  for (auto it = from.ListIterator(0); it->HasNext();) {
    TBasaltObject* item = it->Next();
    if (!item) {
      copies.emplace_back();
      continue;
    }
    std::unique_ptr<TBasaltPersistent> copy = item->GetClass().IsAbstract()
                                                  ? nullptr
                                                  : item->GetClass().Create();
    if (!copy) return TBasaltAbstractCollection::Assign(source);
    copy->Assign(*item);
    copies.push_back(std::move(copy));
  }
  Clear();
  for (auto& copy : copies)
    if (Add(copy.get())) copy.release();
}

bool TBasaltAbstractList::Add(TBasaltObject* item) {
  int index;
  return AddIndex(item, index);
}

// An unsorted list appends without looking at the duplicates rule. In a sorted one an equal item
// is skipped, refused with an exception or inserted in front of its equals; after a skip, index
// points to an equal item already there.
bool TBasaltAbstractList::AddIndex(TBasaltObject* item, int& index) {
  if (!sorted_) {
    index = Count();
  } else if (Find(item, index)) {
    if (duplicates_ == TDuplicates::dupIgnore) return false;
    if (duplicates_ == TDuplicates::dupError)
      throw EBasaltCollectionError(basaltmsg::NoDuplicates);
  }
  Insert(index, item);
  return true;
}

int TBasaltAbstractList::Compare(TBasaltObject* item1, TBasaltObject* item2) {
  int result = 0;
  if (OnCompare) {
    OnCompare(*this, item1, item2, result);
    return result;
  }
  // Nil sorts before every item instead of crashing.
  if (!item1 || !item2) return (item1 != nullptr) - (item2 != nullptr);
  return item1->CompareTo(*item2);
}

bool TBasaltAbstractList::Find(TBasaltObject* item, int& index) {
  int low = 0, high = Count() - 1;
  bool found = false;
  while (low <= high) {
    int mid = (low + high) / 2;
    int c = Compare(Get(mid), item);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        // With dupAccept the search goes on to the left, down to the first equal item; otherwise
        // this ends the loop at the hit. Looking for 3 in 1, 3, 3, 5, the first probe at index 1
        // matches; dupAccept then probes index 0, finds 1 smaller and ends at index 1.
        if (duplicates_ != TDuplicates::dupAccept) low = mid;
      }
    }
  }
  index = low;
  return found;
}

// This iterator calls Get, so a list that builds Get on ListIterator has to override this method,
// or the two would call each other without end.
std::unique_ptr<TBasaltAbstractListIterator> TBasaltAbstractList::ListIterator(int index) {
  return std::make_unique<TBasaltListIterator>(*this, index);
}

void TBasaltAbstractList::Exchange(int index1, int index2) {
  if (index1 == index2) return;
  TBasaltObject* a = Get(index1);
  TBasaltObject* b = Get(index2);
  Delete(index1, false);
  Insert(index1, b);
  Delete(index2, false);
  Insert(index2, a);
}

// Walks from the front with Equals, not Compare, even when the list is sorted.
int TBasaltAbstractList::IndexOf(TBasaltObject* item) {
  auto it = ListIterator(0);
  while (it->HasNext())
    if (Matches(item, it->Next())) return it->PreviousIndex();
  return -1;
}

// A list already marked as sorted is left alone, so after a change of OnCompare, Sorted must be
// switched off and on to reorder it.
void TBasaltAbstractList::Sort() {
  if (!sorted_ && Count() >= 2) SortItems();
}

std::function<bool(TBasaltObject*, TBasaltObject*)> TBasaltAbstractList::Less() {
  return [this](TBasaltObject* a, TBasaltObject* b) { return Compare(a, b) < 0; };
}

// --- sequenced list

TBasaltObject* TBasaltAbstractSequencedList::Get(int index) { return ListIterator(index)->Next(); }

TBasaltObject* TBasaltAbstractSequencedList::Delete(int index, bool freeItem) {
  auto it = ListIterator(index);
  it->Next();
  return it->Remove(freeItem);
}

void TBasaltAbstractSequencedList::Insert(int index, TBasaltObject* item) {
  ListIterator(index)->Add(item);
}

// --- array list

void TBasaltArrayList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) basalt::throwListIndex(index);
}

void TBasaltArrayList::SetCapacity(int capacity) {
  if (capacity < Count() || capacity > MaxCapacity)
    throw EBasaltCollectionError(fmt::sprintf(basaltmsg::ListCapacityExhausted, capacity));
  if (capacity > capacity_) items_.reserve(static_cast<size_t>(capacity));
  capacity_ = capacity;
}

void TBasaltArrayList::Grow() {
  // From empty the capacity runs 4, 8, 12, 28, 44, 60, 76, then grows by a quarter: 76 + 19 = 95.
  int delta = capacity_ > 64 ? capacity_ / 4 : capacity_ > 8 ? 16 : 4;
  SetCapacity(capacity_ + delta);
}

void TBasaltArrayList::Clear() {
  basalt::FreeOnce free;
  while (!items_.empty()) {
    TBasaltObject* item = items_.back();
    items_.pop_back();
    if (ItemOwner()) free(item);
  }
  items_.shrink_to_fit();
  capacity_ = 0;
}

void TBasaltArrayList::Pack() {
  std::erase(items_, nullptr);
}

TBasaltObject* TBasaltArrayList::Remove(TBasaltObject* item, bool freeItem) {
  int index = IndexOf(item);
  return index < 0 ? nullptr : Delete(index, freeItem);
}

TBasaltObject* TBasaltArrayList::Get(int index) {
  CheckIndex(index, Count());
  return items_[static_cast<size_t>(index)];
}

// The old pointer is dropped, so a caller who still needs that item must fetch it with Get first.
void TBasaltArrayList::Put(int index, TBasaltObject* item) {
  CheckIndex(index, Count());
  items_[static_cast<size_t>(index)] = item;
}

TBasaltObject* TBasaltArrayList::Delete(int index, bool freeItem) {
  CheckIndex(index, Count());
  TBasaltObject* item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  if (freeItem && item) {
    FreeHeld(item);
    return nullptr;
  }
  return item;
}

void TBasaltArrayList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TBasaltArrayList::Insert(int index, TBasaltObject* item) {
  CheckIndex(index, Count() + 1);
  if (Count() == capacity_) Grow();
  items_.insert(items_.begin() + index, item);
}

// Sorts a copy and swaps it in at the end, so items_ is untouched if a comparison throws.
void TBasaltArrayList::SortItems() {
  std::vector<TBasaltObject*> sorted = items_;
  std::stable_sort(sorted.begin(), sorted.end(), Less());
  items_.swap(sorted);
}

// --- list iterator

TBasaltListIterator::TBasaltListIterator(TBasaltAbstractList& list, int index)
    : list_(list), cursor_(index) {
  if (index < 0 || index > list.Count()) basalt::throwListIndex(index);
}

TBasaltObject* TBasaltListIterator::Next() {
  TBasaltObject* item = list_.Get(cursor_);
  lastReturned_ = cursor_++;
  return item;
}

TBasaltObject* TBasaltListIterator::Previous() {
  TBasaltObject* item = list_.Get(cursor_ - 1);
  lastReturned_ = --cursor_;
  return item;
}

TBasaltObject* TBasaltListIterator::Remove(bool freeItem) {
  TBasaltObject* item = list_.Delete(lastReturned_, freeItem);
  // After Next the removed item lay before the cursor, which must step back: Next returned index 2
  // and left the cursor at 3, and after the Delete the former item 3 is at 2. After Previous both
  // indexes are equal, and the cursor already stands on the successor.
  if (lastReturned_ < cursor_) --cursor_;
  lastReturned_ = -1;
  return item;
}

void TBasaltListIterator::Add(TBasaltObject* item) {
  list_.Insert(cursor_, item);
  ++cursor_;
  lastReturned_ = -1;
}

// --- linked list

std::unique_ptr<TBasaltAbstractListIterator> TBasaltLinkedList::ListIterator(int index) {
  return std::make_unique<TBasaltLinkedListIterator>(*this, index);
}

// Only the pointers are rewritten and the nodes stay, so an open iterator keeps its position but
// finds other items there.
void TBasaltLinkedList::SortItems() {
  std::vector<TBasaltObject*> sorted(nodes_.begin(), nodes_.end());
  std::stable_sort(sorted.begin(), sorted.end(), Less());
  std::copy(sorted.begin(), sorted.end(), nodes_.begin());
}

TBasaltLinkedListIterator::TBasaltLinkedListIterator(TBasaltLinkedList& list, int index)
    : list_(list), lastReturned_(list.nodes_.end()), index_(index) {
  int count = list.Count();
  if (index < 0 || index > count) basalt::throwListIndex(index);
  // Walk from the nearer end.
  if (index < count / 2)
    nextNode_ = std::next(list.nodes_.begin(), index);
  else
    nextNode_ = std::prev(list.nodes_.end(), count - index);
}

TBasaltObject* TBasaltLinkedListIterator::Next() {
  if (index_ == list_.Count()) throwNoSuchListElement();
  lastReturned_ = nextNode_++;
  ++index_;
  return *lastReturned_;
}

TBasaltObject* TBasaltLinkedListIterator::Previous() {
  if (index_ == 0) throwNoSuchListElement();
  lastReturned_ = --nextNode_;
  --index_;
  return *lastReturned_;
}

TBasaltObject* TBasaltLinkedListIterator::Remove(bool freeItem) {
  if (lastReturned_ == list_.nodes_.end())
    throw EBasaltCollectionError(basaltmsg::IllegalState);
  TBasaltObject* item = *lastReturned_;
  // After Previous both iterators are the same node, so nextNode_ must take the successor that
  // erase returns, and index_ stays. After Next the node lay before nextNode_, so index_ goes down
  // by one.
  if (lastReturned_ == nextNode_)
    nextNode_ = list_.nodes_.erase(lastReturned_);
  else {
    list_.nodes_.erase(lastReturned_);
    --index_;
  }
  lastReturned_ = list_.nodes_.end();
  if (freeItem) {
    list_.FreeHeld(item);
    return nullptr;
  }
  return item;
}

// The new item lands before nextNode_, so index_ moves up with it and Next still returns the same
// item as before.
void TBasaltLinkedListIterator::Add(TBasaltObject* item) {
  list_.nodes_.insert(nextNode_, item);
  ++index_;
  lastReturned_ = list_.nodes_.end();
}

}  // namespace tessera
