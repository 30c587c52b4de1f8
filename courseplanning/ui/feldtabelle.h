#pragma once
// A row of a view's field table: what its record source declares for one field. The views
// keep their rows in the order of their field numbers, checked where they are declared.

#include "foundation/controls/virtualdata.h"

namespace tessera {

struct TFeldZeile {
  int Nr;
  const char* Name;
  TFieldType Typ;
  int Groesse;
  const char* Titel;
  bool Lesen = false;
  const char* Schluessel = nullptr;  // a lookup field: the field that holds its key
};

// Lookups resolve a record id to a short name.
inline TField& AddFeld(TVirtualData& daten, const TFeldZeile& z) {
  TField& f = daten.AddField(z.Name, z.Typ, z.Groesse,
                             z.Schluessel ? TFieldKind::fkLookup : TFieldKind::fkData);
  if (*z.Titel) f.DisplayLabel = z.Titel;
  f.ReadOnly = z.Lesen;
  if (z.Schluessel) {
    f.KeyFields = z.Schluessel;
    f.LookupKeyFields = "_RecID";
    f.LookupResultField = "_Kuerzel";
  }
  return f;
}

}  // namespace tessera
