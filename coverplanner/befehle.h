// The command table of the substitution planner's main window: every command with its menu,
// caption, shortcut and enabling rule. The menus and the tool bar are built from it; a command
// whose window comes later stands disabled until its handler is registered.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessera::coverdesk {

// When a command with a handler is enabled.
enum class TFreigabe {
  Immer,
  Speichern,  // the plan is not read-only
  Archiv,     // the archive can take the records
  Nie,        // a command without effect
};

struct TBefehl {
  const char* Name;   // the component's name, cmdDateiOeffnen
  const char* Menue;  // the menu's key, see VertretungsplanMenues
  const char* Text;
  const char* Kuerzel;  // a key sequence in Qt's portable form; empty for none
  TFreigabe Freigabe = TFreigabe::Immer;
};

struct TMenue {
  const char* Key;
  const char* Text;
  // The edit menus stay hidden until their window shows them.
  bool Bearbeiten = false;
};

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
