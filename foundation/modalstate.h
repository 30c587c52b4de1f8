// Tells program code whether a modal step (a dialog, a password prompt) or a long job with its
// progress window is under way, so that timer jobs such as an autosave leave the plan alone.
#pragma once

namespace tessera {

// Counts the modal steps and jobs under way on the GUI thread.
class ModalScope {
 public:
  ModalScope();
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

// True while at least one ModalScope lives.
bool modalStepActive();

}  // namespace tessera
