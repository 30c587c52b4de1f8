// The application the window benches paint in: offscreen unless a platform is set, made once.
#pragma once

#include <QApplication>

namespace tessera::bench {

inline void EnsureOffscreenApp() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace tessera::bench
