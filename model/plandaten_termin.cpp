/*
 * Places a single appointment in the timetable, answers questions about it and creates new ones
 * for the list of its element. A placement is a day plus Position and Einheit; slots, minutes and
 * unit lengths are converted through zeitlib with the plan's properties, so those conversions need
 * a plan on the net. Week, subject, class and block questions go to the owning element, with a
 * fallback when it is absent or no TVeranstaltung. Changes of day, owner, room and teacher are
 * reported to that element.
 */
#include "model/plandaten_termin.h"

#include "model/eigenschaften.h"
#include "model/elementknoten.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera {

// ---- TTermin ----

TTermin::TTermin(ObjectNet& net, TElement* element)
    : TNode(net), raum_(net), lehrer_(net), bereich_(net), element_(net) {
  element_.SetNode(element);
}

Plan& TTermin::GetPlan() const {
  Plan* plan = Net().GetPlan();
  if (!plan) throw EListError("Termine gehören zu einem Plan.");
  return *plan;
}

const TEigenschaft& TTermin::Eigenschaft() const { return GetPlan().Eigenschaft(); }

void TTermin::SetTag(uint8_t tag) {
  // An unchanged day gives the element no notice.
  if (tag_ == tag) return;
  tag_ = tag;
  tagGeaendert();
}

void TTermin::tagGeaendert() {
  if (TElement* e = GetElement()) e->TermineGeaendert();
}

// The element is notified inside SetTag, while Position and Einheit still hold their old values.
void TTermin::SetTagPosition(const TTagPosition& p) {
  SetTag(p.Tag);
  Position = p.Position;
  Einheit = p.Einheit;
}

void TTermin::ClearPosition() {
  // This must come before the day is cleared: SetFlagBit finds the block partners' appointments by
  // the current placement and stops at an unplaced one, so their flag would otherwise stay set.
  SetVorgabe(false);
  SetTag(0);
  Position = 0;
  Einheit = 0;
}

int32_t TTermin::GetStartSlot() const {
  return zeitlib::PositionToSlot(Eigenschaft(), Position, Einheit);
}

void TTermin::SetStartSlot(int32_t n) { zeitlib::SlotToPosition(Eigenschaft(), n, Position, Einheit); }

int32_t TTermin::GetStartMinute() const {
  return zeitlib::GetPositionStartStamp(Eigenschaft(), Position, Einheit);
}

int32_t TTermin::GetEndMinute() const {
  return zeitlib::GetPositionEndeStamp(Eigenschaft(), Position, Einheit, GetDauer());
}

int32_t TTermin::GetDauer() const { return zeitlib::DauerToEinheiten(Eigenschaft(), Dauer); }

void TTermin::SetDauer(int32_t n) { Dauer = zeitlib::EinheitenToDauer(Eigenschaft(), n); }

bool TTermin::Overlaps(TTermin& other) {
  if (!IsPlaced() || !other.IsPlaced() || Tag != other.Tag) return false;
  const int32_t s1 = GetStartSlot(), s2 = other.GetStartSlot();
  // The ends are the last occupied units: start 3 with length 2 covers 3 to 4.
  if (!IsIntervallOverlap(s1, s1 + GetDauer() - 1, s2, s2 + other.GetDauer() - 1)) return false;
  TVeranstaltung* v1 = GetVeranstaltung();
  TVeranstaltung* v2 = other.GetVeranstaltung();
  // Without an event on both sides there are no validity periods or week masks to compare, so
  // sharing the time is enough.
  if (!v1 || !v2) return true;
  return IsElementZeitraumOverlap(v1, v2) &&
         zeitlib::WochenUeberschneiden(Eigenschaft(), v1->Wochenmaske, v2->Wochenmaske);
}

TWochenMaske TTermin::GetWochenMaske() {
  TElement* e = GetElement();
  return e ? e->Wochenmaske : 0;
}

int32_t TTermin::GetWochenTyp() {
  TVeranstaltung* v = GetVeranstaltung();
  return v ? v->WochenTyp : WochenTyp;
}

std::string TTermin::GetWochenTypText() { return zeitlib::GetWochenTypBuchstabe(GetWochenTyp()); }

void TTermin::SetWochenNr(int32_t n) {
  WochenNr = 0;
  TVeranstaltung* v = GetVeranstaltung();
  // A number is kept for a week-related event or without any event; otherwise it stays 0, meaning
  // every week.
  if (!v || v->IsWochenbezogen()) WochenNr = n;
}

bool TTermin::IsForWoche(int32_t w) {
  TElement* e = GetElement();
  // A week-related event needs the exact week number, while other events decide by their own weeks
  // and ignore WochenNr.
  if (auto* v = dynamic_cast<TVeranstaltung*>(e))
    return v->IsWochenbezogen() ? w == WochenNr : v->IsInWoche(w);
  if (e) return !(WochenNr != 0 && w != WochenNr);
  return true;
}

bool TTermin::IsInWoche(int32_t w, int32_t tag) {
  if (w == 0) return true;
  if (!IsForWoche(w)) return false;
  TVeranstaltung* v = GetVeranstaltung();
  return v ? v->IsGueltigInWoche(w, tag) : true;
}

TElement* TTermin::GetElement() { return AlsElement(element_.GetNode()); }

void TTermin::SetElement(TElement* element) {
  // Both the old and the new owner are told. Only the link changes here; the owning lists are not
  // touched.
  if (TElement* old = GetElement()) old->TermineGeaendert();
  element_.SetNode(element);
  if (element) element->TermineGeaendert();
}

TVeranstaltung* TTermin::GetVeranstaltung() {
  TElement* e = GetElement();
  return e && e->IsVeranstaltung() ? static_cast<TVeranstaltung*>(e) : nullptr;
}

std::string TTermin::GetVeranstaltungText() {
  TVeranstaltung* v = GetVeranstaltung();
  return v ? v->GetText() : std::string();
}

TFach* TTermin::GetFach() {
  TVeranstaltung* v = GetVeranstaltung();
  return v ? v->GetFach() : nullptr;
}

std::string TTermin::GetAnzeigeText() {
  return GetFach() ? GetElement()->GetKlassenText() : std::string();
}

TBlock* TTermin::GetBlock() {
  TVeranstaltung* v = GetVeranstaltung();
  return v ? v->GetBlock() : nullptr;
}

int32_t TTermin::GetKlassenCount() {
  TVeranstaltung* v = GetVeranstaltung();
  return v ? v->GetKlassenCount() : 0;
}

TRaum* TTermin::GetRaum() { return raum_.GetNodeAs<TRaum>(); }

void TTermin::SetRaum(TRaum* raum) {
  // The element is told before the link changes, so during that call GetRaum still returns the
  // previous room.
  if (TElement* e = GetElement()) e->ChangeTerminRaum(raum, *this);
  raum_.SetNode(raum);
}

TLehrer* TTermin::GetLehrer() { return lehrer_.GetNodeAs<TLehrer>(); }

void TTermin::SetLehrer(TLehrer* lehrer) {
  if (TElement* e = GetElement()) e->ChangeTerminLehrer(lehrer, *this);
  lehrer_.SetNode(lehrer);
}

TBereich* TTermin::GetBereich() { return bereich_.GetNodeAs<TBereich>(); }

void TTermin::SetBereich(TBereich* bereich) { bereich_.SetNode(bereich); }

std::string TTermin::GetRaumKuerzel() { return GetKuerzelText(GetRaum()); }

std::string TTermin::GetLehrerKuerzel() { return GetKuerzelText(GetLehrer()); }

std::string TTermin::GetKursKuerzel() {
  TVeranstaltung* v = GetVeranstaltung();
  return v ? v->GetKursKuerzel() : std::string();
}

void TTermin::SetFlagBit(int bit, bool v) {
  const uint8_t mask = uint8_t(1u << bit);
  auto apply = [&](TTermin& t) { t.Flags = v ? (t.Flags | mask) : (t.Flags & ~mask); };
  // The appointment itself always changes; an unplaced one has no partners to match.
  apply(*this);
  TElement* owner = GetElement();
  if (!owner || !IsPlaced() || !owner->HasBlock()) return;
  for (TElement* partner : owner->BlockPartner()) {
    if (partner == owner) continue;
    // A partner's appointment matches on day, position, unit and week number. The flag is written
    // directly, not through SetFlagBit, so the change does not travel back through the block.
    if (TTermin* t = partner->FindTerminAt(GetTagPosition(), WochenNr)) apply(*t);
  }
}

// ---- TTermine ----

TTermine::TTermine(ObjectNet& net, TElement* element) : net_(&net), element_(element) {
  OnWriteItem = [](TWriter& writer, TTermin& t) { t.SaveToWriter(writer); };
}

TTermin* TTermine::Append() {
  auto t = std::make_unique<TTermin>(*net_, element_);
  // The raw pointer is taken before ownership moves into the list, so the caller must not delete
  // it.
  TTermin* raw = t.get();
  Add(std::move(t));
  return raw;
}

}  // namespace tessera
