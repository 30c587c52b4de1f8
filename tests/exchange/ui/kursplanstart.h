// coursedesk's main window for the command sweeps, started as the program starts it: the plan
// and a second one (the file dialogs' answer) written from a sample, the exchange commands and
// the work window registered, the window shown on the plan as its command line names it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseshell/ui/fensterapplikation.h"
#include "exchange/ui/kursplanbefehle.h"
#include "foundation/tempdir.h"
#include "model/plan.h"
#include "samples/sampleplans.h"
#include "support/befehlsweep.h"
#include "support/planertest.h"

namespace tessera::testing {

inline void StarteKursplanSweep(
    const TempDir& dir, UserServices& services, std::unique_ptr<Plan> plan,
    const std::function<void(coursedesk::TAppFenster&, TPlanerUmgebung&, sweep::Antworten&)>& lauf) {
  sweep::Installation(dir);
  const std::string datei = dir / "Plan.tsr", zweit = dir / "Zweit.tsr";
  samples::WriteSamplePlan(*plan, datei);
  samples::WriteSamplePlan(*plan, zweit);
  plan.reset();
  StartePlanerTest(coursedesk::Start, dir.path(), services, [&](TPlanerUmgebung& u) {
    // The update check reads a local file that is not there, rather than the network.
    u.optionen.AutoUpdatePackage = dir / "fehlt.updateinfo";
    coursedesk::TAppFenster window(u.datei, u.optionen, &u.storage, &u.lookup);
    window.Argumente = {datei};
    coursedesk::RegisterKursplanBefehle(window, &u.storage);
    TArbeitsfenster arbeitsfenster(window, &window);
    sweep::Antworten antworten(dir.path(), {{".tsr", zweit}, {".txt", dir / "Transfer.txt"}});
    window.show();
    sweep::Ereignisse();
    ASSERT_EQ(u.datei.FileName, datei);
    lauf(window, u, antworten);
  });
}

}  // namespace tessera::testing
