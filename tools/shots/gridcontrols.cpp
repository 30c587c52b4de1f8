// The schedule grid, filled with a week of a class; the generic grid with bars and a
// selection; the date planner over six weeks with teachers' absences.
#include "camera.h"
#include "gridcontrols/ui/schedgrd.h"
#include "gridcontrols/ui/xgridclasses.h"
#include "gridcontrols/ui/xplanner.h"

namespace tessera {

TESSERA_SHOTS(gridcontrols) {
  tessera::TScheduleGrid grid;
  grid.setWindowTitle(QStringLiteral("Wochenplan Klasse 7a"));
  tessera::fillScheduleGridSample(grid);
  camera.take("wochenraster", &grid);

  const auto bars = makeXGridSample();
  bars->setWindowTitle(QStringLiteral("Raster mit Balken"));
  bars->resize(40 + 6 + 15 * 34 + 2 * bars->frameWidth(), 22 + 6 + 6 * 24 + 2 * bars->frameWidth());
  camera.take("balkenraster", bars.get());

  const auto planner = makeXPlannerSample();
  planner->setWindowTitle(QStringLiteral("Abwesenheiten"));
  camera.take("abwesenheitsplaner", planner.get());
}

}  // namespace tessera
