// The main window of coverdesk: an MDI frame for the substitution planner's child windows,
// the welcome page in its client area while no child is open, and the week box, on the
// planners' frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "courseshell/ui/planerfenster.h"
#include "courseshell/ui/planerstart.h"
#include "coverplanner/vertretungsrahmen.h"

class QComboBox;

namespace tessera {

class TNode;

namespace coverdesk {

inline constexpr int HilfeFenster = 30000;
// How the program starts: its settings key, help page and application title.
inline constexpr TPlanerStart Start{StoreRoot, "help/coverdesk.html", Titel};

class TAppFenster : public TPlanerFenster, public TVertretungsHost {
  Q_OBJECT
 public:
  // The plan file object, the options, the selected week and the settings store (may be
  // null) belong to the program; the lookup module (may be null) follows the plan.
  TAppFenster(TPlandatei& datei, TOptLokal& optionen, TAusgewaehlteWoche& woche,
              TkvStorage* storage, TLookupModul* lookup = nullptr, QWidget* parent = nullptr);
  ~TAppFenster() override;

  TVertretungsRahmen& Rahmen() { return rahmen_; }

  // A child window shows its edit menu while it is active (empty: none), and the shortcuts
  // follow it.
  void ZeigeBearbeitenMenue(const std::string& key);
  const std::string& SichtbaresBearbeitenMenue() const { return bearbeiten_; }

  // The plan chooser and week-plan windows (kind -1 all, 0 teachers, 1 classes, 2 rooms);
  // set where those windows are built.
  std::function<void(int kind)> PlanFensterZeigen;
  std::function<void(TNode* item)> PlanAnzeigen;

  void OpenDatei(const std::string& name, bool readOnly = false);
  bool CheckSpeichern() { return rahmen_.CheckSpeichern(); }
  void CheckAndOpenDatei(const std::string& name) { OpenMRUDatei(name); }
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

  // TPlanerHost
  void DatenGeaendert(QObject* sender) override { BroadcastPlanChange(sender); }
  int AusgewaehlteWoche() const override { return woche_.Woche; }

  QComboBox* cmdBearbeitenWochen = nullptr;

 private:
  // PlanSitzungHost, TVertretungsHost
  void DropPlan() override { LookupLoslassen(); }
  void RefreshAll() override;
  void PostPendingEdits() override { rahmen_.PostEdits(); }
  void SendPlanChange(const void* sender) override;
  void SendWocheChange(const void* sender) override;
  void SendPostEdits() override;
  void ShowWochen(const std::vector<std::string>& items) override;
  void ShowWoche(int index) override;
  // TPlanerFenster
  void OeffneDatei(const std::string& name, bool readOnly) override { OpenDatei(name, readOnly); }
  void StartdateiLaden() override;
  std::vector<TDesktopEintrag> DesktopEintraege() const override;
  TFreigabeZustand FreigabeZustand() const override;
  void SymbolleistenFeld(QToolBar& bar, const std::string& name) override;
  void ZeitrahmenGeaendert() override { rahmen_.FillWochen(); }
  void Beenden() override { rahmen_.Closing = true; }
  void SendeGehalteneMeldung(QObject* sender) override;

  void registerOwnCommands();
  // Every child of the area in its order, with its notice interface.
  template <class F>
  void forEachKind(F f);

  TAusgewaehlteWoche& woche_;
  TVertretungsRahmen rahmen_;
  std::string bearbeiten_;
};

}  // namespace coverdesk

}  // namespace tessera
