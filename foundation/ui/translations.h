// Makes Qt's own dialogs and buttons speak German; programs call it once at start.
#pragma once

class QCoreApplication;

namespace tessera::ui {

// Loads qtbase_de from Qt's translations folder; false when it is not installed.
bool loadGermanTranslations(QCoreApplication& app);

}  // namespace tessera::ui
