/*
 * Shows the week plan of one item or student in a grid and steps through the list it belongs to.
 * The setters only store the item or week and set neuzeichnen_; Redraw then picks the matching
 * fill, which reads env_ and leaves its week-type tabs in tabs_ for the grid. SetUmgebung comes
 * before Init, because Init takes its week from the environment and drops the shown item, which
 * has to be set afterwards. TWochenBreite is a separate helper that keeps the splitter side
 * holding such a frame wide enough for a week.
 */
#include "planprint/ui/stundenplanframe.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/ui/dialogknoepfe.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/bereichsplan.h"

namespace tessera {

namespace {

// Builds the head from the unit vector u along the line and its normal n. From (2,5) to (10,5), u
// is (1,0) and n is (0,1), so the head has its tip at (10,5) and its base corners at (6.5,7.5) and
// (6.5,2.5). The two points must differ, because the vector is divided by its length.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(QPen(c, 1.4));
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  const QPointF u = d / len, n(-u.y(), u.x());
  QPolygonF head;
  head << to << to - u * 3.5 + n * 2.5 << to - u * 3.5 - n * 2.5;
  p.setBrush(c);
  p.setPen(Qt::NoPen);
  p.drawPolygon(head);
}

void padlock(QPainter& p, bool variant) {
  p.setPen(QPen(QColor(70, 70, 70), 1.2));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle of the
  // shackle.
  p.drawArc(QRectF(3, 0.5, 5, 6), 0, 180 * 16);
  p.fillRect(QRectF(2, 4, 7, 5.5), variant ? QColor(160, 110, 40) : QColor(100, 100, 100));
  if (variant) p.fillRect(QRectF(4.5, 5.5, 2, 2), Qt::white);
}

// Draws one symbol at the 11 by 10 size of the frame's ImageList. An index without a case gives a
// fully transparent image, which still takes up its place in the list.
QImage symbol(int index) {
  QImage img(11, 10, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case plansymbol::Block:  // stacked courses
      // The bars start at (1,1), (2,4) and (3,7), each 8 wide and 2 high, so the last one ends
      // exactly at the right edge, 11.
      for (int i = 0; i < 3; ++i) p.fillRect(QRectF(1 + i, 1 + 3 * i, 8, 2), QColor(40, 80, 170));
      break;
    case plansymbol::Fixiert:  // a pin
      p.setBrush(QColor(190, 30, 30));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(3, 0.5, 5, 5));
      p.setPen(QPen(QColor(60, 60, 60), 1.2));
      p.drawLine(QPointF(5.5, 5), QPointF(5.5, 9.5));
      break;
    case plansymbol::Sperrung:
      padlock(p, false);
      break;
    case plansymbol::SperrVariante:
      padlock(p, true);
      break;
    case plansymbol::Woche: {  // a calendar sheet: not every week
      p.setPen(QPen(QColor(60, 60, 60), 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 1.5, 8, 7.5));
      p.fillRect(QRectF(1.5, 1.5, 8, 2.5), QColor(200, 60, 60));
      p.fillRect(QRectF(3.5, 5.5, 2, 2), QColor(60, 60, 60));
      break;
    }
    case plansymbol::Integriert:  // two classes in one
      p.setPen(QPen(QColor(30, 120, 60), 1.2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(1, 2, 6, 6));
      p.drawEllipse(QRectF(4, 2, 6, 6));
      break;
    case plansymbol::Weg:  // taken away from here
      arrow(p, QPointF(2, 5), QPointF(10, 5), QColor(200, 40, 40));
      break;
    case plansymbol::Hin:  // arrived here
      arrow(p, QPointF(9, 1), QPointF(3, 8), QColor(30, 140, 50));
      break;
    case plansymbol::Entfall:  // cancelled: a cross
      p.setPen(QPen(QColor(210, 30, 30), 1.8));
      p.drawLine(QPointF(2, 1.5), QPointF(9, 8.5));
      p.drawLine(QPointF(9, 1.5), QPointF(2, 8.5));
      break;
    case plansymbol::Aenderung:  // a change record: a red dot
      p.setBrush(QColor(210, 30, 30));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(2, 1.5, 7, 7));
      break;
    case plansymbol::Freigestellt:  // the teacher released: a barred circle
      p.setPen(QPen(QColor(220, 120, 0), 1.3));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(1.5, 1, 8, 8));
      p.drawLine(QPointF(3, 7.5), QPointF(8, 2.5));
      break;
    case plansymbol::Tausch:  // exchanged: two opposite arrows
      arrow(p, QPointF(1, 3), QPointF(10, 3), QColor(40, 80, 170));
      arrow(p, QPointF(10, 7.5), QPointF(1, 7.5), QColor(40, 80, 170));
      break;
    case plansymbol::Stillarbeit: {  // supervised private study: an open book
      p.setPen(QPen(QColor(90, 60, 20), 1));
      p.setBrush(QColor(250, 240, 200));
      QPainterPath book;
      book.moveTo(5.5, 2.5);
      book.lineTo(1, 1.5);
      book.lineTo(1, 8.5);
      book.lineTo(5.5, 9.5);
      book.lineTo(10, 8.5);
      book.lineTo(10, 1.5);
      book.closeSubpath();
      p.drawPath(book);
      p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 9.5));
      break;
    }
    default:
      break;
  }
  return img;
}

// Kind 0 draws the falling diagonal, 1 the rising one and 2 both. The lines run from corner to
// corner of the 8 by 8 tile, so they continue without a gap when tiles are set side by side. The
// ink is translucent and lets the cell's colour show through.
QImage hatching(int kind) {
  QImage img(8, 8, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  const QColor ink(0, 0, 0, 80);
  for (int i = 0; i < 8; ++i) {
    if (kind == 0 || kind == 2) img.setPixelColor(i, i, ink);
    if (kind == 1 || kind == 2) img.setPixelColor(7 - i, i, ink);
  }
  return img;
}


}  // namespace

// The position in the list is the symbol's plansymbol index, so the symbols are added in index
// order and the list must be empty before.
void FillPlanSymbole(TImageList& list) {
  for (int i = 0; i < plansymbol::Count; ++i) list.Add(symbol(i));
}

void FillSchraffuren(TImageList& list) {
  for (int i = 0; i < 3; ++i) list.Add(hatching(i));
}

TStundenplanFrame::TStundenplanFrame(Plan& plan, QWidget* parent) : QFrame(parent), plan_(plan) {
  FillPlanSymbole(ImageList);
  FillSchraffuren(ImageListSchraffur);
  grdPlan = new TScheduleGrid(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grdPlan);
  TScheduleGrid& g = *grdPlan;
  g.SetColCount(5);
  g.SetRowCount(16);
  g.SetVisibleCols(5);
  g.SetVisibleRows(5);
  g.SetLeftHeaderWidth(36);
  g.SetTopHeaderHeight(20);
  g.SetMinCellWidth(20);
  g.SetMinCellHeight(10);
  g.MinFontSize = 6;
  g.MaxFontSize = 32;
  g.SetFlatGrid(true);
  g.SetFlatButtons(true);
  g.SetFocusColor(clBlue);
  g.SetMarkColor(0x80FFFF);
  g.SetHatching(true);
  g.SetHatchingImages(&ImageListSchraffur);
  g.SetImageList(&ImageList);
  g.DropDown = true;
  g.AlwaysOverlapping = false;
  g.SetShowDataButtons(true);
  g.SetShowSizeButtons(true);
  g.SetShowTabSet(true);
  g.SetShowLabel(false);
  g.SetUseSmallFont(true);
  g.SetUseTextComplementColor(false);
  g.SetTabSetIndex(-1);
  QFont font(InstalledFace("Tahoma"));
  // Pixel sizes do not grow with the screen's logical DPI as point sizes would.
  font.setPixelSize(11);
  g.setFont(font);
  QFont header(InstalledFace("MS Sans Serif"));
  header.setPixelSize(11);
  g.SetLeftHeaderFont(header);
  g.SetTopHeaderFont(header);
  g.installEventFilter(this);

  // The header callbacks read the frame's members when they are called, so they follow the shown
  // item without being set again.
  g.OnGetTopHeaderAttr = [this](TScheduleGrid&, int col, int dataIndex, std::string& text) {
    GetTagHeaderText(plan_, col, dataIndex, env_, text);
  };
  g.OnGetLeftHeaderAttr = [this](TScheduleGrid& grid, int row, std::string& text,
                                 TColor& banner, TColor& horz) {
    (void)grid;
    // An area's rows are its supervision slots.
    if (auto* area = dynamic_cast<TBereich*>(stammdatum_))
      GetPositionHeaderAttr(plan_, area, row, horz, banner, text);
    else
      GetKlassenPositionHeader(plan_, headerItem(), row, horz, banner, text);
  };
  g.OnTabSetChange = [this](TScheduleGrid&, int newTab, bool& allow) {
    grdPlanTabSetChange(newTab, allow);
  };
  g.OnGotoNextData = [this](TScheduleGrid&) { grdPlanGotoNextData(); };
  g.OnGotoPrevData = [this](TScheduleGrid&) { grdPlanGotoPrevData(); };

  actListeVor = FensterBefehl(this, QStringLiteral("&Nächster"), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  actListeZurueck =
      FensterBefehl(this, QStringLiteral("&Vorheriger"), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  actListePos1 = FensterBefehl(this, QStringLiteral("&Erster"), QKeySequence(Qt::CTRL | Qt::Key_Home));
  actListeEnde = FensterBefehl(this, QStringLiteral("&Letzter"), QKeySequence(Qt::CTRL | Qt::Key_End));
  connect(actListeVor, &QAction::triggered, this, &TStundenplanFrame::actListeVorExecute);
  connect(actListeZurueck, &QAction::triggered, this, &TStundenplanFrame::actListeZurueckExecute);
  connect(actListePos1, &QAction::triggered, this, &TStundenplanFrame::actListePos1Execute);
  connect(actListeEnde, &QAction::triggered, this, &TStundenplanFrame::actListeEndeExecute);
  PopupMenu = new QMenu(this);
  PopupMenu->addAction(actListePos1);
  PopupMenu->addAction(actListeVor);
  PopupMenu->addAction(actListeZurueck);
  PopupMenu->addAction(actListeEnde);
  g.SetPopupMenu(PopupMenu);

  // These two entries tie the environment to this frame: teacher symbols come from its cache, and
  // the fills put their week-type tabs into tabs_.
  env_.LehrerSymbol = [this](TLehrer& t) { return lehrerSymbol(t); };
  env_.Tabs = &tabs_;
}

TStundenplanFrame::~TStundenplanFrame() = default;

// Copies field by field, because assigning the whole environment would overwrite the LehrerSymbol
// and Tabs entries set in the constructor. It does not mark the frame for redrawing, and a new
// selected week reaches woche_ only through Init.
void TStundenplanFrame::SetUmgebung(const TWochenplanUmgebung& env, bool useTextComplementColor) {
  env_.AusgewaehlteWoche = env.AusgewaehlteWoche;
  env_.Layouts = env.Layouts;
  env_.Farben = env.Farben;
  useTextComplementColor_ = useTextComplementColor;
}

// Returns the frame to an empty state, with no item, no list and no chosen week type. The symbol
// cache goes too, since it is keyed by teacher addresses that mean nothing once the teachers are
// replaced.
void TStundenplanFrame::Init(int visibleRows) {
  stammdatum_ = nullptr;
  schueler_ = nullptr;
  liste_ = nullptr;
  schuelerListe_ = nullptr;
  symbole_.clear();
  wochenTyp_ = -1;
  woche_ = env_.AusgewaehlteWoche.Woche;
  neuzeichnen_ = true;
  // With 3 periods a day and visibleRows 5, 3 rows show; with 10 periods, 5 show. With 0 periods
  // visibleRows stays as it is, while the grid still gets one row.
  const int positions = plan_.Eigenschaft().StdProTag;
  // No more rows shown than the day has.
  anzeigeZeilen_ = positions > 0 && positions < visibleRows ? positions : visibleRows;
  grdPlan->DataIndex = woche_;
  grdPlan->SetRowCount(std::max(1, positions));
  grdPlan->SetVisibleRows(std::max(1, anzeigeZeilen_));
}

// While a student is shown, stammdatum_ is null, so the early return also tests schueler_;
// otherwise a null item would look unchanged and the student would stay. A null item keeps the
// navigation list, so ListeVor can start again at its first entry.
void TStundenplanFrame::SetStammdatum(TStammdatum* item) {
  if (!schueler_ && item == stammdatum_) return;
  stammdatum_ = item;
  schueler_ = nullptr;
  neuzeichnen_ = true;
  if (!item) return;
  TStammdaten* list = nullptr;
  if (dynamic_cast<TKlasse*>(item)) list = &plan_.Klassen();
  else if (dynamic_cast<TLehrer*>(item)) list = &plan_.Lehrer();
  else if (dynamic_cast<TRaum*>(item)) list = &plan_.Raeume();
  else if (dynamic_cast<TFach*>(item)) list = &plan_.Faecher();
  else if (dynamic_cast<TBereich*>(item)) list = &plan_.Bereiche();
  // At most one of liste_ and schuelerListe_ is set at a time; listCount, listItem and
  // showListItem rely on that.
  if (list) {
    liste_ = list;
    schuelerListe_ = nullptr;
  }
}

void TStundenplanFrame::SetStammdatum(TSchueler* student) {
  if (student && student == schueler_) return;
  if (!student) {
    // The cast selects the other overload, as a bare nullptr would fit both. A null student thus
    // clears whatever is shown, item or student.
    SetStammdatum(static_cast<TStammdatum*>(nullptr));
    return;
  }
  stammdatum_ = nullptr;
  schueler_ = student;
  neuzeichnen_ = true;
  if (TKlasse* k = student->GetKlasse()) {
    schuelerListe_ = &k->Schueler;
    liste_ = nullptr;
  }
}

// The grid's DataIndex has to move along with woche_, because the day headers are built from it
// and Redraw does not set it.
void TStundenplanFrame::SetWoche(int week) {
  if (week == woche_) return;
  woche_ = week;
  grdPlan->DataIndex = week;
  neuzeichnen_ = true;
}

int TStundenplanFrame::listCount() const {
  if (liste_) return liste_->Count();
  if (schuelerListe_) return schuelerListe_->Count();
  return 0;
}

// Needs an index below listCount, which also guarantees that one of the two lists is set.
void* TStundenplanFrame::listItem(int i) const {
  if (liste_) return liste_->Items(i);
  return schuelerListe_->Items(i);
}

// At most one of the two pointers is set, since each setter clears the other. The result is
// compared by address with listItem, so both must be converted to void* from the same pointer
// type; a cast from a derived class could shift the address.
void* TStundenplanFrame::shown() const {
  return schueler_ ? static_cast<void*>(schueler_) : static_cast<void*>(stammdatum_);
}

// Searches anew at each call, so the position stays right when the list has changed between two
// steps. It gives -1 when nothing is shown or the item is not in the list.
int TStundenplanFrame::listIndex() const {
  void* item = shown();
  if (!item) return -1;
  for (int i = 0; i < listCount(); ++i)
    if (listItem(i) == item) return i;
  return -1;
}

void TStundenplanFrame::showListItem(int i) {
  if (i < 0 || i >= listCount()) return;
  if (liste_)
    SetStammdatum(liste_->Items(i));
  else
    SetStammdatum(schuelerListe_->Items(i));
}

void TStundenplanFrame::ListePos1() {
  if (listCount() > 0) showListItem(0);
}

// Stepping stops at the ends and does not wrap. In a list of three, index 0 has no step back and
// index 2 none forward. From -1, ListeZurueck does nothing, while ListeVor goes to the first
// entry.
void TStundenplanFrame::ListeZurueck() {
  const int i = listIndex();
  if (i > 0) showListItem(i - 1);
}

void TStundenplanFrame::ListeVor() {
  const int i = listIndex();
  if (i < 0)
    showListItem(0);
  else if (i + 1 < listCount())
    showListItem(i + 1);
}

void TStundenplanFrame::ListeEnde() {
  if (listCount() > 0) showListItem(listCount() - 1);
}

void TStundenplanFrame::actListePos1Execute() {
  ListePos1();
  Redraw();
}

void TStundenplanFrame::actListeEndeExecute() {
  ListeEnde();
  Redraw();
}

// Stepping only changes the item and sets neuzeichnen_; the grid is refilled by the next Redraw or
// RedrawIfChanged.
void TStundenplanFrame::actListeVorExecute() { ListeVor(); }
void TStundenplanFrame::actListeZurueckExecute() { ListeZurueck(); }

// Several setter calls in a row thus cost a single refill.
void TStundenplanFrame::RedrawIfChanged() {
  if (neuzeichnen_) Redraw();
}

// Refills the grid from the stored state. With nothing shown, or an item outside the navigation
// list, it returns before clearing neuzeichnen_, so the request stays pending.
void TStundenplanFrame::Redraw() {
  if (!shown() || listIndex() < 0) return;
  neuzeichnen_ = false;
  // Only a frame that paints is held: switching off a frame whose window holds all updates
  // would mark it off for itself, and the window's switching on would pass it by for good.
  struct Suspend {
    QWidget* w;
    explicit Suspend(QWidget* widget) : w(widget->updatesEnabled() ? widget : nullptr) {
      if (w) w->setUpdatesEnabled(false);
    }
    ~Suspend() {
      if (w) w->setUpdatesEnabled(true);
    }
  } suspend(this);
  // Locals are destroyed in reverse order, so this scope on the grid's items ends before Suspend
  // allows painting again.
  TUpdateScope scope(grdPlan->Items());
  grdPlan->SetUseTextComplementColor(useTextComplementColor_);
  if (auto* area = dynamic_cast<TBereich*>(stammdatum_)) {
    // Areas and students get no week-type tabs; without the reset, the tabs of the class shown
    // before would stay on the grid.
    tabs_ = {};
    FillBereichsplan(*grdPlan, plan_, area, woche_, env_);
  } else {
    grdPlan->Clear();
    // An area shown before may have left a different number of rows, since its rows are
    // supervision slots and not periods.
    grdPlan->SetRowCount(std::max(1, plan_.Eigenschaft().StdProTag));
    grdPlan->SetVisibleRows(std::max(1, anzeigeZeilen_));
    if (schueler_) {
      tabs_ = {};
      FillSchuelerplan(*grdPlan, plan_, schueler_, woche_, env_);
    } else {
      FillStundenplanWoche(*grdPlan, plan_, dynamic_cast<TPlanStammdatum*>(stammdatum_), woche_,
                           wochenTyp_,
                           plan_.Eigenschaft().Pausenaufsichten, env_);
    }
  }
  // The captions are set before the index, because the index refers to them.
  QStringList captions;
  for (const std::string& c : tabs_.Captions) captions << QString::fromStdString(c);
  grdPlan->SetTabSetRegister(captions);
  grdPlan->SetTabSetIndex(tabs_.Index);
}

// Takes the week type from the caption, not from the tab's position, so it does not depend on
// which tabs the last fill offered. An index outside the captions is allowed but changes nothing.
// The chosen type stays in force for later items until Init resets it.
void TStundenplanFrame::grdPlanTabSetChange(int newTab, bool& allowChange) {
  allowChange = true;
  const QStringList captions = grdPlan->TabSetRegister();
  if (newTab < 0 || newTab >= captions.size()) return;
  const int kind = zeitlib::ParseWochenTyp(captions[newTab].toStdString());
  if (kind == wochenTyp_) return;
  wochenTyp_ = kind;
  Redraw();
}

bool TStundenplanFrame::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed; the base class's result is returned, so the grid still gets its
  // focus.
  if (watched == grdPlan && event->type() == QEvent::FocusIn) grdPlan->DropDownOnDblClick = true;
  return QFrame::eventFilter(watched, event);
}

// Measures a sample date in the frame's own font. With a row header of 36, a sample 50 wide and 5
// days, the result is 36 + 20 + 34 + 5 * (50 + 12) = 400. Fewer than one day counts as one.
int TStundenplanFrame::WochenBreite(int tage) const {
  const QFontMetrics fm(font());
  return grdPlan->LeftHeaderWidth() + 20 + 34 +
         std::max(1, tage) * (fm.horizontalAdvance(QStringLiteral("Mo 88.88.")) + 12);
}

// The splitter is the QObject parent and deletes this helper along with itself. The frame is held
// only by reference and must exist whenever the splitter shows or resizes.
TWochenBreite::TWochenBreite(QSplitter& split, const TStundenplanFrame& frame, int tage,
                             int andereSeite)
    : QObject(&split), split_(split), frame_(frame), tage_(tage), andereSeite_(andereSeite) {
  split.installEventFilter(this);
  // A handle the user moved is his.
  connect(&split, &QSplitter::splitterMoved, this, [this] { aktiv_ = false; });
}

bool TWochenBreite::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &split_ || !aktiv_ ||
      (event->type() != QEvent::Show && event->type() != QEvent::Resize))
    return QObject::eventFilter(watched, event);
  // The splitter shares out its new size first, by its stretch factors; then the plan side
  // gets its width back.
  static_cast<QObject&>(split_).event(event);
  // The call above goes through QObject because event() is protected in QSplitter, and calling it
  // directly does not run the event filters again. Returning true afterwards keeps the splitter
  // from handling the same event twice.
  anwenden();
  return true;
}

// Does nothing unless the splitter has exactly two panes, one of them holding the frame, and
// already has some width to share. The plan side is computed and the other gets the rest, so the
// sum stays the same.
void TWochenBreite::anwenden() {
  QList<int> sizes = split_.sizes();
  int seite = -1;
  // isAncestorOf is false for the widget itself, so a frame placed directly in the splitter needs
  // the second test.
  for (int i = 0; i < split_.count(); ++i)
    if (split_.widget(i)->isAncestorOf(&frame_) || split_.widget(i) == &frame_) seite = i;
  if (sizes.size() != 2 || seite < 0) return;
  const int total = sizes[0] + sizes[1];
  if (total <= 0) return;
  const int woche = frame_.WochenBreite(tage_);
  int plan = woche;
  if (andereSeite_ > 0) {
    // Where the other side's least width leaves the plan less than the week anyway, the other
    // side keeps its own: squeezing it would gain nothing the user could read.
    const QWidget& andere = *split_.widget(1 - seite);
    // Take a week of 400, andereSeite 250 and a least width of 150. A total of 1000 gives the plan
    // 750; 600 gives it 400 and squeezes the other side to 200; 500 cannot hold the week even
    // then, so the plan gets 250 and the other side keeps 250.
    const int andereMin = std::max(andere.minimumWidth(), andere.minimumSizeHint().width());
    plan = total - andereMin < woche ? total - andereSeite_ : std::max(woche, total - andereSeite_);
  }
  // When the total is below andereSeite_, the difference is negative; the clamp leaves each side
  // at least one pixel as long as there are two to share.
  plan = std::clamp(plan, 1, std::max(1, total - 1));
  sizes[seite] = plan;
  sizes[1 - seite] = total - plan;
  if (sizes != split_.sizes()) split_.setSizes(sizes);
}

// The result can be null, for a student without a class or an item that is no TPlanStammdatum.
TPlanStammdatum* TStundenplanFrame::headerItem() const {
  if (schueler_) return schueler_->GetKlasse();
  return dynamic_cast<TPlanStammdatum*>(stammdatum_);
}

// Decodes a teacher's picture once and caches the result. A missing or unreadable picture is
// cached as null, so it is not tried again at each fill. The returned pointer belongs to the cache
// and is valid until Init clears it; a changed picture also shows only after that.
const TBitmap* TStundenplanFrame::lehrerSymbol(TLehrer& t) {
  auto it = symbole_.find(&t);
  if (it != symbole_.end()) return it->second.get();
  std::unique_ptr<TQtBitmap> bitmap;
  if (!t.Symbol.empty()) {
    QImage image;
    if (image.loadFromData(t.Symbol.data(), static_cast<int>(t.Symbol.size())))
      bitmap = std::make_unique<TQtBitmap>(image);
  }
  // The pointer is taken before the move empties bitmap; the bitmap itself stays at its address
  // when its owner moves into the map.
  const TBitmap* raw = bitmap.get();
  symbole_.emplace(&t, std::move(bitmap));
  return raw;
}

}  // namespace tessera
