// The main window of coursedesk: one view at a time in its client panel (the welcome page
// until the views exist), the area-plan windows as child windows above it, the menus and
// tool bar built from the command table, and the plan session with its file commands.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "courseplanning/ui/kursplanhost.h"
#include "courseshell/formatdateien.h"
#include "courseshell/plansitzung.h"
#include "courseshell/ui/befehle.h"
#include "courseshell/ui/oeffnendialog.h"
#include "courseshell/ui/planerhost.h"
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
class TOptLokal;
class TPlandatei;

namespace coursedesk {

inline constexpr const char* StoreRoot = "Software\\ORVANE SOFTWARE\\Tessera 5 C";
inline constexpr const char* StoreSection = "ApplikationsFenster";
inline constexpr int HilfeFenster = 20000;
inline constexpr const char* BeispielDatei = "Beispiel-klein.tsr";
inline constexpr const char* FehlerTSFDateiLesen = kursplan::FehlerTSFDateiLesen;

class TAppFenster : public QMainWindow,
                    public PlanSitzungHost,
                    public TKursplanHost,
                    public TPlanerHost,
                    public TMDIHost {
  Q_OBJECT
 public:
  // The plan file object, the options and the settings store (may be null) belong to the
  // program; the lookup module (may be null) is told to drop and take the plan.
  TAppFenster(TPlandatei& datei, TOptLokal& optionen, TkvStorage* storage,
              TLookupModul* lookup = nullptr, QWidget* parent = nullptr);
  ~TAppFenster() override;

  TPlanSitzung& Sitzung() { return sitzung_; }

  // The command table: the program body registers the commands whose windows live in other
  // layers. Refused for a name the table does not know.
  bool RegisterBefehl(const std::string& name, std::function<void()> handler);
  QAction* Befehl(const std::string& name) const;
  QMenu* Menue(const std::string& key) const;
  bool HasHandler(const std::string& name) const { return befehle_.Has(name); }
  // Called after every update of the menus: the open view sets the states of its commands.
  std::function<void()> MenusAktualisiert;
  TLookupModul* Lookup() const { return lookup_; }

  // The command-line arguments after the program name.
  std::vector<std::string> Argumente;
  // The file dialogs; tests put their own answers here.
  std::function<std::optional<TOeffnenWahl>(const QString& title, const QString& folder)>
      AskOpenFile;
  std::function<std::optional<std::string>(const QString& current)> AskSaveFile;

  // Start-up, run once after the window is shown.
  void StartupMessage();
  void LoadPlanDatei(const std::string& name, bool readOnly = false);
  bool CloseQueryPlan() { return sitzung_.CloseQueryPlan(); }
  void cmdDateiOeffnenClick();
  void OpenBeispieldatei() override;
  void OpenMRUDatei(const std::string& name);
  void cmdDateiSpeichernClick();
  void cmdDateiSpeichernUnterClick();
  void cmdDateiKennwortClick();
  void ShowKommentar() override;
  bool IsReadOnly() const { return sitzung_.IsReadOnly(); }
  void UpdateMenus() override;
  void UpdateStatusCaption() override;
  void UpdateTimer();
  void TimerTimer();
  void FillJahrgangCombo();
  void RestoreDesktop();
  void SaveDesktop() override;
  void AlleFachwahlenLoeschen();
  // The recent files of the "Datei" menu from the session's list.
  void fillMRUMenu();
  void ShowWelcome();
  void ShowHilfe();

  // TKursplanHost
  void PlanModified(QObject* sender) override;
  void RefreshAll(QObject* sender) override;
  void BroadcastSelection(QObject* selection) override;
  void SetView(TKursViewArt art, TKursView* view) override;
  TKursView* View(TKursViewArt art) const override;
  TkvStorage* SettingsStore() override { return storage_; }
  TPlandatei& Plandatei() override { return datei_; }
  TOptLokal& Optionen() override { return optionen_; }
  void ShowEditMenu(TKursViewArt art, bool visible) override;
  void LockDrawing(bool lock) override { setUpdatesEnabled(!lock); }
  void CloseWelcome() override;
  void EnableBefehl(const std::string& name, bool enabled) override;
  QWidget* FormContainer() override { return formContainer; }
  TLookupModul* LookupModul() override { return lookup_; }
  // TPlanerHost
  void DatenGeaendert(QObject* sender) override { PlanModified(sender); }
  void CloseAllMDIChildren() override;
  // TMDIHost
  QMdiArea* MdiArea() override { return mdiArea; }
  void CloseWelcomePage() override;
  void AddWindowListLine(const QString&, QWidget*) override {}
  void RenameWindowListLine(QWidget*, const QString&) override {}
  void RemoveWindowListLine(QWidget*) override {}
  void ChildActivated(TMDIFenster& child) override;
  void ChildDestroyed(const TMDIFenster* child) override;

  // The window's parts, for the settings and the tests.
  QWidget* formContainer = nullptr;
  QMdiArea* mdiArea = nullptr;
  QComboBox* cbxJahrgang = nullptr;
  QLabel *imgKlammer = nullptr, *statusPanel = nullptr;
  QTimer* Timer = nullptr;
  // The child-window kinds the desktop restores; the area-plan window registers kind 8.
  TMDIWindowTypes WindowTypes;
  // The recent files as the property saver keeps them.
  QObject* cmdDateiMRUDateien = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // PlanSitzungHost
  void DropPlan() override;
  void RefreshAll() override { RefreshAll(this); }
  void ShowKennwortEingabe(TKennwortEingabe& form) override;
  std::optional<std::string> AskSaveFileName(const std::string& current) override;
  void PostPendingEdits() override;
  void CloseAllChildren() override { CloseAllMDIChildren(); }
  void ClearToolElement() override;

  void buildMenus();
  void applyKuerzel();
  void buildToolBar();
  void buildStatusBar();
  void buildSettings();
  void registerOwnCommands();
  void updateMdiArea();
  void runBefehl(const std::string& name);
  void RefreshArbeitsfenster();

  TPlandatei& datei_;
  TOptLokal& optionen_;
  TkvStorage* storage_;
  TLookupModul* lookup_;
  TPlanSitzung sitzung_;
  TBefehlsTabelle befehle_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::array<TKursView*, kvAnzahl> views_{};
  TkvPropSaver* saver_ = nullptr;
  bool started_ = false;
  bool closed_ = false;
};

}  // namespace coursedesk

}  // namespace tessera
