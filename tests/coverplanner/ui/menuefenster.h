// The window each edit menu of coverdesk belongs to: a sweep opens it before that menu's
// commands, as they act on it.
#pragma once

#include <map>
#include <string>

namespace tessera::testing_cover {

inline const std::map<std::string, const char*>& MenueFenster() {
  static const std::map<std::string, const char*> m = {
      {"BearbeitenAbwesenheiten", "cmdAnsichtAenderungszeitraeume"},
      {"BearbeitenVertretung", "cmdAnsichtVertretungserstellung"},
      {"BearbeitenAenderungsliste", "cmdAnsichtAenderungsliste"},
      {"BearbeitenPlanfenster", "cmdAnsichtLehrerplaene"}};
  return m;
}

}  // namespace tessera::testing_cover
