// The two monthly hour accounts of a teacher: cover hours given and missed hours still open.
// Cover hours are first offset against the open missed hours of the same month.
#pragma once

#include <cstdint>

#include "model/zeittypen.h"

namespace tessera {

class TLehrer;

int32_t GetVertretungsstundenJahr(const TLehrer& teacher);
int32_t GetFehlstundenJahr(const TLehrer& teacher);

// Books `hours` cover hours in the month of `date`, offsetting at most `maxOffset` of them
// against open missed hours; returns the offset.
int32_t AddVertretungsstunden(TLehrer& teacher, int32_t hours, int32_t maxOffset, TDateTime date);
// Takes back a booking of AddVertretungsstunden; no account goes below 0.
void RemoveVertretungsstunden(TLehrer& teacher, int32_t hours, int32_t offset, TDateTime date);

}  // namespace tessera
