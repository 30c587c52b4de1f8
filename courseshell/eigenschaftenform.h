// The plan properties dialog without widgets: the file information, the counts of the plan's
// records and the texts the dialog edits.
#pragma once

#include <string>
#include <vector>

#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TPlandatei;

struct TPlanAnzahl {
  std::string Text;
  int Anzahl = 0;
  bool operator==(const TPlanAnzahl&) const = default;
};

// The counts of the "Statistik" page in the dialog's order.
std::vector<TPlanAnzahl> PlanAnzahlen(const Plan& plan);

// "Mittwoch, 16. Dezember 2026, 21:55:00"; empty for -1 (unknown).
std::string DatumZeitLang(TDateTime t);

struct TDateiAngaben {
  std::string Name, Ort, Groesse;
  std::string Erstellt = "(Unbekannt)", Geaendert = "(Unbekannt)";
  std::string DatenGeaendert;  // empty when the plan has no change time
  std::string Version;         // "Geändert mit Version: ..."
  std::string GeaendertVon;    // "Geändert von: ...", empty when the plan names nobody
};
// The "Allgemein" page of a plan file; Name is empty without a file name.
TDateiAngaben DateiAngaben(const TPlandatei& datei);

// What OK stores; Cancel stores nothing.
struct TEigenschaftenTexte {
  std::string Titel;
  std::vector<std::string> Kommentar;
  bool KommentarAnzeigen = true;
};
TEigenschaftenTexte LeseEigenschaftenTexte(const Plan& plan);
void SchreibeEigenschaftenTexte(Plan& plan, const TEigenschaftenTexte& texte);

}  // namespace tessera
