// Colour numbers on screen: system colours resolve through the application palette.
#pragma once

#include "foundation/core/colors.h"

#include <QColor>
#include <QPalette>

namespace tessera {

QColor toQColor(TColor c, const QPalette& palette);
QColor toQColor(TColor c);  // with the application palette
TColor fromQColor(const QColor& c);

// The RGB colour number of c; system colours resolved through the application palette.
TColor ColorToRGB(TColor c);

// The system colour with the three values added to its channels, each capped at 255.
TColor SysColorOffset(int sysColorIndex, int dr, int dg, int db);

// The colour the screen shows for c (every screen here is true colour).
TColor ScreenNearestColor(TColor c);

}  // namespace tessera
