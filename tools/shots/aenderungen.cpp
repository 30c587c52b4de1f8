// coverdesk's change list (three tabs), a teacher's week-plan window with a mark and the
// changes of the sample week, the plan chooser, and the move, swap, teacher/room swap and
// extra-lesson dialogs, on the small sample.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/verschiebendlg.h"
#include "coverplanner/ui/vertretungslistefenster.h"
#include "coverplanner/ui/vertretungsplanfenster.h"
#include "coverplanner/ui/vertretungsplanframe.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/modal.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/wochensuche.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera {

TESSERA_SHOTS(aenderungen) {
  using namespace coverdesk;
  const TDateTime heute = zeitlib::EncodeDate(2026, 9, 15);
  shots::Buehne buehne("aenderungen", heute);
  const std::string sample = buehne.Beispiel();
  {
    // The stage must already stand here, because TheRegistry() has to yield its in-memory
    // settings. Options, plan file and week are declared before the window that is given them, and
    // so outlive it.
    TOptLokal options(TheRegistry());
    options.WillkommenFenster = false;
    TPlandatei datei;
    TAusgewaehlteWoche woche;
    TAppFenster w(datei, options, woche, nullptr);
    w.resize(1400, 820);
    options.Startdatei = sample;
    w.show();
    // The start file is named before show(), and the event rounds let the start-up finish before
    // the plan is used below.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    Plan& plan = datei.GetPlan();

    TVertretungslisteFenster* liste = ShowVertretungsliste(w);
    liste->showMaximized();
    liste->grdLehrer->selectRow(0);
    camera.take("aenderungen-lehrer", &w);
    liste->pgcListen->setCurrentIndex(1);
    camera.take("aenderungen-klassen", &w);
    liste->pgcListen->setCurrentIndex(2);
    camera.take("aenderungen-zurueckgesetzt", &w);
    liste->close();
    // No event loop runs between the pictures, so deletions posted by close() are carried out
    // here. Otherwise the closed list could linger as a child of the main window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The teacher with the most records in the sample week, with a lesson marked.
    TLehrer* lehrer = plan.Lehrer()[0];
    // Starting at -1 lets the first teacher win even with no records. Only a higher count replaces
    // the choice, so with counts 2, 5, 5 the second teacher is kept. Records without a Termin are
    // not counted.
    int most = -1;
    for (TLehrer* t : plan.Lehrer()) {
      int n = 0;
      for (TLehrerVE* r : plan.LehrerVEListe())
        if (r->GetTermin() && r->GetTermin()->GetLehrer() == t) ++n;
      if (n > most) {
        most = n;
        lehrer = t;
      }
    }
    TVertretungsplanFenster* pw = ShowVertretungsplanFenster(w, lehrer, nullptr);
    pw->resize(900, 560);
    TVertretungsplanFrame& f = *pw->VertretungsplanFrame;
    const TScheduleGridItems& items = f.grdPlan->Items();
    // Goes through the grid items as a user would click them, until a mark holds a Termin. The
    // focus must be set in full before UpdateAktionen(), because Fokus() and Aktionen() are asked
    // right after it. Items without a lesson, or where marking is not offered, are passed over. If
    // none fits, the picture is taken without such a mark.
    for (int i = 0; i < items.Count(); ++i) {
      f.grdPlan->SetCol(items[i].Col());
      f.grdPlan->SetRow(items[i].Row());
      f.grdPlan->SetSubRow(items[i].SubRow());
      f.UpdateAktionen();
      if (!f.Fokus().Lesson() || !f.Aktionen().Markieren) continue;
      f.Markieren();
      if (Markierung().MarkTermin) break;  // a lesson held as planned
    }
    camera.take("aenderungen-wochenplan", &w);

    TPlanWaehlenFenster chooser(plan, 1, &w);
    chooser.edtSuche->setText("6");
    // setText() does not raise textEdited, so the typed text is also handed to the form directly,
    // and the row it selects is then copied to the list.
    chooser.Form.Tippen("6");
    chooser.lstPlaene->setCurrentRow(chooser.Form.Auswahl);
    camera.take("aenderungen-auswahl", &chooser);

    // Both texts name the same teacher and day and differ only in the last argument, 2 and 4. The
    // dialogs below get these texts rather than lessons, and as they are only shown for the
    // picture, no move or swap is carried out on the plan.
    const std::string von = SlotText(plan.Eigenschaft(), lehrer, heute, 2);
    const std::string auf = SlotText(plan.Eigenschaft(), lehrer, heute, 4);
    TVerschiebenDialog verschieben(von, auf, false, &w);
    camera.take("aenderungen-verschieben", &verschieben);
    TVertauschenDialog vertauschen(von, auf, false, true, false, &w);
    camera.take("aenderungen-vertauschen", &vertauschen);
    TLehrerRaumVertauschenDialog lehrerRaum(von, auf, true, true, &w);
    camera.take("aenderungen-lehrerraum", &lehrerRaum);
    TZusatzunterrichtDialog zusatz(plan, TZusatzunterrichtForm::Fuer(plan, nullptr, lehrer, 3, heute),
                                   &w);
    camera.take("aenderungen-zusatzunterricht", &zusatz);
    // The week-plan window shows data of the plan, so it is closed and its posted deletion carried
    // out while plan and main window still exist.
    pw->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace tessera
