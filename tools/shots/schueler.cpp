// The course planner's students view on the small sample's year group Q1 (course mode 2),
// its dialogs, the tool window's pages and the timetable window with a student.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include "camera.h"
#include "courseplanning/arbeitslisten.h"
#include "courseplanning/ui/dialogfachwahl.h"
#include "courseplanning/ui/dialogkurszuweisen.h"
#include "courseplanning/ui/dialogschueler.h"
#include "courseplanning/ui/dialogschuelerfachwahl.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterschueler.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseplanning/ui/kurshost_fixture.h"
#include "foundation/system/installpaths.h"
#include "foundation/ui/datagrid.h"
#include "model/eigenschaften.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "planprint/ui/stundenplanframe.h"

namespace tessera {

namespace {

// Photographs the students view, the tool window, the student dialogs and the timetable window,
// all on one sample plan that is first altered so that more states show. The helper here finds a
// course for the tool window: the first one in the year group with more than two choices and a
// block, or null if there is none. Nodes that are not courses are skipped by the cast. The script
// folder is shared by the whole program, so it is changed at the start and restored at the end.
TVeranstaltung* kursMitSchuelern(TKlasse& q1) {
  for (int32_t i = 0; i < q1.VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(q1.Elemente.GetNode(i)); v && v->CountKurswahlen() > 2 && v->HasBlock())
      return v;
  return nullptr;
}

}  // namespace

TESSERA_SHOTS(schueler) {
  test::KursHost host;
  Plan& plan = host.plan();
  TKlasse* q1 = plan.GetJahrgang();
  // The example script beside the program checks the choices.
  TEigenschaft& e = plan.Eigenschaft();
  e.Skript1 = e.Skript2 = e.Skript3 = "Oberstufe.lua";
  // Remembered for the last line of this group. The new folder has to be set before the choices
  // are checked.
  const std::string skripte = ScriptFolder;
  ScriptFolder = QCoreApplication::applicationDirPath().toStdString() + "/Skripte";
  // A course out of its block and one over its limit, so those icons show too.
  if (TVeranstaltung* ohneBlock = q1->Schueler[0]->Kurswahlen[2]->FindVeranstaltung())
    ohneBlock->SetBlock(nullptr);
  // Two places count as too few only because more students than that have chosen the course; the
  // limit itself moves nobody.
  if (TVeranstaltung* voll = q1->Schueler[0]->Kurswahlen[5]->FindVeranstaltung()) voll->SchuelerMax = 2;
  // A few choices in other states, so the icons show: open, a number without a course.
  q1->Schueler[0]->Kurswahlen[1]->SetKursnummer(-1);
  // Another student than above, so that the open state shows in more than one row's choices.
  q1->Schueler[2]->Kurswahlen[3]->SetKursnummer(-1);
  {
    host.container.resize(1180, 520);
    host.container.setWindowTitle("Schüler");
    host.container.show();
    ShowSchuelerFenster(host, &host.container);
    TSchuelerFenster* view = SchuelerFenster();
    // Run before the picture, so that the view shows the results of the check.
    view->FachwahlenPruefen();
    view->grdSchueler->setCurrentIndex(view->grdSchueler->model()->index(0, 6));
    camera.take("schueler-fenster", &host.container);

    TArbeitsfenster tool(host);
    // The view is set before the page, here and again below. The page asSchueler is taken under
    // both views, and the two pictures need different names or the second would overwrite the
    // first.
    tool.SetAnsicht(aaSchueler);
    tool.ShowSeite(asKurse);
    tool.cbxAlleKurse->setChecked(true);
    view->UpdateArbeitsfenster();
    camera.take("arbeitsfenster-kurse", &tool);
    tool.ShowSeite(asSchueler);
    camera.take("arbeitsfenster-schueler-fach", &tool);
    // Without a suitable course the four pictures in this block are left out and the rest of the
    // group goes on.
    if (TVeranstaltung* kurs = kursMitSchuelern(*q1)) {
      tool.SetAnsicht(aaKurse);
      tool.SetElement(kurs);
      tool.ShowSeite(asLehrer);
      tool.cbxAlleLehrer->setChecked(true);
      camera.take("arbeitsfenster-lehrer", &tool);
      tool.ShowSeite(asBloecke);
      tool.cbxAlleBloecke->setChecked(true);
      camera.take("arbeitsfenster-bloecke", &tool);
      tool.ShowSeite(asSchueler);
      camera.take("arbeitsfenster-schueler", &tool);
      // Works on the tool window's own student list, so it comes while that window is alive and
      // right after its student page was shown.
      TKursZuweisenDialog zuweisen(host, *tool.lbxSchueler, *kurs);
      zuweisen.FillKurse();
      camera.take("kurs-zuweisen", &zuweisen);
    }
    // Hidden before the view it was used with is deleted.
    tool.hide();
    delete view;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  {
    TSchuelerFachwahlDialog d(host, *q1->Schueler[0]);
    camera.take("schueler-fachwahl", &d);
    TFachkombinationenDialog k(host);
    // An empty list has no row to select; the dialog is photographed either way.
    if (k.lbxKombinationen->count() > 0) k.lbxKombinationen->setCurrentRow(0);
    camera.take("fachkombination-waehlen", &k);
    // The first combination is taken by index, so this picture exists only if the plan has one.
    if (plan.Fachkombinationen().Count() > 0) {
      TFachwahlKombiDialog kombi(plan, *plan.Fachkombinationen()[0]);
      kombi.Aktivieren();
      camera.take("fachwahl-kombination", &kombi);
    }
  }
  {
    TMehrfachzuweisungDlg m(host);
    camera.take("mehrfachzuweisung", &m);
    TVersetzenDialog v(host, *q1, q1->Schueler[1]);
    camera.take("schueler-versetzen", &v);
    TSchuelerSortierenDialog s;
    camera.take("schueler-sortieren", &s);
    TSchuelerPlanDialog p(host);
    p.lbxSchueler->setCurrentRow(0);
    camera.take("stundenplan-anzeigen", &p);
  }
  {
    ShowStundenplan(host, q1->Schueler[0]);
    TStundenplanFenster* w = StundenplanFenster();
    w->resize(820, 520);
    // Redrawn after the resize, so that the timetable is drawn for 820 x 520.
    w->Frame->Redraw();
    camera.take("stundenplan-schueler", w);
    // Pairs with ShowStundenplan() above, so the window does not outlast the host it was opened
    // with.
    CloseStundenplan();
  }
  // Later groups in the same run get the original script folder back.
  ScriptFolder = skripte;
}

}  // namespace tessera
