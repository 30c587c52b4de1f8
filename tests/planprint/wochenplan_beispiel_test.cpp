// Week plans of the small sample plan: every lesson lands where its appointment lies, and the
// covers of the sample's week of changes reach the substitutes' plans.
#include <gtest/gtest.h>

#include <memory>

#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/screenlayouts.h"
#include "planprint/wochenplan.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// Lays week plans of the sample plan into a schedule grid and compares the grid's items with the
// model they came from. One test walks the classes with week 0 and looks up each placed
// appointment by its data pointer; the other starts from the cover records and looks for the
// lesson in the substitute's plan. The constructor registers the layouts and sets the row count
// before any fill. Since env keeps the address of the layouts member, an object has to stay where
// it was built.
struct Beispiel {
  std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
  TScreenPlanLayouts layouts;
  TWochenplanUmgebung env;
  ScheduleGridCore grid;
  Beispiel() {
    layouts.AddDefaults();
    env.Layouts = &layouts;
    grid.SetRowCount(plan->Eigenschaft().StdProTag);
  }
  int weekOf(TDateTime d) const { return zeitlib::GetPlanWocheVonDatum(plan->Eigenschaft(), d); }
  int columnOf(TDateTime d) const {
    return zeitlib::WochentagToTagIndex(plan->Eigenschaft(), zeitlib::GetWochentagNr(d));
  }
};

TEST(WochenplanBeispiel, EveryClassLessonLiesAtItsAppointment) {
  Beispiel b;
  int shown = 0;
  for (TKlasse* k : b.plan->Klassen()) {
    int kind = 0;
    FillStundenplan(b.grid, *b.plan, k, kind, false, false, 0, b.env);
    for (int i = 0; i < k->Elemente.Count(); ++i) {
      auto* el = k->Elemente.GetNodeAs<TElement>(i);
      for (int t = 0; el && t < el->GetTerminCount(); ++t) {
        TTermin* a = el->GetTermin(t);
        // An unplaced appointment has no cell to expect, and the plan is filled for week kind 0.
        if (!a->IsPlaced() || a->GetWochenTyp() != 0) continue;
        int found = 0;
        for (const auto& it : b.grid.Items()) {
          if (it->Data != a) continue;
          ++found;
          // Day and start slot count from 1, grid columns and rows from 0: day 1, slot 3 belongs
          // in column 0, row 2.
          EXPECT_EQ(it->Col(), a->Tag - 1) << k->Kuerzel;
          EXPECT_EQ(it->AbsRow(), a->GetStartSlot() - 1) << k->Kuerzel;
          EXPECT_EQ(it->Height(), a->GetDauer()) << k->Kuerzel;
          EXPECT_EQ(it->TextLines()[0].Text(), a->GetKursKuerzel().empty() ? "N.N."
                                                                           : a->GetKursKuerzel());
        }
        EXPECT_EQ(found, 1) << k->Kuerzel << " " << a->GetKursKuerzel();
        shown += found;
      }
    }
  }
  // Without this floor the loops would also pass on a plan that yields no appointments.
  EXPECT_GT(shown, 50);
}

TEST(WochenplanBeispiel, CoversOfTheWeekReachTheSubstitutesPlans) {
  Beispiel b;
  int checked = 0;
  for (TLehrerVE* r : b.plan->LehrerVEListe()) {
    if (r->Typ != vetyp::Lehrer || r->Merkmal != vemerkmal::Vertretung) continue;
    TLehrer* v = r->GetVLehrer();
    TTermin* lesson = r->GetTermin();
    if (!v || !lesson) continue;
    const int week = b.weekOf(r->Datum);
    // The week goes in twice, as the selected week and as the argument below; changes show only
    // when a week is selected.
    b.env.AusgewaehlteWoche.Woche = week;
    int kind = 0;
    FillStundenplan(b.grid, *b.plan, v, kind, false, false, week, b.env);
    bool found = false;
    // The cell must fit as well as the lesson, and the bold first line tells a lesson taken over
    // from an ordinary one.
    for (const auto& it : b.grid.Items())
      found = found || (it->Data == lesson && it->Col() == b.columnOf(r->Datum) &&
                        it->AbsRow() == r->Position - 1 && it->TextLines().Count() > 0 &&
                        it->TextLines()[0].Bold());
    EXPECT_TRUE(found) << v->Kuerzel << " " << zeitlib::DateToStrYMD(r->Datum) << " "
                       << r->Position;
    // The counter grows only for records that passed the filters above, so the final check proves
    // that at least one cover was compared.
    if (++checked == 12) break;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

}  // namespace tessera
