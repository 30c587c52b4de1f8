// coursedesk's main window for the command sweeps, started as the program starts it, with the
// exchange commands and the work window beside it.
#pragma once

#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseshell/ui/fensterapplikation.h"
#include "exchange/ui/kursplanbefehle.h"
#include "support/sweepstart.h"

namespace tessera::testing {

inline void StarteKursplanSweep(const TempDir& dir, UserServices& services,
                                std::unique_ptr<Plan> plan,
                                const sweep::Lauf<coursedesk::TAppFenster>& lauf) {
  sweep::StarteSweep<coursedesk::TAppFenster>(
      coursedesk::Start, dir, services, std::move(plan),
      [](TPlanerUmgebung& u, const std::function<void(coursedesk::TAppFenster&)>& zeige) {
        coursedesk::TAppFenster window(u.datei, u.optionen, &u.storage, &u.lookup);
        coursedesk::RegisterKursplanBefehle(window, &u.storage);
        TArbeitsfenster arbeitsfenster(window, &window);
        zeige(window);
      },
      lauf);
}

}  // namespace tessera::testing
