// Checks of numbers read from a plan file before the model computes or creates anything with
// them: a value outside its range makes the file damaged, with a message that names it.
#pragma once

#include <cstdint>

#include "model/zeittypen.h"

namespace tessera {

class TEigenschaft;
class TTermin;
class TVeranstaltung;

[[noreturn]] void ThrowUngueltigerWert(const char* what, int64_t value);
void CheckWert(const char* what, int64_t value, int64_t min, int64_t max);

// The day grid of the plan properties: at least one unit per position and per supervision
// position, and no more units in a day than it has minutes.
void CheckTagesraster(const TEigenschaft& e);

// Day, start and length of an appointment within what a day can hold. Positions beyond the
// plan's own grid stay readable: a grid made smaller keeps the appointments placed after it.
void CheckTerminWerte(const TTermin& t);

// The weekly duration of a course event within the plan's week, or within its weeks for a
// week-related event, whose duration is a total: appointments are made from it.
void CheckWochenDauer(const TVeranstaltung& v, const TEigenschaft& e);

// The most appointments one element can hold: one of a unit in every unit of every week.
inline constexpr int64_t MaxTermineProElement = int64_t{56} * 7 * 24 * 60;

}  // namespace tessera
