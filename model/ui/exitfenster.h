// The exit window's own form: a small borderless window with the application's icon and the
// text that the plan data are being removed from memory. The plain model shows it through the
// user services' wait window; the program hands the form to its services at start.
#pragma once

#include <QWidget>

class QLabel;

namespace tessera {

namespace ui {
class QtUserServices;
}

class TExitFenster : public QWidget {
 public:
  TExitFenster();

  QLabel* Image;
  QLabel* Label;
};

// The services show a TExitFenster whenever the model shows the exit window.
void InstallExitFenster(ui::QtUserServices& services);

}  // namespace tessera
