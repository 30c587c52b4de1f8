// The lock group of a master-data record's element set: course elements first, the lock
// elements that hold the record's blocked times last.
#include "model/plan.h"
#include "model/plandaten.h"

namespace tessera {

int32_t TPlanStammdatum::GetSperrungIndex() {
  const int32_t n = Elemente.Count();
  if (n == 0) return -1;
  for (int32_t i = n - 1; i >= 0; --i) {
    auto* e = dynamic_cast<TElement*>(Elemente.GetNode(i));
    if (!e || e->IstSperrung) continue;
    return i == n - 1 ? -1 : i + 1;
  }
  return 0;
}

int32_t TPlanStammdatum::VeranstaltungCount() {
  const int32_t locks = GetSperrungIndex();
  return locks >= 0 ? locks : Elemente.Count();
}

TSperrung* TPlanStammdatum::GetSperrung() {
  const int32_t locks = GetSperrungIndex();
  if (locks >= 0) {
    if (auto* s = dynamic_cast<TSperrung*>(Elemente.GetNode(locks))) return s;
  }
  TSperrung* s = GetPlan().Elementliste().AddSperrung();
  // Assigning the record links the lock at the end of the set, which starts the group.
  if (auto* k = dynamic_cast<TKlasse*>(this))
    s->AddKlasse(k);
  else if (auto* l = dynamic_cast<TLehrer*>(this))
    s->SetLehrer(l);
  else if (auto* r = dynamic_cast<TRaum*>(this))
    s->SetRaum(r);
  else if (auto* f = dynamic_cast<TFach*>(this))
    s->SetFach(f);
  else
    Elemente.Add(s);
  return s;
}

void TPlanStammdatum::UnlinkLeereSperrung() {
  const int32_t locks = GetSperrungIndex();
  if (locks < 0) return;
  auto* s = dynamic_cast<TSperrung*>(Elemente.GetNode(locks));
  if (s && s->GetTerminCount() == 0) Elemente.Delete(locks);
}

}  // namespace tessera
