// tallydesk: sums the lessons held, cancelled and added per teacher or class over a folder of
// plan files.
#include <QApplication>

#include <filesystem>

#include "annualtotals/plandateilader.h"
#include "annualtotals/ui/fensterapplikation.h"
#include "foundation/settings/kvregdata.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "model/lokaleoptionen.h"
#include "planprint/ui/programmstart.h"

int main(int argc, char** argv) {
  using namespace tessera;
  QApplication app(argc, argv);
  QApplication::setApplicationName(tally::Titel);
  TProgrammStart programm("help/tallydesk.html");
  TOptLokal options(TheRegistry());

  TkvRegData data;
  data.RootKey = rkCurrentUser;
  data.SetRootPath(tally::StoreRoot);
  TkvStorage storage;
  storage.SetStorageData(&data);
  storage.Load();

  TBerechnenModul modul(PlanDateiLader());
  // The first start shows the sample school year.
  TAppFenster window(modul, &storage, &options, JoinPath(SampleFolder, "Schuljahr-2026-27"));
  window.show();
  return app.exec();
}
