/*
 * Lets a user choose one student's subjects by moving rows between an available list and one or
 * two chosen lists. The tables themselves hold the working state: fill loads them from the
 * student, DropRows changes them for arrow buttons and mouse drops alike, and Zeilen reads them
 * back as row data for checking, reordering and saving. The student is written only by
 * SaveKurswahlen, which ShowSchuelerFachwahl calls once the dialog is accepted. While filling_ is
 * set, cell changes made by the code itself do not trigger Pruefen. A second dialog picks a
 * subject combination that replaces the content of all three tables.
 */
#include "courseplanning/ui/dialogschuelerfachwahl.h"

#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "courseplanning/meldungen.h"
#include "courseplanning/ui/dialogfachwahl.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltentabelle.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using S = TFachwahlSpalte;
// Both roles sit on the item of the subject column: the first holds the TFach pointer, the second
// the row's EigeneMerkmale text, which Zeilen takes from there rather than from a visible cell.
constexpr int RolleFach = Qt::UserRole, RolleEigene = Qt::UserRole + 1;

// Packs a pointer as void* so that a QVariant can carry it without a registered metatype. wahlAus
// must be called with the same T, because the way back is a plain static_cast that checks nothing.
template <class T>
QVariant wahlZeiger(T* p) {
  return QVariant::fromValue<void*>(const_cast<void*>(static_cast<const void*>(p)));
}
template <class T>
T* wahlAus(const QVariant& v) {
  return static_cast<T*>(v.value<void*>());
}

// Sets up an empty table whose columns follow the column description, so cell positions must be
// looked up through Spalte and not written as fixed numbers. A Breite of 0 or less keeps Qt's
// default width.
template <class Zeile>
QTableWidget* wahlTabelle(const QString& name, const TSpalten<S, Zeile>& spalten, QWidget* parent) {
  auto* t = new QTableWidget(0, int(spalten.size()), parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels(SpaltenTitel(spalten));
  for (size_t c = 0; c < spalten.size(); ++c)
    if (spalten[c].Breite > 0) t->setColumnWidth(int(c), spalten[c].Breite);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::ExtendedSelection);
  t->setDragEnabled(true);
  t->setAcceptDrops(true);
  t->viewport()->setAcceptDrops(true);
  t->setDragDropMode(QAbstractItemView::DragDrop);
  t->setDropIndicatorShown(true);
  t->verticalHeader()->hide();
  // Row height follows the font with 8 pixels of slack, which leaves room for the combo boxes
  // placed in the cells.
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

// Index 0 is the empty entry carrying a null pointer; the Delete key handling relies on that
// place. A null value finds index 0 by itself, and one missing from the directory gives -1, which
// max lifts to 0, so the box then shows empty.
QComboBox* wahlAuswahl(const TSchluesselVerzeichnis& dir, TSchluesselEintrag* wert, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItem(QString(), wahlZeiger<TSchluesselEintrag>(nullptr));
  for (TSchluesselEintrag* e : dir) box->addItem(q(GetSchluesselCode(e)), wahlZeiger(e));
  box->setCurrentIndex(std::max(0, box->findData(wahlZeiger(wert))));
  return box;
}

// Null stands both for a cell without a combo box and for the empty entry.
TSchluesselEintrag* wahlWertOf(QTableWidget* t, int row, int column) {
  auto* box = qobject_cast<QComboBox*>(t->cellWidget(row, column));
  return box ? wahlAus<TSchluesselEintrag>(box->currentData()) : nullptr;
}

}  // namespace

// Builds the widgets first and fills them last. klasse_ must be declared before modus_ in the
// class, since modus_ is computed from it; without a year the mode is 0, which gives a single
// chosen list.
TSchuelerFachwahlDialog::TSchuelerFachwahlDialog(TKursplanHost& host, TSchueler& schueler, QWidget* parent)
    : QDialog(parent),
      host_(host),
      schueler_(schueler),
      klasse_(host.Plandatei().GetPlan().GetJahrgang()),
      modus_(klasse_ ? klasse_->Kursmodus : 0),
      merkmaleReadOnly_(host.Plandatei().GetPlan().Eigenschaft().KursMerkmalUebernehmen) {
  ui::setHelpContext(this, 90210);
  setObjectName("SchuelerFachwahlDialog");
  setWindowTitle(q(FormatTemplate(msg::FachwahlFuer, schueler.GetName())));
  grdLK = wahlTabelle("grdLK", GewaehlteFachSpalten(), this);
  grdGK = wahlTabelle("grdGK", GewaehlteFachSpalten(), this);
  grdFaecher = wahlTabelle("grdFaecher", VerfuegbareFachSpalten(), this);
  // Hidden columns still get their combo boxes in insertRow, and Zeilen still reads them, so a
  // value the user cannot see is kept when the rows are saved.
  for (QTableWidget* t : {grdLK, grdGK}) t->setColumnHidden(Spalte(gGK, S::Schwerpunkt), true);
  grdLK->setColumnHidden(Spalte(gLK, S::Unterrichtsart), true);
  // In mode 2 neither chosen grid shows the lesson kind; in the other modes the one remaining grid
  // does.
  grdGK->setColumnHidden(Spalte(gGK, S::Unterrichtsart), modus_ == 2);
  // The filter goes on the viewports because drag and drop events arrive there and not at the
  // table. All three grids must exist by now, as eventFilter dereferences each of them.
  for (QTableWidget* t : {grdLK, grdGK, grdFaecher}) t->viewport()->installEventFilter(this);

  auto pfeil = [this](const char* name, const char* text, const char* hint) {
    return FachPfeil(this, name, text, hint);
  };
  btnLKEinfuegen = pfeil("btnLKEinfuegen", "<", msg::FaecherEinfuegen);
  btnLKEntfernen = pfeil("btnLKEntfernen", ">", msg::FaecherEntfernen);
  btnGKEinfuegen = pfeil("btnGKEinfuegen", "<", msg::FaecherEinfuegen);
  btnGKEntfernen = pfeil("btnGKEntfernen", ">", msg::FaecherEntfernen);

  // Stacks caption, table and count label. The count label is returned through the reference; the
  // caption label is handed out only if a target is passed, which only the basic list does.
  auto panel = [this](const QString& caption, QTableWidget* t, QLabel*& anzahl, QLabel** header) {
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* h = new QLabel(caption, w);
    if (header) *header = h;
    anzahl = new QLabel("Anzahl: 0", w);
    l->addWidget(h);
    l->addWidget(t, 1);
    l->addWidget(anzahl);
    return w;
  };
  pnlLK = panel("Gewählte Leistungsfächer", grdLK, lblAnzahlLK, nullptr);
  QWidget* pnlGK = panel(modus_ == 2 ? "Gewählte Grundfächer" : "Gewählte Fächer", grdGK, lblAnzahlGK, &lblGK);
  QWidget* pnlFaecher = panel("Verfügbare Fächer", grdFaecher, lblAnzahlFaecher, nullptr);

  auto* grids = new QGridLayout;
  grids->addWidget(pnlLK, 0, 0);
  grids->addWidget(pnlGK, 1, 0);
  const auto arrows = FachPfeilPaar;
  auto* lkArrows = arrows(btnLKEinfuegen, btnLKEntfernen);
  grids->addLayout(lkArrows, 0, 1);
  grids->addLayout(arrows(btnGKEinfuegen, btnGKEntfernen), 1, 1);
  // The available list spans both rows, so it stands beside the two chosen lists.
  grids->addWidget(pnlFaecher, 0, 2, 2, 1);
  grids->setColumnStretch(0, 3);
  grids->setColumnStretch(2, 2);

  lblBemerkung = new QLabel(this);
  lblBemerkung->setObjectName("lblBemerkung");
  lblBemerkung->setWordWrap(true);
  lblBemerkung->setMinimumHeight(36);
  QHBoxLayout* buttons = KnopfZeile(*this, btnOK, btnAbbrechen);
  btnFachkombinationen = Knopf(this, "&Fachkombinationen...", "btnFachkombinationen");
  buttons->insertWidget(0, btnFachkombinationen);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grids, 1);
  main->addWidget(lblBemerkung);
  main->addLayout(buttons);
  resize(760, 560);

  // Outside LK/GK mode there is one chosen list.
  if (modus_ != 2) {
    pnlLK->hide();
    btnLKEinfuegen->hide();
    btnLKEntfernen->hide();
  }
  connect(btnLKEinfuegen, &QPushButton::clicked, this, [this] { Einfuegen(gLK); });
  connect(btnLKEntfernen, &QPushButton::clicked, this, [this] { Entfernen(gLK); });
  connect(btnGKEinfuegen, &QPushButton::clicked, this, [this] { Einfuegen(gGK); });
  connect(btnGKEntfernen, &QPushButton::clicked, this, [this] { Entfernen(gGK); });
  connect(btnFachkombinationen, &QPushButton::clicked, this, [this] { FachkombinationenClick(); });
  // These connections follow only edits in the item cells; the combo boxes are connected one by
  // one in insertRow, as they come and go with their rows.
  for (QTableWidget* t : {grdLK, grdGK})
    connect(t, &QTableWidget::itemChanged, this, [this] {
      if (!filling_) Pruefen();
    });
  fill();
}

// Both chosen grids share one column layout, so gLK and gGK give the same index; only the
// available list has its own.
int TSchuelerFachwahlDialog::Spalte(Grid g, TFachwahlSpalte s) {
  return g == gFaecher ? SpaltenIndex(VerfuegbareFachSpalten(), s) : SpaltenIndex(GewaehlteFachSpalten(), s);
}

QTableWidget* TSchuelerFachwahlDialog::table(Grid g) const {
  return g == gLK ? grdLK : g == gGK ? grdGK : grdFaecher;
}

// Accepts a table or its viewport, because a drag's source is the table while the drop is seen on
// the viewport. Anything else counts as gFaecher, so callers must first make sure the object
// belongs to one of the grids.
TSchuelerFachwahlDialog::Grid TSchuelerFachwahlDialog::gridOf(const QObject* o) const {
  if (o == grdLK || o == grdLK->viewport()) return gLK;
  if (o == grdGK || o == grdGK->viewport()) return gGK;
  return gFaecher;
}

// Splits the plan's subjects: those the student has chosen go to the chosen lists, the rest to the
// available one. The check runs once at the end rather than for every cell set on the way.
void TSchuelerFachwahlDialog::fill() {
  filling_ = true;
  setRows(gLK, FachwahlZeilen(schueler_, modus_, true));
  setRows(gGK, FachwahlZeilen(schueler_, modus_, false));
  grdFaecher->setRowCount(0);
  for (TFach* f : host_.Plandatei().GetPlan().Faecher())
    if (!schueler_.Kurswahlen.FindByFach(f)) addFach(f, -1);
  filling_ = false;
  updateFooters();
  Pruefen();
}

void TSchuelerFachwahlDialog::setRows(Grid g, const std::vector<TFachwahlZeileDaten>& rows) {
  table(g)->setRowCount(0);
  for (const TFachwahlZeileDaten& z : rows) insertRow(g, -1, z);
}

// Writes one chosen row; a negative row or one past the end appends. Text cells come from the
// column description, the three key values get combo boxes.
void TSchuelerFachwahlDialog::insertRow(Grid g, int row, const TFachwahlZeileDaten& z) {
  QTableWidget* t = table(g);
  // The old value is restored at the end instead of false: within fill or SetFachkombination the
  // flag has to stay set for the rows that follow.
  const bool wasFilling = filling_;
  filling_ = true;
  if (row < 0 || row > t->rowCount()) row = t->rowCount();
  t->insertRow(row);
  const auto& spalten = GewaehlteFachSpalten();
  for (size_t c = 0; c < spalten.size(); ++c) {
    const auto& s = spalten[c];
    // A column without a Wert function gets no item. The subject, course number and remark columns
    // need one, since their items are dereferenced here or in Zeilen.
    if (!s.Wert) continue;
    auto* item = new QTableWidgetItem(q(s.Wert(z)));
    if (!s.Editierbar || (s.Id == S::Merkmale && merkmaleReadOnly_))
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    t->setItem(row, int(c), item);
  }
  QTableWidgetItem* fach = t->item(row, Spalte(g, S::Fach));
  fach->setData(RolleFach, wahlZeiger(z.Fach));
  fach->setData(RolleEigene, q(z.EigeneMerkmale));
  const TSchluessel& keys = host_.Plandatei().GetPlan().SchluesselVerzeichnisse();
  const std::pair<S, std::pair<const TSchluesselVerzeichnis*, TSchluesselEintrag*>> boxes[] = {
      {S::Unterrichtsart, {&keys.Unterrichtsarten(), z.Unterrichtsart}},
      {S::Fachstatus, {&keys.Fachstatus(), z.Fachstatus}},
      {S::Schwerpunkt, {&keys.Fachschwerpunkte(), z.Schwerpunkt}}};
  for (const auto& [spalte, b] : boxes) {
    QComboBox* box = wahlAuswahl(*b.first, b.second, t);
    // A focused combo box receives the key presses itself, so Delete is caught through the filter
    // and not in keyPressEvent.
    box->installEventFilter(this);
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      if (!filling_) Pruefen();
    });
    t->setCellWidget(row, Spalte(g, spalte), box);
  }
  filling_ = wasFilling;
}

// Appends for a negative row or one past the end, like insertRow. The cells must be set before the
// pointer is stored, because the subject item does not exist until then.
void TSchuelerFachwahlDialog::addFach(TFach* f, int row) {
  if (row < 0 || row > grdFaecher->rowCount()) row = grdFaecher->rowCount();
  grdFaecher->insertRow(row);
  SetzeTabellenZeile(*grdFaecher, row, VerfuegbareFachSpalten(), *f);
  grdFaecher->item(row, Spalte(gFaecher, S::Fach))->setData(RolleFach, wahlZeiger(f));
}

// Rebuilds the row data from the cells in table order. Rows of the available list carry nothing
// but their subject, so they come back as fresh rows for it.
std::vector<TFachwahlZeileDaten> TSchuelerFachwahlDialog::Zeilen(Grid g) const {
  std::vector<TFachwahlZeileDaten> out;
  QTableWidget* t = table(g);
  for (int r = 0; r < t->rowCount(); ++r) {
    TFachwahlZeileDaten z;
    z.Fach = wahlAus<TFach>(t->item(r, Spalte(g, S::Fach))->data(RolleFach));
    if (g == gFaecher) {
      z = NeueFachwahlZeile(z.Fach);
    } else {
      const QString nr = t->item(r, Spalte(g, S::KursNr))->text().trimmed();
      // An empty cell means no course number and becomes -1; " 12 " is trimmed and read as 12.
      z.Kursnummer = nr.isEmpty() ? -1 : zeitlib::StrToIntDefMinus1(nr.toStdString());
      z.Unterrichtsart = wahlWertOf(t, r, Spalte(g, S::Unterrichtsart));
      z.Fachstatus = wahlWertOf(t, r, Spalte(g, S::Fachstatus));
      z.Schwerpunkt = wahlWertOf(t, r, Spalte(g, S::Schwerpunkt));
      z.Merkmale = t->item(r, Spalte(g, S::Merkmale))->text().toStdString();
      z.EigeneMerkmale = t->item(r, Spalte(g, S::Fach))->data(RolleEigene).toString().toStdString();
    }
    out.push_back(std::move(z));
  }
  return out;
}

// Qt gives selected rows in no promised order. DropRows needs them ascending, so that it can walk
// them backwards when removing.
std::vector<int> TSchuelerFachwahlDialog::selectedRows(Grid g) const {
  std::vector<int> rows;
  for (const QModelIndex& i : table(g)->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Within one chosen grid only the current row moves and keeps all its values. Between grids the
// whole selection moves, and each subject starts with a fresh row, so course number, status and
// remarks of the old row are dropped.
void TSchuelerFachwahlDialog::DropRows(Grid von, Grid nach, int row) {
  QTableWidget* ziel = table(nach);
  if (row < 0 || row > ziel->rowCount()) row = ziel->rowCount();
  if (von == nach) {
    const int r = table(von)->currentRow();
    if (r < 0 || von == gFaecher) return;
    auto zeilen = Zeilen(von);
    // The source row is removed before the insert, so the last valid target is one lower. With 4
    // rows and a drop below the last, row is 4 and to becomes 3, which is the end of the 3 rows
    // left.
    const int to = std::min(row, ziel->rowCount() - 1);
    const TFachwahlZeileDaten z = zeilen[size_t(r)];
    ziel->removeRow(r);
    insertRow(nach, to, z);
  } else {
    const std::vector<int> rows = selectedRows(von);
    const auto zeilen = Zeilen(von);
    for (int r : rows) {
      // The rows were read before anything was changed, so the indices in rows still match zeilen.
      // The available list takes new subjects at its end, whatever the drop position.
      TFach* f = zeilen[size_t(r)].Fach;
      if (nach == gFaecher)
        addFach(f, -1);
      else
        insertRow(nach, row, NeueFachwahlZeile(f));
    }
    // Removal runs from the bottom up: taking out row 1 first would shift row 3 to 2 and the next
    // call would hit the wrong one.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) table(von)->removeRow(*it);
  }
  updateFooters();
  Pruefen();
}

void TSchuelerFachwahlDialog::updateFooters() {
  lblAnzahlLK->setText(QString(msg::AnzahlQt).arg(grdLK->rowCount()));
  lblAnzahlGK->setText(QString(msg::AnzahlQt).arg(grdGK->rowCount()));
  lblAnzahlFaecher->setText(QString(msg::AnzahlQt).arg(grdFaecher->rowCount()));
}

// Checks the rows as they stand in the tables, not the student's stored choices. Without a year
// there is nothing to check against and the remark stays as it is.
void TSchuelerFachwahlDialog::Pruefen() {
  if (!klasse_) return;
  lblBemerkung->setText(q(FachwahlPruefText(*klasse_, Zeilen(gLK), Zeilen(gGK))));
}

// Replaces all three lists by the combination's split. Nothing of the rows chosen before is kept,
// but the student stays untouched until SaveKurswahlen.
void TSchuelerFachwahlDialog::SetFachkombination(const TFachkombination& kombi) {
  std::vector<TFachwahlZeileDaten> lk, gk;
  FachkombinationZeilen(kombi, modus_, lk, gk);
  filling_ = true;
  setRows(gLK, lk);
  setRows(gGK, gk);
  grdFaecher->setRowCount(0);
  for (TFach* f : host_.Plandatei().GetPlan().Faecher())
    if (!kombi.HasFach(f)) addFach(f, -1);
  filling_ = false;
  updateFooters();
  Pruefen();
}

void TSchuelerFachwahlDialog::SaveKurswahlen() {
  // The namespace is needed: the member of the same name hides the free function.
  tessera::SaveKurswahlen(schueler_, modus_, merkmaleReadOnly_, Zeilen(gLK), Zeilen(gGK));
}

void TSchuelerFachwahlDialog::FachkombinationenClick() {
  TFachkombinationenDialog d(host_, this);
  if (ui::runModal(d) == QDialog::Accepted)
    if (TFachkombination* k = d.GetKombination()) SetFachkombination(*k);
}

// Serves two kinds of watched objects: the combo boxes in the cells, for Delete, and the three
// viewports, for dragging.
bool TSchuelerFachwahlDialog::eventFilter(QObject* watched, QEvent* e) {
  if (auto* box = qobject_cast<QComboBox*>(watched); box && e->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
      // Choosing the empty entry emits currentIndexChanged, which runs the check. Other keys
      // return false and reach the box as usual.
      box->setCurrentIndex(0);
      return true;
    }
    return false;
  }
  const bool viewport = watched == grdLK->viewport() || watched == grdGK->viewport() ||
                        watched == grdFaecher->viewport();
  if (!viewport) return QDialog::eventFilter(watched, e);
  if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
    // Drag enter and move events derive from QDropEvent, so one cast serves both. Drags from
    // outside the three grids are not accepted here.
    auto* d = static_cast<QDropEvent*>(e);
    QObject* source = d->source();
    if (source == grdLK || source == grdGK || source == grdFaecher) {
      d->acceptProposedAction();
      return true;
    }
  }
  if (e->type() == QEvent::Drop) {
    auto* d = static_cast<QDropEvent*>(e);
    QObject* source = d->source();
    if (source == grdLK || source == grdGK || source == grdFaecher) {
      QTableWidget* t = table(gridOf(watched));
      // rowAt gives -1 below the last row, which DropRows takes as the end.
      DropRows(gridOf(source), gridOf(watched), t->rowAt(int(d->position().y())));
      // DropRows has already removed the source rows. Reporting a move would make the source view
      // clear or remove its selected cells once more when the drag ends.
      d->setDropAction(Qt::IgnoreAction);
      d->accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TSchuelerFachwahlDialog::keyPressEvent(QKeyEvent* e) {
  // Delete clears the focused status, lesson-kind or focus-area cell.
  if (e->key() == Qt::Key_Delete)
    for (QTableWidget* t : {grdLK, grdGK})
      if (t->hasFocus())
        if (auto* box = qobject_cast<QComboBox*>(t->cellWidget(t->currentRow(), t->currentColumn()))) {
          box->setCurrentIndex(0);
          return;
        }
  QDialog::keyPressEvent(e);
}

// Returns true only if the choices were written to the student; on cancel the student is left as
// it was.
bool ShowSchuelerFachwahl(TKursplanHost& host, TSchueler& schueler, QWidget* parent) {
  TSchuelerFachwahlDialog dialog(host, schueler, parent);
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  dialog.SaveKurswahlen();
  return true;
}

// The list items hold plain pointers to the plan's combinations, so these must outlive the dialog.
TFachkombinationenDialog::TFachkombinationenDialog(TKursplanHost& host, QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 90211);
  setObjectName("FachkombinationenDialog");
  setWindowTitle("Fachkombination wählen");
  lbxKombinationen = new QListWidget(this);
  lbxKombinationen->setObjectName("lbxKombinationen");
  for (TFachkombination* k : host.Plandatei().GetPlan().Fachkombinationen()) {
    auto* item = new QListWidgetItem(q(k->GetName()), lbxKombinationen);
    item->setData(Qt::UserRole, wahlZeiger(k));
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbxKombinationen, 1);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(300, 320);
  // Comes after KnopfZeile, since btnOK is null until that call has set it.
  ListenAuswahl(*this, *lbxKombinationen, *btnOK);
}

// A list can have a current item that is not selected; that counts as no choice and gives null.
TFachkombination* TFachkombinationenDialog::GetKombination() const {
  QListWidgetItem* item = lbxKombinationen->currentItem();
  return item && item->isSelected() ? wahlAus<TFachkombination>(item->data(Qt::UserRole)) : nullptr;
}

}  // namespace tessera
