/*
 * Shows one supervision area in a week grid and keeps that grid in step with the plan and the
 * selected week. SetBereich brings an area in: it sets title, WinID and the frame's record, then
 * runs Fill, which rebuilds the drawing environment from the options and the planner's selected
 * week. Plan and week changes end in the same Fill, after bereichDa has confirmed that the held
 * pointer still belongs to the plan. The area belongs to the plan, so the pointer has to be
 * checked before it is used. The window activated last is kept in one static pointer, shared by
 * all windows of this class.
 */
#include "courseshell/ui/fensterbereichsplan.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>

#include "courseshell/bereichsplan.h"
#include "courseshell/fensterdesktop.h"
#include "courseshell/ui/dialogwochenauswahl.h"
#include "courseshell/ui/planerhost.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/kvpropsaver.h"
#include "model/aufsichten.h"
#include "model/covermodel/wochensuche.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_raeume.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/stundenplanframe.h"

namespace tessera {

namespace {

// Returns a reference to the one static pointer, so FormActivate and the destructor can assign
// through the call.
TBereichsplanFenster*& aktuell() {
  static TBereichsplanFenster* window = nullptr;
  return window;
}


}  // namespace

TBereichsplanFenster::TBereichsplanFenster(TMDIHost& host, uint8_t winType, TPlanerHost& planer)
    : TKursMDIFenster(host, winType), planer_(planer) {
  build();
}

TBereichsplanFenster::TBereichsplanFenster(TMDIHost& host, const std::string& desktopKey,
                                           const std::string& desktopSection, uint8_t winType,
                                           const std::string& winID, TPlanerHost& planer)
    : TKursMDIFenster(host, desktopKey, desktopSection, winType, winID), planer_(planer) {
  build();
  // build has to run first, because SetBereich writes to frmPlan. If no area is found, bereich_
  // stays null, and RegisterBereichsplanArt then deletes the window.
  SetBereich(FindBereich(planer_.Plandatei().GetPlan(), winID));
}

TBereichsplanFenster::~TBereichsplanFenster() {
  // Another window may have been activated since; its entry must survive the end of this one.
  if (aktuell() == this) aktuell() = nullptr;
}

TBereichsplanFenster* TBereichsplanFenster::Aktuell() { return aktuell(); }

void TBereichsplanFenster::build() {
  setObjectName("BereichsplanFenster");
  setWindowTitle("Bereichsplan");
  ui::setHelpContext(this, HilfeBereichsplan);
  Plan& plan = planer_.Plandatei().GetPlan();
  frmPlan = new TStundenplanFrame(plan, this);
  frmPlan->setObjectName("frmPlan");
  setWidget(frmPlan);
  const int32_t sichtbar = plan.Eigenschaft().StdSichtbar;
  // A plan that sets no visible lessons (0 or less) gets 8 rows.
  frmPlan->Init(sichtbar > 0 ? sichtbar : 8);
  frmPlan->grdPlan->OnGotoNextData = [this](TScheduleGrid&) { grdPlanGotoNextData(); };
  frmPlan->grdPlan->OnGotoPrevData = [this](TScheduleGrid&) { grdPlanGotoPrevData(); };

  actAufsichtslehrerAnzeigen = FensterBefehl(this, "&Aufsichtslehrer anzeigen", QKeySequence(Qt::Key_F5));
  actAufsichtLoeschen = FensterBefehl(this, "Aufsicht lö&schen", QKeySequence(Qt::CTRL | Qt::Key_Delete));
  actAufsichtenUebernehmen = FensterBefehl(this, "A&ufsichten übernehmen...", QKeySequence(Qt::Key_F8));
  actAufsichtslehrerAnzeigen->setVisible(false);
  actAufsichtLoeschen->setVisible(false);
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  PopupMenu->addAction(actAufsichtslehrerAnzeigen);
  PopupMenu->addAction(actAufsichtLoeschen);
  PopupMenu->addSeparator();
  PopupMenu->addAction(actAufsichtenUebernehmen);
  frmPlan->grdPlan->SetPopupMenu(PopupMenu);
  connect(actAufsichtenUebernehmen, &QAction::triggered, this, &TBereichsplanFenster::AufsichtenUebernehmen);
  AskWoche = [this] { return ShowWochenAuswahl(planer_.Plandatei().GetPlan().Eigenschaft(), BereichsplanWochenText, this); };

  const TOptLokal& o = planer_.Optionen();
  resize(o.PlanWeite > 0 ? o.PlanWeite : 600, o.PlanHoehe > 0 ? o.PlanHoehe : 500);
}

void TBereichsplanFenster::FormCreate() {
  TKursMDIFenster::FormCreate();
  // The substitution planner's desktop keeps each window's own placement; every other
  // window shares the section of the area plans.
  if (DesktopKey == VertretungsplanDesktopKey && !DesktopSection.empty()) return;
  TkvPropSaver* saver = PropSaver();
  // Without a saver or a store the window keeps the size build gave it.
  if (!saver || !saver->Storage) return;
  saver->Active = true;
  saver->RootSection = BereichsplanSection;
  saver->LoadProperties();
}

void TBereichsplanFenster::FormActivate() {
  TKursMDIFenster::FormActivate();
  aktuell() = this;
}

bool TBereichsplanFenster::bereichDa() const {
  // A step of 0 asks for the area itself, so the result equals bereich_ only while the plan still
  // contains it.
  return bereich_ && NachbarBereich(planer_.Plandatei().GetPlan(), bereich_, 0) == bereich_;
}

void TBereichsplanFenster::SetBereich(TBereich* area) {
  // The same area is not filled again; code that changed its data calls Fill itself, as
  // AufsichtenUebernehmen does.
  if (area == bereich_) return;
  bereich_ = area;
  const QString kuerzel = area ? QString::fromStdString(area->Kuerzel) : QString("Bereichsplan");
  SetFensterText(kuerzel);
  // The desktop record finds the area again by this text, so it has to follow each change of area.
  WinID = area ? area->Kuerzel : std::string();
  frmPlan->SetStammdatum(area);
  Fill();
}

void TBereichsplanFenster::Fill() {
  if (!bereichDa()) return;
  Plan& plan = planer_.Plandatei().GetPlan();
  TWochenplanUmgebung env;
  env.Layouts = &ScreenLayouts().Standard;
  env.Farben = TStundenplanFarben::FromOptionen(planer_.Optionen());
  SetAusgewaehlteWoche(plan.Eigenschaft(), env.AusgewaehlteWoche, planer_.AusgewaehlteWoche());
  frmPlan->SetUmgebung(env, planer_.Optionen().UseTextComplementColor);
  frmPlan->SetWoche(planer_.AusgewaehlteWoche());
  frmPlan->Redraw();
}

void TBereichsplanFenster::PlanGeaendert(QObject* sender) {
  // AufsichtenUebernehmen reports with this window as sender and fills the grid itself, so the
  // report is ignored here.
  if (sender == this) return;
  if (!bereichDa()) {
    // The frame must not paint the area that went.
    bereich_ = nullptr;
    frmPlan->SetStammdatum(static_cast<TStammdatum*>(nullptr));
    close();
    return;
  }
  Fill();
}

void TBereichsplanFenster::WocheGeaendert(QObject* sender) {
  if (sender != this && bereichDa()) Fill();
}

void TBereichsplanFenster::grdPlanGotoNextData() {
  // With no neighbour in this direction the result is null and the shown area stays.
  if (TBereich* b = NachbarBereich(planer_.Plandatei().GetPlan(), bereich_, 1)) SetBereich(b);
}

void TBereichsplanFenster::grdPlanGotoPrevData() {
  if (TBereich* b = NachbarBereich(planer_.Plandatei().GetPlan(), bereich_, -1)) SetBereich(b);
}

void TBereichsplanFenster::AufsichtenUebernehmen() {
  if (!bereichDa() || !AskWoche) return;
  const std::optional<int> von = AskWoche();
  if (!von) return;
  // Copies from the chosen week into the planner's selected one. An empty answer has already
  // returned above, so cancelling changes nothing.
  CopyBereichAufsichten(*bereich_, *von, planer_.AusgewaehlteWoche());
  planer_.DatenGeaendert(this);
  Fill();
}

TBereichsplanFenster* ShowBereichsplan(TBereich* area, TBereichsplanFenster* window,
                                       const std::function<TBereichsplanFenster*()>& neu) {
  if (window) {
    window->show();
    if (QMdiArea* mdi = window->mdiArea()) mdi->setActiveSubWindow(window);
    window->raise();
  } else {
    window = neu();
  }
  // The area is set here for a new window too, so `neu` only has to create one; it may return
  // null, and then null is passed on.
  if (window) window->SetBereich(area);
  return window;
}

}  // namespace tessera
