/*
 * Replaces process-wide state, namely settings, modal-dialog runner and optionally the clock, for
 * as long as a Buehne lives. The constructor keeps the previous settings and runner, and the
 * destructor hands them back, so stages that overlap must end in reverse order.
 */
#include "buehne.h"

#include <QDialog>
#include <QDir>

#include "foundation/settings/registry.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/ui/programmstart.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera::shots {

// Members are initialised in the order of the class: the in-memory registry is installed before
// the program start-up is built on it.
Buehne::Buehne(const std::string& name, double heute, const std::string& datei)
    : folder_(std::filesystem::path(QDir::tempPath().toStdString()) / (name + "-shots")),
      datei_(datei),
      uhr_(heute != 0),
      previousRegistry_(InstallRegistry(Registry::InMemory())),
      programm_(std::make_unique<TProgrammStart>("", &Services)),
      previousRunner_(ui::setModalRunner({[](QDialog& d) {
                                            // Stands in for the modal loop, so callers go on as
                                            // after a cancel.
                                            d.reject();
                                            return int(QDialog::Rejected);
                                          },
                                          {}})) {
  std::filesystem::create_directories(folder_);
  samples::WriteSamplePlan(*samples::MakeSmallPlan(), Beispiel());
  // 0.4 of a day is 9.6 hours.
  if (uhr_) zeitlib::SetUhr(heute + 0.4);
}

Buehne::~Buehne() {
  if (uhr_) zeitlib::ResetUhr();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
  ui::setModalRunner(previousRunner_);
  // Ends the start-up while the in-memory settings are still installed; only then do the previous
  // ones return.
  programm_.reset();
  InstallRegistry(std::move(previousRegistry_));
}

}  // namespace tessera::shots
