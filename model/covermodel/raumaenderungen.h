// The availability of a room for a caller that asks every room at every period of many dates:
// per date the rooms and periods its substitution records and room absences can concern, and
// outside them the timetable alone answers, without a search of the records for the room.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/covermodel/verfuegbarkeit.h"

namespace tessera {

class Plan;

// Sorted; a period of -1 stands for every period. Holds more than the records concern, never
// fewer.
using TRaumPerioden = std::vector<std::pair<const TRaum*, int32_t>>;
TRaumPerioden RaumPeriodenMitAenderungen(Plan& plan, TDateTime date);

// Answers as GetVerfuegbarkeitMitTerminen(room, ...); `aenderungen` is what
// RaumPeriodenMitAenderungen gave for the date.
bool GetRaumVerfuegbarkeitMitTerminen(TRaum* room, int32_t period, bool collect, TDateTime date,
                                      const TRaumPerioden& aenderungen,
                                      std::vector<TTermin*>& list, TVerfuegbarkeit& out);

}  // namespace tessera
