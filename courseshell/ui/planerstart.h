// The start-up both planners share: German Qt, the user services with the exit window, the
// printers, the install folders and help page, the program's options and settings and the
// plan with its lookup lists; taken down again in reverse order when the window has closed.
#pragma once

#include <functional>
#include <string>

class QApplication;

namespace tessera {

class TkvStorage;
class TLookupModul;
class TOptLokal;
class TPlandatei;

struct TPlanerStart {
  const char* storeRoot;  // the program's settings key
  const char* titel;      // the window title
  const char* hilfe;      // the help page, relative to the programs' folder
};

struct TPlanerUmgebung {
  TOptLokal& optionen;
  TkvStorage& storage;
  TPlandatei& datei;
  TLookupModul& lookup;
};

// Runs `fenster` (which builds and shows the main window and runs the event loop) and returns
// its exit code; the options are written back to the registry afterwards.
int RunPlaner(int argc, char** argv, const TPlanerStart& start,
              const std::function<int(TPlanerUmgebung&)>& fenster);

}  // namespace tessera
