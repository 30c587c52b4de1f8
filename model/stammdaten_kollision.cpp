// The collision searches of a master-data record and of an element: which appointment keeps a
// placement from a record's timetable.
#include <algorithm>
#include <array>
#include <unordered_map>

#include "model/elementhilfen.h"
#include "model/elementknoten.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/terminslot.h"
#include "model/zeitlib.h"

namespace tessera {

// A record's elements by the days their appointments are on, so that a collision search looks
// at the elements of the placement's day only rather than at all of the record's. It holds
// every element of the set that has had an appointment on a day since it was made (an element
// that left the day stays listed, and the search asks it again); the set's change count and
// the net's mass frees say when it is made anew. An element whose days change tells it
// (TElement::TermineGeaendert), and the record tells it of an element it links.
struct TElementTagIndex {
  static constexpr int Tage = 64;  // as HasTerminAmTag: days from 63 share the last
  uint64_t Stand = 0;              // the set's change count it follows
  uint64_t FreiStand = 0;          // the net's mass frees it follows
  bool Unsicher = false;           // a link that does not resolve to an element: no index
  std::array<std::vector<TElement*>, Tage> ProTag;
  std::unordered_map<const TElement*, uint64_t> Bekannt;  // the days each element is listed on
  std::vector<TElement*> Geaendert;                       // elements whose days changed since
};

namespace {

// Whether any appointment of the element meets the slot: only such an element can collide,
// and the test reads no link.
bool hatTerminImSlot(TElement& x, const TSlotEinheiten& slot) {
  if (!x.HasTerminAmTag(slot.Tag)) return false;
  for (const TTermin* a : x.Termine)
    if (TrifftSlot(*a, slot)) return true;
  return false;
}

// The days of the element's appointments, one bit each as HasTerminAmTag has them; the
// unplaced ones (day 0) are left out, as no placement is asked for them here.
uint64_t tagMaske(const TElement& x) {
  uint64_t m = 0;
  for (const TTermin* t : x.Termine)
    if (t->Tag > 0) m |= uint64_t{1} << std::min<int>(t->Tag, TElementTagIndex::Tage - 1);
  return m;
}

void eintragen(TElementTagIndex& index, TElement* x) {
  uint64_t& bekannt = index.Bekannt[x];
  const uint64_t neu = tagMaske(*x) & ~bekannt;
  if (!neu) return;
  bekannt |= neu;
  for (int t = 1; t < TElementTagIndex::Tage; ++t)
    if (neu >> t & 1) index.ProTag[size_t(t)].push_back(x);
}

// The bit of a placement's day; 0 for an unplaced one.
int tagBit(int tag) { return std::min(tag, TElementTagIndex::Tage - 1); }

}  // namespace

void TElement::TermineGeaendert() {
  ++tageStand_;
  for (auto& w : tagIndexe_)
    if (auto index = w.lock(); index && !index->Unsicher) {
      // An index asked seldom while its elements change often is made anew when next asked.
      if (index->Geaendert.size() > 1024 + 2 * index->Bekannt.size()) {
        index->Stand = ~uint64_t{0};
        index->Geaendert.clear();
      } else {
        index->Geaendert.push_back(this);
      }
    }
}

void TElement::meldeTagIndex(const std::shared_ptr<TElementTagIndex>& index) {
  std::erase_if(tagIndexe_, [](const std::weak_ptr<TElementTagIndex>& w) { return w.expired(); });
  tagIndexe_.push_back(index);
}

namespace kollision_testing {
bool OhneTagIndex = false;
}  // namespace kollision_testing

TElementTagIndex* TPlanStammdatum::tagIndex() {
  if (kollision_testing::OhneTagIndex) return nullptr;
  ObjectNet& net = Net();
  // While nodes are freed en masse the set's links resolve to nothing: the plain scan says so.
  if (net.BulkFree() || net.NoResolve() || net.TearingDown()) return nullptr;
  TElementTagIndex* index = tagIndex_.get();
  if (!index || index->Stand != Elemente.Changes() || index->FreiStand != net.FreiStand()) {
    // Made anew: the elements listed in the old one forget it.
    tagIndex_ = std::make_shared<TElementTagIndex>();
    index = tagIndex_.get();
    index->Stand = Elemente.Changes();
    index->FreiStand = net.FreiStand();
    for (int32_t i = 0; i < Elemente.Count() && !index->Unsicher; ++i) {
      TElement* x = AlsElement(Elemente.GetNode(i));
      if (!x) {
        index->Unsicher = true;
        break;
      }
      if (index->Bekannt.contains(x)) continue;
      x->meldeTagIndex(tagIndex_);
      index->Bekannt[x] = 0;
      eintragen(*index, x);
    }
    if (index->Unsicher) {
      index->ProTag = {};
      index->Bekannt.clear();
    }
  }
  if (index->Unsicher) return nullptr;
  // The set is as it was: every element that told of a change is still in it.
  std::vector<TElement*> geaendert;
  geaendert.swap(index->Geaendert);
  for (TElement* x : geaendert) eintragen(*index, x);
  return index;
}

void TPlanStammdatum::tagIndexAnfuegen(TNode* element, uint64_t vorher) {
  TElementTagIndex* index = tagIndex_.get();
  if (!index || index->Unsicher || index->Stand != vorher || Elemente.Changes() != vorher + 1)
    return;
  index->Stand = Elemente.Changes();
  TElement* x = AlsElement(element);
  if (!x) {
    index->Unsicher = true;
    return;
  }
  if (index->Bekannt.contains(x)) return;
  x->meldeTagIndex(tagIndex_);
  index->Bekannt[x] = 0;
  eintragen(*index, x);
}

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
  // The appointment of x that keeps the placement, if any.
  auto kollision = [&](TElement* x) -> TTermin* {
    if (!x || (x->IsVeranstaltung() && !kurseZaehlen) || !hatTerminImSlot(*x, einheiten))
      return nullptr;
    if (!x->IsVeranstaltung()) return x->FindKlassenKollision(slot, record, week, nullptr);
    auto* v = static_cast<TVeranstaltung*>(x);
    if (skipOwnBlock && ownBlock && v->GetBlock() == ownBlock) return nullptr;
    if (ownerIsKlasse && element && slot.WochenTyp != -1 && v->WochenTyp != -1 &&
        slot.WochenTyp != v->WochenTyp)
      return nullptr;
    const Plan& plan = v->GetPlan();
    if (!zeitlib::WochenUeberschneiden(plan.Eigenschaft(), v->Wochenmaske, week) &&
        !v->IsWochenbezogen())
      return nullptr;
    if (!IsElementZeitraumOverlap(element, v)) return nullptr;
    return v->FindKlassenKollision(slot, byRecord, week, except);
  };
  // The first collision from the set's last link on.
  auto ausDemSatz = [&](auto&& zaehlt) {
    for (int32_t i = record->Elemente.Count() - 1; i >= 0; --i) {
      TElement* x = AlsElement(record->Elemente.GetNode(i));
      if (!zaehlt(x)) continue;
      if ((termin = kollision(x))) return true;
    }
    return false;
  };
  TElementTagIndex* index = slot.Tag > 0 ? record->tagIndex() : nullptr;
  if (!index) return ausDemSatz([](TElement*) { return true; });
  // Only the elements of the placement's day can collide. Where more than one does, the set's
  // order says which of them the search meets first.
  std::vector<TElement*> treffend;
  TTermin* erster = nullptr;
  for (TElement* x : index->ProTag[size_t(tagBit(slot.Tag))])
    if (TTermin* t = kollision(x)) {
      if (treffend.empty()) erster = t;
      treffend.push_back(x);
    }
  if (treffend.empty()) return false;
  if (treffend.size() == 1) {
    termin = erster;
    return true;
  }
  return ausDemSatz([&](TElement* x) {
    return std::find(treffend.begin(), treffend.end(), x) != treffend.end();
  });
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
