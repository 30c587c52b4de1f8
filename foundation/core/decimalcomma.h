// The decimal separator of every number text the user sees or a file of the system holds.
#pragma once

#include <string>

namespace tessera {

// The number text with a decimal comma in place of the point ("2.5" -> "2,5").
inline std::string WithDecimalComma(std::string number) {
  for (char& c : number)
    if (c == '.') c = ',';
  return number;
}

}  // namespace tessera
