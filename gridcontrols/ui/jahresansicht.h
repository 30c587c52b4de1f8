// TYearPlanner: the year view of the calendar dialog, twelve month rows of day cells with a
// colour each, a range of days selected with the mouse and the year stepped in the corner;
// the rules live in TJahresansichtCore.
#pragma once

#include <QWidget>

#include "gridcontrols/jahresansicht.h"

namespace tessera {

class TYearPlanner : public QWidget, public TJahresansichtCore {
  Q_OBJECT
 public:
  explicit TYearPlanner(QWidget* parent = nullptr);

  TJahresLayout Layout() const { return MakeJahresLayout(width(), height()); }
  QSize sizeHint() const override { return {720, 330}; }
  QSize minimumSizeHint() const override { return {420, 220}; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace tessera
