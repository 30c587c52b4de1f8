/*
 * Swaps in an in-memory registry, starts the program object on it with the caller's services, runs
 * the window callback in the planner environment and puts the former registry back at the end.
 */
#include "planertest.h"

#include <QApplication>

#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/contexthelp.h"
#include "planprint/ui/programmstart.h"

namespace tessera {

void StartePlanerTest(const TPlanerStart& start, const std::string& programFolder,
                      UserServices& services, const std::function<void(TPlanerUmgebung&)>& fenster) {
  auto oldRegistry = InstallRegistry(Registry::InMemory());
  QApplication::setApplicationName(start.storeRoot);
  {
    // The inner block destroys this object before the former registry returns, so its destructor
    // still meets the in-memory one.
    TProgrammStart programm(start.hilfe, &services);
    // The test's folder stands for the programs' folder.
    ReadInstallationFolders(TheRegistry(), programFolder);
    ui::setHelpFile(QString::fromStdString(JoinPath(BinFolder, start.hilfe)));
    MitPlanerUmgebung(programm, start, [&fenster](TPlanerUmgebung& u) {
      fenster(u);
      return 0;
    });
  }
  InstallRegistry(std::move(oldRegistry));
}

}  // namespace tessera
