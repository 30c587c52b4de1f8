// The OK steps of the student dialogs: the choice dialog's rows written back to the student,
// a subject combination's lists, the multiple assignment, moving or deleting students and
// sorting a student list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/spaltentabelle.h"

namespace tessera {

class TFach;
class TFachkombination;
class TKlasse;
class TKurswahl;
class TSchluesselEintrag;
class TSchueler;
class TSchuelerliste;
class TVeranstaltung;

// A row of the choice dialog's chosen grids.
struct TFachwahlZeileDaten {
  TFach* Fach = nullptr;
  int32_t Kursnummer = -1;
  TSchluesselEintrag* Fachstatus = nullptr;
  TSchluesselEintrag* Unterrichtsart = nullptr;
  // The remark as shown (the course's features while the plan takes them from the courses).
  std::string Merkmale;
  // The choice's own remark, kept while the shown one cannot be edited.
  std::string EigeneMerkmale;
  TSchluesselEintrag* Schwerpunkt = nullptr;
};

// Whether the dialog's grids show the choice: in LK/GK mode only LK and GK choices.
// The columns of the choice dialog's grids. The chosen grids and the available subjects share
// the subject column: it carries the subject that a drag moves between them.
enum class TFachwahlSpalte { Fach, KursNr, Unterrichtsart, Fachstatus, Merkmale, Schwerpunkt };
// The chosen grids; the lesson kind, status and focus cells are choice boxes and have no text.
const TSpalten<TFachwahlSpalte, TFachwahlZeileDaten>& GewaehlteFachSpalten();
// "Verfügbare Fächer".
const TSpalten<TFachwahlSpalte, TFach>& VerfuegbareFachSpalten();

bool IsKurswahlImDialog(const TKurswahl& wahl, int kursmodus);
// The rows of the advanced (kind 2) or the other grid, in choice order.
std::vector<TFachwahlZeileDaten> FachwahlZeilen(const TSchueler& schueler, int kursmodus, bool lk);
// A new row of a subject: its default status, no course, no remark.
TFachwahlZeileDaten NeueFachwahlZeile(TFach* fach);
// Rebuilds the choices from the rows: LK rows first, then the others; the choices the grids
// do not show follow in their order. New choices are linked to no course element.
void SaveKurswahlen(TSchueler& schueler, int kursmodus, bool merkmaleReadOnly,
                    const std::vector<TFachwahlZeileDaten>& lk,
                    const std::vector<TFachwahlZeileDaten>& gk);
// The rows a combination gives: in LK/GK mode its LK and GK sets, else its plain set.
void FachkombinationZeilen(const TFachkombination& kombi, int kursmodus,
                           std::vector<TFachwahlZeileDaten>& lk,
                           std::vector<TFachwahlZeileDaten>& gk);
namespace fachwahlpruefung {
inline constexpr const char* KeineFaecher = "Keine Fächer gewählt: die Fachwahl ist nicht geprüft.";
inline constexpr const char* KeinSkript =
    "Für diese Jahrgangsstufe ist kein Fachwahl-Skript eingetragen: die Fachwahl ist nicht geprüft.";
inline constexpr const char* NichtGelaufen =
    "Das Fachwahl-Skript konnte nicht ausgeführt werden: die Fachwahl ist nicht geprüft.";
}  // namespace fachwahlpruefung

// The check of the dialog's rows as its label shows it: the key line, then the message or
// "Alle Kategorien abgedeckt."; when no script ran, which of the texts above says why.
std::string FachwahlPruefText(TKlasse& klasse, const std::vector<TFachwahlZeileDaten>& lk,
                              const std::vector<TFachwahlZeileDaten>& gk);
// Writes the list dialog's subjects into the combination's three sets.
void SaveFachkombination(TFachkombination& kombi, int mode, const std::vector<TFach*>& plain,
                         const std::vector<TFach*>& lk, const std::vector<TFach*>& gk);

// Multiple assignment: a course (whose subject it takes) or a subject with a kind code.
void Mehrfachzuweisung(const std::vector<TSchueler*>& schueler, TFach* fach,
                       TVeranstaltung* kurs, TSchluesselEintrag* status, int kindCode);
// The students whose list the filter keeps: with a subject those who chose it, with a course
// those whose choice matches it, else all.
std::vector<TSchueler*> GefilterteSchueler(const TKlasse& klasse, const TFach* fach,
                                           TVeranstaltung* kurs);

// Moves the students to the target class, their choices fitted with the advanced-course count
// of the target's grade on their own choices; or deletes them.
void SchuelerVersetzen(const std::vector<TSchueler*>& schueler, TKlasse* ziel, bool loeschen);
// The move list's line: display name, and ", " with the addition when it is set.
std::string VersetzenZeile(const TSchueler& schueler);

enum class TSchuelerSortierung { Namen, Vornamen, ID, SchulNr, Tutor };
std::string SchuelerSortKey(const TSchueler& schueler, TSchuelerSortierung feld);
// Byte order of the keys, stable; descending reverses the comparison.
void SchuelerSortieren(TSchuelerliste& liste, TSchuelerSortierung feld, bool abwaerts);

}  // namespace tessera
