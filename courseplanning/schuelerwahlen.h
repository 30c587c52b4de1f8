// The rules of the students view: how a typed course code becomes a choice, how an emptied
// cell removes one, which icon a choice cell shows, how many choice columns there are, the
// order of "Fachstatus sortieren", and the cached result of the choice check per student.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessera {

class TKlasse;
class TKurswahl;
class TSchluesselEintrag;
class TSchueler;

inline constexpr int MaxKurswahlSpalten = 99;
inline constexpr int StandardKurswahlSpaltenweite = 40;

// The larger of the option and the most choices of a student, within 1 to 99.
int KurswahlSpaltenAnzahl(const TKlasse& klasse, int kursSpaltenMin);
// The option's column width, clamped to what a grid can show.
int KurswahlSpaltenweite(int option);

// A student number as typed: empty, not a number or negative gives -1.
int32_t ParseSchuelerID(const std::string& text);
std::string SchuelerIDText(int32_t id);

inline constexpr const char* KurswahlOhneFach =
    "\"%s\" ist kein Kurs: Ein Fach mit diesem Kürzel gibt es nicht.";
inline constexpr const char* KurswahlOhneKurs =
    "Den Kurs \"%s\" gibt es in diesem Jahrgang nicht.";

// Why a typed code cannot become the choice at column `spalte` (from 0): it names no subject,
// or gives a course number the year group has no course of. Empty when it can, and for an
// empty text. The student is null while a new one is being entered.
std::string KurswahlFehler(TKlasse& klasse, TSchueler* schueler, int spalte,
                           const std::string& text);
// Puts the typed code into the choice at column `spalte` (from 0), appending at the end when
// the column lies beyond the choices. False when the text is empty or names no course
// (KurswahlFehler): nothing changes.
bool SetKurswahl(TSchueler& schueler, int spalte, const std::string& text);
// The first of the row's choice cells that is empty and belongs to a choice; -1 for none.
int FindLeereKurswahl(const TSchueler& schueler, const std::vector<std::string>& zellen);

// The icon of a choice cell: -1 none, 0 no course number, 1 clash, 2 course outside its
// limits, 3 clash and outside its limits, 4 course in no block.
enum TKurswahlIcon : int {
  kiKeins = -1, kiOffen = 0, kiKonflikt = 1, kiRahmen = 2, kiKonfliktRahmen = 3, kiOhneBlock = 4
};
int KurswahlIcon(TSchueler& schueler, TKurswahl* wahl);
// The code of a lesson kind beyond the plain, basic and advanced entries; empty otherwise.
std::string SpezielleUnterrichtsart(const TKurswahl& wahl);

// The order of "Fachstatus sortieren": advanced before basic before others, then the status
// code (a code after every code it begins, no status last), then the position.
bool CompareKurswahlFachstatus(const TKurswahl& a, int posA, const TKurswahl& b, int posB);
void FachstatusSortieren(TSchueler& schueler);
void FachwahlenLoeschen(TKlasse& klasse);

// The check's key and message of a student.
struct TPruefErgebnis {
  std::string Schluessel;
  std::string Bemerkung;
};

// Runs each student's check once until the plan changes, so painting runs no script.
class TPruefCache {
 public:
  const TPruefErgebnis& Get(TSchueler& schueler);
  void Clear() { ergebnisse_.clear(); }
  // One student's choices changed, or the student is about to go.
  void Invalidate(const TSchueler* schueler) { ergebnisse_.erase(schueler); }
  // Checks every student of the class and stores the results on the students too.
  void FachwahlenPruefen(TKlasse& klasse);

 private:
  std::unordered_map<const TSchueler*, TPruefErgebnis> ergebnisse_;
};

}  // namespace tessera
