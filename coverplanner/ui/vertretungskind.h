// What every child window of the substitution planner hears from its main window: the plan
// changed, the selected week changed, pending edits are due. A window that sent a notice does
// not hear it back.
#pragma once

class QObject;

namespace tessera::coverdesk {

class TVertretungsKind {
 public:
  virtual ~TVertretungsKind() = default;
  // WM_USER+2: the plan data changed; the sender is another window or none.
  virtual void PlanGeaendert(QObject* sender) = 0;
  // WM_USER+3: the selected week changed.
  virtual void WocheGeaendert(QObject* sender) = 0;
  // WM_USER+10: post a pending grid edit into the plan now.
  virtual void PostEdits() {}
  // The form tag; 1 marks the window that shows the week plans the main window opens.
  int FormTag = 0;
};

}  // namespace tessera::coverdesk
