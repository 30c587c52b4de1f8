// Qt's own dialogs, buttons and calendars in German: every program calls this once at start,
// before it creates a window.
#pragma once

class QApplication;

namespace tessera {

namespace ui {

// Installs the German translations of Qt's own texts from Qt's translations folder and makes
// German (Germany) the default locale; false when the translations are not installed (the
// locale is set all the same).
bool InstallGermanUi(QApplication& app);

}  // namespace ui

}  // namespace tessera
