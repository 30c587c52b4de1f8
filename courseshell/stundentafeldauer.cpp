/*
 * Converts the text of a duration cell between display units by parsing it, going through minutes
 * and formatting the result; blank text comes back unchanged.
 */
#include "courseshell/stundentafeldauer.h"

#include "foundation/core/errors.h"
#include "model/zeitlib.h"

namespace tessera {

std::string WandleDauerText(const TEigenschaft& e, const std::string& text, int von, int nach) {
  if (text.find_first_not_of(' ') == std::string::npos) return text;
  double value = 0;
  int mode = von;
  try {
    zeitlib::ParseDauerEingabe(e, text, value, mode);
  } catch (const EConvertError&) {
    // Drops whatever the parser may have stored before it threw.
    value = 0;
  }
  const double minutes = zeitlib::DauerWertToMinuten(e, von, value);
  return zeitlib::DauerWertToStr(e, nach, zeitlib::MinutenToDauerWert(e, nach, minutes));
}

}  // namespace tessera
