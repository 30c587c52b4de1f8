// The rules behind the master-data window's commands: which commands a page shows and
// enables, deleting a record with or without its lessons, random light colours and the
// week series of a period.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/core/colors.h"
#include "foundation/core/userservices.h"
#include "model/stammdatenfelder.h"
#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TEigenschaft;
class TSchluesselEintrag;
class TStammdaten;
class TStammdatenQuelle;
class TStammdatum;

namespace stammdaten {
inline constexpr const char* HinweisJahrgang1 =
    "Jahrgang \"%s\" enthält bereits Schüler bzw. Kurse und kann daher nicht gelöscht werden.";
inline constexpr const char* HinweisFach =
    "Fach \"%s\" kann nicht gelöscht werden, da es von Schülern gewählt worden ist.";
MessageBoxRequest HinweisBox();
}  // namespace stammdaten

// Classes, teachers, rooms and subjects: the lists with colours and lessons.
bool HatUnterricht(TStammdatenArt art);

// What the commands depend on.
struct TKommandoLage {
  TStammdatenArt Art = TStammdatenArt::Klassen;
  bool Aktuell = false;  // the page has a current record
  int Anzahl = 0;        // records of the page
  bool KopierQuelle = false;
  bool Editierbar = true;
  bool Statistik = false;  // the state-statistics key lists hold entries
};

struct TKommandoZustand {
  bool Sichtbar = true;
  bool Aktiv = false;
};

// Every command of the window (the main window's names) with its state on the page.
std::map<std::string, TKommandoZustand> BerechneKommandos(const TKommandoLage& lage);

// A light colour: R, G and B drawn from 1 to 255 until 2R + 5G + B exceeds 1024.
tessera::TColor ZufallsFarbe(std::mt19937& random);
// Every record of a page with colours gets colour 0 (loeschen) or a random light colour.
void FarbenSetzen(TStammdaten& list, TStammdatenArt art, bool loeschen, std::mt19937& random);

// The steps of Loeschen that talk to the user or the other windows.
struct TLoeschenSchritte {
  // The confirmation; false for "Nein". The lessons option is offered for lists with lessons.
  std::function<bool(TStammdatum& record, bool mitOption, bool& unterrichtLoeschen)> Bestaetigen;
  // Told before the record goes, with pending events processed.
  std::function<void(TStammdatum& record)> Ankuendigen;
};
// Deletes the current record of the source; true when it was deleted. A class with students
// and a subject that students chose are refused with a message.
bool Loeschen(TStammdatenQuelle& quelle, const TLoeschenSchritte& schritte);

// The series of the weeks dialog: every week w in 1..56 counts 1..n in turn (inactive weeks
// only with ferienMitzaehlen); the weeks that count k join the mask, every other bit is set.
void MarkiereSerie(const TEigenschaft& e, TWochenMaske& mask, int n, int k, bool ferienMitzaehlen);

// The profiles the profile chooser offers for a course of education: without state-statistics
// key lists every entry of the plan's profile directory; with them, once each, the profiles
// of the statistics courses of education that have that course's key.
std::vector<TSchluesselEintrag*> ProfilListe(const Plan& plan, const TSchluesselEintrag* bildungsgang);

}  // namespace tessera
