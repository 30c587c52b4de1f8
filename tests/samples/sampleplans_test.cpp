/*
 * Builds the sample plans in memory and checks them against their specifications and against the
 * rules of a workable timetable. Helpers walk a whole plan: count collects its sizes,
 * doubleBookings lists clashes, expectChoicesHaveCourses follows students to their courses, and
 * expectSubstitutesFreeAndPresent compares substitution records with lessons and absences. The
 * tests apply them to the small plan, the large plan and the three plans of the school year. Plans
 * are built anew in each test, so no state passes between tests.
 */
#include "samples/sampleplans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/covermodel/velisten.h"
#include "model/kalender.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/stammdaten_faecher.h"
#include "model/zeitlib.h"

namespace tessera::samples {

namespace {

// placed counts appointments, not elements, so it is to be compared with termine.
struct Counts {
  int klassen = 0, lehrer = 0, raeume = 0, schueler = 0, elemente = 0, termine = 0, placed = 0,
      bloecke = 0, vertretungen = 0, fehlzeiten = 0, klassenVE = 0;
};

Counts count(const Plan& plan) {
  Counts c;
  c.klassen = plan.Klassen().Count();
  c.lehrer = plan.Lehrer().Count();
  c.raeume = plan.Raeume().Count();
  for (TKlasse* k : plan.Klassen()) c.schueler += k->Schueler.Count();
  c.elemente = plan.Elementliste().Count();
  for (TElement* e : plan.Elementliste()) {
    c.termine += e->GetTerminCount();
    for (int i = 0; i < e->GetTerminCount(); ++i) c.placed += e->GetTermin(i)->IsPlaced();
  }
  c.bloecke = plan.Blockliste().Count();
  c.vertretungen = plan.LehrerVEListe().Count();
  for (TLehrer* t : plan.Lehrer()) c.fehlzeiten += t->Fehlzeiten.Count();
  c.klassenVE = plan.KlassenVEListe().Count();
  return c;
}

// Every placed appointment of two different elements that share a teacher or a room at an
// overlapping slot in a common week; a block's courses may share their year group, so
// classes are checked apart from blocks.
std::vector<std::string> doubleBookings(Plan& plan) {
  std::vector<TTermin*> all;
  for (TElement* e : plan.Elementliste())
    for (int i = 0; i < e->GetTerminCount(); ++i)
      if (e->GetTermin(i)->IsPlaced()) all.push_back(e->GetTermin(i));
  // Only appointments of the same day can clash, so pairs are formed within a day. This matters
  // for the large plan: 15000 appointments in one list would give about 112 million pairs, while
  // an even spread over five days gives about 22 million.
  std::map<int, std::vector<TTermin*>> byDay;
  for (TTermin* t : all) byDay[t->Tag].push_back(t);
  std::vector<std::string> out;
  for (auto& [tag, list] : byDay)
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = i + 1; j < list.size(); ++j) {
        TTermin* a = list[i];
        TTermin* b = list[j];
        // Appointments of one element are not compared with each other. A pair that gets past this
        // line can add up to three entries: teacher, room and class.
        if (a->GetElement() == b->GetElement() || !a->Overlaps(*b)) continue;
        // The null check comes first because two appointments without a teacher would otherwise
        // compare as equal and be reported; the room check below works the same way.
        if (a->GetLehrer() && a->GetLehrer() == b->GetLehrer())
          out.push_back("Lehrer " + a->GetLehrer()->Kuerzel);
        if (a->GetRaum() && a->GetRaum() == b->GetRaum())
          out.push_back("Raum " + a->GetRaum()->Kuerzel);
        TElement* ea = a->GetElement();
        TElement* eb = b->GetElement();
        // Two elements that are both without a block must not count as sharing one, or their class
        // clash would go unreported.
        const bool sameBlock = ea->GetBlock() && ea->GetBlock() == eb->GetBlock();
        if (!sameBlock && ea->HasGemeinsameKlasse(*eb)) out.push_back("Klasse");
      }
  return out;
}

// Each student of the upper school has the choices of his year group, each in a block of its
// own and with its course, and one of them is Sport; the Sport courses of a year group lie in
// blocks apart, as the automatic would place them.
void expectChoicesHaveCourses(const Plan& plan, const SampleSpec& spec) {
  int upper = 0;
  for (TKlasse* k : plan.Klassen()) {
    if (!k->IsOberstufe()) continue;
    ++upper;
    const auto def = std::find_if(spec.Oberstufe.begin(), spec.Oberstufe.end(),
                                  [k](const OberstufenJahrgang& j) { return j.Kuerzel == k->Kuerzel; });
    // A failed ASSERT returns from this helper only, and the calling test goes on. It has to come
    // before the uses of def, which must not be dereferenced when it is the end iterator.
    ASSERT_NE(def, spec.Oberstufe.end()) << k->Kuerzel;
    for (TSchueler* s : k->Schueler) {
      ASSERT_EQ(s->Kurswahlen.Count(), def->Wahlen()) << s->GetName();
      std::set<TFach*> faecher;
      std::set<TBlock*> bloecke;
      int sport = 0;
      for (TKurswahl* c : s->Kurswahlen) {
        TVeranstaltung* v = c->FindVeranstaltung();
        ASSERT_NE(v, nullptr) << s->GetName() << " " << c->GetKursText();
        EXPECT_EQ(c->GetVeranstaltung(), v) << "the choice is assigned to its course";
        // insert().second is false when the set already holds the entry, so a repeated subject
        // fails here and a repeated block fails below.
        EXPECT_TRUE(faecher.insert(c->GetFach()).second) << "subject twice";
        ASSERT_NE(v->GetBlock(), nullptr);
        EXPECT_TRUE(bloecke.insert(v->GetBlock()).second) << "two courses of one block";
        sport += c->GetFach()->Kuerzel == "SP" ? 1 : 0;
      }
      EXPECT_EQ(sport, 1) << s->GetName();
    }
    // Who chose a course and who is assigned to it are the same students.
    std::set<TBlock*> sportBloecke;
    int sportKurse = 0;
    for (int32_t i = 0; i < k->VeranstaltungCount(); ++i)
      if (auto* v = dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(i))) {
        EXPECT_EQ(v->CountKurswahlen(), v->CountFachwahlen()) << v->GetKursKuerzel();
        if (v->GetFach() && v->GetFach()->Kuerzel == "SP" && v->GetBlock()) {
          ++sportKurse;
          sportBloecke.insert(v->GetBlock());
        }
      }
    EXPECT_EQ(sportKurse, def->SportKurse) << k->Kuerzel;
    // The set holds each block once, so the sizes agree only if no two Sport courses share a
    // block: three courses in two blocks give 2 against 3. A Sport course without a block is not
    // counted at all and shows up in the comparison with def->SportKurse above.
    EXPECT_EQ(static_cast<int>(sportBloecke.size()), sportKurse) << k->Kuerzel;
  }
  // Without an upper-school class the loop would check nothing and the helper would pass.
  EXPECT_GT(upper, 0);
}

}  // namespace

TEST(SamplePlans, SmallPlanHasAYearGroupWithBlocksChoicesLessonsAndAWeekOfRecords) {
  auto plan = MakeSmallPlan();
  const Counts c = count(*plan);
  EXPECT_EQ(c.klassen, 5);
  EXPECT_EQ(c.lehrer, 26);
  EXPECT_EQ(c.raeume, 16);
  // 112 + 48 = 160 students.
  EXPECT_EQ(c.schueler, 4 * 28 + 48);
  const OberstufenJahrgang def = SmallSpec().Oberstufe.at(0);
  EXPECT_EQ(c.bloecke, def.Bloecke());
  // Multiplying before dividing keeps the integer arithmetic useful, as 9 / 10 alone would be 0.
  // The limit is rounded down: 15 appointments give 13, so at least 14 must be placed.
  EXPECT_GT(c.placed, c.termine * 9 / 10);
  EXPECT_GT(c.vertretungen, 0);
  EXPECT_GT(c.fehlzeiten, 0);
  EXPECT_EQ(c.klassenVE, 1);
  expectChoicesHaveCourses(*plan, SmallSpec());
  TKlasse* q1 = plan->Klassen().FindByKuerzel("Q1", true);
  ASSERT_NE(q1, nullptr);
  EXPECT_EQ(q1->GetBloecke(2).Count(), def.LKBloecke);
  EXPECT_EQ(q1->GetBloecke(1).Count(), def.GKBloecke);
  // 14 September 2026 is a Monday, so von + 4 is the Friday of the same week; dates count in days.
  const TDateTime von = zeitlib::EncodeDate(2026, 9, 14);
  for (TLehrerVE* r : plan->LehrerVEListe()) {
    EXPECT_GE(r->Datum, von);
    EXPECT_LE(r->Datum, von + 4);
    ASSERT_NE(r->GetTermin(), nullptr);
  }
}

TEST(SamplePlans, NoTeacherRoomOrClassIsPlacedTwiceAtASlot) {
  auto small = MakeSmallPlan();
  // Comparing with an empty list instead of testing for emptiness makes a failure print the
  // clashes themselves.
  EXPECT_EQ(doubleBookings(*small), std::vector<std::string>{});
  auto year = MakeSchoolYear();
  EXPECT_EQ(doubleBookings(*year[0]), std::vector<std::string>{});
}

namespace {

// Each record names a lesson of its day and period whose teacher is absent; a substitute is
// present at that period and teaches nothing else there. Returns the covered records.
int expectSubstitutesFreeAndPresent(Plan& plan) {
  const TEigenschaft& e = plan.Eigenschaft();
  // The placed lessons of each teacher, collected once so that every record can look up its
  // substitute's own timetable without walking the plan again.
  std::map<TLehrer*, std::vector<TTermin*>> eigene;
  for (TElement* el : plan.Elementliste())
    for (int i = 0; i < el->GetTerminCount(); ++i)
      if (TTermin* t = el->GetTermin(i); t->IsPlaced() && t->GetLehrer())
        eigene[t->GetLehrer()].push_back(t);
  int covered = 0;
  for (TLehrerVE* r : plan.LehrerVEListe()) {
    TTermin* t = r->GetTermin();
    // ASSERT macros need a function returning void, and this one returns a count. So each check
    // that guards a pointer is an EXPECT followed by an explicit continue.
    EXPECT_NE(t, nullptr);
    if (!t) continue;
    const std::string was = zeitlib::DateToStrTagMonat(r->Datum) + " " +
                            std::to_string(r->Position) + " " + t->GetLehrerKuerzel();
    EXPECT_EQ(t->Tag, zeitlib::GetWochentagNr(r->Datum)) << was;
    EXPECT_GE(r->Position, t->Position) << was;
    // A lesson covers the periods from Position up to, but not including, Position + Positionen:
    // one starting in period 3 with length 2 covers 3 and 4, and a record for period 5 fails.
    EXPECT_LT(r->Position, t->Position + t->Dauer.Positionen) << was;
    EXPECT_NE(t->GetLehrer(), nullptr) << was;
    if (!t->GetLehrer()) continue;
    EXPECT_NE(t->GetLehrer()->Fehlzeiten.FindFehlzeit(r->Position, r->Datum), nullptr) << was;
    TLehrer* v = r->GetVLehrerGesetzt();
    // A record without a substitute is allowed; it is not counted as covered, and the checks below
    // do not apply to it.
    if (!v) continue;
    ++covered;
    EXPECT_EQ(v->Fehlzeiten.FindFehlzeit(r->Position, r->Datum), nullptr)
        << was << " covered by the absent " << v->Kuerzel;
    EXPECT_EQ(v->Fehlzeiten.FindFehlzeit(0, r->Datum), nullptr) << was << " " << v->Kuerzel;
    // A substitute's own lesson is a conflict only if day, week and period all match, so a lesson
    // that does not take place in this plan week is no obstacle. For a teacher without lessons,
    // eigene[v] yields an empty list.
    const int week = zeitlib::GetPlanWocheVonDatum(e, r->Datum);
    for (TTermin* other : eigene[v])
      EXPECT_FALSE(other->Tag == t->Tag && other->GetElement()->IsInWoche(week) &&
                   r->Position >= other->Position &&
                   r->Position < other->Position + other->Dauer.Positionen)
          << was << " covered by " << v->Kuerzel << ", who teaches then";
  }
  return covered;
}

}  // namespace

TEST(SamplePlans, EverySamplesSubstitutesAreFreeAndPresentAndRecordsMatchTheirLessons) {
  {
    // The trace lasts until the end of its block, so the braces keep this label out of failures in
    // the large plan.
    SCOPED_TRACE("small");
    // The result must be above 0, since a plan without any covered record would leave the
    // substitute checks unused.
    EXPECT_GT(expectSubstitutesFreeAndPresent(*MakeSmallPlan()), 0);
  }
  {
    SCOPED_TRACE("large");
    EXPECT_GT(expectSubstitutesFreeAndPresent(*MakeLargePlan()), 0);
  }
  auto year = MakeSchoolYear();
  for (size_t i = 0; i < year.size(); ++i) {
    SCOPED_TRACE("school year " + std::to_string(i));
    EXPECT_GT(expectSubstitutesFreeAndPresent(*year[i]), 0);
  }
}

TEST(SamplePlans, SubjectsHaveTheirTaskFieldsAndTheCalendarItsHolidays) {
  auto plan = MakeSmallPlan();
  auto feld = [&](const char* kuerzel) {
    TFach* f = plan->Faecher().FindByKuerzel(kuerzel, true);
    // An unknown subject gives "?" and so fails as a readable comparison instead of dereferencing
    // null.
    return f ? namen::AufgabenbereichNamen.at(size_t(f->Aufgabenbereich)) : std::string("?");
  };
  EXPECT_EQ(feld("SP"), "Sport");
  EXPECT_EQ(feld("ER"), "Religion");
  EXPECT_EQ(feld("KR"), "Religion");
  EXPECT_EQ(feld("D"), "Sprachlich, lit.-künstlerisch");
  EXPECT_EQ(feld("GE"), "Gesellschaftswissenschaftlich");
  EXPECT_EQ(feld("PH"), "Mathematisch-naturwissenschaftl.-technisch");
  // The holidays stand in the calendar, so no lesson is brought forward into them.
  const TKalender& k = plan->Kalender();
  // Both Von and Bis are holidays themselves, so the loop includes the last day; adding 1 moves on
  // by one day.
  for (const SampleFerien& f : SchuljahrFerien())
    for (TDateTime d = f.Von; d <= f.Bis; ++d) EXPECT_TRUE(k.IsFrei(0, 0, d)) << f.Name;
  // The two neighbouring dates fix the edge of the holidays: the 23rd is already free, the 22nd is
  // not yet.
  EXPECT_TRUE(k.IsFrei(0, 0, zeitlib::EncodeDate(2026, 12, 23)));
  EXPECT_FALSE(k.IsFrei(0, 0, zeitlib::EncodeDate(2026, 12, 22)));
}

TEST(SamplePlans, LargePlanHasTheSizeOfALargeSchool) {
  auto plan = MakeLargePlan();
  const Counts c = count(*plan);
  EXPECT_EQ(c.klassen, 50);
  EXPECT_EQ(c.lehrer, 120);
  EXPECT_EQ(c.raeume, 60);
  EXPECT_EQ(c.schueler, 2000);
  EXPECT_EQ(c.elemente, 5000);
  EXPECT_EQ(c.termine, 15000);
  EXPECT_EQ(c.vertretungen, 10000);
  // More than 12000 of the 15000 appointments must be placed.
  EXPECT_GT(c.placed, c.termine * 8 / 10);
  EXPECT_GT(c.fehlzeiten, 500);
  expectChoicesHaveCourses(*plan, LargeSpec());
  // ASSERT stops at the first wrong date, where EXPECT could print up to 10000 failures.
  for (TLehrerVE* r : plan->LehrerVEListe()) ASSERT_TRUE(IsSchultag(r->Datum));
  EXPECT_EQ(doubleBookings(*plan), std::vector<std::string>{});
}

TEST(SamplePlans, SchoolYearPlansFollowEachOtherWithTheSamePeople) {
  auto year = MakeSchoolYear();
  // The size must be right before front(), back() and the indexing below are used.
  ASSERT_EQ(year.size(), 3u);
  EXPECT_EQ(year.front()->Eigenschaft().GueltigVon, SchuljahrBeginn());
  EXPECT_EQ(year.back()->Eigenschaft().GueltigBis, SchuljahrEnde());
  for (size_t i = 0; i < year.size(); ++i) {
    const TEigenschaft& e = year[i]->Eigenschaft();
    EXPECT_LT(e.GueltigVon, e.GueltigBis);
    if (i > 0) {
      // Adjacent plans leave no day out and share none: if one ends on day 100, the next has to
      // start on day 101.
      EXPECT_EQ(e.GueltigVon, year[i - 1]->Eigenschaft().GueltigBis + 1);
    }
    for (TLehrerVE* r : year[i]->LehrerVEListe()) {
      EXPECT_GE(r->Datum, e.GueltigVon);
      EXPECT_LE(r->Datum, e.GueltigBis);
    }
    EXPECT_GT(year[i]->LehrerVEListe().Count(), 0);
    // Equal counts are required first, because the loop below uses the same index in both lists.
    ASSERT_EQ(year[i]->Lehrer().Count(), year[0]->Lehrer().Count());
    for (int t = 0; t < year[i]->Lehrer().Count(); ++t)
      EXPECT_EQ(year[i]->Lehrer()[t]->Kuerzel, year[0]->Lehrer()[t]->Kuerzel);
    expectChoicesHaveCourses(*year[i], SchoolYearSpecs().at(i));
  }
}

TEST(SamplePlans, BuildingTwiceGivesTheSamePlan) {
  auto a = MakeSmallPlan();
  auto b = MakeSmallPlan();
  // Reduces a plan to one string of slots, teachers, rooms, substitutes and student names.
  // Everything is appended in list order, so the same entries in a different order also count as a
  // difference.
  auto describe = [](Plan& p) {
    std::string out;
    for (TElement* e : p.Elementliste())
      for (int i = 0; i < e->GetTerminCount(); ++i) {
        TTermin* t = e->GetTermin(i);
        out += std::to_string(t->Tag) + "/" + std::to_string(t->Position) + t->GetLehrerKuerzel() +
               t->GetRaumKuerzel() + ";";
      }
    for (TLehrerVE* r : p.LehrerVEListe())
      out += std::to_string(r->Position) + (r->GetVLehrerGesetzt() ? r->GetVLehrerGesetzt()->Kuerzel : "-");
    for (TKlasse* k : p.Klassen())
      for (TSchueler* s : k->Schueler) out += s->GetName();
    return out;
  };
  EXPECT_EQ(describe(*a), describe(*b));
}

}  // namespace tessera::samples
