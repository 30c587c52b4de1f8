// Participation, supervision appointments, bulk setters, week masks and look-ups of the
// plan-element helpers.
#include "model/elementhilfen.h"

#include "foundation/core/userservices.h"
#include "model/plan.h"

namespace tessera {

// The kind of item is resolved once, before the loop. An item that is no class, teacher, room or
// subject passes none of the tests and gives false, as does a null argument. Classes and subjects
// are compared on the element, teachers and rooms on its appointments.
bool HasStammdatumElement(TPlanStammdatum* item, TPlanStammdatum* other) {
  if (!item || !other) return false;
  auto* klasse = dynamic_cast<TKlasse*>(item);
  auto* lehrer = dynamic_cast<TLehrer*>(item);
  auto* raum = dynamic_cast<TRaum*>(item);
  auto* fach = dynamic_cast<TFach*>(item);
  const int32_t n = other->VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i) {
    auto* e = dynamic_cast<TElement*>(other->Elemente.GetNode(i));
    if (!e) continue;
    if (klasse && e->IndexOfKlasse(klasse) >= 0) return true;
    if (lehrer && e->HasTerminMitLehrer(lehrer, nullptr)) return true;
    if (raum && e->HasTerminMitRaum(raum, nullptr)) return true;
    if (fach && e->GetFach() == fach) return true;
  }
  return false;
}

// The list becomes the owner; the area gets only a plain pointer to the same appointment. The raw
// pointer is taken before the move and is what the caller receives, so it must not be deleted by
// the caller.
TTermin* AddNeuerTermin(TTermine& list, const TTagPosition& slot, const TDauer& dauer,
                        TBereich* bereich, TLehrer* lehrer, int32_t wochenNr) {
  auto t = std::make_unique<TTermin>(list.Net(), nullptr);
  TTermin* raw = t.get();
  raw->SetTagPosition(slot);
  raw->Dauer = dauer;
  raw->SetLehrer(lehrer);
  raw->SetBereich(bereich);
  raw->WochenNr = wochenNr;
  if (bereich) bereich->Aufsichten.Add(raw);
  list.Add(std::move(t));
  return raw;
}

// Slot and week number must both match exactly; a search with week 0 does not find an appointment
// of week 12 in the same slot.
TTermin* FindLehrerTermin(TLehrer* lehrer, const TTagPosition& slot, int32_t wochenNr) {
  if (!lehrer) return nullptr;
  for (TTermin* t : lehrer->Termine)
    if (t->GetTagPosition() == slot && t->WochenNr == wochenNr) return t;
  return nullptr;
}

void SetVeranstaltungRaum(TVeranstaltung& event, TRaum* raum, bool all) {
  for (TTermin* t : event.Termine)
    if (all || t->IsUnplaced()) t->SetRaum(raum);
}

void SetVeranstaltungLehrer(TVeranstaltung& event, TLehrer* lehrer, bool all) {
  for (TTermin* t : event.Termine)
    if (all || t->IsUnplaced()) t->SetLehrer(lehrer);
}

void UpdatePeriodenWochen(Plan& plan, bool force) {
  for (TElement* e : plan.Elementliste()) {
    if (!e->IsVeranstaltung()) continue;
    TPeriode* p = e->GetPeriode();
    // An event without a period keeps its mask, even with force.
    if (p && (force || e->IsUnplaced())) e->Wochenmaske = p->Wochen;
  }
}

int DropUnresolvedBlockLinks(TKlasse& klasse) {
  int dropped = 0;
  for (int kind = 0; kind < 3; ++kind) {
    TLinkSetOf<TBlock>& set = klasse.GetBloecke(kind);
    // Runs from the end because deleting moves the later links down. With links 1 and 2
    // unresolved, counting upwards would delete 1, find the old 2 in its place and step over it.
    for (int32_t i = set.Count() - 1; i >= 0; --i) {
      if (set.Get(i)) continue;
      set.Delete(i);
      ++dropped;
    }
  }
  return dropped;
}

void RepairKlassenLinks(TKlasse& klasse) {
  for (int n = DropUnresolvedBlockLinks(klasse); n > 0; --n) Beep();
}

// Walks the whole element list on each call, so repeated look-ups cost accordingly.
TElement* FindElementById(Plan& plan, int32_t id) {
  for (TElement* e : plan.Elementliste())
    if (e->ID() == id) return e;
  return nullptr;
}

void Beep() { Services().Beep(); }

std::string GetElementText(const TStammdatum* object) {
  return object ? object->GetLangname() : std::string();
}

std::string GetElementKlassenText(TElement* element) {
  return element ? element->GetKlassenText() : std::string();
}

}  // namespace tessera
