// The course planner's blocks view on the small sample's year group Q1 (LK and GK blocks),
// both pages, and the course-analysis dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "camera.h"
#include "courseplanning/ui/bloeckefenster.h"
#include "courseplanning/ui/kursanalysedialoge.h"
#include "courseplanning/ui/kurshost_fixture.h"
#include "model/bloecke.h"
#include "model/eigenschaften.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

TESSERA_SHOTS(kursbloecke) {
  test::KursHost host;
  Plan& plan = host.plan();
  TKlasse* q1 = plan.GetJahrgang();
  // A course out of its block, so the matrix shows a row to place.
  if (TVeranstaltung* frei = q1->Schueler[0]->Kurswahlen[2]->FindVeranstaltung()) frei->SetBlock(nullptr);
  {
    host.container.resize(900, 460);
    host.container.setWindowTitle("Blöcke");
    host.container.show();
    ShowBloeckeFenster(host, &host.container);
    TBloeckeFenster* view = BloeckeFenster();
    view->grdListe->setCurrentCell(2, 1);
    camera.take("bloecke-liste", &host.container);
    view->PageControl->setCurrentWidget(view->tshMatrix);
    QApplication::processEvents();
    view->grdMatrix->FocusCell(3, 2);
    QApplication::processEvents();
    camera.take("bloecke-matrix", &host.container);
    // A course moved into the block of its students' other choices: the clash mark stands
    // beside its student count.
    view->GetBlock(2)->AddVeranstaltung(view->GetBlock(3)->GetVeranstaltung(0));
    host.RefreshAll(nullptr);
    QApplication::processEvents();
    camera.take("bloecke-matrix-konflikt", &host.container);
    delete view;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  {
    TDiagnoseDialog status(plan, "", false);
    camera.take("status", &status);
    TDiagnoseDialog automatik(plan, "Automatik beendet", true);
    camera.take("status-automatik", &automatik);
    // No scripts named: the hints list those too.
    plan.Eigenschaft().Skript2 = "";
    TPruefenDialog hinweise(plan);
    camera.take("hinweise", &hinweise);
    TSchuelerBlockMatrixDialog matrix(plan);
    camera.take("schueler-bloecke-matrix", &matrix);
    TKursSchnittmengeDlg schnitt(plan);
    schnitt.Aktivieren();
    for (int i : {0, 3})
      if (QTreeWidgetItem* item = schnitt.grdKurse->topLevelItem(i)) {
        schnitt.grdKurse->setCurrentItem(item);
        schnitt.Hinzufuegen();
      }
    camera.take("kursschnittmenge", &schnitt);
    TSchnittmengeDialog schnittMatrix(plan);
    camera.take("kursschnittmengen-matrix", &schnittMatrix);
    schnittMatrix.cbxNurFaecher->click();
    camera.take("kursschnittmengen-matrix-faecher", &schnittMatrix);
  }
}

}  // namespace tessera
