// The repair's re-placing of appointments: each placed appointment of a lesson goes back to
// its slot only when nothing else holds that slot.
#include "model/planreparatur.h"

#include <gtest/gtest.h>

#include "elementfixture.h"

namespace tessera {

using elementtest::Fixture;

namespace {

struct Slot {
  int tag, pos;
};

bool placedAt(TTermin* t, Slot s) { return t->IsPlaced() && t->Tag == s.tag && t->Position == s.pos; }

}  // namespace

TEST(PlanRepairReplacing, ConflictFreeAppointmentsGoBackConflictingOnesStayUnplaced) {
  Fixture f;
  // Teacher MUE booked twice on Monday 1, class 5b twice on Tuesday 2 (overlapping by one
  // position), room 102 twice on Wednesday 4; everything else is free.
  TVeranstaltung* ma = f.course(f.m, f.k5a, f.mue, f.r101);
  TTermin* maMo1 = f.placed(ma, 1, 1);
  TTermin* maMo2 = f.placed(ma, 1, 2);
  TVeranstaltung* de = f.course(f.d, f.k5b, f.mue, f.r102);
  TTermin* deMo1 = f.placed(de, 1, 1);
  TTermin* deDi1 = f.placed(de, 2, 1, 2);
  TVeranstaltung* mb = f.course(f.m, f.k5b, f.sch, f.r101);
  TTermin* mbDi2 = f.placed(mb, 2, 2);
  TTermin* mbMi4 = f.placed(mb, 3, 4);
  mbMi4->SetRaum(f.r102);
  TVeranstaltung* da = f.course(f.d, f.k5a, f.sch, f.r102);
  TTermin* daMi4 = f.placed(da, 3, 4);
  TTermin* daFr8 = f.placed(da, 5, 8);

  // Walked in element order: the first of two bookings meets the second still placed.
  EXPECT_EQ(RepairPlan(f.plan), 3);
  struct Case {
    const char* name;
    TTermin* termin;
    bool placed;
    Slot slot;
  } cases[] = {
      {"Ma Mo 1", maMo1, false, {}},   {"Ma Mo 2", maMo2, true, {1, 2}},
      {"De Mo 1", deMo1, true, {1, 1}}, {"De Di 1-2", deDi1, false, {}},
      {"Mb Di 2", mbDi2, true, {2, 2}}, {"Mb Mi 4", mbMi4, false, {}},
      {"Da Mi 4", daMi4, true, {3, 4}}, {"Da Fr 8", daFr8, true, {5, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.placed) EXPECT_TRUE(placedAt(c.termin, c.slot));
    else EXPECT_TRUE(c.termin->IsUnplaced());
  }
  // What stays unplaced keeps its room and teacher for the next placement.
  EXPECT_EQ(mbMi4->GetRaum(), f.r102);
  EXPECT_EQ(deDi1->GetLehrer(), f.mue);
  // A second run finds nothing left to fix.
  EXPECT_EQ(RepairPlan(f.plan), 0);
}

TEST(PlanRepairReplacing, BlockPartnersAtOneSlotGoBackTogether) {
  Fixture f;
  TBlock* b = f.plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* a = f.course(f.m, f.k5a, f.mue, f.r101);
  TVeranstaltung* c = f.course(f.d, f.k5a, f.sch, f.r102);
  a->SetBlock(b);
  c->SetBlock(b);
  TTermin* ta = f.placed(a, 2, 3);
  TTermin* tc = f.placed(c, 2, 3);
  ta->SetFixiert(true);
  // A lock of the class's teacher elsewhere does not matter.
  TSperrung* lock = f.plan.Elementliste().AddSperrung();
  lock->SetLehrer(f.mue);
  f.placed(lock, 4, 1);
  EXPECT_EQ(RepairPlan(f.plan), 0);
  EXPECT_TRUE(placedAt(ta, {2, 3}));
  EXPECT_TRUE(placedAt(tc, {2, 3}));
  EXPECT_TRUE(ta->IsFixiert());

  // The teacher's lock moved onto the block's slot: the whole block leaves it.
  lock->Termine[0]->SetTagPosition(TTagPosition{2, 3, 0});
  EXPECT_EQ(RepairPlan(f.plan), 1);
  EXPECT_TRUE(ta->IsUnplaced());
  EXPECT_TRUE(tc->IsUnplaced());
}

TEST(PlanRepairReplacing, PresetsAndWeekRelatedLessonsAreNotMoved) {
  Fixture f;
  TVeranstaltung* preset = f.course(f.m, f.k5a, f.mue, f.r101);
  TTermin* tp = f.placed(preset, 1, 1);
  tp->SetVorgabe(true);
  TVeranstaltung* weekly = f.course(f.d, f.k5a, f.mue, f.r101);
  weekly->VFlags |= TVeranstaltung::FlagWochenbezogen;
  TTermin* tw = f.placed(weekly, 1, 1);
  tw->SetWochenNr(3);
  TVeranstaltung* late = f.course(f.d, f.k5a, f.sch, f.r102);
  TTermin* tl = f.placed(late, 1, 1);
  // Only the plain lesson is taken off its slot: the preset holds the class there.
  EXPECT_EQ(RepairPlan(f.plan), 1);
  EXPECT_TRUE(placedAt(tp, {1, 1}));
  EXPECT_TRUE(placedAt(tw, {1, 1}));
  EXPECT_TRUE(tl->IsUnplaced());
}

}  // namespace tessera
