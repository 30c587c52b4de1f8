// An ordered, owning collection of format items. Copying copies every item (Assign).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <fmt/printf.h>

#include "foundation/core/errors.h"

namespace tessera {

template <class Item>
class TFormatCollection {
 public:
  TFormatCollection() = default;
  TFormatCollection(const TFormatCollection& other) { *this = other; }
  TFormatCollection& operator=(const TFormatCollection& other) {
    if (this == &other) return *this;
    std::vector<std::unique_ptr<Item>> copy;
    copy.reserve(other.items_.size());
    for (const auto& item : other.items_) {
      auto c = std::make_unique<Item>();
      c->Assign(*item);
      copy.push_back(std::move(c));
    }
    items_ = std::move(copy);
    return *this;
  }
  TFormatCollection(TFormatCollection&&) noexcept = default;
  TFormatCollection& operator=(TFormatCollection&&) noexcept = default;

  // Appends an item with its class's defaults.
  Item* Add() {
    items_.push_back(std::make_unique<Item>());
    return items_.back().get();
  }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // The platform's list-index error out of range.
  Item* GetItem(int index) const {
    if (index < 0 || index >= Count())
      throw EListError(fmt::sprintf(msg::ListIndexError, index));
    return items_[static_cast<size_t>(index)].get();
  }
  Item& operator[](int index) const { return *GetItem(index); }
  int IndexOf(const Item* item) const {
    for (int i = 0; i < Count(); ++i)
      if (items_[static_cast<size_t>(i)].get() == item) return i;
    return -1;
  }
  // The first item whose Name is exactly name (bytes, with case); -1 when none.
  int IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
      if (items_[static_cast<size_t>(i)]->Name == name) return i;
    return -1;
  }
  // Frees the item; nothing when it is not in the collection.
  void Remove(const Item* item) {
    int i = IndexOf(item);
    if (i >= 0) items_.erase(items_.begin() + i);
  }
  void Delete(int index) { Remove(GetItem(index)); }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace tessera
