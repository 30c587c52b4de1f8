// Plan elements: weeks, classes, the back-reference upkeep of their master-data links, and
// placing and clearing of their appointments.
#include <algorithm>

#include "model/eigenschaften.h"
#include "model/elementhilfen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// The template yields the linked node as a T*; the getters below pass a null result on, so their
// callers must allow for it.
template <class T>
T* as(TNodeLink& link) {
  return link.GetNodeAs<T>();
}

// Turns a position and a unit into one running unit number, so that starts and lengths can be
// compared. With EinheitenProStd 4, position 2 unit 1 becomes 2*4+1 = 9. The lower bound of 1
// keeps positions distinct when the setting is 0 or negative.
int32_t unitOf(const TEigenschaft& e, int32_t position, int32_t einheit) {
  return position * std::max(e.EinheitenProStd, 1) + einheit;
}

}  // namespace

// ---- TElement ----

TElement::TElement(ObjectNet& net, bool sperrung)
    : TNode(net),
      IstSperrung(sperrung ? 1 : 0),
      Termine(net, this),
      fach_(net),
      klassen_(net),
      lehrer_(net),
      raum_(net),
      periode_(net),
      block_(net) {}

// While the net frees everything at once, the block may already be gone, so it must not be
// touched. Otherwise the block has to drop its pointer to this element here.
TElement::~TElement() {
  if (Net().BulkFree()) return;
  if (TBlock* b = GetBlock()) b->RemoveVeranstaltung(this);
}

Plan& TElement::GetPlan() const {
  Plan* plan = Net().GetPlan();
  if (!plan) throw EListError("Planelemente gehören zu einem Plan.");
  return *plan;
}

const TEigenschaft& TElement::Eigenschaft() const { return GetPlan().Eigenschaft(); }

// Removes the back-reference without asking whether another link still needs it; that check is the
// caller's duty.
void TElement::leave(TPlanStammdatum* record) {
  if (record) record->RemoveElement(this);
}

// The Contains test keeps the element at most once in a record's set, however many of its links or
// appointments name that record.
void TElement::join(TPlanStammdatum* record) {
  if (record && !record->Elemente.Contains(this)) record->AddElement(this);
}

// Weeks.

bool TElement::IsInWoche(int32_t w) const {
  if (w == 0) return true;
  return Eigenschaft().IsWocheAktiv(w) && zeitlib::IsWocheInMaske(w, Wochenmaske);
}

// A week that is not active in the plan is ignored without an error, and its bit in the mask stays
// as it was.
void TElement::SetWocheAktiv(int32_t w, bool aktiv) {
  if (Eigenschaft().IsWocheAktiv(w)) zeitlib::SetWochenBit(w, aktiv, Wochenmaske);
}

std::string TElement::GetWochenText() const {
  return zeitlib::WochenMaskeToText(Eigenschaft(), 0, Wochenmaske);
}

std::string TElement::GetWochenTypText() const {
  return WochenTyp == 0 ? std::string() : zeitlib::GetWochenTypBuchstabe(WochenTyp);
}

// Asks the appointments only; the element's own WochenTyp plays no part, and without appointments
// the answer is false.
bool TElement::HasWochenTyp(int32_t k) {
  for (TTermin* t : Termine)
    if (t->GetWochenTyp() == k) return true;
  return false;
}

// Classes.

TKlasse* TElement::GetKlasse(int32_t i) {
  return i >= 0 && i < klassen_.Count() ? klassen_.GetNodeAs<TKlasse>(i) : nullptr;
}

int32_t TElement::IndexOfKlasse(TKlasse* k) { return klassen_.IndexOf(k); }

// Links that give no class are skipped, so two elements with an unresolved class each do not count
// as sharing one.
bool TElement::HasGemeinsameKlasse(TElement& other) {
  for (int32_t i = 0; i < klassen_.Count(); ++i) {
    TKlasse* k = GetKlasse(i);
    if (k && other.IndexOfKlasse(k) >= 0) return true;
  }
  return false;
}

void TElement::AddKlasse(TKlasse* k) {
  if (!k) return;
  join(k);
  klassen_.Add(k);
}

// The class is fetched before the link is deleted, because afterwards the index names the next
// one. GetKlasse checks the range itself, so the early fetch does no harm. With classes A, B, A,
// deleting index 0 keeps the element in A's set; deleting the other A removes it.
void TElement::DeleteKlasse(int32_t i) {
  TKlasse* k = GetKlasse(i);
  if (i < 0 || i >= klassen_.Count()) return;
  klassen_.Delete(i);
  // A class listed twice keeps the element until its last link goes.
  if (k && IndexOfKlasse(k) < 0) leave(k);
}

std::string TElement::GetKlassenText() {
  std::string out;
  for (int32_t i = 0; i < klassen_.Count(); ++i) {
    if (i > 0) out += ',';
    out += GetKuerzelText(GetKlasse(i));
  }
  return out;
}

// The comma is written even where a link gives no class, so the places in the text still match the
// indices: A, nothing, C gives "A,,C" in form.
std::string TElement::GetKlassenNamen() {
  std::string out;
  for (int32_t i = 0; i < klassen_.Count(); ++i) {
    if (i > 0) out += ',';
    if (TKlasse* k = GetKlasse(i)) out += k->GetLangname();
  }
  return out;
}

// Subject, teacher, room, period, block.

TFach* TElement::GetFach() { return as<TFach>(fach_); }

void TElement::SetFach(TFach* f) {
  TFach* old = GetFach();
  if (old == f) return;
  leave(old);
  fach_.SetNode(f);
  join(f);
}

TLehrer* TElement::GetLehrer() { return as<TLehrer>(lehrer_); }

// The old teacher keeps the element as long as one of its appointments is still theirs. If A is
// the default and also teaches one appointment, a change to B leaves the element in the sets of
// both.
void TElement::SetLehrer(TLehrer* t) {
  TLehrer* old = GetLehrer();
  if (old == t) return;
  if (old && !HasTerminMitLehrer(old, nullptr)) leave(old);
  lehrer_.SetNode(t);
  join(t);
}

TRaum* TElement::GetRaum() { return as<TRaum>(raum_); }

// Follows the same rule as SetLehrer. Only the default link changes here; rooms already held by
// appointments stay.
void TElement::SetRaum(TRaum* r) {
  TRaum* old = GetRaum();
  if (old == r) return;
  if (old && !HasTerminMitRaum(old, nullptr)) leave(old);
  raum_.SetNode(r);
  join(r);
}

// Must run while the appointment still holds its old room: once its link is changed, old equals r
// and no set is updated. The appointment itself is left out of the search, as it is about to give
// the room up. The new room also becomes the element's default.
void TElement::ChangeTerminRaum(TRaum* r, TTermin& termin) {
  TRaum* old = termin.GetRaum();
  if (old == r) return;
  if (old && !HasTerminMitRaum(old, &termin)) leave(old);
  SetRaum(r);
  // SetRaum returns early when r is the default already, so the membership is ensured here once
  // more.
  join(r);
}

void TElement::ChangeTerminLehrer(TLehrer* t, TTermin& termin) {
  TLehrer* old = termin.GetLehrer();
  if (old == t) return;
  if (old && !HasTerminMitLehrer(old, &termin)) leave(old);
  SetLehrer(t);
  join(t);
}

// With a null exception every appointment is looked at. A null room would match appointments
// without a room, so callers test the room first.
bool TElement::HasTerminMitRaum(TRaum* r, const TTermin* except) {
  for (TTermin* t : Termine)
    if (t != except && t->GetRaum() == r) return true;
  return false;
}

bool TElement::HasTerminMitLehrer(TLehrer* l, const TTermin* except) {
  for (TTermin* t : Termine)
    if (t != except && t->GetLehrer() == l) return true;
  return false;
}

TPeriode* TElement::GetPeriode() { return as<TPeriode>(periode_); }

// The comparison has to come before the link is set. Only a real change of period replaces the
// week mask, and only while nothing is placed, so that placed appointments keep their weeks.
// Without a period the mask becomes 0.
void TElement::SetPeriode(TPeriode* p) {
  if (p != GetPeriode() && IsUnplaced()) Wochenmaske = p ? p->Wochen : 0;
  periode_.SetNode(p);
}

std::string TElement::GetPeriodeKuerzel() { return GetKuerzelText(GetPeriode()); }

TBlock* TElement::GetBlock() { return as<TBlock>(block_); }

// The element's own link is not written here; the work is handed to the block's add and remove
// methods.
void TElement::SetBlock(TBlock* b) {
  TBlock* old = GetBlock();
  if (old == b) return;
  if (b) {
    b->AddVeranstaltung(this);
    // The members take the newcomer's pattern of appointment lengths.
    if (IsVeranstaltung()) SetElementDauerText(this, GetDauerText(this));
  } else {
    // The old block cannot be null here: b is null and the two differ.
    old->RemoveVeranstaltung(this);
  }
}

std::string TElement::GetBlockName() {
  TBlock* b = GetBlock();
  return b ? b->GetName() : std::string();
}

std::string TElement::GetBlockVollname() {
  TBlock* b = GetBlock();
  return b ? b->GetBezeichnung() : std::string();
}

std::string TElement::GetLehrerKuerzel() { return GetKuerzelText(GetLehrer()); }

std::string TElement::GetRaumKuerzel() { return GetKuerzelText(GetRaum()); }

// Without a block the result is the element alone, so callers run the same loop for single
// elements and for blocks.
std::vector<TElement*> TElement::BlockPartner() {
  std::vector<TElement*> out;
  TBlock* b = GetBlock();
  if (!b) {
    out.push_back(this);
    return out;
  }
  for (int32_t i = 0; i < b->VeranstaltungCount(); ++i)
    if (TElement* e = b->GetVeranstaltung(i)) out.push_back(e);
  return out;
}

// Appointments.

bool TElement::HasTerminAmTag(uint8_t tag) const {
  constexpr uint8_t letzter = 63;
  // The set of days is kept as 64 bits and rebuilt only when the list's change counter or
  // tageStand_ has moved on. Code that changes an appointment's day without advancing tageStand_
  // would leave an outdated answer.
  if (tageListe_ != Termine.Changes() || tageGemacht_ != tageStand_) {
    tage_ = 0;
    // Days above 63 share the last bit, here and in the query below, because a shift by 64 or more
    // is undefined.
    for (const TTermin* t : Termine) tage_ |= uint64_t{1} << std::min(t->Tag, letzter);
    tageListe_ = Termine.Changes();
    tageGemacht_ = tageStand_;
  }
  return (tage_ >> std::min(tag, letzter)) & 1;
}

TTermin* TElement::GetTermin(int32_t i) const {
  return i >= 0 && i < Termine.Count() ? Termine[i] : nullptr;
}

int32_t TElement::GetGesetzteDauer() const {
  int32_t sum = 0;
  for (TTermin* t : Termine)
    if (t->IsPlaced()) sum += t->GetDauer();
  return sum;
}

// Counts placed and unplaced appointments alike; GetGesetzteDauer counts the placed ones only.
int32_t TElement::GetGesamtDauer() const {
  int32_t sum = 0;
  for (TTermin* t : Termine) sum += t->GetDauer();
  return sum;
}

// True for an element without appointments as well, which lets SetPeriode set the mask of a new
// element.
bool TElement::IsUnplaced() const {
  return std::none_of(Termine.begin(), Termine.end(), [](TTermin* t) { return t->IsPlaced(); });
}

TTermin* TElement::FindUnplacedTermin() const {
  for (TTermin* t : Termine)
    if (t->IsUnplaced()) return t;
  return nullptr;
}

TTermin* TElement::AddTermin(const TDauer& d) {
  TTermin* t = Termine.Append();
  t->Dauer = d;
  // The element is in the sets of its own teacher and room already.
  t->LehrerLink().SetNode(GetLehrer());
  t->RaumLink().SetNode(GetRaum());
  return t;
}

// Teacher and room come from the caller and can differ from the element's defaults, so they go
// through the appointment's setters and not straight into its links as in AddTermin.
TTermin* TElement::AddTerminAt(const TTagPosition& pos, const TDauer& d, bool pinned,
                               TRaum* room, TLehrer* teacher) {
  TTermin* t = Termine.Append();
  t->SetTagPosition(pos);
  t->Dauer = d;
  t->SetLehrer(teacher);
  t->SetRaum(room);
  t->SetFixiert(pinned);
  return t;
}

// An appointment of another element is not found and is left alone. A found one is freed by its
// list, so the pointer must not be used afterwards.
void TElement::DeleteTermin(TTermin* t) {
  int i = Termine.IndexOf(t);
  if (i >= 0) Termine.Delete(i);
}

void TElement::ClearTermine() { Termine.FreeAll(); }

// The appointments stay in the list and lose only their place; pinned ones keep it unless all is
// set.
void TElement::ClearPositions(bool all) {
  for (TTermin* t : Termine)
    if (all || !t->IsFixiert()) t->ClearPosition();
}

// Picks the longest unplaced appointment up to maxLen, where 0 means no limit. Of lengths 1, 2, 2,
// 3 with limit 2 it takes the first 2, since only a greater length replaces the best. Starting at
// -1 lets a length of 0 qualify.
TTermin* TElement::FindUnplacedTerminBis(const TTermin* except, int32_t maxLen) const {
  TTermin* best = nullptr;
  int32_t bestLen = -1;
  for (TTermin* t : Termine) {
    if (t == except || t->IsPlaced()) continue;
    int32_t len = t->GetDauer();
    if (maxLen != 0 && len > maxLen) continue;
    if (len > bestLen) {
      best = t;
      bestLen = len;
    }
  }
  return best;
}

TTermin* TElement::FindTermin(const TTagPosition& pos, int32_t w, bool exact,
                              TPlanStammdatum* filter) {
  const TEigenschaft& e = Eigenschaft();
  const int32_t at = unitOf(e, pos.Position, pos.Einheit);
  // The filter is a teacher or a room; null or any other kind of record leaves both pointers null
  // and filters nothing.
  TLehrer* byTeacher = dynamic_cast<TLehrer*>(filter);
  TRaum* byRoom = byTeacher ? nullptr : dynamic_cast<TRaum*>(filter);
  for (TTermin* t : Termine) {
    if (t->Tag != pos.Tag || !t->IsInWoche(w, pos.Tag)) continue;
    if (exact) {
      if (t->Position != pos.Position || t->Einheit != pos.Einheit) continue;
    } else {
      const int32_t start = unitOf(e, t->Position, t->Einheit);
      // The end is exclusive. With 4 units per position, an appointment at position 2 unit 0 of
      // length 6 covers units 8 to 13: position 3 unit 1 (13) hits it, position 3 unit 2 (14) does
      // not.
      if (at < start || at >= start + t->GetDauer()) continue;
    }
    // The filter applies to course events only; a lock matches whatever teacher or room is asked
    // for.
    if (IsVeranstaltung()) {
      if (byTeacher && t->GetLehrer() != byTeacher) continue;
      if (byRoom && t->GetRaum() != byRoom) continue;
    }
    return t;
  }
  return nullptr;
}

namespace {

// Places an appointment without a room. The element keeps its default room: only the
// appointment's own room goes, with its back-reference when nothing else uses it.
void clearTerminRaum(TElement& element, TTermin& t) {
  TRaum* old = t.GetRaum();
  if (!old) return;
  // The link goes first, so that the search below no longer counts this appointment as a user of
  // the room.
  t.RaumLink().SetNode(nullptr);
  if (old != element.GetRaum() && !element.HasTerminMitRaum(old, nullptr)) {
    auto* record = static_cast<TPlanStammdatum*>(old);
    record->RemoveElement(&element);
  }
}

TTagPosition startOf(const TTerminPosition& p) { return {p.Tag, p.Position, p.Einheit}; }

}  // namespace

// Works in two ways. A filled set is moved as it stands: every appointment in it gets the new
// start, while week, teacher and room remain. With an empty or null set, each block partner
// contributes its longest unplaced appointment that fits the length.
TTermin* TElement::PlaceTermin(const TTerminPosition& placement, std::vector<TTermin*>* set,
                               bool ohneRaum) {
  if (set && !set->empty()) {
    // The set may name appointments freed since; only those still held by an element of
    // the block are touched, found by identity without reading through the pointer.
    std::vector<TElement*> partners = BlockPartner();
    auto held = [&](const TTermin* t) {
      for (TElement* e : partners)
        if (e->Termine.IndexOf(t) >= 0) return true;
      return false;
    };
    TTermin* last = nullptr;
    for (TTermin* t : *set) {
      if (!held(t)) continue;
      t->SetTagPosition(startOf(placement));
      last = t;
    }
    return last;
  }
  TTermin* result = nullptr;
  for (TElement* e : BlockPartner()) {
    TTermin* t = e->FindUnplacedTerminBis(nullptr, placement.Dauer);
    if (!t) continue;
    // The chosen appointments are noted, so a later call with the same set moves exactly these
    // again.
    if (set) set->push_back(t);
    t->SetTagPosition(startOf(placement));
    t->SetWochenNr(placement.WochenNr);
    t->SetLehrer(e->GetLehrer());
    if (ohneRaum)
      clearTerminRaum(*e, *t);
    else
      t->SetRaum(e->GetRaum());
    if (e == this) result = t;
  }
  // For a member of a block the result is null even when appointments were placed; the set tells
  // which ones.
  return HasBlock() ? nullptr : result;
}

void TElement::ClearTermineAt(const TTerminPosition& placement, bool unpin,
                              std::vector<TTermin*>& set, bool takeRoom) {
  // Unplaced appointments are not "at" a slot; clearing them would never end.
  if (placement.Tag == 0) return;
  for (TElement* e : BlockPartner()) {
    // Several appointments can cover the same slot. The loop ends because a cleared appointment is
    // no longer found there.
    while (TTermin* t = e->FindTerminAt(startOf(placement), placement.WochenNr)) {
      t->ClearPosition();
      if (unpin) t->Flags &= uint8_t(~TTermin::FlagFixiert);
      // The freed room becomes the default, which PlaceTermin hands out when it chooses the
      // appointments itself.
      if (takeRoom && t->GetRaum()) e->SetRaum(t->GetRaum());
      set.push_back(t);
    }
  }
}

// ---- TElementliste ----

TElementliste::TElementliste(ObjectNet& net) : net_(&net) {}

// The scope must be alive while the elements die, so they are freed in this body and not later by
// the base class. Their destructors then skip the blocks.
TElementliste::~TElementliste() {
  BulkFreeScope bulk(*net_);
  FreeAll();
}

// Any kind other than 1 gives a course event, so a caller with outside data has to check the kind
// first.
TElement* TElementliste::AddElement(int32_t kind) {
  if (kind == 1) return AddSperrung();
  return AddVeranstaltung();
}

// The raw pointer is taken before the move empties v; the list owns the event from then on.
TVeranstaltung* TElementliste::AddVeranstaltung() {
  auto v = std::make_unique<TVeranstaltung>(*net_);
  TVeranstaltung* raw = v.get();
  Add(std::move(v));
  return raw;
}

TSperrung* TElementliste::AddSperrung() {
  auto s = std::make_unique<TSperrung>(*net_);
  TSperrung* raw = s.get();
  Add(std::move(s));
  return raw;
}

TVeranstaltung* TElementliste::FindByNr(const std::string& text) const {
  for (TElement* e : *this)
    if (auto* v = dynamic_cast<TVeranstaltung*>(e); v && v->NummerText == text) return v;
  return nullptr;
}

}  // namespace tessera
