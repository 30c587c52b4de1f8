/*
 * Ties the shared area-plan window to the planner's main window: one function shows an area and
 * creates the child on demand, the other registers the window kind.
 */
#include "coverplanner/ui/fensterbereichsplan.h"

#include "coverplanner/ui/fensterapplikation.h"

namespace tessera::coverdesk {

TBereichsplanFenster* ShowBereichsplan(TAppFenster& app, TBereich* area, TBereichsplanFenster* window) {
  return tessera::ShowBereichsplan(area, window, [&app] {
    return CreateMDIChild<TVertretungsBereichsplan>(app, BereichsplanFensterArt, static_cast<TPlanerHost&>(app));
  });
}

void RegisterBereichsplanFenster(TAppFenster& app) {
  RegisterBereichsplanArt<TVertretungsBereichsplan>(app.WindowTypes, app, BereichsplanFensterArt);
}

}  // namespace tessera::coverdesk
