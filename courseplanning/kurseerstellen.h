// No dialogs here (they are courseplanning/ui/kurseerstellen.h): the rules of setting up a year
// group for course planning: the number of courses per subject and course kind with its presetting,
// recreating the year group's course elements, the number of blocks per block kind and the
// plan-wide student defaults per course kind.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/core/spaltentabelle.h"

namespace tessera {

class Plan;
class TFach;
class TKlasse;

// Courses to create, per course kind (0 plain, 1 GK, 2 LK) one entry per subject of the
// plan's subject list.
using TKursanzahlen = std::array<std::vector<int>, 3>;

// The columns of "Kurse erstellen": the subject, then per course kind the students' choices and
// the number of courses to create, which the user types in.
enum class TKursanzahlSpalte { Fach, Wahlen, Kurse, WahlenLK, KurseLK, WahlenGK, KurseGK };
struct TKursanzahlZeile {
  const TFach& Fach;
  const TKlasse& Jahrgang;
  const TKursanzahlen& Anzahlen;
  int Nr;  // the subject's place in the plan's list
};
// One kind (plain) outside LK/GK mode, LK and GK in it.
const TSpalten<TKursanzahlSpalte, TKursanzahlZeile>& KursanzahlSpalten(bool lkgk);
// The course kind of a choices or count column; -1 for the subject.
int KursanzahlArt(TKursanzahlSpalte spalte);
// The count column of a course kind.
TKursanzahlSpalte KursanzahlSpalte(int kind);

// The courses needed so that none exceeds the average. Without an average the kind's maximum
// serves; without either, one course per subject with choices.
int KursanzahlVorbesetzt(int wahlen, int durchschnitt, int maximum);
// 0 for a single course, else 1..n.
std::vector<int32_t> Kursnummern(int anzahl);
int GetKursDurchschnitt(const Plan& plan, int kind);

// The existing courses of every subject and kind in the year group.
TKursanzahlen KursanzahlenLesen(TKlasse& jahrgang);
TKursanzahlen KursanzahlenVorbesetzen(TKlasse& jahrgang);
// Frees the year group's course elements (those before its lock group); an element shared
// with another class only loses this one and is freed once it has no class left.
void LoescheJahrgangsKurse(TKlasse& jahrgang);
// Recreates the year group's course elements from the counts, subject by subject.
void KurseErstellen(TKlasse& jahrgang, const TKursanzahlen& anzahlen);

// The most choices of that course kind one student of the class has.
int MaxWahlenJeKursart(const TKlasse& klasse, int kind);
// Creates or frees the class's blocks of the kind until it has `anzahl` of them; freed
// blocks go from the end, their courses lose their block.
void SetBlockAnzahl(TKlasse& klasse, int kind, int anzahl);
// A block kind that has fewer blocks than the students' choices need.
struct TBlockWarnung {
  int Kind = 0;
  int Benoetigt = 0;
};
// The blocks of the dialog: LK and GK blocks when `getrennt`, else plain ones; the blocks of
// the other kinds go. Returns the kinds left with too few blocks.
std::vector<TBlockWarnung> BloeckeErstellen(TKlasse& klasse, bool getrennt, int anzahl, int anzahlLK,
                                            int anzahlGK);

// The student defaults of one course kind.
struct TSchuelerVorgabe {
  int Min = 0, Max = 0, Durch = 0;
};
enum class TVorgabeFeld { Min, Max, Durch };
// Re-aligns the other two values after one changed.
void Abgleichen(TSchuelerVorgabe& vorgabe, TVorgabeFeld geaendert);
std::array<TSchuelerVorgabe, 3> LeseSchuelerVorgaben(const Plan& plan);
void SchreibeSchuelerVorgaben(Plan& plan, const std::array<TSchuelerVorgabe, 3>& vorgaben);

}  // namespace tessera
