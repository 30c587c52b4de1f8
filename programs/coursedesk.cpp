// coursedesk: the course planner. Students' subject choices, courses and course blocks,
// automatic blocking and distribution, timetables and lists of the upper school.
#include <QApplication>

#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/planerstart.h"
#include "exchange/ui/kursplanbefehle.h"

int main(int argc, char** argv) {
  using namespace tessera;
  return RunPlaner(argc, argv, coursedesk::Start,
                   [&](TPlanerUmgebung& u) {
                     coursedesk::TAppFenster window(u.datei, u.optionen, &u.storage, &u.lookup);
                     for (int i = 1; i < argc; ++i) window.Argumente.emplace_back(argv[i]);
                     coursedesk::RegisterKursplanBefehle(window, &u.storage);
                     // The one tool window, hidden until a view asks for a page.
                     TArbeitsfenster arbeitsfenster(window, &window);
                     window.show();
                     return QApplication::exec();
                   });
}
