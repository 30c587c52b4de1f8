// Week plans of the small sample: a class week as the course planner shows it, a teacher's
// week with the changes of the sample week, an area's supervision plan, and the timetable
// frame in a window with its navigation.
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "camera.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/stundenplanframe.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// Builds week plan frames over one small sample plan and photographs them. Sample owns the plan
// and the layouts, and its env points at those layouts, so it must stay in place and outlive the
// frames. frameFor turns it into a frame for a chosen week; the caller then sets whose plan to
// show and redraws before the picture. bereich() adds areas, supervisions and a change record to
// the shared plan, so it runs after the class and teacher pictures.
struct Sample {
  std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
  TScreenPlanLayouts layouts;
  TWochenplanUmgebung env;
  int woche = 0;

  Sample() {
    layouts.AddDefaults();
    env.Layouts = &layouts;
    // The sample's week of changes.
    woche = zeitlib::GetPlanWocheVonDatum(plan->Eigenschaft(), zeitlib::EncodeDate(2026, 9, 14));
    plan->Eigenschaft().Lehrersymbole = false;
  }

  // The teacher with the most change records in the sample week.
  TLehrer* lehrerMitAenderungen() {
    TLehrer* best = plan->Lehrer()[0];
    // Starting below zero lets the first teacher win even with a count of 0. On a tie the earlier
    // teacher stays.
    int most = -1;
    for (TLehrer* t : plan->Lehrer()) {
      int n = 0;
      // A record counts for the teacher of its lesson, not for the one who covers it. Records
      // without a lesson are passed over.
      for (TLehrerVE* r : plan->LehrerVEListe())
        if (r->GetTermin() && r->GetTermin()->GetLehrer() == t) ++n;
      if (n > most) {
        most = n;
        best = t;
      }
    }
    return best;
  }

  // Two break areas with supervisions before the first lesson and in the two breaks.
  TBereich* bereich() {
    Plan& p = *plan;
    TEigenschaft& e = p.Eigenschaft();
    e.AufsichtTagPos = 3;
    // Runs before the explicit times below, which replace whatever it put into those two lists.
    // The 3 above matches their three entries and the slot loop.
    e.FillAufsichtszeiten();
    // Positions count from zero, so 1 and 3 are the second and fourth periods. If s1 were 480, the
    // first slot would run from 465 to 480.
    const int s1 = e.GetPositionStart(0), e2 = e.GetPositionEnde(1), e4 = e.GetPositionEnde(3);
    e.Aufsichtsbeginn = {s1 - 15, e2, e4};
    e.Aufsichtsende = {s1, e2 + 15, e4 + 15};
    e.AufsichtSpalte1 = 2;
    TBereich* hof = p.Bereiche().AddNew();
    hof->Kuerzel = "HOF";
    hof->Langname = "Schulhof";
    TBereich* halle = p.Bereiche().AddNew();
    halle->Kuerzel = "HALLE";
    for (int day = 1; day <= e.GetTageProWoche(); ++day)
      for (int slot = 1; slot <= 3; ++slot)
        for (int k = 0; k < 2; ++k) {
          // Spreads the duties over the staff: day 1, slot 1 gives 10 and 15, each modulo the
          // number of teachers. The two of a slot lie 5 apart, so they are different people unless
          // the plan has exactly 1 or 5 teachers.
          TLehrer* t = p.Lehrer()[(day * 7 + slot * 3 + k * 5) % p.Lehrer().Count()];
          TTermin* a = t->Termine.Append();
          a->SetTagPosition(TTagPosition{static_cast<uint8_t>(day), slot, 0});
          a->SetDauerRec(TDauer{1, 0});
          a->SetLehrer(t);
          // HOF gets both duties of slot 2 and one of each other slot, so four a day against two
          // for HALLE. Counted from zero in the order added, its entries 4 to 7 belong to day 2.
          TBereich* area = k == 0 || slot == 2 ? hof : halle;
          a->SetBereich(area);
          area->Aufsichten.Add(a);
        }
    // One supervisor is ill on Tuesday; a colleague covers his first supervision.
    auto* first = dynamic_cast<TTermin*>(hof->GetAufsicht(6));
    TLehrer* ill = first->GetLehrer();
    TFehlzeit* f = ill->Fehlzeiten.Add();
    // The date is derived from woche and the duty's own day, so the absence and the change record
    // fall in the week the frame shows.
    f->VonDatum = f->BisDatum = zeitlib::GetPlanDatum(e, woche, first->Tag);
    auto r = p.LehrerVEListe().NewVE();
    r->Typ = vetyp::Aufsicht;
    r->Merkmal = vemerkmal::Vertretung;
    r->Datum = f->VonDatum;
    r->Position = zeitlib::GetAufsichtPosition(e, first->Position);
    r->SetTermin(first);
    // Compares pointers so that the ill teacher never covers himself; teacher 2 steps in when
    // teacher 1 is the ill one.
    r->SetVLehrer(p.Lehrer()[1] == ill ? p.Lehrer()[2] : p.Lehrer()[1]);
    // The record is moved into the list, so all its fields must be set before this and r must not
    // be used afterwards.
    p.LehrerVEListe().Add(std::move(r));
    return hof;
  }
};

std::unique_ptr<TStundenplanFrame> frameFor(Sample& s, int selected, const QString& title) {
  auto frame = std::make_unique<TStundenplanFrame>(*s.plan);
  // A copy, so the week selected here applies to this frame only and s.env keeps its own. The
  // layouts behind it are still shared.
  TWochenplanUmgebung env = s.env;
  env.AusgewaehlteWoche.Woche = selected;
  frame->SetUmgebung(env, true);
  frame->Init(s.plan->Eigenschaft().StdProTag);
  frame->setWindowTitle(title);
  frame->resize(900, 560);
  return frame;
}

}  // namespace

TESSERA_SHOTS(weekplans) {
  Sample s;
  {
    TKlasse* klasse = s.plan->Klassen()[0];
    auto frame = frameFor(s, 0, QStringLiteral("Stundenplan Klasse %1")
                                    .arg(QString::fromStdString(klasse->Kuerzel)));
    frame->SetStammdatum(klasse);
    frame->Redraw();
    camera.take("wochenplan_klasse", frame.get());
  }
  {
    TLehrer* lehrer = s.lehrerMitAenderungen();
    auto frame = frameFor(s, s.woche, QStringLiteral("Vertretungsplan %1, Woche %2")
                                          .arg(QString::fromStdString(lehrer->Kuerzel))
                                          .arg(s.woche));
    frame->SetStammdatum(lehrer);
    frame->Redraw();
    camera.take("wochenplan_lehrer_aenderungen", frame.get());
  }
  {
    TBereich* hof = s.bereich();
    auto frame = frameFor(s, s.woche, QStringLiteral("Bereichsplan HOF"));
    // Replaces the size frameFor has set.
    frame->resize(760, 300);
    frame->SetStammdatum(hof);
    frame->Redraw();
    camera.take("bereichsplan", frame.get());
  }
  {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Stundenplan"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(&window);
    // The window as parent owns the frame, like the bar and the label, and deletes them when it
    // goes out of scope. That happens before s, and with it the plan, is destroyed.
    auto* frame = new TStundenplanFrame(*s.plan, &window);
    TWochenplanUmgebung env = s.env;
    frame->SetUmgebung(env, true);
    frame->Init(s.plan->Eigenschaft().StdProTag);
    bar->addAction(frame->actListePos1);
    bar->addAction(frame->actListeZurueck);
    bar->addAction(frame->actListeVor);
    bar->addAction(frame->actListeEnde);
    layout->addWidget(bar);
    layout->addWidget(frame, 1);
    frame->SetStammdatum(s.plan->Raeume()[0]);
    frame->ListeVor();
    frame->RedrawIfChanged();
    // Built after ListeVor because its text is fixed on creation. The index counts from zero, so
    // index 1 of 12 rooms reads "Raum 2 von 12"; if no index is found, it reads as room 1.
    auto* status = new QLabel(
        QStringLiteral("Raum %1 von %2")
            .arg(s.plan->Raeume().IndexToVariant(frame->Stammdatum()).value_or(0) + 1)
            .arg(s.plan->Raeume().Count()),
        &window);
    layout->addWidget(status);
    window.resize(900, 600);
    camera.take("stundenplanframe_navigation", &window);
  }
}

}  // namespace tessera
