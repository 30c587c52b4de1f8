// The installation's print formats and screen layouts, loaded at the start of both planners.
#pragma once

namespace tessera {

class TOptLokal;

namespace kursplan {
inline constexpr const char* FehlerTSFDateiLesen =
    "Datei \"%s\" konnte nicht geöffnet werden. \n\nDiese Datei enthält Layoutinformationen für "
    "Termineinträge in Plänen, d.h. Planeinträge können nicht korrekt dargestellt werden.";
}  // namespace kursplan

// Each file that cannot be read is named in a message; the program goes on without it.
void LoadFormatDateien(TOptLokal& optionen);

}  // namespace tessera
