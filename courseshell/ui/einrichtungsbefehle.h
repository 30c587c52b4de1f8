// The plan set-up commands of the course planner's main window: the dialogs that edit the
// plan's properties and the school-administration IDs.
#pragma once

namespace tessera::coursedesk {

class TAppFenster;

void RegisterEinrichtungBefehle(TAppFenster& app);

}  // namespace tessera::coursedesk
