/*
 * Keeps windows within the visible area. A WindowPlacer filters the events of the whole
 * application, and each Show event of a suitable widget goes to placeOnScreen, which gathers the
 * permitted areas, lets PlaceOnScreens choose the rectangle and applies it.
 */
#include "foundation/ui/fensterplatz.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <vector>

#include "foundation/settings/kvproperty.h"

namespace tessera {

namespace ui {

namespace {

PlaceRect rectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

bool placedByUs(const QWidget& w) {
  // An MDI child is embedded and so no window in the sense of isWindow; it has to be recognised
  // first. The type list below leaves out popups, tooltips and splash screens.
  if (qobject_cast<const QMdiSubWindow*>(&w)) return true;
  if (!w.isWindow()) return false;
  const Qt::WindowType type = w.windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

}  // namespace

void placeOnScreen(QWidget& window) {
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
    return;
  std::vector<PlaceRect> areas;
  if (auto* child = qobject_cast<QMdiSubWindow*>(&window)) {
    QMdiArea* area = child->mdiArea();
    // An area not yet shown has no size of its own to go by.
    if (!area || !area->isVisible() || area->viewport()->width() <= 0 ||
        area->viewport()->height() <= 0)
      return;
    areas.push_back({0, 0, area->viewport()->width(), area->viewport()->height()});
  } else {
    for (QScreen* s : QGuiApplication::screens()) areas.push_back(rectOf(s->availableGeometry()));
  }
  const QRect now = window.geometry();
  const PlaceRect placed = PlaceOnScreens(rectOf(now), areas);
  const QRect target(placed.Left, placed.Top, placed.Width, placed.Height);
  // Unchanged geometry is not set again, which spares a needless move or resize.
  if (target != now) window.setGeometry(target);
}

WindowPlacer::WindowPlacer(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
}

WindowPlacer::~WindowPlacer() {
  // qApp is null once the application object is gone, which a placer may outlive.
  if (qApp) qApp->removeEventFilter(this);
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (placedByUs(*w)) placeOnScreen(*w);
  }
  // The event is only observed; true would keep it from the widget.
  return false;
}

}  // namespace ui

}  // namespace tessera
