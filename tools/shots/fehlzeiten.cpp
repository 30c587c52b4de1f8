// coverdesk's absences window on the small sample in its week of absences: each page with
// its bars, the three absence dialogs, the overview, the reason statistics and the
// hour-account dialogs.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "coverplanner/ui/fehlzeitdialoge.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/fensterfehlend.h"
#include "coverplanner/ui/stundenkontendialoge.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/modal.h"
#include "gridcontrols/ui/xplanner.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/wochensuche.h"
#include "model/fehlzeiten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera {

// Opens the main window on the sample, then its absences window, and photographs the three pages
// of that window with a cell selected in each. The dialogs that follow are built directly on forms
// filled from the plan, except for the overview, which is opened through its menu command and
// caught by a temporary modal runner. The teacher found at the start is used again in several of
// the later dialogs, and the class absence made for one dialog also feeds the settlement dialog
// near the end.
TESSERA_SHOTS(fehlzeiten) {
  using namespace coverdesk;
  const TDateTime heute = zeitlib::EncodeDate(2026, 9, 15);
  shots::Buehne buehne("fehlzeiten", heute);
  const std::string sample = buehne.Beispiel();
  {
    TOptLokal options(TheRegistry());
    options.WillkommenFenster = false;
    options.Startdatei = sample;
    TPlandatei datei;
    TAusgewaehlteWoche woche;
    // The main window and F2 at the sizes the program gives them.
    TAppFenster w(datei, options, woche, nullptr);
    w.show();
    // The start-up triggered by show() may leave queued work behind; these rounds let it run
    // before the plan is read.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    Plan& plan = datei.GetPlan();

    TFehlendFenster* f = ShowFehlendFenster(w);
    // The first teacher with an absence this week, on its first day.
    int row = 0;
    // If no teacher has an absence, row stays 0 and the first teacher is used for the selection
    // and the dialogs.
    for (int i = 0; i < plan.Lehrer().Count(); ++i)
      if (plan.Lehrer()[i]->Fehlzeiten.Count() > 0) {
        row = i;
        break;
      }
    // The planner has a column for each date and a row for each teacher, so the date gives the
    // column, the index in the plan the row, and 1, 1 a single cell.
    f->plnLehrer->Selection().SetBounds(f->plnLehrer->ColOfDate(heute), row, 1, 1);
    f->SetSeite(TFehlendSeite::Lehrer);
    // The handler is called directly in place of a mouse click, after the selection it is to work
    // on has been set.
    f->plnLehrer->OnClick(*f->plnLehrer);
    camera.take("fehlend-lehrer", &w);
    if (plan.KlassenVEListe().Count() > 0) {
      const TKlassenVE* k = plan.KlassenVEListe()[0];
      // The cell is the first day of the first class absence. With an empty list this step is
      // skipped and the selection stays as it was.
      f->plnKlassen->Selection().SetBounds(f->plnKlassen->ColOfDate(k->VonDatum),
                                           plan.Klassen().IndexOf(k->GetKlasse()), 1, 1);
    }
    f->SetSeite(TFehlendSeite::Klassen);
    f->plnKlassen->OnClick(*f->plnKlassen);
    camera.take("fehlend-klassen", &w);
    if (plan.RaumVEListe().Count() > 0) {
      const TRaumVE* r = plan.RaumVEListe()[0];
      f->plnRaeume->Selection().SetBounds(f->plnRaeume->ColOfDate(r->VonDatum),
                                          plan.Raeume().IndexOf(r->GetRaum()), 1, 1);
    }
    f->SetSeite(TFehlendSeite::Raeume);
    f->plnRaeume->OnClick(*f->plnRaeume);
    camera.take("fehlend-raeume", &w);
    f->SetSeite(TFehlendSeite::Lehrer);

    TLehrer* lehrer = plan.Lehrer()[row];
    // This absence is a local object that is not added to the teacher's list here; it only
    // supplies the values for the form.
    TFehlzeit neu(plan.Net());
    neu.VonDatum = neu.BisDatum = heute;
    neu.VonPosition = 3;
    // Runs from position 3 to the last unit of the same day: with 10 units a day that is 3 to 10.
    neu.BisPosition = zeitlib::EinheitenProTag(plan.Eigenschaft());
    TFehlzeitForm fl = TFehlzeitForm::FuerLehrer(plan, lehrer, neu, nullptr);
    // The dialogs live on the stack with the main window as parent. Declared after it, they are
    // destroyed first and leave its list of children, so it does not delete them again.
    TFehlzeitLehrerDialog dl(fl, nullptr, &w);
    camera.take("fehlzeit-lehrer", &dl);
    // The holder k must live on beyond this dialog, because the settlement form further down takes
    // the same object through k.get().
    auto k = plan.KlassenVEListe().NewVE();
    k->SetKlasse(plan.Klassen()[0]);
    k->VonDatum = heute;
    // Two days after the start, so the absence covers 15 to 17 September, three days with both
    // ends counted.
    k->BisDatum = heute + 2;
    k->Info = "Wandertag";
    TFehlzeitForm fk = TFehlzeitForm::FuerKlasse(plan, *k, nullptr);
    TFehlzeitKlasseDialog dk(fk, nullptr, &w);
    camera.take("fehlzeit-klasse", &dk);
    auto r = plan.RaumVEListe().NewVE();
    r->SetRaum(plan.Raeume()[0]);
    r->VonDatum = r->BisDatum = heute;
    r->Info = "Wasserschaden";
    TFehlzeitForm fr = TFehlzeitForm::FuerRaum(plan, *r, nullptr);
    TFehlzeitRaumDialog dr(fr, nullptr, &w);
    camera.take("fehlzeit-raum", &dr);

    {
      // The overview as its menu command opens it, with the program's settings.
      const ui::ModalRunner vorher = ui::setModalRunner({[&camera](QDialog& d) {
                                                           // The pointer cast gives null for another kind of
                                                           // dialog, which is then photographed without
                                                           // expanding a tree.
                                                           if (auto* u = dynamic_cast<TFehlzeitenDialog*>(&d))
                                                             u->grdView->expandAll();
                                                           camera.take("fehlzeiten-uebersicht", &d);
                                                           d.reject();
                                                           return int(QDialog::Rejected);
                                                         },
                                                         {}});
      w.Befehl("cmdUebersichtenFehlzeiten")->trigger();
      // Put back at once, since the runner holds a reference to the camera and would otherwise
      // reject every later modal dialog too.
      ui::setModalRunner(vorher);
    }
    TFehlgrundstatistikDlg statistik(plan, nullptr, &w);
    camera.take("fehlgrundstatistik", &statistik);

    TMonatssummenDlg summen(w, &w);
    summen.pgcStunden->setCurrentIndex(1);
    camera.take("monatssummen", &summen);
    TStatistikAendernDialog aendern(TStatistikAendernForm::Fuer(*lehrer, "Ausfallstunden", 9, 3), &w);
    camera.take("statistik-aendern", &aendern);
    TZuruecksetzenForm zf = TZuruecksetzenForm::Fuer(plan, lehrer, 9);
    TZuruecksetzenDialog zuruecksetzen(zf, &w);
    camera.take("zuruecksetzen", &zuruecksetzen);
    TVerrechnenForm vf = TVerrechnenForm::Fuer(plan, plan.Klassen()[0], k.get());
    TVerrechnenDialog verrechnen(vf, &w);
    camera.take("verrechnen", &verrechnen);
    TAnrechenStdForm af;
    // Fuer fills af and reports whether it could. The dialog is built only on success, and
    // Abbrechen is called only for a form that was filled.
    if (TAnrechenStdForm::Fuer(plan, lehrer, 2, heute, af)) {
      TAnrechenStdDialog anrechnen(af, &w);
      camera.take("anrechenstunden", &anrechnen);
      af.Abbrechen();
    }
    TBemerkungenForm bf = TBemerkungenForm::Fuer(plan);
    // The sample texts step in only when the plan brings none, so the list is not empty in the
    // picture.
    if (bf.Klassen.empty()) bf.Klassen = {"Wandertag", "Klassenfahrt", "Praktikum"};
    TBemerkungenDialog infos(bf, &w);
    camera.take("infos", &infos);
    // The main window frees its children first.
  }
}

}  // namespace tessera
