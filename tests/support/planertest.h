// A planner's main window started for a window test the way the programs start it: what
// their start-up installs, with an in-memory registry and the test's scripted user services
// in place of the user's registry and the Qt services.
#pragma once

#include <functional>
#include <string>

#include "courseshell/ui/planerstart.h"

namespace tessera {

class UserServices;

// `programFolder` stands for the programs' folder: the installation folders follow from it
// as they do beside the installed programs. `fenster` builds the window and drives it.
void StartePlanerTest(const TPlanerStart& start, const std::string& programFolder,
                      UserServices& services, const std::function<void(TPlanerUmgebung&)>& fenster);

}  // namespace tessera
