/*
 * Checks how an MDI child registers with its main window, loads and saves its placement, and frees
 * itself on close. RecordingHost plays the main window: it keeps the window list, a log of
 * requests and the settings store, which the tests fill beforehand and read back afterwards.
 * Children come from CreateMDIChild, CreateRestoredMDIChild or the TMDIWindowTypes registry. The
 * host must outlive its children, because destroying a child removes its line from the host. After
 * a close, flushDeletes has to run before a test can see the window gone.
 */
#include "gridcontrols/ui/mdivorfahre.h"

#include "foundation/settings/kvstorage.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace tessera {

namespace {

// Writes down what a child asks of the main window.
class RecordingHost : public TMDIHost {
 public:
  QMdiArea* MdiArea() override { return area; }
  // Logs just the call that finds the page open, so a test that clears welcomeOpen first gets no
  // such entry.
  void CloseWelcomePage() override {
    if (welcomeOpen) log.push_back("welcome closed");
    welcomeOpen = false;
  }
  void AddWindowListLine(const QString& text, QWidget* window) override {
    lines.push_back({text, window});
    log.push_back("add " + text.toStdString());
  }
  void RenameWindowListLine(QWidget* window, const QString& text) override {
    for (auto& line : lines)
      if (line.window == window) line.text = text;
  }
  void RemoveWindowListLine(QWidget* window) override {
    std::erase_if(lines, [&](const Line& l) { return l.window == window; });
    log.push_back("remove");
  }
  TkvStorage* SettingsStore() override { return &store; }

  struct Line {
    QString text;
    QWidget* window;
  };
  std::vector<Line> lines;
  std::vector<std::string> log;
  bool welcomeOpen = true;
  // While this is null a child has no area to own it, so the test deletes it through a unique_ptr
  // or closes it.
  QMdiArea* area = nullptr;
  TkvStorage store;
};

// A child as the planner's windows are: its own caption and what it saw while being built.
class AbsenceWindow : public TMDIFenster {
 public:
  AbsenceWindow(TMDIHost& host, uint8_t winType) : TMDIFenster(host, winType) { build(); }
  AbsenceWindow(TMDIHost& host, const std::string& key, const std::string& section,
                uint8_t winType, const std::string& winID)
      : TMDIFenster(host, key, section, winType, winID) {
    build();
  }
  std::vector<std::string> logWhenBuilt;
  int activations = 0;
  bool refuseClose = false;
  void FormActivate() override { ++activations; }
  void FormCloseQuery(bool& canClose) override { canClose = !refuseClose; }

 private:
  void build() {
    // A copy of the log as it stands during construction: what is in it happened before the window
    // was built, and what is missing came later. The cast requires the host to be a RecordingHost.
    logWhenBuilt = static_cast<RecordingHost&>(Host()).log;
    setWindowTitle("Abwesenheiten");
  }
};

// A window that keeps its settings in a section of its own.
class PlanWindow : public AbsenceWindow {
 public:
  PlanWindow(TMDIHost& host, uint8_t winType) : AbsenceWindow(host, winType) { own(); }
  PlanWindow(TMDIHost& host, const std::string& key, const std::string& section,
             uint8_t winType, const std::string& winID)
      : AbsenceWindow(host, key, section, winType, winID) {
    own();
  }

 private:
  // Runs after the base constructors have finished, so the section name is not known until the
  // whole object is built. A placement kept under it can be loaded only after that.
  void own() { SettingsSection = "PlanFenster"; }
};

// A closed window is deleted through a posted DeferredDelete event. Sending those events here,
// with null for all receivers, makes the deletion happen now instead of in some later event loop.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

TEST(MDIFenster, ANewWindowClosesTheWelcomePageFirstAndListsItself) {
  RecordingHost host;
  std::unique_ptr<AbsenceWindow> w(CreateMDIChild<AbsenceWindow>(host, 15));
  // The log holds the welcome entry but no "add" yet, so the page closes before construction and
  // the line is added after it.
  EXPECT_EQ(w->logWhenBuilt, (std::vector<std::string>{"welcome closed"}));
  EXPECT_EQ(w->WinType, 15);
  // A new window is given no ID, so its caption serves as one.
  EXPECT_EQ(w->WinID, "Abwesenheiten");
  EXPECT_TRUE(w->DesktopKey.empty() && w->DesktopSection.empty());
  EXPECT_FALSE(w->PropSaver()->Active);
  ASSERT_EQ(host.lines.size(), 1u);
  EXPECT_EQ(host.lines[0].text, "Abwesenheiten");
  EXPECT_EQ(host.lines[0].window, w.get());
  w.reset();
  EXPECT_TRUE(host.lines.empty());
}

TEST(MDIFenster, ARestoredWindowLoadsItsPlacementFromItsDesktopSection) {
  RecordingHost host;
  host.welcomeOpen = false;
  TkvStorage& s = host.store;
  // The root section is the fixed prefix plus the desktop section passed below, here "3". The four
  // numbers come back as QRect(30, 40, 420, 260): left, top, width, height.
  s.SetRootSection("VertretungsplanDesktop\\3");
  s.WriteInteger("Weite", 420);
  s.WriteInteger("Höhe", 260);
  s.WriteInteger("Links", 30);
  s.WriteInteger("Oben", 40);
  s.WriteString("State", "wsNormal");
  std::unique_ptr<AbsenceWindow> w(CreateRestoredMDIChild<AbsenceWindow>(
      host, "Software\\Desktop", "3", 15, "Lehrer"));
  EXPECT_TRUE(w->PropSaver()->Active);
  EXPECT_EQ(w->PropSaver()->RootSection, "VertretungsplanDesktop\\3");
  EXPECT_EQ(w->geometry(), QRect(30, 40, 420, 260));
  EXPECT_EQ(w->WinID, "Lehrer");  // not the caption
  EXPECT_EQ(host.lines.size(), 1u);
}

TEST(MDIFenster, WithAnEmptyDesktopSectionNothingIsLoadedOrSaved) {
  RecordingHost host;
  host.store.SetRootSection("VertretungsplanDesktop\\");
  // A bait value: if the empty section were loaded, the width would be 420 instead of the 275
  // expected below.
  host.store.WriteInteger("Weite", 420);
  // A QPointer, since close() leads to the window deleting itself; a unique_ptr would delete it a
  // second time.
  QPointer<AbsenceWindow> w = CreateRestoredMDIChild<AbsenceWindow>(host, "Software\\Desktop",
                                                                   "", 15, "Lehrer");
  EXPECT_FALSE(w->PropSaver()->Active);
  EXPECT_EQ(w->size(), QSize(275, 180));
  w->close();
  flushDeletes();
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(host.store.SectionExists("VertretungsplanDesktop\\"));
}

TEST(MDIFenster, ClosingFreesTheWindowAndSavesARestoredPlacement) {
  RecordingHost host;
  QPointer<AbsenceWindow> w =
      CreateRestoredMDIChild<AbsenceWindow>(host, "Software\\Desktop", "5", 16, "");
  w->setGeometry(12, 14, 300, 200);
  w->refuseClose = true;
  // The refusal reaches close() through FormCloseQuery. Flushing afterwards proves that no
  // deletion was queued either.
  EXPECT_FALSE(w->close());
  flushDeletes();
  ASSERT_FALSE(w.isNull());
  w->refuseClose = false;
  EXPECT_TRUE(w->close());
  flushDeletes();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(host.lines.empty());
  TkvStorage& s = host.store;
  s.SetRootSection("VertretungsplanDesktop\\5");
  EXPECT_EQ(s.ReadString("State", ""), "wsNormal");
  // FindKey has to succeed first, as Key() then refers to the entry it found; a negative result
  // ends the test before that read.
  ASSERT_GE(s.FindKey("Weite", false), 0);
  EXPECT_EQ(s.Key().AsInteger(), 300);
  ASSERT_GE(s.FindKey("Links", false), 0);
  EXPECT_EQ(s.Key().AsInteger(), 12);
}

TEST(MDIFenster, SetWindowCaptionRenamesTheWindowListLine) {
  RecordingHost host;
  std::unique_ptr<AbsenceWindow> w(CreateMDIChild<AbsenceWindow>(host, 15));
  SetWindowCaption(w.get(), "Bereich Sporthalle");
  EXPECT_EQ(w->windowTitle(), "Bereich Sporthalle");
  EXPECT_EQ(host.lines.at(0).text, "Bereich Sporthalle");
  // A widget that is no MDI child gets its title but no line in the list.
  QWidget plain;
  SetWindowCaption(&plain, "Ohne Zeile");
  EXPECT_EQ(plain.windowTitle(), "Ohne Zeile");
  EXPECT_EQ(host.lines.size(), 1u);
}

TEST(MDIFenster, ChildrenLiveInTheHostsAreaAndAreActivated) {
  RecordingHost host;
  // Declared after the host and so destroyed before it, along with any child still inside.
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  host.area = &area;
  auto* a = CreateMDIChild<AbsenceWindow>(host, 15);
  auto* b = CreateMDIChild<AbsenceWindow>(host, 14);
  QApplication::processEvents();
  EXPECT_EQ(area.subWindowList().size(), 2);
  EXPECT_EQ(a->PropSaver()->Form(), a);
  // b was created last, so a has to be activated explicitly. The count is checked as at least 1
  // because creation may already have activated it.
  area.setActiveSubWindow(a);
  EXPECT_GE(a->activations, 1);
  // A restored child keeps its saved place although the area places new ones itself.
  host.store.SetRootSection("VertretungsplanDesktop\\9");
  host.store.WriteInteger("Links", 333);
  host.store.WriteInteger("Oben", 222);
  auto* c = CreateRestoredMDIChild<AbsenceWindow>(host, "Software\\Desktop", "9", 15, "");
  // Lets the area carry out its pending layout, which could still move the child, before the
  // position is compared.
  QApplication::processEvents();
  EXPECT_EQ(c->pos(), QPoint(333, 222));
  EXPECT_EQ(c->parentWidget(), area.viewport());
  area.closeAllSubWindows();
  flushDeletes();
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_TRUE(host.lines.empty());
  (void)b;
}

TEST(MDIFenster, WindowTypesRecreateTheirWindows) {
  RecordingHost host;
  TMDIWindowTypes types;
  types.Register<AbsenceWindow>(15);
  EXPECT_TRUE(types.Has(15));
  // Type 14 was never registered, so the registry returns null instead of a window.
  EXPECT_EQ(types.Restore(host, "Software\\Desktop", "1", 14, "x"), nullptr);
  std::unique_ptr<TMDIFenster> w(types.Restore(host, "Software\\Desktop", "1", 15, "Lehrer"));
  ASSERT_NE(w, nullptr);
  EXPECT_NE(dynamic_cast<AbsenceWindow*>(w.get()), nullptr);
  EXPECT_EQ(w->WinType, 15);
  EXPECT_EQ(w->WinID, "Lehrer");
  EXPECT_EQ(w->DesktopSection, "1");
}

TEST(MDIFenster, ANewWindowKeepsItsSettingsInItsOwnSectionARestoredOneInTheDesktop) {
  RecordingHost host;
  host.store.SetRootSection("PlanFenster");
  host.store.WriteInteger("Weite", 420);
  host.store.WriteInteger("Links", 30);
  // No desktop section is involved here, yet the saver is active because PlanWindow names a
  // section of its own.
  QPointer<PlanWindow> w = CreateMDIChild<PlanWindow>(host, 17);
  EXPECT_TRUE(w->PropSaver()->Active);
  EXPECT_EQ(w->width(), 420);
  EXPECT_EQ(w->geometry().x(), 30);
  w->resize(380, 240);
  w->close();
  flushDeletes();
  ASSERT_TRUE(w.isNull());
  host.store.SetRootSection("PlanFenster");
  EXPECT_EQ(host.store.ReadString("Weite", ""), "380");
  EXPECT_EQ(host.store.ReadString("Höhe", ""), "240");

  // From the desktop: its entry there, and the own section stays as it was.
  host.store.SetRootSection("VertretungsplanDesktop\\2");
  host.store.WriteInteger("Weite", 510);
  w = CreateRestoredMDIChild<PlanWindow>(host, "Software\\Desktop", "2", 17, "");
  // The desktop entry wins over SettingsSection: the width is 510, not the 380 saved above.
  // Closing then writes to the desktop entry and leaves 380 in the own section.
  EXPECT_EQ(w->PropSaver()->RootSection, "VertretungsplanDesktop\\2");
  EXPECT_EQ(w->width(), 510);
  w->close();
  flushDeletes();
  host.store.SetRootSection("PlanFenster");
  EXPECT_EQ(host.store.ReadString("Weite", ""), "380");
  host.store.SetRootSection("VertretungsplanDesktop\\2");
  EXPECT_EQ(host.store.ReadString("Weite", ""), "510");
}

}  // namespace tessera
