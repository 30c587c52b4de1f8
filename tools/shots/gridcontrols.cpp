// The schedule grid, filled with a week of a class.
#include "camera.h"
#include "gridcontrols/ui/schedgrd.h"

namespace tessera {

TESSERA_SHOTS(gridcontrols) {
  tessera::TScheduleGrid grid;
  grid.setWindowTitle(QStringLiteral("Wochenplan Klasse 7a"));
  tessera::fillScheduleGridSample(grid);
  camera.take("wochenraster", &grid);
}

}  // namespace tessera
