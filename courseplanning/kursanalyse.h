// Tests and counters over the course-planning data of a year group: room in a course, clashes
// of a student's choices, whether a course may go into a block, and the status counters.
// Nothing here changes the plan except IsKursZuweisbar (for the time of its test) and
// SetKursnummerInWahlen.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tessera {

class Plan;
class TBlock;
class TElement;
class TFach;
class TKlasse;
class TKurswahl;
class TLehrer;
class TPlanStammdatum;
class TSchueler;
class TTermin;
class TVeranstaltung;

// Course number that accepts any number, open choices included.
inline constexpr int32_t BeliebigeKursnummer = -2;

// Choices and courses.
// Whether the course is one of the class's (no class: false).
bool UmfasstKlasse(TVeranstaltung& kurs, TKlasse* klasse);
bool HatSchuelerKurs(TSchueler* schueler, TFach* fach, int kind, int32_t nummer);
bool PasstZuWahl(TVeranstaltung& kurs, TKurswahl& wahl);
bool PasstZuWahlMitNummer(TVeranstaltung& kurs, TKurswahl& wahl);
bool PasstZuKurs(TVeranstaltung& kurs, TVeranstaltung& anderer, TKlasse* klasse);
bool HasGeblocktenKurs(TKlasse* klasse, TFach* fach, int kind);
// The plan defaults of a course kind (0 plain, 1 GK, 2 LK).
int32_t GetKursMinimum(const Plan& plan, int kind);
int32_t GetKursMaximum(const Plan& plan, int kind);
bool IsSchuelerzahlImRahmen(TVeranstaltung& kurs);
// How many students the course lies outside its limits: 0 inside them.
int32_t SchuelerAusserhalbRahmen(TVeranstaltung& kurs);
bool HasKursPlatz(TKlasse* klasse, TFach* fach, int kind, int32_t nummer);

// Clashes.
bool TerminUeberschneidetElement(TTermin& termin, TElement& element);
bool ElementeUeberschneiden(TElement& a, TElement& b);
bool HasTerminKonflikt(TSchueler& schueler, TKurswahl& wahl);
bool HasBlockKonflikt(TSchueler& schueler, TBlock& block, TKurswahl& wahl);
bool HasWahlKonflikt(TSchueler& schueler, TKurswahl& wahl);
// Without `mitPlatz` a full course is admissible too (the distribution's last resort).
bool IsKursZuweisbar(TKlasse* klasse, TSchueler& schueler, TKurswahl& wahl, int32_t nummer,
                     bool mitPlatz = true);
std::string GetBlockKonfliktText(TKurswahl& wahl);

// Block admissibility; the strict variants keep a student's last open option.
bool HasLehrerBlockKonflikt(TLehrer* lehrer, TVeranstaltung& kurs, TBlock* block);
bool HasAusweichkurs(TSchueler& schueler, TVeranstaltung& kurs, TBlock* block);
bool IsEinzigerKurs(TSchueler& schueler, TVeranstaltung& kurs);
bool HasSchuelerBlockKonflikt(TVeranstaltung& kurs, TSchueler* schueler, TBlock* block,
                              bool strict);
bool HasBlockSchuelerKonflikt(TVeranstaltung& kurs, TBlock* block, bool strict);
bool IsKursBlockZulaessig(TVeranstaltung* kurs, TBlock* block, bool strict);
bool IsLehrerZulaessig(TVeranstaltung* kurs, TLehrer* lehrer);

// Status counters, per class and over the plan's classes.
// Whether the choice sits in a course: it names a number that a course of its subject and
// kind in the year group has. A number left over from courses that are gone places no one.
bool IsWahlVerteilt(TKurswahl& wahl);
// A choice that is not distributed.
bool HasOffeneWahl(TSchueler& schueler);
bool HasWahlOhneKurs(TSchueler& schueler);
bool HasSchuelerKonflikt(TSchueler& schueler);
int CountNichtVerteilt(TKlasse& klasse);
int CountZuVieleWahlen(TKlasse& klasse);
int CountWahlOhneKurs(TKlasse& klasse);
int CountSchuelerKonflikte(TKlasse& klasse);
// How many of the given students have a clash, the class's courses read once for its own;
// `zwischendurch` runs after every 16th student.
int CountKonflikteDerSchueler(TKlasse& klasse, std::span<TSchueler* const> schueler,
                              const std::function<void()>& zwischendurch);
int CountNichtVerteiltAlle(Plan& plan);
int CountZuVieleWahlenAlle(Plan& plan);
int CountWahlOhneKursAlle(Plan& plan);
int CountSchuelerKonflikteAlle(Plan& plan);
// Without a class: the course elements that have an upper-school class.
int CountUngeblockteKurse(Plan& plan, TKlasse* klasse);
int CountKurseAusserhalbRahmen(Plan& plan, TKlasse* klasse);

bool HasUngepruefteWahlen(TKlasse& klasse);
bool HasDoppeltesKurselement(TPlanStammdatum& record, TVeranstaltung& kurs);
// Renumbers the choices that name the course, in every class of the course; called before
// the course takes the new number.
void SetKursnummerInWahlen(TVeranstaltung& kurs, int32_t nummer);

}  // namespace tessera
