// coverdesk: the substitution planner. Absences, lessons to cover and their substitutes, the
// day's change lists and the week plans of the school's plan.
#include <QApplication>

#include "courseshell/ui/planerstart.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "model/auswahllisten.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"

namespace tessera::coverdesk {

int RunCoverdesk(int argc, char** argv) {
  return RunPlaner(argc, argv, Start,
                   [&](TPlanerUmgebung& u) {
                     TAusgewaehlteWoche woche;
                     TAppFenster window(u.datei, u.optionen, woche, &u.storage, &u.lookup);
                     for (int i = 1; i < argc; ++i) window.Argumente.emplace_back(argv[i]);
                     window.show();
                     return QApplication::exec();
                   });
}

}  // namespace tessera::coverdesk

int main(int argc, char** argv) { return tessera::coverdesk::RunCoverdesk(argc, argv); }
