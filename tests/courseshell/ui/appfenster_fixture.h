// The real course-planner main window offscreen: an in-memory registry, scripted user
// services, a sample folder with the small sample plan, and modal dialogs answered by script.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "../sitzung_fixture.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/welcomeform.h"
#include "foundation/system/installpaths.h"
#include "foundation/ui/modal.h"
#include "planprint/druckformate.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/programmstart.h"

namespace tessera::testing_sitzung {

// Answers each modal dialog with the next step of the script; an unscripted dialog is
// cancelled, so no modal loop ever opens.
struct ScriptedDialogs {
  std::deque<std::function<int(QDialog&)>> steps;
  std::vector<QString> shown;
  ui::ModalRunner old;

  ScriptedDialogs() {
    old = ui::setModalRunner({[this](QDialog& d) {
                                shown.push_back(d.windowTitle());
                                if (steps.empty()) {
                                  d.reject();
                                  return int(QDialog::Rejected);
                                }
                                auto step = std::move(steps.front());
                                steps.pop_front();
                                return step(d);
                              },
                              {}});
  }
  ~ScriptedDialogs() { ui::setModalRunner(old); }
};

// Types into the dialog's edits and presses its button; the dialog's result once it closed.
inline int Fill(QDialog& d, const std::vector<std::pair<const char*, std::string>>& edits,
                const char* button) {
  for (const auto& [name, text] : edits) d.findChild<QLineEdit*>(name)->setText(QString::fromStdString(text));
  d.findChild<QPushButton*>(button)->click();
  return d.result();
}

// The window's file dialogs answer from the queues; an empty queue cancels.
template <class W>
void ScriptFileDialogs(W& window, std::deque<std::optional<TOeffnenWahl>>& openNames,
                       std::deque<std::optional<std::string>>& saveNames) {
  window.AskOpenFile = [&openNames](const QString&, const QString&) -> std::optional<TOeffnenWahl> {
    if (openNames.empty()) return std::nullopt;
    auto w = openNames.front();
    openNames.pop_front();
    return w;
  };
  window.AskSaveFile = [&saveNames](const QString&) -> std::optional<std::string> {
    if (saveNames.empty()) return std::nullopt;
    auto n = saveNames.front();
    saveNames.pop_front();
    return n;
  };
}

class AppFensterTest : public SitzungTest {
 protected:
  AppFensterTest() {
    programm.FolgePlandatei(&datei);
    oldSampleFolder = SampleFolder;
    oldBinFolder = BinFolder;
    SampleFolder = dir.path();
    // The installation's format files lie beside the program.
    BinFolder = dir.path();
    ResetFormatFiles();
    options.Druckformateordner = dir.path();
    Druckformate().SaveToFile(dir / "Tessera.tpf");
    const std::vector<uint8_t> layouts = ScreenLayouts().ToBytes();
    WriteBytes(dir / "Tessera.tsf", std::string(layouts.begin(), layouts.end()));
    samples::WriteSamplePlan(*samples::MakeSmallPlan(), dir / "Beispiel-klein.tsr");
    window = std::make_unique<coursedesk::TAppFenster>(datei, options, nullptr);
    ScriptFileDialogs(*window, openNames, saveNames);
  }
  ~AppFensterTest() override {
    window.reset();
    SampleFolder = oldSampleFolder;
    BinFolder = oldBinFolder;
  }
  // The start-up makes the format files' names full paths; a second start in one process
  // begins from the plain names again.
  static void ResetFormatFiles() {
    DruckformateDatei = "Tessera.tpf";
    ScreenLayoutsDatei = "Tessera.tsf";
  }
  QAction* Befehl(const char* name) { return window->Befehl(name); }

  // The program's own start-up, with the test's scripted services.
  TProgrammStart programm{"help/coursedesk.html", &services};
  std::string oldSampleFolder, oldBinFolder;
  ScriptedDialogs dialogs;
  std::deque<std::optional<TOeffnenWahl>> openNames;
  std::deque<std::optional<std::string>> saveNames;
  std::unique_ptr<coursedesk::TAppFenster> window;
};

// A course-planner view in the main window: the year group Q1 opened with its menus.
class KursViewTest : public AppFensterTest {
 protected:
  void Start() {
    options.Jahrgang = "Q1";
    window->StartupMessage();
    window->UpdateMenus();
  }
  bool menuShown(const char* key) { return window->Menue(key)->menuAction()->isVisible(); }
};

}  // namespace tessera::testing_sitzung
