// TVertretungsplanFenster: a week-plan window of the substitution planner (a class, teacher,
// room or subject in the selected week, with its changes), and TPlanWaehlenFenster, the plan
// chooser the main window's plan commands open.
#pragma once

#include <QDialog>

#include "coverplanner/planwaehlen.h"
#include "coverplanner/ui/vertretungskind.h"
#include "coverplanner/vertretungsplan.h"
#include "gridcontrols/ui/mdivorfahre.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tessera {
class TStammdatum;
}

namespace tessera::coverdesk {

class TAppFenster;
class TVertretungsplanFrame;

inline constexpr int HilfePlanfenster = 90600;
inline constexpr const char* PlanMenue = "BearbeitenPlanfenster";
// Desktop window types by the element shown.
inline constexpr uint8_t PlanfensterKlasse = 2, PlanfensterLehrer = 3, PlanfensterRaum = 4,
                         PlanfensterFach = 5, PlanfensterSchueler = 6;

class TVertretungsplanFenster : public TMDIFenster, public TVertretungsKind {
  Q_OBJECT
 public:
  TVertretungsplanFenster(TMDIHost& host, uint8_t type);
  // From the saved desktop: finds the element by its short name; none leaves the window empty.
  TVertretungsplanFenster(TMDIHost& host, const std::string& key, const std::string& section,
                          uint8_t type, const std::string& winID);
  ~TVertretungsplanFenster() override;

  void FormCreate() override;
  void FormActivate() override;
  void PlanGeaendert(QObject* sender) override;
  void WocheGeaendert(QObject* sender) override;

  // Clears the mark and shows the element.
  void SetElement(TStammdatum* item);
  void Aktualisieren();
  void UpdateZusatzAktionen();
  const TZusatzAktionen& ZusatzAktionen() const { return zusatz_; }
  void ZusatzunterrichtEinfuegen();
  void ZusatzunterrichtBearbeiten();
  void ZusatzunterrichtEntfernen();
  // The list navigation; caption and desktop record follow the element.
  void Erster();
  void Letzter();
  void Naechster();
  void Vorheriger();

  TVertretungsplanFrame* VertretungsplanFrame = nullptr;
  QAction *popZusatzEinfuegen = nullptr, *popZusatzBearbeiten = nullptr,
          *popZusatzEntfernen = nullptr;

 private:
  TAppFenster& app();
  void build();
  void restore(uint8_t type, const std::string& id);
  void geaendert(QObject* sender);
  bool elementVorhanden() const;

  TZusatzAktionen zusatz_;
  std::string restoreID_;
  bool restored_ = false;
};

// The week-plan window activated last; null when none is open.
TVertretungsplanFenster* AktuellesPlanfenster();
// Shows the element in the window given, or in a new one.
TVertretungsplanFenster* ShowVertretungsplanFenster(TAppFenster& app, TStammdatum* element,
                                                    TVertretungsplanFenster* window);

class TPlanWaehlenFenster : public QDialog {
  Q_OBJECT
 public:
  TPlanWaehlenFenster(const Plan& plan, int kind, QWidget* parent = nullptr);
  ~TPlanWaehlenFenster() override;
  TPlanWaehlenForm Form;
  QRadioButton *rbLehrer = nullptr, *rbKlassen = nullptr, *rbRaeume = nullptr,
               *rbBereiche = nullptr;
  QCheckBox* cbxNeuesFenster = nullptr;
  QLineEdit* edtSuche = nullptr;
  QListWidget* lstPlaene = nullptr;
  QPushButton* btnOK = nullptr;

 private:
  void fill();
  void updateButtons();
  const Plan& plan_;
  class TkvPropSaver* saver_ = nullptr;
};

// The chosen record and whether it goes into a new window; false when nothing was chosen.
bool ShowPlanWaehlen(const Plan& plan, int kind, TStammdatum*& record, bool& neuesFenster);
// The plan commands, the week-plan edit commands, WM_USER+4 and the desktop kinds.
void RegisterVertretungsplanFenster(TAppFenster& app);

}  // namespace tessera::coverdesk
