// File-type filters of the windows ("Textdateien (*.txt)|*.txt|Alle Dateien|*.*") in Qt's form.
#pragma once

#include <QString>

namespace tessera {

namespace ui {

// Pairs of description|patterns become "description (patterns)" joined by ";;".
QString qtFileFilter(const QString& filter);

}  // namespace ui

}  // namespace tessera
