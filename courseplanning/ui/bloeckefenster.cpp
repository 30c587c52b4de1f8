/*
 * Shows the blocks of the current year group on two pages, a list with one row per block and a
 * matrix of courses against blocks, and lets the user change them. FillListe and BuildMatrix copy
 * pointers from the plan, and the cell lookups turn grid coordinates into courses and blocks,
 * giving null outside the data. Commands change the plan, refresh the page on show and call
 * modified, which tells the host. The window ignores its own notice, so a command must refresh the
 * page itself. The pointers belong to the plan, and DropPlan has to run before it goes away.
 */
#include "courseplanning/ui/bloeckefenster.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "courseplanning/arbeitslisten.h"
#include "courseplanning/bloeckefenster.h"
#include "courseplanning/meldungen.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/kursdialoge.h"
#include "courseplanning/ui/kurseerstellen.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseplanning/ui/optfont.h"
#include "courseplanning/ui/viewpopup.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/colormap.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/pluscontrols.h"
#include "foundation/ui/qtext.h"
#include "model/bloecke.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"
#include "planprint/ui/exportgrid.h"

namespace tessera {

namespace {

TBloeckeFenster*& bloeckeInstanz() {
  // Returned by reference, so the constructor and the destructor set the same pointer that
  // BloeckeFenster() reads.
  static TBloeckeFenster* p = nullptr;
  return p;
}

constexpr const char* KeineBloeckeText = "Keine Blöcke bzw. Kurse";

// The images of the cell codes 0 to 3: student clash, teacher clash, both, not admissible.
const QList<QPixmap>& bloeckeBilder() {
  // Drawn once, on the first call, because a QPixmap needs a running GUI application and so cannot
  // be made during static initialisation. The position in the list is the cell code, so the order
  // must not change.
  static const QList<QPixmap> bilder = [] {
    QList<QPixmap> out;
    for (int k = 0; k < 4; ++k) {
      QPixmap pm(12, 12);
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      const QColor rot(200, 0, 0), orange(230, 140, 0), grau(150, 150, 150);
      if (k == 0 || k == 2) {
        p.setPen(QPen(rot, 1.8));
        p.drawLine(2, 2, 9, 9);
        p.drawLine(9, 2, 2, 9);
      }
      if (k == 1 || k == 2) {
        p.setPen(QPen(orange, 1.6));
        p.setBrush(Qt::NoBrush);
        // For code 2 the circle shrinks to 6 pixels and starts at 5, so it ends at 11 inside the
        // 12-pixel image and leaves most of the cross visible.
        p.drawEllipse(QRectF(k == 2 ? 5 : 2, k == 2 ? 5 : 2, k == 2 ? 6 : 8, k == 2 ? 6 : 8));
      }
      if (k == 3) {
        p.setPen(QPen(grau, 1.6));
        p.drawLine(2, 6, 10, 6);
      }
      out.push_back(pm);
    }
    return out;
  }();
  return bilder;
}

// Paints the list's course cells: conflict image, cross-year font, corresponding courses.
class BloeckeListeDelegate : public QStyledItemDelegate {
 public:
  using Paint = std::function<bool(QPainter&, const QStyleOptionViewItem&, const QModelIndex&)>;
  BloeckeListeDelegate(Paint paint, QObject* parent) : QStyledItemDelegate(parent), paint_(std::move(paint)) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    // A false from the callback means nothing was drawn, and the standard painting takes over. It
    // gets the untouched option because the base class runs initStyleOption itself.
    if (!paint_(*p, o, index)) QStyledItemDelegate::paint(p, option, index);
  }

 private:
  Paint paint_;
};

bool bloeckeFrage(const std::string& text) {
  MessageBoxRequest box;
  box.caption = msg::Bestaetigen;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  box.text = text;
  return Services().ShowMessageBox(box) == idYes;
}

}  // namespace

// ---- TBloeckeListe

TBloeckeListe::TBloeckeListe(QWidget* parent) : QTableWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setDropIndicatorShown(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QStringList TBloeckeListe::mimeTypes() const { return {MimeTyp}; }

QMimeData* TBloeckeListe::mimeData(const QList<QTableWidgetItem*>& items) const {
  if (items.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  // The drag carries only the source cell as text: row 3, column 5 travels as "3 5". dropEvent
  // looks the course up again from these numbers, so no pointer goes through the drag data.
  data->setData(MimeTyp, QByteArray::number(items.first()->row()) + ' ' + QByteArray::number(items.first()->column()));
  return data;
}

void TBloeckeListe::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasFormat(MimeTyp)) e->acceptProposedAction();
  else e->ignore();
}

void TBloeckeListe::dragMoveEvent(QDragMoveEvent* e) {
  // Empty cells hold items too, so a drop on the unused end of a row is accepted; only the area
  // outside the cells is refused.
  const bool aufZeile = indexAt(e->position().toPoint()).isValid();
  if (e->mimeData()->hasFormat(MimeTyp) && aufZeile) e->acceptProposedAction();
  else e->ignore();
}

void TBloeckeListe::dropEvent(QDropEvent* e) {
  const QModelIndex ziel = indexAt(e->position().toPoint());
  // Data without this format is empty and splits into a single part, so the size check below also
  // turns foreign drags away.
  const QList<QByteArray> teile = e->mimeData()->data(MimeTyp).split(' ');
  if (!ziel.isValid() || teile.size() != 2) {
    e->ignore();
    return;
  }
  // The view moves nothing itself: the window rebuilds the list from the plan.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  // The callback rebuilds the table, which makes ziel stale; its row and column are therefore read
  // as arguments, and nothing may use it after the call.
  if (OnDrop) OnDrop(teile[0].toInt(), teile[1].toInt(), ziel.row(), ziel.column());
}

bool TBloeckeMatrixGrid::SelectCell(int col, int row) {
  // The listeners read Col() and Row(), which still hold the old cell at this point. The zero
  // timer delays the notice until control returns to the event loop, and with this as context it
  // is dropped if the grid is destroyed first.
  const bool ok = TPlusDrawGrid::SelectCell(col, row);
  // The grid moves its cursor after asking.
  if (ok && OnCursorMoved) QTimer::singleShot(0, this, [this] { OnCursorMoved(); });
  return ok;
}

void TBloeckeMatrixGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  // The cell is found by testing the rectangles one by one. A double click outside the cells ends
  // without a callback.
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c)
      if (CellRect(c, r).contains(p)) {
        if (OnDoubleClick) OnDoubleClick(c, r);
        return;
      }
}

// ---- TBloeckeFenster

TBloeckeFenster* BloeckeFenster() { return bloeckeInstanz(); }

TBloeckeFenster::TBloeckeFenster(TKursplanHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName("BloeckeFenster");
  setWindowTitle("Blöcke");
  ui::setHelpContext(this, 90400);
  host_.SetView(kvBloecke, this);
  for (TKursViewArt art : {kvStammdaten, kvKurse, kvSchueler}) host_.ShowEditMenu(art, false);
  host_.ShowEditMenu(kvBloecke, true);
  // Pages and popup must both exist before UpdateCommands, which dereferences the popup actions
  // and reads the selection of the current page.
  buildPages();
  buildPopup();
  PageControl->setCurrentWidget(tshListe);
  FillListe();
  UpdateCommands();
  UpdateInfo();
  host_.CloseWelcome();
  // The one open instance only once it is whole: a construction that throws leaves none.
  bloeckeInstanz() = this;
}

TBloeckeFenster::~TBloeckeFenster() {
  host_.ShowEditMenu(kvBloecke, false);
  // Another window may have taken the place in the host by now; only an entry that still points
  // here is cleared. The same holds for the instance pointer, which is also unset if this window
  // was never finished.
  if (host_.View(kvBloecke) == this) host_.SetView(kvBloecke, nullptr);
  if (bloeckeInstanz() == this) bloeckeInstanz() = nullptr;
}

void TBloeckeFenster::buildPages() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  layout->addWidget(PageControl);

  // Creates a page with its layout and its label for the empty case. Page and label go out through
  // the references, and the caller adds the label to the layout beside the grid, since one of the
  // two is hidden at a time.
  auto seite = [this](const char* name, QWidget*& page, QLabel*& leer) {
    page = new QWidget(PageControl);
    page->setObjectName(name);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    leer = new QLabel(QString::fromUtf8(KeineBloeckeText), page);
    leer->setAlignment(Qt::AlignCenter);
    return l;
  };
  // The format stays with the label: UpdateInfo later passes just the values through
  // FormatCaption, and an empty text blanks the line.
  auto info = [](QWidget* page, const char* name, const char* format) {
    auto* label = new TPlusLabel(page);
    label->setObjectName(name);
    label->SetDisplayFormat(QString::fromUtf8(format));
    label->setText({});
    return label;
  };

  QVBoxLayout* liste = seite("tshListe", tshListe, lblListeLeer);
  lblListeLeer->setObjectName("lblListeLeer");
  grdListe = new TBloeckeListe(tshListe);
  grdListe->setObjectName("grdListe");
  grdListe->verticalHeader()->hide();
  grdListe->verticalHeader()->setDefaultSectionSize(20);
  grdListe->horizontalHeader()->setSectionsMovable(false);
  grdListe->setSortingEnabled(false);
  grdListe->setItemDelegate(new BloeckeListeDelegate(
      [this](QPainter& p, const QStyleOptionViewItem& o, const QModelIndex& index) {
        TVeranstaltung* kurs = listeKurs(index.row(), index.column());
        TBlock* block = GetBlock(index.row());
        // Cells of the fixed columns and those past a block's last course have no course; false
        // leaves them to the standard painting.
        if (!kurs || !block || !klasse_) return false;
        const bool selected = o.state & QStyle::State_Selected;
        p.save();
        p.fillRect(o.rect, selected ? o.palette.highlight() : o.palette.base());
        QColor farbe = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const TOptLokal& opt = host_.Optionen();
        if (!selected && !IsKursDesJahrgangs(*kurs, *klasse_))
          farbe = toQColor(opt.JahrgangsuebergreifendeBlockungen.Farbe, o.palette);
        // Tested last, so a corresponding course keeps this colour even when it belongs to another
        // year group. A selected cell takes neither colour, as it must stay readable on the
        // highlight.
        if (!selected && IsKorrespondierend(*kurs)) farbe = toQColor(opt.StundenplanKorrespondierend, o.palette);
        const QFont font = ListenFont(*kurs, o.font);
        QRect r = o.rect.adjusted(2, 0, 0, 0);
        const int bild = BlockKonfliktBild(*kurs, *block);
        if (bild >= 0) {
          const QPixmap& pm = bloeckeBilder()[bild];
          p.drawPixmap(r.left(), r.top() + (r.height() - pm.height()) / 2, pm);
        }
        // The text moves past the 12-pixel image and a gap of 2 whether or not an image was drawn,
        // so the names line up: a cell starting at x 100 has its image at 102 and its text at 116.
        r.setLeft(r.left() + 12 + 2);
        p.setFont(font);
        p.setPen(farbe);
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, o.text);
        p.restore();
        return true;
      },
      grdListe));
  grdListe->OnDrop = [this](int fr, int fc, int tr, int tc) { ListeDrop(fr, fc, tr, tc); };
  // Filling the table moves the current cell as well. The flag keeps those signals from running
  // selectionChanged on half-built data.
  connect(grdListe, &QTableWidget::currentCellChanged, this, [this] {
    if (!fuellen_) selectionChanged();
  });
  connect(grdListe, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { ListeDoppelklick(r, c); });
  liste->addWidget(grdListe, 1);
  liste->addWidget(lblListeLeer, 1);
  lblListeInfo1 = info(tshListe, "lblListeInfo1", msg::LehrerUndDauer);
  lblListeInfo2 = info(tshListe, "lblListeInfo2", "Kurs aus Jahrgang: \"%s\" ");
  lblListeInfo2->hide();
  liste->addWidget(lblListeInfo1);
  liste->addWidget(lblListeInfo2);
  PageControl->addTab(tshListe, "Liste");

  QVBoxLayout* matrix = seite("tshMatrix", tshMatrix, lblMatrixLeer);
  lblMatrixLeer->setObjectName("lblMatrixLeer");
  grdMatrix = new TBloeckeMatrixGrid(tshMatrix);
  grdMatrix->setObjectName("grdMatrix");
  grdMatrix->SetDefaultColWidth(60);
  grdMatrix->SetDefaultRowHeight(18);
  grdMatrix->SetImageList(bloeckeBilder());
  grdMatrix->SetOptions(Opt(xgoColLines) | Opt(xgoRowLines) | Opt(xgoColSizing) | Opt(xgoThumbTracking));
  grdMatrix->OnGetCellContent = [this](TPlusDrawGrid&, int c, int r, QString& text, int& bild) {
    matrixZelle(c, r, text, bild);
  };
  grdMatrix->OnGetCellMode = [](TPlusDrawGrid&, int, int, TCellMode& mode) { mode = cmSelectable; };
  grdMatrix->OnGetCellLookAndFeel = [this](TPlusDrawGrid&, int c, int r, TCellLookAndFeel& look) {
    // The fixed columns keep the grid's own look; the settings below are for block columns.
    if (c < ErsteBlockSpalte()) return;
    look.Alignment = 2;
    // The clash mark stands beside the student count, as on the list page, not over it.
    look.ImageAlignment = 0;
    TVeranstaltung* kurs = matrixKurs(r);
    TBlock* block = matrixBlock(c);
    // Marks the block the course now stands in. In the header row matrixKurs gives null, so no
    // colour is set there.
    if (kurs && block && kurs->GetBlock() == block) look.Color = host_.Optionen().FarbeBlockungsmatrix;
  };
  grdMatrix->OnCursorMoved = [this] { selectionChanged(); };
  grdMatrix->OnDoubleClick = [this](int c, int r) { MatrixDoppelklick(c, r); };
  matrix->addWidget(grdMatrix, 1);
  matrix->addWidget(lblMatrixLeer, 1);
  lblMatrixInfo = info(tshMatrix, "lblMatrixInfo", msg::LehrerUndDauer);
  matrix->addWidget(lblMatrixInfo);
  PageControl->addTab(tshMatrix, "Matrix");
  // Stays hidden until BuildMatrix finds something to show. SelectedBlock and SelectedKurs take a
  // hidden matrix as having no selection.
  grdMatrix->hide();

  // Connected after both addTab calls, because adding the first tab already emits currentChanged.
  // Aktualisieren would then reach UpdateCommands before the popup actions exist.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { Aktualisieren(); });
}

QAction* TBloeckeFenster::Popup(const std::string& name) const {
  auto it = popup_.find(name);
  return it == popup_.end() ? nullptr : it->second;
}

void TBloeckeFenster::buildPopup() {
  using T = TBloeckeFenster;
  // The first string of an entry is the key under which UpdateCommands finds the action. A renamed
  // key has to change in its table too, since the result of Popup is used there without a null
  // check.
  PopupMenu = BuildViewPopup<T>(*this, {
      {"Setzen", "&Kursblockung setzen", "Ins", &T::ZuordnungSetzen},
      {"Loeschen", "K&ursblockung löschen", "Ctrl+Del", &T::ZuordnungLoeschen},
      {"KursVerteilung", "Kur&s-Verteilung löschen", "Alt+Del", &T::KursVerteilungLoeschen},
      {"-", "", "", nullptr},
      {"Kurseigenschaften", "Kur&seigenschaften...", "", &T::KursEigenschaften},
      {"Erstellen", "Blöcke &erstellen...", "", &T::BloeckeErstellen},
      {"-", "", "", nullptr},
      {"Aufloesen", "Block l&öschen", "", &T::BlockAufloesen},
      {"BlockVerteilung", "Block-&Verteilung löschen", "", &T::BlockVerteilungLoeschen},
      {"-", "", "", nullptr},
      {"Schueler", "S&chüler anzeigen", "Ctrl+C", &T::SchuelerAnzeigen},
  }, popup_);
  AttachViewPopup(*grdListe, *PopupMenu);
  AttachViewPopup(*grdMatrix, *PopupMenu);
}

bool TBloeckeFenster::IsKorrespondierend(TVeranstaltung& kurs) const {
  TVeranstaltung* gewaehlt = SelectedKurs();
  // The selected course matches itself, so it is drawn bold along with the others of its subject
  // and kind.
  return gewaehlt && gewaehlt->GetFach() == kurs.GetFach() &&
         gewaehlt->GetUnterrichtsartCode() == kurs.GetUnterrichtsartCode();
}

QFont TBloeckeFenster::ListenFont(TVeranstaltung& kurs, const QFont& base) const {
  QFont font = base;
  if (klasse_ && !IsKursDesJahrgangs(kurs, *klasse_)) font = OptFont(host_.Optionen().JahrgangsuebergreifendeBlockungen, base);
  // Bold is set after the cross-year font has replaced the base, so a course of another year group
  // can show both marks.
  if (IsKorrespondierend(kurs)) font.setBold(true);
  return font;
}

TBlock* TBloeckeFenster::GetBlock(int i) const {
  return i >= 0 && i < int(bloecke_.size()) ? bloecke_[size_t(i)] : nullptr;
}

bool TBloeckeFenster::IsMatrixSeite() const { return PageControl->currentWidget() == tshMatrix; }

TVeranstaltung* TBloeckeFenster::listeKurs(int row, int col) const {
  // The rows have different lengths: in a list whose widest block has 4 courses, a block with 2
  // gives null for its last two course columns.
  const int i = col - ErsteKursSpalte();
  if (row < 0 || row >= int(listeKurse_.size()) || i < 0) return nullptr;
  const auto& kurse = listeKurse_[size_t(row)];
  return i < int(kurse.size()) ? kurse[size_t(i)] : nullptr;
}

TVeranstaltung* TBloeckeFenster::matrixKurs(int row) const {
  // Row 0 is the header, so row 1 is the first course and the last valid row equals the number of
  // courses.
  if (!matrix_ || row < 1 || row > int(matrix_->Kurse().size())) return nullptr;
  return matrix_->Kurse()[size_t(row - 1)];
}

TBlock* TBloeckeFenster::matrixBlock(int col) const {
  const int i = col - ErsteBlockSpalte();
  if (!matrix_ || i < 0 || i >= int(matrix_->Bloecke().size())) return nullptr;
  return matrix_->Bloecke()[size_t(i)];
}

TBlock* TBloeckeFenster::SelectedBlock() const {
  // isHidden asks for the grid's own state. isVisible would also be false while the window around
  // it is not yet shown, and the selection would seem empty.
  if (IsMatrixSeite()) return !grdMatrix->isHidden() ? matrixBlock(grdMatrix->Col()) : nullptr;
  return GetBlock(grdListe->currentRow());
}

TVeranstaltung* TBloeckeFenster::SelectedKurs() const {
  if (IsMatrixSeite()) return !grdMatrix->isHidden() ? matrixKurs(grdMatrix->Row()) : nullptr;
  return listeKurs(grdListe->currentRow(), grdListe->currentColumn());
}

void TBloeckeFenster::FillListe() {
  fuellen_ = true;
  // Must be read before bloecke_ is replaced, as the row number refers to the old list. The
  // pointer is afterwards only compared and not followed, because the block may no longer exist.
  TBlock* altBlock = GetBlock(grdListe->currentRow());
  const int altSpalte = grdListe->currentColumn();
  klasse_ = host_.Plandatei().GetPlan().GetJahrgang();
  bloecke_ = klasse_ ? BloeckeDesJahrgangs(*klasse_) : std::vector<TBlock*>{};
  listeKurse_.clear();
  size_t breite = 0;
  for (TBlock* b : bloecke_) {
    std::vector<TVeranstaltung*> kurse;
    for (int32_t i = 0; i < b->VeranstaltungCount(); ++i)
      if (TVeranstaltung* v = b->GetVeranstaltung(i)) kurse.push_back(v);
    // The block with the most courses sets the number of course columns; shorter rows are filled
    // up with empty cells.
    breite = std::max(breite, kurse.size());
    listeKurse_.push_back(std::move(kurse));
  }
  grdListe->clear();
  grdListe->setRowCount(int(bloecke_.size()));
  const auto& feste = BlockListeSpalten();
  const int ersterKurs = ErsteKursSpalte();
  grdListe->setColumnCount(ersterKurs + int(breite));
  QStringList titel;
  for (const auto& s : feste) titel << QString::fromUtf8(s.Caption);
  for (size_t j = 1; j <= breite; ++j) titel << QString::number(j);
  grdListe->setHorizontalHeaderLabels(titel);
  for (int c = 0; c < ersterKurs; ++c)
    if (feste[size_t(c)].Breite > 0) grdListe->setColumnWidth(c, feste[size_t(c)].Breite);
  for (int c = ersterKurs; c < grdListe->columnCount(); ++c) grdListe->setColumnWidth(c, 80);
  for (int r = 0; r < int(bloecke_.size()); ++r) {
    for (int c = 0; c < ersterKurs; ++c) {
      auto* zelle = new QTableWidgetItem(q(feste[size_t(c)].Wert(*bloecke_[size_t(r)])));
      zelle->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grdListe->setItem(r, c, zelle);
    }
    for (int c = ersterKurs; c < grdListe->columnCount(); ++c) {
      TVeranstaltung* v = listeKurs(r, c);
      auto* item = new QTableWidgetItem(v ? q(BlockListenText(*v)) : QString());
      // Empty cells can be selected and take drops, but only a cell with a course can start a
      // drag.
      item->setFlags(v ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                       : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grdListe->setItem(r, c, item);
    }
  }
  const bool leer = bloecke_.empty();
  grdListe->setVisible(!leer);
  lblListeLeer->setVisible(leer);
  auto it = std::find(bloecke_.begin(), bloecke_.end(), altBlock);
  if (!leer) {
    const int r = it != bloecke_.end() ? int(it - bloecke_.begin()) : 0;
    // A block that is still listed keeps the selection even if its row changed; otherwise row 0 is
    // taken. The column is pulled into range: column 6 in a list now 5 columns wide becomes 4, and
    // -1 for no old selection becomes 0.
    grdListe->setCurrentCell(r, std::clamp(altSpalte, 0, grdListe->columnCount() - 1));
  }
  // The selection was set without selectionChanged, so callers have to bring the info lines and
  // commands up to date themselves.
  fuellen_ = false;
}

void TBloeckeFenster::BuildMatrix() {
  BusyScope busy;
  klasse_ = host_.Plandatei().GetPlan().GetJahrgang();
  if (!klasse_) {
    matrix_.reset();
    bloecke_.clear();
  } else {
    // This vector is shared with the list page. Switching back to the list runs Aktualisieren,
    // which fills it and the list rows anew.
    bloecke_ = BloeckeDesJahrgangs(*klasse_);
    matrix_ = std::make_unique<TBlockMatrix>(*klasse_);
    matrix_->Build();
  }
  // Runs parallel to the matrix's courses, so grid row r finds its count at r-1. Counting once
  // here spares a count for each painted cell, but the vector has to be rebuilt together with the
  // matrix.
  matrixAnzahl_.clear();
  if (matrix_)
    for (TVeranstaltung* v : matrix_->Kurse()) matrixAnzahl_.push_back(v->CountKurswahlen());
  // With no blocks or no courses there is nothing to cross, and the label takes the grid's place.
  const bool zeigen = matrix_ && !matrix_->Bloecke().empty() && !matrix_->Kurse().empty();
  if (zeigen) {
    const int ersterBlock = ErsteBlockSpalte();
    grdMatrix->SetColCount(int(matrix_->Bloecke().size()) + ersterBlock);
    grdMatrix->SetRowCount(int(matrix_->Kurse().size()) + 1);
    grdMatrix->SetFixedCols(ersterBlock);
    grdMatrix->SetFixedRows(1);
    for (int c = 0; c < ersterBlock; ++c)
      if (const int breite = BlockMatrixSpalten()[size_t(c)].Breite; breite > 0) grdMatrix->SetColWidths(c, breite);
    // After a change of year group the cursor may lie beyond a smaller grid or in a fixed column;
    // it then goes to the first block cell.
    if (grdMatrix->Col() < ersterBlock || grdMatrix->Col() >= grdMatrix->ColCount() ||
        grdMatrix->Row() >= grdMatrix->RowCount())
      grdMatrix->FocusCell(ersterBlock, 1);
  }
  grdMatrix->setVisible(zeigen);
  lblMatrixLeer->setVisible(!zeigen);
  grdMatrix->viewport()->update();
}

void TBloeckeFenster::UpdateMatrixSpalte(int column) {
  if (!matrix_) return;
  matrix_->UpdateMatrixSpalte(column);
  grdMatrix->viewport()->update();
}

void TBloeckeFenster::matrixZelle(int c, int r, QString& text, int& bild) const {
  bild = -1;
  text.clear();
  // The grid can ask for cells after DropPlan too; text and image have been reset above, so such
  // cells come out blank.
  if (!matrix_ || !klasse_) return;
  const auto& feste = BlockMatrixSpalten();
  const bool fest = c >= 0 && c < int(feste.size());
  if (r == 0) {
    if (fest) text = QString::fromUtf8(feste[size_t(c)].Caption);
    else if (TBlock* b = matrixBlock(c)) text = q(b->GetName());
    return;
  }
  TVeranstaltung* kurs = matrixKurs(r);
  if (!kurs) return;
  if (fest) text = q(feste[size_t(c)].Wert(TBlockMatrixZeile{*kurs, *klasse_}));
  else if (TBlock* b = matrixBlock(c)) {
    // The code takes grid coordinates, fixed columns and header row included, and picks the image.
    // It is shown for each block of the row, while the student count appears only in the block
    // that holds the course.
    bild = matrix_->Code(c, r);
    if (kurs->GetBlock() == b) text = q(zeitlib::IntToStrOhneNull(matrixAnzahl_[size_t(r - 1)]));
  }
}

void TBloeckeFenster::Aktualisieren() {
  // Only the page on show is rebuilt. The other one may be out of date meanwhile, and the tab
  // change brings it up to date through this same method.
  if (IsMatrixSeite()) {
    BuildMatrix();
  } else {
    FillListe();
  }
  UpdateCommands();
  UpdateInfo();
}

void TBloeckeFenster::UpdateInfo() {
  TVeranstaltung* kurs = SelectedKurs();
  TPlusLabel* info = IsMatrixSeite() ? lblMatrixInfo : lblListeInfo1;
  if (kurs) {
    info->FormatCaption(kurs->GetLehrerKuerzel(),
                        zeitlib::DauerToStr(kurs->Eigenschaft(), kurs->GetWochenDauerRec(), false));
  } else {
    info->setText({});
  }
  // The second line exists on the list page alone and appears just for a course of another year
  // group; in the other cases it is hidden again.
  const bool fremd = !IsMatrixSeite() && kurs && klasse_ && !IsKursDesJahrgangs(*kurs, *klasse_);
  if (fremd) lblListeInfo2->FormatCaption(kurs->GetKlassenText());
  lblListeInfo2->setVisible(fremd);
}

void TBloeckeFenster::UpdateCommands() {
  TVeranstaltung* kurs = SelectedKurs();
  TBlock* block = SelectedBlock();
  const bool matrix = IsMatrixSeite();
  const bool setzen = matrix && kurs && block && klasse_ && KannBlockungSetzen(*kurs, *block, *klasse_);
  // In the matrix a course may stand in no block, so there must be one to remove. The list shows
  // courses only within their block, so a selected course is enough.
  const bool loeschen = matrix ? kurs && kurs->GetBlock() : kurs != nullptr;
  // One row sets the popup action and the host's command together, so menu and command cannot
  // differ. The popup keys must exist in buildPopup; the export has no popup entry and carries
  // null.
  const struct { const char* popup; const char* befehl; bool on; } zustand[] = {
      {"Setzen", "cmdBloeckeSetzen", setzen},
      {"Loeschen", "cmdBloeckeLoeschen", loeschen},
      {"KursVerteilung", "cmdBloeckeKursVerteilungLoeschen", kurs != nullptr},
      {"Aufloesen", "cmdBloeckeBloeckeLoeschen", block != nullptr},
      {"BlockVerteilung", "cmdBloeckeVerteilungLoeschen", block != nullptr},
      {"Schueler", "cmdBloeckeSchueler", true},
      {"Kurseigenschaften", "cmdBloeckeKurseigenschaften", kurs != nullptr},
      {"Erstellen", "cmdBloeckeErstellen", klasse_ != nullptr},
      {nullptr, "cmdBloeckeExportieren", true},
  };
  for (const auto& z : zustand) {
    if (z.popup) Popup(z.popup)->setEnabled(z.on);
    host_.EnableBefehl(z.befehl, z.on);
  }
  // Setting needs a cell that names both a course and a block, which the list page does not offer.
  Popup("Setzen")->setVisible(matrix);
}

void TBloeckeFenster::selectionChanged() {
  UpdateInfo();
  UpdateCommands();
  // Which courses count as corresponding depends on the selection, so the list is repainted whole.
  // The matrix colours do not depend on it.
  if (!IsMatrixSeite()) grdListe->viewport()->update();
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetElement(SelectedKurs());
}

void TBloeckeFenster::modified() {
  // Sent with this window as sender, which PlanGeaendert uses to skip the notice. Callers
  // therefore refresh the page before they come here, and the commands and info lines below read
  // fresh data.
  host_.PlanModified(this);
  UpdateCommands();
  UpdateInfo();
}

bool TBloeckeFenster::fragen(const char* vorlage, const std::string& name) const {
  return bloeckeFrage(FormatTemplate(vorlage, name));
}

// Commands.

void TBloeckeFenster::setzen(TVeranstaltung& kurs, TBlock& block) {
  BusyScope busy;
  // Read before SetBlock replaces it. In a move from block A to block B these two columns are
  // recomputed in place of a full rebuild.
  TBlock* alt = kurs.GetBlock();
  kurs.SetBlock(&block);
  // The old block's column may not be the one the user came from.
  if (matrix_) {
    UpdateMatrixSpalte(matrix_->SpalteVonBlock(alt));
    UpdateMatrixSpalte(matrix_->SpalteVonBlock(&block));
  }
  modified();
}

void TBloeckeFenster::ZuordnungSetzen() {
  if (!IsMatrixSeite() || !klasse_) return;
  TVeranstaltung* kurs = SelectedKurs();
  TBlock* block = SelectedBlock();
  // Checked again although UpdateCommands disables the command, so a call that comes another way
  // cannot set an inadmissible block.
  if (kurs && block && KannBlockungSetzen(*kurs, *block, *klasse_)) setzen(*kurs, *block);
}

void TBloeckeFenster::ZuordnungLoeschen() {
  TVeranstaltung* kurs = SelectedKurs();
  if (!kurs || !kurs->GetBlock()) return;
  TBlock* alt = kurs->GetBlock();
  kurs->SetBlock(nullptr);
  if (IsMatrixSeite()) {
    if (matrix_) UpdateMatrixSpalte(matrix_->SpalteVonBlock(alt));
  } else {
    // The course leaves its row, so the list is filled anew; in the matrix it keeps its row and
    // one column is enough.
    FillListe();
  }
  modified();
}

void TBloeckeFenster::KursVerteilungLoeschen() {
  TVeranstaltung* kurs = SelectedKurs();
  if (!kurs) return;
  // Asked before anything is changed, so a No leaves the plan as it was and sends no notice.
  if (!fragen("Wollen Sie die Schüler-Verteilung für den Kurs \"%s\" wirklich löschen?", kurs->GetKursKuerzel()))
    return;
  KursWahlenLoeschen(host_.Plandatei().GetPlan(), *kurs);
  Aktualisieren();
  modified();
}

void TBloeckeFenster::BlockVerteilungLoeschen() {
  TBlock* block = SelectedBlock();
  if (!block) return;
  if (!fragen("Wollen Sie die Schüler-Verteilung für alle Kurse des Blocks \"%s\" wirklich löschen?", block->GetName()))
    return;
  Plan& plan = host_.Plandatei().GetPlan();
  for (int32_t i = 0; i < block->VeranstaltungCount(); ++i)
    if (TVeranstaltung* v = block->GetVeranstaltung(i)) KursWahlenLoeschen(plan, *v);
  Aktualisieren();
  modified();
}

void TBloeckeFenster::BlockAufloesen() {
  TBlock* block = SelectedBlock();
  if (!block) return;
  if (!fragen("Wollen Sie den Block \"%s\" wirklich auflösen?", block->GetName())) return;
  // The courses are taken out of the block, while the block object itself is not deleted here.
  block->ClearVeranstaltungen();
  Aktualisieren();
  modified();
}

void TBloeckeFenster::Exportieren() { ExportCxGrid(*grdListe); }

void TBloeckeFenster::SchuelerAnzeigen() {
  if (TArbeitsfenster* a = Arbeitsfenster()) {
    a->SetAnsicht(aaBloecke);
    a->ShowSeite(asSchueler);
    a->SetElement(SelectedKurs());
  }
}

// Mouse.

void TBloeckeFenster::MatrixDoppelklick(int col, int row) {
  TVeranstaltung* kurs = matrixKurs(row);
  TBlock* block = matrixBlock(col);
  if (!kurs || !block || !klasse_) return;
  // A double click on the course's own block opens its properties; on another block it moves the
  // course there if that is admissible, and otherwise does nothing.
  if (kurs->GetBlock() == block) {
    KursEigenschaften();
    return;
  }
  if (KannBlockungSetzen(*kurs, *block, *klasse_)) {
    // The cursor is set first, because setzen ends in UpdateCommands and UpdateInfo, which read
    // the selected cell.
    grdMatrix->FocusCell(col, row);
    setzen(*kurs, *block);
  }
}

void TBloeckeFenster::ListeDoppelklick(int row, int col) {
  if (listeKurs(row, col)) KursEigenschaften();
}

void TBloeckeFenster::KursEigenschaften() {
  TVeranstaltung* kurs = SelectedKurs();
  const TOptLokal& opt = host_.Optionen();
  // A false result ends the command without a rebuild or a notice.
  if (!kurs || !ShowKurseigenschaften(*kurs, {opt.Terminbloecke, opt.TerminblockSize}, this)) return;
  Aktualisieren();
  modified();
}

void TBloeckeFenster::BloeckeErstellen() {
  if (!klasse_ || !ShowBloeckeErstellen(*klasse_, this)) return;
  Aktualisieren();
  modified();
}

void TBloeckeFenster::ListeDrop(int fromRow, int fromCol, int toRow, int toCol) {
  // Fetched from the old rows before FillListe below replaces them; afterwards the source
  // coordinates may name a different course.
  TVeranstaltung* kurs = listeKurs(fromRow, fromCol);
  TBlock* ziel = GetBlock(toRow);
  if (!kurs || !ziel) return;
  // The place counts from the first course column, so a drop on that column means place 0.
  KursVerschieben(*kurs, *ziel, toCol - ErsteKursSpalte());
  FillListe();
  const int platz = ziel->IndexOfVeranstaltung(kurs);
  // Keeps the cell change from running selectionChanged at once. It runs a single time at the end,
  // after the host has heard of the change.
  fuellen_ = true;
  grdListe->setCurrentCell(toRow, platz + 1);
  fuellen_ = false;
  modified();
  selectionChanged();
}

// Notices.

void TBloeckeFenster::PlanGeaendert(QObject* sender) {
  // The command that sent the notice has refreshed this window already; a second rebuild would be
  // wasted work.
  if (sender == this) return;
  Aktualisieren();
}

void TBloeckeFenster::AuswahlGeaendert(QObject*) { Aktualisieren(); }

void TBloeckeFenster::DropPlan() {
  // Emptying the table moves the current cell, and the handler would look up courses of the plan
  // being dropped. With the vectors and matrix_ empty and klasse_ null, the lookups then give null
  // until the next refill.
  fuellen_ = true;
  grdListe->clear();
  grdListe->setRowCount(0);
  fuellen_ = false;
  listeKurse_.clear();
  bloecke_.clear();
  matrix_.reset();
  matrixAnzahl_.clear();
  klasse_ = nullptr;
}

void ShowBloeckeFenster(TKursplanHost& host, QWidget* container) {
  // At most one window of this kind is open; a second request leaves it as it is.
  if (BloeckeFenster()) return;
  ShowKursView(host, container, aaBloecke, [&host](QWidget* panel) { return new TBloeckeFenster(host, panel); });
}

void RegisterBloeckeBefehle(const std::function<void(const char*, std::function<void()>)>& reg,
                            TKursplanHost& host, QWidget* container) {
  // The accessor is handed over as a function and not its present result, because the window may
  // be opened, closed and opened again after the commands are registered. The names must match
  // those in UpdateCommands, or enabling would miss its command.
  RegisterViewBefehle<TBloeckeFenster>(reg, &BloeckeFenster, {
      {"cmdBloeckeSetzen", &TBloeckeFenster::ZuordnungSetzen},
      {"cmdBloeckeLoeschen", &TBloeckeFenster::ZuordnungLoeschen},
      {"cmdBloeckeKursVerteilungLoeschen", &TBloeckeFenster::KursVerteilungLoeschen},
      {"cmdBloeckeBloeckeLoeschen", &TBloeckeFenster::BlockAufloesen},
      {"cmdBloeckeVerteilungLoeschen", &TBloeckeFenster::BlockVerteilungLoeschen},
      {"cmdBloeckeSchueler", &TBloeckeFenster::SchuelerAnzeigen},
      {"cmdBloeckeKurseigenschaften", &TBloeckeFenster::KursEigenschaften},
      {"cmdBloeckeErstellen", &TBloeckeFenster::BloeckeErstellen},
      {"cmdBloeckeExportieren", &TBloeckeFenster::Exportieren},
  });
  // The host is captured by reference and the container as a pointer, so both must live as long as
  // the registered command.
  reg("cmdAnsichtBloecke", [&host, container] { ShowBloeckeFenster(host, container); });
}

}  // namespace tessera
