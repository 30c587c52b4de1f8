/*
 * Builds what a planner window runs on and takes it down once the window returns. RunPlaner
 * creates the Qt application and the start-up object, then MitPlanerUmgebung loads options and
 * settings, ties the lookup lists and the start-up object to one plan file and hands references to
 * all of it to the callback. Those objects are locals, so the references must not be kept beyond
 * the callback.
 */
#include "courseshell/ui/planerstart.h"

#include <QApplication>

#include "foundation/settings/kvregdata.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/system/toolbox.h"
#include "model/auswahllisten.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"
#include "planprint/ui/programmstart.h"

namespace tessera {

int RunPlaner(int argc, char** argv, const TPlanerStart& start,
              const std::function<int(TPlanerUmgebung&)>& fenster) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(start.storeRoot);
  TProgrammStart programm(start.hilfe);
  const int rc = MitPlanerUmgebung(programm, start, fenster);
  // Has to follow MitPlanerUmgebung, whose local options write themselves back to the registry as
  // they go out of scope.
  SaveRegistryAtExit();
  return rc;
}

int MitPlanerUmgebung(TProgrammStart& programm, const TPlanerStart& start,
                      const std::function<int(TPlanerUmgebung&)>& fenster) {
  const std::string titelVorher = ApplicationTitle();
  SetApplicationTitle(start.titel);
  // A destructor puts the title back, so it also returns when `fenster` throws.
  struct Zurueck {
    const std::string& titel;
    ~Zurueck() { SetApplicationTitle(titel); }
  } zurueck{titelVorher};
  // Written back to the registry when the window has closed.
  TOptLokal options(TheRegistry());
  TkvRegData data;
  data.RootKey = rkCurrentUser;
  data.SetRootPath(start.storeRoot);
  TkvStorage storage;
  storage.SetStorageData(&data);
  storage.Load();

  TPlandatei datei;
  programm.FolgePlandatei(&datei);
  TLookupModul lookup;
  lookup.SetPlan(&datei.GetPlan());
  lookup.LookupModulCreate();
  TPlanerUmgebung umgebung{options, storage, datei, lookup};
  const int rc = fenster(umgebung);
  // Both links are cut while `datei` still lives; `programm` belongs to the caller and outlasts
  // it.
  lookup.SetPlan(nullptr);
  programm.FolgePlandatei(nullptr);
  return rc;
}

}  // namespace tessera
