// Look-ups of one master-data list by short name and by ID for a long run of look-ups and
// changes, such as an import: hash maps in place of a scan of the list per look-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/stammdaten.h"

namespace tessera {

// Answers as TStammdaten::FindByKuerzel (exact comparison) and FindByID do: the first record
// in list order. Records appended through the index are indexed at once; any other change of
// which records the list holds or of their order (an insert, a delete, a sort made elsewhere)
// shows in the list's change count and rebuilds the maps at the next look-up. Short names and
// IDs are plain fields: a run that holds an index changes them through it.
class TStammdatenIndex {
 public:
  explicit TStammdatenIndex(TStammdaten& list) : list_(&list) {}

  TStammdatum* FindByKuerzel(std::string_view text);
  TStammdatum* FindByID(int32_t id);

  // Appends a new record of the list's kind with this short name.
  TStammdatum* AddNew(std::string kuerzel);
  void SetKuerzel(TStammdatum& record, std::string kuerzel);
  void SetID(TStammdatum& record, int32_t id);

 private:
  void sync();
  void index(TStammdatum* record, int position);
  // The records under one key, in list order. Mostly there is one: it needs no list of its own.
  struct Treffer {
    TStammdatum* erster = nullptr;
    std::vector<TStammdatum*> weitere;
  };
  template <class Map, class Key>
  void insert(Map& map, const Key& key, TStammdatum* record, int position);
  template <class Map, class Key>
  static void erase(Map& map, const Key& key, TStammdatum* record);

  TStammdaten* list_;
  uint64_t changes_ = ~uint64_t{0};
  std::unordered_map<std::string, Treffer> byKuerzel_;
  std::unordered_map<int32_t, Treffer> byID_;
  std::unordered_map<TStammdatum*, int> positions_;
};

// The same, handing out records of the list's kind.
template <class T>
class TStammdatenIndexListe : public TStammdatenIndex {
 public:
  explicit TStammdatenIndexListe(TStammdatenListe<T>& list) : TStammdatenIndex(list) {}
  T* FindByKuerzel(std::string_view text) { return static_cast<T*>(TStammdatenIndex::FindByKuerzel(text)); }
  T* FindByID(int32_t id) { return static_cast<T*>(TStammdatenIndex::FindByID(id)); }
  T* AddNew(std::string kuerzel) {
    return static_cast<T*>(TStammdatenIndex::AddNew(std::move(kuerzel)));
  }
};

}  // namespace tessera
