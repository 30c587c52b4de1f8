/*
 * Wires menu commands and shell callbacks to the import, export, automatic and repair jobs. The
 * closures hold the window by reference and ask it for the plan when they run, so they work on
 * whatever plan it has at that moment; the window must outlive them. The import and export choices
 * live in two function-local statics, which the dialogs and the key import share.
 */
#include "exchange/ui/kursplanbefehle.h"

#include "courseplanning/ui/automatikdlg.h"
#include "courseplanning/ui/kursanalysedialoge.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/kestrelbefehle.h"
#include "exchange/datawarehouse.h"
#include "exchange/ptdexport.h"
#include "exchange/ptdimport.h"
#include "exchange/ui/datenaustauschbefehle.h"
#include "foundation/core/userservices.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/planreparatur.h"

namespace tessera::coursedesk {

namespace {

// Built on first use and kept until the program ends, so the pointers to its fields handed out
// during registration stay valid.
TImportEinstellungen& importEinstellungen() {
  static TImportEinstellungen e;
  return e;
}

TExportEinstellungen& exportEinstellungen() {
  static TExportEinstellungen e;
  return e;
}

}  // namespace

void RegisterKursplanBefehle(TAppFenster& w, TkvStorage* storage) {
  auto plan = [&w]() -> Plan& { return w.Plandatei().GetPlan(); };
  w.RegisterBefehl("cmdExtrasImportieren", [&w, plan, storage] {
    // The views let go of the plan while the import may rebuild it.
    ShowImportieren(&w, plan, importEinstellungen(), storage, [&w] { w.PlanModified(nullptr); },
                    [&w](const std::function<void()>& job) { w.Sitzung().PlanUmbauen(job); });
  });
  w.RegisterBefehl("cmdExtrasExportieren", [&w, plan, storage] {
    ShowExportieren(&w, plan, exportEinstellungen(), storage, [&w] { w.PlanModified(nullptr); });
  });
  TKestrelJobs kestrel;
  kestrel.Import = [](Plan& p, const std::string& datei) {
    // The synchronisation tells no empty file apart: it ran, and its warning has said so.
    const int r = ImportPTDTransfer(p, datei, true, true, true, true, true);
    return r == ieLeer ? ieFertig : r;
  };
  kestrel.Export = [](Plan& p, const std::string& datei) { return ExportPTDKomplett(p, datei); };
  kestrel.DataWarehouse = [](Plan& p, const std::string& datei) { return ExportDataWarehouse(p, datei); };
  RegisterKestrelBefehle(w, std::move(kestrel));
  // Key import and import dialog share type and separator through these pointers, so a change on
  // one side is seen by the other.
  w.SchluesselImport.Importtyp = &importEinstellungen().Importtyp;
  importEinstellungen().OptionDatei = &w.Optionen().Import;
  exportEinstellungen().OptionDatei = &w.Optionen().Export;
  w.SchluesselImport.Trennzeichen = &importEinstellungen().Trennzeichen;
  w.SchluesselImport.Importieren = [plan](const std::string& datei, int trennzeichen, TSchluesselVerzeichnis& dir) {
    ImportSchluesselDatei(plan(), datei, trennzeichen, &dir);
  };
  w.RegisterBefehl("cmdExtrasAutomatikStarten", [&w, plan] {
    std::string titel;
    // titel passes from the start dialog to the diagnosis, which opens only when the dialog
    // returned true.
    if (ShowAutomatikStarten(w, &w, &titel)) ShowDiagnose(plan(), titel, true, &w);
  });
  w.RegisterBefehl("cmdExtrasBlockungLoeschen", [&w] { ShowAutomatikLoeschen(w, &w); });
  w.RegisterBefehl("cmdExtrasReparieren", [&w] {
    {
      // The inner block destroys busy before PlanModified is called, so the scope covers the
      // repair alone.
      BusyScope busy;
      RepairPlan(w.Plandatei().GetPlan());
    }
    w.PlanModified(nullptr);
  });
}

}  // namespace tessera::coursedesk
