// A grid's fixed columns, each named once: its caption, width and the value it shows of a row.
// Value, width and drawing code find a column by its name, never by its place, so a column
// moved or added is one row of its table.
#pragma once

#include <string>
#include <vector>

namespace tessera {

enum class TAusrichtung { Links, Rechts, Mitte };

template <class Name, class Zeile>
struct TSpalte {
  Name Id;
  const char* Caption;
  int Breite = 0;  // pixels; 0 keeps the grid's default
  std::string (*Wert)(const Zeile&) = nullptr;
  TAusrichtung Ausrichtung = TAusrichtung::Links;
  bool Editierbar = false;  // typed into
};

template <class Name, class Zeile>
using TSpalten = std::vector<TSpalte<Name, Zeile>>;

// The column's place in its table; -1 when the table has none of that name.
template <class Name, class Zeile>
int SpaltenIndex(const TSpalten<Name, Zeile>& spalten, Name id) {
  for (size_t i = 0; i < spalten.size(); ++i)
    if (spalten[i].Id == id) return int(i);
  return -1;
}

// The column at a place; none outside the table.
template <class Name, class Zeile>
const TSpalte<Name, Zeile>* SpalteAn(const TSpalten<Name, Zeile>& spalten, int platz) {
  return platz >= 0 && size_t(platz) < spalten.size() ? &spalten[size_t(platz)] : nullptr;
}

// The values of one row in column order.
template <class Name, class Zeile>
std::vector<std::string> SpaltenWerte(const TSpalten<Name, Zeile>& spalten, const Zeile& zeile) {
  std::vector<std::string> out;
  out.reserve(spalten.size());
  for (const auto& s : spalten) out.push_back(s.Wert ? s.Wert(zeile) : std::string());
  return out;
}

}  // namespace tessera
