// coverdesk's main window for the command sweeps, started as the program starts it.
#pragma once

#include "coverplanner/ui/fensterapplikation.h"
#include "support/sweepstart.h"

namespace tessera::testing_cover {

// Takes over the plan and leaves the start to StarteSweep; only the building of coverdesk's window
// from the environment u is given here.
inline void StarteVertretungsplanSweep(const TempDir& dir, UserServices& services,
                                       std::unique_ptr<Plan> plan,
                                       const sweep::Lauf<coverdesk::TAppFenster>& lauf) {
  sweep::StarteSweep<coverdesk::TAppFenster>(
      coverdesk::Start, dir, services, std::move(plan),
      [](TPlanerUmgebung& u, const std::function<void(coverdesk::TAppFenster&)>& zeige) {
        // Week and window live on this lambda's stack and end when zeige returns; woche stands
        // first, so it outlives the window.
        TAusgewaehlteWoche woche;
        coverdesk::TAppFenster window(u.datei, u.optionen, woche, &u.storage, &u.lookup);
        zeige(window);
      },
      lauf);
}

}  // namespace tessera::testing_cover
