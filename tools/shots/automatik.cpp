// The dialogs of the automatic on the small sample: start, delete and the run window.
#include "camera.h"
#include "courseplanning/automatik.h"
#include "courseplanning/ui/automatikdlg.h"
#include "courseplanning/ui/rundlg.h"
#include "foundation/core/userservices.h"
#include "model/plan.h"
#include "samples/sampleplans.h"

#include <QProgressBar>

namespace tessera {

TESSERA_SHOTS(automatik) {
  ScriptedUserServices services;
  // The services object is local, so the previous one has to be put back before this function
  // ends. The inner block first destroys the dialogs and the plan they refer to.
  UserServices* previous = InstallUserServices(&services);
  {
    std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
    plan->Optionen.Jahrgang = "Q1";
    TAutomatikStartenDialog starten(*plan, nullptr);
    camera.take("automatik-starten", &starten);
    TAutomatikLoeschenDialog loeschen(*plan, nullptr);
    camera.take("automatik-loeschen", &loeschen);
    TAutomatik automatik(*plan);
    TRunDialog lauf(automatik);
    // Must be set before the camera shows the window, or the run would start. The texts and
    // figures are staged instead: position 4 of 10.
    lauf.StartBeimZeigen = false;
    lauf.SetStatusText1("Grundkurse in Jahrgang \"Q1\"");
    lauf.SetMax(10);
    lauf.SetPosition(4);
    camera.take("automatik-lauf", &lauf);
  }
  InstallUserServices(previous);
}

}  // namespace tessera
