// The plan set-up dialogs of the planners, on the small sample.
#include <QDir>
#include <QTabWidget>

#include <filesystem>

#include "camera.h"
#include "courseshell/ui/dialogeigenschaften.h"
#include "courseshell/ui/dialogidloeschen.h"
#include "courseshell/ui/dialogzeitraster.h"
#include "foundation/settings/registry.h"
#include "model/plandatei.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera {

TESSERA_SHOTS(einrichtung) {
  auto previousRegistry = InstallRegistry(Registry::InMemory());
  const std::filesystem::path folder = std::filesystem::path(QDir::tempPath().toStdString()) / "einrichtung-shots";
  std::filesystem::create_directories(folder);
  const std::string sample = (folder / "Beispiel-klein.tsr").string();
  samples::WriteSamplePlan(*samples::MakeSmallPlan(), sample);
  {
    TPlandatei datei;
    datei.FileName = sample;
    datei.Load(true);
    TEigenschaftenDialog eigenschaften(datei);
    for (int i = 0; i < 3; ++i) {
      eigenschaften.PageControl->setCurrentIndex(i);
      const char* names[] = {"allgemein", "datei-info", "statistik"};
      camera.take(QString("einrichtung-eigenschaften-") + names[i], &eigenschaften);
    }
  }
  TIDLoeschenDialog ids;
  camera.take("einrichtung-ids-loeschen", &ids);
  TZeitrasterDialog raster;
  camera.take("einrichtung-zeitraster", &raster);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  InstallRegistry(std::move(previousRegistry));
}

}  // namespace tessera
