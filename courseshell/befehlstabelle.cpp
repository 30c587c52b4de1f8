#include "courseshell/befehlstabelle.h"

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
  return false;
}

const TBefehl* FindBefehl(const std::vector<TBefehl>& befehle, const std::string& name) {
  if (name == "-") return nullptr;
  for (const TBefehl& b : befehle)
    if (name == b.Name) return &b;
  return nullptr;
}

bool TBefehlsTabelle::Register(const std::string& name, Handler handler) {
  if (!FindBefehl(befehle_, name)) return false;
  handlers_[name] = std::move(handler);
  return true;
}

bool TBefehlsTabelle::Run(const std::string& name) const {
  auto it = handlers_.find(name);
  if (it == handlers_.end() || !it->second) return false;
  it->second();
  return true;
}

}  // namespace tessera
