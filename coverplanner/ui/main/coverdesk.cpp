// coverdesk: the substitution planner. Absences, lessons to cover and their substitutes, the
// day's change lists and the week plans of the school's plan.
#include <QApplication>

#include "coverplanner/ui/fensterapplikation.h"
#include "foundation/settings/kvregdata.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/germanui.h"
#include "foundation/ui/qtuserservices.h"
#include "model/auswahllisten.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"
#include "model/ui/exitfenster.h"
#include "planprint/ui/lumenqtprinter.h"

namespace tessera::coverdesk {

int RunCoverdesk(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::InstallGermanUi(app);
  QApplication::setApplicationName(StoreRoot);
  QApplication::setApplicationDisplayName(Titel);
  ui::QtUserServices services;
  InstallUserServices(&services);
  // Clearing a large plan at the end takes a moment: the exit window says so.
  InstallExitFenster(services);
  TQtPrinterSystem printers;
  InstallPrinterSystem(&printers);
  ReadInstallationFolders();
  ui::setHelpFile(QString::fromStdString(JoinPath(BinFolder, "help/coverdesk.html")));
  int rc = 0;
  {
    // Written back to the registry when the program ends.
    TOptLokal options(TheRegistry());
    TkvRegData data;
    data.RootKey = rkCurrentUser;
    data.SetRootPath(StoreRoot);
    TkvStorage storage;
    storage.SetStorageData(&data);
    storage.Load();

    TPlandatei datei;
    TAusgewaehlteWoche woche;
    TLookupModul lookup;
    lookup.SetPlan(&datei.GetPlan());
    lookup.LookupModulCreate();
    TAppFenster window(datei, options, woche, &storage, &lookup);
    for (int i = 1; i < argc; ++i) window.Argumente.emplace_back(argv[i]);
    window.show();
    rc = app.exec();
    lookup.SetPlan(nullptr);
  }
  SaveRegistryAtExit();
  InstallPrinterSystem(nullptr);
  InstallUserServices(nullptr);
  return rc;
}

}  // namespace tessera::coverdesk

int main(int argc, char** argv) { return tessera::coverdesk::RunCoverdesk(argc, argv); }
