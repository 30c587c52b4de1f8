// The year view's window: a mouse drag selects days and tells the owner, and the arrows in
// the corner step the year.
#include "gridcontrols/ui/jahresansicht.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "gridcontrols/xplanner_core.h"

namespace tessera {

namespace {

QPoint jahresMitte(const TGridRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

TEST(YearPlanner, MouseDragSelectsDaysAndArrowsStepTheYear) {
  TYearPlanner view;
  view.resize(720, 330);
  view.SetJahr(2026);
  int clicks = 0, years = 0;
  view.OnClick = [&] { ++clicks; };
  view.OnYearChanged = [&] { ++years; };
  const TJahresLayout l = view.Layout();
  QTest::mousePress(&view, Qt::LeftButton, {}, jahresMitte(l.CellRect(12, 20)));
  QMouseEvent move(QEvent::MouseMove, jahresMitte(l.CellRect(12, 23)), view.mapToGlobal(jahresMitte(l.CellRect(12, 23))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, jahresMitte(l.CellRect(12, 23)));
  EXPECT_EQ(view.SelStart(), plannerdates::EncodeDate(2026, 12, 20));
  EXPECT_EQ(view.SelEnd(), plannerdates::EncodeDate(2026, 12, 23));
  EXPECT_EQ(clicks, 2);
  QTest::mouseClick(&view, Qt::LeftButton, {}, jahresMitte(l.NaechstesJahr));
  EXPECT_EQ(view.Jahr(), 2027);
  EXPECT_EQ(years, 1);
  // The grab is painted without trouble at the smallest size.
  view.resize(view.minimumSizeHint());
  EXPECT_FALSE(view.grab().isNull());
}

}  // namespace

}  // namespace tessera
