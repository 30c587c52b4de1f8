/*
 * Steps through the new-plan wizard and prepares a loaded plan for its next term. Weiter goes from
 * page 0 straight to 3 for an empty plan, or over 1 and 2 for a take-over, which runs on leaving
 * page 2. The session closes, loads and renames; UebernimmPlan then changes the records while the
 * views have let go of the plan.
 */
#include "courseshell/planvorbereitung.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "courseshell/plansitzung.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatei.h"
#include "model/plandatenoperationen.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

// Counts down from 13 so that a two-digit grade is met before its first digit. The padded form is
// tried first: "05a" matches "05" at n = 5 and gives "06a", while "8a" fails on "08", matches
// plain "8" and gives "9a".
std::string NeuesKlassenKuerzel(const std::string& kuerzel) {
  if (kuerzel.size() != 2 && kuerzel.size() != 3) return kuerzel;
  char buf[8];
  for (int n = 13; n >= 1; --n) {
    std::snprintf(buf, sizeof buf, "%02d", n);
    if (kuerzel.compare(0, 2, buf) == 0) {
      std::snprintf(buf, sizeof buf, "%02d", n + 1);
      return buf + kuerzel.substr(2);
    }
    const std::string plain = std::to_string(n);
    if (kuerzel.compare(0, plain.size(), plain) != 0) continue;
    const std::string rest = kuerzel.substr(plain.size());
    const char next = rest.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    // A single digit counts as a grade only before a letter, so "14" matches "1" but stays as it
    // is.
    if (rest.empty() || (next >= 'A' && next <= 'Z')) return std::to_string(n + 1) + rest;
  }
  return kuerzel;
}

void UebernimmPlan(TPlandatei& datei, const TUebernahmeWahl& wahl) {
  Plan& plan = datei.GetPlan();
  if (TLehrerSchluessel* d = FindLehrerSchluessel(plan, "D")) {
    for (TLehrer* t : plan.Lehrer()) {
      double stunden = 0, soll = 0, ist = 0;
      // With soll 24 and ist 26 the entry is 2; a plan without the key "D" gets none.
      if (t->GetSollIst(nullptr, stunden, soll, ist)) t->AddSoll(d, "", ist - soll);
    }
  }
  if (wahl.NeuesSchuljahr) {
    for (int i = plan.Klassen().Count() - 1; i >= 0; --i) {
      TKlasse* k = plan.Klassen()[i];
      k->ID = -1;
      k->Kuerzel = NeuesKlassenKuerzel(k->Kuerzel);
    }
  }
  datei.ClearVertretungslisten();
  if (wahl.Loeschen) {
    BusyScope busy;
    TElementliste& list = plan.Elementliste();
    for (int i = list.Count() - 1; i >= 0; --i)
      if (list[i]->IsVeranstaltung()) list.Delete(i);
    ClearLehrerAufsichten(plan);
  }
}

TPlanvorbereitung::TPlanvorbereitung(TPlanSitzung& sitzung)
    : Datei(sitzung.Datei().FileName), sitzung_(sitzung) {}

bool TPlanvorbereitung::WeiterEnabled() const {
  if (Seite == 0) return !Uebernehmen || !Datei.empty();
  return true;
}

const char* TPlanvorbereitung::Schritt3() const {
  return Uebernehmen ? planvorbereitung::Schritt3Uebernahme : planvorbereitung::Schritt3Leer;
}

bool TPlanvorbereitung::Weiter() {
  if (!WeiterEnabled()) return false;
  switch (Seite) {
    case 0:
      if (Uebernehmen) {
        Seite = 1;
      } else if (sitzung_.CloseQueryPlan()) {
        sitzung_.NeuerPlan();
        Seite = 3;
      }
      return false;
    case 1:
      Seite = 2;
      return false;
    case 2:
      // A take-over that did not happen never leads on to "Fertig".
      if (uebernahme()) Seite = 3;
      return false;
    default:
      if (ZeigeStammdaten) ZeigeStammdaten();
      return true;
  }
}

void TPlanvorbereitung::Zurueck() {
  if (Seite == 3)
    Seite = Uebernehmen ? 2 : 0;
  else if (Seite > 0)
    --Seite;
}

bool TPlanvorbereitung::uebernahme() {
  // Checked before the close question, so that a wrong file name does not cost the user the open
  // plan.
  if (GetFileAccessState(Datei) == 2) {
    MessageBoxRequest box;
    box.caption = "Fehler";
    box.icon = mbiError;
    ShowMessageFmt(box, planvorbereitung::DateiExistiertNicht, Datei);
    return false;
  }
  if (!sitzung_.CloseQueryPlan()) return false;
  sitzung_.LoadPlanDatei(Datei);
  // The load showed why it failed and left an empty untitled plan.
  if (sitzung_.Datei().FileName.empty()) return false;
  // Renamed before the changes, so that a later save cannot overwrite the plan that served as the
  // source.
  sitzung_.NeuerPlanName();
  sitzung_.PlanUmbauen([this] {
    UebernimmPlan(sitzung_.Datei(), Wahl);
    sitzung_.Datei().SetModified();
  });
  return true;
}

}  // namespace tessera
