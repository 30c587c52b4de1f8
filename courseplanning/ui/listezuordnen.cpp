/*
 * Lets the user move entries between a chosen and an available list and put the chosen ones in
 * order. The texts are held once; two vectors of indexes into them say what each list shows, and
 * the widgets are refilled from those vectors. Buttons, double-clicks and drops all end in the
 * Verschieben overload that takes two lists, while the up and down buttons swap neighbours among
 * the chosen indexes. A widget's row is thus the position in its vector, so the widgets must not
 * be changed on their own.
 */
#include "courseplanning/ui/listezuordnen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QDropEvent>

#include <algorithm>

#include "courseplanning/kursdialoge.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"

namespace tessera {

TListeZuordnenDialog::TListeZuordnenDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ListeZuordnenDialog");
  auto* grid = new QGridLayout(this);
  lblGewaehlt = new QLabel(this);
  lblVerfuegbar = new QLabel(this);
  lstGewaehlt = new QListWidget(this);
  lstGewaehlt->setObjectName("lstGewaehlt");
  lstVerfuegbar = new QListWidget(this);
  lstVerfuegbar->setObjectName("lstVerfuegbar");
  for (QListWidget* l : {lstGewaehlt, lstVerfuegbar}) {
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setDragEnabled(true);
    l->setAcceptDrops(true);
    l->setDragDropMode(QAbstractItemView::DragDrop);
    // Drag events reach the viewport, not the list itself, so the filter sits there. Both lists
    // must exist before the first filter is installed, because eventFilter dereferences both.
    l->viewport()->installEventFilter(this);
  }
  auto* mitte = new QVBoxLayout;
  btnHinzufuegen = new QPushButton("< &Hinzufügen", this);
  btnHinzufuegen->setObjectName("btnHinzufuegen");
  btnEntfernen = new QPushButton("&Entfernen >", this);
  btnEntfernen->setObjectName("btnEntfernen");
  btnAuf = new QPushButton("Nach &oben", this);
  btnAuf->setObjectName("btnAuf");
  btnAb = new QPushButton("Nach &unten", this);
  btnAb->setObjectName("btnAb");
  mitte->addStretch();
  for (QPushButton* b : {btnHinzufuegen, btnEntfernen, btnAuf, btnAb}) mitte->addWidget(b);
  mitte->addStretch();
  grid->addWidget(lblGewaehlt, 0, 0);
  grid->addWidget(lblVerfuegbar, 0, 2);
  grid->addWidget(lstGewaehlt, 1, 0);
  grid->addLayout(mitte, 1, 1);
  grid->addWidget(lstVerfuegbar, 1, 2);
  auto* knoepfe = new QHBoxLayout;
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnAbbrechen = new QPushButton("Abbrechen", this);
  btnAbbrechen->setObjectName("btnAbbrechen");
  knoepfe->addStretch();
  knoepfe->addWidget(btnOK);
  knoepfe->addWidget(btnAbbrechen);
  grid->addLayout(knoepfe, 3, 0, 1, 3);
  connect(btnHinzufuegen, &QPushButton::clicked, this, [this] { Hinzufuegen(); });
  connect(btnEntfernen, &QPushButton::clicked, this, [this] { Entfernen(); });
  connect(btnAuf, &QPushButton::clicked, this, [this] { Verschieben(-1); });
  connect(btnAb, &QPushButton::clicked, this, [this] { Verschieben(1); });
  connect(lstVerfuegbar, &QListWidget::itemDoubleClicked, this, [this] { Hinzufuegen(); });
  connect(lstGewaehlt, &QListWidget::itemDoubleClicked, this, [this] { Entfernen(); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 380);
}

// Grid row 2 is left free by the constructor between the lists (row 1) and the OK row (row 3). The
// cast relies on the constructor having set a QGridLayout.
void TListeZuordnenDialog::AddZusatz(QWidget* widget) {
  static_cast<QGridLayout*>(layout())->addWidget(widget, 2, 0, 1, 3);
}

void TListeZuordnenDialog::SetUeberschriften(const std::string& gewaehlt, const std::string& verfuegbar) {
  lblGewaehlt->setText(q(gewaehlt));
  lblVerfuegbar->setText(q(verfuegbar));
}

void TListeZuordnenDialog::SetEintraege(const std::vector<std::string>& eintraege,
                                        const std::vector<int>& gewaehlt) {
  eintraege_ = eintraege;
  gewaehlt_.clear();
  // Indexes outside the texts are dropped, which lets show() index without a check. With three
  // entries, {2, 5, 0} becomes {2, 0} and leaves entry 1 for the available list.
  for (int i : gewaehlt)
    if (i >= 0 && i < static_cast<int>(eintraege_.size())) gewaehlt_.push_back(i);
  // The parameter is taken by value, so the filter is copied before it is moved back into the same
  // member.
  SetAngebot(angebot_);
}

void TListeZuordnenDialog::SetAngebot(std::function<bool(int)> angebot) {
  angebot_ = std::move(angebot);
  verfuegbar_.clear();
  // Chosen entries stay chosen even if the filter rejects them; it only limits what is offered. An
  // empty function offers everything not chosen, in the order of the texts.
  for (int i = 0; i < static_cast<int>(eintraege_.size()); ++i)
    if (std::find(gewaehlt_.begin(), gewaehlt_.end(), i) == gewaehlt_.end() && (!angebot_ || angebot_(i)))
      verfuegbar_.push_back(i);
  show(lstGewaehlt, gewaehlt_);
  show(lstVerfuegbar, verfuegbar_);
}

void TListeZuordnenDialog::show(QListWidget* list, const std::vector<int>& entries) {
  // Clearing also loses the selection and the current row, so callers that need them set them
  // again afterwards.
  list->clear();
  for (int i : entries) {
    auto* item = new QListWidgetItem(q(eintraege_[size_t(i)]), list);
    item->setData(Qt::UserRole, i);
  }
}

std::vector<int>& TListeZuordnenDialog::entriesOf(QListWidget* list) {
  return list == lstGewaehlt ? gewaehlt_ : verfuegbar_;
}

void TListeZuordnenDialog::Hinzufuegen() { Verschieben(lstVerfuegbar, lstGewaehlt); }

void TListeZuordnenDialog::Entfernen() { Verschieben(lstGewaehlt, lstVerfuegbar); }

// Collects the selected rows in ascending order, settles the target row, lets VerschiebeEintraege
// work on the index vectors and then refills the lists concerned.
void TListeZuordnenDialog::Verschieben(QListWidget* von, QListWidget* nach, int row) {
  std::vector<int> auswahl;
  for (int r = 0; r < von->count(); ++r)
    if (von->item(r)->isSelected()) auswahl.push_back(r);
  // Without a selection the current row is moved instead, but only into the other list.
  if (auswahl.empty() && von->currentRow() >= 0 && von != nach) auswahl.push_back(von->currentRow());
  if (row < 0) {
    const QList<QListWidgetItem*> sel = nach->selectedItems();
    // A negative row means the first selected entry of the other list is the insertion point. With
    // nothing selected there, or within one list, -1 is passed on.
    row = von != nach && !sel.isEmpty() ? nach->row(sel.front()) : -1;
  }
  const int index = VerschiebeEintraege(entriesOf(von), auswahl, entriesOf(nach), row);
  // On a negative result the widgets are left as they are, selection included.
  if (index < 0) return;
  show(von, entriesOf(von));
  if (nach != von) show(nach, entriesOf(nach));
  if (index < nach->count()) {
    nach->setCurrentRow(index);
    nach->item(index)->setSelected(true);
  }
  nach->setFocus();
}

// The source is null when the drag does not come from a list widget, and a list outside this
// dialog is refused too, since entriesOf would take it for the available one.
bool TListeZuordnenDialog::DropErlaubt(QListWidget* von, QListWidget* nach) const {
  if (!von || !nach || (von != lstGewaehlt && von != lstVerfuegbar)) return false;
  const qsizetype n = von->selectedItems().size();
  return von == nach ? n == 1 : n >= 1;
}

void TListeZuordnenDialog::Drop(QListWidget* von, QListWidget* nach, int row) {
  if (!DropErlaubt(von, nach)) return;
  // Below the last entry the drop appends; the pointer's row, not the selection, decides.
  Verschieben(von, nach, row < 0 ? nach->count() : row);
}

// Handles drags over the two viewports itself and returns true for them, so the list widgets' own
// drop code, which would insert items without touching the index vectors, does not run.
bool TListeZuordnenDialog::eventFilter(QObject* watched, QEvent* event) {
  QListWidget* nach = watched == lstGewaehlt->viewport() ? lstGewaehlt
                      : watched == lstVerfuegbar->viewport() ? lstVerfuegbar
                                                             : nullptr;
  if (!nach) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    // Enter and move events both derive from QDropEvent, so one cast serves the two.
    case QEvent::DragMove: {
      auto* e = static_cast<QDropEvent*>(event);
      if (DropErlaubt(qobject_cast<QListWidget*>(e->source()), nach)) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
      } else {
        e->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      // No item under the pointer gives -1, which Drop turns into the entry count: with four
      // entries the target row is 4, behind the last.
      QListWidgetItem* item = nach->itemAt(e->position().toPoint());
      Drop(qobject_cast<QListWidget*>(e->source()), nach, item ? nach->row(item) : -1);
      // The lists are already rebuilt: the view must not remove the dragged items again.
      e->setDropAction(Qt::CopyAction);
      e->accept();
      return true;
    }
    default: return QDialog::eventFilter(watched, event);
  }
}

// Swaps the current chosen entry with its neighbour, -1 being up and 1 down. No current row, or a
// target beyond either end, changes nothing: row 0 with -1 gives target -1 and returns.
void TListeZuordnenDialog::Verschieben(int delta) {
  const int row = lstGewaehlt->currentRow();
  const int target = row + delta;
  if (row < 0 || target < 0 || target >= lstGewaehlt->count()) return;
  std::swap(gewaehlt_[size_t(row)], gewaehlt_[size_t(target)]);
  show(lstGewaehlt, gewaehlt_);
  // Makes the moved entry current again after the refill, so repeated clicks carry the same entry
  // further.
  lstGewaehlt->setCurrentRow(target);
}

bool ShowListeZuordnen(QWidget* parent, const std::string& caption, const std::string& gewaehltTitel,
                       const std::string& verfuegbarTitel, const std::vector<std::string>& eintraege,
                       std::vector<int>& gewaehlt) {
  TListeZuordnenDialog d(parent);
  d.setWindowTitle(q(caption));
  d.SetUeberschriften(gewaehltTitel, verfuegbarTitel);
  d.SetEintraege(eintraege, gewaehlt);
  // Cancelling leaves the caller's vector untouched, including any indexes that SetEintraege
  // dropped from the dialog's own copy.
  if (ui::runModal(d) != QDialog::Accepted) return false;
  gewaehlt = d.Gewaehlt();
  return true;
}

}  // namespace tessera
