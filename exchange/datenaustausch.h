// The jobs behind the import and export dialogs, chosen by the dialog's type: what the main
// window runs after the dialog closed with OK.
#pragma once

#include <string>

#include "exchange/einstellungen.h"

namespace tessera {

class Plan;

// Export results beside the jobs' own: the job has told the user already (a cancel, a refused
// value, a failing script), so no result box follows.
inline constexpr int ExportGemeldet = -1;

// Runs the import of the settings' type; the job's result (ieFertig when the plan took the
// file over), or -1 for a type without a job. The package unpacked for the job is let go
// after it, so that its private folder goes at once.
int ImportNachTyp(Plan& plan, TImportEinstellungen& e);
// Runs the export of the settings' type: 0 success, 2 file not found, ExportGemeldet, or
// another code for a failure (also a type without a job). `geaendert` tells whether the
// export changed the plan (the statistics export numbers what it wrote).
int ExportNachTyp(Plan& plan, const TExportEinstellungen& e, bool* geaendert = nullptr);
// The box that tells the export's result.
void ZeigeExportErgebnis(int ergebnis, const std::string& fileName);

}  // namespace tessera
