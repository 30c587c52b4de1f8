// The new-plan wizard's four pages, the key-file import and the time frame's "Extras" page,
// on the small sample.
#include <QDir>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "courseshell/ui/dialogimportsv.h"
#include "courseshell/ui/dialogplanvorbereitung.h"
#include "courseshell/ui/dialogzeitrahmen.h"
#include "courseshell/ui/fensterapplikation.h"
#include "foundation/settings/registry.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

// Opens the sample in an application window and photographs the wizard, the import dialog and the
// time frame dialog on top of it. All of them work on the one plan file loaded here. The wizard's
// pages are switched by hand, so its choices are never carried out on the plan.
TESSERA_SHOTS(planvorbereitung) {
  shots::Buehne buehne("planvorbereitung", 0, "Beispiel-klein.tsr");
  const std::string sample = buehne.Beispiel();
  {
    // The window is built on both options and datei, so they come first and outlive it.
    TOptLokal options(TheRegistry());
    TPlandatei datei;
    coursedesk::TAppFenster w(datei, options, nullptr);
    w.LoadPlanDatei(sample);

    TPlanvorbereitungDialog wizard(w, &w);
    camera.take("planvorbereitung-seite0", &wizard);
    // Stays chosen for the pages that follow.
    wizard.rbMitUebernahme->setChecked(true);
    camera.take("planvorbereitung-seite0-uebernahme", &wizard);
    // The pages as they show, without running the steps between them.
    for (int seite = 1; seite <= 3; ++seite) {
      // Setting the number alone changes nothing on screen; ZeigeSeite() then brings up that page.
      wizard.Form().Seite = seite;
      wizard.ZeigeSeite();
      camera.take(QString("planvorbereitung-seite%1").arg(seite), &wizard);
    }

    std::string importDatei = "/home/planer/Unterrichtsarten.txt";
    int importTyp = 1, trennzeichen = 0;
    TImportSVDialog import({importDatei, importTyp, trennzeichen}, &w);
    import.setWindowTitle("Unterrichtsarten importieren");
    camera.take("planvorbereitung-importsv", &import);

    // Changes the plan before the time frame dialog is built on it.
    datei.GetPlan().Eigenschaft().SetRaster5Minuten();
    TZeitrahmenDialog zeitrahmen(w, &w);
    // The wanted page is the last one, so it is found from the count and not by a fixed number.
    zeitrahmen.PageControl->setCurrentIndex(zeitrahmen.PageControl->count() - 1);
    camera.take("planvorbereitung-zeitrahmen-extras", &zeitrahmen);
    // Ends the dialog as cancelled.
    zeitrahmen.reject();
  }
}

}  // namespace tessera
