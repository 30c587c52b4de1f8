// The shared calendar dialog and area-plan window in the real substitution-planner main
// window: the calendar's change reaches the children, the area plan follows the selected week
// and the plan, and the desktop reopens it.
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>

#include "coverfenster_fixture.h"
#include "courseshell/ui/dialogkalender.h"
#include "coverplanner/ui/fensterbereichsplan.h"
#include "gridcontrols/ui/jahresansicht.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/plandaten_termin.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "planprint/ui/stundenplanframe.h"

namespace tessera {

using namespace testing_cover;

namespace {

// AufsichtTagPos is set before FillAufsichtszeiten so that the times are filled with that value in
// place. The plan owns the returned area, and the pointer is good until the area is deleted from
// the plan.
TBereich* coverBereich(Plan& plan, const char* kuerzel) {
  TEigenschaft& e = plan.Eigenschaft();
  e.AufsichtTagPos = 3;
  e.FillAufsichtszeiten();
  TBereich* b = plan.Bereiche().AddNew();
  b->Kuerzel = kuerzel;
  return b;
}

// Enters one supervision with both its teacher and its area. A week of 0 stands for every week, as
// the counts in the area-plan test show; any other number ties it to that week.
void coverAufsicht(TLehrer* t, TBereich* area, int tag, int slot, int week) {
  TTermin* a = t->Termine.Append();
  a->SetTagPosition(TTagPosition{static_cast<uint8_t>(tag), slot, 0});
  a->SetDauerRec(TDauer{1, 0});
  a->SetLehrer(t);
  a->SetBereich(area);
  a->WochenNr = week;
  // The teacher's list created the object; the area gets a pointer to the same one, not a second
  // supervision.
  area->Aufsichten.Add(a);
}

// Grid items without Data carry no supervision and are passed over, so the result is the number
// shown in the selected week.
int coverAufsichtenImGitter(TBereichsplanFenster& w) {
  int n = 0;
  auto& items = w.frmPlan->grdPlan->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items[i].Data) ++n;
  return n;
}

TEST_F(CoverFensterTest, CalendarChangeReachesTheChildWindows) {
  window->StartupMessage();
  // Reset after the start so that the later check proves the calendar's change and nothing
  // earlier.
  datei.Modified = false;
  Kind("Liste");
  log.clear();
  dialogs.steps.push_back([](QDialog& d) {
    auto& k = dynamic_cast<TKalenderDialog&>(d);
    // 1 October 2026 is a Thursday. Counted from Monday as 0 that is weekday 3, the entry of
    // FreieWochentage checked below.
    k.YearPlanner->Select(zeitlib::EncodeDate(2026, 10, 1), zeitlib::EncodeDate(2026, 10, 1));
    k.btnWochenende->click();
    k.btnSchliessen->click();
    return d.result();
  });
  Befehl("cmdExtrasKalender")->trigger();
  EXPECT_TRUE(datei.GetPlan().Kalender().FreieWochentage[3]);
  EXPECT_TRUE(datei.Modified);
  // The child posts its edits before the calendar opens its change to it, and the plan notice
  // names the main window as sender.
  EXPECT_EQ(log, (std::vector<std::string>{"Liste:edits:none", "Liste:plan:AppFenster"}));
}

// HOF has one supervision for every week and one for week 3, HALLE one of its own. The counts
// below are for HOF: 1 in week 2, 2 in week 3, and 1 again in week 5 until the copy.
TEST_F(CoverFensterTest, AreaPlanFollowsTheWeekClosesWithItsAreaAndIsRestored) {
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  TBereich* hof = coverBereich(plan, "HOF");
  TBereich* halle = coverBereich(plan, "HALLE");
  coverAufsicht(plan.Lehrer()[0], hof, 1, 1, 0);
  coverAufsicht(plan.Lehrer()[1], hof, 2, 2, 3);
  coverAufsicht(plan.Lehrer()[1], halle, 2, 2, 0);
  window->Rahmen().WaehleWoche(2);
  // A QPointer turns null when the window is destroyed, which is how the test sees the closing at
  // the end.
  QPointer<TBereichsplanFenster> w = coverdesk::ShowBereichsplan(*window, hof);
  ASSERT_FALSE(w.isNull());
  EXPECT_NE(dynamic_cast<coverdesk::TVertretungsKind*>(w.data()), nullptr);
  EXPECT_EQ(w->windowTitle(), "HOF");
  EXPECT_EQ(coverAufsichtenImGitter(*w), 1);
  window->Rahmen().WaehleWoche(3);
  EXPECT_EQ(coverAufsichtenImGitter(*w), 2);

  // The copy goes into the selected week and is shown at once.
  window->Rahmen().WaehleWoche(5);
  EXPECT_EQ(coverAufsichtenImGitter(*w), 1);
  // Replaces the question for the source week, so no dialog opens and week 3 is copied into the
  // selected week 5.
  w->AskWoche = [] { return std::optional<int>(3); };
  w->AufsichtenUebernehmen();
  // Two before and one copy make 3. The supervision of every week is not copied, or there would be
  // 4.
  EXPECT_EQ(hof->AufsichtCount(), 3);
  EXPECT_EQ(coverAufsichtenImGitter(*w), 2);
  EXPECT_TRUE(datei.Modified);

  // The desktop record brings it back; a record of an area that is gone opens nothing.
  TMDIFenster* back = window->WindowTypes.Restore(*window, VertretungsplanDesktopKey, "0", 8, "HALLE");
  ASSERT_NE(dynamic_cast<coverdesk::TVertretungsBereichsplan*>(back), nullptr);
  EXPECT_EQ(back->windowTitle(), "HALLE");
  // The area is looked up by its short name; an unknown one yields null instead of an empty
  // window.
  EXPECT_EQ(window->WindowTypes.Restore(*window, VertretungsplanDesktopKey, "1", 8, "WEG"), nullptr);

  // From here on hof points to a deleted area and must not be used.
  plan.Bereiche().DeleteStammdatum(hof);
  window->BroadcastPlanChange(nullptr);
  // The window's deletion is only queued, and no event loop runs here to carry it out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  // The restored HALLE window is the one that stays.
  EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);
}

}  // namespace

}  // namespace tessera
