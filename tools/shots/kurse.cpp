// The course planner's courses view on the small sample's year group Q1 (course mode 2, then
// mode 1), the creation dialogs and the course dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

#include "camera.h"
#include "courseplanning/ui/kursdialoge.h"
#include "courseplanning/ui/kurseerstellen.h"
#include "courseplanning/ui/kursefenster.h"
#include "courseplanning/ui/kurshost_fixture.h"
#include "foundation/ui/datagrid.h"
#include "courseplanning/kursdialoge.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

// Photographs the courses view, the creation dialogs and the course dialogs in three scopes that
// share one host and its plan. The first scope picks a course in the view and leaves it in kurs
// for the dialogs of the third, which edit a single course. The first two scopes switch the year
// group's Kursmodus to 1 for a while and put the old value back, so the pictures after them start
// from the sample's own mode.
TESSERA_SHOTS(kurse) {
  test::KursHost host;
  TKlasse* q1 = host.plan().GetJahrgang();
  TVeranstaltung* kurs = nullptr;
  {
    host.container.resize(1180, 520);
    host.container.setWindowTitle("Kurse");
    host.container.show();
    ShowKurseFenster(host, &host.container);
    TKurseFenster* view = KurseFenster();
    camera.take("kurse-leistungskurse", &host.container);
    view->SetSeite(ksGrundkurse);
    TDataGrid& g = view->Grid(ksGrundkurse);
    g.setCurrentIndex(g.model()->index(1, 1));
    // Taken while the grid still stands on cell (1, 1), because the pages change afterwards. If
    // there is no course here, the last scope leaves out the dialogs that need one.
    kurs = view->GetKurs();
    camera.take("kurse-grundkurse", &host.container);
    // Course mode 1 lists the plain courses, which the sample has none of: a few are added.
    const uint8_t modus = q1->Kursmodus;
    q1->Kursmodus = 1;
    std::vector<TVeranstaltung*> plain;
    // At most six courses, or fewer if the plan has fewer subjects. The last argument alternates:
    // i = 0 gives 1, i = 1 gives 2, i = 2 gives 1 again.
    for (int i = 0; i < 6 && i < host.plan().Faecher().Count(); ++i)
      plain.push_back(KurselementEinfuegen(*q1, *static_cast<TFach*>(host.plan().Faecher()[i]), 0, i % 2 + 1));
    host.RefreshAll(nullptr);
    camera.take("kurse-kurse", &host.container);
    // The added courses must leave the plan again before the old mode returns, since the dialogs
    // further down work on the same year group.
    for (TVeranstaltung* v : plain) host.plan().Elementliste().Remove(v);
    q1->Kursmodus = modus;
    host.RefreshAll(nullptr);
    delete view;
    // No event loop runs between the scopes, so objects waiting for deleteLater() are destroyed
    // here by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  {
    TKurseErstellenDialog lkgk(host, *q1);
    camera.take("kurse-erstellen", &lkgk);
    const uint8_t modus = q1->Kursmodus;
    q1->Kursmodus = 1;
    // Built and photographed while mode 1 is set; the dialog above got the sample's own mode.
    TKurseErstellenDialog kurse(host, *q1);
    camera.take("kurse-erstellen-kurse", &kurse);
    q1->Kursmodus = modus;
    TBloeckeErstellenDialog bloecke(*q1);
    camera.take("bloecke-erstellen", &bloecke);
    TSchuelerVorgabenDialog vorgaben(host);
    camera.take("schuelervorgaben", &vorgaben);
  }
  {
    TKurselementEinfuegenDialog einfuegen(*q1, 1);
    einfuegen.cbxKuerzel->setCurrentIndex(0);
    camera.take("kurselement-einfuegen", &einfuegen);
    TKurseSortierenDialog sortieren;
    camera.take("kurse-sortieren", &sortieren);
    TVeranstaltungenKopierenDlg kopieren(q1);
    camera.take("veranstaltungen-kopieren", &kopieren);
    if (kurs) {
      TKurselementEditierenDialog editieren(*kurs);
      camera.take("kurselement-editieren", &editieren);
      TKurseigenschaftenDialog eigenschaften(*kurs);
      camera.take("kurseigenschaften", &eigenschaften);
      TKlassenlisteDialog klassen(*kurs);
      klassen.cbxAbteilung->setChecked(false);
      camera.take("klassenliste", &klassen);
    }
  }
}

}  // namespace tessera
