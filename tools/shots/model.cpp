// The plan model's own window: the exit window shown while a plan is cleared.
#include <QWidget>

#include "camera.h"
#include "foundation/ui/qtuserservices.h"
#include "model/exitfenster.h"
#include "model/ui/exitfenster.h"

namespace tessera {

TESSERA_SHOTS(model) {
  ui::QtUserServices services;
  InstallExitFenster(services);
  UserServices* previous = InstallUserServices(&services);
  ShowExitFenster();
  camera.take("exitfenster", services.waitForm());
  FreeExitFenster();
  InstallUserServices(previous);
}

}  // namespace tessera
