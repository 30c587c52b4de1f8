// The one rule where windows lie when they show: a window or dialog wholly on the screen that
// shows most of it, a child window wholly in its MDI area; moved there and, when larger, made to
// fit. Saved placements follow the same rule when they are read back.
#pragma once

#include <QObject>

class QWidget;

namespace tessera {

namespace ui {

void placeOnScreen(QWidget& window);

// Places every window and dialog of the application by the rule each time it shows; the
// start-up installs one.
class WindowPlacer : public QObject {
 public:
  explicit WindowPlacer(QObject* parent = nullptr);
  ~WindowPlacer() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui

}  // namespace tessera
