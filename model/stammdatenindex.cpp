#include "model/stammdatenindex.h"

#include <algorithm>

namespace tessera {

void TStammdatenIndex::sync() {
  if (changes_ == list_->Changes()) return;
  byKuerzel_.clear();
  byID_.clear();
  positions_.clear();
  const auto n = static_cast<size_t>(list_->Count());
  byKuerzel_.reserve(n);
  byID_.reserve(n);
  positions_.reserve(n);
  int position = 0;
  for (TStammdatum* r : *list_) index(r, position++);
  changes_ = list_->Changes();
}

template <class Map, class Key>
void TStammdatenIndex::insert(Map& map, const Key& key, TStammdatum* record, int position) {
  Treffer& t = map[key];
  if (!t.erster) {
    t.erster = record;
    return;
  }
  if (positions_.at(t.erster) > position) {
    t.weitere.insert(t.weitere.begin(), t.erster);
    t.erster = record;
    return;
  }
  // A new record comes last.
  auto at = t.weitere.end();
  while (at != t.weitere.begin() && positions_.at(*(at - 1)) > position) --at;
  t.weitere.insert(at, record);
}

template <class Map, class Key>
void TStammdatenIndex::erase(Map& map, const Key& key, TStammdatum* record) {
  auto it = map.find(key);
  if (it == map.end()) return;
  Treffer& t = it->second;
  if (t.erster == record) {
    if (t.weitere.empty()) {
      map.erase(it);
      return;
    }
    t.erster = t.weitere.front();
    t.weitere.erase(t.weitere.begin());
    return;
  }
  // Records that share a key (new ones without ID) pile up, and the one that changes is
  // mostly the last.
  auto at = std::find(t.weitere.rbegin(), t.weitere.rend(), record);
  if (at != t.weitere.rend()) t.weitere.erase(std::next(at).base());
}

void TStammdatenIndex::index(TStammdatum* record, int position) {
  positions_[record] = position;
  if (!record->Kuerzel.empty()) insert(byKuerzel_, record->Kuerzel, record, position);
  insert(byID_, record->ID, record, position);
}

TStammdatum* TStammdatenIndex::FindByKuerzel(std::string_view text) {
  if (text.empty()) return nullptr;
  sync();
  auto it = byKuerzel_.find(std::string(text));
  return it == byKuerzel_.end() ? nullptr : it->second.erster;
}

TStammdatum* TStammdatenIndex::FindByID(int32_t id) {
  sync();
  auto it = byID_.find(id);
  return it == byID_.end() ? nullptr : it->second.erster;
}

TStammdatum* TStammdatenIndex::AddNew(std::string kuerzel) {
  sync();
  auto item = list_->CreateItem();
  item->Kuerzel = std::move(kuerzel);
  TStammdatum* r = item.get();
  list_->Add(std::move(item));
  index(r, list_->Count() - 1);
  changes_ = list_->Changes();
  return r;
}

void TStammdatenIndex::SetKuerzel(TStammdatum& record, std::string kuerzel) {
  if (record.Kuerzel == kuerzel) return;
  sync();
  const bool indexed = positions_.count(&record) > 0;
  if (indexed && !record.Kuerzel.empty()) erase(byKuerzel_, record.Kuerzel, &record);
  record.Kuerzel = std::move(kuerzel);
  if (indexed && !record.Kuerzel.empty())
    insert(byKuerzel_, record.Kuerzel, &record, positions_.at(&record));
}

void TStammdatenIndex::SetID(TStammdatum& record, int32_t id) {
  if (record.ID == id) return;
  sync();
  const bool indexed = positions_.count(&record) > 0;
  if (indexed) erase(byID_, record.ID, &record);
  record.ID = id;
  if (indexed) insert(byID_, record.ID, &record, positions_.at(&record));
}

}  // namespace tessera
