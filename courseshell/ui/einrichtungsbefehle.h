// The plan set-up commands of the course planner's main window that the substitution planner
// has not: the new plan, the options, the school-administration IDs and the area plans.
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
