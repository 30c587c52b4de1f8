// What the tool window lists for a course or a choice, and its assignments: the fitting
// blocks, teachers, courses and students, the header text, the commands with their refusals;
// the alternative-course dialog's list and assignment; the timetable window's caption and
// status text. A student or choice the windows remember is checked against the plan first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/spaltentabelle.h"

namespace tessera {

class Plan;
class TBlock;
class TElement;
class TKlasse;
class TKurswahl;
class TLehrer;
class TSchueler;
class TStammdatum;
class TVeranstaltung;

// Views and pages of the tool window.
enum TArbeitsAnsicht : int { aaKeine = 0, aaKurse = 9, aaSchueler = 10, aaBloecke = 11 };
enum TArbeitsSeite : int { asKeine = 0, asLehrer = 1, asBloecke = 2, asSchueler = 3, asKurse = 4 };
// Whether the page's tab shows for the view.
bool IsSeiteSichtbar(int seite, int ansicht);

// Whether the student is in one of the plan's classes, and the choice one of his.
bool IsSchuelerImPlan(const Plan& plan, const TSchueler* schueler);
bool IsKurswahlImPlan(const Plan& plan, const TSchueler* schueler, const TKurswahl* wahl);

std::string ArbeitsfensterHeader(int ansicht, TVeranstaltung* element, TKurswahl* wahl);

std::vector<TBlock*> PassendeBloecke(Plan& plan, TVeranstaltung& element, bool alleBloecke,
                                     bool alleJahrgaenge);
std::vector<TLehrer*> PassendeLehrer(Plan& plan, TVeranstaltung& element, bool alleLehrer);
struct TKursSchuelerZeile {
  TSchueler* Schueler = nullptr;
  std::string Text;
};
std::vector<TKursSchuelerZeile> KursSchueler(TVeranstaltung& element);
std::vector<TVeranstaltung*> PassendeKurse(Plan& plan, TKurswahl& wahl, bool alleDesFachs);

// The assignments. A block change of a course with placed appointments is refused (false).
bool BlockZuweisen(TElement& element, TBlock* block);
bool BlockEntfernen(TElement& element);
void KursZuweisen(TKurswahl& wahl, TVeranstaltung& kurs);
void SchuelerAusKursEntfernen(const std::vector<TSchueler*>& schueler, TVeranstaltung& kurs);

// The alternative-course dialog: the courses that may stand in for the course, and the
// students for whom the alternative fits.
std::vector<TVeranstaltung*> Alternativkurse(Plan& plan, TVeranstaltung& kurs);
// Their list: a row per alternative course.
struct TAlternativkursZeile {
  TVeranstaltung& Kurs;
};
enum class TAlternativkursSpalte { Kuerzel, Schueler };
const TSpalten<TAlternativkursSpalte, TAlternativkursZeile>& AlternativkursSpalten();
bool PasstAlternativkurs(TSchueler& schueler, TVeranstaltung& alternative);
// The student's choice of the alternative's subject takes its number; false without one.
bool AlternativkursZuweisen(TSchueler& schueler, TVeranstaltung& alternative);

// The timetable window: the caption of an item (a student: "Name  (Klasse)"), and the class
// teachers of a class for the status bar.
std::string StundenplanCaption(const TStammdatum* item, const TSchueler* schueler);
std::string KlassenleiterText(const TKlasse& klasse);

}  // namespace tessera
