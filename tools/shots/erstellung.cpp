// coverdesk's substitution-creation window on the small sample with an absent teacher: the
// teacher tab with candidates and their target and difference, the room tab, the booking,
// bring-forward and info dialogs and the supervision-substitute list.
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>

#include <cmath>
#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/modal.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/wochensuche.h"
#include "model/eigenschaften.h"
#include "model/stammdaten_raeume.h"
#include "model/fehlzeiten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera {

// Sets up a day with an absence in the loaded plan and then photographs how the creation window
// answers it. A separate model first counts the lessons of each teacher, and the one with the most
// gets a lasting absence before the window opens. From then on the lists of the window's own model
// decide which rows are selected and which dialogs can be filled. Supervision data is added last,
// after the pictures of the lessons are taken. All plan changes are made on the objects in memory.
TESSERA_SHOTS(erstellung) {
  using namespace coverdesk;
  // One fixed date serves the stage, the absence and the supervision, so the pictures do not
  // depend on the day of the run.
  const TDateTime heute = zeitlib::EncodeDate(2026, 9, 15);
  shots::Buehne buehne("erstellung", heute);
  const std::string sample = buehne.Beispiel();
  {
    TOptLokal options(TheRegistry());
    options.WillkommenFenster = false;
    TPlandatei datei;
    TAusgewaehlteWoche woche;
    TAppFenster w(datei, options, woche, nullptr);
    w.resize(1400, 820);
    options.Startdatei = sample;
    // The start-up opens the start file once the window shows; the child comes after it.
    w.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    Plan& plan = datei.GetPlan();
    // The teacher with the most lessons today falls ill.
    TLehrer* krank = nullptr;
    size_t most = 0;
    // This model is only for counting; the window opened later brings its own, reached through
    // Modell().
    TVertretungserstellung probe(plan);
    probe.Zustand.Datum = heute;
    for (TLehrer* t : plan.Lehrer()) {
      // The absence exists only while the lessons of this teacher are collected and is removed
      // again before the next teacher's turn, so no count is affected by an earlier trial.
      TFehlzeit* f = t->Fehlzeiten.Add();
      f->VonDatum = heute;
      f->BisDatum = heute;
      std::vector<TXTermin> items;
      probe.CollectTermine(t, items);
      t->Fehlzeiten.Remove(f);
      // Strictly greater, so the first of several equal teachers stays: counts of 4, 6 and 6 pick
      // the second. A teacher without lessons is never chosen, and krank stays null if nobody has
      // one.
      if (items.size() > most) {
        most = items.size();
        krank = t;
      }
    }
    if (krank) {
      TFehlzeit* f = krank->Fehlzeiten.Add();
      f->VonDatum = heute;
      f->BisDatum = heute;
    }
    TErstellenFenster* e = ShowErstellenFenster(w);
    e->showMaximized();
    TVertretungserstellung& m = e->Modell();
    const auto& fehlend = m.FehlendeLehrer;
    const auto it = std::find(fehlend.begin(), fehlend.end(), krank);
    // The position in FehlendeLehrer is used as the list row, which relies on both having the same
    // order. If the teacher is not found, the selection stays as it is.
    if (it != fehlend.end()) e->lstLehrer->setCurrentRow(int(it - fehlend.begin()));
    if (!m.TermineListe.empty())
      e->grdTermine2->setCurrentIndex(e->grdTermine2->model()->index(0, 1));
    if (!m.VertreterListe.empty())
      e->grdVertreter->setCurrentIndex(e->grdVertreter->model()->index(0, 0));
    camera.take("erstellung-lehrer", &w);
    // The candidates' target and difference, on a lesson where a difference has a fraction.
    for (int i = 0; i < int(m.TermineListe.size()); ++i) {
      e->grdTermine2->setCurrentIndex(e->grdTermine2->model()->index(i, 1));
      bool bruch = false;
      for (int row = 0; row < int(m.VertreterListe.size()) && !bruch; ++row) {
        const double x = m.VertreterWert(row, TVertreterSpalte::Differenz);
        // A value with a fraction differs from its rounding: 2.5 rounds to 3 and ends the search,
        // while 3.0 does not. If no lesson offers such a value, the last one stays selected.
        bruch = x != std::round(x);
      }
      if (bruch) break;
    }
    // Scrolls fully to the right to bring the last columns into the picture; the bar goes back to
    // 0 afterwards so that the later pictures start at the left again.
    e->grdVertreter->horizontalScrollBar()->setValue(e->grdVertreter->horizontalScrollBar()->maximum());
    camera.take("erstellung-differenz", &w);
    e->grdVertreter->horizontalScrollBar()->setValue(0);
    if (!m.FehlendeRaeume.empty()) {
      e->pgcFehlend->setCurrentIndex(1);
      e->lstRaeume->setCurrentRow(0);
    } else {
      e->pgcFehlend->setCurrentIndex(1);
    }
    camera.take("erstellung-raeume", &w);
    e->pgcFehlend->setCurrentIndex(0);

    if (krank) {
      TVerbuchenDialog verbuchen(TVerbuchenForm::Fuer(*krank, 9), nullptr, &w);
      camera.take("erstellung-verbuchen", &verbuchen);
    }
    // Lehrer is what tells later whether a candidate was found. The loop has no break, so the last
    // match wins.
    TVertreter bring;
    for (const TVertreter& v : m.VertreterListe)
      if (v.Art == vertreterart::Vorziehen) bring = v;
    if (bring.Lehrer && m.GetTermin()) {
      TVorziehenDialog vorziehen(
          TVorziehenForm::Fuer(plan, bring.Lehrer, m.GetTermin()->Termin->GetElement(),
                               bring.Position, bring.Datum, 14),
          nullptr, &w);
      camera.take("erstellung-vorziehen", &vorziehen);
    }
    TVBemerkungenDialog info(plan, TInfoForm::Fuer(plan, nullptr, 3, heute), &w);
    camera.take("erstellung-info", &info);

    // A supervision and its substitutes; the sample plans none, so one is set up here.
    TEigenschaft& ei = plan.Eigenschaft();
    // Begin and end are set as a pair, in minutes since midnight, from the end of the second row.
    // A row ending at 570 (9:30) gives a supervision from 570 to 585 (9:45).
    if (ei.Aufsichtsbeginn.empty() && ei.RowInfos.size() > 1) {
      ei.Aufsichtsbeginn = {ei.RowInfos[1].Ende};
      ei.Aufsichtsende = {ei.RowInfos[1].Ende + 15};
    }
    if (plan.Bereiche().Count() == 0) plan.Bereiche().AddNew()->Kuerzel = "Hof";
    // Only a first teacher without entries gets one, so a plan that already has some there is left
    // alone. The entry is linked from both sides: it names its area, and the area lists it under
    // Aufsichten.
    if (TLehrer* t = plan.Lehrer()[0]; t->TerminCount() == 0) {
      TTermin* a = t->Termine.Append();
      a->SetTagPosition(TTagPosition{2, 1, 0});
      a->SetDauerRec(TDauer{1, 0});
      a->SetLehrer(t);
      a->SetBereich(plan.Bereiche()[0]);
      plan.Bereiche()[0]->Aufsichten.Add(a);
    }
    for (TLehrer* t : plan.Lehrer()) {
      if (t->TerminCount() == 0) continue;
      TAufsichtslehrerFrame frame;
      frame.resize(520, 360);
      frame.setWindowTitle(QString::fromStdString("Aufsicht von " + t->Kuerzel));
      TTermin* a = t->GetTermin(0);
      // An entry knows only its day within the week, so the plan week containing heute is looked
      // up first and the day then turned into a date of that week.
      const TDateTime tag = zeitlib::GetPlanDatum(plan.Eigenschaft(),
                                                  zeitlib::GetPlanWocheVonDatum(plan.Eigenschaft(), heute), a->Tag);
      frame.SetAufsicht(TAufsichtsSlot::Fuer(*a, tag));
      frame.Fill(plan, woche);
      camera.take("erstellung-aufsichtslehrer", &frame);
      break;
    }
    e->close();
  }
}

}  // namespace tessera
