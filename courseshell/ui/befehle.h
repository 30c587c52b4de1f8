// The command table of the course planner's main window: every command with its menu,
// caption, shortcut, enabling rule and tool-bar place.
#pragma once

#include <string>
#include <vector>

#include "courseshell/befehlstabelle.h"

namespace tessera::coursedesk {

using tessera::TBefehl;
using tessera::TBefehlsTabelle;
using tessera::TFreigabe;
using tessera::TMenue;

// The menus in the order they are placed; submenus follow their parent.
const std::vector<TMenue>& KursplanMenues();
// Every command in menu order; "-" as name marks a separator.
const std::vector<TBefehl>& KursplanBefehle();
const TBefehl* FindBefehl(const std::string& name);
// The tool bar "Symbolleiste": command names, "-" for a group break, "Jahrgang" for the
// year-group box.
const std::vector<const char*>& KursplanSymbolleiste();

}  // namespace tessera::coursedesk
