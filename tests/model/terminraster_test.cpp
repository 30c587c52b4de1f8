// The appointments of a record by slot for a run of look-ups: every record of the sample plan
// answers at every slot and in every week as its own scan of the element set does.
#include <gtest/gtest.h>

#include <algorithm>

#include "elementfixture.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/terminraster.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

TEST(TerminRaster, AnswersAsTheRecordAtEverySlotAndWeek) {
  auto plan = samples::MakeSmallPlan();
  const int einheiten = plan->Eigenschaft().GetEinheitenProTag();
  int treffer = 0;
  for (TPlanStammdatum* r : elementtest::alleStammdaten(*plan)) {
    TTerminRaster raster(*r);
    // Weeks in turn, each slot asked again in later weeks, as the export over the year asks.
    for (int woche : {1, 0, 2, 17, 40})
      for (int tag = 0; tag <= 8; ++tag)
        for (int u = 0; u <= einheiten + 1; ++u) {
          std::vector<TTermin*> erwartet, list{nullptr};
          r->GetTermine(tag, u, woche, false, nullptr, erwartet);
          EXPECT_EQ(raster.GetTermine(tag, u, woche, list), !erwartet.empty());
          ASSERT_EQ(list, erwartet) << r->Kuerzel << " Woche " << woche << " Tag " << tag
                                    << " Einheit " << u;
          treffer += static_cast<int>(erwartet.size());
        }
  }
  EXPECT_GT(treffer, 0);
}

// An element linked twice gives its appointment twice, as the record's scan does.
TEST(TerminRaster, KeepsTheOrderAndTheDoublesOfTheElementSet) {
  auto plan = samples::MakeSmallPlan();
  for (TRaum* r : plan->Raeume())
    for (int32_t i = 0; i < r->Elemente.Count(); ++i) {
      auto* e = dynamic_cast<TElement*>(r->Elemente.GetNode(i));
      if (!e || !e->IsVeranstaltung()) continue;
      for (TTermin* t : e->Termine) {
        if (!t->IsPlaced() || t->GetRaum() != r) continue;
        r->Elemente.Add(e);
        const int einheit =
            zeitlib::PositionToEinheiten(plan->Eigenschaft(), t->Position, t->Einheit);
        std::vector<TTermin*> erwartet, list;
        r->GetTermine(t->Tag, einheit, 0, false, nullptr, erwartet);
        TTerminRaster(*r).GetTermine(t->Tag, einheit, 0, list);
        EXPECT_EQ(list, erwartet);
        EXPECT_EQ(std::count(list.begin(), list.end(), t), 2);
        return;
      }
    }
  FAIL() << "kein Raum mit einem gesetzten Termin in ihm";
}

// A week-bound course with several appointments at one slot: in each week the raster finds the
// one of that week, in the record's room, and no other.
TEST(TerminRaster, FindsTheWeeksAppointmentAmongSeveralAtOneSlot) {
  elementtest::Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  v->SetWochenbezogen(true);
  auto termin = [&](int pos, int len, TRaum* r, int woche) {
    TTermin* t = v->AddTerminAt(TTagPosition{1, pos, 0}, TDauer{len, 0}, false, r, f.mue);
    t->SetWochenNr(woche);
  };
  termin(2, 1, f.r101, 1);
  termin(2, 1, f.r102, 2);
  termin(2, 1, f.r101, 2);
  termin(1, 2, f.r101, 3);  // a double lesson that covers position 2 too
  int treffer = 0;
  for (TPlanStammdatum* r : std::initializer_list<TPlanStammdatum*>{f.r101, f.r102, f.mue, f.k5a}) {
    TTerminRaster raster(*r);
    for (int woche : {1, 2, 3, 4, 0, 2})
      for (int u = 1; u <= f.e.GetEinheitenProTag(); ++u) {
        std::vector<TTermin*> erwartet, list;
        r->GetTermine(1, u, woche, false, nullptr, erwartet);
        raster.GetTermine(1, u, woche, list);
        ASSERT_EQ(list, erwartet) << r->Kuerzel << " Woche " << woche << " Einheit " << u;
        treffer += static_cast<int>(list.size());
      }
  }
  EXPECT_GT(treffer, 0);
}

}  // namespace
}  // namespace tessera
