// The fields of the master-data window's record sources, one table per list: index, name,
// size, how a value is read from and written to the record, the printed text, the selection
// list behind a link, and the editor. The master-data list print reads the same indexes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/controls/virtualdata.h"

namespace tessera {

class Plan;
class TStammdaten;
class TStammdatum;

// The eleven master-data lists in the order of the window's pages and the print headings.
enum class TStammdatenArt { Klassen, Lehrer, Raeume, Faecher, Stundentafeln, Bereiche,
                            LehrerSchluessel, Perioden, Gebaeude, Abteilungen,
                            Fachkombinationen };
inline constexpr int StammdatenArten = 11;

TStammdaten& StammdatenListe(const Plan& plan, TStammdatenArt art);

// How a column is edited.
enum class TFeldEditor {
  Text,
  Lesen,    // read-only
  Farbe,    // drawn, never typed
  Symbol,   // the teacher's picture, drawn
  Auswahl,  // drop-down of a selection list
  Knopf,    // a dialog behind the cell's button
  Zahl,     // spin editor up to Maximum
  Haken,    // check box
};

struct TStammdatenFeld {
  int Index = 0;
  const char* Name = "";
  TFieldType Typ = TFieldType::ftString;
  int Groesse = 0;  // characters shown; 0 for no limit
  // Data fields: the value of the record, and its write (none: writes are ignored).
  Variant (*Get)(TStammdatum&) = nullptr;
  void (*Set)(TStammdatum&, const Variant&) = nullptr;
  // The printed text; none prints an empty cell.
  std::string (*Druck)(TStammdatum&) = nullptr;
  // Lookup fields: the key field and the selection list (a TLookupModul::Liste).
  const char* Schluesselfeld = nullptr;
  int Auswahl = -1;
  TFeldEditor Editor = TFeldEditor::Text;
  int Maximum = 0;
  int Zeilen = 0;  // drop-down rows; 0 for the default
  // Text fields that hold a number: the message template (typed text, column) when a typed
  // text is no such number; none takes any text.
  const char* (*Fehler)(const std::string& text) = nullptr;

  bool IsLookup() const { return Schluesselfeld != nullptr; }
  TStammdatenFeld Geprueft(const char* (*fehler)(const std::string&)) const {
    TStammdatenFeld f = *this;
    f.Fehler = fehler;
    return f;
  }
};

// A column of a page's grid, in grid order.
struct TStammdatenSpalteDef {
  const char* Name;   // grdKlassenKuerzel
  const char* Feld;   // the field shown: a lookup field for a link
  const char* Titel;  // the header
  bool Verborgen = false;
};

// The fields in index order; index 0 is `_Data`, the record's handle.
const std::vector<TStammdatenFeld>& StammdatenFelder(TStammdatenArt art);
const std::vector<TStammdatenSpalteDef>& StammdatenSpalten(TStammdatenArt art);
const TStammdatenFeld* FindStammdatenFeld(TStammdatenArt art, int index);
const TStammdatenFeld* FindStammdatenFeld(TStammdatenArt art, std::string_view name);

// The record source's values: the whole text, never cut.
Variant StammdatenFeldWert(TStammdatenArt art, TStammdatum& record, int fieldIndex);
// Writes through the field's rule; a field without one ignores the write.
void SetStammdatenFeldWert(TStammdatenArt art, TStammdatum& record, int fieldIndex,
                           const Variant& value);

inline constexpr const char* KeineNummer =
    "\"%s\" ist in der Spalte \"%s\" nicht möglich: Dort steht eine ganze Zahl ab 0 oder nichts.";
inline constexpr const char* KeinBruch =
    "\"%s\" ist in der Spalte \"%s\" nicht möglich: Dort steht eine Zahl, ein Bruch wie 1/2 "
    "oder nichts.";

// Empty text clears the number; anything else must be a whole number from 0.
const char* NummerFehler(const std::string& text);
// A field's check before a typed text is stored: raises an Exception with the message of
// `fehler` (typed text, the field's title) to refuse it, so the field keeps its value.
std::function<void(const TField&, const Variant&)> TextPruefung(
    const char* (*fehler)(const std::string& text));

// The printed text of one field of a record; empty for an index the table does not print.
std::string StammdatenFeldText(TStammdatenArt art, TStammdatum& record, int fieldIndex);

}  // namespace tessera
