/*
 * Shows the message boxes around a run of the automatic. Before it, PruefeFachwahlen turns yes/no
 * answers into a go-ahead; after it, ZeigeAutomatikHinweise reads the result flags of the
 * TAutomatik and picks the matching hints. The flags must still hold the values of the finished
 * run.
 */
#include "courseplanning/automatikstarten.h"

#include "courseplanning/automatik.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/userservices.h"
#include "model/plan.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

constexpr const char* KeineKurse =
    "Keine freien Kurse für den Jahrgang und die Kursart gefunden. Sie haben vermutlich noch "
    "keine Kurse für diesen Jahrgang erstellt, oder die Kurse sind bereits geblockt.";
constexpr const char* KeineBloecke =
    "Keine Blöcke für den Jahrgang und die Kursart gefunden. Sie haben vermutlich noch keine "
    "Blöcke für diesen Jahrgang erstellt.";
constexpr const char* KeineKurswahlen =
    "Keine Kurswahlen für die Schüler dieses Jahrgangs und der Kursart gefunden. Sie haben "
    "vermutlich noch keine Kurswahlen für die Schüler dieses Jahrgangs eingegeben, oder die "
    "Verteilung ist schon vollständig.";
constexpr const char* KeineSchueler =
    "Keine Schüler für diesen Jahrgang und die Kursart gefunden. Sie haben vermutlich noch "
    "keine Schüler für diesen Jahrgang eingegeben.";
constexpr const char* HinweisFachwahlen =
    "Im Jahrgang \"%s\" existieren Fächer, für die keine Kurse eingerichtet worden sind,\n"
    "obwohl Schüler dieses Fach gewählt haben.\n\nWollen Sie die Automatik trotzdem starten?";

void hinweis(const char* text) {
  MessageBoxRequest box;
  box.caption = "Hinweis";
  box.icon = mbiInformation;
  ShowMessageText(box, text);
}

bool frage(TKlasse& klasse) {
  MessageBoxRequest box;
  box.caption = "Hinweis";
  box.buttons = mbbYesNo;
  box.icon = mbiQuestion;
  return ShowMessageFmt(box, HinweisFachwahlen, klasse.GetName()) == idYes;
}

}  // namespace

bool PruefeFachwahlen(Plan& plan, TKlasse* jahrgang) {
  // Without such choices the short circuit lets the run start with no box shown.
  if (jahrgang) return !HasUngepruefteWahlen(*jahrgang) || frage(*jahrgang);
  for (TKlasse* k : plan.Klassen())
    if (HasUngepruefteWahlen(*k) && !frage(*k)) return false;
  return true;
}

void ZeigeAutomatikHinweise(const TAutomatik& a) {
  if (a.Blocken) {
    // Missing blocks hide the hint about courses, so this branch shows one box at most.
    if (!a.BloeckeGefunden)
      hinweis(KeineBloecke);
    else if (!a.KurseGefunden)
      hinweis(KeineKurse);
  }
  if (a.Verteilen) {
    // DoVerteilen returns before it sets this flag when the year group has no students; hints on
    // choices and courses would then add nothing.
    if (!a.SchuelerGefunden) {
      hinweis(KeineSchueler);
    } else {
      if (!a.WahlenGefunden) hinweis(KeineKurswahlen);
      // Tested apart from the choices: a run that only distributes and finds neither shows both
      // boxes. With blocking on, courses are left to the branch above, so the same box does not
      // come twice.
      if (!a.KurseGefunden && !a.Blocken) hinweis(KeineKurse);
    }
  }
}

}  // namespace tessera
