// The new-plan wizard without widgets: its four pages and buttons, the empty new plan, and the
// take-over of an existing plan for a new half-year or school year (classes moved up a grade,
// teacher balances carried over, courses and supervisions removed on request).
#pragma once

#include <functional>
#include <string>

namespace tessera {

class Plan;
class TPlanSitzung;
class TPlandatei;

namespace planvorbereitung {
inline constexpr const char* DateiExistiertNicht = "Datei \"%s\" nicht gefunden.";
inline constexpr const char* Schritt3Leer =
    "Geben Sie im Stammdatenfenster Ihre Stammdaten ein (Räume, Fächer, Lehrer, Stundentafeln, "
    "Klassen usw.).";
inline constexpr const char* Schritt3Uebernahme =
    "Benennen Sie im Stammdatenfenster die Klassen um, z.B. 8a in 9a, bzw. löschen Sie die "
    "Veranstaltungen der Klassen und korrigieren Sie andere Stammdaten.";
}  // namespace planvorbereitung

// The class short name of the next school year: "8a" -> "9a", "05a" -> "06a", "12" -> "13";
// names of other lengths or without a leading grade stay.
std::string NeuesKlassenKuerzel(const std::string& kuerzel);

struct TUebernahmeWahl {
  bool NeuesSchuljahr = true;
  // Courses and supervisions are removed.
  bool Loeschen = true;
};

// The take-over's changes of the loaded plan: balances as "D" entries, classes renamed with
// their IDs cleared, substitution records removed, courses and supervisions freed.
void UebernimmPlan(TPlandatei& datei, const TUebernahmeWahl& wahl);

class TPlanvorbereitung {
 public:
  // The file edit starts with the session's current file name.
  explicit TPlanvorbereitung(TPlanSitzung& sitzung);

  int Seite = 0;
  bool Uebernehmen = false;
  std::string Datei;
  TUebernahmeWahl Wahl;
  // The master-data view, asked for by "Fertig".
  std::function<void()> ZeigeStammdaten;

  bool ZurueckEnabled() const { return Seite > 0; }
  bool WeiterEnabled() const;
  bool IstLetzteSeite() const { return Seite == 3; }
  bool DateiEnabled() const { return Uebernehmen; }
  // The third step of the last page, by the road taken.
  const char* Schritt3() const;

  // True when the wizard is done and closes.
  bool Weiter();
  void Zurueck();

 private:
  bool uebernahme();

  TPlanSitzung& sitzung_;
  bool uebernommen_ = false;
};

}  // namespace tessera
