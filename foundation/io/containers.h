// Owning object lists that stream their items through per-list callbacks, and integer arrays
// with a default value. Every model list rests on these.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/errors.h"
#include "foundation/io/filer.h"

namespace tessera {

namespace detail {
[[noreturn]] void throwListIndexError(int64_t index);
}

// Owns its items, in list order. Clear drops the references without freeing them: lists that
// share items after AssignList rely on it, so that only one of them frees.
template <class T>
class TObjectContainer {
 public:
  using ReadItemFn = std::function<std::unique_ptr<T>(TReader&)>;
  using WriteItemFn = std::function<void(TWriter&, T&)>;

  ReadItemFn OnReadItem;
  WriteItemFn OnWriteItem;

  TObjectContainer() = default;
  TObjectContainer(const TObjectContainer&) = delete;
  TObjectContainer& operator=(const TObjectContainer&) = delete;
  virtual ~TObjectContainer() { FreeAll(); }

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  T* Items(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
  }
  T* operator[](int index) const { return Items(index); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  int Add(std::unique_ptr<T> item) {
    ++changes_;
    items_.push_back(item.release());
    return Count() - 1;
  }
  void Insert(int index, std::unique_ptr<T> item) {
    if (index < 0 || index > Count()) tessera::detail::throwListIndexError(index);
    ++changes_;
    items_.insert(items_.begin() + index, item.release());
  }
  int IndexOf(const T* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }

  // Frees the item at index and removes its slot.
  void Delete(int index) {
    T* item = Items(index);
    ++changes_;
    items_.erase(items_.begin() + index);
    delete item;
  }
  // Frees the item found by identity; returns the index it had.
  int Remove(const T* item) {
    int index = IndexOf(item);
    Delete(index);
    return index;
  }
  // Takes the item out without freeing it, handing its ownership to the caller.
  std::unique_ptr<T> Extract(int index) {
    T* item = Items(index);
    ++changes_;
    items_.erase(items_.begin() + index);
    return std::unique_ptr<T>(item);
  }
  void Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    ++changes_;
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
  }
  void Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    ++changes_;
    T* item = items_[static_cast<size_t>(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
  }
  template <class Less>
  void Sort(Less less) {
    ++changes_;
    std::stable_sort(items_.begin(), items_.end(), [&](T* a, T* b) { return less(*a, *b); });
  }

  // Frees the items first to last; each has left the list before it is freed.
  void FreeAll() {
    std::vector<T*> items;
    ++changes_;
    items.swap(items_);
    for (T* item : items) delete item;
  }
  // Moves every item of source to the end of this list, in order.
  void TakeAll(TObjectContainer& source) {
    if (&source == this) return;
    ++changes_;
    ++source.changes_;
    items_.insert(items_.end(), source.items_.begin(), source.items_.end());
    source.items_.clear();
  }
  // Drops every reference without freeing.
  void Clear() {
    ++changes_;
    items_.clear();
  }

  // Frees the own items, then refers to the source's items as well (not copies).
  virtual void AssignList(const TObjectContainer* source) {
    if (!source) return;
    FreeAll();
    ++changes_;
    items_ = source->items_;
  }

  virtual void LoadFromReader(TReader& reader) {
    if (!OnReadItem) return;
    int32_t count = reader.ReadInteger();
    // Every item takes at least one byte: a larger count cannot be real.
    reader.CheckAvailable(count);
    for (int32_t i = 0; i < count; ++i) Add(OnReadItem(reader));
  }

  // Grows with every change of which items the list holds or of their order; a derived
  // list's caches compare it.
  uint64_t Changes() const { return changes_; }

  virtual void SaveToWriter(TWriter& writer) {
    if (!OnWriteItem) return;
    writer.WriteInteger(Count());
    for (T* item : items_) OnWriteItem(writer, *item);
  }

 private:
  void CheckIndex(int index) const {
    if (index < 0 || index >= Count()) tessera::detail::throwListIndexError(index);
  }

  std::vector<T*> items_;
  uint64_t changes_ = 0;
};

class EIntArrayError : public Exception {
 public:
  EIntArrayError() : Exception("Index out of range!") {}
};

// A growable array of integers whose new slots receive DefaultValue.
class TIntArray {
 public:
  int32_t DefaultValue() const { return default_; }
  void SetDefaultValue(int32_t value) { default_ = value; }
  int32_t Size() const { return static_cast<int32_t>(values_.size()); }
  void SetSize(int32_t newSize);

  int32_t GetValue(int32_t index) const;
  void SetValue(int32_t index, int32_t value);
  const std::vector<int32_t>& Values() const { return values_; }

  void Assign(const TIntArray& source);
  bool operator==(const TIntArray& other) const = default;

  void LoadFromReader(TReader& reader);
  void SaveToWriter(TWriter& writer) const;

  // Published-property form: "<path>.DefaultValue", "<path>.Size" and, when not empty,
  // "<path>.Values" with the values as integers one after another.
  void WriteProperties(TWriter& writer, std::string_view path) const;
  // Reads the property named by its last part ("DefaultValue", "Size", "Values"); false for
  // any other name, with nothing read.
  bool ReadProperty(TReader& reader, std::string_view name);

 private:
  void CheckIndex(int32_t index) const;

  int32_t default_ = 0;
  std::vector<int32_t> values_;
};

}  // namespace tessera
