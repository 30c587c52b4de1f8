// The course elements of a block.
#include <algorithm>

#include "model/plan.h"
#include "model/plandaten.h"

namespace tessera {

void TBlock::AddVeranstaltung(TElement* element) { InsertVeranstaltung(VeranstaltungCount(), element); }

void TBlock::InsertVeranstaltung(int32_t index, TElement* element) {
  // An element already in this block keeps its place; inserting it again does not move it.
  if (!element || element->GetBlock() == this) return;
  // Releases the element from its former block before the new link is set.
  element->SetBlock(nullptr);
  element->BlockLink().SetNode(this);
  Elemente.Insert(index, element);
}

void TBlock::RemoveVeranstaltung(TElement* element) {
  if (!element || element->GetBlock() != this) return;
  Elemente.Remove(element);
  element->BlockLink().SetNode(nullptr);
}

void TBlock::ClearVeranstaltungen() {
  // RemoveVeranstaltung ignores an element whose link names another block, so such a member is
  // deleted by index; otherwise the loop would never end.
  while (VeranstaltungCount() > 0) {
    auto* e = dynamic_cast<TElement*>(Elemente.GetNode(0));
    if (e && e->GetBlock() == this)
      RemoveVeranstaltung(e);
    else
      Elemente.Delete(0);  // a member that is gone or names another block
  }
}

TVeranstaltung* TBlock::GetVeranstaltung(int32_t index) {
  return Elemente.GetNodeAs<TVeranstaltung>(index);
}

int32_t TBlock::CalcMaxDauer() {
  // Starts from the stored value: with MaxDauer 6 and members of at most 4, the result stays 6.
  for (int32_t i = 0; i < VeranstaltungCount(); ++i)
    if (TVeranstaltung* v = GetVeranstaltung(i)) MaxDauer = std::max(MaxDauer, v->GetWochenDauer());
  return MaxDauer;
}

// Missing members are passed over, and an empty block counts as unplaced.
bool TBlock::IsUngesetzt() {
  for (int32_t i = 0; i < VeranstaltungCount(); ++i)
    if (TVeranstaltung* v = GetVeranstaltung(i); v && !v->IsUnplaced()) return false;
  return true;
}

}  // namespace tessera
