// A recording main window for the course planner's views: the small sample plan with Q1 as
// the year group and no choice script, scripted user services, a panel for the views and
// modal dialogs answered by the next step of a script (an unscripted one is cancelled).
#pragma once

#include <QDialog>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "courseplanning/fachwahlscript.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/modal.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "planprint/ui/programmstart.h"
#include "samples/sampleplans.h"

namespace tessera::test {

// Gives the course planner views a main window whose reactions a test can read back. A change
// reported through PlanModified is counted, marks the plan file as modified and then goes out to
// the views; RefreshAll sends the same notice without counting or marking. Every dialog that runs
// through the modal runner leaves its title in shown and uses up one entry of steps. The runner is
// a global hook that points into this object, so the destructor puts the previous one back, and
// nested hosts must be destroyed in reverse order of construction.
class KursHost : public TKursplanHost {
 public:
  KursHost() {
    // The plan belongs to datei, so the sample is loaded into it through a saved image instead of
    // taking its place.
    LoadPlanImage(datei.GetPlan(), SavePlanImage(*samples::MakeSmallPlan()));
    plan().Optionen.Jahrgang = "Q1";
    TEigenschaft& e = plan().Eigenschaft();
    e.Skript1 = e.Skript2 = e.Skript3 = "";
    new QVBoxLayout(&container);
    container.resize(900, 500);
    programm.FolgePlandatei(&datei);
    oldRunner = ui::setModalRunner({[this](QDialog& d) {
                                      shown.push_back(d.windowTitle().toStdString());
                                      // With no step left the dialog is rejected, so a dialog the
                                      // test did not expect ends at once instead of blocking, and
                                      // its title still shows up in shown.
                                      if (steps.empty()) {
                                        d.reject();
                                        return int(QDialog::Rejected);
                                      }
                                      // The step leaves the queue before it runs; a second dialog
                                      // opened from inside it therefore gets the next step and not
                                      // the same one again.
                                      auto step = std::move(steps.front());
                                      steps.pop_front();
                                      const int r = step(d);
                                      // done() gives the dialog the same result as the return
                                      // value, so callers may read either.
                                      d.done(r);
                                      return r;
                                    },
                                    {}});
    ResetLadefehler();
  }
  ~KursHost() override {
    ui::setModalRunner(oldRunner);
  }

  Plan& plan() { return datei.GetPlan(); }

  void PlanModified(QObject* sender) override {
    ++modified;
    datei.SetModified();
    SendPlanGeaendert(*this, sender);
  }
  void RefreshAll(QObject* sender) override { SendPlanGeaendert(*this, sender); }
  void BroadcastSelection(QObject* selection) override {
    ++broadcasts;
    SendAuswahlGeaendert(*this, selection);
  }
  void SetView(TKursViewArt art, TKursView* view) override { views[art] = view; }
  TKursView* View(TKursViewArt art) const override { return views[art]; }
  TkvStorage* SettingsStore() override { return &store; }
  TPlandatei& Plandatei() override { return datei; }
  TOptLokal& Optionen() override { return optionen; }
  void ShowEditMenu(TKursViewArt art, bool visible) override { menues[art] = visible; }
  void EnableBefehl(const std::string& name, bool enabled) override { befehle[name] = enabled; }
  void CloseWelcome() override { ++welcomeClosed; }
  QWidget* FormContainer() override { return &container; }

  std::vector<std::string> boxen() const {
    std::vector<std::string> out;
    for (const MessageBoxRequest& b : services.MessageBoxes()) out.push_back(b.text);
    return out;
  }

  TPlandatei datei;
  std::unique_ptr<Registry> registry = Registry::InMemory();
  // Built from *registry, so registry has to stay declared above it; programm depends on services
  // in the same way.
  TOptLokal optionen{*registry};
  TkvStorage store;
  ScriptedUserServices services;
  // The program's own start-up, with the test's scripted services.
  TProgrammStart programm{"help/coursedesk.html", &services};
  // The braces set every slot to null, which is what View returns until a view has registered.
  std::array<TKursView*, kvAnzahl> views{};
  std::map<int, bool> menues;
  std::map<std::string, bool> befehle;
  int modified = 0, broadcasts = 0, welcomeClosed = 0;
  QWidget container;
  std::deque<std::function<int(QDialog&)>> steps;
  std::vector<std::string> shown;
  ui::ModalRunner oldRunner;
};

}  // namespace tessera::test
