/*
 * Adds the plan set-up commands to the main window's command table and opens area plans as its MDI
 * children. The command handlers capture the window by reference, so they must not be run after it
 * is gone.
 */
#include "courseshell/ui/einrichtungsbefehle.h"

#include "courseshell/fensterdesktop.h"
#include "courseshell/ui/dialogidloeschen.h"
#include "courseshell/ui/fensterbereichsplan.h"
#include "courseshell/ui/dialogoptionen.h"
#include "courseshell/ui/dialogplanvorbereitung.h"
#include "courseshell/ui/fensterapplikation.h"
#include "foundation/ui/modal.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera::coursedesk {

TBereichsplanFenster* ShowBereichsplan(TAppFenster& app, TBereich* area, TBereichsplanFenster* window) {
  // The lambda tells the general function in the outer namespace how this program creates a new
  // area-plan window.
  return tessera::ShowBereichsplan(area, window, [&app] {
    return CreateMDIChild<TBereichsplanFenster>(app, WinTypeBereichsplan, static_cast<TPlanerHost&>(app));
  });
}

void RegisterEinrichtungBefehle(TAppFenster& app) {
  app.RegisterBefehl("cmdDateiNeu", [&app] { ShowPlanvorbereitung(app); });
  app.RegisterBefehl("cmdExtrasOptionen", [&app] {
    TOptionenDialog d(app.Optionen(), app.Plandatei().GetPlan().Eigenschaft(), &app);
    if (ui::runModal(d) != QDialog::Accepted) return;
    app.Optionen().Save();
    // The dialog also works on the plan's properties, so OK marks the plan as modified, even if
    // nothing was changed.
    app.PlanModified(&d);
    app.UpdateTimer();
  });
  app.RegisterBefehl("cmdExtrasIDsLoeschen", [&app] { ShowIDLoeschen(app); });
  RegisterBereichsplanArt<TBereichsplanFenster>(app.WindowTypes, app, WinTypeBereichsplan);
}

}  // namespace tessera::coursedesk
