/*
 * Keeps hash tables from short name, ID and record to positions in one list. The look-ups, and
 * each change of a key, first run sync, which rebuilds the tables if the list's change count has
 * moved. Records with equal keys share one slot and form a doubly linked chain sorted by position,
 * so the slot's first position answers a look-up. A changed key is unlinked under its old value
 * and linked again under the new one.
 */
#include "model/stammdatenindex.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace tessera {

namespace {

// IDs and records are their own hash: a matching hash is the match, and the search reads no
// record.
uint64_t hashOfPointer(const TStammdatum* record) { return reinterpret_cast<uintptr_t>(record); }
uint64_t hashOfID(int32_t id) { return static_cast<uint32_t>(id); }
uint64_t hashOfKuerzel(std::string_view kuerzel) { return std::hash<std::string_view>{}(kuerzel); }
constexpr auto gleicherHash = [](int32_t) { return true; };

}  // namespace

// Takes the smallest power of two from 16 up that holds n keys at a load of at most three
// quarters: 12 keys fit 16 slots, 13 take 32. mask() relies on the power of two, and home() on
// shift_ keeping just the top bits, 60 for 16 slots.
void TStammdatenIndex::Tabelle::Leeren(size_t n) {
  size_t size = 16;
  while (size * 3 < n * 4) size *= 2;
  slots_.assign(size, Slot{0, -1, -1});
  count_ = 0;
  shift_ = 64 - std::countr_zero(size);
}

template <class Gleich>
TStammdatenIndex::Slot* TStammdatenIndex::Tabelle::Find(uint64_t hash, const Gleich& gleich) {
  // Without slots mask() would wrap round. Otherwise the probe ends at a free slot, which the load
  // limit in Insert guarantees.
  if (slots_.empty()) return nullptr;
  for (size_t i = home(hash);; i = (i + 1) & mask()) {
    Slot& s = slots_[i];
    if (s.erster < 0) return nullptr;
    if (s.hash == hash && gleich(s.erster)) return &s;
  }
}

template <class Gleich>
TStammdatenIndex::Slot& TStammdatenIndex::Tabelle::Insert(uint64_t hash, const Gleich& gleich,
                                                          int32_t position, bool& neu) {
  // Growing comes before the probe, since it moves the slots and would leave i pointing at the
  // wrong one.
  if ((count_ + 1) * 4 > slots_.size() * 3) wachsen();
  size_t i = home(hash);
  for (; slots_[i].erster >= 0; i = (i + 1) & mask()) {
    if (slots_[i].hash == hash && gleich(slots_[i].erster)) {
      neu = false;
      return slots_[i];
    }
  }
  neu = true;
  ++count_;
  slots_[i] = Slot{hash, position, position};
  return slots_[i];
}

void TStammdatenIndex::Tabelle::wachsen() {
  std::vector<Slot> alt = std::move(slots_);
  slots_.assign(std::max<size_t>(16, alt.size() * 2), Slot{0, -1, -1});
  shift_ = 64 - std::countr_zero(slots_.size());
  // The old keys are distinct, so each slot goes to the first free place from its home by its
  // stored hash, without a comparison.
  for (const Slot& s : alt) {
    if (s.erster < 0) continue;
    size_t i = home(s.hash);
    while (slots_[i].erster >= 0) i = (i + 1) & mask();
    slots_[i] = s;
  }
}

// Backward-shift deletion: every later slot of the run that may move closer to its home moves
// into the hole, so that no tombstones lengthen later searches.
void TStammdatenIndex::Tabelle::Erase(Slot* slot) {
  size_t hole = static_cast<size_t>(slot - slots_.data());
  for (size_t j = (hole + 1) & mask(); slots_[j].erster >= 0; j = (j + 1) & mask()) {
    const size_t want = home(slots_[j].hash);
    // A slot may move if it is at least as far from its home as from the hole. With 16 slots, hole
    // 15 and j 0, home 15 gives 1 >= 1 and moves; home 0 gives 0 >= 1 and stays, or a search
    // starting at 0 would miss it.
    if (((j - want) & mask()) >= ((j - hole) & mask())) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{0, -1, -1};
  --count_;
}

void TStammdatenIndex::sync() {
  if (changes_ == list_->Changes()) return;
  const auto n = static_cast<size_t>(list_->Count());
  eintraege_.clear();
  eintraege_.reserve(n);
  byKuerzel_.Leeren(n);
  byID_.Leeren(n);
  // The old positions are void; positionOf builds their table again once one is asked for.
  positionen_ = false;
  for (TStammdatum* r : *list_) index(r);
  changes_ = list_->Changes();
}

// A record joins its key's chain in list order; a new record comes last.
template <class Gleich>
void TStammdatenIndex::einketten(Tabelle& t, uint64_t hash, const Gleich& gleich, int32_t position,
                                 Kette vor, Kette nach) {
  bool neu = false;
  Slot& s = t.Insert(hash, gleich, position, neu);
  Eintrag& e = eintraege_[size_t(position)];
  if (neu) {
    e.*vor = e.*nach = -1;
    return;
  }
  int32_t davor = s.letzter, danach = -1;
  // Walks back from the chain's end: with 2, 5, 9 chained, position 7 lands between 5 and 9. An
  // appended record has the highest position and takes no step.
  while (davor > position) {
    danach = davor;
    davor = eintraege_[size_t(davor)].*vor;
  }
  e.*vor = davor;
  e.*nach = danach;
  if (davor >= 0) eintraege_[size_t(davor)].*nach = position; else s.erster = position;
  if (danach >= 0) eintraege_[size_t(danach)].*vor = position; else s.letzter = position;
}

template <class Gleich>
void TStammdatenIndex::ausketten(Tabelle& t, uint64_t hash, const Gleich& gleich, int32_t position,
                                 Kette vor, Kette nach) {
  Slot* s = t.Find(hash, gleich);
  if (!s) return;
  Eintrag& e = eintraege_[size_t(position)];
  if (e.*vor >= 0) eintraege_[size_t(e.*vor)].*nach = e.*nach; else s->erster = e.*nach;
  if (e.*nach >= 0) eintraege_[size_t(e.*nach)].*vor = e.*vor; else s->letzter = e.*vor;
  e.*vor = e.*nach = -1;
  // A slot without a first position reads as free and would cut off the keys probed past it, so
  // Erase has to close the gap.
  if (s->erster < 0) t.Erase(s);
}

void TStammdatenIndex::kuerzelEin(int32_t position) {
  const std::string& k = eintraege_[size_t(position)].record->Kuerzel;
  // Empty names stay out of the table, in step with FindByKuerzel, which answers null for them.
  if (!k.empty()) einketten(byKuerzel_, hashOfKuerzel(k), kuerzelGleich(k), position, &Eintrag::vorK, &Eintrag::nachK);
}

void TStammdatenIndex::kuerzelAus(int32_t position) {
  const std::string& k = eintraege_[size_t(position)].record->Kuerzel;
  if (!k.empty()) ausketten(byKuerzel_, hashOfKuerzel(k), kuerzelGleich(k), position, &Eintrag::vorK, &Eintrag::nachK);
}

void TStammdatenIndex::idEin(int32_t position) {
  const int32_t id = eintraege_[size_t(position)].record->ID;
  einketten(byID_, hashOfID(id), gleicherHash, position, &Eintrag::vorI, &Eintrag::nachI);
}

void TStammdatenIndex::idAus(int32_t position) {
  const int32_t id = eintraege_[size_t(position)].record->ID;
  ausketten(byID_, hashOfID(id), gleicherHash, position, &Eintrag::vorI, &Eintrag::nachI);
}

void TStammdatenIndex::positionEin(int32_t position) {
  bool neu = false;
  positions_.Insert(hashOfPointer(eintraege_[size_t(position)].record), gleicherHash, position, neu);
}

void TStammdatenIndex::index(TStammdatum* record) {
  const auto position = static_cast<int32_t>(eintraege_.size());
  eintraege_.push_back(Eintrag{record});
  if (positionen_) positionEin(position);
  kuerzelEin(position);
  idEin(position);
}

// Only a change of a record already in the list asks for its position: an import that only
// looks up and appends builds no table of them.
int32_t TStammdatenIndex::positionOf(const TStammdatum& record) {
  if (!positionen_) {
    positions_.Leeren(eintraege_.size());
    for (size_t p = 0; p < eintraege_.size(); ++p) positionEin(static_cast<int32_t>(p));
    positionen_ = true;
  }
  Slot* s = positions_.Find(hashOfPointer(&record), gleicherHash);
  return s ? s->erster : -1;
}

TStammdatum* TStammdatenIndex::FindByKuerzel(std::string_view text) {
  if (text.empty()) return nullptr;
  sync();
  Slot* s = byKuerzel_.Find(hashOfKuerzel(text), kuerzelGleich(text));
  return s ? eintraege_[size_t(s->erster)].record : nullptr;
}

TStammdatum* TStammdatenIndex::FindByID(int32_t id) {
  sync();
  Slot* s = byID_.Find(hashOfID(id), gleicherHash);
  return s ? eintraege_[size_t(s->erster)].record : nullptr;
}

TStammdatum* TStammdatenIndex::AddNew(std::string kuerzel, int32_t id) {
  // Earlier changes made elsewhere must be indexed first: taking over the change count below would
  // hide them. That count in turn spares a rebuild after each append.
  sync();
  auto item = list_->CreateItem();
  item->Kuerzel = std::move(kuerzel);
  item->ID = id;
  TStammdatum* r = item.get();
  list_->Add(std::move(item));
  index(r);
  changes_ = list_->Changes();
  return r;
}

void TStammdatenIndex::SetKuerzel(TStammdatum& record, std::string kuerzel) {
  if (record.Kuerzel == kuerzel) return;
  sync();
  const int32_t position = positionOf(record);
  // The slot is found through the name still in the record, so unlinking has to precede the
  // assignment. A record outside the list has position -1 and just gets its field changed.
  if (position >= 0) kuerzelAus(position);
  record.Kuerzel = std::move(kuerzel);
  if (position >= 0) kuerzelEin(position);
}

void TStammdatenIndex::SetID(TStammdatum& record, int32_t id) {
  if (record.ID == id) return;
  sync();
  const int32_t position = positionOf(record);
  if (position >= 0) idAus(position);
  record.ID = id;
  if (position >= 0) idEin(position);
}

}  // namespace tessera
