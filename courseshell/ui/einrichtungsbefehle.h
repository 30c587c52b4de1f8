// The plan set-up commands of the course planner's main window: the dialogs that edit the
// plan's properties and the school-administration IDs.
#pragma once

namespace tessera {
class TBereich;
class TBereichsplanFenster;
}  // namespace tessera

namespace tessera::coursedesk {

class TAppFenster;

// The area in the given window, or in a new area-plan window.
TBereichsplanFenster* ShowBereichsplan(TAppFenster& app, TBereich* area, TBereichsplanFenster* window = nullptr);

void RegisterEinrichtungBefehle(TAppFenster& app);

}  // namespace tessera::coursedesk
