// tallydesk: the selection page with the sample school year, the sums page (also scrolled to
// the year's last weeks) and the change page.
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QDir>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <map>

#include "annualtotals/ui/filteredits.h"
#include "annualtotals/ui/fensterapplikation.h"
#include "camera.h"
#include "model/plan.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// The school year's plans in memory, behind files of the same names in a folder.
struct SampleYear {
  std::string folder = (std::filesystem::path(QDir::tempPath().toStdString()) / "Beispiele").string();
  std::map<std::string, int> index;
  std::vector<samples::SampleSpec> specs = samples::SchoolYearSpecs();

  SampleYear() {
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < specs.size(); ++i) {
      const std::string name = "Schuljahr 2026-27 Teil " + std::to_string(i + 1) + ".tsr";
      index[name] = int(i);
      std::ofstream(folder + "/" + name) << "";
    }
  }
  ~SampleYear() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  TBerechnenModul::PlanLoader loader() {
    return [this](const std::string& path) {
      const std::string name = std::filesystem::path(path).filename().string();
      return samples::BuildSamplePlan(specs[size_t(index.at(name))]);
    };
  }
};

}  // namespace

TESSERA_SHOTS(tally) {
  SampleYear year;
  TBerechnenModul modul(year.loader());
  TAppFenster w(modul, nullptr, nullptr, year.folder);
  w.ScanOrdner();  // at the window's own size
  camera.take("tallydesk-auswahl", &w);

  w.edtZeitraumVon->SetDate(samples::SchuljahrBeginn());
  w.edtZeitraumBis->SetDate(samples::SchuljahrBeginn() + 60);
  w.cbxListe->setCurrentIndex(0);
  w.cbxStundenart->setCurrentIndex(saMitVertretungen);
  w.cbxSummentyp->setCurrentIndex(stStundenProWoche);
  w.cmdAnsichtBerechnenClick();
  camera.take("tallydesk-ergebnis", &w);

  // The whole year scrolled to its last weeks: name and sum stay at the left.
  w.edtZeitraumBis->SetDate(samples::SchuljahrEnde());
  w.cmdAnsichtBerechnenClick();
  w.show();
  QApplication::processEvents();
  w.grdErgebnis->horizontalScrollBar()->setValue(w.grdErgebnis->horizontalScrollBar()->maximum());
  camera.take("tallydesk-ergebnis-jahresende", &w);

  w.cbxListe->setCurrentIndex(1);
  w.cbxStundenart->setCurrentIndex(saAenderungen);
  w.edtZeitraumBis->SetDate(samples::SchuljahrBeginn() + 13);
  w.cmdAnsichtBerechnenClick();
  w.btnExpand->click();
  camera.take("tallydesk-aenderungen", &w);
}

}  // namespace tessera
