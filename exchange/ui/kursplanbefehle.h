// The commands of coursedesk's main window whose dialogs and jobs live in the layers above
// the shell: import and export, the transfers, the automatic, the repair.
#pragma once

namespace tessera {

class TkvStorage;

namespace coursedesk {

class TAppFenster;

// Registers them; the import and export choices are kept while the program runs.
void RegisterKursplanBefehle(TAppFenster& w, TkvStorage* storage);

}  // namespace coursedesk

}  // namespace tessera
