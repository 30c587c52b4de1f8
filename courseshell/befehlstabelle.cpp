/*
 * Answers which commands the window's state allows, finds commands by name and runs their
 * handlers. Register checks a name against the table, which the object holds by reference and
 * which must outlive it. Run looks at the handlers alone and does not test the enabling rule, so
 * that is up to the caller.
 */
#include "courseshell/befehlstabelle.h"

#include <stdexcept>

namespace tessera {

bool TFreigabeZustand::Erlaubt(TFreigabe f) const {
  switch (f) {
    case TFreigabe::Immer: return true;
    case TFreigabe::Speichern: return Speichern;
    case TFreigabe::Jahrgang: return Jahrgang;
    case TFreigabe::Kursmodus: return Kursmodus;
    case TFreigabe::Archiv: return Archiv;
    case TFreigabe::Nie: return false;
  }
  // Reached by a value that is none of the enumerators, which counts as not allowed.
  return false;
}

const TBefehl* FindBefehl(const std::vector<TBefehl>& befehle, const std::string& name) {
  // Separators share the name "-", so a search for it would return the first of them as if it were
  // a command.
  if (name == "-") return nullptr;
  for (const TBefehl& b : befehle)
    if (name == b.Name) return &b;
  return nullptr;
}

void TBefehlsTabelle::Register(const std::string& name, Handler handler) {
  if (!FindBefehl(befehle_, name))
    throw std::logic_error("command table holds no command \"" + name + "\"");
  if (!handler) throw std::logic_error("command \"" + name + "\" registered without a handler");
  handlers_[name] = std::move(handler);
}

bool TBefehlsTabelle::Run(const std::string& name) const {
  auto it = handlers_.find(name);
  if (it == handlers_.end() || !it->second) return false;
  it->second();
  return true;
}

}  // namespace tessera
