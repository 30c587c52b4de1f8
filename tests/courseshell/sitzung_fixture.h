// A plan session over a plan file object, scripted user services and a scripted main window,
// with the small sample plan written into a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "courseshell/kennwortformen.h"
#include "courseshell/plansitzung.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"
#include "foundation/tempdir.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera::testing_sitzung {

// Records what the session asked of its main window; answers as the test says.
struct ScriptedHost : PlanSitzungHost {
  std::vector<std::string> calls;
  // How the write-password prompt is answered: each step types a text ("OK"), or is
  // "<schreibschutz>" or "<abbrechen>"; the prompt ends when a step closes it.
  std::deque<std::string> kennwortSchritte;
  std::deque<std::optional<std::string>> saveNames;

  void DropPlan() override { calls.push_back("DropPlan"); }
  void RefreshAll() override { calls.push_back("RefreshAll"); }
  void ShowKennwortEingabe(TKennwortEingabe& form) override {
    calls.push_back("Kennwort");
    while (!kennwortSchritte.empty()) {
      std::string step = kennwortSchritte.front();
      kennwortSchritte.pop_front();
      if (step == "<schreibschutz>") return form.SetSchreibschutz();
      if (step == "<abbrechen>") return form.Abbrechen();
      if (form.OK(step)) return;
    }
    form.Abbrechen();  // closing the window
  }
  void ShowKommentar() override { calls.push_back("Kommentar"); }
  std::optional<std::string> AskSaveFileName(const std::string&) override {
    calls.push_back("SaveDialog");
    if (saveNames.empty()) return std::nullopt;
    auto name = saveNames.front();
    saveNames.pop_front();
    return name;
  }
  void PostPendingEdits() override { calls.push_back("PostPendingEdits"); }
  void SaveDesktop() override { calls.push_back("SaveDesktop"); }
  void CloseAllChildren() override { calls.push_back("CloseAllChildren"); }
  void ClearToolElement() override { calls.push_back("ClearToolElement"); }
  void UpdateMenus() override {}
  void UpdateStatusCaption() override {}

  bool called(const std::string& what) const {
    return std::find(calls.begin(), calls.end(), what) != calls.end();
  }
};

// An in-memory registry and scripted services for the scope's lifetime.
struct TestScope {
  TestScope() : oldRegistry(InstallRegistry(Registry::InMemory())), oldServices(InstallUserServices(&services)) {}
  ~TestScope() {
    InstallUserServices(oldServices);
    InstallRegistry(std::move(oldRegistry));
  }
  std::unique_ptr<Registry> oldRegistry;
  ScriptedUserServices services;
  UserServices* oldServices;
};

class SitzungTest : public ::testing::Test {
 protected:
  SitzungTest() : options(TheRegistry()), sitzung(datei, options, host) {
    options.ShareWarning = true;
    options.MRUDateienAnzahl = 9;
    datei.NewPlan();
  }

  // The small sample plan as a file in the test's folder.
  std::string WriteSample(const std::string& name, const std::string& kennwort = {},
                          const std::function<void(Plan&)>& change = {}) {
    auto plan = samples::MakeSmallPlan();
    if (change) change(*plan);
    const std::string file = dir / name;
    samples::WriteSamplePlan(*plan, file, kennwort);
    return file;
  }
  static void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : services.MessageBoxes()) t.push_back(b.text);
    return t;
  }

  TempDir dir;
  TestScope scope;
  ScriptedUserServices& services = scope.services;
  TOptLokal options;
  TPlandatei datei;
  ScriptedHost host;
  TPlanSitzung sitzung;
};

inline bool GetPlanEmpty(const TPlandatei& d) {
  return d.GetPlan().Klassen().Empty() && d.GetPlan().Elementliste().Empty();
}

// Holds the file open for writing, as another planner does.
struct OtherProgram {
  explicit OtherProgram(const std::string& file)
      : stream(file, FileMode::fmOpenReadWrite | FileMode::fmShareDenyWrite) {}
  TSecureFileStream stream;
};

}  // namespace tessera::testing_sitzung
