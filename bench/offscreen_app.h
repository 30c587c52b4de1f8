// The application the window benches paint in: offscreen unless a platform is set, made once
// with the programs' start-up. Neither is ever taken down: at exit Qt's own statics go before
// ours would, and a QApplication destroyed after them crashes.
#pragma once

#include <QApplication>
#include <QMainWindow>

#include "foundation/core/userservices.h"
#include "foundation/ui/modal.h"
#include "planprint/ui/programmstart.h"

namespace tessera::bench {

inline void EnsureOffscreenApp() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  // Held in statics, so the leak check sees them as kept rather than lost.
  static QApplication* app = new QApplication(argc, argv);
  // A bench installs its own services where it counts them.
  static ScriptedUserServices* services = new ScriptedUserServices;
  static TProgrammStart* start = new TProgrammStart({}, services);
  (void)app;
  (void)start;
}

// A shown main window with `services` installed while it lives: a job's progress window opens
// over it as in the program.
class ShownMainWindow {
 public:
  explicit ShownMainWindow(UserServices* services) {
    main_.resize(800, 600);
    main_.show();
    ui::setMainWindow(&main_);
    old_ = InstallUserServices(services);
  }
  ~ShownMainWindow() {
    InstallUserServices(old_);
    ui::setMainWindow(nullptr);
  }
  ShownMainWindow(const ShownMainWindow&) = delete;
  ShownMainWindow& operator=(const ShownMainWindow&) = delete;

 private:
  QMainWindow main_;
  UserServices* old_ = nullptr;
};

}  // namespace tessera::bench
