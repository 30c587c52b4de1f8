// The walk of the record tables over a whole plan (export) and over one line (import).
// Only exchange/ includes this.
#pragma once

#include <string>

#include "exchange/ptdfelder.h"

namespace tessera {

class TBlock;
class TSchueler;
class TVeranstaltung;

namespace ptd {

// What an export writes.
struct TExportAuswahl {
  bool Stammdaten = false, Fachkombinationen = false, Veranstaltungen = false, Schueler = false;
  bool Komplett = false;     // integrated classes' elements written for the integrating class
  std::string Schulnummer;   // only course events with a class of this school number
};

// Writes the records of a transfer or LATTICE file in the exporter's order.
void SchreibePlan(TSchreiber& w, const TExportAuswahl& auswahl);

// The state of one import run (reset at its start).
struct TImportLauf {
  bool Stammdaten = false, Schueler = false, Veranstaltungen = false, Sperrungen = false;
  bool GleicheBlockNr = false;
  uint8_t Layout = Normal;  // Normal or Verwaltung
  int Nummer = 0;           // element number of the event being built
  TVeranstaltung* Veranstaltung = nullptr;
  int VorigeNummer = 0;
  TVeranstaltung* Vorige = nullptr;
  int Saetze = 0;  // lines that held a record of the format
};

// Reads one line (the leser is started on it); false when its code is none of the format's.
bool LiesSatz(TLeser& l, TImportLauf& lauf);

}  // namespace ptd
}  // namespace tessera
