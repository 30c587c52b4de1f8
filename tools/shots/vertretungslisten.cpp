// The substitution lists on the large sample plan: the print and HTML export dialogs, the two
// format dialogs, the label dialog and the preview of a printed day.
#include <QPlainTextEdit>
#include <QTabWidget>

#include "camera.h"
#include "coverplanner/ui/bezeichnungendlg.h"
#include "coverplanner/ui/vertretungendruckendlg.h"
#include "coverplanner/ui/vertretungsformatdlg.h"
#include "coverplanner/vertretungendrucken.h"
#include "foundation/settings/registry.h"
#include "model/covermodel/velisten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/lumenfakeprinter.h"
#include "planprint/ui/lumenpainter.h"
#include "planprint/ui/lumenpreview.h"
#include "samples/sampleplans.h"

namespace tessera {

// Photographs the dialogs for printing, exporting and formatting substitution lists, then the
// preview of one printed day. The plan, registry and options live in memory as locals, while the
// dialogs find them through shared state: the text measurer, the list environment and the clock.
// That state is set up first and put back at the end, so a new picture belongs between the two.
TESSERA_SHOTS(vertretungslisten) {
  TQtTextMeasurer measurer;
  const TlumenTextMeasurer* oldMeasurer = InstallTextMeasurer(&measurer);
  ScopedFakePrinter printer(TFakePrinterSystem::Office());
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  std::unique_ptr<Registry> registry = Registry::InMemory();
  TOptLokal optionen(*registry);
  optionen.VPlanHtmlOrdner = "/srv/aushang/vertretungen";
  TVertretungslistenUmgebung& env = VertretungslistenUmgebung();
  // env is a reference to the shared environment, so this has to be a real copy. The pointers set
  // next lead to locals of this function and would dangle if the old values were not restored.
  const TVertretungslistenUmgebung oldEnv = env;
  env.plan = plan.get();
  env.optionen = &optionen;
  env.planFileName = "/home/sekretariat/Beispiel-gross.tsr";
  // The busiest day of the sample.
  TDateTime tag = plan->Eigenschaft().ZeitraumVon;
  std::size_t most = 0;
  for (TDateTime d = tag; d < tag + 60; d += 1) {
    const std::size_t n = plan->LehrerVEListe().IndizesAmDatum(d).size();
    // The strict comparison keeps the earlier day on a tie: counts of 3, 5 and 5 select the second
    // day. If no day has a record, tag stays at ZeitraumVon.
    if (n > most) {
      most = n;
      tag = d;
    }
  }
  // The fraction is part of a day, so 0.3 sets the clock to 07:12 on the chosen day. It is set
  // before the first dialog is built.
  zeitlib::SetUhr(tag + 0.3);
  {
    TVertretungenDruckenDlg dialog;
    dialog.Activate();
    dialog.edtBemerkung->setPlainText("Aushang im Lehrerzimmer beachten");
    camera.take("vertretungen_drucken", &dialog);
  }
  {
    TVertretungenHTMLExportDlg dialog;
    dialog.Activate();
    camera.take("vertretungen_html_auswahl", &dialog);
    dialog.tabs->setCurrentIndex(1);
    camera.take("vertretungen_html_einstellungen", &dialog);
  }
  {
    TVertretungsDruckformatDlg dialog(Druckformate().Tagesvertretungen);
    for (int i = 0; i < dialog.tabs->count(); ++i) {
      dialog.tabs->setCurrentIndex(i);
      camera.take(QString("vertretungsdruckformat_%1").arg(i + 1), &dialog);
    }
  }
  {
    TVertretungsHTMLformatDlg dialog(Druckformate().HTMLTagesvertretungen);
    for (int i = 0; i < dialog.tabs->count(); ++i) {
      dialog.tabs->setCurrentIndex(i);
      camera.take(QString("vertretungshtmlformat_%1").arg(i + 1), &dialog);
    }
  }
  {
    TBezeichnungenAnpassenDialog dialog(plan->Eigenschaft(), {});
    camera.take("bezeichnungen_anpassen", &dialog);
  }
  {
    TVertretungenDruckenModul modul(*plan);
    modul.ListenFormat = &Druckformate().Tagesvertretungen;
    modul.VonDatum = modul.BisDatum = tag;
    modul.ZusatzBemerkung = {"Aushang im Lehrerzimmer beachten"};
    // Runs after the format, dates and remark are set and before the preview, which is built on
    // modul.Output. modul is declared first and therefore outlives the preview.
    modul.BuildDocument();
    TPreviewWnd preview(modul.Output);
    preview.resize(900, 1000);
    preview.SetZoom(TlumenZoom::WholePage);
    camera.take("vertretungsliste_vorschau", &preview);
  }
  zeitlib::ResetUhr();
  env = oldEnv;
  InstallTextMeasurer(oldMeasurer);
}

}  // namespace tessera
