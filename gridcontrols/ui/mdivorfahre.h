// TMDIFenster: the base of the substitution planner's child windows. Each child restores its
// placement from the saved window desktop, keeps a line in the main window's window list and
// is freed when closed. The main window is reached through TMDIHost.
#pragma once

#include "foundation/ui/kvpropsaver.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QMdiArea;

namespace tessera {

class TkvStorage;
class TMDIFenster;

// What a child window needs of the main window. The host frees its children before it goes.
class TMDIHost {
 public:
  virtual ~TMDIHost() = default;
  // The area the children live in; null leaves a child on its own.
  virtual QMdiArea* MdiArea() = 0;
  // Frees the welcome page when one is open.
  virtual void CloseWelcomePage() = 0;
  // The window list ("Fensterliste"): one line per child, found by its window. The window
  // passed to RemoveWindowListLine is being destroyed: compare it, do not use it.
  virtual void AddWindowListLine(const QString& text, QWidget* window) = 0;
  virtual void RenameWindowListLine(QWidget* window, const QString& text) = 0;
  virtual void RemoveWindowListLine(QWidget* window) = 0;
  // The settings store the children's placements are kept in; may be null.
  virtual TkvStorage* SettingsStore() = 0;
  // A child became the active one; a child is being destroyed (compare it, do not use it).
  virtual void ChildActivated(TMDIFenster& child) { (void)child; }
  virtual void ChildDestroyed(const TMDIFenster* child) { (void)child; }
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TMDIFenster : public QMdiSubWindow {
  Q_OBJECT

 public:
  // A new child window: frees a still open welcome page first.
  TMDIFenster(TMDIHost& host, uint8_t winType);
  // A child recreated from the saved desktop.
  TMDIFenster(TMDIHost& host, const std::string& desktopKey, const std::string& desktopSection,
              uint8_t winType, const std::string& winID);
  ~TMDIFenster() override;

  // Registry path of the saved desktop and this window's entry in it; empty for a new window.
  std::string DesktopKey;
  std::string DesktopSection;
  // The kind of window, written into the desktop to recreate it.
  uint8_t WinType = 0;
  // What the window shows, written into the desktop as "WinID".
  std::string WinID;
  // Set before FormCreate: a new window keeps its saver's properties in this section of the
  // settings store, loaded at creation and saved on close; a window from the desktop keeps
  // them in its desktop entry.
  std::string SettingsSection;

  TkvPropSaver* PropSaver() const { return propSaver_; }
  TMDIHost& Host() const { return host_; }
  bool HasWindowListLine() const { return hasLine_; }

  // Handlers; descendants call the base first.
  virtual void FormCreate();
  virtual void FormActivate() {}
  virtual void FormCloseQuery(bool& canClose) { (void)canClose; }
  virtual void FormClose(TCloseAction& action) { action = caFree; }
  // Runs from the destructor; a descendant's own clean-up belongs in its destructor.
  void FormDestroy();
  // Posts the edit still open in each of the window's grids; false when a record refused its
  // post (that grid stays in edit and shows why).
  bool PostGridEdits();

  // The second step of making a child, once the descendant's constructor is done: runs
  // FormCreate, takes a new window's caption as WinID and shows the window.
  void Finish();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void setUp();

  TMDIHost& host_;
  TkvPropSaver* propSaver_ = nullptr;
  bool restored_ = false;
  bool hasLine_ = false;
};

// Sets the window's caption and, for a child with a line in the window list, that line's text.
void SetWindowCaption(QWidget* form, const QString& caption);

// A new child of class W, made in both steps; W's constructor takes the host, the window type
// and then args. Owned by the host's area, or by the caller when there is none.
template <class W, class... A>
W* CreateMDIChild(TMDIHost& host, uint8_t winType, A&&... args) {
  auto window = std::make_unique<W>(host, winType, std::forward<A>(args)...);
  window->Finish();
  return window.release();
}

template <class W, class... A>
W* CreateRestoredMDIChild(TMDIHost& host, const std::string& desktopKey,
                          const std::string& desktopSection, uint8_t winType,
                          const std::string& winID, A&&... args) {
  auto window = std::make_unique<W>(host, desktopKey, desktopSection, winType, winID,
                                    std::forward<A>(args)...);
  window->Finish();
  return window.release();
}

// The program's window types and how each is recreated from the saved desktop.
class TMDIWindowTypes {
 public:
  using Factory = std::function<TMDIFenster*(TMDIHost& host, const std::string& desktopKey,
                                             const std::string& desktopSection,
                                             const std::string& winID)>;
  void Register(uint8_t winType, Factory factory);
  template <class W>
  void Register(uint8_t winType) {
    Register(winType, [winType](TMDIHost& host, const std::string& key,
                                const std::string& section, const std::string& winID) {
      return CreateRestoredMDIChild<W>(host, key, section, winType, winID);
    });
  }
  bool Has(uint8_t winType) const { return factories_.count(winType) != 0; }
  // Null for a type without a factory.
  TMDIFenster* Restore(TMDIHost& host, const std::string& desktopKey,
                       const std::string& desktopSection, uint8_t winType,
                       const std::string& winID) const;

 private:
  std::map<uint8_t, Factory> factories_;
};

}  // namespace tessera
