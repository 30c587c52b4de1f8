// The command table of the substitution planner's main window: every command with its menu,
// caption, shortcut and enabling rule. The menus and the tool bar are built from it; a command
// whose window comes later stands disabled until its handler is registered.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "courseshell/befehlstabelle.h"

namespace tessera::coverdesk {

using tessera::TBefehl;
using tessera::TFreigabe;
using tessera::TMenue;

// The menus in the order of the menu bar.
const std::vector<TMenue>& VertretungsplanMenues();
// Every command in menu order; "-" as name marks a separator.
const std::vector<TBefehl>& VertretungsplanBefehle();
const TBefehl* FindBefehl(const std::string& name);
// The tool bar: command names, "-" for a group break, "Wochen" for the week box.
const std::vector<const char*>& VertretungsplanSymbolleiste();

// Which command owns each shortcut while the edit menu `sichtbar` is shown (empty: none). Two
// enabled actions on one key would fire neither, so a key is handed out once: an edit menu's
// key only while its menu shows, and there it wins over the same key of the other menus.
std::map<std::string, std::string> AktiveKuerzel(const std::string& sichtbar);

}  // namespace tessera::coverdesk
