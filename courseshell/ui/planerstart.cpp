#include "courseshell/ui/planerstart.h"

#include <QApplication>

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

namespace tessera {

int RunPlaner(int argc, char** argv, const TPlanerStart& start,
              const std::function<int(TPlanerUmgebung&)>& fenster) {
  QApplication app(argc, argv);
  ui::InstallGermanUi(app);
  QApplication::setApplicationName(start.storeRoot);
  QApplication::setApplicationDisplayName(start.titel);
  ui::QtUserServices services;
  InstallUserServices(&services);
  // Clearing a large plan at the end takes a moment: the exit window says so.
  InstallExitFenster(services);
  TQtPrinterSystem printers;
  InstallPrinterSystem(&printers);
  ReadInstallationFolders();
  ui::setHelpFile(QString::fromStdString(JoinPath(BinFolder, start.hilfe)));
  int rc = 0;
  {
    // Written back to the registry when the program ends.
    TOptLokal options(TheRegistry());
    TkvRegData data;
    data.RootKey = rkCurrentUser;
    data.SetRootPath(start.storeRoot);
    TkvStorage storage;
    storage.SetStorageData(&data);
    storage.Load();

    TPlandatei datei;
    TLookupModul lookup;
    lookup.SetPlan(&datei.GetPlan());
    lookup.LookupModulCreate();
    TPlanerUmgebung umgebung{options, storage, datei, lookup};
    rc = fenster(umgebung);
    lookup.SetPlan(nullptr);
  }
  SaveRegistryAtExit();
  InstallPrinterSystem(nullptr);
  InstallUserServices(nullptr);
  return rc;
}

}  // namespace tessera
