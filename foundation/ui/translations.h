// The look every program starts with.
#pragma once

#include "foundation/ui/germanui.h"

class QApplication;

namespace tessera {

namespace ui {

// German texts and locale (InstallGermanUi), the Fusion style and the desktop font.
void setUpApplication(QApplication& app);

}  // namespace ui

}  // namespace tessera
