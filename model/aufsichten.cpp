/*
 * Finds a teacher's supervision by comparing its slot times with the lesson times, and duplicates
 * an area's supervisions into another week. A copy is entered both in the teacher's own list and
 * in the area's set.
 */
#include "model/aufsichten.h"

#include "model/plan.h"

namespace tessera {

namespace {

// Slots count from 1. Both time lists must reach the slot, as each is read at slot - 1.
bool slotExists(const TEigenschaft& e, int slot) {
  return slot >= 1 && slot <= static_cast<int>(e.Aufsichtsbeginn.size()) &&
         slot <= static_cast<int>(e.Aufsichtsende.size());
}

TTermin* findOwn(TLehrer& teacher, const TTermin& like, int week) {
  for (TTermin* t : teacher.Termine)
    if (t->Tag == like.Tag && t->Position == like.Position && t->Einheit == like.Einheit &&
        t->WochenNr == week)
      return t;
  return nullptr;
}

}  // namespace

TTermin* FindAufsichtTermin(TLehrer* teacher, int day, int week, int position) {
  if (!teacher || position < 1) return nullptr;
  const TEigenschaft& e = teacher->GetPlan().Eigenschaft();
  for (TTermin* t : teacher->Termine) {
    if (t->Tag != day || (t->WochenNr != week && t->WochenNr != 0)) continue;
    if (!slotExists(e, t->Position)) continue;
    const int start = e.Aufsichtsbeginn[t->Position - 1];
    const int end = e.Aufsichtsende[t->Position - 1];
    // Position 1 has no lesson before it, so the slot must reach the first start. Later positions
    // need a slot running across the end of the preceding lesson: position 3 reads
    // GetPositionEnde(1), counted from 0.
    if (position == 1) {
      const int first = e.GetPositionStart(0);
      if (start < first && end >= first) return t;
    } else {
      const int before = e.GetPositionEnde(position - 2);
      if (before >= 0 && start <= before && end > before) return t;
    }
  }
  return nullptr;
}

void CopyBereichAufsichten(TBereich& area, int from, int to) {
  if (from == to) return;
  // The copies join the same set; only the supervisions there before are copied.
  const int count = area.AufsichtCount();
  for (int i = 0; i < count; ++i) {
    auto* a = dynamic_cast<TTermin*>(area.GetAufsicht(i));
    if (!a || a->WochenNr != from) continue;
    TLehrer* teacher = a->GetLehrer();
    // An appointment of the teacher with the same day, position and unit in the target week blocks
    // the copy.
    if (!teacher || findOwn(*teacher, *a, to)) continue;
    TTermin* copy = teacher->Termine.Append();
    copy->SetTagPosition(a->GetTagPosition());
    copy->SetDauerRec(TDauer{1, 0});
    copy->SetLehrer(teacher);
    copy->SetBereich(&area);
    copy->WochenNr = to;
    area.Aufsichten.Add(copy);
  }
}

}  // namespace tessera
