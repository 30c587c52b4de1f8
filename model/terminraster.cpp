/*
 * Looks up a record's appointments at one day and unit, filling a slot's list on first use and
 * afterwards only filtering it by week. GetTermine picks the slot and calls fuellen if it is not
 * made yet. fuellen resolves the record's elements once and stores the matches grouped by element,
 * and GetTermine then takes at most one appointment from each group.
 */
#include "model/terminraster.h"

#include <algorithm>

#include "model/elementknoten.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/zeitlib.h"

namespace tessera {

TTerminRaster::TTerminRaster(TPlanStammdatum& record)
    : record_(&record),
      einheitenProTag_(std::max(0, record.GetPlan().Eigenschaft().GetEinheitenProTag())),
      slots_(static_cast<size_t>(zeitlib::MaxTageProWoche + 1) * einheitenProTag_) {}

// Matches as TElement::FindTermin does with the record as filter, but in every week.
void TTerminRaster::fuellen(Slot& slot, uint8_t tag, int32_t einheit) {
  if (!elementeGelesen_) {
    TNodeLinkSet& set = record_->Elemente;
    for (int32_t i = 0; i < set.Count(); ++i) elemente_.push_back(AlsElement(set.GetNode(i)));
    elementeGelesen_ = true;
  }
  const TEigenschaft& e = record_->GetPlan().Eigenschaft();
  int32_t position = 0, posEinheit = 0;
  // Positions count from 1, so the unit of the day must be moved to the scale of the appointments:
  // with 4 units per position, unit 5 becomes position 2, unit 0, which is 8.
  zeitlib::EinheitenToPositionCeil(e, einheit, position, posEinheit);
  const int32_t at = zeitlib::PositionToEinheiten(e, position, posEinheit);
  auto* lehrer = dynamic_cast<TLehrer*>(record_);
  auto* raum = lehrer ? nullptr : dynamic_cast<TRaum*>(record_);
  for (TElement* el : elemente_) {
    if (!el || !el->HasTerminAmTag(tag)) continue;
    const bool veranstaltung = el->IsVeranstaltung();
    const size_t vorher = slot.termine.size();
    for (TTermin* t : el->Termine) {
      if (t->Tag != tag) continue;
      const int32_t start = zeitlib::PositionToEinheiten(e, t->Position, t->Einheit);
      if (at < start || at >= start + t->GetDauer()) continue;
      // For a teacher or room record, a course counts only with the appointments of that teacher
      // or room; other elements are not filtered.
      if (veranstaltung && ((lehrer && t->GetLehrer() != lehrer) || (raum && t->GetRaum() != raum)))
        continue;
      slot.termine.push_back(t);
    }
    if (slot.termine.size() > vorher) slot.ende.push_back(static_cast<uint32_t>(slot.termine.size()));
  }
  slot.gemacht = true;
}

bool TTerminRaster::GetTermine(int32_t tag, int32_t einheit, int32_t woche,
                               std::vector<TTermin*>& list) {
  list.clear();
  const uint8_t t = uint8_t(tag);
  // A day or unit outside the grid is filled into this temporary slot and never indexes slots_.
  Slot einmal;
  Slot* slot = &einmal;
  if (t <= zeitlib::MaxTageProWoche && einheit >= 1 && einheit <= einheitenProTag_)
    slot = &slots_[size_t(t) * einheitenProTag_ + size_t(einheit - 1)];
  if (!slot->gemacht) fuellen(*slot, t, einheit);
  uint32_t von = 0;
  for (uint32_t bis : slot->ende) {
    for (uint32_t i = von; i < bis; ++i)
      if (slot->termine[i]->IsInWoche(woche, t)) {
        list.push_back(slot->termine[i]);
        break;
      }
    von = bis;
  }
  return !list.empty();
}

}  // namespace tessera
