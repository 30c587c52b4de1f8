// coursedesk: the course planner. Students' subject choices, courses and course blocks,
// automatic blocking and distribution, timetables and lists of the upper school.
#include <QApplication>

#include "courseplanning/ui/automatikdlg.h"
#include "courseshell/ui/druckereinrichtung.h"
#include "courseshell/ui/fensterapplikation.h"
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
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/planreparatur.h"
#include "model/ui/exitfenster.h"
#include "planprint/ui/druckformatedlg.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/lumenqtprinter.h"
#include "planprint/ui/schuelerplaenedlg.h"

namespace {

using namespace tessera;

// The commands whose windows live in other layers.
void registerBefehle(coursedesk::TAppFenster& w) {
  w.RegisterBefehl("cmdDateiKurslisten", [] { ShowKurslistenDrucken(); });
  w.RegisterBefehl("cmdDateiSchuelerplaene", [] { ShowSchuelerplaeneDrucken(); });
  w.RegisterBefehl("cmdDateiSchuelerlisten", [] { ShowSchuelerlisteDrucken(); });
  w.RegisterBefehl("cmdDateiDruckerinstallation", [&w] { ShowDruckereinrichtung(&w); });
  // The lists and plans tabs.
  w.RegisterBefehl("cmdDateiDruckformate", [] { ShowDruckformateDialog(5); });
  w.RegisterBefehl("cmdExtrasAutomatikStarten", [&w] { ShowAutomatikStarten(w, &w); });
  w.RegisterBefehl("cmdExtrasBlockungLoeschen", [&w] { ShowAutomatikLoeschen(w, &w); });
  w.RegisterBefehl("cmdExtrasReparieren", [&w] {
    {
      BusyScope busy;
      RepairPlan(w.Plandatei().GetPlan());
    }
    w.PlanModified(nullptr);
  });
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tessera;
  QApplication app(argc, argv);
  ui::InstallGermanUi(app);
  QApplication::setApplicationName(coursedesk::StoreRoot);
  QApplication::setApplicationDisplayName(kursplan::Titel);
  ui::QtUserServices services;
  InstallUserServices(&services);
  InstallExitFenster(services);
  TQtPrinterSystem printers;
  InstallPrinterSystem(&printers);
  ReadInstallationFolders();
  ui::setHelpFile(QString::fromStdString(JoinPath(BinFolder, "help/coursedesk.html")));
  int rc = 0;
  {
    // Written back to the registry when the program ends.
    TOptLokal options(TheRegistry());
    TkvRegData data;
    data.RootKey = rkCurrentUser;
    data.SetRootPath(coursedesk::StoreRoot);
    TkvStorage storage;
    storage.SetStorageData(&data);
    storage.Load();

    TPlandatei datei;
    TLookupModul lookup;
    lookup.SetPlan(&datei.GetPlan());
    lookup.LookupModulCreate();
    coursedesk::TAppFenster window(datei, options, &storage, &lookup);
    for (int i = 1; i < argc; ++i) window.Argumente.emplace_back(argv[i]);
    registerBefehle(window);
    window.show();
    rc = app.exec();
    lookup.SetPlan(nullptr);
  }
  SaveRegistryAtExit();
  InstallPrinterSystem(nullptr);
  InstallUserServices(nullptr);
  return rc;
}
