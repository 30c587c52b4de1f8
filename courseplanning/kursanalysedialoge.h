// No dialogs here (they are courseplanning/ui/kursanalysedialoge.h): what the course-analysis
// dialogs show: the status counters, the set-up hints, the student-by-block matrix and the
// course-overlap entries, results and matrix cells. They only read the plan.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/spaltentabelle.h"

namespace tessera {

class Plan;
class TFach;
class TKlasse;
class TSchueler;
class TVeranstaltung;

// The status counters of one year group, or summed over the plan (no class).
struct TDiagnoseZahlen {
  int KeinKurs = 0, ZuvieleFaecher = 0, NichtVerteilt = 0, NichtGeblockt = 0,
      UmwahlUeberschneidung = 0, AnzahlUeberschritten = 0;
};
TDiagnoseZahlen DiagnoseZahlen(Plan& plan, TKlasse* jahrgang);

// The lines of the hints dialog, each "[Warnung]\t" and a message.
std::vector<std::string> PruefenMeldungen(Plan& plan);

// Choices of the subject in the current year group: with course mode 2 an entry that is not
// the short name in lower case counts the LK choices, else the GK choices; otherwise plain.
int CountFachwahlenFuerEintrag(TFach& fach, const std::string& eintrag);

// One entry of the overlap lists: a course, or a subject with the course kind it was made
// for (two entries may read alike, e.g. a short name without letters).
struct TSchnittEintrag {
  std::string Text;
  TFach* Fach = nullptr;
  TVeranstaltung* Kurs = nullptr;
  int Kursart = 0;
};
// Sorted by text, equal texts in the order they were made.
std::vector<TSchnittEintrag> SchnittmengeEintraege(Plan& plan, bool nurFaecher);
// The student count of an entry's column "Schüler".
int SchnittEintragSchueler(const TSchnittEintrag& eintrag, TKlasse* jahrgang);
bool PasstZuEintrag(TSchueler& schueler, const TSchnittEintrag& eintrag, TKlasse* jahrgang);

// The overlap dialog's entry list: a row per entry, counted in the year group.
struct TSchnittListenZeile {
  const TSchnittEintrag& Eintrag;
  TKlasse* Jahrgang;
};
enum class TSchnittListeSpalte { Name, Schueler, Fachbezeichnung, Klassen };
const TSpalten<TSchnittListeSpalte, TSchnittListenZeile>& SchnittListeSpalten();
// Its result list: a row per student; the caption of Name gives way to the chosen texts.
enum class TSchnittErgebnisSpalte { Name, SchulNr, Klasse };
const TSpalten<TSchnittErgebnisSpalte, TSchueler>& SchnittErgebnisSpalten();

// The students of the chosen classes who match every chosen entry (by text), each once,
// sorted by display name; none when no chosen text is among the entries.
std::vector<TSchueler*> SchnittmengeErgebnis(const std::vector<TSchnittEintrag>& eintraege,
                                             const std::vector<std::string>& gewaehlt,
                                             const std::vector<TKlasse*>& klassen,
                                             TKlasse* jahrgang);
// The chosen texts in entry order, joined by ", ".
std::string SchnittmengeTitel(const std::vector<TSchnittEintrag>& eintraege,
                              const std::vector<std::string>& gewaehlt);
// The classes an added entry brings: the year group for a subject, a course's classes.
std::vector<TKlasse*> SchnittEintragKlassen(const TSchnittEintrag& eintrag, TKlasse* jahrgang);
// The overlap matrix: a row per entry, its fixed columns, then entry i in column i + their
// count.
enum class TSchnittMatrixSpalte { Eintrag };
const TSpalten<TSchnittMatrixSpalte, TSchnittEintrag>& SchnittMatrixSpalten(bool nurFaecher);
// The names of the year group's students matching both entries, one a line; empty on the
// diagonal.
std::string SchnittmengeZelle(TKlasse* jahrgang, const TSchnittEintrag& zeile,
                              const TSchnittEintrag& spalte, bool diagonale);

// The student-by-block matrix: the student's columns, then one per block of the year group.
enum class TSchuelerBlockSpalte { Name, ID, SchulNr, Tutor, Schluessel };
const TSpalten<TSchuelerBlockSpalte, TSchueler>& SchuelerBlockFesteSpalten();
// The captions, and a row per student of the year group.
std::vector<std::string> SchuelerBlockSpalten(const TKlasse& jahrgang);
std::vector<std::vector<std::string>> SchuelerBlockZeilen(TKlasse& jahrgang);

}  // namespace tessera
