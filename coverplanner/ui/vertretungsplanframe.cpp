/*
 * Turns clicks, popup actions and week steps on one week plan into calls of the planner's plain
 * edit functions. An edit reads the focused cell with Fokus, passes it to the function of the same
 * name in coverdesk, most of them with the shared mark as well, and ends in nachAenderung, which
 * draws and reports only a real change. Redraw lays the mark over the base frame's drawing and
 * finishes with UpdateAktionen, so the enabled states follow what is shown. The frames know each
 * other through one list, which lets a frame that moves the mark have the others draw without it.
 */
#include "coverplanner/ui/vertretungsplanframe.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <vector>

#include "coverplanner/meldungen.h"
#include "coverplanner/ui/stundenkontendialoge.h"
#include "coverplanner/ui/verschiebendlg.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// The key shows in the popup; the main window's commands own the keys themselves.
QAction* vfAktion(QObject* parent, const char* text, const char* key = nullptr) {
  QString caption = QString::fromUtf8(text);
  if (key) caption += QStringLiteral("\t") + QString::fromUtf8(key);
  return new QAction(caption, parent);
}

// Every frame of the program: the mark is one for all, so each that drew it draws anew when
// it moves or goes.
std::vector<TVertretungsplanFrame*>& vfFrames() {
  // Created on the first call. The pointers are not owned: the constructor enters a frame and the
  // destructor takes it out, otherwise markierungGeaendert would call into a deleted one.
  static std::vector<TVertretungsplanFrame*> frames;
  return frames;
}

}  // namespace

TVertretungsplanFrame::TVertretungsplanFrame(Plan& plan, QWidget* parent)
    : TStundenplanFrame(plan, parent), Fragen(PlanDialoge()) {
  vfFrames().push_back(this);
  setObjectName("VertretungsplanFrame");
  actMarkieren = vfAktion(this, "&Markieren", "F5");
  actVerschieben = vfAktion(this, "&Termin verschieben/vertauschen...", "F6");
  popLehrerRaumVertauschen = vfAktion(this, "&Lehrer/Räume vertauschen...");
  actZuruecksetzen = vfAktion(this, msg::Zuruecksetzen, "Entf");
  popFreistellen = vfAktion(this, msg::LehrerFreistellen);
  actWocheZurueck = vfAktion(this, msg::VorherigeWoche, "Alt+Bild auf");
  actWocheVor = vfAktion(this, msg::NaechsteWoche, "Alt+Bild ab");
  actAktuelleWoche = vfAktion(this, msg::AktuelleWoche, "Alt+Pos1");
  PopupMenu->clear();
  for (QAction* a : {actMarkieren, actVerschieben, popLehrerRaumVertauschen, actZuruecksetzen})
    PopupMenu->addAction(a);
  PopupMenu->addSeparator();
  PopupMenu->addAction(popFreistellen);
  // Qt hides a separator at the end of a menu, so this one shows only once an entry follows it.
  PopupMenu->addSeparator();
  connect(actMarkieren, &QAction::triggered, this, [this] { Markieren(); });
  connect(actVerschieben, &QAction::triggered, this, [this] { Verschieben(); });
  connect(popLehrerRaumVertauschen, &QAction::triggered, this, [this] { LehrerRaumVertauschen(); });
  connect(actZuruecksetzen, &QAction::triggered, this, [this] { Zuruecksetzen(); });
  connect(popFreistellen, &QAction::triggered, this, [this] { Freistellen(); });
  connect(actWocheZurueck, &QAction::triggered, this, [this] { WocheZurueck(); });
  connect(actWocheVor, &QAction::triggered, this, [this] { WocheVor(); });
  connect(actAktuelleWoche, &QAction::triggered, this, [this] { AktuelleWoche(); });
  // A click can move the focus without a redraw, so the states are worked out here too.
  grdPlan->OnClick = [this](TScheduleGrid&) { UpdateAktionen(); };
  grdPlan->OnDblClick = [this](TScheduleGrid&) { Anrechenstunden(); };
}

TVertretungsplanFrame::~TVertretungsplanFrame() {
  auto& frames = vfFrames();
  frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

// Call it after the mark has changed, with the element that held it before; a frame drawn earlier
// would show the old mark again. `vorher` is only compared, and null matches no frame. The calling
// frame is skipped and draws itself.
void TVertretungsplanFrame::markierungGeaendert(const TPlanStammdatum* vorher) {
  for (TVertretungsplanFrame* f : vfFrames())
    if (f != this && f->Stammdatum() && f->Stammdatum() == vorher) f->Redraw();
}

bool TVertretungsplanFrame::Anrechenstunden() {
  const TPlanFokus f = Fokus();
  // The cast also fails for an empty frame, so without a teacher or a week no dialog opens.
  if (!dynamic_cast<TLehrer*>(f.Element) || f.Woche <= 0) return false;
  const bool changed = ShowAnrechenStd(plan_, f.Element, f.Position, f.Datum, this);
  Redraw();
  return nachAenderung(changed);
}

void TVertretungsplanFrame::Init(int visibleRows) {
  // Rows and visible rows follow the plan's day there.
  TStundenplanFrame::Init(visibleRows);
  // This drops the mark for the whole program, not just for this frame, and also draws.
  ClearMarkierung();
}

void TVertretungsplanFrame::Redraw() {
  {
    TUpdateScope scope(grdPlan->Items());
    TStundenplanFrame::Redraw();
    // Without the first test an empty frame would match an empty mark, null against null.
    if (Stammdatum() && Stammdatum() == Markierung().MarkElement) markGridZeit();
  }
  UpdateAktionen();
}

// Highlights the marked slot when it lies in the shown week.
void TVertretungsplanFrame::markGridZeit() {
  const TMarkierung& m = Markierung();
  const TEigenschaft& e = plan_.Eigenschaft();
  if (m.MarkPosition < 1 || Woche() == 0 ||
      zeitlib::GetPlanWocheVonDatum(e, m.MarkDatum) != Woche())
    return;
  // Both dates lose their time of day before the subtraction: a week start of 45000.0 and a mark
  // at 45002.4 give column 2.
  const int col = int(std::floor(double(m.MarkDatum)) -
                      std::floor(double(zeitlib::GetPlanWocheStart(e, Woche()))));
  int row = 0, sub = 0;
  // Mark positions count from 1, the units passed here from 0.
  zeitlib::EinheitenToPosition(e, m.MarkPosition - 1, row, sub);
  TGridMarker& marker = grdPlan->Markers().Add();
  marker.Col = col;
  marker.Row = row;
  marker.SubRow = sub;
  // The loop goes on after a hit, so several items covering the same slot are all coloured.
  for (int i = 0; i < grdPlan->Items().Count(); ++i) {
    TScheduleGridItem& it = grdPlan->Items()[i];
    // A lesson's box takes the mark colour, so that the mark shows beside the focus frame.
    if (it.CoversCell(col, row * grdPlan->SubRowCount() + sub)) {
      it.SetColor(grdPlan->MarkColor());
      it.SetMarkColor(0x0080FF);
      it.SetMarked(true);
    }
  }
}

TPlanFokus TVertretungsplanFrame::Fokus() const {
  TPlanFokus f;
  const TEigenschaft& e = plan_.Eigenschaft();
  f.Element = dynamic_cast<TPlanStammdatum*>(Stammdatum());
  f.Woche = Woche();
  // Column 0 is the first day of the week. Without a week the date keeps its default.
  if (f.Woche > 0) f.Datum = zeitlib::GetPlanWocheStart(e, f.Woche) + grdPlan->Col();
  // Counts sub-rows from 1 down the day: row 3, sub-row 1 with 2 sub-rows per row gives 3 * 2 + 1
  // + 1 = 8.
  f.Position = grdPlan->Row() * grdPlan->SubRowCount() + grdPlan->SubRow() + 1;
  if (TScheduleGridItem* it = grdPlan->GetCurrentItem()) {
    // The cast below is unchecked, so an item kind whose Data points to anything but a TTermin
    // must be excluded here.
    if (it->Kind != KindVEOhneTermin && it->Kind != KindKalender)
      f.Termin = static_cast<TTermin*>(it->Data);
    for (const auto& s : it->Symbols())
      if (s->Image() == plansymbol::Aenderung) f.Aenderungssymbol = true;
  }
  return f;
}

void TVertretungsplanFrame::UpdateAktionen() {
  aktionen_ = PlanAktionen(Fokus(), Markierung());
  actMarkieren->setEnabled(aktionen_.Markieren);
  actVerschieben->setEnabled(aktionen_.Verschieben);
  popLehrerRaumVertauschen->setEnabled(aktionen_.LehrerRaumVertauschen);
  actZuruecksetzen->setEnabled(aktionen_.Zuruecksetzen);
  popFreistellen->setEnabled(aktionen_.Freistellen);
  // Called last, when Aktionen() already returns the new states. A handler must not call Redraw,
  // which would lead back here without end.
  if (AktionenGeaendert) AktionenGeaendert();
}

void TVertretungsplanFrame::Markieren() {
  // Read before the call below, which may put another element in its place.
  const TPlanStammdatum* vorher = Markierung().MarkElement;
  coverdesk::Markieren(Fokus(), Markierung());
  markierungGeaendert(vorher);
  Redraw();
}

// The common end of the edits. The frame draws first, so a Geaendert handler finds it up to date.
bool TVertretungsplanFrame::nachAenderung(bool changed) {
  if (!changed) return false;
  Redraw();
  if (Geaendert) Geaendert();
  return true;
}

bool TVertretungsplanFrame::Verschieben() {
  return nachAenderung(coverdesk::Verschieben(plan_, Fokus(), Markierung(), Fragen));
}

bool TVertretungsplanFrame::LehrerRaumVertauschen() {
  return nachAenderung(coverdesk::LehrerRaumVertauschen(plan_, Fokus(), Markierung(), Fragen));
}

bool TVertretungsplanFrame::Zuruecksetzen() {
  const bool changed = coverdesk::Zuruecksetzen(plan_, Fokus(), Markierung());
  // nachAenderung draws only after a change; the unchanged case is drawn here, so either way there
  // is one draw.
  if (!changed) Redraw();
  return nachAenderung(changed);
}

bool TVertretungsplanFrame::Freistellen() {
  return nachAenderung(coverdesk::Freistellen(plan_, Fokus()));
}

void TVertretungsplanFrame::ClearMarkierung() {
  // Clear would lose the element whose frames have to be redrawn.
  const TPlanStammdatum* vorher = Markierung().MarkElement;
  Markierung().Clear();
  markierungGeaendert(vorher);
  Redraw();
}

TLehrerVE* TVertretungsplanFrame::GetZusatzVE() const { return coverdesk::GetZusatzVE(Fokus()); }

void TVertretungsplanFrame::WocheZurueck() {
  // With WochenSchritt set, the frame neither changes its own week nor draws; the handler has to
  // see to both. The steps are -1, 1 and 0 for the current week.
  if (WochenSchritt) return WochenSchritt(-1);
  if (Woche() > 1) SetWoche(Woche() - 1);
  Redraw();
}

void TVertretungsplanFrame::WocheVor() {
  if (WochenSchritt) return WochenSchritt(1);
  if (Woche() < zeitlib::MaxPlanWochen) SetWoche(Woche() + 1);
  Redraw();
}

void TVertretungsplanFrame::AktuelleWoche() {
  if (WochenSchritt) return WochenSchritt(0);
  // The marked date takes precedence over today, so with a mark this leads back to the marked
  // week.
  const TDateTime d = Markierung().MarkDatum != 0 ? Markierung().MarkDatum : zeitlib::Today();
  SetWoche(zeitlib::GetPlanWocheVonDatum(plan_.Eigenschaft(), d));
  Redraw();
}

void TVertretungsplanFrame::grdPlanGotoNextData() {
  // The grid's buttons bypass WochenSchritt and move this frame's week directly. WocheGewechselt
  // is called even when the last week stops the step.
  if (Woche() < zeitlib::MaxPlanWochen) SetWoche(Woche() + 1);
  Redraw();
  if (WocheGewechselt) WocheGewechselt();
}

void TVertretungsplanFrame::grdPlanGotoPrevData() {
  if (Woche() > 1) SetWoche(Woche() - 1);
  Redraw();
  if (WocheGewechselt) WocheGewechselt();
}

}  // namespace tessera::coverdesk
