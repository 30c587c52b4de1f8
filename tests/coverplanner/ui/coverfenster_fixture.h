// The real substitution-planner main window offscreen: an in-memory registry, scripted user
// services and dialogs, a sample folder with the sample plan under the installed sample's
// name, and child windows that record the notices they hear.
#pragma once

#include <QTimer>

#include "courseshell/ui/appfenster_fixture.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/vertretungskind.h"
#include "foundation/settings/kvstorage.h"
#include "model/zeitlib.h"

namespace tessera::testing_cover {

using namespace tessera::testing_sitzung;

// A child window that logs each notice as "<caption>:<what>:<sender caption or none>".
class LogKind : public TMDIFenster, public coverdesk::TVertretungsKind {
 public:
  LogKind(TMDIHost& host, uint8_t type, std::vector<std::string>* log, const char* caption)
      : TMDIFenster(host, type), log_(log) {
    setWindowTitle(caption);
  }
  LogKind(TMDIHost& host, const std::string& key, const std::string& section, uint8_t type,
          const std::string& id, std::vector<std::string>* log)
      : TMDIFenster(host, key, section, type, id), log_(log) {
    setWindowTitle(QString::fromStdString(id));
  }
  void PlanGeaendert(QObject* sender) override { note("plan", sender); }
  void WocheGeaendert(QObject* sender) override { note("woche", sender); }
  void PostEdits() override { note("edits", nullptr); }

 private:
  void note(const char* what, QObject* sender) {
    auto* w = qobject_cast<QWidget*>(sender);
    // The main window by its name, a child by its caption.
    const QString from = !w ? QString("none") : !w->objectName().isEmpty() ? w->objectName()
                                                                           : w->windowTitle();
    log_->push_back(windowTitle().toStdString() + ":" + what + ":" + from.toStdString());
  }
  std::vector<std::string>* log_;
};

class CoverFensterTest : public SitzungTest {
 protected:
  CoverFensterTest() {
    programm.FolgePlandatei(&datei);
    zeitlib::SetUhr(zeitlib::EncodeDate(2026, 9, 15) + 0.4);  // Tuesday of plan week 6
    oldSampleFolder = SampleFolder;
    oldBinFolder = BinFolder;
    SampleFolder = dir.path();
    BinFolder = dir.path();
    DruckformateDatei = "Tessera.tpf";
    ScreenLayoutsDatei = "Tessera.tsf";
    options.Druckformateordner = dir.path();
    Druckformate().SaveToFile(dir / "Tessera.tpf");
    const std::vector<uint8_t> layouts = ScreenLayouts().ToBytes();
    WriteBytes(dir / "Tessera.tsf", std::string(layouts.begin(), layouts.end()));
    sample = WriteSample(coverdesk::BeispielDatei);
    window = std::make_unique<coverdesk::TAppFenster>(datei, options, woche, nullptr);
    ScriptFileDialogs(*window, openNames, saveNames);
    window->WindowTypes.Register(15, [this](TMDIHost& host, const std::string& key,
                                            const std::string& section, const std::string& id) {
      return CreateRestoredMDIChild<LogKind>(host, key, section, 15, id, &log);
    });
  }
  ~CoverFensterTest() override {
    window.reset();
    SampleFolder = oldSampleFolder;
    BinFolder = oldBinFolder;
    zeitlib::ResetUhr();
  }
  LogKind* Kind(const char* caption, uint8_t type = 15) {
    return CreateMDIChild<LogKind>(*window, type, &log, caption);
  }
  QAction* Befehl(const char* name) { return window->Befehl(name); }
  // The main window anew, now with a settings store as the program gives it.
  void MitEinstellungen() {
    window.reset();
    window = std::make_unique<coverdesk::TAppFenster>(datei, options, woche, &store);
    ScriptFileDialogs(*window, openNames, saveNames);
  }

  // The program's own start-up, with the test's scripted services.
  TProgrammStart programm{"help/coverdesk.html", &services};
  std::string oldSampleFolder, oldBinFolder, sample;
  TAusgewaehlteWoche woche;
  std::vector<std::string> log;
  ScriptedDialogs dialogs;
  std::deque<std::optional<TOeffnenWahl>> openNames;
  std::deque<std::optional<std::string>> saveNames;
  TkvStorage store;
  std::unique_ptr<coverdesk::TAppFenster> window;
};

}  // namespace tessera::testing_cover
