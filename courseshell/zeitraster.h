// The time-grid presets of the plan properties and laying positions out back to back.
#pragma once

#include <string>
#include <vector>

namespace tessera {

class TEigenschaft;

// The preset dialog's items in list order.
const std::vector<std::string>& ZeitrasterTexte();
// Applies item `index` of the list; any other index changes nothing.
void ZeitrasterVorbesetzen(TEigenschaft& e, int index);
// From position `ab` (0-based) on: its end := start + position length, every following start
// := the previous start + position length and its end := start + position length.
void ZeitenVorbesetzen(TEigenschaft& e, int ab);

}  // namespace tessera
