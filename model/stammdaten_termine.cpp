// What a master-data record finds through its element set: appointments at a slot, its
// courses, and where a course copy goes.
#include "model/elementknoten.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

TElement* elementAt(TNodeLinkSet& set, int32_t i) { return AlsElement(set.GetNode(i)); }

TVeranstaltung* kursAt(TNodeLinkSet& set, int32_t i) {
  return dynamic_cast<TVeranstaltung*>(set.GetNode(i));
}

}  // namespace

// Finds the last position in the set held by a course of the given block, by a course of the
// element's own block or by the element itself. With such courses at 2 and 4 the result is 4. An
// element without a block, or null, falls back to its plain index.
int32_t TPlanStammdatum::IndexOfBlockElement(TBlock* block, TElement* element) {
  TBlock* own = element ? element->GetBlock() : nullptr;
  if (!own) return IndexOfElement(element);
  for (int32_t i = Elemente.Count() - 1; i >= 0; --i) {
    TVeranstaltung* q = kursAt(Elemente, i);
    // Locks and other nodes that are no courses are passed over.
    if (!q) continue;
    if ((block && q->GetBlock() == block) || q->GetBlock() == own || q == element) return i;
  }
  return -1;
}

bool TPlanStammdatum::FindTermin(const TTagPosition& slot, int32_t woche, bool exact,
                                 TTermin*& termin) {
  // The day test comes first and spares the full search in elements without an appointment that
  // day. The first hit ends the scan, so set order decides between overlapping appointments.
  for (int32_t i = 0; i < Elemente.Count(); ++i)
    if (TElement* e = elementAt(Elemente, i); e && e->HasTerminAmTag(slot.Tag))
      if ((termin = e->FindTermin(slot, woche, exact, this))) return true;
  // Needed because a failed search in the loop has already overwritten termin.
  termin = nullptr;
  return false;
}

bool TPlanStammdatum::CollectTermine(int32_t tag, int32_t einheit, int32_t woche, bool exact,
                                     TKlasse* filter, std::vector<TTermin*>& list) {
  // Position and unit start at 0 and are filled from the unit count by the next call, which needs
  // the plan's time settings. The day is narrowed to 8 bits.
  TTagPosition slot{uint8_t(tag), 0, 0};
  zeitlib::EinheitenToPositionCeil(GetPlan().Eigenschaft(), einheit, slot.Position, slot.Einheit);
  bool found = false;
  for (int32_t i = 0; i < Elemente.Count(); ++i) {
    TElement* e = elementAt(Elemente, i);
    if (!e || !e->HasTerminAmTag(slot.Tag)) continue;
    // With a class filter, locks are dropped along with the elements the class does not take part
    // in; without one, locks stay in the result.
    if (filter && (e->IstSperrung || e->IndexOfKlasse(filter) < 0)) continue;
    if (TTermin* t = e->FindTermin(slot, woche, exact, this)) {
      // Appends without clearing, so a caller can gather several records in one list; GetTermine
      // is the variant that starts empty. An element adds at most one appointment.
      list.push_back(t);
      found = true;
    }
  }
  return found;
}

bool TPlanStammdatum::GetTermine(int32_t tag, int32_t einheit, int32_t woche, bool exact,
                                 TKlasse* filter, std::vector<TTermin*>& list) {
  list.clear();
  return CollectTermine(tag, einheit, woche, exact, filter, list);
}

TTermin* TPlanStammdatum::FindVeranstaltungsTermin(int32_t tag, int32_t einheit) {
  std::vector<TTermin*> list;
  // Collects everything at the slot first, because FindTermin would stop at the first hit, which
  // may be a lock.
  GetTermine(tag, einheit, 0, false, nullptr, list);
  for (TTermin* t : list)
    if (t->GetVeranstaltung()) return t;
  return nullptr;
}

TVeranstaltung* TPlanStammdatum::FindKurs(TFach* fach, int32_t kursnummer,
                                          TSchluesselEintrag* unterrichtsart) {
  // Courses stand before the lock group, so the search can end where that group starts.
  const int32_t n = VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i)
    if (TVeranstaltung* v = kursAt(Elemente, i); v && v->GetFach() == fach &&
                                                v->Kursnummer == kursnummer &&
                                                v->GetUnterrichtsart() == unterrichtsart)
      return v;
  return nullptr;
}

// Ignores course number and lesson kind, so it returns the first course of the subject in set
// order.
TVeranstaltung* TPlanStammdatum::FindVeranstaltungByFach(TFach* fach) {
  const int32_t n = VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i)
    if (TVeranstaltung* v = kursAt(Elemente, i); v && v->GetFach() == fach) return v;
  return nullptr;
}

int32_t TPlanStammdatum::CountGleicheVorher(int32_t index) {
  // An index outside the courses, including one in the lock group, counts as having no
  // predecessors.
  if (index < 0 || index >= VeranstaltungCount()) return 0;
  TVeranstaltung* v = kursAt(Elemente, index);
  if (!v) return 0;
  // With the same designation at 0, 2 and 5, index 5 gives 2 and index 0 gives 0. The text is
  // fetched once, outside the loop.
  const std::string text = v->GetKursBezeichnung();
  int32_t n = 0;
  for (int32_t i = 0; i < index; ++i)
    if (TVeranstaltung* q = kursAt(Elemente, i); q && q->GetKursBezeichnung() == text) ++n;
  return n;
}

int32_t TPlanStammdatum::CountVeranstaltungenByKursart(int32_t kursart) {
  const int32_t n = VeranstaltungCount();
  int32_t count = 0;
  // Compares the numeric code of the lesson kind, not the directory entry as FindKurs does.
  for (int32_t i = 0; i < n; ++i)
    if (TVeranstaltung* v = kursAt(Elemente, i); v && v->GetUnterrichtsartCode() == kursart)
      ++count;
  return count;
}

}  // namespace tessera
