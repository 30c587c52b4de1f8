// The frame both planners' main windows are made of: the menus and the tool bar built from
// the program's command table, the status bar with the paper clip, the recent files, the file
// commands over the plan session, the set-up dialogs both share, the autosave timer, the area
// of the child windows with the window list and the window desktop, and the steps of start-up
// and shut-down that both take. Each program's window adds its own commands, views and notices.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "courseshell/befehlstabelle.h"
#include "courseshell/fensterdesktop.h"
#include "courseshell/plansitzung.h"
#include "courseshell/ui/oeffnendialog.h"
#include "courseshell/ui/planerhost.h"
#include "gridcontrols/ui/mdivorfahre.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace tessera {

class TkvPropSaver;
class TkvStorage;
class TLookupModul;
class TOptLokal;
class TPlandatei;
enum class TWelcomeVariante;

// What the two programs' frames say and show differently.
struct TPlanerArt {
  const char* Titel;
  // The section of the settings store that keeps the window's place and recent files.
  const char* StoreSection;
  const std::vector<TMenue>& Menues;
  const std::vector<TBefehl>& Befehle;
  // Command names, "-" for a group break; any other name is a field of the program's own.
  const std::vector<const char*>& Symbolleiste;
  int HilfeFenster;  // the window's help context
  int HilfeThemen;   // the context "&Hilfethemen" opens
  const char* InfoName;  // the about box's program
  TWelcomeVariante Willkommen;
  const char* DesktopKey;
  // The section of the settings store where each recorded child keeps its own properties;
  // null: the children's properties are not recorded.
  const char* DesktopSection = nullptr;
  // The menu that ends with the window list; null: none.
  const char* Fensterliste = nullptr;
  // The paper clip opens the comment on a double click too.
  bool KlammerDoppelklick = false;
  // The area of the child windows shows its background whenever the welcome page is closed;
  // otherwise it shows only while it holds a child, above the view of the client panel.
  bool MdiHintergrund = false;
};

class TPlanerFenster : public QMainWindow,
                       public PlanSitzungHost,
                       public TPlanerHost,
                       public TMDIHost {
  Q_OBJECT
 public:
  // The plan file object, the options and the settings store (may be null) belong to the
  // program; the lookup module (may be null) follows the plan.
  TPlanerFenster(const TPlanerArt& art, TPlandatei& datei, TOptLokal& optionen,
                 TkvStorage* storage, TLookupModul* lookup, QWidget* parent);
  ~TPlanerFenster() override;

  TPlanSitzung& Sitzung() const { return *sitzung_; }
  TLookupModul* Lookup() const { return lookup_; }

  // The command table: the program registers the commands whose windows live elsewhere; a
  // name the table does not know or an empty handler throws std::logic_error. The command is
  // enabled from then on.
  void RegisterBefehl(const std::string& name, std::function<void()> handler);
  QAction* Befehl(const std::string& name) const;
  QMenu* Menue(const std::string& key) const;
  bool HasHandler(const std::string& name) const { return befehle_.Has(name); }
  // Every open edit of the child windows goes in, then `befehl` runs. The windows hear of
  // those edits after it: a notice before would rebuild their lists and take away the
  // selection or the order the command works on.
  void NachOffenenEingaben(const std::function<void()>& befehl);
  // Further conditions of registered commands, asked whenever the menus are updated.
  std::map<std::string, std::function<bool()>> Freigaben;

  // The command-line arguments after the program name.
  std::vector<std::string> Argumente;
  // The file dialogs; tests put their own answers here.
  std::function<std::optional<TOeffnenWahl>(const QString& title, const QString& folder)>
      AskOpenFile;
  std::function<std::optional<std::string>(const QString& current)> AskSaveFile;

  // Start-up, run once after the window is shown (WM_USER+1).
  void StartupMessage();
  void cmdDateiOeffnenClick();
  void OpenBeispieldatei() override;
  // The close question, then the file without a dialog.
  void OpenMRUDatei(const std::string& name);
  void cmdDateiSpeichernClick();
  void cmdDateiSpeichernUnterClick();
  void cmdDateiKennwortClick();
  void ShowKommentar() override;
  bool IsReadOnly() const { return sitzung_->IsReadOnly(); }
  void UpdateMenus() override;
  void UpdateStatusCaption() override;
  void UpdateTimer();
  void TimerTimer();
  // The recent files of the "Datei" menu from the session's list.
  void fillMRUMenu();
  virtual void ShowWelcome();
  void ShowHilfe();
  void SaveDesktop() override;
  void RestoreDesktop();

  // TPlanerHost
  void CloseAllMDIChildren() override;
  TkvStorage* SettingsStore() override { return storage_; }
  TPlandatei& Plandatei() override { return datei_; }
  TOptLokal& Optionen() override { return optionen_; }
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
  QLabel *imgKlammer = nullptr, *statusPanel = nullptr;
  QTimer* Timer = nullptr;
  QMenu* cmdFensterListe = nullptr;
  // The child-window kinds the desktop restores; each window registers its own.
  TMDIWindowTypes WindowTypes;
  // The recent files as the property saver keeps them.
  QObject* cmdDateiMRUDateien = nullptr;

 protected:
  // The program's constructor calls it first, once its session exists: the tool bar, the
  // recent files and the saved place of the window.
  void Fertigstellen(TPlanSitzung& sitzung);
  // The program's destructor calls it: the welcome page and the child windows go before the
  // host they call, also those closed whose deletion still waits.
  void FensterFreigeben();
  // The lookup lists follow the current plan, or let go of it.
  void LookupFolgen();
  void LookupLoslassen();
  bool DesktopTypBekannt(int winType) const;
  void updateMdiArea();

  // Opens a chosen file the program's way.
  virtual void OeffneDatei(const std::string& name, bool readOnly) = 0;
  // The start-up's own steps after the format files: the start file and what follows it.
  virtual void StartdateiLaden() = 0;
  // The desktop records to reopen, in their order; the frame passes over unknown kinds.
  virtual std::vector<TDesktopEintrag> DesktopEintraege() const = 0;
  virtual TFreigabeZustand FreigabeZustand() const;
  // After every update of the command states.
  virtual void MenusAktualisieren() {}
  // A tool-bar field of the program's own, by its name in the tool-bar table.
  virtual void SymbolleistenFeld(QToolBar& bar, const std::string& name) {
    (void)bar;
    (void)name;
  }
  // The time-frame dialog closed with OK.
  virtual void ZeitrahmenGeaendert() {}
  // The shut-down, once the close question let the plan go and before the plan is cleared.
  virtual void Beenden() {}
  // A plan-change notice from `sender`: true when it is held, as it comes from the open edits
  // going in before a command; SendeGehalteneMeldung sends it once the command has run.
  bool MeldungHalten(QObject* sender);
  virtual void SendeGehalteneMeldung(QObject* sender) = 0;

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  // PlanSitzungHost
  void ShowKennwortEingabe(TKennwortEingabe& form) override;
  std::optional<std::string> AskSaveFileName(const std::string& current) override;
  void CloseAllChildren() override { CloseAllMDIChildren(); }
  void ClearToolElement() override {}

  TPlandatei& datei_;
  TOptLokal& optionen_;
  TkvStorage* storage_;
  TLookupModul* lookup_;
  TBefehlsTabelle befehle_;

 private:
  void registerRahmenBefehle();
  void buildMenus();
  void buildToolBar();
  void applyKuerzel();
  void fillFensterListe();
  void runBefehl(const std::string& name);
  // Closes the child windows; with `alle` also those that stay open when asked to close.
  void schliesseKinder(bool alle);

  TPlanerArt art_;
  TPlanSitzung* sitzung_ = nullptr;
  QPointer<QMdiSubWindow> aktivesKind_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::vector<std::pair<QWidget*, QString>> fensterListe_;
  TkvPropSaver* saver_ = nullptr;
  bool started_ = false;
  bool closed_ = false;
  // The notices held while open edits go in (null where a notice names no sender).
  struct TGehalten {
    std::vector<QPointer<QObject>> Absender;
    bool OhneAbsender = false;
  };
  TGehalten* gehalten_ = nullptr;
};

}  // namespace tessera
