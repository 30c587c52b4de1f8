// The timetable index of the day loop gives what the records' own appointment search gives.
#include "annualtotals/terminindex.h"

#include <gtest/gtest.h>

#include "model/plan.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// Compares the index with TPlanStammdatum::GetTermine at every slot of every record.
void expectSameAsSearch(TStammdaten& list, std::initializer_list<int> weeks, const char* what) {
  TTerminIndex index;
  index.Build(list);
  const int einheiten = list.GetPlan().Eigenschaft().GetEinheitenProTag();
  std::vector<TTermin*> expected, got;
  int slots = 0;
  for (int i = 0; i < list.Count(); ++i) {
    auto* item = static_cast<TPlanStammdatum*>(list.Items(i));
    for (int woche : weeks)
      for (int tag = 1; tag <= 7; ++tag)
        for (int n = 1; n <= einheiten; ++n) {
          item->GetTermine(tag, n, woche, false, nullptr, expected);
          EXPECT_EQ(index.GetTermine(i, tag, n, woche, got), !expected.empty());
          ASSERT_EQ(got, expected) << what << " " << item->Kuerzel << " week " << woche
                                   << " day " << tag << " unit " << n;
          slots += !expected.empty();
        }
  }
  EXPECT_GT(slots, 0) << what;  // the plan has lessons to compare
}

}  // namespace

TEST(TerminIndex, SameAsTheSearchOnTheSmallSample) {
  std::unique_ptr<Plan> plan = samples::BuildSamplePlan(samples::SmallSpec());
  expectSameAsSearch(plan->Lehrer(), {0, 1, 2, 3, 4, 7, 20, 41}, "teachers");
  expectSameAsSearch(plan->Klassen(), {0, 1, 2, 3, 4, 7, 20, 41}, "classes");
}

TEST(TerminIndex, UnitsWeeksTeamsAndLocks) {
  Plan plan;
  TEigenschaft& e = plan.Eigenschaft();
  e.SetPositionenProTag(4);
  e.EinheitenProStd = 2;  // two units per position: starts inside a position
  e.VonWochentag = 1;
  e.BisWochentag = 5;
  e.ZeitraumVon = zeitlib::EncodeDate(2026, 8, 3);
  TLehrer* a = plan.Lehrer().AddNew();
  a->Kuerzel = "A";
  TLehrer* b = plan.Lehrer().AddNew();
  b->Kuerzel = "B";
  TKlasse* k = plan.Klassen().AddNew();
  k->Kuerzel = "7c";

  // A course taught by two teachers at once, one of them for three units from mid-position.
  TVeranstaltung* team = plan.Elementliste().AddVeranstaltung();
  team->AddKlasse(k);
  team->SetLehrer(a);
  team->AddTerminAt(TTagPosition{1, 1, 1}, TDauer{1, 1}, false, nullptr, b);
  team->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{1, 0}, false, nullptr, a);
  // A course held in week 1 at one slot and in week 2 at the same slot by another entry.
  TVeranstaltung* ab = plan.Elementliste().AddVeranstaltung();
  ab->AddKlasse(k);
  ab->SetLehrer(a);
  ab->VFlags |= TVeranstaltung::FlagWochenbezogen;
  ab->AddTerminAt(TTagPosition{3, 2, 0}, TDauer{1, 0}, false, nullptr, a)->SetWochenNr(1);
  ab->AddTerminAt(TTagPosition{3, 2, 0}, TDauer{2, 0}, false, nullptr, a)->SetWochenNr(2);
  // A lock of teacher B in week 2 only, over a lesson of his.
  TSperrung* lock = plan.Elementliste().AddSperrung();
  lock->SetLehrer(b);
  lock->AddTerminAt(TTagPosition{1, 2, 0}, TDauer{1, 0}, false, nullptr, b)->SetWochenNr(2);

  expectSameAsSearch(plan.Lehrer(), {0, 1, 2, 3}, "teachers");
  expectSameAsSearch(plan.Klassen(), {0, 1, 2, 3}, "classes");

  TTerminIndex index;
  index.Build(plan.Lehrer());
  std::vector<TTermin*> got;
  EXPECT_FALSE(index.GetTermine(0, 1, 9, 0, got));  // after the last unit of the day
  EXPECT_FALSE(index.GetTermine(5, 1, 1, 0, got));  // no such record
  EXPECT_TRUE(got.empty());
}

}  // namespace tessera
