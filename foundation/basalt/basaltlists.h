// The base library's collections: iterators, the collection with optional ownership of its
// items, the list with optional sorting and a duplicates rule, the array list and the linked list.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/basalt/basaltobjects.h"

namespace tessera {

class TBasaltAbstractIterator {
 public:
  virtual ~TBasaltAbstractIterator() = default;
  virtual bool HasNext() = 0;
  virtual TBasaltObject* Next() = 0;
  // Removes the item last returned; gives it back, or nil when it was freed.
  virtual TBasaltObject* Remove(bool freeItem) = 0;
};

class TBasaltAbstractListIterator : public TBasaltAbstractIterator {
 public:
  // Inserts in front of the item that Next would return.
  virtual void Add(TBasaltObject* item) = 0;
  virtual bool HasPrevious() = 0;
  virtual int NextIndex() = 0;
  virtual TBasaltObject* Previous() = 0;
  virtual int PreviousIndex() = 0;
};

// Owns its items when ItemOwner is set: Clear, Pack and the destructor free them.
class TBasaltAbstractCollection : public TBasaltPersistent {
  BASALT_CLASS(TBasaltAbstractCollection)
  TBasaltAbstractCollection() = default;
  explicit TBasaltAbstractCollection(bool itemOwner) : itemOwner_(itemOwner) {}

  bool ItemOwner() const { return itemOwner_; }
  void SetItemOwner(bool owner) {
    if (owner) ReleaseAdopted();
    itemOwner_ = owner;
  }

  virtual int Count() const = 0;
  virtual void Clear();
  // Removes every nil item.
  virtual void Pack();
  virtual bool Add(TBasaltObject* item) = 0;
  // Removes the first item equal to item (or the first nil); nil when none matched or freed.
  virtual TBasaltObject* Remove(TBasaltObject* item, bool freeItem);
  virtual bool IsEmpty() const { return Count() == 0; }
  virtual bool Contains(TBasaltObject* item);
  virtual std::unique_ptr<TBasaltAbstractIterator> Iterator() = 0;

  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;

 protected:
  // Matching as every collection does it: the argument is the receiver; nil matches nil.
  static bool Matches(TBasaltObject* item, TBasaltObject* stored);

 private:
  bool itemOwner_ = true;
};

enum class TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TBasaltAbstractList;
using TBasaltCompareEvent = std::function<void(TBasaltAbstractList& sender, TBasaltObject* item1,
                                               TBasaltObject* item2, int& result)>;

class TBasaltAbstractList : public TBasaltAbstractCollection {
  BASALT_CLASS(TBasaltAbstractList)
  using TBasaltAbstractCollection::TBasaltAbstractCollection;

  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }
  bool Sorted() const { return sorted_; }
  // Switching on sorts the list first; switching off keeps the order.
  void SetSorted(bool sorted);
  TBasaltCompareEvent OnCompare;

  void Assign(const TBasaltObject& source) override;
  bool Add(TBasaltObject* item) override;
  bool Contains(TBasaltObject* item) override { return IndexOf(item) != -1; }
  std::unique_ptr<TBasaltAbstractIterator> Iterator() override { return ListIterator(0); }

  virtual int Compare(TBasaltObject* item1, TBasaltObject* item2);
  // Binary search; index is where item belongs.
  virtual bool Find(TBasaltObject* item, int& index);
  virtual TBasaltObject* Get(int index) = 0;
  virtual std::unique_ptr<TBasaltAbstractListIterator> ListIterator(int index);
  virtual TBasaltObject* Delete(int index, bool freeItem) = 0;
  virtual void Exchange(int index1, int index2);
  virtual void Insert(int index, TBasaltObject* item) = 0;

  bool AddIndex(TBasaltObject* item, int& index);
  int IndexOf(TBasaltObject* item);
  // Stable; an unsorted list of two or more items only.
  void Sort();

 protected:
  std::function<bool(TBasaltObject*, TBasaltObject*)> Less();
  // Puts the items in sorted order; a failing comparison leaves the list as it was.
  virtual void SortItems() = 0;

 private:
  TDuplicates duplicates_ = TDuplicates::dupAccept;
  bool sorted_ = false;
};

// Get, Delete and Insert through the list iterator.
class TBasaltAbstractSequencedList : public TBasaltAbstractList {
  BASALT_CLASS(TBasaltAbstractSequencedList)
  using TBasaltAbstractList::TBasaltAbstractList;
  TBasaltObject* Get(int index) override;
  TBasaltObject* Delete(int index, bool freeItem) override;
  void Insert(int index, TBasaltObject* item) override;
};

class TBasaltArrayList : public TBasaltAbstractList {
  BASALT_CLASS(TBasaltArrayList)
  TBasaltArrayList() = default;
  explicit TBasaltArrayList(bool itemOwner) : TBasaltAbstractList(itemOwner) {}
  ~TBasaltArrayList() override { Clear(); }

  static constexpr int MaxCapacity = 134217727;
  int Capacity() const { return capacity_; }
  void SetCapacity(int capacity);

  int Count() const override { return static_cast<int>(items_.size()); }
  void Clear() override;
  void Pack() override;
  TBasaltObject* Remove(TBasaltObject* item, bool freeItem) override;
  TBasaltObject* Get(int index) override;
  TBasaltObject* Delete(int index, bool freeItem) override;
  void Exchange(int index1, int index2) override;
  void Insert(int index, TBasaltObject* item) override;
  // Replaces without freeing.
  virtual void Put(int index, TBasaltObject* item);

 protected:
  void SortItems() override;

 private:
  void CheckIndex(int index, int limit) const;
  void Grow();

  std::vector<TBasaltObject*> items_;
  int capacity_ = 0;
};

// Works on any list through Get, Insert and Delete.
class TBasaltListIterator : public TBasaltAbstractListIterator {
 public:
  TBasaltListIterator(TBasaltAbstractList& list, int index);
  bool HasNext() override { return cursor_ < list_.Count(); }
  TBasaltObject* Next() override;
  TBasaltObject* Remove(bool freeItem) override;
  void Add(TBasaltObject* item) override;
  bool HasPrevious() override { return cursor_ > 0; }
  int NextIndex() override { return cursor_; }
  TBasaltObject* Previous() override;
  int PreviousIndex() override { return cursor_ - 1; }

 private:
  TBasaltAbstractList& list_;
  int cursor_;
  int lastReturned_ = -1;
};

class TBasaltLinkedList : public TBasaltAbstractSequencedList {
  BASALT_CLASS(TBasaltLinkedList)
  TBasaltLinkedList() = default;
  explicit TBasaltLinkedList(bool itemOwner) : TBasaltAbstractSequencedList(itemOwner) {}
  ~TBasaltLinkedList() override { Clear(); }

  int Count() const override { return static_cast<int>(nodes_.size()); }
  std::unique_ptr<TBasaltAbstractListIterator> ListIterator(int index) override;

 protected:
  void SortItems() override;

 private:
  friend class TBasaltLinkedListIterator;
  std::list<TBasaltObject*> nodes_;  // end() is the sentinel of the ring
};

class TBasaltLinkedListIterator : public TBasaltAbstractListIterator {
 public:
  TBasaltLinkedListIterator(TBasaltLinkedList& list, int index);
  bool HasNext() override { return index_ < list_.Count(); }
  TBasaltObject* Next() override;
  TBasaltObject* Remove(bool freeItem) override;
  void Add(TBasaltObject* item) override;
  bool HasPrevious() override { return index_ != 0; }
  int NextIndex() override { return index_; }
  TBasaltObject* Previous() override;
  int PreviousIndex() override { return index_ - 1; }

 private:
  using Node = std::list<TBasaltObject*>::iterator;
  TBasaltLinkedList& list_;
  Node lastReturned_;
  int index_;
  Node nextNode_;
};

namespace basalt {
// Frees each distinct object once, so that an object held twice is not freed twice.
class FreeOnce {
 public:
  void operator()(TBasaltObject* object);

 private:
  std::unordered_set<TBasaltObject*> freed_;
};
[[noreturn]] void throwListIndex(int index);
}  // namespace basalt

}  // namespace tessera
