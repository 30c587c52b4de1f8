// The hours of an hour table's lines in the unit the table is shown in: hours (0), units (2)
// or minutes (3).
#pragma once

#include <string>

namespace tessera {

class TEigenschaft;

// The text of a target or difference cell converted from one unit to another through
// minutes; an empty text stays empty, a text that is no number counts 0.
std::string WandleDauerText(const TEigenschaft& e, const std::string& text, int von, int nach);

}  // namespace tessera
