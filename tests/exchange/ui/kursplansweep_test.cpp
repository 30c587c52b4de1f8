// The command sweep of coursedesk: the main window started as the program starts it, on the
// small and on the large sample plan; every command of its table triggered in turn, each
// dialog answered with Cancel and then with OK; every job runs to its end, and afterwards the
// plan saves and reads back as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <map>
#include <set>

#include "courseshell/plansitzung.h"
#include "courseshell/ui/befehle.h"
#include "courseshell/ui/fensterapplikation.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_klassen.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"
#include "support/befehlsweep.h"
#include "kursplanstart.h"

namespace tessera {
namespace {

using sweep::Antworten;

// The commands of a view's edit menu are swept with that view on show.
const std::map<std::string, const char*>& kursSweepViews() {
  static const std::map<std::string, const char*> m = {
      {"BearbeitenStammdaten", "cmdAnsichtStammdaten"},
      {"BearbeitenKurse", "cmdAnsichtKurse"},
      {"BearbeitenBloecke", "cmdAnsichtBloecke"},
      {"BearbeitenSchueler", "cmdAnsichtSchueler"}};
  return m;
}

// "Beenden" would end the sweep; "Neu" empties the plan and runs after the read-back.
// On the large sample only these plan-wide jobs are swept beside the start-up, the save and the
// read-back: the whole table takes minutes there.
const std::set<std::string> kursSweepGross = {"cmdExtrasExportieren", "cmdExtrasImportieren",
                                              "cmdExtrasReparieren"};

const std::set<std::string> kursSweepSpaeter = {"cmdDateiBeenden", "cmdDateiNeu"};

struct KursSweepZahlen {
  int klassen = 0, lehrer = 0, elemente = 0, schueler = 0, wahlen = 0;
  bool operator==(const KursSweepZahlen&) const = default;
};

KursSweepZahlen kursSweepZahlen(const Plan& plan) {
  KursSweepZahlen z{int(plan.Klassen().Count()), int(plan.Lehrer().Count()), int(plan.Elementliste().Count())};
  for (TKlasse* k : plan.Klassen())
    for (TSchueler* s : k->Schueler) {
      ++z.schueler;
      z.wahlen += s->Kurswahlen.Count();
    }
  return z;
}

// Triggers the command once per answer mode, as long as it stays enabled.
void kursSweepBefehl(coursedesk::TAppFenster& w, Antworten& antworten, const char* name,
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

class KursplanSweep : public ::testing::TestWithParam<bool> {};

TEST_P(KursplanSweep, EveryCommandRunsAndThePlanSavesAndReadsBack) {
  TempDir dir;
  ScriptedUserServices services;
  testing::StarteKursplanSweep(dir, services,
                               GetParam() ? samples::MakeLargePlan() : samples::MakeSmallPlan(),
                               [&](coursedesk::TAppFenster& window, TPlanerUmgebung& u,
                                   Antworten& antworten) {
    // The small sample's sweep reaches every dialog and window; the large one adds no kinds.
    antworten.passen = !GetParam();

    for (const coursedesk::TBefehl& b : coursedesk::KursplanBefehle()) {
      if (b.Name == std::string("-") || kursSweepSpaeter.count(b.Name)) continue;
      if (GetParam() && !kursSweepGross.count(b.Name)) continue;
      SCOPED_TRACE(b.Name);
      if (auto v = kursSweepViews().find(b.Menue); v != kursSweepViews().end()) {
        if (QAction* a = window.Befehl(v->second); a && a->isEnabled()) a->trigger();
        sweep::Ereignisse();
      }
      kursSweepBefehl(window, antworten, b.Name, services);
    }

    EXPECT_TRUE(antworten.modaleSchleifen.empty()) << antworten.modaleSchleifen.front();
    // Every text the commands show fits its control, at the windows' own and least sizes.
    std::string passt;
    for (const std::string& f : antworten.passform.Fehler()) passt += f + "\n";
    EXPECT_EQ(passt, "");

    // What the sweep left saves and reads back.
    sweep::SpeichernUndZuruecklesen(window, u, antworten, dir, kursSweepZahlen);

    for (const char* name : {"cmdDateiNeu", "cmdDateiBeenden"}) {
      SCOPED_TRACE(name);
      kursSweepBefehl(window, antworten, name, services);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Beispiele, KursplanSweep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("Gross") : std::string("Klein");
                         });

}  // namespace
}  // namespace tessera
