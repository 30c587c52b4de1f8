// The availability of a room for a caller that asks every room at every period of many dates:
// per date what its substitution records and absences can concern, and outside it the
// timetable alone answers, without a search of the records.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/covermodel/verfuegbarkeit.h"

namespace tessera {

class Plan;

// Each list is sorted and holds more than the date's records and absences concern, never
// fewer; only the periods of the day (1 to units per day) are looked at.
struct TRaumAenderungen {
  // The rooms and periods the room's own step can find something at; -1 stands for every
  // period.
  std::vector<std::pair<const TRaum*, int32_t>> Raeume;
  // The lessons the records name, and the teachers of the lessons they release.
  std::vector<const TTermin*> Termine;
  std::vector<const TLehrer*> Freigestellt;
  // The classes with an absence that day.
  std::vector<const TKlasse*> Abwesend;
};
TRaumAenderungen RaumAenderungenAmDatum(Plan& plan, TDateTime date);

// Answers as GetVerfuegbarkeitMitTerminen(room, ...); `aenderungen` is what
// RaumAenderungenAmDatum gave for the date.
bool GetRaumVerfuegbarkeitMitTerminen(TRaum* room, int32_t period, bool collect, TDateTime date,
                                      const TRaumAenderungen& aenderungen,
                                      std::vector<TTermin*>& list, TVerfuegbarkeit& out);

}  // namespace tessera
