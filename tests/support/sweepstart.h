// A planner's main window for a sweep, started as the program starts it: the sweep's
// installation, the plan and a second one (the file dialogs' answer) written from a sample, and
// the window shown on the plan as its command line names it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/tempdir.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"
#include "support/befehlsweep.h"
#include "support/planertest.h"

namespace tessera::sweep {

template <class Fenster>
using Lauf = std::function<void(Fenster&, TPlanerUmgebung&, Antworten&)>;

// `baue` makes the window with what the program puts beside it and hands it to `zeige`.
template <class Fenster>
void StarteSweep(
    const TPlanerStart& start, const TempDir& dir, UserServices& services,
    std::unique_ptr<Plan> plan,
    const std::function<void(TPlanerUmgebung&, const std::function<void(Fenster&)>& zeige)>& baue,
    const Lauf<Fenster>& lauf) {
  Installation(dir);
  const std::string datei = dir / "Plan.tsr", zweit = dir / "Zweit.tsr";
  samples::WriteSamplePlan(*plan, datei);
  samples::WriteSamplePlan(*plan, zweit);
  plan.reset();
  StartePlanerTest(start, dir.path(), services, [&](TPlanerUmgebung& u) {
    // The update check reads a local file that is not there, rather than the network.
    u.optionen.AutoUpdatePackage = dir / "fehlt.updateinfo";
    baue(u, [&](Fenster& window) {
      window.Argumente = {datei};
      Antworten antworten(dir.path(), {{".tsr", zweit}, {".txt", dir / "Transfer.txt"}});
      window.show();
      Ereignisse();
      ASSERT_EQ(u.datei.FileName, datei);
      lauf(window, u, antworten);
    });
  });
}

// What the sweep left saves through the window's own command and reads back with the figures
// `zahlen` takes of a plan.
template <class Fenster, class Zahlen>
void SpeichernUndZuruecklesen(Fenster& window, TPlanerUmgebung& u, Antworten& antworten,
                              const TempDir& dir, Zahlen zahlen) {
  antworten.modus = Antworten::Modus::OK;
  const auto vorher = zahlen(u.datei.GetPlan());
  if (u.datei.FileName.empty()) u.datei.SetFileName(dir / "Gesichert.tsr");
  window.Befehl("cmdDateiSpeichern")->trigger();
  EXPECT_FALSE(u.datei.Modified);
  TPlandatei zurueck;
  zurueck.SetFileName(u.datei.FileName);
  zurueck.Load(true);
  EXPECT_EQ(zahlen(zurueck.GetPlan()), vorher);
}

}  // namespace tessera::sweep
