// No window here: the text and the show and take-down calls of the exit window, which tells the
// user that the plan data are being removed from memory (its form is model/ui/exitfenster.h). The
// plan file shows it while it clears a plan that is not empty, since clearing a large plan takes
// noticeable time on the GUI thread. It is the user services' wait window.
#pragma once

namespace tessera {

inline constexpr const char* ExitFensterText =
    "Entferne Plandaten aus dem Speicher. Bitte haben Sie etwas Geduld...";

// Shows the window and lets it paint before the work starts; nothing when one is shown.
void ShowExitFenster();
// Takes the window down; nothing when none is shown.
void FreeExitFenster();
bool IsExitFensterShown();

// Shows the window for its lifetime, also when the clearing throws.
class ExitFensterScope {
 public:
  ExitFensterScope() : owner_(!IsExitFensterShown()) { ShowExitFenster(); }
  ~ExitFensterScope() {
    if (owner_) FreeExitFenster();
  }
  ExitFensterScope(const ExitFensterScope&) = delete;
  ExitFensterScope& operator=(const ExitFensterScope&) = delete;

 private:
  bool owner_;
};

}  // namespace tessera
