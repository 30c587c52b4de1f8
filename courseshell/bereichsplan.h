// What the area-plan window decides without its window: the weeks offered for copying
// supervisions, and the areas it steps through.
#pragma once

#include <string>
#include <vector>

#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TBereich;
class TEigenschaft;

inline constexpr int BereichsplanWochen = 56;

// Entries 0 to 56: "Alle Wochen", then each plan week as calendar week and year; the week
// that contains today ends with " <<<".
std::vector<std::string> WochenAuswahlTexte(const TEigenschaft& e, TDateTime today);

// The area of the plan's list with that short name; null when none.
TBereich* FindBereich(const Plan& plan, const std::string& kuerzel);
// The area `step` places after (or before) `area` in the plan's list; null at either end or
// when the area is not in the list.
TBereich* NachbarBereich(const Plan& plan, const TBereich* area, int step);

}  // namespace tessera
