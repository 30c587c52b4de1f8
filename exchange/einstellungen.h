// The choices of the import and export dialogs, owned by the program, handed to the dialogs
// to edit and to the jobs to read.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace tessera {

class TEntpackOrdner;

struct TImportEinstellungen {
  // 0 transfer file, 1 key file, 2 script, 3 ASD-BW standard package, 4 ASD-BW correction
  // package, 5 LUSD file.
  int Importtyp = 0;
  bool Veranstaltungen = true, Stammdaten = true, Schueler = false, GleicheBlockNr = false,
       Sperrungen = false;
  // 0 Klassen, 1 Lehrer, 2 Räume, 3 Fächer, 4 Abteilungen, 5 Lehrer-Soll/Ist-Schlüssel.
  int Schluesseltyp = 0;
  // 0 ';', 1 tab, 2 ',', any other a blank.
  int Trennzeichen = 0;
  std::string Dateiname, Skript;
  std::array<bool, 5> LUSD{};  // Stammdaten, Kurse, Lehrer-Kurse, Schüler-Kurse, Termin-Zeiten
  // The wall time an import script may run, beside the user's cancel button.
  int SkriptSekunden = 60;
  // The XML file unpacked from a package (types 3 and 4); empty when none was unpacked.
  std::string Entpackt;
  // Its private folder, removed when the last holder lets it go (after the import).
  std::shared_ptr<TEntpackOrdner> EntpacktOrdner;
  // The per-user option `Import` (section Datenaustausch), borrowed from the program: the
  // dialog opens with its file name, and OK sets it.
  std::string* OptionDatei = nullptr;
  bool operator==(const TImportEinstellungen&) const = default;
};

struct TExportEinstellungen {
  // 0 transfer file, 1 room bookings, 2 LATTICE file, 3 script, 4 to 12 state statistics.
  int Exporttyp = 0;
  bool Veranstaltungen = true, Fachkombinationen = false, Schueler = false, Stammdaten = false;
  // Only course events with a class of this school number; empty for all.
  std::string Schulnummer;
  std::string Dateiname, Skript;
  int NRWJahr = 2007, NRWAbschnitt = 1;
  int SkriptSekunden = 60;  // as for the import
  // The per-user option `Export`, as `OptionDatei` of the import.
  std::string* OptionDatei = nullptr;
  bool operator==(const TExportEinstellungen&) const = default;
};

// The separator of a key file by its index.
inline char TrennzeichenVonIndex(int index) {
  switch (index) {
    case 0: return ';';
    case 1: return '\t';
    case 2: return ',';
    default: return ' ';
  }
}

}  // namespace tessera
