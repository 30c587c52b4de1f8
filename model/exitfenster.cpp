#include "model/exitfenster.h"

#include <atomic>

#include "foundation/core/userservices.h"

namespace tessera {

namespace {
std::atomic<bool> shown{false};
}  // namespace

void ShowExitFenster() {
  if (shown.exchange(true)) return;
  // The services' wait window comes to the front and is painted at once.
  Services().SetWaitWindow(ExitFensterText);
}

void FreeExitFenster() {
  if (!shown.exchange(false)) return;
  Services().SetWaitWindow("");
}

bool IsExitFensterShown() { return shown.load(); }

}  // namespace tessera
