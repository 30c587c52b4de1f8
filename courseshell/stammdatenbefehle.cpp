/*
 * Decides what the master-data commands may do and carries out those that change many records or
 * need checks. BerechneKommandos derives the command states from the situation passed in, without
 * touching the plan. HatUnterricht draws a line that several rules share: pages where it holds get
 * colours and the lessons option on deletion. Loeschen works through the record source, in the
 * order confirm, refuse, announce, detach, delete.
 */
#include "courseshell/stammdatenbefehle.h"

#include <algorithm>

#include "courseshell/stammdatenquelle.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/schluesselestat.h"
#include "model/plandatenoperationen.h"
#include "model/stammdaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"

namespace tessera {

MessageBoxRequest stammdaten::HinweisBox() {
  MessageBoxRequest box;
  box.caption = "Hinweis";
  box.icon = mbiExclamation;
  box.options = mboBeep;
  return box;
}

bool HatUnterricht(TStammdatenArt art) {
  using A = TStammdatenArt;
  return art == A::Klassen || art == A::Lehrer || art == A::Raeume || art == A::Faecher;
}

std::map<std::string, TKommandoZustand> BerechneKommandos(const TKommandoLage& l) {
  using A = TStammdatenArt;
  std::map<std::string, TKommandoZustand> z;
  // A hidden command is never enabled, whatever the caller passes. On the teachers page
  // cmdStammFaecherEinfuegen is visible but stays off until there is both a current record and a
  // copy source.
  auto on = [&z](const char* name, bool visible, bool enabled) {
    z[name] = {visible, visible && enabled};
  };
  on("cmdStammNeu", true, true);
  on("cmdStammLoeschen", true, l.Aktuell);
  on("cmdStammSortieren", true, l.Anzahl > 0);
  on("cmdStammDrucken", true, true);
  on("cmdStammExportieren", true, true);
  on("cmdStammSpalten", true, true);
  const bool farben = HatUnterricht(l.Art);
  on("cmdStammFarbe", farben, l.Aktuell);
  on("cmdStammFarbenVorbesetzen", farben, l.Aktuell);
  const bool faecherPaar = l.Art == A::Lehrer || l.Art == A::Stundentafeln;
  const bool raeumePaar = l.Art == A::Faecher || l.Art == A::Bereiche;
  const bool wochenPaar = l.Art == A::Perioden;
  on("cmdStammFaecherKopieren", faecherPaar, l.Aktuell);
  on("cmdStammFaecherEinfuegen", faecherPaar, l.Aktuell && l.KopierQuelle);
  on("cmdStammRaeumeKopieren", raeumePaar, l.Aktuell);
  on("cmdStammRaeumeEinfuegen", raeumePaar, l.Aktuell && l.KopierQuelle);
  on("cmdStammWochenKopieren", wochenPaar, l.Aktuell);
  on("cmdStammWochenEinfuegen", wochenPaar, l.Aktuell && l.KopierQuelle);
  const bool lehrer = l.Art == A::Lehrer;
  on("cmdStammLehrerFaecher", lehrer, l.Aktuell);
  on("cmdStammSollBerechnung", lehrer, l.Aktuell);
  on("cmdStammAbteilungen", lehrer, l.Aktuell);
  on("cmdStammFachRaeume", l.Art == A::Faecher, l.Aktuell);
  on("cmdStammStundentafelFaecher", l.Art == A::Stundentafeln, l.Aktuell);
  on("cmdStammWochen", wochenPaar, l.Aktuell);
  on("cmdStammWochenAktualisieren", wochenPaar, true);
  on("cmdStammBereichRaeume", l.Art == A::Bereiche, l.Aktuell);
  on("cmdStammPlanfenster", true, l.Aktuell && (farben || l.Art == A::Bereiche));
  on("cmdStammSchuelerVersetzen", l.Art == A::Klassen, l.Aktuell);
  return z;
}

tessera::TColor ZufallsFarbe(std::mt19937& random) {
  std::uniform_int_distribution<int> draw(0, 254);
  int r, g, b;
  // Green weighs most in the sum, as it does in perceived brightness. 128 for all three gives 256
  // + 640 + 128 = 1024 and is drawn again; 129 gives 1032 and is kept.
  do {
    r = draw(random) + 1;
    g = draw(random) + 1;
    b = draw(random) + 1;
  } while (2 * r + 5 * g + b <= 1024);
  return static_cast<tessera::TColor>(r + 256 * g + 65536 * b);
}

void FarbenSetzen(TStammdaten& list, TStammdatenArt art, bool loeschen, std::mt19937& random) {
  // Also guards the cast below, which needs records of type TPlanStammdatum.
  if (!HatUnterricht(art)) return;
  for (TStammdatum* r : list)
    static_cast<TPlanStammdatum*>(r)->Farbe = loeschen ? 0 : ZufallsFarbe(random);
}

bool Loeschen(TStammdatenQuelle& quelle, const TLoeschenSchritte& schritte) {
  // An open edit is posted first, because Aktuell gives null while a new record is still being
  // inserted.
  quelle.EingabeUebernehmen();
  TStammdatum* item = quelle.Aktuell();
  if (!item) return false;
  const TStammdatenArt art = quelle.Art();
  const bool option = HatUnterricht(art);
  bool unterricht = false;
  if (!schritte.Bestaetigen || !schritte.Bestaetigen(*item, option, unterricht)) return false;
  if (art == TStammdatenArt::Klassen && !static_cast<TKlasse*>(item)->IsSchuelerlisteLeer()) {
    ShowMessageFmt(stammdaten::HinweisBox(), stammdaten::HinweisJahrgang1, item->Kuerzel);
    return false;
  }
  if (art == TStammdatenArt::Faecher && static_cast<TFach*>(item)->HasKurswahlen()) {
    ShowMessageFmt(stammdaten::HinweisBox(), stammdaten::HinweisFach, item->Kuerzel);
    return false;
  }
  TVirtualData& data = quelle.Daten();
  const int recNo = data.RecNo();
  if (schritte.Ankuendigen) schritte.Ankuendigen(*item);
  // The events processed by the notice may have moved the cursor or taken the record.
  if (quelle.Aktuell() != item) return false;
  // Lessons or references are dealt with while the record still exists; pages without the option
  // skip this step.
  if (option) {
    if (unterricht)
      DeleteStammdatumSperrungen(*static_cast<TPlanStammdatum*>(item));
    else
      ClearStammdatumReferenzen(*item);
  }
  data.Delete();
  const int count = data.RecordCount();
  // RecNo counts from 1. Deleting record 2 of 5 leaves the cursor at 2, on the one that followed;
  // deleting record 5 moves it to 4.
  if (count > 0) data.SetRecNo(std::min(recNo, count));
  return true;
}

void MarkiereSerie(const TEigenschaft& e, TWochenMaske& mask, int n, int k, bool ferienMitzaehlen) {
  // What the mask held before is lost. With n = 3, k = 2 and only week 3 inactive and not counted,
  // weeks 1, 2 and 4 count 1, 2, 3 and week 5 starts again at 1, so the first weeks marked are 2
  // and 6.
  mask = ~TWochenMaske{0};
  int i = 0;
  for (int w = 1; w <= zeitlib::MaxPlanWochen; ++w) {
    if (!e.IsWocheAktiv(w) && !ferienMitzaehlen) continue;
    i = i < n ? i + 1 : 1;
    if (i == k) zeitlib::SetWochenBit(w, true, mask);
  }
}

std::vector<TSchluesselEintrag*> ProfilListe(const Plan& plan, const TSchluesselEintrag* bildungsgang) {
  std::vector<TSchluesselEintrag*> out;
  const TESTATSchluessel& estat = plan.ESTATSchluessel();
  if (estat.CountEintraege() == 0) {
    for (TSchluesselEintrag* e : plan.SchluesselVerzeichnisse().Profile()) out.push_back(e);
    return out;
  }
  for (const TBS_Bildungsgang* b : estat.Bildungsgaenge) {
    TSchluesselEintrag* profil = b->GetProfil();
    // Keys are compared as pointers, not by text. When nothing matches, the list stays empty and
    // does not fall back to the profile directory.
    if (profil && b->GetBildungsgangSchluessel() == bildungsgang &&
        std::find(out.begin(), out.end(), profil) == out.end())
      out.push_back(profil);
  }
  return out;
}

}  // namespace tessera
