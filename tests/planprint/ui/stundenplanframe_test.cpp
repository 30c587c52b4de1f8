// The timetable frame: navigation through the list of the shown item, redraws, week-kind
// tabs and the headers.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabBar>

#include "planprint/ui/stundenplanframe.h"
#include "planprint/wochenplan_fixture.h"

namespace tessera {

namespace {

using testing::WochenplanWoche;

// Builds a frame on the sample week. w comes first because the frame is created with its plan and
// must be destroyed before it. SetUp passes the surroundings before calling Init, and tests that
// change the surroundings repeat both calls in that order.
struct FrameTest : ::testing::Test {
  WochenplanWoche w;
  TStundenplanFrame frame{w.plan};

  void SetUp() override {
    frame.SetUmgebung(w.env, true);
    frame.Init(8);
  }
  // Counts the grid items that stand for one object by comparing addresses. Zero means that the
  // lesson is not drawn at the moment, and 1 that it appears once.
  int itemsOf(const void* data) {
    int n = 0;
    for (const auto& it : frame.grdPlan->Items()) n += it->Data == data;
    return n;
  }
};

TEST_F(FrameTest, InitSizesTheGridToTheDay) {
  // After Init there is no item and no week kind, which reads as -1, but the frame is already
  // marked for redrawing.
  EXPECT_EQ(frame.Stammdatum(), nullptr);
  EXPECT_EQ(frame.WochenTyp(), -1);
  EXPECT_TRUE(frame.Neuzeichnen());
  EXPECT_EQ(frame.grdPlan->RowCount(), 6);
  EXPECT_EQ(frame.AnzeigeZeilen(), 6);
  EXPECT_EQ(frame.ImageList.Count(), plansymbol::Count);
  EXPECT_EQ(frame.ImageList.Width(), 11);
  EXPECT_EQ(frame.ImageList.Height(), 10);
}

TEST_F(FrameTest, RedrawBeforeAnyItemDoesNothing) {
  // The item added by hand works as a marker. A redraw that went ahead would clear the grid, so
  // its survival shows that both calls stop early when nothing has been chosen. The mark for
  // redrawing stays set for later.
  frame.grdPlan->Items().Add();
  frame.Redraw();
  frame.RedrawIfChanged();
  EXPECT_EQ(frame.grdPlan->Items().Count(), 1);
  EXPECT_TRUE(frame.Neuzeichnen());
}

TEST_F(FrameTest, NavigationStepsThroughTheListAndStopsAtItsEnds) {
  frame.SetStammdatum(w.mue);
  frame.ListeZurueck();
  EXPECT_EQ(frame.Stammdatum(), w.mue);
  frame.ListeVor();
  EXPECT_EQ(frame.Stammdatum(), w.sch);
  frame.ListeEnde();
  EXPECT_EQ(frame.Stammdatum(), w.kra);
  frame.ListeVor();
  EXPECT_EQ(frame.Stammdatum(), w.kra);
  frame.ListePos1();
  EXPECT_EQ(frame.Stammdatum(), w.mue);
  // An item of no list keeps the teachers' list.
  frame.SetStammdatum(w.plan.Perioden().AddNew());
  frame.ListeVor();
  EXPECT_EQ(frame.Stammdatum(), w.mue);
}

TEST_F(FrameTest, ActionsNavigateAndOnlyFirstAndLastRedraw) {
  EXPECT_EQ(frame.actListeVor->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  EXPECT_EQ(frame.actListeZurueck->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  EXPECT_EQ(frame.actListePos1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Home));
  EXPECT_EQ(frame.actListeEnde->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_End));
  const auto entries = frame.PopupMenu->actions();
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[0]->text(), "&Erster");
  EXPECT_EQ(entries[1]->text(), "&Nächster");
  EXPECT_EQ(entries[2]->text(), "&Vorheriger");
  EXPECT_EQ(entries[3]->text(), "&Letzter");

  frame.SetStammdatum(w.k5a);
  // Stepping to the next class changes the item and sets the mark but draws nothing, so the grid
  // lacks the lesson of 5b until RedrawIfChanged runs. The action for the first entry, further
  // down, redraws at once.
  frame.actListeVor->trigger();
  EXPECT_EQ(frame.Stammdatum(), w.k5b);
  EXPECT_TRUE(frame.Neuzeichnen());
  EXPECT_EQ(itemsOf(w.de5b), 0);
  frame.RedrawIfChanged();
  EXPECT_FALSE(frame.Neuzeichnen());
  EXPECT_EQ(itemsOf(w.de5b), 1);
  frame.actListePos1->trigger();
  EXPECT_FALSE(frame.Neuzeichnen());
  EXPECT_EQ(itemsOf(w.de5a), 1);
  EXPECT_EQ(itemsOf(w.de5b), 0);
}

TEST_F(FrameTest, ChoosingATabRedrawsWithItsWeekKind) {
  TTermin* c = w.lesson({w.k5a}, w.de, w.kra, w.r1, 3, 1, 1);
  TTermin* e = w.lesson({w.k5a}, w.ma, w.kra, w.r1, 3, 2, 1);
  // Week kind 2 appears as tab "C" and 4 as tab "E", next to "A" for 0. Unused kinds get no tab,
  // so the tab index and the week kind differ: index 1 is kind 2 and index 2 is kind 4.
  c->GetElement()->SetWochenTyp(2);
  e->GetElement()->SetWochenTyp(4);
  frame.SetStammdatum(w.k5a);
  frame.Redraw();
  EXPECT_EQ(frame.grdPlan->TabSetRegister(), (QStringList{"A", "C", "E"}));
  EXPECT_EQ(frame.grdPlan->TabSetIndex(), 0);
  EXPECT_EQ(frame.WochenTyp(), 0);
  QTabBar* tabs = frame.grdPlan->ChildControls().TabSet;
  // QTabBar reports a changed index even when it is set from code, so this takes the same path as
  // a click and the grid is redrawn without a call to Redraw.
  tabs->setCurrentIndex(1);
  EXPECT_EQ(frame.WochenTyp(), 2);
  EXPECT_EQ(itemsOf(c), 1);
  tabs->setCurrentIndex(2);
  EXPECT_EQ(frame.WochenTyp(), 4);
  EXPECT_EQ(itemsOf(c), 0);
  EXPECT_EQ(itemsOf(e), 1);
  EXPECT_EQ(frame.grdPlan->TabSetIndex(), 2);
}

TEST_F(FrameTest, AStudentStepsThroughTheStudentsOfHisClass) {
  TSchueler* a = w.k5a->Schueler.AddNew();
  TSchueler* b = w.k5a->Schueler.AddNew();
  // This student of the other class must never be reached: a further step from b, the last one in
  // 5a, stays at b.
  w.k5b->Schueler.AddNew();
  frame.SetStammdatum(a);
  frame.ListeVor();
  EXPECT_EQ(frame.Schueler(), b);
  frame.ListeVor();
  EXPECT_EQ(frame.Schueler(), b);
  frame.ListePos1();
  EXPECT_EQ(frame.Schueler(), a);
  frame.Redraw();
  EXPECT_FALSE(frame.Neuzeichnen());
}

TEST_F(FrameTest, HeadersOfWeekAndAreaPlans) {
  w.env.AusgewaehlteWoche.Woche = 1;
  // The surroundings are passed again after the week was set, and Init follows, so that the frame
  // changes from the general plan to that of one week and its day headers carry dates.
  frame.SetUmgebung(w.env, false);
  frame.Init(8);
  frame.SetStammdatum(w.k5a);
  frame.Redraw();
  EXPECT_FALSE(frame.grdPlan->UseTextComplementColor());
  std::string text;
  TColor banner = 0, horz = 0;
  frame.grdPlan->OnGetTopHeaderAttr(*frame.grdPlan, 0, frame.grdPlan->DataIndex, text);
  EXPECT_EQ(text, "Mo 03.08.");
  // Rows count from 0, so row 2 is labelled as the third lesson.
  frame.grdPlan->OnGetLeftHeaderAttr(*frame.grdPlan, 2, text, banner, horz);
  EXPECT_EQ(text, "3");

  // An area shows its supervision slots, labelled as such.
  w.e.AufsichtSpalte1 = 1;
  w.aufsicht(w.mue, w.hof, 1, 1);
  frame.SetStammdatum(w.hof);
  frame.Redraw();
  EXPECT_EQ(frame.grdPlan->RowCount(), 3);
  EXPECT_EQ(frame.grdPlan->Items().Count(), 1);
  frame.grdPlan->OnGetLeftHeaderAttr(*frame.grdPlan, 0, text, banner, horz);
  EXPECT_EQ(text, "07:45");
}

TEST_F(FrameTest, SetWocheMarksTheFrameForTheNextRedraw) {
  frame.SetStammdatum(w.k5a);
  frame.Redraw();
  // The new column is in DataIndex at once, while the drawing waits for the mark to be handled.
  // The redraw must not set the index back.
  frame.SetWoche(3);
  EXPECT_TRUE(frame.Neuzeichnen());
  EXPECT_EQ(frame.grdPlan->DataIndex, 3);
  frame.RedrawIfChanged();
  EXPECT_FALSE(frame.Neuzeichnen());
  EXPECT_EQ(frame.grdPlan->DataIndex, 3);
}

// A window that holds its updates while it refills, with the frame inside redrawing meanwhile:
// once the window paints again, so does the frame.
TEST(FrameInAWindow, PaintsAgainOnceTheWindowHoldingItsUpdatesLetsGo) {
  WochenplanWoche w;
  QWidget window;
  auto* frame = new TStundenplanFrame(w.plan, &window);
  frame->SetUmgebung(w.env, true);
  frame->Init(8);
  frame->SetStammdatum(w.k5a);
  // Qt passes the hold on to the child widgets. If the frame took that for its own state and
  // restored it after Redraw by switching its updates off explicitly, it would stay off when the
  // window is released, since Qt leaves such children alone.
  window.setUpdatesEnabled(false);
  frame->Redraw();
  window.setUpdatesEnabled(true);
  EXPECT_TRUE(frame->updatesEnabled());
  EXPECT_TRUE(frame->grdPlan->updatesEnabled());
  // A frame that paints is held only while it redraws.
  frame->Redraw();
  EXPECT_TRUE(frame->updatesEnabled());
}

}  // namespace

}  // namespace tessera
