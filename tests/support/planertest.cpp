#include "planertest.h"

#include <QApplication>

#include "foundation/core/userservices.h"
#include "foundation/settings/kvregdata.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/contexthelp.h"
#include "model/auswahllisten.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"
#include "planprint/ui/lumenqtprinter.h"

namespace tessera {

void StartePlanerTest(const TPlanerStart& start, const std::string& programFolder,
                      UserServices& services, const std::function<void(TPlanerUmgebung&)>& fenster) {
  auto oldRegistry = InstallRegistry(Registry::InMemory());
  QApplication::setApplicationName(start.storeRoot);
  QApplication::setApplicationDisplayName(start.titel);
  UserServices* oldServices = InstallUserServices(&services);
  TQtPrinterSystem printers;
  TlumenPrinterSystem* oldPrinters = InstallPrinterSystem(&printers);
  ReadInstallationFolders(TheRegistry(), programFolder);
  ui::setHelpFile(QString::fromStdString(JoinPath(BinFolder, start.hilfe)));
  {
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
    fenster(umgebung);
    lookup.SetPlan(nullptr);
  }
  InstallPrinterSystem(oldPrinters);
  InstallUserServices(oldServices);
  InstallRegistry(std::move(oldRegistry));
}

}  // namespace tessera
