// The collision searches of a master-data record and of an element: which appointment keeps a
// placement from a record's timetable.
#include "model/elementhilfen.h"
#include "model/elementknoten.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/terminslot.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Whether any appointment of the element meets the slot: only such an element can collide,
// and the test reads no link.
bool hatTerminImSlot(TElement& x, const TSlotEinheiten& slot) {
  if (!x.HasTerminAmTag(slot.Tag)) return false;
  for (const TTermin* a : x.Termine)
    if (TrifftSlot(*a, slot)) return true;
  return false;
}

}  // namespace

TTermin* TElement::FindKlassenKollision(const TTerminPosition& placement, TPlanStammdatum* record,
                                        TWochenMaske weekMask, TPlanStammdatum* except) {
  if (record) return FindTerminKollision(Termine, placement, record, weekMask, except);
  for (int32_t i = 0; i < GetKlassenCount(); ++i)
    if (TKlasse* k = GetKlasse(i))
      if (TTermin* hit = FindTerminKollision(Termine, placement, k, weekMask, except)) return hit;
  return nullptr;
}

bool TPlanStammdatum::FindKollisionsTermin(TPlanStammdatum* owner, TPlanStammdatum* record,
                                           TPlanStammdatum* except, const TTerminPosition& slot,
                                           TWochenMaske week, TElement* element,
                                           bool skipOwnBlock, TTermin*& termin) {
  termin = nullptr;
  if (!record) return false;
  // The owner's kind, told once: every record asked for one placement comes through here.
  const bool ownerIsKlasse = dynamic_cast<TKlasse*>(owner) != nullptr;
  const bool ownerIsFach = !ownerIsKlasse && dynamic_cast<TFach*>(owner);
  // A subject, room or teacher asks for its own appointments; a class through the classes of
  // each element.
  TPlanStammdatum* byRecord =
      !ownerIsKlasse && (ownerIsFach || dynamic_cast<TRaum*>(owner) || dynamic_cast<TLehrer*>(owner))
          ? owner
          : nullptr;
  // A course's appointment counts for a room, a teacher or a class, never for a subject: a
  // subject's timetable is blocked by its locks alone, and its many courses need no look.
  const bool kurseZaehlen = !ownerIsFach;
  TBlock* ownBlock = skipOwnBlock && element ? element->GetBlock() : nullptr;
  const TEigenschaft& e = record->GetPlan().Eigenschaft();
  const TSlotEinheiten einheiten = SlotEinheiten(e, slot);
  for (int32_t i = record->Elemente.Count() - 1; i >= 0; --i) {
    TElement* x = AlsElement(record->Elemente.GetNode(i));
    if (!x || (x->IsVeranstaltung() && !kurseZaehlen) || !hatTerminImSlot(*x, einheiten))
      continue;
    if (!x->IsVeranstaltung()) {
      if ((termin = x->FindKlassenKollision(slot, record, week, nullptr))) return true;
      continue;
    }
    auto* v = static_cast<TVeranstaltung*>(x);
    if (skipOwnBlock && ownBlock && v->GetBlock() == ownBlock) continue;
    if (ownerIsKlasse && element && slot.WochenTyp != -1 && v->WochenTyp != -1 &&
        slot.WochenTyp != v->WochenTyp)
      continue;
    const Plan& plan = v->GetPlan();
    if (!zeitlib::WochenUeberschneiden(plan.Eigenschaft(), v->Wochenmaske, week) &&
        !v->IsWochenbezogen())
      continue;
    if (!IsElementZeitraumOverlap(element, v)) continue;
    if ((termin = v->FindKlassenKollision(slot, byRecord, week, except))) return true;
  }
  return false;
}

bool TPlanStammdatum::FindKollision(const TTerminPosition& slot, TElement* element,
                                    TWochenMaske week, TPlanStammdatum* except, bool skipOwnBlock,
                                    TTermin*& termin) {
  if (FindKollisionsTermin(this, this, except, slot, week, element, skipOwnBlock, termin))
    return true;
  auto* klasse = dynamic_cast<TKlasse*>(this);
  TKlasse* integr = klasse ? klasse->GetIntegrKlasse() : nullptr;
  return integr &&
         FindKollisionsTermin(this, integr, except, slot, week, element, skipOwnBlock, termin);
}

}  // namespace tessera
