// The master data of coursedesk: each page of the view (the hidden ones through the full
// window), and the dialogs of its commands.
#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "courseplanning/ui/listezuordnen.h"
#include "courseshell/ui/dialogfarbenvorbesetzen.h"
#include "courseshell/ui/dialoglehrersoll.h"
#include "courseshell/ui/dialogprofilauswahl.h"
#include "courseshell/ui/dialogsortierenstammdaten.h"
#include "courseshell/ui/dialogstammdatenloeschen.h"
#include "courseshell/ui/dialogstundentafel.h"
#include "courseshell/ui/dialogwocheneingeben.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "foundation/settings/registry.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_stundentafeln.h"
#include "tests/courseshell/statistik_fixture.h"

namespace tessera {

// Starts the application window on the sample file, photographs the pages of its master data view,
// then builds one dialog after another on the same loaded plan. The plan only becomes usable once
// the window has been shown and its events have run, so everything from the view onwards depends
// on that start-up. Some steps change the plan, such as the added Soll entry and the statistics
// fixture, so moving a picture can alter what it shows.
TESSERA_SHOTS(stammdaten) {
  shots::Buehne buehne("stammdaten", 0, "Beispiel-klein.tsr");
  const std::string sample = buehne.Beispiel();
  {
    TOptLokal options(TheRegistry());
    options.WillkommenFenster = false;
    TPlandatei datei;
    coursedesk::TAppFenster w(datei, options, nullptr);
    w.resize(1100, 720);
    // The start-up runs when the window is first shown and opens the start file.
    options.Startdatei = sample;
    w.show();
    QApplication::processEvents();
    // Must run before the view is fetched, because the pointer that StammdatenFenster() returns is
    // used below without a check.
    coursedesk::ShowStammdatenFenster(w, w.formContainer);
    auto* view = coursedesk::StammdatenFenster();
    // Indexed by the page number of PageControl, so the entries must stay in tab order. Both loops
    // use this array and together visit 0 to 10 once each; page 10, for example, is saved as
    // "coursedesk-stammdaten-fachkombinationen".
    const char* names[] = {"klassen", "lehrer",  "raeume",   "faecher",  "stundentafeln", "bereiche",
                           "sollschluessel", "perioden", "gebaeude", "abteilungen", "fachkombinationen"};
    for (int i : {0, 1, 2, 3, 10}) {
      view->PageControl->setCurrentIndex(i);
      camera.take(QString("coursedesk-stammdaten-") + names[i], &w);
    }
    // The pages the course planner hides, in the full window.
    delete view;
    {
      coursedesk::TStammdatenFenster full(w);
      full.resize(1000, 600);
      full.Erzeugen();
      for (int i : {4, 5, 6, 7, 8, 9}) {
        full.PageControl->setCurrentIndex(i);
        camera.take(QString("stammdaten-") + names[i], &full);
      }
    }
    Plan& plan = datei.GetPlan();
    // The dialogs from here on are stack objects with w as parent. They are declared after w and
    // so are destroyed before it; in the other order w would delete children it did not allocate.
    // The first teacher is read by index, so the sample needs at least one.
    TStammdatumLoeschenDialog loeschen(plan.Lehrer()[0]->Kuerzel, true, &w);
    camera.take("stammdaten-loeschen", &loeschen);
    TStammdatenSortierenDialog sortieren(TStammdatenArt::Klassen, &w);
    camera.take("stammdaten-sortieren", &sortieren);
    TFarbenVorbesetzenDialog farben(&w);
    camera.take("stammdaten-farben-vorbesetzen", &farben);
    TListeZuordnenDialog zuordnen(&w);
    zuordnen.setWindowTitle("Fächer für \"" + QString::fromStdString(plan.Lehrer()[0]->Kuerzel) + "\"");
    zuordnen.SetUeberschriften("Gewählte Fächer", "Verfügbare Fächer");
    std::vector<std::string> faecher;
    for (TStammdatum* f : plan.Faecher()) faecher.push_back(f->Kuerzel);
    zuordnen.SetEintraege(faecher, {0, 2});
    camera.take("stammdaten-liste-zuordnen", &zuordnen);
    TLehrer* t = plan.Lehrer()[0];
    // Gives the dialog an entry to show, but only if the teacher has a key of type "P" and no
    // entry yet. Entries already in the sample stay untouched, and without such a key the dialog
    // is pictured as it is.
    if (TLehrerSchluessel* p = t->FindSchluesselByTyp("P"); p && t->SollEintragCount() == 0)
      t->AddSoll(p, "", 25.5);
    TLehrerSollIstDlg soll(*t, &w);
    camera.take("stammdaten-soll-berechnung", &soll);
    TLehrerSchluesselDlg schluessel(*t, &w);
    schluessel.setWindowTitle("Schlüssel einfügen");
    schluessel.Zeigen(nullptr, 1.0, {}, {});
    camera.take("stammdaten-schluessel", &schluessel);
    TWochenDlg wochen(plan.Eigenschaft(), 0, options.StundenplanUebersichtseintrag, &w);
    wochen.MarkiereSerie(2, 1);
    camera.take("stammdaten-wochen", &wochen);
    TWochenAktualisierenDlg aktualisieren(&w);
    camera.take("stammdaten-wochen-aktualisieren", &aktualisieren);
    TProfilAuswahlDialog profil(plan, nullptr, &w);
    camera.take("stammdaten-profil", &profil);
    // Element 0 exists only in a filled list; with an empty one this picture is skipped and the
    // rest still runs.
    if (plan.Stundentafeln().Count() > 0) {
      TStundentafelDialog tafel(plan, *plan.Stundentafeln()[0], nullptr, &w);
      camera.take("stammdaten-stundentafel", &tafel);
    }
    {
      // The statistics mode on the tests' fixture.
      auto statistik = testing_statistik::AddStatistik(plan);
      TStundentafelDialog tafel(plan, *statistik.tafel, nullptr, &w);
      camera.take("stammdaten-stundentafel-statistik", &tafel);
    }
  }
}

}  // namespace tessera
