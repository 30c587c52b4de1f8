// The look every program starts with.
#pragma once

#include "foundation/ui/germanui.h"

class QApplication;

namespace tessera {

namespace ui {

// Room in pixels that a push button keeps on either side of its text, inside its frame.
inline constexpr int ButtonTextRoom = 6;

// German texts and locale (InstallGermanUi), the Fusion style and the desktop font.
void setUpApplication(QApplication& app);

}  // namespace ui

}  // namespace tessera
