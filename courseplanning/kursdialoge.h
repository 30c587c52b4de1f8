// No dialogs here (they are courseplanning/ui/kursdialoge.h): the OK steps of the course dialogs
// and the courses view: inserting, duplicating and dissolving a course element, sorting a year
// group's courses of one kind, the classes of a course, and moving entries between the two lists of
// the assignment dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessera {

class TFach;
class TKlasse;
class TVeranstaltung;

// A new course element of the year group, appended to the element list.
TVeranstaltung* KurselementEinfuegen(TKlasse& jahrgang, TFach& fach, int kindCode, int32_t nummer);
// A copy with the same classes, teacher, subject, kind, number, status, features and remark
// (no block), linked in the year group just after the original.
TVeranstaltung* KurselementDuplizieren(TKlasse& jahrgang, TVeranstaltung& kurs);
// A duplicate goes alone; otherwise the year group's students leave the course (number and
// link) and the element goes once no choice names it. True when the element was freed.
bool KurselementAufloesen(TKlasse& jahrgang, TVeranstaltung& kurs);
// The weekly duration as the view and the properties dialog show it.
std::string KursDauerText(TVeranstaltung& kurs);
// Moves the element's link in the year group to the position (inserting a course at the
// current one).
void SetzeKursPosition(TKlasse& jahrgang, TVeranstaltung& kurs, int32_t position);

enum class TKursSortierung { Kuerzel, Bloecke, Lehrer, Stundenzahlen, Schuelerzahlen };
// <0, 0, >0: by kind code, then the criterion, then the course label; reversed when `abwaerts`.
int KursVergleich(TVeranstaltung& a, TVeranstaltung& b, TKursSortierung kriterium, bool abwaerts);
// The year group's courses of the kind code, sorted (stable) and linked again after the others.
void KurseSortieren(TKlasse& jahrgang, int kindCode, TKursSortierung kriterium, bool abwaerts);

// Whether "Abteilung beachten" offers the class for the course: a class without department
// always; else when one of the course's classes, or without any the year group, has its
// department.
bool IsAbteilungPassend(TKlasse& klasse, TVeranstaltung& kurs, TKlasse* jahrgang);
// The course's classes become the chosen ones: the others leave, the new ones join in order.
void SetKursKlassen(TVeranstaltung& kurs, const std::vector<TKlasse*>& gewaehlt);

// Moves the entries at the positions `auswahl` of `von` into `nach` before `index` (-1 or
// past the end: at the end; the index counts before the entries leave), in their order; `von`
// and `nach` may be one list. Returns the position of the first moved entry in `nach`, -1
// when nothing moved.
int VerschiebeEintraege(std::vector<int>& von, std::vector<int> auswahl, std::vector<int>& nach, int index);

}  // namespace tessera
