// The main window of coverdesk: an MDI frame for the substitution planner's child windows,
// the welcome page in its client area while no child is open, the menus and tool bar built
// from the command table, the week box, and the plan file commands over the plan session.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "courseshell/ui/befehle.h"
#include "courseshell/ui/oeffnendialog.h"
#include "courseshell/ui/planerhost.h"
#include "coverplanner/vertretungsrahmen.h"
#include "gridcontrols/ui/mdivorfahre.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace tessera {

class TkvPropSaver;
class TkvStorage;
class TLookupModul;
class TNode;

namespace coverdesk {

inline constexpr int HilfeFenster = 30000;

class TAppFenster : public QMainWindow,
                    public PlanSitzungHost,
                    public TVertretungsHost,
                    public TPlanerHost,
                    public TMDIHost {
  Q_OBJECT
 public:
  // The plan file object, the options, the selected week and the settings store (may be
  // null) belong to the program; the lookup module (may be null) follows the plan.
  TAppFenster(TPlandatei& datei, TOptLokal& optionen, TAusgewaehlteWoche& woche,
              TkvStorage* storage, TLookupModul* lookup = nullptr, QWidget* parent = nullptr);
  ~TAppFenster() override;

  TVertretungsRahmen& Rahmen() { return rahmen_; }
  TPlanSitzung& Sitzung() { return rahmen_.Sitzung(); }

  // The one registration point of the commands whose windows live elsewhere; a name the
  // table does not know is refused. The command is enabled from then on.
  bool RegisterBefehl(const std::string& name, std::function<void()> handler);
  QAction* Befehl(const std::string& name) const;
  // Further conditions of registered commands, asked whenever the menus are updated.
  std::map<std::string, std::function<bool()>> Freigaben;
  QMenu* Menue(const std::string& key) const;
  bool HasHandler(const std::string& name) const { return befehle_.Has(name); }
  // A child window shows its edit menu while it is active (empty: none), and the shortcuts
  // follow it.
  void ZeigeBearbeitenMenue(const std::string& key);
  const std::string& SichtbaresBearbeitenMenue() const { return bearbeiten_; }

  // The plan chooser and week-plan windows (kind -1 all, 0 teachers, 1 classes, 2 rooms);
  // set where those windows are built.
  std::function<void(int kind)> PlanFensterZeigen;
  std::function<void(TNode* item)> PlanAnzeigen;

  // The command-line arguments after the program name.
  std::vector<std::string> Argumente;
  // The file dialogs; tests put their own answers here.
  std::function<std::optional<TOeffnenWahl>(const QString& title, const QString& folder)>
      AskOpenFile;
  std::function<std::optional<std::string>(const QString& current)> AskSaveFile;

  // Start-up, run once after the window is shown (WM_USER+1).
  void StartupMessage();
  void OpenDatei(const std::string& name, bool readOnly = false);
  bool CheckSpeichern() { return rahmen_.CheckSpeichern(); }
  void CheckAndOpenDatei(const std::string& name);
  void cmdDateiOeffnenClick();
  void OpenBeispieldatei() override;
  void cmdDateiSpeichernClick();
  void cmdDateiSpeichernUnterClick();
  void ShowKommentar() override;
  void UpdateMenus() override;
  void UpdateStatusCaption() override;
  void UpdateTimer();
  void TimerTimer();
  void ShowWelcome();
  void ShowHilfe();
  void ShowOptionen();

  // Notices.
  void BroadcastPlanChange(QObject* sender);
  void BroadcastWocheChange(QObject* sender);
  void PostEdits() { rahmen_.PostEdits(); }
  void SetWoche(QObject* sender);
  void FillWochen() { rahmen_.FillWochen(); }
  void ShowPlanFenster(int kind);
  // Queued: opens the week plan of the item once the caller is done; null does nothing.
  void PostPlanAnzeigen(TNode* item);

  void SaveDesktop() override;
  void RestoreDesktop();
  // TPlanerHost
  void DatenGeaendert(QObject* sender) override { BroadcastPlanChange(sender); }
  void CloseAllMDIChildren() override;
  TkvStorage* SettingsStore() override { return storage_; }
  TPlandatei& Plandatei() override { return datei_; }
  TOptLokal& Optionen() override { return optionen_; }
  int AusgewaehlteWoche() const override { return woche_.Woche; }
  // TMDIHost
  QMdiArea* MdiArea() override { return mdiArea; }
  void CloseWelcomePage() override;
  void AddWindowListLine(const QString& text, QWidget* window) override;
  void RenameWindowListLine(QWidget* window, const QString& text) override;
  void RemoveWindowListLine(QWidget* window) override;
  void ChildDestroyed(const TMDIFenster* child) override;

  // The window's parts, for the settings and the tests.
  QWidget* formContainer = nullptr;
  QMdiArea* mdiArea = nullptr;
  QComboBox* cmdBearbeitenWochen = nullptr;
  QLabel *imgKlammer = nullptr, *statusPanel = nullptr;
  QTimer* Timer = nullptr;
  QMenu* cmdFensterListe = nullptr;
  // The child-window kinds the desktop restores; each window registers its own.
  TMDIWindowTypes WindowTypes;
  QObject* cmdDateiMRUDateien = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // PlanSitzungHost, TVertretungsHost
  void DropPlan() override;
  void RefreshAll() override;
  void ShowKennwortEingabe(TKennwortEingabe& form) override;
  std::optional<std::string> AskSaveFileName(const std::string& current) override;
  void PostPendingEdits() override { rahmen_.PostEdits(); }
  void CloseAllChildren() override { CloseAllMDIChildren(); }
  void ClearToolElement() override {}
  void SendPlanChange(const void* sender) override;
  void SendWocheChange(const void* sender) override;
  void SendPostEdits() override;
  void ShowWochen(const std::vector<std::string>& items) override;
  void ShowWoche(int index) override;

  void buildMenus();
  void buildToolBar();
  void buildStatusBar();
  void buildSettings();
  void registerOwnCommands();
  void fillMRUMenu();
  void fillFensterListe();
  void updateMdiArea();
  void updateKuerzel();
  void runBefehl(const std::string& name);
  // Every child of the area in its order, with its notice interface.
  template <class F>
  void forEachKind(F f);

  TPlandatei& datei_;
  TOptLokal& optionen_;
  TAusgewaehlteWoche& woche_;
  TkvStorage* storage_;
  TLookupModul* lookup_;
  TVertretungsRahmen rahmen_;
  coursedesk::TBefehlsTabelle befehle_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::vector<std::pair<QWidget*, QString>> fensterListe_;
  std::string bearbeiten_;
  TkvPropSaver* saver_ = nullptr;
  bool started_ = false;
  bool closed_ = false;
};

}  // namespace coverdesk

}  // namespace tessera
