// TFehlendFenster: the absences window ("Änderungszeiträume erfassen", F2). One date planner
// per page (teachers, classes, rooms) with the absences as bars, the current item's week plan,
// and the commands that enter, change and delete periods through the window's plain model.
#pragma once

#include <memory>

#include "coverplanner/fehlendfenster.h"
#include "coverplanner/ui/vertretungskind.h"
#include "gridcontrols/ui/mdivorfahre.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace tessera {
class TScheduleGrid;
class TScreenLayouts;
class TWochenBreite;
class TXPlanner;
}  // namespace tessera

namespace tessera::coverdesk {

class TAppFenster;
class TFehlendPlanFrame;

inline constexpr uint8_t FehlendFensterArt = 15;
inline constexpr const char* FehlendMenue = "BearbeitenAbwesenheiten";
// The pages' width beside the whole week plan, where the window has room, until the user moved
// the splitter.
inline constexpr int StandardSeitenbreite = 560;

class TFehlendFenster : public TMDIFenster, public TVertretungsKind {
  Q_OBJECT
 public:
  TFehlendFenster(TMDIHost& host, uint8_t type);
  TFehlendFenster(TMDIHost& host, const std::string& key, const std::string& section,
                  uint8_t type, const std::string& winID);
  ~TFehlendFenster() override;

  // The one open window; null when none.
  static TFehlendFenster* Instance();

  void FormCreate() override;
  void FormActivate() override;
  void PlanGeaendert(QObject* sender) override;
  void WocheGeaendert(QObject*) override {}

  TFehlendModell& Modell() { return *modell_; }
  const TZeitraumBefehle& Befehle() const { return befehle_; }

  void PlanerNeuAufbauen();
  void PlanerLaden(TFehlendSeite seite);
  void PlanAktualisieren();
  void UpdateZeitraumBefehle();
  void ZeitraumEintragen();
  void ZeitraumAendern();
  void ZeitraumLoeschen();
  void PlanAnzeigen();
  void AnrechenstundeEintragen();
  void NaechsteWoche();
  void VorherigeWoche();
  // The active page and the item of its planner's row.
  void SetSeite(TFehlendSeite seite);
  void SelectItem(int row);
  // A click in the week grid at the cell (plan day, absolute row).
  void GridKlick(int col, int absRow);

  // The window's parts, for the tests and screens.
  QSplitter* splitter = nullptr;
  QTabWidget* pgcSeiten = nullptr;
  TXPlanner *plnLehrer = nullptr, *plnKlassen = nullptr, *plnRaeume = nullptr;
  QComboBox *cbxFehlgrund = nullptr, *cbxKlassenInfo = nullptr, *cbxRaumInfo = nullptr;
  QCheckBox* cbxVerrechnen = nullptr;
  QLineEdit *edtKlassenBemerkung = nullptr, *edtRaumBemerkung = nullptr;
  QPushButton *btnLehrerEintragen = nullptr, *btnKlassenEintragen = nullptr,
              *btnRaeumeEintragen = nullptr;
  QLabel* lblItem = nullptr;
  TFehlendPlanFrame* frmPlan = nullptr;
  TScheduleGrid* grdPlan = nullptr;
  QMenu* popup = nullptr;
  QAction *actEintragen = nullptr, *actAendern = nullptr, *actLoeschen = nullptr,
          *actAnrechenstunde = nullptr, *actPlan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  TAppFenster& app();
  void build();
  // Spreads the days from today on over the planner's width of `viewport` pixels.
  void tagesbreite(TXPlanner& p, int viewport);
  QWidget* buildSeite(TFehlendSeite seite);
  TXPlanner* planer(TFehlendSeite seite) const;
  int itemCount(TFehlendSeite seite) const;
  void planerKlick(TFehlendSeite seite);
  // W by one week forward or back, held within 0..56.
  void wocheSchritt(int schritt);
  // Ends every command: reload, refresh, report.
  void fertig(bool changed, bool alwaysReport);
  void felderZeigen();

  std::unique_ptr<TFehlendModell> modell_;
  std::unique_ptr<TScreenLayouts> layouts_;
  TZeitraumBefehle befehle_;
  TWochenBreite* planBreite_ = nullptr;
  bool updating_ = false;
  int tageAbHeute_ = 15;
};

// Shows the window, or brings the open one to the front.
TFehlendFenster* ShowFehlendFenster(TAppFenster& app);
// F2, the absences edit menu, the overview and statistics commands and the desktop kind.
void RegisterFehlendFenster(TAppFenster& app);

}  // namespace tessera::coverdesk
