// What the main windows of both planners build alike: the status bar with the paper clip, the
// recent files of the "Datei" menu, the saver of the window's place and the autosave timer.
#pragma once

#include <functional>
#include <string>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QObject;
class QTimer;

namespace tessera {

class TkvPropSaver;
class TkvStorage;
class TPlanSitzung;
struct TMRUListe;

struct TPlanerStatus {
  QLabel* Klammer = nullptr;  // the paper clip: the plan carries a comment
  QLabel* Panel = nullptr;    // the file state
};

// The paper clip, whose mouse events go to `filter`, and the file panel.
TPlanerStatus BuildPlanerStatusBar(QMainWindow& window, QObject* filter);
// Clip, file panel and caption follow the session.
void ShowPlanerStatus(QMainWindow& window, const TPlanerStatus& status, const TPlanSitzung& sitzung);
// The recent files as numbered entries in front of the separator before `beenden`.
void FillMRUMenu(QMenu* datei, QAction* beenden, const TMRUListe& mru,
                 const std::function<void(const std::string&)>& open);
// The saver of the window's size, state, place and recent files, loaded; null without a store.
TkvPropSaver* MakePlanerSaver(QMainWindow* window, TkvStorage* storage, const char* section);
void UpdateAutosaveTimer(QTimer* timer, const TPlanSitzung& sitzung);
// One tick of the timer: the session's autosave, then the timer again; an autosave that was
// put off comes back soon through `again` rather than a whole interval later.
void AutosaveTick(QTimer* timer, TPlanSitzung& sitzung, QObject* context,
                  const std::function<void()>& again);

}  // namespace tessera
