// coursedesk: the course planner. Students' subject choices, courses and course blocks,
// automatic blocking and distribution, timetables and lists of the upper school.
#include <QApplication>

#include "courseplanning/ui/automatikdlg.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/kursanalysedialoge.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/kestrelbefehle.h"
#include "courseshell/ui/planerstart.h"
#include "exchange/datawarehouse.h"
#include "exchange/ptdexport.h"
#include "exchange/ptdimport.h"
#include "exchange/ui/datenaustauschbefehle.h"
#include "foundation/system/toolbox.h"
#include "model/auswahllisten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/planreparatur.h"

namespace {

using namespace tessera;

// The import and export dialogs' choices, kept while the program runs.
TImportEinstellungen importEinstellungen;
TExportEinstellungen exportEinstellungen;

// The commands whose windows live in other layers.
void registerBefehle(coursedesk::TAppFenster& w, TkvStorage* storage) {
  // Asks the file object for its plan at every call, so a handler that runs later works on the
  // plan current at that moment and not on one captured here.
  auto plan = [&w]() -> Plan& { return w.Plandatei().GetPlan(); };
  w.RegisterBefehl("cmdExtrasImportieren", [&w, plan, storage] {
    ShowImportieren(&w, plan, importEinstellungen, storage, [&w] { w.PlanModified(nullptr); });
  });
  w.RegisterBefehl("cmdExtrasExportieren", [&w, plan, storage] {
    ShowExportieren(&w, plan, exportEinstellungen, storage, [&w] { w.PlanModified(nullptr); });
  });
  TKestrelJobs kestrel;
  // The three jobs take the plan as a parameter and capture nothing, so moving them into the
  // registration below leaves no reference behind.
  kestrel.Import = [](Plan& p, const std::string& datei) {
    return ImportPTDTransfer(p, datei, true, true, true, true, true);
  };
  kestrel.Export = [](Plan& p, const std::string& datei) { return ExportPTDKomplett(p, datei); };
  kestrel.DataWarehouse = [](Plan& p, const std::string& datei) { return ExportDataWarehouse(p, datei); };
  coursedesk::RegisterKestrelBefehle(w, std::move(kestrel));
  // The key import shares its type and separator with the import dialog through these pointers;
  // they stay valid because importEinstellungen is a static object.
  w.SchluesselImport.Importtyp = &importEinstellungen.Importtyp;
  // Here the static settings point into the options, which they outlive, so OptionDatei may be
  // used only while the options object exists.
  importEinstellungen.OptionDatei = &w.Optionen().Import;
  exportEinstellungen.OptionDatei = &w.Optionen().Export;
  w.SchluesselImport.Trennzeichen = &importEinstellungen.Trennzeichen;
  w.SchluesselImport.Importieren = [plan](const std::string& datei, int trennzeichen, TSchluesselVerzeichnis& dir) {
    ImportSchluesselDatei(plan(), datei, trennzeichen, &dir);
  };
  // The diagnosis follows only when the dialog returned true, and it looks at the plan as it is
  // after the run.
  w.RegisterBefehl("cmdExtrasAutomatikStarten", [&w, plan] {
    if (ShowAutomatikStarten(w, &w)) ShowDiagnose(plan(), "Automatik beendet", true, &w);
  });
  w.RegisterBefehl("cmdExtrasBlockungLoeschen", [&w] { ShowAutomatikLoeschen(w, &w); });
  w.RegisterBefehl("cmdExtrasReparieren", [&w] {
    {
      // The inner block destroys this object as soon as the repair returns, so the notice to the
      // windows goes out after the busy scope has ended.
      BusyScope busy;
      RepairPlan(w.Plandatei().GetPlan());
    }
    w.PlanModified(nullptr);
  });
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tessera;
  return RunPlaner(argc, argv, {coursedesk::StoreRoot, "help/coursedesk.html"},
                   [&](TPlanerUmgebung& u) {
                     // The window is a local of this callback and uses the file, options and store
                     // of u, so it is gone before RunPlaner gets control back.
                     coursedesk::TAppFenster window(u.datei, u.optionen, &u.storage, &u.lookup);
                     // Starts at 1 to leave out the program name. The list is complete before
                     // show, since showing queues the start-up that runs from the event loop.
                     for (int i = 1; i < argc; ++i) window.Argumente.emplace_back(argv[i]);
                     registerBefehle(window, &u.storage);
                     // The one tool window, hidden until a view asks for a page.
                     TArbeitsfenster arbeitsfenster(window, &window);
                     window.show();
                     return QApplication::exec();
                   });
}
