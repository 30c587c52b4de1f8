// The time test of the collision searches: whether a placed appointment meets a placement's
// units on its day. The record scans ask it of an element's appointments before anything
// else, the appointment scan to find the colliding one.
#pragma once

#include <cstdint>

#include "model/fehlzeiten.h"
#include "model/plandaten_termin.h"
#include "model/zeittypen.h"

namespace tessera {

class TEigenschaft;

struct TSlotEinheiten {
  uint8_t Tag = 0;
  int32_t Von = 0, Bis = 0;  // first and last unit of the day
  int32_t ProPosition = 1;   // units of a position, as the plan's time arithmetic counts them
};

TSlotEinheiten SlotEinheiten(const TEigenschaft& e, const TTerminPosition& placement);

// Inline: the scans ask it of every appointment on the placement's day, and a call to the
// time arithmetic per appointment cost more than the test.
inline bool TrifftSlot(const TTermin& a, const TSlotEinheiten& slot) {
  // An unplaced appointment lies on no day, not even on a placement's day 0.
  if (a.IsUnplaced() || a.Tag != slot.Tag) return false;
  const int32_t m = a.Position * slot.ProPosition + a.Einheit;
  return IsIntervallOverlap(m, m + a.Dauer.Positionen * slot.ProPosition + a.Dauer.Einheiten - 1,
                            slot.Von, slot.Bis);
}

}  // namespace tessera
