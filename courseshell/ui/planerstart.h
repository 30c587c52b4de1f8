// The program body both planners share: the application with the programs' start-up, the
// program's options and settings and the plan file with its lookup lists, which the print and
// file dialogs follow; taken down again in reverse order when the window has closed.
#pragma once

#include <functional>
#include <string>

class QApplication;

namespace tessera {

class TkvStorage;
class TLookupModul;
class TOptLokal;
class TPlandatei;
class TProgrammStart;

struct TPlanerStart {
  const char* storeRoot;  // the program's settings key
  const char* hilfe;      // the help page, relative to the programs' folder
  const char* titel;      // the application title, the caption of its plain message boxes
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

// The part of the program body after the start-up, which the window tests run on theirs:
// options, settings and the plan file that `programm` follows while `fenster` runs.
int MitPlanerUmgebung(TProgrammStart& programm, const TPlanerStart& start,
                      const std::function<int(TPlanerUmgebung&)>& fenster);

}  // namespace tessera
