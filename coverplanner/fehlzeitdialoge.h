// No dialogs here (they are coverplanner/ui/fehlzeitdialoge.h): the form models of the absence
// dialogs (one period of a teacher, class or room, with its time and overlap checks), and the rows
// of the absence overview and of the absence-reason statistics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/spaltentabelle.h"
#include "model/zeittypen.h"

namespace tessera {
struct TVEZeitraum;
class Plan;
class TAbteilung;
class TEigenschaft;
class TFehlzeit;
class TKlassenVE;
class TLehrer;
class TPlanStammdatum;
class TRaumVE;
class TSchluesselEintrag;
}  // namespace tessera

namespace tessera::coverdesk {

enum class TFehlzeitArt { Lehrer, Klasse, Raum };

inline constexpr const char* TextZeitfehler =
    "Endzeitpunkt des Zeitraums liegt vor Anfangszeitpunkt.";
inline constexpr const char* TextUeberschneidung =
    "Kann Zeitraum nicht eintragen. Dieser Zeitraum überschneidet sich mit einem bereits "
    "eingetragenen Zeitraum. ";

// One absence period as the dialog edits it. Periods are held in display numbering (the plan's
// first period number for the first unit of the day); the record keeps units from 1.
struct TFehlzeitForm {
  TFehlzeitArt Art = TFehlzeitArt::Lehrer;
  bool Neu = true;
  Plan* plan = nullptr;
  TPlanStammdatum* Item = nullptr;
  const void* Selbst = nullptr;  // the record being changed, excluded from the overlap test

  TDateTime VonDatum = 0, BisDatum = 0;
  int Von = 1, Bis = 1;
  int Minimum = 1, Maximum = 1;

  // Teacher: the reasons' descriptions in directory order and the chosen one (-1 none).
  std::vector<std::string> Gruende;
  int Grund = -1;
  bool Verrechnen = false;
  // Class and room: the predefined texts and the typed ones.
  std::vector<std::string> Infos;
  std::string Info, Bemerkung;

  static TFehlzeitForm FuerLehrer(Plan& plan, TLehrer* teacher, const TFehlzeit& values,
                                  const TFehlzeit* changed);
  static TFehlzeitForm FuerKlasse(Plan& plan, const TKlassenVE& values, const TKlassenVE* changed);
  static TFehlzeitForm FuerRaum(Plan& plan, const TRaumVE& values, const TRaumVE* changed);
  // The kind, owner and mode alone; the variants fill in the rest.
  static TFehlzeitForm Leer(Plan& plan, TFehlzeitArt art, TPlanStammdatum* item,
                            const void* changed);

  std::string Caption() const;
  // Internal numbering of a display number, and back.
  int Intern(int display) const;
  int Anzeige(int internal) const;
  TVEZeitraum Zeitraum() const;
  // The reason entry chosen; none when nothing is.
  TSchluesselEintrag* GetGrund() const;

  bool ZeitGueltig() const;
  bool Ueberschneidet() const;
  // OK: false, with mbxZeitfehler or mbxUeberschneidung shown, when the dialog must stay open.
  bool Ok() const;

  void Anwenden(TFehlzeit& target) const;
  void Anwenden(TKlassenVE& target) const;
  void Anwenden(TRaumVE& target) const;

  // Shows a stored range as the dialog offers it, with the rule for a start before the plan.
  void SetZeitraum(const TEigenschaft& e, TDateTime von, TDateTime bis, int vonPos, int bisPos);

 private:
  template <class R>
  void zeitraumNach(R& target) const;
};

// The absence overview: one row per teacher absence and day.
struct TFehlzeitenZeile {
  std::string Kuerzel;
  TDateTime Datum = 0;
  std::string Zeit;
  std::string Grund;
};

// The overview's columns in display order; each names its value once. The layout is kept under
// the names, so the order may change without losing a saved layout.
enum class TFehlzeitenSpalte { Kuerzel, Zeit, Grund };
struct TFehlzeitenSpalteDef {
  TFehlzeitenSpalte Spalte;
  const char* Name;     // the key of the saved layout
  const char* Caption;  // the header's text
  std::string (*Wert)(const TFehlzeitenZeile&);
};
const std::vector<TFehlzeitenSpalteDef>& FehlzeitenSpalten();
// The column's place in the table (and on the grid before the user moves it).
int FehlzeitenSpaltenIndex(TFehlzeitenSpalte spalte);

// The time text of an absence on day x: "ganztags", one period number or "(a-b)".
std::string FehlzeitZeitText(const TEigenschaft& e, const TFehlzeit& absence, TDateTime x);
// Every day of every absence, or with nurHeute only today's; far-off stored dates are listed
// only within a year around the planning period.
std::vector<TFehlzeitenZeile> FehlzeitenZeilen(Plan& plan, bool nurHeute);

// The overview's filters of the date, relative to today: by days and by months.
enum class TDatumsfilter { Alle, Gestern, Heute, Morgen, LetzterMonat, DieserMonat, NaechsterMonat };
// The filters' texts, in the order of the enumeration.
const std::vector<std::string>& DatumsfilterTexte();
bool ImDatumsfilter(TDatumsfilter filter, TDateTime datum, TDateTime heute);

// The reason statistics: per teacher of the department (none: every teacher) one count per
// teacher absence reason, in directory order.
struct TFehlgrundZeile {
  TLehrer* Lehrer = nullptr;
  std::string Name;
  std::vector<int> Anzahl;
};
std::vector<TFehlgrundZeile> FehlgrundZeilen(Plan& plan, const TAbteilung* abteilung);
// The column captions: the reasons' descriptions.
std::vector<std::string> FehlgrundSpalten(const Plan& plan);
// The columns before the reasons'; the reason at place n of the directory is grid column
// FehlgrundSpalte(n).
enum class TFehlgrundFesteSpalte { Name };
const TSpalten<TFehlgrundFesteSpalte, TFehlgrundZeile>& FehlgrundFesteSpalten();
inline int FehlgrundSpalte(size_t grund) { return int(FehlgrundFesteSpalten().size() + grund); }

}  // namespace tessera::coverdesk
