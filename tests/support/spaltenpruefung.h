// Checks a grid against its column table: every column of the table, found by its name, shows
// the caption, kind and value the test expects of that name, and the grid has no other.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "foundation/core/spaltentabelle.h"

namespace tessera::test {

struct Spaltenwert {
  std::string Caption;
  TAusrichtung Ausrichtung = TAusrichtung::Links;
  std::string Text;   // the value in the row looked at
  std::string Kopf;   // the header shown, when it is not the caption
};

// The grid as the test reads it, by column place.
struct Spaltenansicht {
  int Anzahl = 0;
  std::function<std::string(int)> Caption;
  std::function<std::string(int)> Text;
  std::function<TAusrichtung(int)> Ausrichtung;  // none: the grid aligns nothing itself
};

template <class Name, class Zeile>
void PruefeSpalten(const TSpalten<Name, Zeile>& spalten, const std::map<Name, Spaltenwert>& erwartet,
                   const Spaltenansicht& grid) {
  ASSERT_EQ(spalten.size(), erwartet.size());
  for (const auto& [name, e] : erwartet) {
    const int c = SpaltenIndex(spalten, name);
    ASSERT_GE(c, 0) << e.Caption;
    ASSERT_LT(c, grid.Anzahl) << e.Caption;
    EXPECT_EQ(spalten[size_t(c)].Caption, e.Caption);
    EXPECT_EQ(grid.Caption(c), e.Kopf.empty() ? e.Caption : e.Kopf);
    EXPECT_EQ(grid.Text(c), e.Text) << e.Caption;
    EXPECT_EQ(spalten[size_t(c)].Ausrichtung, e.Ausrichtung) << e.Caption;
    if (grid.Ausrichtung) EXPECT_EQ(grid.Ausrichtung(c), e.Ausrichtung) << e.Caption;
  }
}

}  // namespace tessera::test
