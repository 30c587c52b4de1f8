// The one place where dialogs run modally and where the program waits for a window to close.
// Tests replace the runner, so that no modal loop ever opens there.
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace tessera {

namespace ui {

struct ModalRunner {
  // Runs the dialog modally and returns its result (QDialog::exec by default).
  std::function<int(QDialog&)> exec;
  // Called over and over while the program waits for a window to be hidden.
  std::function<void(QWidget&)> waitStep;
};

// Installs a runner and returns the previous one; an empty member keeps the default.
ModalRunner setModalRunner(ModalRunner runner);

// A modal step or a running job for its lifetime; timer jobs of the program (an autosave)
// ask modalStepActive()/jobActive() and leave the plan alone meanwhile.
class ModalStep {
 public:
  ModalStep();
  ~ModalStep();
  ModalStep(const ModalStep&) = delete;
  ModalStep& operator=(const ModalStep&) = delete;
};
class JobStep {
 public:
  JobStep();
  ~JobStep();
  JobStep(const JobStep&) = delete;
  JobStep& operator=(const JobStep&) = delete;
};
bool modalStepActive();
bool jobActive();

// Runs the dialog as one modal step, at least as wide as its caption needs.
int runModal(QDialog& dialog);
// Widens a window's minimum to its caption in the title bar beside the frame's buttons.
void fitCaption(QWidget& window);
// Raises a window's minimum to what its layout needs, wrapped texts at that width included, so
// that no size the user can give it squeezes a control below its text; within the screen.
void fitMinimum(QWidget& window);
// Processes events until the window is hidden or deleted.
void waitUntilHidden(QWidget& window);
// Processes pending events once, so that windows stay responsive during a long job.
void pumpEvents();

// The program's main window: the one set at start, else the first top-level main window.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

}  // namespace ui

}  // namespace tessera
