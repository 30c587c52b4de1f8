/*
 * Checks the helpers around plan elements and their appointments: who takes part in a lesson,
 * whether a slot is school time, how lengths are written as text and parsed back, and how week
 * masks and links are kept in step. Tests build a Fixture, create lessons with course(), give them
 * appointments with placed() or AddTermin(), and read the result from return values or the changed
 * plan. Many hold a placed and an unplaced appointment side by side, because the helpers treat the
 * two differently.
 */
#include "model/elementhilfen.h"

#include <gtest/gtest.h>

#include "elementfixture.h"
#include "foundation/core/userservices.h"

namespace tessera {

using elementtest::at;
using elementtest::Fixture;

TEST(Teilnahme, RecordTakesPartInAnothersCourseElements) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  f.placed(v, 1, 1);
  TSperrung* lock = f.k5b->GetSperrung();
  lock->SetLehrer(f.sch);
  struct Case {
    TPlanStammdatum* item;
    TPlanStammdatum* other;
    bool expected;
  } cases[] = {
      {f.mue, f.k5a, true},     {f.r101, f.k5a, true},  {f.m, f.k5a, true},
      {f.k5a, f.mue, true},     {f.k5b, f.mue, false},  {f.sch, f.k5a, false},
      {f.r102, f.k5a, false},   {f.d, f.k5a, false},    {nullptr, f.k5a, false},
      {f.mue, nullptr, false},
      {f.sch, f.k5b, false},  // only through the lock group, which does not count
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasStammdatumElement(c.item, c.other), c.expected)
        << GetKuerzelText(c.item) << " in " << GetKuerzelText(c.other);
}

TEST(Teilnahme, TeacherCountsThroughAnAppointmentNotTheDefault) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue);
  EXPECT_FALSE(HasStammdatumElement(f.mue, f.k5a));  // no appointment uses him yet
  // The appointment takes over the lesson's default teacher; it has no position, so being placed
  // is not needed for him to count.
  v->AddTermin(TDauer{1, 0});
  EXPECT_TRUE(HasStammdatumElement(f.mue, f.k5a));
}

TEST(Aufsichten, NewSupervisionIsFoundByItsSlotAndWeek) {
  Fixture f;
  TBereich* hof = Fixture::add(f.plan.Bereiche(), "Hof");
  const TTagPosition slot{2, 3, 0};
  // The supervision goes into the teacher's own list and belongs to no element, yet it also
  // registers with its area.
  TTermin* t = AddNeuerTermin(f.mue->Termine, slot, TDauer{0, 1}, hof, f.mue, 4);
  EXPECT_EQ(t->GetElement(), nullptr);
  EXPECT_EQ(t->GetLehrer(), f.mue);
  EXPECT_EQ(t->GetBereich(), hof);
  EXPECT_EQ(t->WochenNr, 4);
  EXPECT_EQ(t->Dauer, (TDauer{0, 1}));
  ASSERT_EQ(hof->AufsichtCount(), 1);
  EXPECT_EQ(hof->GetAufsicht(0), t);
  EXPECT_EQ(FindLehrerTermin(f.mue, slot, 4), t);
  // Week 0 is no wildcard here, the week must equal the stored 4. The third part of the slot is
  // compared as well.
  EXPECT_EQ(FindLehrerTermin(f.mue, slot, 0), nullptr);
  EXPECT_EQ(FindLehrerTermin(f.mue, TTagPosition{2, 3, 1}, 4), nullptr);
  EXPECT_EQ(FindLehrerTermin(nullptr, slot, 4), nullptr);
  TTermin* noArea = AddNeuerTermin(f.mue->Termine, slot, TDauer{1, 0}, nullptr, f.mue, 0);
  EXPECT_EQ(FindLehrerTermin(f.mue, slot, 0), noArea);
  EXPECT_EQ(hof->AufsichtCount(), 1);
}

TEST(Schulzeit, CalendarFreeTimeAgainstPlacementsAndPeriods) {
  Fixture f;
  // Tuesday of plan week 2: period 3 free.
  const TDateTime dienstag = zeitlib::EncodeDate(2026, 8, 11);
  auto frei = std::make_unique<TFreizeit>();
  frei->VonDatum = frei->BisDatum = dienstag;
  frei->VonPosition = frei->BisPosition = 3;
  f.plan.Kalender().AddFreizeit(std::move(frei));
  // Day 2 of week 2 is 3 August plus 7 plus 1 days, 11 August. An ASSERT, because the expectations
  // below depend on this mapping.
  ASSERT_EQ(zeitlib::GetPlanDatum(f.e, 2, 2), dienstag);

  // One free position is enough to fail a placement: 2+2 covers 2 and 3 and hits the free period,
  // 1+2 covers 1 and 2 and does not. Week 0 names no single week, so the free Tuesday does not
  // rule it out.
  struct Case {
    TTerminPosition placement;
    bool schulzeit;
  } cases[] = {
      {at(2, 3, 1, 2), false}, {at(2, 2, 2, 2), false}, {at(2, 1, 2, 2), true},
      {at(2, 4, 1, 2), true},  {at(2, 3, 1, 3), true},  {at(2, 3, 1, 0), true},
      {at(3, 3, 1, 2), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSchulzeit(f.plan, c.placement), c.schulzeit)
        << "day " << int(c.placement.Tag) << " pos " << c.placement.Position << "+"
        << c.placement.Dauer << " week " << c.placement.WochenNr;

  EXPECT_FALSE(IsUnterrichtszeit(f.plan, 3, 2, dienstag));
  EXPECT_TRUE(IsUnterrichtszeit(f.plan, 5, 2, dienstag));
  EXPECT_FALSE(IsUnterrichtszeit(f.plan, 5, 3, dienstag));  // not a date of week 3
}

TEST(Schulzeit, LengthInUnitsEndsAtThePositionOfItsLastUnit) {
  // Two units per position: four units from position 2 cover positions 2 and 3 only.
  Fixture f;
  f.e.EinheitenProStd = 2;
  const TDateTime montag = zeitlib::GetPlanDatum(f.e, 1, 1);
  auto frei = std::make_unique<TFreizeit>();
  frei->VonDatum = frei->BisDatum = montag;
  frei->VonPosition = frei->BisPosition = 5;
  f.plan.Kalender().AddFreizeit(std::move(frei));
  EXPECT_TRUE(IsSchulzeit(f.plan, at(1, 2, 4, 1)));
  // Seven units take three and a half positions from 2 on, so the last unit falls into the free
  // position 5.
  EXPECT_FALSE(IsSchulzeit(f.plan, at(1, 2, 7, 1)));
}

TEST(Schulzeit, AppointmentIsActiveInItsWeeksOutsideFreeTime) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a);
  TTermin* t = f.placed(v, 2, 3);
  TTermin* unplaced = v->AddTermin(TDauer{1, 0});
  const TDateTime dienstag = zeitlib::GetPlanDatum(f.e, 2, 2);
  auto frei = std::make_unique<TFreizeit>();
  frei->VonDatum = frei->BisDatum = dienstag;
  frei->VonPosition = frei->BisPosition = 3;
  f.plan.Kalender().AddFreizeit(std::move(frei));
  zeitlib::SetWochenBit(4, false, v->Wochenmaske);  // not in week 4

  EXPECT_FALSE(IsTerminAktiv(unplaced, 0, 3));
  EXPECT_FALSE(IsTerminAktiv(nullptr, 0, 3));
  // Week 0 asks for no particular week, so neither the free Tuesday of week 2 nor the cleared week
  // 4 counts.
  EXPECT_TRUE(IsTerminAktiv(t, 0, 3));
  EXPECT_FALSE(IsTerminAktiv(t, 2, 3));
  // The position passed in is held against free time, not against the appointment, which sits at 3
  // and is still active when asked for 4.
  EXPECT_TRUE(IsTerminAktiv(t, 2, 4));
  EXPECT_TRUE(IsTerminAktiv(t, 3, 3));
  EXPECT_FALSE(IsTerminAktiv(t, 4, 4));
  EXPECT_FALSE(IsTerminAmDatum(t, 3, dienstag));
  EXPECT_TRUE(IsTerminAmDatum(t, 3, dienstag + 7));
  EXPECT_FALSE(IsTerminAmDatum(t, 3, dienstag + 14));
}

TEST(WochenTyp, CompatibleKindsAndAppointmentsOfARecord) {
  // Equal kinds match, and a negative kind matches whatever stands on the other side. Kind 0 is an
  // ordinary kind, so 0 and 1 differ.
  struct Kinds {
    int a, b;
    bool expected;
  } kinds[] = {{0, 0, true}, {0, 1, false}, {-1, 3, true}, {2, -2, true}, {-1, -2, true}};
  for (const Kinds& c : kinds) EXPECT_EQ(IsWochenTypKompatibel(c.a, c.b), c.expected);

  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  TTermin* t = f.placed(v, 1, 1);
  TTermin* unplaced = v->AddTermin(TDauer{1, 0});
  TTermin* l = f.placed(f.k5a->GetSperrung(), 1, 2);
  l->WochenTyp = 1;
  // For a lesson's appointment the kind decides for the class but not for room or subject: t has
  // kind 0, so 5a fails for kind 1 while 101 passes for 1 and M for 3. A null record matches; a
  // null or unplaced appointment does not.
  struct Case {
    TPlanStammdatum* item;
    TTermin* termin;
    int kind;
    bool expected;
  } cases[] = {
      {f.mue, t, 0, true},   {f.sch, t, 0, false}, {f.r101, t, 1, true}, {f.r102, t, 0, false},
      {f.k5a, t, 0, true},   {f.k5a, t, 1, false}, {f.k5a, t, -1, true}, {f.m, t, 3, true},
      {nullptr, t, 0, true}, {f.mue, unplaced, 0, false},
      {f.sch, l, 1, true},  // a lock's appointment: only the kinds matter
      {f.sch, l, 0, false},  {f.sch, l, -2, true}, {f.mue, nullptr, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsTerminVonStammdatum(c.item, c.termin, c.kind), c.expected)
        << GetKuerzelText(c.item) << " kind " << c.kind;
}

TEST(Massenaenderung, RoomAndTeacherOfAllOrOfTheUnplacedAppointments) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  TTermin* placed = f.placed(v, 1, 1);
  TTermin* open = v->AddTermin(TDauer{1, 0});
  SetVeranstaltungRaum(*v, f.r102, false);
  SetVeranstaltungLehrer(*v, f.sch, false);
  EXPECT_EQ(placed->GetRaum(), f.r101);
  EXPECT_EQ(placed->GetLehrer(), f.mue);
  EXPECT_EQ(open->GetRaum(), f.r102);
  EXPECT_EQ(open->GetLehrer(), f.sch);
  // Both old and new records know the element while appointments use them.
  EXPECT_TRUE(f.r101->Elemente.Contains(v));
  EXPECT_TRUE(f.r102->Elemente.Contains(v));
  // With true the placed appointment changes too. No appointment uses 101 or MUE any longer, so
  // both drop the lesson from their lists.
  SetVeranstaltungRaum(*v, f.r102, true);
  SetVeranstaltungLehrer(*v, f.sch, true);
  EXPECT_EQ(placed->GetRaum(), f.r102);
  EXPECT_EQ(placed->GetLehrer(), f.sch);
  EXPECT_FALSE(f.r101->Elemente.Contains(v));
  EXPECT_FALSE(f.mue->Elemente.Contains(v));
}

TEST(DauerText, LengthsOfTheFirstTenAppointments) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a);
  EXPECT_EQ(GetDauerText(v), "");
  EXPECT_EQ(GetDauerText(nullptr), "");
  v->AddTermin(TDauer{2, 0});
  v->AddTermin(TDauer{1, 0});
  EXPECT_EQ(GetDauerText(v), "2-1");
  v->ClearTermine();
  // Two past the limit: ten lengths are written and the dots stand for the rest.
  for (int i = 0; i < 12; ++i) v->AddTermin(TDauer{1, 0});
  EXPECT_EQ(GetDauerText(v), "1-1-1-1-1-1-1-1-1-1...");
  v->ClearTermine();
  for (int i = 0; i < 10; ++i) v->AddTermin(TDauer{1, 0});
  EXPECT_EQ(GetDauerText(v), "1-1-1-1-1-1-1-1-1-1");
}

TEST(DauerText, ParsedTextRebuildsTheUnplacedAppointments) {
  // The week length caps the sum, and units the text leaves over become one last appointment. For
  // "4-4" in 5 units the first 4 fits, the second exceeds the remaining 1 and is dropped, and that
  // 1 is appended. For "x-2" the 2 is taken and the remaining 3 form a single appointment.
  struct Case {
    const char* text;
    int wochenDauer;
    std::vector<int> lengths;
  } cases[] = {
      {"2 1 1", 5, {2, 1, 1, 1}},
      {"2-1-1", 5, {2, 1, 1, 1}},
      {"4-4", 5, {4, 1}},
      {"  3 ", 3, {3}},
      {"2 - 1", 3, {2, 1}},
      {"2 1-1", 4, {2, 1, 1}},  // mixed separators
      {"x-2", 5, {2, 3}},       // an unparsable piece is skipped
      {"0-6-1", 2, {1, 1}},     // too long and empty pieces are dropped
      {"1-1-1-1", 2, {1, 1}},   // the rest is not read once the week is full
  };
  for (const Case& c : cases) {
    Fixture f;
    TVeranstaltung* v = f.course(f.m, f.k5a);
    // The week length must be set first, because the text is fitted into it.
    v->SetWochenDauerEinheiten(c.wochenDauer);
    SetDauerText(*v, c.text);
    EXPECT_EQ(Fixture::lengths(v), c.lengths) << '"' << c.text << '"';
  }
}

TEST(DauerText, PlacedAppointmentsStayAndTheSameTextChangesNothing) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a);
  v->SetWochenDauerEinheiten(5);
  TTermin* kept = v->Termine[0];
  // Once placed, this unit is out of the text's reach: 5 minus 1 leaves 4 units, which 2-2 fills
  // exactly.
  kept->SetTagPosition(TTagPosition{1, 1, 0});
  SetDauerText(*v, "2-2");
  EXPECT_EQ(Fixture::lengths(v), (std::vector<int>{-1, 2, 2}));
  EXPECT_EQ(v->Termine[0], kept);

  TTermin* unplaced = v->Termine[1];
  // This text names the placed unit too and equals the present pattern, so nothing changes. Read
  // as a new pattern for the 4 free units it would give 1, 2 and 1 instead.
  SetDauerText(*v, " 1-2-2 ");
  SetDauerText(*v, "");
  // The same pointer shows that the appointments were not rebuilt with equal lengths.
  EXPECT_EQ(v->Termine[1], unplaced);
  EXPECT_EQ(Fixture::lengths(v), (std::vector<int>{-1, 2, 2}));
}

TEST(DauerText, BlockMembersTakeTheTextAndTheNewcomersPattern) {
  Fixture f;
  TBlock* b = f.plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* a = f.course(f.m, f.k5a);
  TVeranstaltung* c = f.course(f.d, f.k5b);
  a->SetBlock(b);
  c->SetBlock(b);
  // Set on one member only; the block carries the length over to c, as the next check shows.
  a->SetWochenDauerEinheiten(3);
  ASSERT_EQ(Fixture::lengths(c), (std::vector<int>{1, 1, 1}));

  SetElementDauerText(a, "2-1");
  EXPECT_EQ(Fixture::lengths(a), (std::vector<int>{2, 1}));
  EXPECT_EQ(Fixture::lengths(c), (std::vector<int>{2, 1}));

  // A lesson joining the block hands its pattern to every member.
  TVeranstaltung* neu = f.course(f.m, f.k5b);
  neu->SetWochenDauerEinheiten(3);
  SetDauerText(*neu, "3");
  neu->SetBlock(b);
  EXPECT_EQ(Fixture::lengths(a), (std::vector<int>{3}));
  EXPECT_EQ(Fixture::lengths(c), (std::vector<int>{3}));
  EXPECT_EQ(Fixture::lengths(neu), (std::vector<int>{3}));

  TVeranstaltung* alone = f.course(f.m, f.k5a);
  alone->SetWochenDauerEinheiten(2);
  SetElementDauerText(alone, "1 1");
  EXPECT_EQ(Fixture::lengths(alone), (std::vector<int>{1, 1}));
  EXPECT_EQ(Fixture::lengths(a), (std::vector<int>{3}));
  SetElementDauerText(f.k5a->GetSperrung(), "1");  // a lock has no duration text
}

TEST(Periodenwochen, PeriodMaskReachesLessonsWithNothingPlacedUnlessForced) {
  Fixture f;
  TPeriode* p = Fixture::add(f.plan.Perioden(), "P1");
  TVeranstaltung* open = f.course(f.m, f.k5a);
  TVeranstaltung* placed = f.course(f.d, f.k5a);
  TVeranstaltung* without = f.course(f.d, f.k5b);
  open->SetPeriode(p);
  f.placed(placed, 1, 1);
  placed->SetPeriode(p);
  // The period loses week 3 after both lessons joined it, so the new mask has to reach them
  // through the update.
  zeitlib::SetWochenBit(3, false, p->Wochen);
  without->Wochenmaske = 7 << 1;
  // Without force a single placed appointment shields a lesson's weeks. A lesson without a period
  // keeps its own mask in both runs.
  UpdatePeriodenWochen(f.plan, false);
  EXPECT_EQ(open->Wochenmaske, p->Wochen);
  EXPECT_EQ(placed->Wochenmaske, 0u);
  EXPECT_EQ(without->Wochenmaske, TWochenMaske{7 << 1});
  UpdatePeriodenWochen(f.plan, true);
  EXPECT_EQ(placed->Wochenmaske, p->Wochen);
  EXPECT_EQ(without->Wochenmaske, TWochenMaske{7 << 1});
}

TEST(Reparatur, UnresolvedBlockLinksOfAClassGoWithABeepEach) {
  // Records the beeps so that they can be counted. It is a local object, so the previous services
  // must be back before the test ends.
  ScriptedUserServices services;
  UserServices* previous = InstallUserServices(&services);
  Fixture f;
  f.k5a->Kursmodus = 2;
  TBlock* kept = f.plan.Blockliste().AddNew(f.k5a, 1);
  f.k5a->GetBloecke(0).Add(f.m);   // not a block
  f.k5a->GetBloecke(2).Add(f.r101);
  f.k5a->GetBloecke(2).Add(f.d);
  const int gk = f.k5a->GetBloecke(1).Count();
  RepairKlassenLinks(*f.k5a);
  EXPECT_EQ(f.k5a->GetBloecke(0).Count(), 0);
  EXPECT_EQ(f.k5a->GetBloecke(2).Count(), 0);
  EXPECT_EQ(f.k5a->GetBloecke(1).Count(), gk);
  EXPECT_TRUE(f.k5a->GetBloecke(1).Contains(kept));
  // One beep for each link removed: one from list 0 and two from list 2.
  EXPECT_EQ(services.CallsOf(ScriptedUserServices::Kind::Beep).size(), 3u);
  InstallUserServices(previous);
}

TEST(Suche, ElementByIdAndTextOfARecord) {
  Fixture f;
  TVeranstaltung* v = f.course(f.m);
  TSperrung* s = f.list.AddSperrung();
  EXPECT_EQ(FindElementById(f.plan, v->ID()), v);
  EXPECT_EQ(FindElementById(f.plan, s->ID()), s);
  // The subject's id belongs to a node that is not an element, so the search finds nothing.
  EXPECT_EQ(FindElementById(f.plan, f.m->TNode::ID()), nullptr);
  f.m->Langname = "Mathematik";
  EXPECT_EQ(GetElementText(f.m), "Mathematik");
  // D has only its short name; the text does not fall back to Kuerzel.
  EXPECT_EQ(GetElementText(f.d), "");
  EXPECT_EQ(GetElementText(nullptr), "");
}

}  // namespace tessera
