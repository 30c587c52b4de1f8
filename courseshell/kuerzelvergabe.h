// Which command owns each shortcut while one edit menu of a main window is shown. Two enabled
// actions on one key would fire neither, so a key is handed out once: an edit menu's key only
// while its menu shows, and there it wins over the same key of the other menus.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tessera {

// `Befehl` has the command table's Name, Menue and Kuerzel; `bearbeiten` names the edit menus
// and `sichtbar` the one shown (empty: none). Gives command name to key.
template <class Befehl>
std::map<std::string, std::string> VergebeKuerzel(const std::vector<Befehl>& befehle,
                                                  const std::set<std::string>& bearbeiten,
                                                  const std::string& sichtbar) {
  std::set<std::string> belegt;
  std::map<std::string, std::string> aktiv;
  for (const Befehl& b : befehle)
    if (*b.Kuerzel && b.Menue == sichtbar) {
      belegt.insert(b.Kuerzel);
      aktiv[b.Name] = b.Kuerzel;
    }
  for (const Befehl& b : befehle)
    if (*b.Kuerzel && !bearbeiten.count(b.Menue) && !belegt.count(b.Kuerzel))
      aktiv[b.Name] = b.Kuerzel;
  return aktiv;
}

}  // namespace tessera
