/*
 * Checks which classes, teachers and rooms a lesson, a block of lessons or one appointment time
 * stands for, and two yes/no questions about records: whether one belongs to a class of a lesson
 * and whether it passes a department filter. The fixtures build small plans on top of
 * elementtest::Fixture, with members that differ in placement, room and teacher, so that a result
 * shows which member it came from. expectRecords compares whole vectors, so the order of the
 * records counts as well as their number.
 */
#include "model/covermodel/vplanzusaetze.h"

#include <gtest/gtest.h>

#include "elementfixture.h"

namespace tessera {

namespace {

using elementtest::Fixture;

struct Records {
  std::vector<TKlasse*> klassen;
  std::vector<TLehrer*> lehrer;
  std::vector<TRaum*> raeume;
};

void expectRecords(const TElementStammdaten& got, const Records& want, const char* what) {
  EXPECT_EQ(got.Klassen, want.klassen) << what;
  EXPECT_EQ(got.Lehrer, want.lehrer) << what;
  EXPECT_EQ(got.Raeume, want.raeume) << what;
}

}  // namespace

TEST(VplanElement, ATeacherWhoTeachesOneOfTheClasses) {
  Fixture f;
  // This placed lesson is what ties MUE and room 101 to class 5a; the lessons tested below have no
  // teacher or room of their own.
  f.placed(f.course(f.m, f.k5a, f.mue, f.r101), 1, 1);
  TVeranstaltung* both = f.course(f.d, f.k5b);
  both->AddKlasse(f.k5a);
  TVeranstaltung* only5b = f.course(f.d, f.k5b);
  TVeranstaltung* none = f.course(f.d);
  struct Case {
    TPlanStammdatum* item;
    TElement* element;
    bool expected;
  } cases[] = {
      {f.mue, both, true},  // through the second class
      {f.mue, only5b, false},
      {f.mue, none, false},
      {f.sch, both, false},
      {f.r101, both, true},
      {nullptr, both, false},
      {f.mue, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasKlassenStammdatumElement(c.item, c.element), c.expected)
        << GetKuerzelText(c.item);
}

// A block of three lessons: A (5a, MUE, 101) with one of two lessons placed, B (5b, SCH, 102)
// fully placed and C (5a and 5b, no teacher or room) unplaced.
struct BlockFixture : Fixture {
  // Has to be declared before a, b and c, because member() already reads it while they are
  // initialised.
  TBlock* block = plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* a = member(m, k5a, mue, r101);
  TVeranstaltung* b = member(d, k5b, sch, r102);
  TVeranstaltung* c = member(m, k5a);
  TTermin* aOpen;
  TTermin* cOpen;

  BlockFixture() {
    c->AddKlasse(k5b);
    placed(a, 1, 1);
    // Added without a position, which keeps A open although its first lesson is placed. The tests
    // close the gap later through this pointer.
    aOpen = a->AddTermin(TDauer{1, 0});
    placed(b, 1, 1);
    cOpen = c->AddTermin(TDauer{1, 0});
  }

  TVeranstaltung* member(TFach* f, TKlasse* k, TLehrer* t = nullptr, TRaum* r = nullptr) {
    TVeranstaltung* v = course(f, k, t, r);
    v->SetBlock(block);
    return v;
  }
};

TEST(VplanElement, RecordsOfABlockWithAndWithoutItsPlacedMembers) {
  BlockFixture f;
  // B itself is fully placed: without `alle` only A and C speak.
  expectRecords(GetElementStammdaten(f.b, false), {{f.k5a, f.k5b}, {f.mue}, {f.r101}},
                "open members");
  // The answer describes the block and not the lesson asked about: 5a comes from A and C but is
  // listed once.
  expectRecords(GetElementStammdaten(f.b, true),
                {{f.k5a, f.k5b}, {f.mue, f.sch}, {f.r101, f.r102}}, "all members");
  // Placing the two open lessons leaves no member that speaks without `alle`, so the first result
  // turns empty while the second stays as it was.
  f.aOpen->SetTagPosition({2, 1, 0});
  f.cOpen->SetTagPosition({2, 1, 0});
  expectRecords(GetElementStammdaten(f.a, false), {}, "every member placed");
  expectRecords(GetElementStammdaten(f.a, true),
                {{f.k5a, f.k5b}, {f.mue, f.sch}, {f.r101, f.r102}}, "all members placed");
}

TEST(VplanElement, RecordsOfALessonOutsideABlock) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5b, f.sch, f.r102);
  v->AddKlasse(f.k5a);
  // 5b is given a second time and must still appear once, ahead of 5a, in the order in which the
  // classes were first added.
  v->AddKlasse(f.k5b);
  f.placed(v, 1, 1);  // fully placed counts only in a block
  expectRecords(GetElementStammdaten(v, false), {{f.k5b, f.k5a}, {f.sch}, {f.r102}}, "lesson");
  expectRecords(GetElementStammdaten(f.course(), false), {}, "empty lesson");
  expectRecords(GetElementStammdaten(nullptr, true), {}, "no element");
  expectRecords(GetElementStammdatenAmTermin(nullptr, {1, 1, 0}, 0), {}, "no element");
}

// A block of P (5a, MUE, default room 101) and Q (5b, SCH, 102) on Tuesday: P from period 3
// for two periods in room 103, Q in period 3 with KEL standing in; on Thursday both in the
// hall; on Friday P in room 103, and P has no lessons in week 6.
struct TerminFixture : Fixture {
  TLehrer* kel = add(plan.Lehrer(), "KEL");
  TRaum* r103 = add(plan.Raeume(), "103");
  TRaum* halle = add(plan.Raeume(), "Halle");
  TBlock* block = plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* p = course(m, k5a, mue, r101);
  TVeranstaltung* q = course(d, k5b, sch, r102);

  TerminFixture() {
    p->SetBlock(block);
    q->SetBlock(block);
    p->AddTerminAt({2, 3, 0}, {2, 0}, false, r103, mue);
    q->AddTerminAt({2, 3, 0}, {1, 0}, false, r102, kel);
    p->AddTerminAt({4, 1, 0}, {1, 0}, false, halle, mue);
    q->AddTerminAt({4, 1, 0}, {1, 0}, false, halle, sch);
    p->AddTerminAt({5, 1, 0}, {1, 0}, false, r103, mue);
    // Gives the Friday appointment a week in which it does not count: week 5 finds room 103, week
    // 6 falls back to the default.
    p->SetWocheAktiv(6, false);
    // Taking a room for one appointment moved the defaults; put them back.
    p->SetRaum(r101);
    q->SetRaum(r102);
    q->SetLehrer(sch);
  }
};

TEST(VplanElement, RecordsAtOneAppointmentTime) {
  TerminFixture f;
  // The expected rooms tell defaults from appointments, so the cases mean nothing unless the
  // constructor has restored both defaults.
  ASSERT_EQ(f.p->GetRaum(), f.r101);
  ASSERT_EQ(f.q->GetLehrer(), f.sch);
  struct Case {
    const char* what;
    TElement* element;
    TTagPosition slot;
    int32_t woche;
    Records want;
  } cases[] = {
      {"both appointments", f.p, {2, 3, 0}, 0,
       {{f.k5a, f.k5b}, {f.mue, f.sch, f.kel}, {f.r103, f.r102}}},
      {"second period of P's double", f.p, {2, 4, 0}, 0,
       {{f.k5a, f.k5b}, {f.mue, f.sch}, {f.r103, f.r101}}},
      {"Q's room stands in only from Q", f.q, {2, 4, 0}, 0,
       {{f.k5a, f.k5b}, {f.mue, f.sch}, {f.r103, f.r102}}},
      {"one room for both", f.p, {4, 1, 0}, 0, {{f.k5a, f.k5b}, {f.mue, f.sch}, {f.halle}}},
      {"no appointment", f.p, {3, 1, 0}, 0, {{f.k5a, f.k5b}, {f.mue, f.sch}, {f.r101}}},
      {"in its week", f.p, {5, 1, 0}, 5, {{f.k5a, f.k5b}, {f.mue, f.sch}, {f.r103, f.r101}}},
      {"another week", f.p, {5, 1, 0}, 6, {{f.k5a, f.k5b}, {f.mue, f.sch}, {f.r101}}},
  };
  for (const Case& c : cases)
    expectRecords(GetElementStammdatenAmTermin(c.element, c.slot, c.woche), c.want, c.what);
}

TEST(VplanElement, LessonWithoutAppointmentAtTheSlotKeepsItsOwnRecords) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  f.placed(v, 1, 1);
  expectRecords(GetElementStammdatenAmTermin(v, {1, 2, 0}, 0), {{f.k5a}, {f.mue}, {f.r101}},
                "free slot");
  TTermin* t = f.placed(v, 1, 2);
  t->SetRaum(f.r102);
  // Puts the lesson's default back to 101, so that 102 in the result can come from the appointment
  // alone.
  v->SetRaum(f.r101);
  expectRecords(GetElementStammdatenAmTermin(v, {1, 2, 0}, 0), {{f.k5a}, {f.mue}, {f.r102}},
                "moved room");
}

TEST(VplanElement, DepartmentFilter) {
  Fixture f;
  TAbteilung* unter = Fixture::add(f.plan.Abteilungen(), "U");
  TAbteilung* ober = Fixture::add(f.plan.Abteilungen(), "O");
  TBereich* hof = Fixture::add(f.plan.Bereiche(), "Hof");
  f.k5a->SetAbteilung(unter);
  f.mue->AddAbteilung(unter);
  // A teacher can belong to several departments, and one match is enough.
  f.mue->AddAbteilung(ober);
  f.r101->SetAbteilung(ober);
  // A null department selects the records that have none: 5b and room 102 pass, 5a does not.
  // Subjects, areas and a null item pass the filter whatever department is asked for.
  struct Case {
    TStammdatum* item;
    const TAbteilung* abteilung;
    bool in;
  } cases[] = {
      {f.k5a, unter, true}, {f.k5a, ober, false},  {f.k5a, nullptr, false},
      {f.k5b, nullptr, true}, {f.k5b, unter, false},
      {f.mue, ober, true},  {f.sch, unter, false},
      {f.r101, ober, true}, {f.r101, unter, false}, {f.r102, nullptr, true},
      {f.m, unter, true},   {hof, ober, true},      {nullptr, unter, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsInAbteilung(c.item, c.abteilung), c.in)
        << GetKuerzelText(c.item) << " in " << GetKuerzelText(c.abteilung);
}

}  // namespace tessera
