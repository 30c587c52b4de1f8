// The row shapes of a planner main window's command table: every command with its menu,
// caption, shortcut and enabling rule, and the menus they stand in. The menus and the tool bar
// are built from the table; a command runs only once a handler is registered for it and
// stands disabled until then.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessera {

// When a command with a handler is enabled.
enum class TFreigabe {
  Immer,
  Speichern,  // the plan is not read-only
  Jahrgang,   // a current year group exists
  Kursmodus,  // ... in course mode 1 or 2
  Archiv,     // the archive can take the records
  Nie,        // a command without effect
};

// Which of the rules the window's state meets at the moment.
struct TFreigabeZustand {
  bool Speichern = false, Jahrgang = false, Kursmodus = false, Archiv = false;
  bool Erlaubt(TFreigabe f) const;
};

struct TBefehl {
  const char* Name;   // the component's name, cmdDateiOeffnen; "-" marks a separator
  const char* Menue;  // the menu's key
  const char* Text;
  const char* Kuerzel;  // a key sequence in Qt's portable form; empty for none
  TFreigabe Freigabe = TFreigabe::Immer;
};

struct TMenue {
  const char* Key;
  const char* Text;
  const char* Parent = "";  // empty: the main menu bar; "-": not placed; else a submenu
  const char* Vor = "";     // a submenu stands before this command of its parent
  // An edit menu stays hidden until its view shows it.
  bool Bearbeiten = false;
};

// The command of the table by its name; null for a separator or a name it does not hold.
const TBefehl* FindBefehl(const std::vector<TBefehl>& befehle, const std::string& name);

// The handlers registered so far, by command name.
class TBefehlsTabelle {
 public:
  using Handler = std::function<void()>;
  explicit TBefehlsTabelle(const std::vector<TBefehl>& befehle) : befehle_(befehle) {}
  // Registers or replaces the handler. A name the table does not know or an empty handler is
  // a fault of the program: it throws std::logic_error, so that the start fails at once rather
  // than leave the command greyed.
  void Register(const std::string& name, Handler handler);
  bool Has(const std::string& name) const { return handlers_.count(name) != 0; }
  // False when the command has no handler.
  bool Run(const std::string& name) const;

 private:
  const std::vector<TBefehl>& befehle_;
  std::map<std::string, Handler> handlers_;
};

}  // namespace tessera
