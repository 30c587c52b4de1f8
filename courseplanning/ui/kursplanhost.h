// What the course planner's views, tool windows and dialogs need of the main window, and the
// notices the main window sends its views. The notices are calls: every view has handled one
// when the sending command returns.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

class QObject;
class QWidget;

namespace tessera {

class TkvStorage;
class TLookupModul;
class TOptLokal;
class TPlandatei;

// A main view of the course planner (master data, students, courses, blocks).
class TKursView {
 public:
  virtual ~TKursView() = default;
  // Plan data changed; sender may be the view itself, which may skip its reload.
  virtual void PlanGeaendert(QObject* sender) { (void)sender; }
  // The tool window's assignment changed: a light refresh.
  virtual void AuswahlGeaendert(QObject* selection) { (void)selection; }
  // Post a pending grid edit into the plan before it is saved.
  virtual void PostPendingEdits() {}
  // The plan is about to be replaced or emptied: let go of every pointer into it until the
  // next PlanGeaendert.
  virtual void DropPlan() {}
};

// The four main views in the order they receive notices.
enum TKursViewArt { kvStammdaten, kvSchueler, kvKurse, kvBloecke, kvAnzahl };

class TKursplanHost {
 public:
  virtual ~TKursplanHost() = default;
  // The data-changed operation: marks the plan modified and refreshes every view.
  virtual void PlanModified(QObject* sender) = 0;
  virtual void RefreshAll(QObject* sender) = 0;
  // The tool window's selection changed.
  virtual void BroadcastSelection(QObject* selection) = 0;
  // The main view of a kind registers itself while it exists (null: gone).
  virtual void SetView(TKursViewArt art, TKursView* view) = 0;
  virtual TKursView* View(TKursViewArt art) const = 0;
  virtual TkvStorage* SettingsStore() = 0;
  virtual TPlandatei& Plandatei() = 0;
  virtual TOptLokal& Optionen() = 0;
  // What the views need of the main window besides: show or hide a view's editing menu,
  // hold back the window's drawing while a view is built, close the welcome page, the lookup
  // lists, enable a command of the main window's table, and the panel the views live in.
  virtual void ShowEditMenu(TKursViewArt art, bool visible) {
    (void)art;
    (void)visible;
  }
  virtual void LockDrawing(bool lock) { (void)lock; }
  virtual void CloseWelcome() {}
  virtual void EnableBefehl(const std::string& name, bool enabled) {
    (void)name;
    (void)enabled;
  }
  virtual QWidget* FormContainer() { return nullptr; }
  virtual TLookupModul* LookupModul() { return nullptr; }
};

// The running program's host; null before the main window exists.
TKursplanHost* KursplanHost();
void SetKursplanHost(TKursplanHost* host);

// Sends the notice to each registered view, in the notices' order.
void SendPlanGeaendert(const TKursplanHost& host, QObject* sender);
void SendAuswahlGeaendert(const TKursplanHost& host, QObject* selection);
void SendPostPendingEdits(const TKursplanHost& host);
void SendDropPlan(const TKursplanHost& host);

// Registers each command of a view's menu: it runs on the view while one exists.
using TBefehlRegistrierung = std::function<void(const char*, std::function<void()>)>;
template <class View>
void RegisterViewBefehle(const TBefehlRegistrierung& reg, View* (*instanz)(),
                         std::initializer_list<std::pair<const char*, void (View::*)()>> befehle) {
  for (const auto& [name, run] : befehle)
    reg(name, [instanz, run = run] {
      if (View* v = instanz()) (v->*run)();
    });
}

}  // namespace tessera
