/*
 * Clears results of the automatic directly in the plan, in up to three passes chosen by the flags
 * of a TLoeschAuftrag. LoescheAutomatik runs them in order: the blocking pass walks the plan's
 * element list, while the other two go class by class through klassenOf. A null year group widens
 * a pass to all classes, and kind 0 to all kinds. The pass for duplicates is the one that removes
 * elements from the plan.
 */
#include "courseplanning/automatikloeschen.h"

#include <vector>

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

std::vector<TKlasse*> klassenOf(Plan& plan, TKlasse* jahrgang) {
  if (jahrgang) return {jahrgang};
  std::vector<TKlasse*> out;
  for (TKlasse* k : plan.Klassen()) out.push_back(k);
  return out;
}

bool passtKursart(TVeranstaltung& v, int kursart) {
  return kursart == 0 || v.GetUnterrichtsartCode() == kursart;
}

void loescheDoppelteDerKlasse(Plan& plan, TKlasse& klasse, int kursart) {
  int32_t i = 0;
  while (i < klasse.VeranstaltungCount()) {
    auto* v = dynamic_cast<TVeranstaltung*>(klasse.Elemente.GetNode(i));
    if (!v) {
      ++i;
      continue;
    }
    // Stands before the kind test, so course elements of other kinds are reset as well.
    v->SchuelerVorgabe = 0;
    bool doppelt = false;
    if (passtKursart(*v, kursart)) {
      // Looks only at elements before i, which have already been kept, so the first of a group
      // survives: of three equal ones at 0, 1 and 2, the one at position 1 is deleted twice.
      // Blocks play no part in the comparison.
      for (int32_t j = 0; j < i && !doppelt; ++j) {
        auto* w = dynamic_cast<TVeranstaltung*>(klasse.Elemente.GetNode(j));
        doppelt = w && w->GetFach() == v->GetFach() && w->Kursnummer == v->Kursnummer &&
                  w->GetUnterrichtsartCode() == v->GetUnterrichtsartCode();
      }
    }
    // Deleting it takes it out of the class's list: the next one moves up to i.
    if (doppelt)
      plan.Elementliste().Remove(v);
    else
      ++i;
  }
}

}  // namespace

void LoescheBlockungen(Plan& plan, TKlasse* jahrgang, int kursart) {
  for (TElement* e : plan.Elementliste()) {
    auto* v = dynamic_cast<TVeranstaltung*>(e);
    if (!v || !v->HasBlock() || !passtKursart(*v, kursart)) continue;
    if (jahrgang && v->IndexOfKlasse(jahrgang) < 0) continue;
    v->SetBlock(nullptr);
    v->ClearPositions(true);
  }
}

void LoescheVerteilung(Plan& plan, TKlasse* jahrgang, int kursart) {
  for (TKlasse* k : klassenOf(plan, jahrgang))
    for (TSchueler* s : k->Schueler)
      for (TKurswahl* w : s->Kurswahlen)
        if (kursart == 0 || w->GetKursart() == kursart) w->ClearKurs();
}

void LoescheDoppelte(Plan& plan, TKlasse* jahrgang, int kursart) {
  for (TKlasse* k : klassenOf(plan, jahrgang))
    if (k->Kursmodus == 1 || k->Kursmodus == 2) loescheDoppelteDerKlasse(plan, *k, kursart);
}

void LoescheAutomatik(Plan& plan, const TLoeschAuftrag& a) {
  if (a.Blockungen) LoescheBlockungen(plan, a.Jahrgang, a.Kursart);
  if (a.Verteilung) LoescheVerteilung(plan, a.Jahrgang, a.Kursart);
  if (a.Blockungen && a.Doppelte) LoescheDoppelte(plan, a.Jahrgang, a.Kursart);
}

}  // namespace tessera
