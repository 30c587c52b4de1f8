/*
 * Draws the button pictures in code, creates the buttons and the tab bar as children of the grid,
 * and connects their signals. Clicks on buttons 0 and 1 go straight to the grid's data callbacks;
 * the others reach buttonClicked with their index. A tab change is first put to OnTabSetChange,
 * and tabShown_ carries the last accepted tab from one change to the next. Nothing is positioned
 * here. The grid, as Qt parent, owns the widgets, so the pointers kept in TChildControls must not
 * be deleted through it.
 */
#include "gridcontrols/ui/schedgrd.h"

#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QToolButton>

namespace tessera {

namespace {

// The button glyphs: arrows for scrolling, plus and minus for the visible counts, a small
// and a large "A" for the font size.
QIcon buttonGlyph(int index) {
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 40, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // The tip lies three pixels from the given centre and the base two pixels behind it: dir 0 at
  // (6, 7) puts the tip at (3, 7) and the base from (8, 3) to (8, 11).
  auto triangle = [&](int dir, int cx, int cy) {  // 0 left, 1 right, 2 up, 3 down
    QPolygonF t;
    if (dir == 0) t << QPointF(cx - 3, cy) << QPointF(cx + 2, cy - 4) << QPointF(cx + 2, cy + 4);
    if (dir == 1) t << QPointF(cx + 3, cy) << QPointF(cx - 2, cy - 4) << QPointF(cx - 2, cy + 4);
    if (dir == 2) t << QPointF(cx, cy - 3) << QPointF(cx - 4, cy + 2) << QPointF(cx + 4, cy + 2);
    if (dir == 3) t << QPointF(cx, cy + 3) << QPointF(cx - 4, cy - 2) << QPointF(cx + 4, cy - 2);
    p.drawPolygon(t);
  };
  auto bar = [&](QRectF r) { p.fillRect(r, ink); };
  auto sign = [&](bool plus, bool horizontal) {
    bar(QRectF(2, 6, 6, 2));
    // The upright shares its centre (5, 7) with the level bar, which turns the minus into a plus.
    if (plus) bar(QRectF(4, 4, 2, 6));
    if (horizontal) {
      bar(QRectF(9, 3, 1, 8));
      bar(QRectF(12, 3, 1, 8));
    } else {
      bar(QRectF(9, 3, 4, 1));
      bar(QRectF(9, 10, 4, 1));
    }
  };
  switch (index) {
    case 0: triangle(0, 6, 7); break;
    case 1: triangle(1, 8, 7); break;
    case 2: triangle(1, 6, 7); bar(QRectF(10, 3, 2, 8)); break;
    case 3: triangle(1, 7, 7); break;
    case 4: triangle(0, 7, 7); break;
    case 5: triangle(0, 8, 7); bar(QRectF(2, 3, 2, 8)); break;
    case 6: sign(true, true); break;
    case 7: sign(false, true); break;
    case 8: triangle(3, 7, 6); bar(QRectF(3, 10, 8, 2)); break;
    case 9: triangle(3, 7, 7); break;
    case 10: triangle(2, 7, 7); break;
    case 11: triangle(2, 7, 8); bar(QRectF(3, 2, 8, 2)); break;
    case 12: sign(true, false); break;
    case 13: sign(false, false); break;
    case 14:
    case 15: {
      QFont f(InstalledFace("Arial"));
      f.setPixelSize(index == 14 ? 8 : 13);
      f.setBold(true);
      p.setFont(f);
      p.setPen(ink);
      p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QStringLiteral("A"));
      break;
    }
    default: break;
  }
  return QIcon(pm);
}

}  // namespace

TChildControls::TChildControls(TScheduleGrid* grid) {
  for (int i = 0; i < kGridButtonCount; ++i) {
    auto* b = new QToolButton(grid);
    b->setIcon(buttonGlyph(i));
    b->setIconSize(QSize(14, 14));
    // Without this a click would take the keyboard focus from the grid, whose keyPressEvent would
    // then get no keys.
    b->setFocusPolicy(Qt::NoFocus);
    b->setObjectName(QStringLiteral("btn%1").arg(i));
    Buttons[i] = b;
    if (i == 0) {
      QObject::connect(b, &QToolButton::clicked, grid, [grid] {
        // The callback is looked up at each click, so it may be assigned or replaced after
        // construction.
        if (grid->OnGotoPrevData) grid->OnGotoPrevData(*grid);
      });
    } else if (i == 1) {
      QObject::connect(b, &QToolButton::clicked, grid, [grid] {
        if (grid->OnGotoNextData) grid->OnGotoNextData(*grid);
      });
    } else {
      QObject::connect(b, &QToolButton::clicked, grid, [grid, i] { grid->buttonClicked(i); });
    }
  }
  TabSet = new QTabBar(grid);
  TabSet->setShape(QTabBar::TriangularSouth);
  TabSet->setDrawBase(false);
  TabSet->setExpanding(false);
  TabSet->setFocusPolicy(Qt::NoFocus);
  // The owner may refuse a change: the tab bar then goes back to the tab it showed.
  QObject::connect(TabSet, &QTabBar::currentChanged, grid, [grid, tabs = TabSet](int index) {
    bool allow = true;
    if (grid->OnTabSetChange) grid->OnTabSetChange(*grid, index, allow);
    if (allow) {
      grid->tabShown_ = index;
      return;
    }
    // Going back would emit currentChanged again and ask the owner a second time. If tab 3 is
    // refused while tabShown_ is 2, the bar silently returns to 2.
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(grid->tabShown_);
  });
}

}  // namespace tessera
