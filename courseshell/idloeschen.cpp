/*
 * Sets the ID to -1 in the chosen lists, each kind by its own flag. Students are reached through
 * the classes that hold them, whether or not the classes' own IDs are cleared.
 */
#include "courseshell/idloeschen.h"

#include "model/plan.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_stundentafeln.h"

namespace tessera {

void IDsLoeschen(Plan& plan, const TIDLoeschenWahl& wahl) {
  auto clear = [](TStammdaten& list) {
    for (TStammdatum* r : list) r->ID = -1;
  };
  if (wahl.Klassen) clear(plan.Klassen());
  if (wahl.Lehrer) clear(plan.Lehrer());
  if (wahl.Faecher) clear(plan.Faecher());
  if (wahl.Stundentafeln) clear(plan.Stundentafeln());
  if (wahl.Schueler)
    for (int i = 0; i < plan.Klassen().Count(); ++i)
      for (TSchueler* s : plan.Klassen()[i]->Schueler) s->ID = -1;
}

}  // namespace tessera
