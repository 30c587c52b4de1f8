// Look-ups of one master-data list by short name and by ID for a long run of look-ups and
// changes, such as an import: hash tables in place of a scan of the list per look-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/stammdaten.h"

namespace tessera {

// Answers as TStammdaten::FindByKuerzel (exact comparison) and FindByID do: the first record
// in list order. Records appended through the index are indexed at once; any other change of
// which records the list holds or of their order (an insert, a delete, a sort made elsewhere)
// shows in the list's change count and rebuilds the tables at the next look-up. Short names and
// IDs are plain fields: a run that holds an index changes them through it.
class TStammdatenIndex {
 public:
  explicit TStammdatenIndex(TStammdaten& list) : list_(&list) {}

  TStammdatum* FindByKuerzel(std::string_view text);
  TStammdatum* FindByID(int32_t id);

  // Appends a new record of the list's kind with this short name and ID.
  TStammdatum* AddNew(std::string kuerzel, int32_t id = -1);
  void SetKuerzel(TStammdatum& record, std::string kuerzel);
  void SetID(TStammdatum& record, int32_t id);

 private:
  // The records under one key are chained in list order through their entries; a table slot
  // holds the key's hash and the first and last position. The key itself is read from the
  // record at the first position, so the tables hold no copy of a name.
  struct Slot {
    uint64_t hash;
    int32_t erster;  // -1: free
    int32_t letzter;
  };
  // Open addressing with linear probing in one flat array: a look-up in a large list touches
  // one cache line, and dropping the index frees a few blocks, not a node per record and key.
  class Tabelle {
   public:
    void Leeren(size_t n);
    template <class Gleich>
    Slot* Find(uint64_t hash, const Gleich& gleich);
    // The key's slot; a new key gets one with `position` first and last.
    template <class Gleich>
    Slot& Insert(uint64_t hash, const Gleich& gleich, int32_t position, bool& neu);
    void Erase(Slot* slot);

   private:
    size_t home(uint64_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift_); }
    size_t mask() const { return slots_.size() - 1; }
    void wachsen();
    std::vector<Slot> slots_;
    size_t count_ = 0;
    int shift_ = 64;
  };
  struct Eintrag {
    TStammdatum* record;
    int32_t vorK = -1, nachK = -1;  // the chain of its short name
    int32_t vorI = -1, nachI = -1;  // the chain of its ID
  };
  using Kette = int32_t Eintrag::*;

  void sync();
  void index(TStammdatum* record);
  template <class Gleich>
  void einketten(Tabelle& t, uint64_t hash, const Gleich& gleich, int32_t position, Kette vor, Kette nach);
  template <class Gleich>
  void ausketten(Tabelle& t, uint64_t hash, const Gleich& gleich, int32_t position, Kette vor, Kette nach);
  void kuerzelEin(int32_t position);
  void kuerzelAus(int32_t position);
  void idEin(int32_t position);
  void idAus(int32_t position);
  void positionEin(int32_t position);
  auto kuerzelGleich(std::string_view k) const {
    return [this, k](int32_t p) { return eintraege_[size_t(p)].record->Kuerzel == k; };
  }
  int32_t positionOf(const TStammdatum& record);

  TStammdaten* list_;
  uint64_t changes_ = ~uint64_t{0};
  std::vector<Eintrag> eintraege_;  // by position in the list
  Tabelle byKuerzel_, byID_, positions_;
  bool positionen_ = false;  // positions_ is built
};

// The same, handing out records of the list's kind.
template <class T>
class TStammdatenIndexListe : public TStammdatenIndex {
 public:
  explicit TStammdatenIndexListe(TStammdatenListe<T>& list) : TStammdatenIndex(list) {}
  T* FindByKuerzel(std::string_view text) { return static_cast<T*>(TStammdatenIndex::FindByKuerzel(text)); }
  T* FindByID(int32_t id) { return static_cast<T*>(TStammdatenIndex::FindByID(id)); }
  T* AddNew(std::string kuerzel, int32_t id = -1) {
    return static_cast<T*>(TStammdatenIndex::AddNew(std::move(kuerzel), id));
  }
};

}  // namespace tessera
