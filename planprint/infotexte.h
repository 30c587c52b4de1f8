// The texts of the info fields of a printed lesson cell, and the participant lists of the
// course list.
#pragma once

#include <string>
#include <vector>

#include "planprint/druckformate.h"

namespace tessera {

class TElement;
class TFach;
class TKlasse;
class TSchueler;
class TTermin;

// The text of one info field; empty for an appointment of a lock.
std::string GetTerminAngabe(TTermin& termin, TTerminAngabe angabe);

// A sorted list of names, each with its student.
struct TTeilnehmer {
  std::string Name;
  TSchueler* Schueler;
};
using TTeilnehmerListe = std::vector<TTeilnehmer>;

// The students of the element's classes whose choices hold the event, merged into the sorted
// list. Two students of the same name both stay: a course list must not lose one.
int GetTeilnehmerListe(TElement& element, TTeilnehmerListe& list);
// The students of the class who chose the subject, merged likewise.
int GetFachTeilnehmerListe(TKlasse& klasse, TFach* fach, TTeilnehmerListe& list);

}  // namespace tessera
