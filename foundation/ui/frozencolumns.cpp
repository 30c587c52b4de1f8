/*
 * Pins the first count_ columns by laying a second QTableView over the left edge of the table.
 * Both views share model and selection, and signals carry column widths, row heights and vertical
 * scrolling across. refresh decides which columns the overlay shows and how wide they are, then
 * calls place, which fits its rectangle to the table. Changes of size or layout alone go to place
 * directly.
 */
#include "foundation/ui/frozencolumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace tessera {

namespace ui {

FrozenColumns::FrozenColumns(QTableView* table, int count)
    // Owned by the table's header, which the table frees before its model: the model's last
    // reset then reaches nobody.
    : QObject(table->horizontalHeader()), table_(table), fixed_(new QTableView(table)), count_(count) {
  fixed_->setObjectName(table->objectName() + "Fix");
  // The model must be set before the selection model: setModel gives the view a new selection
  // model of its own, which would replace the shared one.
  fixed_->setModel(table->model());
  fixed_->setSelectionModel(table->selectionModel());
  fixed_->setSelectionBehavior(table->selectionBehavior());
  fixed_->setEditTriggers(table->editTriggers());
  // The keyboard focus stays with the table, so there is one place for key handling.
  fixed_->setFocusPolicy(Qt::NoFocus);
  fixed_->setFrameShape(QFrame::NoFrame);
  fixed_->verticalHeader()->hide();
  fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Pixel steps on both sides, so that the rows stay level while scrolling.
  fixed_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Puts the table's viewport beneath the overlay, which would otherwise be covered by it.
  table->viewport()->stackUnder(fixed_);

  connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) {
            if (column >= count_) return;
            fixed_->setColumnWidth(column, size);
            place();
          });
  connect(table->verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int row, int, int size) { fixed_->setRowHeight(row, size); });
  // The two scroll bars drive each other. This does not run in circles, because valueChanged is
  // sent only when the value really changes.
  connect(fixed_->verticalScrollBar(), &QAbstractSlider::valueChanged, table->verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(table->verticalScrollBar(), &QAbstractSlider::valueChanged, fixed_->verticalScrollBar(),
          &QAbstractSlider::setValue);
  // The overlay's own header has its sections once it tells so.
  connect(fixed_->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { refresh(); });
  connect(table->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { place(); });
  table->installEventFilter(this);
  refresh();
}

void FrozenColumns::refresh() {
  const int columns = table_->model()->columnCount();
  for (int c = 0; c < columns; ++c) {
    // The overlay sees all columns of the model, so those from count_ on are hidden, or they would
    // appear twice.
    fixed_->setColumnHidden(c, c >= count_);
    if (c < count_) fixed_->setColumnWidth(c, table_->columnWidth(c));
  }
  place();
}

void FrozenColumns::place() {
  int width = 0;
  // The model may have fewer columns than are to be frozen, or none; then the width is 0 and the
  // overlay is hidden below.
  const int shown = std::min(count_, table_->model()->columnCount());
  for (int c = 0; c < shown; ++c) width += table_->columnWidth(c);
  const int frame = table_->frameWidth();
  const int left = frame + (table_->verticalHeader()->isVisible() ? table_->verticalHeader()->width() : 0);
  const int header = table_->horizontalHeader()->isVisible() ? table_->horizontalHeader()->height() : 0;
  fixed_->horizontalHeader()->setFixedHeight(header);
  fixed_->horizontalHeader()->setVisible(header > 0);
  // The overlay starts inside the frame and right of the row header: with a frame of 1, a row
  // header of 30 and columns of 80 and 40 it lies at x = 31 and is 120 wide. Its height includes
  // the column header, so that its rows begin level with the table's.
  fixed_->setGeometry(left, frame, width, table_->viewport()->height() + header);
  fixed_->setVisible(width > 0);
}

bool FrozenColumns::Covers(int column) const {
  // isHidden tells whether place has hidden the overlay; isVisible would also be false while the
  // table's window is not yet shown.
  return column >= 0 && column < count_ && !fixed_->isHidden();
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* e) {
  // Only observed: the table still handles these events itself.
  if (watched == table_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show ||
                            e->type() == QEvent::LayoutRequest))
    place();
  return QObject::eventFilter(watched, e);
}

}  // namespace ui

}  // namespace tessera
