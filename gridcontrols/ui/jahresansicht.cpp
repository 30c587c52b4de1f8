/*
 * Feeds the widget's paint and mouse events to the year planner's core, with a layout made afresh
 * from the current size, and repaints when a mouse call returns true.
 */
#include "gridcontrols/ui/jahresansicht.h"

#include <QMouseEvent>
#include <QPainter>

#include "gridcontrols/ui/xgridclasses.h"

namespace tessera {

TYearPlanner::TYearPlanner(QWidget* parent) : QWidget(parent) {
  setObjectName("YearPlanner");
  // Without tracking Qt sends moves only while a button is held, so MouseMove is called during
  // drags alone.
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
}

void TYearPlanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TXFont font{"Tahoma", 8};
  PaintOnCanvas(p, rect(), [this, &font](TXGridCanvas& c) { Paint(c, Layout(), font); });
}

void TYearPlanner::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  if (MouseDown(Layout(), at.x(), at.y(), e->modifiers() & Qt::ShiftModifier)) update();
}

void TYearPlanner::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (MouseMove(Layout(), at.x(), at.y())) update();
}

void TYearPlanner::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) MouseUp();
}

}  // namespace tessera
