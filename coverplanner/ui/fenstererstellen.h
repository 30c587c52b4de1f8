// TErstellenFenster: the substitution-creation window ("Vertretungserstellung", F3). The
// missing teachers and rooms of a date, their items to cover, the ranked candidates, and the
// week plans of those involved; the booking actions run the window's plain model.
#pragma once

#include <memory>
#include <optional>

#include "coverplanner/ui/vertretungskind.h"
#include "coverplanner/vertretungserstellung.h"
#include "foundation/controls/virtualdata.h"
#include "gridcontrols/ui/mdivorfahre.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabBar;
class QTabWidget;
class QToolButton;

namespace tessera {
class TBasaltImageList;
class TDataGrid;
class TEigenschaft;
class TScheduleGrid;
class TStundenplanFrame;
class TWochenBreite;
class TScreenLayouts;
struct TAusgewaehlteWoche;
}  // namespace tessera

namespace tessera::coverdesk {

class TAppFenster;
class TAufsichtslehrerFrame;
class TVertretungsplanFrame;

inline constexpr uint8_t ErstellenFensterArt = 16;
inline constexpr int HilfeErstellen = 20200;
inline constexpr const char* ErstellenMenue = "BearbeitenVertretung";

class TErstellenFenster : public TMDIFenster, public TVertretungsKind {
  Q_OBJECT
 public:
  TErstellenFenster(TMDIHost& host, uint8_t type);
  TErstellenFenster(TMDIHost& host, const std::string& key, const std::string& section,
                    uint8_t type, const std::string& winID);
  ~TErstellenFenster() override;

  // The one open window; null when none.
  static TErstellenFenster* Instance();

  void FormCreate() override;
  void FormActivate() override;
  void PlanGeaendert(QObject* sender) override;
  void WocheGeaendert(QObject* sender) override;
  void PostEdits() override;

  TVertretungserstellung& Modell() { return *modell_; }
  void Aktualisieren();
  void AuswahlAktualisieren();
  // The four actions: run, then refresh and report when the plan changed.
  void Einsetzen();
  void Frei();
  void Stillarbeit();
  void Loeschen();
  // The enabled state of the actions and commands, and the candidate tabs.
  void UpdateAktionen();
  const TAktionen& Aktionen() const { return aktionen_; }
  void ShowPlaene(TPlanStammdatum* lead);
  void SetDatum(TDateTime date);

  // The window's parts, for the tests and screens.
  QToolButton *btnVorher = nullptr, *btnNachher = nullptr;
  QPushButton* btnHeute = nullptr;
  QCheckBox* cbxNurDatum = nullptr;
  QDateEdit* edtDatum = nullptr;
  QTabWidget* pgcFehlend = nullptr;
  QListWidget *lstLehrer = nullptr, *lstRaeume = nullptr;
  QLabel* lblTermine = nullptr;
  TDataGrid* grdTermine2 = nullptr;
  QPushButton *btnLoeschen = nullptr, *btnFrei = nullptr, *btnEinsetzen = nullptr,
              *btnStillarbeit = nullptr;
  QCheckBox* cbxTermineUnabhaengig = nullptr;
  QTabWidget* pgcVertreter = nullptr;
  QWidget *tabLehrer = nullptr, *tabRaeume = nullptr, *tabFaecher = nullptr, *tabAufsicht = nullptr;
  TDataGrid *grdVertreter = nullptr, *grdRaeume = nullptr;
  QListWidget* lstFaecher = nullptr;
  TAufsichtslehrerFrame* frmAufsicht = nullptr;
  QRadioButton *rbDirekt = nullptr, *rbIndirekt = nullptr;
  QAction *actEinsetzen = nullptr, *actStillarbeit = nullptr, *actFrei = nullptr,
          *actLoeschen = nullptr;
  // The items' pictures: settled (0), contradiction (1), released (2).
  TBasaltImageList* TerminBilder = nullptr;
  QTabBar* tabPlaene = nullptr;
  TVertretungsplanFrame* frmPlan = nullptr;

 private:
  // The plan half's width until the user saves one: every day of the week with its date.
  TWochenBreite* planBreite_ = nullptr;
  TAppFenster& app();
  void build();
  void buildGrids();
  void fillFehlend();
  void fillTermine();
  void fillVertreter();
  void vertreterGewaehlt();
  void planTabGewaehlt(int index);
  void run(bool (TVertretungserstellung::*action)());
  void restoreSelection();
  // The items column whose key entry the field holds; none for the other fields.
  std::optional<TTerminSpalte> eintragSpalte(const TField& field) const;

  std::unique_ptr<TVertretungserstellung> modell_;
  TVirtualData termineDS_, vertreterDS_, raeumeDS_, artenDS_, qualitaetenDS_;
  std::vector<std::string> arten_, qualitaeten_;
  std::vector<TPlanStammdatum*> tabs_;
  TPlanStammdatum* kandidatTab_ = nullptr;
  TAktionen aktionen_;
  std::unique_ptr<TScreenLayouts> layouts_;
  bool updating_ = false;
};

// Puts the grid's cursor on the weekday (1 = Monday) and period; nothing for period -1.
void SetGridPosition(TScheduleGrid& grid, const TEigenschaft& e, int weekday, int period);

// Puts the cursor on the current day and period, and makes today's week the selected one;
// nothing when the time lies in no period of the day.
void SetGridJetzt(TScheduleGrid& grid, const TEigenschaft& e, TAusgewaehlteWoche& sel);

// Shows the window, or brings the open one to the front.
TErstellenFenster* ShowErstellenFenster(TAppFenster& app);
// The window's commands and its desktop kind in the main window.
void RegisterErstellenFenster(TAppFenster& app);

}  // namespace tessera::coverdesk
