// The import and export dialogs' rules without widgets: the file types, which page each type
// shows, when OK is enabled, the browse filters, the extension a type gives the file name,
// and what OK stores in the settings.
#pragma once

#include <string>
#include <vector>

#include "exchange/einstellungen.h"
#include "exchange/paket.h"

namespace tessera {

class TImportForm {
 public:
  static const std::vector<std::string>& Dateitypen();
  static const std::vector<std::string>& Schluesseltypen();
  static const std::vector<std::string>& Trennzeichen();

  // The dialog's controls, filled from the settings.
  explicit TImportForm(const TImportEinstellungen& e);

  int Dateityp = 0;
  std::string Dateiname, Skript;
  bool Veranstaltungen = true, Stammdaten = true, Schueler = false, GleicheBlockNr = false,
       Sperrungen = false;
  int Schluesseltyp = 0, Trennzeichen_ = 0;  // -1: none chosen
  std::array<bool, 5> LUSD{};

  // "Vorgabe", "Schluessel", "Skript", "ESTAT" or "LUSD".
  std::string Seite() const;
  bool OkErlaubt() const;
  std::string Filter() const;
  static std::string SkriptFilter();

  // OK: stores the choices; types 3 and 4 unpack the package first. False when unpacking
  // failed: the dialog stays open and `meldung` says why.
  bool Uebernehmen(TImportEinstellungen& e, std::string& meldung) const;
};

class TExportForm {
 public:
  static const std::vector<std::string>& Dateitypen();

  explicit TExportForm(const TExportEinstellungen& e);

  int Dateityp = 0;
  std::string Dateiname, Skript, Schulnummer;
  bool Veranstaltungen = true, Fachkombinationen = false, Schueler = false, Stammdaten = false;
  bool SchulnummerBeachten = false;
  int Jahr = 2007, Abschnitt = 1;

  // "Vorgabe", "Skript", "NRW" or "KeineFilter".
  std::string Seite() const;
  bool OkErlaubt() const;
  std::string Filter() const;
  bool SchulnummerAktiv() const { return SchulnummerBeachten; }
  // A new file type: the file name takes the type's extension (.ptd for LATTICE, else .txt).
  void SetDateityp(int typ);
  void Uebernehmen(TExportEinstellungen& e) const;
};

// The name with its extension replaced; a name in double quotes keeps them.
std::string ErsetzeErweiterung(const std::string& name, const std::string& ext);

}  // namespace tessera
