// The time test of the collision searches: whether a placed appointment meets a placement's
// units on its day. The record scan asks it of an element's appointments before anything
// else, the appointment scan to find the colliding one.
#pragma once

#include <cstdint>

#include "model/zeittypen.h"

namespace tessera {

class TEigenschaft;
class TTermin;

struct TSlotEinheiten {
  uint8_t Tag = 0;
  int32_t Von = 0, Bis = 0;  // first and last unit of the day
};

TSlotEinheiten SlotEinheiten(const TEigenschaft& e, const TTerminPosition& placement);
bool TrifftSlot(const TEigenschaft& e, const TTermin& a, const TSlotEinheiten& slot);

}  // namespace tessera
