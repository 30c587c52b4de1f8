// The plan set-up dialogs of the planners, on the small sample.
#include <QTabWidget>

#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "courseshell/ui/dialogeigenschaften.h"
#include "courseshell/ui/dialogidloeschen.h"
#include "courseshell/ui/dialogoptionen.h"
#include "courseshell/ui/dialogschluessel.h"
#include "courseshell/ui/dialogzeitrahmen.h"
#include "courseshell/ui/planerhost.h"
#include "courseshell/ui/dialogzeitraster.h"
#include "foundation/settings/registry.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/schluessel.h"

namespace tessera {

namespace {

// The dialogs need only the plan and the options of their program.
struct ShotHost : TPlanerHost {
  // Keeps references only, so the plan file and the options must outlive the host and the dialogs
  // built on it.
  ShotHost(TPlandatei& d, TOptLokal& o) : datei(d), optionen(o) {}
  void DatenGeaendert(QObject*) override {}
  void OpenBeispieldatei() override {}
  void CloseAllMDIChildren() override {}
  TkvStorage* SettingsStore() override { return nullptr; }
  TPlandatei& Plandatei() override { return datei; }
  TOptLokal& Optionen() override { return optionen; }
  TPlandatei& datei;
  TOptLokal& optionen;
};

}  // namespace

// Builds each dialog on the stack and photographs it without running it modally. Dialogs with
// several pages are turned page by page through their PageControl, and each picture's name is put
// together from a prefix and a name for the page.
TESSERA_SHOTS(einrichtung) {
  shots::Buehne buehne("einrichtung", 0, "Beispiel-klein.tsr");
  const std::string sample = buehne.Beispiel();
  {
    TPlandatei datei;
    datei.FileName = sample;
    // The plan is loaded directly, without a main window, and must be in place before the dialogs
    // below are built from it.
    datei.Load(true);
    TEigenschaftenDialog eigenschaften(datei);
    for (int i = 0; i < 3; ++i) {
      eigenschaften.PageControl->setCurrentIndex(i);
      // The index selects both the page and the name, so the names must follow the page order: i =
      // 1 gives "einrichtung-eigenschaften-datei-info".
      const char* names[] = {"allgemein", "datei-info", "statistik"};
      camera.take(QString("einrichtung-eigenschaften-") + names[i], &eigenschaften);
    }
    TOptLokal optionen(TheRegistry());
    ShotHost host(datei, optionen);
    TZeitrahmenDialog zeitrahmen(host);
    const char* seiten[] = {"allgemein", "zeitraster", "positionen", "anzeige", "wochen", "aufsichten", "statistik"};
    // The bound is written out, so it has to change together with the array: seven names, indexes
    // 0 to 6.
    for (int i = 0; i < 7; ++i) {
      zeitrahmen.PageControl->setCurrentIndex(i);
      camera.take(QString("einrichtung-zeitrahmen-") + seiten[i], &zeitrahmen);
    }
    TOptionenDialog optionenDlg(optionen, datei.GetPlan().Eigenschaft());
    const char* optSeiten[] = {"allgemein", "ansicht", "darstellung", "fachwahl", "extras", "autoupdate"};
    for (int i = 0; i < 6; ++i) {
      optionenDlg.PageControl->setCurrentIndex(i);
      camera.take(QString("einrichtung-optionen-") + optSeiten[i], &optionenDlg);
    }
    TSchriftartDlg schrift(optionen.Fachstatus[0].Font);
    camera.take("einrichtung-schriftart", &schrift);
    TSchluesselVerzAuswahlDialog liste(host);
    camera.take("einrichtung-schluesselverzeichnisse", &liste);
    // This is a reference into the plan, and the two dialogs below work on lists reached through
    // it, so they stay inside the block in which datei lives.
    TSchluessel& s = datei.GetPlan().SchluesselVerzeichnisse();
    TSchluesselVerzDialog arten(host, s.Unterrichtsarten().Caption, s.Unterrichtsarten());
    camera.take("einrichtung-schluessel-unterrichtsarten", &arten);
    TSchluesselVerzDialog gruende(host, s.FehlgruendeLehrer().Caption, s.FehlgruendeLehrer());
    camera.take("einrichtung-schluessel-fehlgruende", &gruende);
  }
  // The last two dialogs take neither plan nor options, so they stand after the block, when the
  // plan file and host are already gone.
  TIDLoeschenDialog ids;
  camera.take("einrichtung-ids-loeschen", &ids);
  TZeitrasterDialog raster;
  camera.take("einrichtung-zeitraster", &raster);
}

}  // namespace tessera
