// The main window of coursedesk: one view at a time in its client panel (the welcome page
// until the views exist), the area-plan windows as child windows above it, and the year-group
// box, on the planners' frame.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "courseplanning/ui/kursplanhost.h"
#include "courseshell/formatdateien.h"
#include "courseshell/ui/befehle.h"
#include "courseshell/ui/planerfenster.h"
#include "courseshell/ui/planerstart.h"

class QComboBox;

namespace tessera::coursedesk {

inline constexpr const char* StoreRoot = "Software\\ORVANE SOFTWARE\\Tessera 5 C";
inline constexpr const char* StoreSection = "ApplikationsFenster";
inline constexpr int HilfeFenster = 20000;
inline constexpr const char* BeispielDatei = "Beispiel-klein.tsr";
inline constexpr const char* FehlerTSFDateiLesen = kursplan::FehlerTSFDateiLesen;
// How the program starts: its settings key, help page and application title.
inline constexpr TPlanerStart Start{StoreRoot, "help/coursedesk.html", kursplan::Titel};

class TAppFenster : public TPlanerFenster, public TKursplanHost {
  Q_OBJECT
 public:
  // The plan file object, the options and the settings store (may be null) belong to the
  // program; the lookup module (may be null) is told to drop and take the plan.
  TAppFenster(TPlandatei& datei, TOptLokal& optionen, TkvStorage* storage,
              TLookupModul* lookup = nullptr, QWidget* parent = nullptr);
  ~TAppFenster() override;

  // Called after every update of the menus: the open view sets the states of its commands.
  std::function<void()> MenusAktualisiert;

  void LoadPlanDatei(const std::string& name, bool readOnly = false);
  bool CloseQueryPlan() { return Sitzung().CloseQueryPlan(); }
  void FillJahrgangCombo();
  void AlleFachwahlenLoeschen();
  void ShowWelcome() override;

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
  // TMDIHost
  void ChildActivated(TMDIFenster& child) override;
  void ChildDestroyed(const TMDIFenster* child) override;

  QComboBox* cbxJahrgang = nullptr;

 private:
  // PlanSitzungHost
  void DropPlan() override;
  void RefreshAll() override { RefreshAll(this); }
  void PostPendingEdits() override;
  void ClearToolElement() override;
  // TPlanerFenster
  void OeffneDatei(const std::string& name, bool readOnly) override { LoadPlanDatei(name, readOnly); }
  void StartdateiLaden() override;
  std::vector<TDesktopEintrag> DesktopEintraege() const override;
  TFreigabeZustand FreigabeZustand() const override;
  void MenusAktualisieren() override;
  void SendeGehalteneMeldung(QObject* sender) override { RefreshAll(sender); }
  void SymbolleistenFeld(QToolBar& bar, const std::string& name) override;

  void registerOwnCommands();
  void RefreshArbeitsfenster();

  TPlanSitzung sitzung_;
  std::array<TKursView*, kvAnzahl> views_{};
};

}  // namespace tessera::coursedesk
