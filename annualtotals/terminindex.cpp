/*
 * Turns the timetables of a list's records into a flat table, so that finding the appointments at
 * a record, day and unit takes an index calculation instead of a search. Build enters each
 * appointment in the slots it covers and packs their candidates into one shared array. GetTermine
 * reads one range of that array and applies the plan week, which the table leaves open. The table
 * holds plain pointers into the plan, so it must be built again when the plan is replaced.
 */
#include "annualtotals/terminindex.h"

#include <algorithm>

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// The plan days an appointment can lie on.
constexpr int kTage = 7;

}  // namespace

void TTerminIndex::Clear() {
  slots_.clear();
  kandidaten_.clear();
  tage_ = einheiten_ = 0;
}

void TTerminIndex::Build(TStammdaten& list) {
  Clear();
  const int items = list.Count();
  if (items == 0) return;
  const TEigenschaft& e = list.GetPlan().Eigenschaft();
  const int proPos = std::max<int>(e.EinheitenProStd, 1);
  tage_ = kTage;
  einheiten_ = std::max<int>(e.GetEinheitenProTag(), 0);
  // The unit a slot's start stands for, as the element's appointment search counts it.
  std::vector<int32_t> at(size_t(einheiten_) + 1, 0);
  for (int n = 1; n <= einheiten_; ++n) {
    int p = 0, u = 0;
    zeitlib::EinheitenToPositionCeil(e, n, p, u);
    at[size_t(n)] = p * proPos + u;
  }
  const size_t perItem = size_t(tage_) * size_t(einheiten_);
  slots_.assign(size_t(items) * perItem, Slot{});
  // Candidates per slot in the order the search meets them: element set order, then the
  // element's appointments in their order.
  std::vector<std::vector<Kandidat>> offen(perItem);
  for (int i = 0; i < items; ++i) {
    auto* item = static_cast<TPlanStammdatum*>(list.Items(i));
    auto* lehrer = dynamic_cast<TLehrer*>(item);
    auto* raum = lehrer ? nullptr : dynamic_cast<TRaum*>(item);
    for (auto& o : offen) o.clear();
    for (int32_t k = 0; k < item->Elemente.Count(); ++k) {
      auto* el = dynamic_cast<TElement*>(item->Elemente.GetNode(k));
      if (!el) continue;
      for (TTermin* t : el->Termine) {
        if (t->Tag < 1 || t->Tag > tage_) continue;
        // An event element can hold appointments of several teachers or rooms, so those of others
        // are left out. For a record that is neither, both pointers are null and the test passes
        // everything.
        if (el->IsVeranstaltung() && ((lehrer && t->GetLehrer() != lehrer) ||
                                      (raum && t->GetRaum() != raum)))
          continue;
        const int32_t start = t->Position * proPos + t->Einheit;
        const int32_t ende = start + t->GetDauer();
        // The end is exclusive: with proPos 2, position 3, unit 0 and duration 2 the range is 6 to
        // 8, which takes units counted 6 and 7 but not 8.
        for (int n = 1; n <= einheiten_; ++n)
          if (at[size_t(n)] >= start && at[size_t(n)] < ende)
            offen[size_t(t->Tag - 1) * size_t(einheiten_) + size_t(n - 1)].push_back({t, k});
      }
    }
    for (size_t s = 0; s < perItem; ++s) {
      Slot& slot = slots_[size_t(i) * perItem + s];
      slot.von = uint32_t(kandidaten_.size());
      kandidaten_.insert(kandidaten_.end(), offen[s].begin(), offen[s].end());
      slot.bis = uint32_t(kandidaten_.size());
    }
  }
}

const TTerminIndex::Slot* TTerminIndex::slot(int item, int tag, int einheit) const {
  if (tag < 1 || tag > tage_ || einheit < 1 || einheit > einheiten_ || item < 0) return nullptr;
  // With 7 days of 10 units, item 1, day 2, unit 3 gives (1 * 7 + 1) * 10 + 2 = 82.
  const size_t index = (size_t(item) * size_t(tage_) + size_t(tag - 1)) * size_t(einheiten_) +
                       size_t(einheit - 1);
  return index < slots_.size() ? &slots_[index] : nullptr;
}

bool TTerminIndex::GetTermine(int item, int tag, int einheit, int woche,
                              std::vector<TTermin*>& list) const {
  list.clear();
  const Slot* s = slot(item, tag, einheit);
  if (!s) return false;
  // Remembering one element is enough, because Build puts an element's candidates next to each
  // other within a slot.
  int32_t erledigt = -1;  // the element whose appointment was taken
  for (uint32_t k = s->von; k < s->bis; ++k) {
    const Kandidat& c = kandidaten_[k];
    if (c.element == erledigt || !c.termin->IsInWoche(woche, tag)) continue;
    list.push_back(c.termin);
    erledigt = c.element;
  }
  return !list.empty();
}

}  // namespace tessera
