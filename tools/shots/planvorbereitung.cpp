// The new-plan wizard's four pages, the key-file import and the time frame's "Extras" page,
// on the small sample.
#include <QDir>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <filesystem>

#include "camera.h"
#include "courseshell/ui/dialogimportsv.h"
#include "courseshell/ui/dialogplanvorbereitung.h"
#include "courseshell/ui/dialogzeitrahmen.h"
#include "courseshell/ui/fensterapplikation.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/modal.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera {

TESSERA_SHOTS(planvorbereitung) {
  auto previousRegistry = InstallRegistry(Registry::InMemory());
  ScriptedUserServices services;
  UserServices* previousServices = InstallUserServices(&services);
  ui::ModalRunner previousRunner = ui::setModalRunner({[](QDialog& d) {
                                                         d.reject();
                                                         return int(QDialog::Rejected);
                                                       },
                                                       {}});
  const std::filesystem::path folder =
      std::filesystem::path(QDir::tempPath().toStdString()) / "planvorbereitung-shots";
  std::filesystem::create_directories(folder);
  const std::string sample = (folder / "Beispiel-klein.tsr").string();
  samples::WriteSamplePlan(*samples::MakeSmallPlan(), sample);
  {
    TOptLokal options(TheRegistry());
    TPlandatei datei;
    coursedesk::TAppFenster w(datei, options, nullptr);
    w.LoadPlanDatei(sample);

    TPlanvorbereitungDialog wizard(w, &w);
    camera.take("planvorbereitung-seite0", &wizard);
    wizard.rbMitUebernahme->setChecked(true);
    camera.take("planvorbereitung-seite0-uebernahme", &wizard);
    // The pages as they show, without running the steps between them.
    for (int seite = 1; seite <= 3; ++seite) {
      wizard.Form().Seite = seite;
      wizard.ZeigeSeite();
      camera.take(QString("planvorbereitung-seite%1").arg(seite), &wizard);
    }

    std::string importDatei = "/home/planer/Unterrichtsarten.txt";
    int importTyp = 1, trennzeichen = 0;
    TImportSVDialog import({importDatei, importTyp, trennzeichen}, &w);
    import.setWindowTitle("Unterrichtsarten importieren");
    camera.take("planvorbereitung-importsv", &import);

    datei.GetPlan().Eigenschaft().SetRaster5Minuten();
    TZeitrahmenDialog zeitrahmen(w, &w);
    zeitrahmen.PageControl->setCurrentIndex(zeitrahmen.PageControl->count() - 1);
    camera.take("planvorbereitung-zeitrahmen-extras", &zeitrahmen);
    zeitrahmen.reject();
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  ui::setModalRunner(previousRunner);
  InstallUserServices(previousServices);
  InstallRegistry(std::move(previousRegistry));
}

}  // namespace tessera
