// The command table of the course planner's main window: every command with its menu,
// caption, shortcut, enabling rule and tool-bar place. The menus and the tool bar are built
// from it; a command runs only once a handler is registered for it and stands disabled until
// then.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessera::coursedesk {

// When a command with a handler is enabled.
enum class TFreigabe {
  Immer,
  Speichern,  // the plan is not read-only
  Jahrgang,   // a current year group exists
  Kursmodus,  // ... in course mode 1 or 2
  Nie,        // a command without effect
};

struct TBefehl {
  const char* Name;   // the component's name, cmdDateiOeffnen
  const char* Menue;  // the menu's key, see KursplanMenues
  const char* Text;
  const char* Kuerzel;  // a key sequence in Qt's portable form; empty for none
  TFreigabe Freigabe = TFreigabe::Immer;
};

struct TMenue {
  const char* Key;
  const char* Text;
  const char* Parent;  // empty: the main menu bar; "-": not placed
  bool Sichtbar = true;
};

// The menus in the order they are placed; submenus follow their parent.
const std::vector<TMenue>& KursplanMenues();
// Every command in menu order; "-" as name marks a separator.
const std::vector<TBefehl>& KursplanBefehle();
const TBefehl* FindBefehl(const std::string& name);
// The tool bar "Symbolleiste": command names, "-" for a group break, "Jahrgang" for the
// year-group box.
const std::vector<const char*>& KursplanSymbolleiste();

// The handlers registered so far, by command name.
class TBefehlsTabelle {
 public:
  using Handler = std::function<void()>;
  // `known` tells the names of the program's command table; the course planner's by default.
  explicit TBefehlsTabelle(std::function<bool(const std::string&)> known = {});
  // Registers or replaces the handler; a name the table does not know is refused.
  bool Register(const std::string& name, Handler handler);
  bool Has(const std::string& name) const { return handlers_.count(name) != 0; }
  // False when the command has no handler.
  bool Run(const std::string& name) const;

 private:
  std::function<bool(const std::string&)> known_;
  std::map<std::string, Handler> handlers_;
};

}  // namespace tessera::coursedesk
