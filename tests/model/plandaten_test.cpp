/*
 * Checks how a plan's course events, locks and appointments behave in memory: when appointments
 * collide, which weeks they fall in, how durations and blocks create or move them, how course
 * labels are built and parsed, and what a deletion leaves behind. The tests work on
 * PlandatenFixture and mostly build events with course() and placed(). Elements link to
 * master-data records and the records hold the elements in return, so many tests change one side
 * and read the other through elementsOf(). Steps within a test build on each other, so the order
 * of the statements is part of what is checked.
 */
#include "model/plandaten.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "kleinerplan.h"

namespace tessera {

namespace {

// A plan with a day of eight one-unit positions, the default key directories and a few
// master-data records.
struct PlandatenFixture : testing::KleinerPlan {
  // These references point into the plan of the base class, which is constructed before the
  // members here; the records below are made before the constructor body sets the day grid and the
  // keys.
  TEigenschaft& e = plan.Eigenschaft();
  TElementliste& list = plan.Elementliste();
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  TKlasse* k5a = klasse("5a");
  TKlasse* k5b = klasse("5b");
  TLehrer* mue = lehrer("MUE");
  TLehrer* sch = lehrer("SCH");
  TRaum* r101 = raum("101");
  TRaum* r102 = raum("102");
  TFach* m = fach("M");
  TFach* d = fach("D");

  PlandatenFixture() {
    // With one unit per position a length in units equals the number of positions, so the expected
    // durations and unit numbers below can be read as positions.
    e.StdProTag = 8;
    e.EinheitenProStd = 1;
    // A fixed start date, so tests that turn a plan week into a date do not depend on the day they
    // run.
    e.ZeitraumVon = zeitlib::EncodeDate(2026, 8, 3);  // a Monday
    keys.SetDefaults();
  }


  // Arguments left out reach the setters as null. A null class adds no entry, so course() yields
  // an event without classes, subject, teacher or room.
  TVeranstaltung* course(TFach* f = nullptr, TKlasse* k = nullptr, TLehrer* t = nullptr,
                         TRaum* r = nullptr) {
    TVeranstaltung* v = list.AddVeranstaltung();
    v->SetFach(f);
    v->AddKlasse(k);
    v->SetLehrer(t);
    v->SetRaum(r);
    return v;
  }

  // Passes neither room nor teacher; tests that need one call AddTerminAt themselves or set it
  // afterwards.
  TTermin* placed(TElement* el, int tag, int pos, int len = 1) {
    return el->AddTerminAt(TTagPosition{uint8_t(tag), pos, 0}, TDauer{len, 0}, false, nullptr,
                           nullptr);
  }
};

// Keeps the stored order, which matters because a record holds its courses before its locks.
std::vector<TNode*> elementsOf(TPlanStammdatum* record) {
  std::vector<TNode*> out;
  for (int32_t i = 0; i < record->ElementCount(); ++i) out.push_back(record->Elemente.GetNode(i));
  return out;
}

// Dauer counts units, and week number 0 ties the position to no particular week.
TTerminPosition at(int tag, int pos, int len = 1, int woche = 0) {
  TTerminPosition p;
  p.Tag = uint8_t(tag);
  p.Position = pos;
  p.Einheit = 0;
  p.Dauer = len;
  p.WochenNr = woche;
  return p;
}

}  // namespace

// ---- appointments ----

TEST(Termin, NewAppointmentIsUnplacedOnePositionWeekKindAEveryWeek) {
  PlandatenFixture f;
  TTermin* t = f.course()->AddTermin(TDauer{1, 0});
  // Has no owning element, so the getters must also work with a null element.
  TTermin fresh(f.plan.Net(), nullptr);
  for (TTermin* x : {t, &fresh}) {
    EXPECT_TRUE(x->IsUnplaced());
    EXPECT_EQ(x->Dauer, (TDauer{1, 0}));
    EXPECT_EQ(x->GetDauer(), 1);
    EXPECT_EQ(x->WochenTyp, 0);
    EXPECT_EQ(x->WochenNr, 0);
    EXPECT_EQ(x->Flags, 0);
    EXPECT_EQ(x->GetRaumKuerzel(), "");
    EXPECT_EQ(x->GetLehrerKuerzel(), "");
  }
  EXPECT_EQ(fresh.GetElement(), nullptr);
}

TEST(Termin, OverlapOfSlotsDaysValidityAndWeekMasks) {
  struct Case {
    const char* what;
    int tag1, pos1, len1, tag2, pos2, len2;
    bool lock2;
    TDateTime bis1, von2;
    TWochenMaske mask1, mask2;
    bool overlap;
  };
  // Bits 1, 3, 5 and so on against 2, 4, 6 and so on, both cut to the valid weeks. They share no
  // bit, so two events with these masks never meet.
  const TWochenMaske odd = 0xAAAAAAAAAAAAAAAAull & zeitlib::AlleWochenMaske;
  const TWochenMaske even = 0x5555555555555554ull & zeitlib::AlleWochenMaske;
  // Start 3 with length 2 takes positions 3 and 4, so it meets a start at 4 but not one at 5.
  // Validity ends inclusively: an end on 100 meets a beginning on 100 but not one on 101. Mask 0
  // stands for every week.
  const Case cases[] = {
      {"3-4 and 4-5", 1, 3, 2, 1, 4, 2, false, LeeresDatum, LeeresDatum, 0, 0, true},
      {"3-4 and 5-6", 1, 3, 2, 1, 5, 2, false, LeeresDatum, LeeresDatum, 0, 0, false},
      {"other day", 1, 3, 2, 2, 3, 2, false, LeeresDatum, LeeresDatum, 0, 0, false},
      {"unplaced", 0, 3, 2, 0, 3, 2, false, LeeresDatum, LeeresDatum, 0, 0, false},
      {"disjoint validity", 1, 3, 1, 1, 3, 1, false, 100, 101, 0, 0, false},
      {"validity meets", 1, 3, 1, 1, 3, 1, false, 100, 100, 0, 0, true},
      {"lock ignores validity", 1, 3, 1, 1, 3, 1, true, 100, 101, 0, 0, true},
      {"disjoint weeks", 1, 3, 1, 1, 3, 1, false, LeeresDatum, LeeresDatum, odd, even, false},
      {"lock ignores weeks", 1, 3, 1, 1, 3, 1, true, LeeresDatum, LeeresDatum, odd, even, true},
      {"every week", 1, 3, 1, 1, 3, 1, false, LeeresDatum, LeeresDatum, 0, even, true},
  };
  for (const Case& c : cases) {
    PlandatenFixture f;
    TVeranstaltung* a = f.course();
    // Validity and weeks belong to the element, so Overlaps has to look at the owners of both
    // appointments.
    a->GueltigBis = c.bis1;
    a->Wochenmaske = c.mask1;
    TElement* b = c.lock2 ? static_cast<TElement*>(f.list.AddSperrung()) : f.course();
    // For a lock the cast gives null and von2 is not applied; in that row just the first event has
    // a limited validity.
    if (auto* v = dynamic_cast<TVeranstaltung*>(b)) v->GueltigVon = c.von2;
    b->Wochenmaske = c.mask2;
    TTermin* t1 = f.placed(a, c.tag1, c.pos1, c.len1);
    TTermin* t2 = f.placed(b, c.tag2, c.pos2, c.len2);
    // Asked both ways round, since the result must not depend on which appointment is asked.
    EXPECT_EQ(t1->Overlaps(*t2), c.overlap) << c.what;
    EXPECT_EQ(t2->Overlaps(*t1), c.overlap) << c.what;
  }
}

TEST(Termin, WeeksOfLessonsLocksAndWeekRelatedEvents) {
  PlandatenFixture f;
  TVeranstaltung* plain = f.course();
  // Clearing one week must leave the others in force: the row for week 2 stays true while week 3
  // becomes false.
  zeitlib::SetWochenBit(3, false, plain->Wochenmaske);  // not in week 3
  TVeranstaltung* related = f.course();
  // Must come before SetWochenNr below, because an event that is not week-related drops the
  // number.
  related->SetWochenbezogen(true);
  TVeranstaltung* dated = f.course();
  dated->GueltigVon = zeitlib::GetPlanDatum(f.e, 4, 1);  // from Monday of week 4
  TSperrung* lock = f.list.AddSperrung();

  TTermin* tPlain = f.placed(plain, 1, 1);
  TTermin* tRelated = f.placed(related, 1, 2);
  tRelated->SetWochenNr(12);
  TTermin* tDated = f.placed(dated, 2, 1);
  TTermin* tLock = f.placed(lock, 1, 3);
  TTermin* tLock5 = f.placed(lock, 1, 4);
  tLock5->SetWochenNr(5);
  TTermin* tPlainNr = f.placed(plain, 1, 5);
  tPlainNr->SetWochenNr(7);  // only week-related events and locks keep a week number

  struct Case {
    TTermin* t;
    int woche, tag;
    bool in;
  };
  // Week 0 asks without naming a week, so the appointment of week 12 also counts there. A lock
  // without a number applies in weeks 1 and 30 alike, while the lock numbered 5 is absent in week
  // 6. The dated event starts in week 4 and has no end, so week 40 is still included.
  const Case cases[] = {
      {tPlain, 0, 1, true},    {tPlain, 2, 1, true},    {tPlain, 3, 1, false},
      {tRelated, 12, 1, true}, {tRelated, 11, 1, false}, {tRelated, 0, 1, true},
      {tDated, 3, 2, false},   {tDated, 4, 2, true},    {tDated, 40, 2, true},
      {tLock, 1, 1, true},     {tLock, 30, 1, true},    {tLock5, 5, 1, true},
      {tLock5, 6, 1, false},   {tPlainNr, 9, 1, true},
  };
  EXPECT_EQ(tPlainNr->WochenNr, 0);
  EXPECT_EQ(tLock5->WochenNr, 5);
  for (const Case& c : cases)
    EXPECT_EQ(c.t->IsInWoche(c.woche, c.tag), c.in)
        << "appointment at " << int(c.t->Tag) << "/" << c.t->Position << " week " << c.woche;
  EXPECT_TRUE(tPlain->IsInWocheAmTag(2, 1));
  EXPECT_FALSE(tPlain->IsInWocheAmTag(2, 2));
}

TEST(Termin, WeekKindComesFromTheCourseEvent) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course();
  TTermin* a = v->AddTermin(TDauer{1, 0});
  TTermin* b = v->AddTermin(TDauer{1, 0});
  // Changing the kind on the event reaches the appointments it already has, in the stored field as
  // well as through the getter.
  v->SetWochenTyp(-1);
  EXPECT_EQ(a->GetWochenTyp(), -1);
  EXPECT_EQ(b->WochenTyp, -1);
  EXPECT_EQ(a->GetWochenTypText(), zeitlib::GetWochenTypBuchstabe(-1));
  TSperrung* lock = f.list.AddSperrung();
  TTermin* c = lock->AddTermin(TDauer{1, 0});
  // A lock's appointments keep a kind of their own, and HasWochenTyp looks through them: with a
  // single appointment of kind 2, kind 0 is not found.
  c->WochenTyp = 2;
  EXPECT_EQ(c->GetWochenTyp(), 2);
  EXPECT_TRUE(lock->HasWochenTyp(2));
  EXPECT_FALSE(lock->HasWochenTyp(0));
}

TEST(Termin, DisplayTextIsTheClassTextOnlyForAppointmentsWithSubject) {
  PlandatenFixture f;
  TVeranstaltung* lesson = f.course(f.m, f.k5a);
  lesson->AddKlasse(f.k5b);
  // Has a class but no subject, which shows that the missing subject alone empties the text.
  TVeranstaltung* noSubject = f.course(nullptr, f.k5a);
  TSperrung* lock = f.list.AddSperrung();
  TTermin unowned(f.plan.Net(), nullptr);
  struct Case {
    TTermin* t;
    const char* text;
  } cases[] = {
      {lesson->AddTermin(TDauer{1, 0}), "5a,5b"},
      {noSubject->AddTermin(TDauer{1, 0}), ""},
      {lock->AddTermin(TDauer{1, 0}), ""},
      {&unowned, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.t->GetAnzeigeText(), c.text);
}

// ---- back-references ----

TEST(ElementLinks, AddingAClassTwiceRegistersTheElementOnce) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course();
  v->AddKlasse(f.k5a);
  v->AddKlasse(f.k5a);
  v->AddKlasse(nullptr);
  // The repeated class stays in the element's list and null is ignored, which gives 2. The class's
  // own set still holds the element once.
  EXPECT_EQ(v->GetKlassenCount(), 2);
  EXPECT_EQ(elementsOf(f.k5a), std::vector<TNode*>{v});
  v->DeleteKlasse(0);
  EXPECT_EQ(elementsOf(f.k5a), std::vector<TNode*>{v});  // still a class of the element
  v->DeleteKlasse(0);
  EXPECT_TRUE(elementsOf(f.k5a).empty());
  // An index outside the list is ignored, and GetKlasse returns null for one.
  v->DeleteKlasse(5);  // nothing
  EXPECT_EQ(v->GetKlasse(0), nullptr);
}

TEST(ElementLinks, SubjectTeacherAndRoomMoveTheBackReferences) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  EXPECT_EQ(elementsOf(f.m), std::vector<TNode*>{v});
  EXPECT_EQ(elementsOf(f.mue), std::vector<TNode*>{v});
  EXPECT_EQ(elementsOf(f.r101), std::vector<TNode*>{v});
  EXPECT_EQ(v->LehrerText, "MUE");
  EXPECT_EQ(v->RaumText, "101");

  v->SetFach(f.d);
  EXPECT_TRUE(elementsOf(f.m).empty());
  EXPECT_EQ(elementsOf(f.d), std::vector<TNode*>{v});

  // An appointment that still has the old teacher keeps the element in that teacher's set.
  TTermin* t = v->AddTermin(TDauer{1, 0});
  // A new appointment starts with the teacher of its event.
  EXPECT_EQ(t->GetLehrer(), f.mue);
  // Changes the event's teacher but not the appointment's, so for now the event belongs to the
  // sets of both teachers.
  v->SetLehrer(f.sch);
  EXPECT_EQ(elementsOf(f.mue), std::vector<TNode*>{v});
  EXPECT_EQ(elementsOf(f.sch), std::vector<TNode*>{v});
  EXPECT_EQ(v->LehrerText, "SCH");
  t->SetLehrer(f.sch);
  EXPECT_TRUE(elementsOf(f.mue).empty());

  // Changing an appointment's room makes it the element's default room.
  EXPECT_EQ(t->GetRaum(), f.r101);
  t->SetRaum(f.r102);
  EXPECT_EQ(v->GetRaum(), f.r102);
  EXPECT_EQ(v->RaumText, "102");
  EXPECT_TRUE(elementsOf(f.r101).empty());
  EXPECT_EQ(elementsOf(f.r102), std::vector<TNode*>{v});

  v->SetRaum(nullptr);
  EXPECT_EQ(v->RaumText, "102");  // a room text stays without a room
  EXPECT_EQ(elementsOf(f.r102), std::vector<TNode*>{v});  // the appointment still has it
}

TEST(ElementLinks, TextsOfTeacherAndRoomFindRecordsOrKeepFreeText) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course();
  TTermin* t = v->AddTermin(TDauer{1, 0});
  // The look-up ignores case, and the stored text takes the record's own spelling. The existing
  // appointment follows, unlike after SetLehrer.
  v->SetLehrerText("mue");
  EXPECT_EQ(v->GetLehrer(), f.mue);
  EXPECT_EQ(v->LehrerText, "MUE");
  EXPECT_EQ(t->GetLehrer(), f.mue);
  // A text that matches no record is kept with a leading # and clears the link, in the appointment
  // too.
  v->SetLehrerText("Gast");
  EXPECT_EQ(v->GetLehrer(), nullptr);
  EXPECT_EQ(v->LehrerText, "#Gast");
  EXPECT_EQ(v->GetLehrerText(), "#Gast");
  EXPECT_EQ(t->GetLehrer(), nullptr);
  // A # already present is not doubled.
  v->SetLehrerText("#Gast");
  EXPECT_EQ(v->LehrerText, "#Gast");
  v->SetRaumText("102");
  EXPECT_EQ(v->GetRaum(), f.r102);
  EXPECT_EQ(t->GetRaum(), f.r102);
  EXPECT_EQ(v->GetRaumText(), "102");
  v->SetRaumText("Aula");
  EXPECT_EQ(v->GetRaum(), nullptr);
  EXPECT_EQ(v->RaumText, "#Aula");
  // Empty because the free text cleared the room in the event and also in its appointment.
  EXPECT_TRUE(elementsOf(f.r102).empty());
}

TEST(ElementLinks, PeriodGivesItsWeeksOnlyWhileNothingIsPlaced) {
  PlandatenFixture f;
  TPeriode* p = f.plan.Perioden().AddNew();
  // 0xF0 stands for weeks 4 to 7, one bit a week.
  p->Wochen = 0xF0;
  TVeranstaltung* v = f.course();
  v->SetPeriode(p);
  EXPECT_EQ(v->Wochenmaske, 0xF0u);
  v->SetPeriode(nullptr);
  EXPECT_EQ(v->Wochenmaske, 0u);
  // From here on SetPeriode still links the period but leaves the mask alone, so placed
  // appointments do not change their weeks.
  f.placed(v, 1, 1);
  v->SetPeriode(p);
  EXPECT_EQ(v->Wochenmaske, 0u);
  EXPECT_EQ(v->GetPeriode(), p);
}

// ---- lock group ----

TEST(Sperrgruppe, IndexAndCourseCountOfTheElementSet) {
  struct Case {
    std::string kinds;  // c course, l lock
    int32_t index, courses;
  };
  // The index is that of the first lock, or -1 without one. For "ccl" that is 2 with 2 courses
  // before it, for "cll" it is 1 with 1 course.
  const Case cases[] = {{"ccl", 2, 2}, {"cc", -1, 2}, {"l", 0, 0}, {"", -1, 0}, {"cll", 1, 1}};
  for (const Case& c : cases) {
    PlandatenFixture f;
    for (char k : c.kinds) {
      TElement* el = k == 'l' ? static_cast<TElement*>(f.list.AddSperrung()) : f.course();
      // Added to the set directly, so no setter of the event is involved in this test.
      f.r101->Elemente.Add(el);
    }
    EXPECT_EQ(f.r101->GetSperrungIndex(), c.index) << c.kinds;
    EXPECT_EQ(f.r101->VeranstaltungCount(), c.courses) << c.kinds;
  }
}

TEST(Sperrgruppe, CoursesJoinBeforeTheLocks) {
  PlandatenFixture f;
  TVeranstaltung* a = f.course(nullptr, nullptr, nullptr, f.r101);
  // The first request creates the lock and links it to the room; the later call returns the same
  // one, so the list ends with two courses and one lock.
  TSperrung* lock = f.r101->GetSperrung();
  EXPECT_EQ(lock->GetRaum(), f.r101);
  EXPECT_EQ(elementsOf(f.r101), (std::vector<TNode*>{a, lock}));
  // The lock is already in the set, so the new course must be inserted before it and not appended.
  TVeranstaltung* b = f.course(nullptr, nullptr, nullptr, f.r101);
  EXPECT_EQ(elementsOf(f.r101), (std::vector<TNode*>{a, b, lock}));
  EXPECT_EQ(f.r101->GetSperrung(), lock);
  EXPECT_EQ(f.list.Count(), 3);
}

TEST(Sperrgruppe, EachKindIsAssignedToItsNewLock) {
  PlandatenFixture f;
  TSperrung* k = f.k5a->GetSperrung();
  TSperrung* t = f.mue->GetSperrung();
  TSperrung* r = f.r101->GetSperrung();
  TSperrung* s = f.m->GetSperrung();
  // A class is linked through the class list, while teacher, room and subject have a link of their
  // own, so each kind of record needs its own assignment.
  EXPECT_EQ(k->GetKlasse(0), f.k5a);
  EXPECT_EQ(t->GetLehrer(), f.mue);
  EXPECT_EQ(r->GetRaum(), f.r101);
  EXPECT_EQ(s->GetFach(), f.m);
  for (auto [rec, lock] : {std::pair<TPlanStammdatum*, TSperrung*>{f.k5a, k}, {f.mue, t},
                           {f.r101, r}, {f.m, s}}) {
    EXPECT_EQ(rec->GetSperrungIndex(), 0);
    EXPECT_EQ(rec->GetSperrung(), lock);
  }
}

TEST(Sperrgruppe, EmptyLockIsUnlinkedButStaysInTheList) {
  PlandatenFixture f;
  TSperrung* empty = f.r101->GetSperrung();
  TSperrung* full = f.r102->GetSperrung();
  f.placed(full, 1, 1);
  // Removes the lock from the room's set if it has no appointment. The list still holds it, as the
  // index 0 below shows.
  f.r101->UnlinkLeereSperrung();
  f.r102->UnlinkLeereSperrung();
  EXPECT_EQ(f.r101->ElementCount(), 0);
  EXPECT_EQ(elementsOf(f.r102), std::vector<TNode*>{full});
  EXPECT_EQ(f.list.IndexOf(empty), 0);
}

// ---- appointments of an element ----

TEST(ElementTermine, WeeklyDurationAddsAndDropsAppointments) {
  struct Case {
    const char* what;
    bool bloecke;
    int32_t blockSize;
    int from, to;
    std::vector<int> lengths;
  };
  // With size 2, five positions become 2 + 2 + 1, the last block taking the rest. With one
  // appointment requested, the growth from 2 to 5 adds a single one of length 3. Sizes of 0 and
  // below behave like 1, and going from 4 to 2 drops two single positions.
  const Case cases[] = {
      {"one-position blocks", false, 1, 2, 5, {1, 1, 1, 1, 1}},
      {"two-position blocks", false, 2, 0, 5, {2, 2, 1}},
      {"one appointment", true, 1, 2, 5, {1, 1, 3}},
      {"block size 0 counts as 1", false, 0, 0, 3, {1, 1, 1}},
      {"negative block size", false, -4, 0, 2, {1, 1}},
      {"shorter", false, 1, 4, 2, {1, 1}},
      {"unchanged", false, 1, 3, 3, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    PlandatenFixture f;
    TVeranstaltung* v = f.course();
    // Builds the starting state out of single positions; the second call is the one under test.
    v->SetWochenDauer(TDauer{c.from, 0}, {false, 1});
    v->SetWochenDauer(TDauer{c.to, 0}, {c.bloecke, c.blockSize});
    std::vector<int> lengths;
    for (TTermin* t : v->Termine) lengths.push_back(t->GetDauer());
    EXPECT_EQ(lengths, c.lengths) << c.what;
    EXPECT_EQ(v->GetWochenDauer(), c.to) << c.what;
  }
}

TEST(ElementTermine, DurationBelowThePlacedSumChangesNothing) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course();
  v->SetWochenDauer(TDauer{3, 0});
  v->Termine[0]->SetTag(1);
  v->Termine[1]->SetTag(2);
  // Two placed positions cannot shrink to 1, so the call must change nothing at all, and even the
  // unplaced third appointment stays.
  v->SetWochenDauer(TDauer{1, 0});
  EXPECT_EQ(v->GetTerminCount(), 3);
  EXPECT_EQ(v->GetWochenDauer(), 3);
  v->SetWochenDauer(TDauer{2, 0});  // the unplaced one goes
  EXPECT_EQ(v->GetTerminCount(), 2);
  EXPECT_EQ(v->GetGesetzteDauer(), 2);
  EXPECT_EQ(v->GetWochenDauer(), 2);
}

TEST(ElementTermine, BlockMembersTakeTheDurationAndTheBlockItsMaximum) {
  PlandatenFixture f;
  TBlock* b = f.plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* a = f.course(f.m);
  TVeranstaltung* c = f.course(f.d);
  TVeranstaltung* alone = f.course(f.d);
  a->SetBlock(b);
  c->SetBlock(b);
  alone->SetBlock(b);
  // The flag does not keep this event from taking over a's duration below; it keeps its own
  // changes from spreading to the block.
  alone->VFlags |= TVeranstaltung::FlagBlockunabhaengig;
  a->SetWochenDauer(TDauer{4, 0});
  EXPECT_EQ(c->GetTerminCount(), 4);
  EXPECT_EQ(alone->GetTerminCount(), 4);
  // Leaves a at 4. MaxDauer takes the value set last, 1, while CalcMaxDauer goes through the
  // members and finds 4.
  alone->SetWochenDauer(TDauer{1, 0});
  EXPECT_EQ(a->GetTerminCount(), 4);
  EXPECT_EQ(b->MaxDauer, 1);  // set, also when smaller
  EXPECT_EQ(b->CalcMaxDauer(), 4);
}

TEST(ElementTermine, ChangeWochenDauerLeavesPlacedWeekRelatedEvents) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course();
  v->SetWochenbezogen(true);
  // With nothing placed yet, the event turns back into a weekly one and gets its two appointments.
  v->ChangeWochenDauer(TDauer{2, 0});
  EXPECT_FALSE(v->IsWochenbezogen());
  EXPECT_EQ(v->GetTerminCount(), 2);
  v->SetWochenbezogen(true);
  v->Termine[0]->SetTag(1);
  // One appointment is placed now, so the week-related event is left as it is. Its weekly duration
  // counts as 0, while the total remains 2.
  v->ChangeWochenDauer(TDauer{5, 0});
  EXPECT_EQ(v->GetTerminCount(), 2);
  EXPECT_TRUE(v->IsWochenbezogen());
  EXPECT_EQ(v->GetWochenDauerRec(), (TDauer{0, 0}));
  EXPECT_EQ(v->GetGesamtDauerRec(), (TDauer{2, 0}));
}

TEST(ElementTermine, FindUnplacedTakesTheLongestThatFits) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course();
  TTermin* one = v->AddTermin(TDauer{1, 0});
  TTermin* twoA = v->AddTermin(TDauer{2, 0});
  TTermin* twoB = v->AddTermin(TDauer{2, 0});
  TTermin* three = v->AddTermin(TDauer{3, 0});
  three->SetTag(1);
  // Limit 0 means no limit. The appointment of length 3 is placed and does not count, so the first
  // one of length 2 is the longest.
  EXPECT_EQ(v->FindUnplacedTerminBis(nullptr, 0), twoA);
  // Searches on after twoA, which allows stepping through several appointments of the same length.
  EXPECT_EQ(v->FindUnplacedTerminBis(twoA, 2), twoB);
  EXPECT_EQ(v->FindUnplacedTerminBis(nullptr, 1), one);
  // Without a limit argument the first unplaced appointment in list order is taken, whatever its
  // length.
  EXPECT_EQ(v->FindUnplacedTermin(), one);
  // 1 + 2 + 2 + 3 = 8, of which the placed part is 3.
  EXPECT_EQ(v->GetGesamtDauer(), 8);
  EXPECT_EQ(v->GetGesetzteDauer(), 3);
}

TEST(ElementTermine, FindTerminExactCoveringAndFiltered) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course(nullptr, nullptr, f.mue, f.r101);
  TTermin* t = v->AddTerminAt(TTagPosition{2, 3, 0}, TDauer{2, 0}, false, f.r101, f.mue);
  TSperrung* lock = f.list.AddSperrung();
  TTermin* l = lock->AddTerminAt(TTagPosition{2, 6, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  struct Case {
    TElement* el;
    int tag, pos;
    bool exact;
    TPlanStammdatum* filter;
    TTermin* found;
  };
  // The appointment covers positions 3 and 4; an exact search wants the start 3, a covering one
  // also accepts 4. A teacher or room as filter must be that of the appointment. A class as filter
  // does not exclude it, and a lock is found whatever teacher is given.
  const Case cases[] = {
      {v, 2, 3, true, nullptr, t},     {v, 2, 4, true, nullptr, nullptr},
      {v, 2, 4, false, nullptr, t},    {v, 2, 5, false, nullptr, nullptr},
      {v, 1, 3, false, nullptr, nullptr}, {v, 2, 3, true, f.mue, t},
      {v, 2, 3, true, f.sch, nullptr}, {v, 2, 3, true, f.r102, nullptr},
      {v, 2, 3, true, f.k5a, t},       {lock, 2, 6, true, f.sch, l},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.el->FindTermin(TTagPosition{uint8_t(c.tag), c.pos, 0}, 0, c.exact, c.filter),
              c.found)
        << c.tag << "/" << c.pos << (c.exact ? " exact" : "");
}

TEST(ElementTermine, PlacingInABlockMovesEveryMember) {
  PlandatenFixture f;
  TBlock* b = f.plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* a = f.course(f.m, f.k5a, f.mue, f.r101);
  TVeranstaltung* c = f.course(f.d, f.k5b, f.sch, f.r102);
  a->SetBlock(b);
  c->SetBlock(b);
  a->SetWochenDauer(TDauer{2, 0});
  ASSERT_EQ(c->GetTerminCount(), 2);

  std::vector<TTermin*> set;
  // With an empty set one free appointment of each block member is placed and put into the set,
  // the event's own first, and the return value is null.
  EXPECT_EQ(a->PlaceTermin(at(3, 2), &set, false), nullptr);
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set[0]->GetElement(), a);
  EXPECT_EQ(set[1]->GetElement(), c);
  EXPECT_EQ(set[1]->Tag, 3);
  EXPECT_EQ(set[1]->GetRaum(), f.r102);
  EXPECT_EQ(set[1]->GetLehrer(), f.sch);

  // The set names the appointments to move.
  EXPECT_EQ(a->PlaceTermin(at(4, 5), &set, false), set[1]);
  // The pair named in the set has moved, although both events still have a second, unplaced
  // appointment that could have been used.
  EXPECT_EQ(set[0]->Tag, 4);
  EXPECT_EQ(set[1]->Position, 5);

  // Pinning one pins its partner; clearing the preset flag reaches the partner too.
  set[0]->SetFixiert(true);
  EXPECT_TRUE(set[1]->IsFixiert());
  set[0]->SetVorgabe(true);
  EXPECT_TRUE(set[1]->IsVorgabe());
  // The position goes from this appointment alone; the partner stays placed and loses just the
  // preset flag.
  set[0]->ClearPosition();
  EXPECT_FALSE(set[1]->IsVorgabe());
  EXPECT_TRUE(set[1]->IsPlaced());

  std::vector<TTermin*> cleared;
  // The event's own appointment is already unplaced, so the one reported is the partner's, reached
  // through the block. Its pin is removed as well.
  a->ClearTermineAt(at(4, 5), true, cleared, true);
  EXPECT_EQ(cleared, std::vector<TTermin*>{set[1]});
  EXPECT_TRUE(set[1]->IsUnplaced());
  EXPECT_FALSE(set[1]->IsFixiert());
  EXPECT_EQ(c->GetRaum(), f.r102);
}

TEST(ElementTermine, PlacingWithoutRoomKeepsTheDefaultRoom) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  v->SetWochenDauer(TDauer{2, 0});
  // With true as last argument the missing room is taken literally and the appointment gets none.
  // With false, as below, it gets the event's default room.
  TTermin* t = v->PlaceTermin(at(1, 1), nullptr, true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetRaum(), nullptr);
  EXPECT_EQ(v->GetRaum(), f.r101);
  // The event itself still has the room, so the back-reference remains although this appointment
  // has none.
  EXPECT_EQ(elementsOf(f.r101), std::vector<TNode*>{v});
  EXPECT_EQ(v->PlaceTermin(at(1, 2), nullptr, false)->GetRaum(), f.r101);
  // The duration of 2 gave two appointments and both are used up, so there is nothing left to
  // place.
  EXPECT_EQ(v->PlaceTermin(at(1, 3), nullptr, false), nullptr);  // none left
}

TEST(ElementTermine, PlacingSkipsAppointmentsFreedSinceTheSetWasMade) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course();
  v->SetWochenDauer(TDauer{2, 0});
  // Raw pointers that own nothing. After DeleteTermin the second one dangles, so PlaceTermin has
  // to recognise it without reading through it.
  std::vector<TTermin*> set{v->Termine[0], v->Termine[1]};
  v->DeleteTermin(v->Termine[1]);
  EXPECT_EQ(v->PlaceTermin(at(2, 2), &set, false), set[0]);
  EXPECT_EQ(set[0]->Tag, 2);
}

TEST(ElementTermine, CopyTermineWithAndWithoutPositions) {
  PlandatenFixture f;
  TVeranstaltung* src = f.course(f.m, f.k5a, f.mue, f.r101);
  src->AddTerminAt(TTagPosition{2, 3, 0}, TDauer{2, 0}, false, f.r102, f.sch);
  src->AddTermin(TDauer{1, 0})->WochenNr = 4;
  // Set directly to the sum 2 + 1 of the lengths; CopyTermine must carry the field over too.
  src->WochenDauer = TDauer{3, 0};
  for (bool withPositions : {false, true}) {
    TVeranstaltung* dst = f.course();
    EXPECT_EQ(dst->CopyTermine(*src, withPositions), 2);
    ASSERT_EQ(dst->GetTerminCount(), 2);
    EXPECT_EQ(dst->Termine[0]->Dauer, (TDauer{2, 0}));
    EXPECT_EQ(dst->Termine[0]->GetRaum(), f.r102);
    EXPECT_EQ(dst->Termine[0]->GetLehrer(), f.sch);
    // Room, teacher, length and week number are copied in both rounds; just day and position
    // depend on the argument.
    EXPECT_EQ(dst->Termine[0]->Tag, withPositions ? 2 : 0);
    EXPECT_EQ(dst->Termine[0]->Position, withPositions ? 3 : 0);
    EXPECT_EQ(dst->Termine[1]->WochenNr, 4);
    EXPECT_EQ(dst->WochenDauer, (TDauer{3, 0}));
    ASSERT_FALSE(elementsOf(f.r102).empty());
    // Copying must also enter the new event in the room's set. It is looked for at the end because
    // the source and the first copy are already in it.
    EXPECT_EQ(elementsOf(f.r102).back(), dst);
  }
}

// ---- course labels ----

TEST(Kurskuerzel, LabelOfSubjectKindNumberAndMinorSubject) {
  PlandatenFixture f;
  struct Case {
    TFach* fach;
    int code, nummer;
    bool beifach;
    const char* label;
  };
  // Kind 1 gives a lower-case subject, kinds 0 and 2 an upper-case one. The number is left out
  // when it is 0, a minor subject adds a plus, and without a subject the label is empty whatever
  // else is set.
  const Case cases[] = {{f.m, 2, 2, true, "M2+"}, {f.m, 1, 1, false, "m1"}, {f.m, 0, 0, false, "M"},
                        {f.d, 1, 0, false, "d"},  {nullptr, 2, 3, true, ""}};
  for (const Case& c : cases) {
    TVeranstaltung* v = f.course(c.fach, f.k5a);
    v->SetUnterrichtsartCode(c.code);
    v->Kursnummer = c.nummer;
    v->SetBeifach(c.beifach);
    EXPECT_EQ(v->GetKursKuerzel(), c.label);
    EXPECT_EQ(v->GetUnterrichtsartCode(), c.code);
  }
  TVeranstaltung* v = f.course(f.m, f.k5a);
  v->Kursnummer = 2;
  v->NummerText = "N7";
  EXPECT_EQ(v->GetKursBezeichnung(), "N7 M2");
  v->AddKlasse(f.k5b);
  // Number text, label and class text in that order, the classes set off by a comma.
  EXPECT_EQ(v->GetText(), "N7 M2, 5a,5b");
}

TEST(Kurskuerzel, ParsingTypedLabels) {
  PlandatenFixture f;
  TSchluesselEintrag* gk = f.keys.GetUnterrichtsartGK();
  TSchluesselEintrag* lk = f.keys.GetUnterrichtsartLK();
  TSchluesselEintrag* ag = f.keys.GetUnterrichtsartByCode(3);
  struct Case {
    const char* text;
    TSchluesselEintrag* kindBefore;
    bool ok;
    TFach* fach;
    int32_t nummer;
    bool beifach;
    TSchluesselEintrag* kindAfter;
  };
  // A lower-case subject means the basic kind gk and an upper-case one lk, but only if the kind
  // before was one of these two: "m2" keeps ag. Surrounding blanks and a closing # are ignored,
  // and a missing number gives 0. Text without a known subject fails.
  const Case cases[] = {
      {"m2+", lk, true, f.m, 2, true, gk},   {"M2", gk, true, f.m, 2, false, lk},
      {" m ", lk, true, f.m, 0, false, gk},  {"m2", ag, true, f.m, 2, false, ag},
      {"M12#", gk, true, f.m, 12, false, lk}, {"12", gk, false, nullptr, 0, false, gk},
      {"", gk, false, nullptr, 0, false, gk}, {"#", gk, false, nullptr, 0, false, gk},
      {"+", gk, false, nullptr, 0, false, gk}, {"X1", gk, false, nullptr, 0, false, gk},
  };
  for (const Case& c : cases) {
    TFach* fach = nullptr;
    bool beifach = false;
    // A value no label yields, so the expected 0 for " m " must really have been written by the
    // parser.
    int32_t nummer = -5;
    TSchluesselEintrag* kind = c.kindBefore;
    EXPECT_EQ(ParseKursKuerzel(f.plan, c.text, fach, beifach, nummer, kind), c.ok) << c.text;
    // After a failure the output values are not examined, so those columns of the failing rows
    // carry no meaning.
    if (!c.ok) continue;
    EXPECT_EQ(fach, c.fach) << c.text;
    EXPECT_EQ(nummer, c.nummer) << c.text;
    EXPECT_EQ(beifach, c.beifach) << c.text;
    EXPECT_EQ(kind, c.kindAfter) << c.text;
  }
}

TEST(Kurskuerzel, SetKursKuerzelChangesTheEventOnlyOnSuccess) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course(f.d, f.k5a);
  v->SetUnterrichtsartCode(2);
  v->Kursnummer = 1;
  // One label changes subject, number, kind and minor flag together: from D with kind 2 and number
  // 1 to M with kind 1 and number 3.
  EXPECT_TRUE(SetKursKuerzel(*v, "m3+"));
  EXPECT_EQ(v->GetFach(), f.m);
  EXPECT_EQ(v->Kursnummer, 3);
  EXPECT_EQ(v->GetUnterrichtsartCode(), 1);
  EXPECT_TRUE(v->IsBeifach());
  EXPECT_EQ(elementsOf(f.m), std::vector<TNode*>{v});
  EXPECT_TRUE(elementsOf(f.d).empty());
  // No subject is called Q, so the event must keep its former label.
  EXPECT_FALSE(SetKursKuerzel(*v, "Q7"));
  EXPECT_EQ(v->GetKursKuerzel(), "m3+");
}

TEST(Kurskuerzel, CourseLookUpsAmongARecordsElements) {
  PlandatenFixture f;
  TVeranstaltung* gk1 = f.course(f.m, f.k5a);
  gk1->SetUnterrichtsartCode(1);
  gk1->Kursnummer = 1;
  TVeranstaltung* lk2 = f.course(f.m, f.k5a);
  lk2->SetUnterrichtsartCode(2);
  lk2->Kursnummer = 2;
  lk2->SetGesperrt(true);
  f.k5a->GetSperrung();  // locks are never courses
  EXPECT_EQ(FindKursVeranstaltung(*f.k5a, f.k5a, f.m, 1, 1), gk1);
  // The event is marked gesperrt and is found all the same.
  EXPECT_EQ(FindKursVeranstaltung(*f.k5a, f.k5a, f.m, 2, 2), lk2);
  // The values 2 and 1 both occur, but not together on one event.
  EXPECT_EQ(FindKursVeranstaltung(*f.k5a, f.k5a, f.m, 2, 1), nullptr);
  // The search runs over the elements of 5a, yet the class asked for must be a class of the event
  // too.
  EXPECT_EQ(FindKursVeranstaltung(*f.k5a, f.k5b, f.m, 1, 1), nullptr);
  EXPECT_EQ(FindKursVeranstaltungByArt(*f.k5a, f.k5a, f.m, f.keys.GetUnterrichtsartLK(), 2), lk2);
  EXPECT_EQ(FindKursVeranstaltungByArt(*f.k5a, f.k5a, f.m, f.keys.GetUnterrichtsartLK(), -1),
            nullptr);
  EXPECT_EQ(f.list.FindKursVeranstaltung(f.k5a, *f.k5a, false, -1, 2), lk2);
  EXPECT_EQ(f.list.FindKursVeranstaltung(f.k5a, *f.k5a, true, -2, 2), nullptr);
  EXPECT_EQ(f.list.FindKursVeranstaltung(f.k5a, *f.k5a, false, 3, 2), nullptr);
  gk1->NummerText = "17";
  EXPECT_EQ(f.list.FindByNr("17"), gk1);
  EXPECT_EQ(f.list.FindByNr("18"), nullptr);
}

TEST(Kurskuerzel, StudentsWhoseChoicesFitTheCourse) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a);
  v->SetUnterrichtsartCode(1);
  v->Kursnummer = 1;
  v->AddKlasse(f.k5a);  // listed twice: its students count once
  v->SchuelerVorgabe = 9;
  // No student has chosen the course yet, so the preset number 9 is returned; once choices fit,
  // their count of 2 replaces it.
  EXPECT_EQ(v->GetSchuelerAnzahl(), 9);
  for (int i = 0; i < 3; ++i) {
    TSchueler* s = f.k5a->Schueler.AddNew();
    TKurswahl* w = s->Kurswahlen.AddNew();
    w->SetFach(f.m);
    w->SetKursart(1);
    // The first two students choose course 1 and the third course 2. The first alone also has a
    // link to the event, so choices that fit and choices that are linked can be told apart.
    w->Kursnummer = i == 2 ? 2 : 1;
    if (i == 0) w->SetVeranstaltungNode(v);
  }
  EXPECT_EQ(v->CountKurswahlen(), 2);
  EXPECT_EQ(v->CountFachwahlen(), 1);
  EXPECT_EQ(v->GetSchuelerAnzahl(), 2);
  EXPECT_EQ(CountKursSchueler(*f.k5a, f.m, 1, 1), 2);
  EXPECT_NE(v->FindKurswahl(*f.k5a->Schueler[0]), nullptr);
  // This choice fits by subject, kind and number but has no link, and FindKurswahl goes by the
  // link.
  EXPECT_EQ(v->FindKurswahl(*f.k5a->Schueler[1]), nullptr);
  // Here the event is found without a link, through the values of the choice. Number 2 of the
  // third student has no such course.
  EXPECT_EQ(FindKurswahlVeranstaltung(*f.k5a, f.k5a->Schueler[1]->Kurswahlen[0]), v);
  EXPECT_EQ(FindKurswahlVeranstaltung(*f.k5a, f.k5a->Schueler[2]->Kurswahlen[0]), nullptr);
}

// ---- deleting master data ----

TEST(Loeschen, DeletingATeacherRoomOrSubjectClearsEveryLinkToIt) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  v->AddMoeglicherRaum(f.r101);
  v->AddMoeglicherRaum(f.r102);
  // The room is listed twice with another one between, so deleting it has to remove both entries
  // and keep the one for 102.
  v->AddMoeglicherRaum(f.r101);
  TTermin* t1 = v->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{1, 0}, false, f.r101, f.mue);
  TTermin* t2 = v->AddTermin(TDauer{1, 0});
  TSperrung* lock = f.mue->GetSperrung();
  f.placed(lock, 2, 2)->SetLehrer(f.mue);

  f.plan.Lehrer().DeleteStammdatum(f.mue);
  EXPECT_EQ(v->GetLehrer(), nullptr);
  // The getter alone could be null because the record is gone; the id shows that the link itself
  // was reset.
  EXPECT_EQ(v->LehrerLink().ID(), NoNodeID);
  EXPECT_EQ(t1->GetLehrer(), nullptr);
  EXPECT_EQ(t2->LehrerLink().ID(), NoNodeID);
  EXPECT_EQ(lock->GetLehrer(), nullptr);
  EXPECT_EQ(lock->Termine[0]->GetLehrer(), nullptr);

  // Taken before the deletion, since the record cannot be asked afterwards. The net is then
  // queried by id for leftover links.
  const int32_t roomId = f.r101->TNode::ID();
  f.plan.Raeume().DeleteStammdatum(f.r101);
  EXPECT_EQ(v->GetRaum(), nullptr);
  EXPECT_EQ(t1->RaumLink().ID(), NoNodeID);
  EXPECT_EQ(t2->GetRaum(), nullptr);
  ASSERT_EQ(v->GetMoeglicheRaeumeCount(), 1);
  EXPECT_EQ(v->GetMoeglicherRaum(0), f.r102);
  EXPECT_EQ(f.plan.Net().LinkCountTo(roomId), 0u);

  const int32_t subjectId = f.m->TNode::ID();
  f.plan.Faecher().DeleteStammdatum(f.m);
  EXPECT_EQ(v->GetFach(), nullptr);
  EXPECT_EQ(t1->GetFach(), nullptr);
  EXPECT_EQ(v->GetKursKuerzel(), "");
  EXPECT_EQ(f.plan.Net().LinkCountTo(subjectId), 0u);

  f.plan.Klassen().DeleteStammdatum(f.k5a);
  // Deleting a class removes its entry from the event's list and leaves no empty place behind.
  EXPECT_EQ(v->GetKlassenCount(), 0);
  // The elements stay; what they still know is their own.
  EXPECT_EQ(f.list.Count(), 2);
  // The text is a value of the event itself, so it outlasts the teacher's record.
  EXPECT_EQ(v->LehrerText, "MUE");
}

TEST(Loeschen, DeletingAnElementLeavesItsRecordsAndBlock) {
  PlandatenFixture f;
  TBlock* b = f.plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  v->SetBlock(b);
  TTermin* t = v->AddTermin(TDauer{1, 0});
  TSchueler* s = f.k5a->Schueler.AddNew();
  TKurswahl* w = s->Kurswahlen.AddNew();
  w->SetVeranstaltungNode(v);
  // Read before the removal, as the appointment is destroyed together with its event.
  const int32_t termId = t->ID();
  f.list.Remove(v);
  for (TPlanStammdatum* r : std::initializer_list<TPlanStammdatum*>{f.k5a, f.mue, f.r101, f.m})
    EXPECT_EQ(r->ElementCount(), 0);
  EXPECT_EQ(b->VeranstaltungCount(), 0);
  // The student's choice remains but must not point to the removed event.
  EXPECT_EQ(w->GetVeranstaltungNode(), nullptr);
  EXPECT_EQ(f.plan.Net().Find(termId), nullptr);
}

TEST(Loeschen, ClearingThePlanFreesElementsInOneMassFree) {
  PlandatenFixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  v->SetWochenDauer(TDauer{3, 0});
  f.r101->GetSperrung();
  // The record pointers of the fixture must not be used after this; the checks below ask the plan
  // only for counts.
  f.plan.Clear();
  EXPECT_EQ(f.plan.Elementliste().Count(), 0);
  EXPECT_EQ(f.plan.Net().NodeCount(), 0u);
}

}  // namespace tessera

namespace tessera {

TEST(StammdatumTermine, AppointmentsOfARecordAtASlot) {
  PlandatenFixture f;
  TVeranstaltung* a = f.course(f.m, f.k5a, f.mue, f.r101);
  TVeranstaltung* b = f.course(f.d, f.k5b, f.mue, f.r102);
  // Starts at position 2 and covers 3 as well, where the two appointments below start. This
  // separates exact from covering searches.
  TTermin* ta = a->AddTerminAt(TTagPosition{1, 2, 0}, TDauer{2, 0}, false, f.r101, f.mue);
  TTermin* tb = b->AddTerminAt(TTagPosition{1, 3, 0}, TDauer{1, 0}, false, f.r102, f.mue);
  TSperrung* lock = f.mue->GetSperrung();
  TTermin* tl = lock->AddTerminAt(TTagPosition{1, 3, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  lock->SetLehrer(f.mue);

  TTermin* found = nullptr;
  EXPECT_TRUE(f.mue->FindTermin(TTagPosition{1, 3, 0}, 0, true, found));
  EXPECT_EQ(found, tb);
  EXPECT_TRUE(f.mue->FindTermin(TTagPosition{1, 3, 0}, 0, false, found));
  EXPECT_EQ(found, ta);  // covers position 3
  // A failed search must also reset the result, which still holds the hit from the call before.
  EXPECT_FALSE(f.mue->FindTermin(TTagPosition{2, 3, 0}, 0, false, found));
  EXPECT_EQ(found, nullptr);

  // Unit 3 of the day is position 3 (one unit a position).
  std::vector<TTermin*> list{tl};
  // The list already holds tl, and the expected result begins with ta and has tl once at the end,
  // so GetTermine replaces the contents.
  EXPECT_TRUE(f.mue->GetTermine(1, 3, 0, false, nullptr, list));
  EXPECT_EQ(list, (std::vector<TTermin*>{ta, tb, tl}));
  // Narrowed to class 5b, which leaves b's appointment and drops the lock's.
  EXPECT_TRUE(f.mue->GetTermine(1, 3, 0, false, f.k5b, list));
  EXPECT_EQ(list, std::vector<TTermin*>{tb});
  // Unlike GetTermine this one appends: tb from the call before stays in front.
  EXPECT_TRUE(f.mue->CollectTermine(1, 2, 0, true, nullptr, list));
  EXPECT_EQ(list, (std::vector<TTermin*>{tb, ta}));
  // Course a starts at 2, so an exact search at 3 finds nothing in this room, and the list is
  // emptied.
  EXPECT_FALSE(f.r101->GetTermine(1, 3, 0, true, nullptr, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(f.mue->FindVeranstaltungsTermin(1, 2), ta);
  // A room finds only the appointments held in it.
  EXPECT_EQ(f.r102->FindVeranstaltungsTermin(1, 3), tb);
  EXPECT_EQ(f.r101->FindVeranstaltungsTermin(1, 4), nullptr);
}

TEST(StammdatumTermine, CourseQueriesSkipTheLockGroup) {
  PlandatenFixture f;
  TSchluesselEintrag* gk = f.keys.GetUnterrichtsartGK();
  TSchluesselEintrag* lk = f.keys.GetUnterrichtsartLK();
  auto kurs = [&](TFach* fach, TSchluesselEintrag* art, int nr) {
    TVeranstaltung* v = f.course(fach, f.k5a);
    v->SetUnterrichtsart(art);
    v->Kursnummer = nr;
    return v;
  };
  // The creation order gives the positions in the class's set: m1, m1b, m2, d1 and then the lock
  // at index 4. The index checks below depend on it.
  TVeranstaltung* m1 = kurs(f.m, gk, 1);
  TVeranstaltung* m1b = kurs(f.m, gk, 1);
  TVeranstaltung* m2 = kurs(f.m, lk, 2);
  TVeranstaltung* d1 = kurs(f.d, gk, 1);
  f.k5a->GetSperrung();
  EXPECT_EQ(f.k5a->FindKurs(f.m, 2, lk), m2);
  EXPECT_EQ(f.k5a->FindKurs(f.m, 2, gk), nullptr);
  EXPECT_EQ(f.k5a->FindVeranstaltungByFach(f.d), d1);
  // Null must find nothing, although the lock in the same set has no subject.
  EXPECT_EQ(f.k5a->FindVeranstaltungByFach(nullptr), nullptr);
  EXPECT_EQ(f.k5a->CountGleicheVorher(0), 0);
  // The event at index 1 has one like it before it, with the same subject, kind and number. The
  // one at index 2 differs in kind and number and gets 0.
  EXPECT_EQ(f.k5a->CountGleicheVorher(1), 1);
  EXPECT_EQ(f.k5a->CountGleicheVorher(2), 0);
  EXPECT_EQ(f.k5a->CountGleicheVorher(4), 0);  // the lock
  // Kind 1 occurs in m1, m1b and d1, whatever the subject or number.
  EXPECT_EQ(f.k5a->CountVeranstaltungenByKursart(1), 3);
  EXPECT_EQ(f.k5a->CountVeranstaltungenByKursart(2), 1);
  EXPECT_EQ(f.k5a->CountVeranstaltungenByKursart(0), 0);
  (void)m1;
  (void)m1b;
}

TEST(StammdatumTermine, CopiesOfABlockCourseGoAfterItsLastCourse) {
  PlandatenFixture f;
  TBlock* b = f.plan.Blockliste().AddNew(nullptr, 0);
  TVeranstaltung* a = f.course(f.m, f.k5a);
  TVeranstaltung* c = f.course(f.d, f.k5a);
  TVeranstaltung* other = f.course(f.d, f.k5a);
  TVeranstaltung* loose = f.course(f.d, f.k5a);
  a->SetBlock(b);
  c->SetBlock(b);
  f.k5a->GetSperrung();
  // The set is a, c, other, loose, lock. The last course of a's block is c at index 1, while loose
  // has no block and gives its own index 3.
  EXPECT_EQ(f.k5a->IndexOfBlockElement(nullptr, a), 1);
  EXPECT_EQ(f.k5a->IndexOfBlockElement(nullptr, loose), 3);
  TBlock* b2 = f.plan.Blockliste().AddNew(nullptr, 0);
  other->SetBlock(b2);
  // A block passed in takes precedence over that of the event: the last course of b2 is other, at
  // index 2.
  EXPECT_EQ(f.k5a->IndexOfBlockElement(b2, a), 2);
}

}  // namespace tessera
