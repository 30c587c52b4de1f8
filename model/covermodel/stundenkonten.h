// The two monthly hour accounts of a teacher: cover hours given and missed hours still open.
// Cover hours are first offset against the open missed hours of the same month.
#pragma once

#include <array>
#include <cstdint>

#include "model/zeittypen.h"

namespace tessera {

class TFehlzeit;
class TKlasse;
class TKlassenVE;
class TLehrer;

// Missed lessons per month, index 0 = January.
using TMonatsStunden = std::array<int32_t, 12>;

int32_t GetVertretungsstundenJahr(const TLehrer& teacher);
int32_t GetFehlstundenJahr(const TLehrer& teacher);

// Books `hours` cover hours in the month of `date`, offsetting at most `maxOffset` of them
// against open missed hours; returns the offset.
int32_t AddVertretungsstunden(TLehrer& teacher, int32_t hours, int32_t maxOffset, TDateTime date);
// Takes back a booking of AddVertretungsstunden; no account goes below 0.
void RemoveVertretungsstunden(TLehrer& teacher, int32_t hours, int32_t offset, TDateTime date);

// The lessons the teacher misses from (from, fromPeriod) to (to, toPeriod), only those of
// `klasse` when given; period 0 is the whole day at that end. Fills `months` and returns the
// total; 0 and `months` untouched for no teacher.
int32_t CalcFehlstunden(TLehrer* teacher, int32_t fromPeriod, int32_t toPeriod, TDateTime from,
                        TDateTime to, TKlasse* klasse, TMonatsStunden& months);
// Books the lessons missed during the absence as open missed hours, month by month.
void AddFehlstunden(TLehrer* teacher, TKlasse* klasse, const TFehlzeit& absence);
// Takes them back; no account goes below 0.
void SubtractFehlstunden(TLehrer* teacher, const TFehlzeit& absence);
// For every teacher, takes back the lessons he would have given the absent class.
void SubtractKlassenVEStunden(const TKlassenVE& absence);

}  // namespace tessera
