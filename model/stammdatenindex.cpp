#include "model/stammdatenindex.h"

#include <algorithm>

namespace tessera {

void TStammdatenIndex::sync() {
  if (changes_ == list_->Changes()) return;
  byKuerzel_.clear();
  byID_.clear();
  positions_.clear();
  int position = 0;
  for (TStammdatum* r : *list_) index(r, position++);
  changes_ = list_->Changes();
}

template <class Map, class Key>
void TStammdatenIndex::insert(Map& map, const Key& key, TStammdatum* record, int position,
                              const std::unordered_map<TStammdatum*, int>& positions) {
  auto& records = map[key];
  // Mostly one record per key, and a new one comes last.
  auto at = records.end();
  while (at != records.begin() && positions.at(*(at - 1)) > position) --at;
  records.insert(at, record);
}

template <class Map, class Key>
void TStammdatenIndex::erase(Map& map, const Key& key, TStammdatum* record) {
  auto it = map.find(key);
  if (it == map.end()) return;
  // Records that share a key (new ones without ID) pile up, and the one that changes is
  // mostly the last.
  auto& records = it->second;
  auto at = std::find(records.rbegin(), records.rend(), record);
  if (at != records.rend()) records.erase(std::next(at).base());
  if (records.empty()) map.erase(it);
}

void TStammdatenIndex::index(TStammdatum* record, int position) {
  positions_[record] = position;
  if (!record->Kuerzel.empty()) insert(byKuerzel_, record->Kuerzel, record, position, positions_);
  insert(byID_, record->ID, record, position, positions_);
}

TStammdatum* TStammdatenIndex::FindByKuerzel(std::string_view text) {
  if (text.empty()) return nullptr;
  sync();
  auto it = byKuerzel_.find(std::string(text));
  return it == byKuerzel_.end() ? nullptr : it->second.front();
}

TStammdatum* TStammdatenIndex::FindByID(int32_t id) {
  sync();
  auto it = byID_.find(id);
  return it == byID_.end() ? nullptr : it->second.front();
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
    insert(byKuerzel_, record.Kuerzel, &record, positions_.at(&record), positions_);
}

void TStammdatenIndex::SetID(TStammdatum& record, int32_t id) {
  if (record.ID == id) return;
  sync();
  const bool indexed = positions_.count(&record) > 0;
  if (indexed) erase(byID_, record.ID, &record);
  record.ID = id;
  if (indexed) insert(byID_, record.ID, &record, positions_.at(&record), positions_);
}

}  // namespace tessera
