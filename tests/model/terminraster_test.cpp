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

}  // namespace
}  // namespace tessera
