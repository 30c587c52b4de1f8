// Conflicts of a placement, and whether a slot is school time by the plan's calendar.
#include "model/elementhilfen.h"

#include "model/plan.h"
#include "model/terminslot.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Whether the appointment's owner lets it collide for item (a course event only through the
// item's own resource, a lock always).
bool countsFor(TElement* x, TTermin& a, TPlanStammdatum* item, int32_t kind) {
  // An appointment without an element, such as a supervision, does not collide here.
  if (!x) return false;
  if (!x->IsVeranstaltung()) return true;
  // A room or teacher item decides at once: the event counts only if this very appointment uses
  // it, whatever else the event involves.
  if (auto* raum = dynamic_cast<TRaum*>(item)) return a.GetRaum() == raum;
  if (auto* lehrer = dynamic_cast<TLehrer*>(item)) return a.GetLehrer() == lehrer;
  // For a class, an appointment of week type -2 is ignored when the placement has kind 0 but
  // counts when it has kind -1. Type -1 and above always count.
  if (dynamic_cast<TKlasse*>(item)) return !(a.GetWochenTyp() < -1 && kind != -1);
  return false;
}

bool isExcepted(TElement* x, TTermin& a, TPlanStammdatum* except) {
  // Needed before the comparison at the end: an appointment without teacher or room would
  // otherwise equal a null except and be passed over.
  if (!except) return false;
  // Only a class excepts a class: asked for no class, the set would match a dangling link.
  if (auto* klasse = dynamic_cast<TKlasse*>(except); klasse && x && x->IndexOfKlasse(klasse) >= 0)
    return true;
  return a.GetLehrer() == except || a.GetRaum() == except;
}

// True when the calendar reports the positions von to bis of the date as free. The details it
// fills in are not used.
bool isFrei(const Plan& plan, int32_t von, int32_t bis, TDateTime datum) {
  TDateInfo info;
  return plan.Kalender().GetDateInfo(von, bis, datum, false, info);
}

}  // namespace

// An appointment must pass every test in the loop to be returned: time, week type of a lock, week,
// exception, owner. The first one that does ends the search.
TTermin* FindTerminKollision(TTermine& list, const TTerminPosition& placement,
                             TPlanStammdatum* item, TWochenMaske weekMask,
                             TPlanStammdatum* except) {
  // Also guards the next line, which takes the plan properties from the first appointment.
  if (list.Count() == 0) return nullptr;
  const TEigenschaft& e = list[0]->Eigenschaft();
  const TSlotEinheiten slot = SlotEinheiten(e, placement);
  const int32_t h = placement.WochenNr, k = placement.WochenTyp;
  auto* klasse = dynamic_cast<TKlasse*>(item);
  for (TTermin* a : list) {
    // The time first: it reads no link.
    if (!TrifftSlot(*a, slot)) continue;
    TElement* x = a->GetElement();
    // A lock of this class with another week type is no obstacle: kind 0 passes a lock of type 1.
    // If either value is negative, the lock goes on to the tests below.
    if (x && !x->IsVeranstaltung() && klasse && x->GetKlassenCount() > 0 &&
        x->IndexOfKlasse(klasse) >= 0 && k != a->GetWochenTyp() && k >= 0 &&
        a->GetWochenTyp() >= 0)
      continue;
    const int32_t l = a->WochenNr;
    // Three cases go on: both week numbers are 0; h is positive and the appointment is for that
    // week or carries the same number; h is 0 and l is a week in weekMask. So a placement for
    // every week meets an appointment of week 12 only if the mask holds week 12.
    if ((h <= 0 || (!a->IsForWoche(h) && l != h)) && (l != 0 || h != 0) &&
        (h != 0 || l <= 0 || !zeitlib::IsWocheInMaske(l, weekMask)))
      continue;
    if (isExcepted(x, *a, except)) continue;
    if (!countsFor(x, *a, item, k)) continue;
    return a;
  }
  return nullptr;
}

TSlotEinheiten SlotEinheiten(const TEigenschaft& e, const TTerminPosition& placement) {
  TSlotEinheiten slot;
  slot.Tag = placement.Tag;
  slot.Von = zeitlib::PositionToEinheiten(e, placement.Position, placement.Einheit);
  // Bis is the last unit covered, not the one after it: Von 6 with a length of 2 gives 7.
  slot.Bis = slot.Von + placement.Dauer - 1;
  // Both conversions are linear in the position: one position's units carry them.
  slot.ProPosition = zeitlib::PositionToEinheiten(e, 1, 0);
  return slot;
}

TTermin* FindElementKonflikt(TElement* element, const TTerminPosition& placement,
                             TPlanStammdatum* except, bool skipBlock, bool withoutRoom) {
  if (!element) return nullptr;
  TTermin* hit = nullptr;
  // A missing participant counts as no conflict. The lambda passes hit by reference, so the
  // appointment found is at hand when it returns true.
  auto ask = [&](TPlanStammdatum* participant) {
    return participant && participant->FindKollision(placement, element, element->Wochenmaske,
                                                     except, skipBlock, hit);
  };
  for (int32_t i = 0; i < element->GetKlassenCount(); ++i)
    if (ask(element->GetKlasse(i))) return hit;
  if (ask(element->GetLehrer()) || ask(element->GetFach())) return hit;
  if (!withoutRoom && ask(element->GetRaum())) return hit;
  return nullptr;
}

TTermin* FindVeranstaltungKonflikt(TElement* event, const TTerminPosition& placement,
                                   TPlanStammdatum* except, bool skipBlock, bool withoutRoom) {
  if (!event) return nullptr;
  // Only a course event is widened to its block; a lock is tested alone.
  TBlock* block = event->IsVeranstaltung() ? event->GetBlock() : nullptr;
  if (!block) return FindElementKonflikt(event, placement, except, skipBlock, withoutRoom);
  for (int32_t i = 0; i < block->VeranstaltungCount(); ++i) {
    TVeranstaltung* v = block->GetVeranstaltung(i);
    // An event whose full duration is already placed needs no further slot, so its participants do
    // not block the others. If that holds for the whole block, no conflict is reported.
    if (!v || v->GetGesetzteDauer() >= v->GetGesamtDauer()) continue;
    if (TTermin* hit = FindElementKonflikt(v, placement, except, skipBlock, withoutRoom))
      return hit;
  }
  return nullptr;
}

// School time is asked first, then the conflicts. A null event skips the first test and has no
// conflict, so the result is true.
bool CanPlaceVeranstaltung(TElement* event, const TTerminPosition& placement,
                           TPlanStammdatum* except, bool skipBlock, bool withoutRoom) {
  if (event && !IsSchulzeit(event->GetPlan(), placement)) return false;
  return IsVeranstaltungKonfliktfrei(event, placement, except, skipBlock, withoutRoom);
}

bool IsVeranstaltungKonfliktfrei(TElement* event, const TTerminPosition& placement,
                                 TPlanStammdatum* except, bool skipBlock, bool withoutRoom) {
  return !FindVeranstaltungKonflikt(event, placement, except, skipBlock, withoutRoom);
}

bool IsSchulzeit(const Plan& plan, const TTerminPosition& placement) {
  // Without a week number there is no date to look up in the calendar, so the placement is
  // accepted.
  if (placement.WochenNr < 1) return true;
  const TEigenschaft& e = plan.Eigenschaft();
  // The length counts units: the last position is the one that holds the last unit.
  const int32_t last = zeitlib::PositionToEinheiten(e, placement.Position, placement.Einheit) +
                       std::max(placement.Dauer, 1) - 1;
  // With two units per position, a length of 3 from the start of position 3 reaches into position
  // 4, so both are checked. A length of 0 is treated as 1 and checks the starting position.
  int32_t bis = 0, einheit = 0;
  zeitlib::EinheitenToPosition(e, last, bis, einheit);
  const TDateTime datum = zeitlib::GetPlanDatum(e, placement.WochenNr, placement.Tag);
  return !isFrei(plan, placement.Position, bis, datum);
}

bool IsTerminAktiv(TTermin* termin, int32_t woche, int32_t periode) {
  if (!termin || termin->IsUnplaced()) return false;
  // Week 0 asks for no particular week: being placed is enough and the calendar is not consulted.
  if (woche == 0) return true;
  if (!termin->IsInWocheAmTag(woche, termin->Tag)) return false;
  const Plan& plan = termin->GetPlan();
  const TDateTime datum = zeitlib::GetPlanDatum(plan.Eigenschaft(), woche, termin->Tag);
  // Only the one position passed in is checked, not the full length of the appointment.
  return !isFrei(plan, periode, periode, datum);
}

bool IsTerminAmDatum(TTermin* termin, int32_t periode, TDateTime datum) {
  if (!termin) return false;
  const int32_t woche = zeitlib::GetPlanWocheVonDatum(termin->Eigenschaft(), datum);
  return IsTerminAktiv(termin, woche, periode);
}

bool IsUnterrichtszeit(const Plan& plan, int32_t periode, int32_t woche, TDateTime datum) {
  // A date outside the given week is refused before the calendar is asked.
  if (zeitlib::GetPlanWocheVonDatum(plan.Eigenschaft(), datum) != woche) return false;
  return !isFrei(plan, periode, periode, datum);
}

// Kinds 0 and 1 exclude each other, while -1 goes with both.
bool IsWochenTypKompatibel(int32_t kind1, int32_t kind2) {
  return kind1 < 0 || kind2 < 0 || kind1 == kind2;
}

bool IsTerminVonStammdatum(TPlanStammdatum* item, TTermin* termin, int32_t wochenTyp) {
  if (!termin) return false;
  TElement* x = termin->GetElement();
  // A lock is judged by its week type alone, before the resource tests and whether or not it is
  // placed.
  if (x && !x->IsVeranstaltung())
    return IsWochenTypKompatibel(termin->GetWochenTyp(), wochenTyp);
  // Each cast narrows only its own kind of item; for a subject none applies, and being placed
  // decides.
  if (auto* raum = dynamic_cast<TRaum*>(item); raum && termin->GetRaum() != raum) return false;
  if (auto* lehrer = dynamic_cast<TLehrer*>(item); lehrer && termin->GetLehrer() != lehrer)
    return false;
  if (dynamic_cast<TKlasse*>(item) && !IsWochenTypKompatibel(wochenTyp, termin->GetWochenTyp()))
    return false;
  return termin->IsPlaced();
}

}  // namespace tessera
