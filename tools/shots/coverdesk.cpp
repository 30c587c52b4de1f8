// coverdesk: the main window on the small sample with a teacher's week plan as its child, the
// welcome page, and every tab of the options dialog.
#include <QDir>
#include <QTabWidget>

#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/optionendlg.h"
#include "courseshell/ui/welcomeform.h"
#include "foundation/settings/registry.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/stundenplanframe.h"

namespace tessera {

namespace {

// A week plan in a child window, as the week-plan window will show it.
class PlanKind : public TMDIFenster {
 public:
  PlanKind(TMDIHost& host, uint8_t type, Plan& plan, TLehrer* lehrer,
           const TAusgewaehlteWoche& woche)
      : TMDIFenster(host, type), frame_(new TStundenplanFrame(plan, this)) {
    layouts_.AddDefaults();
    TWochenplanUmgebung env;
    env.Layouts = &layouts_;
    env.AusgewaehlteWoche = woche;
    frame_->SetUmgebung(env, true);
    frame_->Init(plan.Eigenschaft().StdProTag);
    frame_->SetStammdatum(lehrer);
    frame_->Redraw();
    setWidget(frame_);
    setWindowTitle(QStringLiteral("Vertretungsplan %1").arg(QString::fromStdString(lehrer->Kuerzel)));
  }

 private:
  TScreenPlanLayouts layouts_;
  TStundenplanFrame* frame_;
};

}  // namespace

TESSERA_SHOTS(coverdesk) {
  // A day of the sample's week of changes.
  shots::Buehne buehne("coverdesk", zeitlib::EncodeDate(2026, 9, 15));
  const std::string sample = buehne.Beispiel();
  {
    TOptLokal options(TheRegistry());
    TPlandatei datei;
    TAusgewaehlteWoche woche;
    coverdesk::TAppFenster w(datei, options, woche, nullptr);
    w.resize(1100, 720);
    options.Startdatei = sample;
    options.WillkommenFenster = true;
    camera.take("coverdesk-willkommen", &w);
    Plan& plan = datei.GetPlan();
    TLehrer* lehrer = plan.Lehrer()[0];
    for (TLehrer* t : plan.Lehrer())
      if (!t->Fehlzeiten.Empty()) lehrer = t;
    auto* kind = CreateMDIChild<PlanKind>(w, 3, plan, lehrer, woche);
    kind->resize(860, 520);
    camera.take("coverdesk", &w);

    coverdesk::TVertretungsOptionenDialog optionen(options, plan.Eigenschaft(), &w);
    for (int i = 0; i < optionen.PageControl->count(); ++i) {
      optionen.PageControl->setCurrentIndex(i);
      camera.take(QStringLiteral("coverdesk-optionen-%1").arg(i + 1), &optionen);
    }
  }
}

}  // namespace tessera
