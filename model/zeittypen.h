// Value types of the time model shared by the plan properties and the date arithmetic.
#pragma once

#include <cstdint>

namespace tessera {

// Floating day count from 30 December 1899; the fraction is the time of day.
using TDateTime = double;
inline constexpr TDateTime LeeresDatum = -700000.0;

// Bit n stands for plan week n; a set bit excludes the week; 0 means every week.
using TWochenMaske = uint64_t;

struct TDauer {
  int32_t Positionen = 0;
  int32_t Einheiten = 0;
  bool operator==(const TDauer&) const = default;
};

struct TTagPosition {
  uint8_t Tag = 0;  // plan day index, 0 = unplaced
  int32_t Position = 0;
  int32_t Einheit = 0;
  bool operator==(const TTagPosition&) const = default;
};

struct TTerminPosition {
  uint8_t Tag = 0;
  int32_t Position = 0;
  int32_t Einheit = 0;
  int32_t Dauer = 0;  // length in units
  int32_t WochenNr = 0;
  int32_t WochenTyp = 0;
  bool operator==(const TTerminPosition&) const = default;
};

struct TBruch {
  float Zaehler = 1;
  float Nenner = 1;
  bool operator==(const TBruch&) const = default;
};

}  // namespace tessera
