// The application the window benches paint in: offscreen unless a platform is set, made once
// with the programs' start-up. Neither is ever taken down: at exit Qt's own statics go before
// ours would, and a QApplication destroyed after them crashes.
#pragma once

#include <QApplication>

#include "foundation/core/userservices.h"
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

}  // namespace tessera::bench
