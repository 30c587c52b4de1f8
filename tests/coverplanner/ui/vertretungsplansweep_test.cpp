// The command sweep of coverdesk: the main window started as the program starts it, on the
// small and on the large sample plan; every command of its table triggered in turn, each
// dialog answered with Cancel and then with OK; every job runs to its end, and afterwards the
// plan saves and reads back as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <map>
#include <set>

#include "coverplanner/befehle.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/vertretungsrahmen.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "model/covermodel/velisten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"
#include "menuefenster.h"
#include "support/befehlsweep.h"
#include "support/planertest.h"
#include "vertretungsplanstart.h"

namespace tessera {
namespace {

using sweep::Antworten;

// The commands of a window's edit menu are swept with that window open and active.
using testing_cover::MenueFenster;

// "Beenden" would end the sweep; it runs after the read-back.
// On the large sample only these plan-wide jobs are swept beside the start-up, the save and the
// read-back: the whole table takes minutes there.
const std::set<std::string> coverSweepGross = {"cmdExtrasReparieren", "cmdExtrasKalender",
                                               "cmdExtrasZeitrahmen"};

const std::set<std::string> coverSweepSpaeter = {"cmdDateiBeenden"};

struct CoverSweepZahlen {
  int klassen = 0, lehrer = 0, elemente = 0, vertretungen = 0;
  bool operator==(const CoverSweepZahlen&) const = default;
};

CoverSweepZahlen coverSweepZahlen(const Plan& plan) {
  return {int(plan.Klassen().Count()), int(plan.Lehrer().Count()), int(plan.Elementliste().Count()),
          int(plan.LehrerVEListe().Count() + plan.KlassenVEListe().Count() + plan.RaumVEListe().Count())};
}

void coverSweepBefehl(coverdesk::TAppFenster& w, Antworten& antworten, const char* name,
                      const ScriptedUserServices& services) {
  for (Antworten::Modus modus : {Antworten::Modus::Abbrechen, Antworten::Modus::OK}) {
    QAction* a = w.Befehl(name);
    if (!a || !a->isEnabled()) return;
    antworten.modus = modus;
    const std::set<QWidget*> vorher = Antworten::Sichtbar();
    a->trigger();
    antworten.OffeneDialoge(vorher);
    EXPECT_FALSE(services.JobActive()) << name;
    antworten.PasseFenster(w);
  }
}

class VertretungsplanSweep : public ::testing::TestWithParam<bool> {
 protected:
  VertretungsplanSweep() { zeitlib::SetUhr(zeitlib::EncodeDate(2026, 9, 15) + 0.4); }
  ~VertretungsplanSweep() override { zeitlib::ResetUhr(); }
};

TEST_P(VertretungsplanSweep, EveryCommandRunsAndThePlanSavesAndReadsBack) {
  TempDir dir;
  ScriptedUserServices services;
  testing_cover::StarteVertretungsplanSweep(
      dir, services, GetParam() ? samples::MakeLargePlan() : samples::MakeSmallPlan(),
      [&](coverdesk::TAppFenster& window, TPlanerUmgebung& u, Antworten& antworten) {
    // The small sample's sweep reaches every dialog and window; the large one adds no kinds.
    antworten.passen = !GetParam();

    for (const coverdesk::TBefehl& b : coverdesk::VertretungsplanBefehle()) {
      if (b.Name == std::string("-") || coverSweepSpaeter.count(b.Name)) continue;
      if (GetParam() && !coverSweepGross.count(b.Name)) continue;
      SCOPED_TRACE(b.Name);
      if (auto f = MenueFenster().find(b.Menue); f != MenueFenster().end()) {
        antworten.modus = Antworten::Modus::OK;
        if (QAction* a = window.Befehl(f->second); a && a->isEnabled()) a->trigger();
        antworten.OffeneDialoge({});
      }
      coverSweepBefehl(window, antworten, b.Name, services);
    }

    EXPECT_TRUE(antworten.modaleSchleifen.empty()) << antworten.modaleSchleifen.front();
    // Every text the commands show fits its control, at the windows' own and least sizes.
    std::string passt;
    for (const std::string& f : antworten.passform.Fehler()) passt += f + "\n";
    EXPECT_EQ(passt, "");

    sweep::SpeichernUndZuruecklesen(window, u, antworten, dir, coverSweepZahlen);

    coverSweepBefehl(window, antworten, "cmdDateiBeenden", services);
  });
}

INSTANTIATE_TEST_SUITE_P(Beispiele, VertretungsplanSweep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("Gross") : std::string("Klein");
                         });

}  // namespace
}  // namespace tessera
