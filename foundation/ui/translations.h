// Makes Qt's own dialogs and buttons speak German; programs call it once at start.
#pragma once

class QApplication;
class QCoreApplication;

namespace tessera {

namespace ui {

// Loads qtbase_de from Qt's translations folder; false when it is not installed.
bool loadGermanTranslations(QCoreApplication& app);

// The look every program starts with: German texts, the Fusion style and the desktop font.
void setUpApplication(QApplication& app);

}  // namespace ui

}  // namespace tessera
