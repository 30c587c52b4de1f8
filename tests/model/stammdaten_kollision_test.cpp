#include <gtest/gtest.h>

#include "elementfixture.h"
#include "encoder.h"
#include "model/elementhilfen.h"
#include "model/fehlzeiten.h"

namespace tessera {

using elementtest::at;
using elementtest::Fixture;

namespace {

// One appointment of a lesson of 5a with MUE in room 101, on Monday positions 3 and 4.
struct OneLesson : Fixture {
  TVeranstaltung* v = course(m, k5a, mue, r101);
  TTermin* a = placed(v, 1, 3, 2);
};

}  // namespace

TEST(TerminKollision, OverlapOfUnitRanges) {
  OneLesson f;
  struct Case {
    int tag, pos, len;
    bool hit;
  } cases[] = {
      {1, 3, 1, true},  {1, 4, 1, true},  {1, 5, 1, false}, {1, 2, 1, false},
      {1, 2, 2, true},  {1, 1, 6, true},  {1, 4, 3, true},  {2, 3, 1, false},
      {1, 1, 2, false}, {1, 5, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindTerminKollision(f.v->Termine, at(c.tag, c.pos, c.len), f.k5a, 0, nullptr) ==
                  f.a,
              c.hit)
        << c.tag << "/" << c.pos << "+" << c.len;
}

TEST(TerminKollision, OverlapCountsTheUnitsOfAPosition) {
  // An appointment from unit 1 of position 2 that lasts a position and a unit; no units per
  // position in the plan count as one.
  struct Case {
    int einheiten, pos, einheit, len;
    bool hit;
  } cases[] = {
      {3, 2, 0, 1, false}, {3, 2, 0, 2, true}, {3, 3, 0, 1, true},  {3, 3, 1, 1, true},
      {3, 3, 2, 1, false}, {3, 1, 2, 9, true}, {0, 2, 0, 1, false}, {0, 3, 0, 1, true},
      {0, 4, 0, 1, true},  {0, 5, 0, 1, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.e.EinheitenProStd = c.einheiten;
    TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
    TTermin* a = v->AddTerminAt(TTagPosition{1, 2, 1}, TDauer{1, 1}, false, f.r101, f.mue);
    TTerminPosition slot = at(1, c.pos, c.len);
    slot.Einheit = c.einheit;
    TTermin* hit = nullptr;
    EXPECT_EQ(FindTerminKollision(v->Termine, slot, f.r101, 0, nullptr) == a, c.hit)
        << c.einheiten << ": " << c.pos << "." << c.einheit << "+" << c.len;
    EXPECT_EQ(f.r101->FindKollision(slot, f.course(), 0, nullptr, false, hit), c.hit)
        << c.einheiten << ": " << c.pos << "." << c.einheit << "+" << c.len;
  }
}

TEST(TerminKollision, PlanWeeksOfPlacementAndAppointment) {
  // An appointment of week 5 (week-related lesson) and one of every week (plain lesson).
  Fixture f;
  TVeranstaltung* wk = f.course(f.m, f.k5a);
  wk->SetWochenbezogen(true);
  TTermin* a5 = f.placed(wk, 1, 1);
  a5->WochenNr = 5;
  TVeranstaltung* plain = f.course(f.d, f.k5a);
  TTermin* every = f.placed(plain, 1, 1);
  TWochenMaske without5 = 0;
  zeitlib::SetWochenBit(5, false, without5);
  TWochenMaske without7 = 0;
  zeitlib::SetWochenBit(7, false, without7);
  struct Case {
    TTermine* list;
    int woche;
    TWochenMaske mask;
    bool hit;
  } cases[] = {
      {&wk->Termine, 0, 0, true},          // every week against week 5: the mask admits it
      {&wk->Termine, 0, without7, true},   //
      {&wk->Termine, 0, without5, false},  // week 5 excluded by the mask
      {&wk->Termine, 5, 0, true},
      {&wk->Termine, 6, 0, false},
      {&wk->Termine, -1, 0, false},
      {&plain->Termine, 0, without5, true},  // an appointment of every week always counts
      {&plain->Termine, 6, 0, true},
  };
  for (const Case& c : cases) {
    TTermin* expected = c.list == &wk->Termine ? a5 : every;
    EXPECT_EQ(FindTerminKollision(*c.list, at(1, 1, 1, c.woche), f.k5a, c.mask, nullptr) ==
                  expected,
              c.hit)
        << "week " << c.woche << " mask " << c.mask;
  }
}

TEST(TerminKollision, WhoseAppointmentsCountForWhichRecord) {
  OneLesson f;
  TSperrung* lock = f.list.AddSperrung();
  TTermin* l = f.placed(lock, 1, 3);
  struct Case {
    TTermine* list;
    TPlanStammdatum* item;
    TPlanStammdatum* except;
    bool hit;
  } cases[] = {
      {&f.v->Termine, f.k5a, nullptr, true},
      {&f.v->Termine, f.mue, nullptr, true},
      {&f.v->Termine, f.sch, nullptr, false},  // another teacher's lesson
      {&f.v->Termine, f.r101, nullptr, true},
      {&f.v->Termine, f.r102, nullptr, false},
      {&f.v->Termine, f.m, nullptr, false},  // a subject is kept from lessons only by locks
      {&f.v->Termine, nullptr, nullptr, false},
      {&lock->Termine, f.m, nullptr, true},  // a lock counts for everyone
      {&lock->Termine, nullptr, nullptr, true},
      {&f.v->Termine, f.k5a, f.k5a, false},  // excepted: a class of the element
      {&f.v->Termine, f.k5a, f.mue, false},  // excepted: the appointment's teacher
      {&f.v->Termine, f.k5a, f.r101, false},  // excepted: its room
      {&f.v->Termine, f.k5a, f.r102, true},
  };
  for (const Case& c : cases) {
    TTermin* expected = c.list == &f.v->Termine ? f.a : l;
    EXPECT_EQ(FindTerminKollision(*c.list, at(1, 3), c.item, 0, c.except) == expected, c.hit)
        << GetKuerzelText(c.item) << " except " << GetKuerzelText(c.except);
  }
}

TEST(TerminKollision, ATeacherOrRoomNeverExceptsADanglingClassLink) {
  // The lesson's class link points at a class no longer in the file.
  Fixture f;
  TVeranstaltung* v = f.course(f.m, nullptr, f.mue, f.r101);
  AddDanglingLink(v->KlassenSet(), 987654);
  TTermin* a = f.placed(v, 1, 3);
  ASSERT_EQ(v->GetKlasse(0), nullptr);
  struct Case {
    TPlanStammdatum* item;
    TPlanStammdatum* except;
    bool hit;
  } cases[] = {
      {f.mue, f.sch, true},  {f.mue, f.r102, true}, {f.r101, f.sch, true},
      {f.mue, f.k5a, true},  {f.mue, f.r101, false},  // its own room still excepts it
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindTerminKollision(v->Termine, at(1, 3), c.item, 0, c.except) == a, c.hit)
        << GetKuerzelText(c.item) << " except " << GetKuerzelText(c.except);
}

TEST(TerminKollision, WeekKindsOfLocksAndLessons) {
  Fixture f;
  TSperrung* lock = f.list.AddSperrung();
  lock->AddKlasse(f.k5a);
  TTermin* l = f.placed(lock, 1, 1);
  l->WochenTyp = 0;  // A weeks
  TVeranstaltung* y = f.course(f.m, f.k5a);
  y->WochenTyp = -2;  // Y
  f.placed(y, 1, 1);
  struct Case {
    TTermine* list;
    TPlanStammdatum* item;
    int kind;
    bool hit;
  } cases[] = {
      {&lock->Termine, f.k5a, 0, true},
      {&lock->Termine, f.k5a, 1, false},  // B week against a lock of A weeks of the class
      {&lock->Termine, f.k5a, -1, true},
      {&lock->Termine, f.k5b, 1, true},  // not the lock's class: the kind does not matter
      {&y->Termine, f.k5a, 0, false},    // a Y lesson counts for a class only against X
      {&y->Termine, f.k5a, -1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindTerminKollision(*c.list, at(1, 1, 1, 0, c.kind), c.item, 0, nullptr) != nullptr,
              c.hit)
        << GetKuerzelText(c.item) << " kind " << c.kind;
}

TEST(TerminKollision, UnplacedAppointmentsNeverCollide) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a);
  v->AddTermin(TDauer{2, 0});
  EXPECT_EQ(FindTerminKollision(v->Termine, at(0, 0, 2), f.k5a, 0, nullptr), nullptr);
  EXPECT_EQ(FindTerminKollision(v->Termine, at(1, 0, 2), f.k5a, 0, nullptr), nullptr);
}

TEST(Kollision, RecordsFindCollidingLessonsAndLocks) {
  OneLesson f;
  TVeranstaltung* neu = f.course(f.d, f.k5a, f.sch, f.r102);
  TTermin* hit = nullptr;
  EXPECT_TRUE(f.k5a->FindKollision(at(1, 4), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, f.a);
  EXPECT_FALSE(f.k5a->FindKollision(at(1, 5), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, nullptr);
  EXPECT_FALSE(f.k5b->FindKollision(at(1, 4), neu, 0, nullptr, false, hit));
  EXPECT_TRUE(f.mue->FindKollision(at(1, 3), neu, 0, nullptr, false, hit));
  EXPECT_TRUE(f.r101->FindKollision(at(1, 3), neu, 0, nullptr, false, hit));
  // The subject has no lock: lessons of a subject never collide for it.
  EXPECT_FALSE(f.m->FindKollision(at(1, 3), neu, 0, nullptr, false, hit));
  TTermin* lock = f.placed(f.m->GetSperrung(), 2, 1);
  EXPECT_TRUE(f.m->FindKollision(at(2, 1), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, lock);
  // Without an element to place, only locks are found.
  EXPECT_FALSE(f.k5a->FindKollision(at(1, 3), nullptr, 0, nullptr, false, hit));
  EXPECT_TRUE(f.m->FindKollision(at(2, 1), nullptr, 0, nullptr, false, hit));
}

TEST(Kollision, SubjectFindsItsLockWhereverItStandsInTheSet) {
  Fixture f;
  f.placed(f.course(f.m, f.k5a, f.mue), 1, 1);
  TElement* lock = f.m->GetSperrung();
  TTermin* gesperrt = f.placed(lock, 1, 1);
  // A file may hold the lock before the subject's lessons.
  f.m->MoveElement(f.m->IndexOfElement(lock), 0);
  f.placed(f.course(f.m, f.k5b, f.sch), 1, 1);
  ASSERT_EQ(f.m->IndexOfElement(lock), 0);
  TVeranstaltung* neu = f.course(f.m, f.k5a);
  TTermin* hit = nullptr;
  EXPECT_TRUE(f.m->FindKollision(at(1, 1), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, gesperrt);
  // The lessons at the same time are no collision for their subject.
  gesperrt->ClearPosition();
  EXPECT_FALSE(f.m->FindKollision(at(1, 1), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, nullptr);
}

TEST(Kollision, LastLinkedElementIsFoundFirst) {
  Fixture f;
  TVeranstaltung* first = f.course(f.m, f.k5a);
  TTermin* a1 = f.placed(first, 1, 1);
  TVeranstaltung* second = f.course(f.d, f.k5a);
  TTermin* a2 = f.placed(second, 1, 1);
  TTermin* hit = nullptr;
  ASSERT_TRUE(f.k5a->FindKollision(at(1, 1), f.course(), 0, nullptr, false, hit));
  EXPECT_EQ(hit, a2);
  EXPECT_NE(hit, a1);
}

TEST(Kollision, WeeksKindsValidityAndOwnBlock) {
  Fixture f;
  TVeranstaltung* other = f.course(f.m, f.k5a);
  f.placed(other, 1, 1);
  TVeranstaltung* neu = f.course(f.d, f.k5a);
  TTermin* hit = nullptr;
  auto collides = [&](const TTerminPosition& slot, TWochenMaske week, bool skipBlock = false) {
    return f.k5a->FindKollision(slot, neu, week, nullptr, skipBlock, hit);
  };
  EXPECT_TRUE(collides(at(1, 1), 0));
  // B weeks against an A lesson of the class; X against everything.
  EXPECT_FALSE(collides(at(1, 1, 1, 0, 1), 0));
  EXPECT_TRUE(collides(at(1, 1, 1, 0, -1), 0));

  // Disjoint week masks: the other lesson is only in odd weeks, the new one only in even.
  TWochenMaske odd = 0, even = 0;
  for (int w = 1; w <= zeitlib::MaxPlanWochen; ++w)
    zeitlib::SetWochenBit(w, false, w % 2 == 0 ? odd : even);
  other->Wochenmaske = odd;
  EXPECT_FALSE(collides(at(1, 1), even));
  other->SetWochenbezogen(true);  // week-related lessons are asked in any case
  EXPECT_TRUE(collides(at(1, 1), even));
  other->SetWochenbezogen(false);
  other->Wochenmaske = 0;

  // Validity periods that do not meet.
  other->GueltigBis = zeitlib::EncodeDate(2026, 9, 30);
  neu->GueltigVon = zeitlib::EncodeDate(2026, 10, 1);
  EXPECT_FALSE(collides(at(1, 1), 0));
  neu->GueltigVon = LeeresDatum;

  // Members of the own block are skipped only when asked to.
  TBlock* b = f.plan.Blockliste().AddNew(nullptr, 0);
  other->SetBlock(b);
  neu->SetBlock(b);
  EXPECT_TRUE(collides(at(1, 1), 0));
  EXPECT_FALSE(collides(at(1, 1), 0, true));
}

TEST(Kollision, IntegratedClassIsAskedToo) {
  Fixture f;
  TVeranstaltung* of5a = f.course(f.m, f.k5a);
  TTermin* a = f.placed(of5a, 3, 2);
  TTermin* lock = f.placed(f.k5a->GetSperrung(), 3, 5);
  f.k5b->SetIntegrKlasse(f.k5a);
  TVeranstaltung* neu = f.course(f.d, f.k5b);
  TTermin* hit = nullptr;
  EXPECT_TRUE(f.k5b->FindKollision(at(3, 2), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, a);
  EXPECT_TRUE(f.k5b->FindKollision(at(3, 5), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, lock);
  EXPECT_FALSE(f.k5a->FindKollision(at(3, 2), f.course(f.m, f.k5b), 0, f.k5a, false, hit));
}

TEST(Kollision, ElementAsksClassesTeacherSubjectAndRoom) {
  OneLesson f;
  TTermin* roomLock = f.placed(f.r102->GetSperrung(), 2, 1);
  TTermin* teacherLock = f.placed(f.sch->GetSperrung(), 2, 1);
  TVeranstaltung* neu = f.course(f.d, f.k5b, f.sch, f.r102);
  struct Case {
    TTerminPosition slot;
    TPlanStammdatum* except;
    bool withoutRoom;
    TTermin* expected;
  } cases[] = {
      {at(1, 3), nullptr, false, nullptr},  // 5a's lesson concerns none of the new lesson's
      {at(2, 1), nullptr, false, teacherLock},  // the teacher is asked before the room
      {at(2, 1), f.sch, true, teacherLock},  // an exception never lifts a lock
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindElementKonflikt(neu, c.slot, c.except, false, c.withoutRoom), c.expected);
  teacherLock->GetElement()->DeleteTermin(teacherLock);
  EXPECT_EQ(FindElementKonflikt(neu, at(2, 1), nullptr, false, false), roomLock);
  EXPECT_EQ(FindElementKonflikt(neu, at(2, 1), nullptr, false, true), nullptr);
  neu->AddKlasse(f.k5a);
  EXPECT_EQ(FindElementKonflikt(neu, at(1, 4), nullptr, false, true), f.a);
  EXPECT_EQ(FindElementKonflikt(nullptr, at(1, 4), nullptr, false, true), nullptr);
}

TEST(Kollision, BlockAsksEveryMemberWithUnplacedTime) {
  Fixture f;
  TVeranstaltung* busy = f.course(f.m, f.k5b, f.sch);
  TTermin* a = f.placed(busy, 4, 1);
  TBlock* b = f.plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* m1 = f.course(f.m, f.k5a);
  TVeranstaltung* m2 = f.course(f.d, f.k5a, f.sch);
  m1->SetBlock(b);
  m2->SetBlock(b);
  m2->AddTermin(TDauer{1, 0});
  EXPECT_EQ(FindVeranstaltungKonflikt(m1, at(4, 1), nullptr, false, false), a);
  EXPECT_FALSE(IsVeranstaltungKonfliktfrei(m1, at(4, 1), nullptr, false, false));
  EXPECT_TRUE(IsVeranstaltungKonfliktfrei(m1, at(4, 2), nullptr, false, false));
  // A member whose time is all placed is not asked.
  m2->Termine[0]->SetTagPosition(TTagPosition{5, 1, 0});
  EXPECT_EQ(FindVeranstaltungKonflikt(m1, at(4, 1), nullptr, false, false), nullptr);
  // Without a block the element alone is asked.
  EXPECT_EQ(FindVeranstaltungKonflikt(f.course(f.m, f.k5a, f.sch), at(4, 1), nullptr, false, false), a);
}

TEST(Kollision, ElementFindsItsOwnCollisionsForAClassOrEachOfItsClasses) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue);
  v->AddKlasse(f.k5b);
  TTermin* a = f.placed(v, 2, 2);
  EXPECT_EQ(v->FindKlassenKollision(at(2, 2), nullptr, 0, nullptr), a);
  EXPECT_EQ(v->FindKlassenKollision(at(2, 2), f.mue, 0, nullptr), a);
  EXPECT_EQ(v->FindKlassenKollision(at(2, 2), f.sch, 0, nullptr), nullptr);
  EXPECT_EQ(v->FindKlassenKollision(at(2, 2), nullptr, 0, f.k5a), nullptr);
  TVeranstaltung* noClass = f.course(f.m);
  f.placed(noClass, 2, 2);
  EXPECT_EQ(noClass->FindKlassenKollision(at(2, 2), nullptr, 0, nullptr), nullptr);
}

}  // namespace tessera
