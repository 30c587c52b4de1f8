/*
 * Draws a grid of cells whose text, picture, look and mode are asked from handlers, and lets the
 * user move a cursor, mark cells, edit text in place and size columns and rows. Geometry comes
 * from layout_, marks live in selection_, and the cursor is current_. Key and mouse input ends
 * mostly in MoveCurrent, which closes the editor, moves the cursor and scrolls it into view, or in
 * SetCellSelected, which changes marks. One reusable line editor sends its special keys back to
 * the grid, and its text returns through SetCellContent when editing ends. The editing_ flag ties
 * these paths together: it must be cleared before the editor is hidden, or the hide would hand the
 * text back again.
 */
#include "foundation/ui/plusdrawgrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "foundation/ui/colormap.h"

namespace tessera {

using tessera::grid::Cell;
using tessera::toQColor;

namespace {

// An empty layout rectangle becomes a null QRect, so callers can use isEmpty or isNull to
// recognise a cell that is not on screen.
QRect ToQRect(const tessera::grid::Rect& r) {
  return r.empty() ? QRect() : QRect(r.left, r.top, r.width(), r.height());
}

bool ShiftOrCtrl(Qt::KeyboardModifiers m) {
  return (m & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
}

constexpr TPlusDrawGridOptions kDefaultOptions =
    Opt(xgoColLines) | Opt(xgoRowLines) | Opt(xgoTabs) | Opt(xgoThumbTracking);

}  // namespace

// ---- in-place editor

TPlusDrawInplaceEdit::TPlusDrawInplaceEdit(TPlusDrawGrid& grid, QWidget* parent)
    : QLineEdit(parent), grid_(grid) {
  setFrame(false);
}

bool TPlusDrawInplaceEdit::event(QEvent* e) {
  // Tab moves between cells, not between widgets.
  if (e->type() == QEvent::KeyPress) {
    // This has to happen in event, because Qt turns Tab into a focus change before keyPressEvent
    // would see it.
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      grid_.EditorKey(k);
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TPlusDrawInplaceEdit::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The line edit sees Return first, so its own signals fire while the text is still being
      // edited; the grid may close the editor after that. Accepting the event at the end keeps it
      // from travelling up to the parent and being handled a second time.
      QLineEdit::keyPressEvent(e);
      grid_.EditorKey(e);
      e->accept();
      return;
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // These keys leave the cell or cancel the edit, so they skip the line edit. Left and Right
      // are not among them and go on moving the text caret.
      grid_.EditorKey(e);
      return;
    default:
      QLineEdit::keyPressEvent(e);
  }
}

void TPlusDrawInplaceEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  grid_.EditorLostFocus();
}

// ---- grid

TPlusDrawGrid::TPlusDrawGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
  selection_.Resize(ColCount(), RowCount());
  options_ = kDefaultOptions;
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->setTracking(true);
  UpdateScrollBars();
}

TPlusDrawGrid::~TPlusDrawGrid() {
  editing_ = false;  // no hand-back from a dying grid
}

int TPlusDrawGrid::ClientWidth() const { return viewport()->width(); }
int TPlusDrawGrid::ClientHeight() const { return viewport()->height(); }

QSize TPlusDrawGrid::sizeHint() const { return {320, 160}; }

void TPlusDrawGrid::SetColCount(int value) {
  if (value == ColCount() || value < 1) return;
  // Closing the editor first hands its text back while the old columns still exist.
  HideEditor();
  layout_.SetColCount(value, defaultColWidth_);
  selection_.Resize(ColCount(), RowCount());
  current_.col = std::clamp(current_.col, layout_.fixedCols, ColCount() - 1);
  AlignLastColumn();
  UpdateScrollBars();
  viewport()->update();
}

void TPlusDrawGrid::SetRowCount(int value) {
  if (value == RowCount() || value < 1) return;
  HideEditor();
  layout_.SetRowCount(value, defaultRowHeight_);
  selection_.Resize(ColCount(), RowCount());
  current_.row = std::clamp(current_.row, layout_.fixedRows, RowCount() - 1);
  UpdateScrollBars();
  viewport()->update();
}

void TPlusDrawGrid::SetFixedCols(int value) {
  // At least one column stays non-fixed: with 5 columns a value of 9 becomes 4. The first scrolled
  // column and the cursor are then pushed out of the fixed area.
  layout_.fixedCols = std::clamp(value, 0, ColCount() - 1);
  layout_.leftCol = std::max(layout_.leftCol, layout_.fixedCols);
  current_.col = std::max(current_.col, layout_.fixedCols);
  UpdateScrollBars();
  viewport()->update();
}

void TPlusDrawGrid::SetFixedRows(int value) {
  layout_.fixedRows = std::clamp(value, 0, RowCount() - 1);
  layout_.topRow = std::max(layout_.topRow, layout_.fixedRows);
  current_.row = std::max(current_.row, layout_.fixedRows);
  UpdateScrollBars();
  viewport()->update();
}

void TPlusDrawGrid::SetDefaultColWidth(int value) {
  defaultColWidth_ = value;
  // Widths set one by one are overwritten too. With xgoRightColAligned the last column is fitted
  // again in ColWidthsChanged.
  std::fill(layout_.colWidths.begin(), layout_.colWidths.end(), value);
  ColWidthsChanged();
}

void TPlusDrawGrid::SetDefaultRowHeight(int value) {
  defaultRowHeight_ = value;
  std::fill(layout_.rowHeights.begin(), layout_.rowHeights.end(), value);
  UpdateScrollBars();
  viewport()->update();
}

void TPlusDrawGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= ColCount()) return;
  layout_.colWidths[static_cast<size_t>(col)] = std::max(width, 0);
  ColWidthsChanged();
}

void TPlusDrawGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= RowCount()) return;
  layout_.rowHeights[static_cast<size_t>(row)] = std::max(height, 0);
  UpdateScrollBars();
  PlaceEditor();
  viewport()->update();
}

void TPlusDrawGrid::SetOptions(TPlusDrawGridOptions value) {
  // Row selection implies marking whole rows. The flag is added before the comparison, so setting
  // the same options again is seen as no change.
  if (HasOpt(value, xgoRowSelect)) value |= Opt(xgoMultiRowSelect);
  if (value == options_) return;
  options_ = value;
  // Cells cannot be edited in row selection, so an open editor is closed and its text handed back.
  if (HasOpt(options_, xgoRowSelect)) HideEditor();
  horizontalScrollBar()->setTracking(HasOpt(options_, xgoThumbTracking));
  verticalScrollBar()->setTracking(HasOpt(options_, xgoThumbTracking));
  AlignLastColumn();
  viewport()->update();
}

void TPlusDrawGrid::SetColor(tessera::TColor value) {
  color_ = value;
  viewport()->update();
}

void TPlusDrawGrid::SetImageList(QList<QPixmap> images) {
  images_ = std::move(images);
  viewport()->update();
}

void TPlusDrawGrid::SetHeader(const QStringList& lines) {
  header_ = lines;
  if (RowCount() > 0) UpdateRow(0);
}

void TPlusDrawGrid::ColWidthsChanged() {
  // The last column is fitted before the scroll bars are updated, since their range depends on the
  // widths.
  if (!aligning_) AlignLastColumn();
  UpdateScrollBars();
  PlaceEditor();
  viewport()->update();
}

void TPlusDrawGrid::AlignLastColumn() {
  if (!HasOpt(options_, xgoRightColAligned) || aligning_ || ColCount() == 0) return;
  // Updating the scroll bars can show or hide one, which resizes the viewport and leads back here
  // through resizeEvent. The flag stops that recursion.
  aligning_ = true;
  layout_.colWidths.back() = layout_.AlignedLastColWidth(ClientWidth());
  UpdateScrollBars();
  viewport()->update();
  aligning_ = false;
}

void TPlusDrawGrid::UpdateScrollBars() {
  // The bars count columns and rows, not pixels. With 1 fixed column and a maxLeft of 4 the range
  // is 1 to 4, and a leftCol of 6 is pulled back to 4. If everything fits, the range shrinks to
  // the single value fixedCols.
  int maxLeft = layout_.MaxLeftCol(ClientWidth());
  int maxTop = layout_.MaxTopRow(ClientHeight());
  horizontalScrollBar()->setRange(layout_.fixedCols, std::max(maxLeft, layout_.fixedCols));
  verticalScrollBar()->setRange(layout_.fixedRows, std::max(maxTop, layout_.fixedRows));
  layout_.leftCol = std::min(layout_.leftCol, std::max(maxLeft, layout_.fixedCols));
  layout_.topRow = std::min(layout_.topRow, std::max(maxTop, layout_.fixedRows));
  horizontalScrollBar()->setValue(layout_.leftCol);
  verticalScrollBar()->setValue(layout_.topRow);
}

void TPlusDrawGrid::scrollContentsBy(int, int) {
  // The pixel deltas are ignored because the bars already hold the absolute first column and row.
  // An open editor has to follow its cell.
  layout_.leftCol = horizontalScrollBar()->value();
  layout_.topRow = verticalScrollBar()->value();
  PlaceEditor();
  viewport()->update();
}

void TPlusDrawGrid::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  AlignLastColumn();
  UpdateScrollBars();
  PlaceEditor();
}

QRect TPlusDrawGrid::CellRect(int col, int row) const {
  return ToQRect(layout_.CellRect({col, row}, ClientWidth(), ClientHeight()));
}

void TPlusDrawGrid::UpdateCell(int col, int row) {
  QRect r = CellRect(col, row);
  // The grid lines lie one pixel outside the cell, so the area is grown to repaint them as well.
  // Cells scrolled out of view are skipped.
  if (!r.isEmpty()) viewport()->update(r.adjusted(-1, -1, 1, 1));
}

void TPlusDrawGrid::UpdateRow(int row) {
  for (int c = 0; c < ColCount(); ++c) UpdateCell(c, row);
}

// ---- the owner's questions

void TPlusDrawGrid::GetCellContent(int col, int row, int& imageIndex, QString& text) {
  imageIndex = -1;
  // The header text is only a default for row 0, even when that row is not fixed. The handler runs
  // last and can replace both text and picture.
  text = row == 0 && col >= 0 && col < header_.size() ? header_[col] : QString();
  if (OnGetCellContent) OnGetCellContent(*this, col, row, text, imageIndex);
}

void TPlusDrawGrid::SetCellContent(int col, int row, const QString& text) {
  // The text is not stored here; without a handler an edit has no effect on the content.
  if (OnSetCellContent) OnSetCellContent(*this, col, row, text);
}

void TPlusDrawGrid::GetCellLookAndFeel(int col, int row, TCellLookAndFeel& lookAndFeel) {
  // The font is a member so that the pointer in lookAndFeel stays valid after the return. Each
  // call resets it, so the pointer must not be kept from one cell to the next.
  lookFont_ = font();
  lookAndFeel.Font = &lookFont_;
  lookAndFeel.Color = color_;
  lookAndFeel.Alignment = 0;
  lookAndFeel.ImageAlignment = 2;
  lookAndFeel.WordWrap = false;
  if (OnGetCellLookAndFeel) OnGetCellLookAndFeel(*this, col, row, lookAndFeel);
}

TCellMode TPlusDrawGrid::GetCellMode(int col, int row) {
  TCellMode mode = cmSelectable;
  if (OnGetCellMode) OnGetCellMode(*this, col, row, mode);
  return mode;
}

// ---- selection

bool TPlusDrawGrid::IsCellSelectable(int col, int row) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(*this, col, row, canSelect);
  // A locked cell cannot be marked, whatever the handler answers.
  return canSelect && GetCellMode(col, row) != cmLocked;
}

bool TPlusDrawGrid::IsCellSelected(int col, int row) const {
  return selection_.Get({col, row});
}

void TPlusDrawGrid::SetCellSelected(int col, int row, bool value) {
  if (selection_.Get({col, row}) == value) return;
  // Only marking needs permission. Clearing is not asked about, so a cell that was locked after it
  // was marked can still be cleared.
  if (value && !IsCellSelectable(col, row)) return;
  if (row < layout_.fixedRows) return;
  if (HasOpt(options_, xgoMultiRowSelect)) {
    // The whole row is set, fixed columns included, though only the cell passed in was checked for
    // being selectable.
    for (int c = 0; c < ColCount(); ++c) selection_.Set({c, row}, value);
    UpdateRow(row);
  } else {
    selection_.Set({col, row}, value);
    UpdateCell(col, row);
  }
}

void TPlusDrawGrid::ClearSelection() {
  // Going through SetCellSelected repaints just what changes, since cells already clear return at
  // once. In whole-row mode the first marked cell clears its row.
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c) SetCellSelected(c, r, false);
}

bool TPlusDrawGrid::SelectCell(int col, int row) {
  // Tells whether the cursor may stand on the cell and marks nothing. In row selection the cursor
  // stands for the row, so a locked cell is no obstacle.
  return HasOpt(options_, xgoRowSelect) || GetCellMode(col, row) != cmLocked;
}

bool TPlusDrawGrid::FocusCell(int col, int row) {
  if (col < layout_.fixedCols || col >= ColCount() || row < layout_.fixedRows ||
      row >= RowCount() || !SelectCell(col, row))
    return false;
  // Reached only for a non-fixed cell inside the grid. The result is true even if the cursor was
  // already there.
  MoveCurrent({col, row});
  return true;
}

void TPlusDrawGrid::MoveCurrent(Cell cell) {
  // A move to the same cell leaves the editor open, for example Up in the first row below the
  // fixed ones. The target is not checked here; callers have done that.
  if (cell == current_) return;
  HideEditor();
  Cell old = current_;
  current_ = cell;
  layout_.ScrollIntoView(cell, ClientWidth(), ClientHeight());
  UpdateScrollBars();
  if (HasOpt(options_, xgoRowSelect)) {
    UpdateRow(old.row);
    UpdateRow(cell.row);
  }
  viewport()->update();
}

// ---- in-place editing

bool TPlusDrawGrid::CanEditShow() {
  if (HasOpt(options_, xgoRowSelect) || GetCellMode(current_.col, current_.row) != cmEditable)
    return false;
  // Besides answering, this drops all marks, so call it only when editing is really about to
  // start.
  ClearSelection();
  return true;
}

bool TPlusDrawGrid::EditorMode() const { return editing_; }

void TPlusDrawGrid::ShowEditor() {
  if (editing_ || !CanEditShow()) return;
  if (!editor_) editor_ = new TPlusDrawInplaceEdit(*this, viewport());
  int image = -1;
  QString text;
  GetCellContent(current_.col, current_.row, image, text);
  // Kept so that Escape can put the text back, even after typing has replaced it.
  editorOriginal_ = text;
  editor_->setText(text);
  editor_->selectAll();
  // Must be set before PlaceEditor, which does nothing while no editing is in progress.
  editing_ = true;
  PlaceEditor();
  editor_->show();
  editor_->setFocus();
}

void TPlusDrawGrid::PlaceEditor() {
  if (!editor_ || !editing_) return;
  QRect r = CellRect(current_.col, current_.row);
  // The hand-back uses this cell, not current_, so the text goes to the cell the editor was last
  // placed on.
  editor_->EditCell = current_;
  if (r.isEmpty()) {
    editor_->setGeometry(-200, -200, 10, 10);  // scrolled away, kept until editing ends
    return;
  }
  editor_->setGeometry(r);
}

void TPlusDrawGrid::HideEditor() {
  if (!editing_) return;
  // Read before hiding, which takes the focus away. The grid takes the focus only if the editor
  // had it, so a focus that has gone to another widget is not pulled back.
  bool hadFocus = editor_->hasFocus();
  EditorLostFocus();
  if (hadFocus) setFocus();
}

void TPlusDrawGrid::EditorLostFocus() {
  // Hiding a focused editor sends a focus-out event that leads back here. This test makes the
  // second call harmless, so the text is handed back once.
  if (!editing_) return;
  editing_ = false;  // before the hand-back, which may move the cursor or hide the editor
  SetCellContent(editor_->EditCell.col, editor_->EditCell.row, editor_->text());
  if (editor_->isVisible()) editor_->hide();
  viewport()->update();
}

void TPlusDrawGrid::EditorKey(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    editor_->setText(editorOriginal_);
    // Clearing the flag before hiding makes EditorLostFocus return early, so a cancelled edit
    // reaches no handler.
    editing_ = false;
    editor_->hide();
    setFocus();
    return;
  }
  keyPressEvent(e);
}

bool TPlusDrawGrid::focusNextPrevChild(bool next) {
  // Returning false makes Qt deliver Tab to keyPressEvent, where HandleTabKeys moves the cursor,
  // instead of leaving the grid.
  if (HasOpt(options_, xgoTabs)) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// ---- keys

bool TPlusDrawGrid::HandleTabKeys(QKeyEvent* e) {
  bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  // Shift+Tab may arrive as Backtab or as Tab with Shift, so both are accepted.
  bool back = e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && shift) ||
              e->key() == Qt::Key_Left;
  bool forward = (e->key() == Qt::Key_Tab && !shift) || e->key() == Qt::Key_Right ||
                 e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (!back && !forward) return false;
  // Cells that refuse the cursor are rejected through the callback. If no cell is found, the
  // cursor stays, the editor closes and the key still counts as handled.
  auto next = tessera::grid::StepCell(current_, ColCount(), RowCount(), layout_.fixedCols,
                                      layout_.fixedRows, forward,
                                      [this](Cell c) { return SelectCell(c.col, c.row); });
  if (next) MoveCurrent(*next);
  else HideEditor();
  return true;
}

void TPlusDrawGrid::keyPressEvent(QKeyEvent* e) {
  if (HasOpt(options_, xgoTabs) && HandleTabKeys(e)) {
    e->accept();
    return;
  }
  // Without xgoMultiSelect, Space falls through to the default branch and starts editing like any
  // other printable character.
  if (HasOpt(options_, xgoMultiSelect) && e->key() == Qt::Key_Space && !editing_) {
    SetCellSelected(current_.col, current_.row, !IsCellSelected(current_.col, current_.row));
    e->accept();
    return;
  }
  int dc = 0, dr = 0;
  switch (e->key()) {
    case Qt::Key_Left: dc = -1; break;
    case Qt::Key_Right: dc = 1; break;
    case Qt::Key_Up: dr = -1; break;
    case Qt::Key_Down: dr = 1; break;
    // A page is the view height divided by the default row height, not the real heights: 160
    // pixels at 20 per row gives 8 rows. The inner max avoids a division by zero, and the outer
    // one makes the key move at least one row.
    case Qt::Key_PageUp: dr = -std::max(1, ClientHeight() / std::max(1, defaultRowHeight_)); break;
    case Qt::Key_PageDown: dr = std::max(1, ClientHeight() / std::max(1, defaultRowHeight_)); break;
    case Qt::Key_F2: ShowEditor(); e->accept(); return;
    default: {
      QString t = e->text();
      if (!editing_ && !t.isEmpty() && t[0].isPrint() &&
          !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        ShowEditor();
        // ShowEditor may refuse, and then there may be no editor at all, hence the test. The typed
        // character replaces the old content.
        if (editing_) editor_->setText(t);
        e->accept();
        return;
      }
      QAbstractScrollArea::keyPressEvent(e);
      return;
    }
  }
  int col = std::clamp(current_.col + dc, layout_.fixedCols, ColCount() - 1);
  int row = std::clamp(current_.row + dr, layout_.fixedRows, RowCount() - 1);
  // If the target refuses the cursor, it stays put; unlike the Tab handling, no further cell is
  // tried.
  if (SelectCell(col, row)) MoveCurrent({col, row});
  e->accept();
}

// ---- mouse

void TPlusDrawGrid::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
  // Taking the focus ends an open edit first, so its text is handed back before the click changes
  // anything.
  setFocus();
  QPoint p = e->position().toPoint();
  int w = ClientWidth(), h = ClientHeight();
  if (HasOpt(options_, xgoColSizing)) {
    // Borders are tested before cells, because a press near a border should start sizing and not
    // move the cursor or change marks.
    if (auto col = layout_.ColumnBorderAt(p.x(), p.y(), w, h)) {
      sizingCol_ = *col;
      return;
    }
  }
  if (HasOpt(options_, xgoRowSizing)) {
    if (auto row = layout_.RowBorderAt(p.x(), p.y(), w, h)) {
      sizingRow_ = *row;
      return;
    }
  }
  auto cell = layout_.CellAt(p.x(), p.y(), w, h);
  if (!cell) return;
  // The draw grid's own handling: the cursor follows a click on a non-fixed cell, and a click
  // on the current cell opens the editor.
  if (cell->col >= layout_.fixedCols && cell->row >= layout_.fixedRows) {
    if (*cell == current_ && !editing_) ShowEditor();
    else if (SelectCell(cell->col, cell->row)) MoveCurrent(*cell);
  }
  if (cell->row < layout_.fixedRows || !HasOpt(options_, xgoMultiSelect) ||
      !IsCellSelectable(cell->col, cell->row))
    return;
  if (ShiftOrCtrl(e->modifiers()) || cell->col < layout_.fixedCols) {
    // The first cell decides what the drag does: starting on an unmarked cell marks it and sets
    // dragMode_ to 1, so cells passed over are marked; starting on a marked one sets 2, and they
    // are cleared.
    bool was = IsCellSelected(cell->col, cell->row);
    SetCellSelected(cell->col, cell->row, !was);
    dragMode_ = was ? 2 : 1;
  } else if (!(HasOpt(options_, xgoMultiRowSelect) && !HasOpt(options_, xgoRowSelect))) {
    // A plain click replaces the marks. It is skipped when whole rows are marked without row
    // selection, where a plain click only moves the cursor. dragMode_ stays 0, so dragging on
    // marks nothing.
    ClearSelection();
    SetCellSelected(cell->col, cell->row, true);
  }
}

void TPlusDrawGrid::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (sizingCol_ >= 0) {
    QRect r = CellRect(sizingCol_, 0);
    // The width is the distance from the column's left edge, at least 1 so that dragging cannot
    // make it vanish: with the edge at 100, x = 160 gives 60 and x = 90 gives 1.
    if (!r.isNull()) SetColWidths(sizingCol_, std::max(1, p.x() - r.left()));
    return;
  }
  if (sizingRow_ >= 0) {
    QRect r = CellRect(0, sizingRow_);
    if (!r.isNull()) SetRowHeights(sizingRow_, std::max(1, p.y() - r.top()));
    return;
  }
  if (!(e->buttons() & Qt::LeftButton) || dragMode_ == 0 || !HasOpt(options_, xgoMultiSelect))
    return;
  auto cell = layout_.CellAt(p.x(), p.y(), ClientWidth(), ClientHeight());
  if (!cell || cell->row < layout_.fixedRows || !IsCellSelectable(cell->col, cell->row)) return;
  // A drag goes on marking only while Shift or Ctrl is held or the pointer is over a fixed column.
  if (ShiftOrCtrl(e->modifiers()) || cell->col < layout_.fixedCols)
    SetCellSelected(cell->col, cell->row, dragMode_ == 1);
}

void TPlusDrawGrid::mouseReleaseEvent(QMouseEvent* e) {
  QAbstractScrollArea::mouseReleaseEvent(e);
  dragMode_ = 0;
  sizingCol_ = sizingRow_ = -1;
}

void TPlusDrawGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  // Opens the editor on the cursor's cell, where the first click has normally put it. The base
  // handler is not called, as Qt's default would treat this as another press.
  if (e->button() == Qt::LeftButton) ShowEditor();
}

void TPlusDrawGrid::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // The focus frame depends on hasFocus, so gaining or losing the focus needs a repaint.
  viewport()->update();
}

void TPlusDrawGrid::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}

// ---- painting

void TPlusDrawGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), toQColor(color_));
  const bool flat = HasOpt(options_, xgoFlatStyle);
  QColor fixedLine = toQColor(flat ? tessera::clBtnShadow : tessera::clBlack);
  QColor line = toQColor(tessera::clSilver);
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < ColCount(); ++c) {
      // Every cell of the grid is visited and those off screen come back empty, so the cost grows
      // with the full size of the grid.
      QRect rect = CellRect(c, r);
      if (rect.isEmpty()) continue;
      bool fixed = c < layout_.fixedCols || r < layout_.fixedRows;
      // Lines lie in the gap right and below each cell.
      bool vertical = fixed || HasOpt(options_, xgoColLines);
      bool horizontal = fixed || HasOpt(options_, xgoRowLines);
      p.setPen(fixed ? fixedLine : line);
      // QRect::right is the last pixel inside: a cell at 10 with width 50 ends at 59 and its line
      // is drawn at 60.
      if (vertical) p.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
      if (horizontal) p.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
      DrawCell(p, c, r, rect);
    }
  }
}

void TPlusDrawGrid::DrawCell(QPainter& p, int col, int row, const QRect& cellRect) {
  TCellLookAndFeel look;
  GetCellLookAndFeel(col, row, look);
  int image = -1;
  QString text;
  GetCellContent(col, row, image, text);
  bool selected = IsCellSelected(col, row);
  bool fixed = col < layout_.fixedCols || row < layout_.fixedRows;
  const bool flat = HasOpt(options_, xgoFlatStyle);
  QRect rect = cellRect;
  QColor fontColor = toQColor(tessera::clWindowText);
  if (fixed) {
    if (selected) {
      p.fillRect(rect, toQColor(tessera::clBtnHighlight));
    } else {
      p.setPen(toQColor(tessera::clBtnHighlight));
      p.drawLine(rect.topLeft(), rect.topRight());
      p.drawLine(rect.topLeft(), rect.bottomLeft());
      p.setPen(toQColor(flat ? tessera::clBtnFace : tessera::clBtnShadow));
      p.drawLine(rect.bottomLeft(), rect.bottomRight());
      p.drawLine(rect.topRight(), rect.bottomRight());
      // Shrinks the area by the bevel just drawn, so the fill does not cover it.
      rect.adjust(1, 1, -1, -1);
      p.fillRect(rect, toQColor(flat ? tessera::clBtnHighlight : tessera::clBtnFace));
    }
    fontColor = toQColor(tessera::clBtnText);
  } else if (selected || (HasOpt(options_, xgoRowSelect) && !HasOpt(options_, xgoMultiSelect) &&
                          row == current_.row)) {
    // With row selection but no multiple selection, the cursor row is shown as selected without
    // being marked in selection_. The colour from the look is used only for cells that are neither
    // fixed nor highlighted.
    p.fillRect(rect, toQColor(tessera::clHighlight));
    fontColor = toQColor(tessera::clHighlightText);
  } else {
    p.fillRect(rect, toQColor(look.Color));
  }

  // An index outside the list gives a null pixmap, which is laid out with size 0 and not drawn.
  QPixmap pixmap = image >= 0 && image < images_.size() ? images_[image] : QPixmap();
  // The layout takes right and bottom as exclusive edges, so left plus width is passed and not
  // QRect::right, which is one less.
  auto parts = tessera::grid::LayoutCellContent(
      {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()},
      pixmap.isNull() ? 0 : pixmap.width(), pixmap.isNull() ? 0 : pixmap.height(),
      look.ImageAlignment);
  if (!pixmap.isNull()) p.drawPixmap(parts.image.left, parts.image.top, pixmap);
  if (!text.isEmpty()) {
    p.setFont(look.Font ? *look.Font : font());
    p.setPen(fontColor);
    // Alignment 1 is right, 2 is centred and anything else is left. Wrapped text starts at the
    // top; a single line is centred vertically.
    int flags = look.Alignment == 1 ? Qt::AlignRight : look.Alignment == 2 ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
    flags |= look.WordWrap ? (Qt::TextWordWrap | Qt::AlignTop) : Qt::AlignVCenter;
    QRect textRect(parts.text.left, parts.text.top, parts.text.width(), parts.text.height());
    p.drawText(textRect, flags, text);
  }
  // The handler gets the full cell and paints over the standard content. The focus frame comes
  // afterwards, so it stays visible.
  if (OnDrawCell) OnDrawCell(*this, col, row, p, cellRect);
  if (!fixed) DrawFocusFrame(p, col, row, cellRect);
}

void TPlusDrawGrid::DrawFocusFrame(QPainter& p, int col, int row, const QRect& r) {
  bool rowFrame = HasOpt(options_, xgoRowSelect) && row == current_.row && hasFocus();
  bool cellFrame = !HasOpt(options_, xgoRowSelect) && col == current_.col &&
                   row == current_.row && hasFocus() && !editing_;
  if (!rowFrame && !cellFrame) return;
  // Without save and restore the inverting mode would carry over to the cells painted next.
  p.save();
  // A dotted line that inverts what lies under it stays visible on every background.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setPen(QPen(Qt::white, 1, Qt::DotLine));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.bottomLeft(), r.bottomRight());
  // In row selection each cell adds its top and bottom, but only the first non-fixed column adds
  // the left side and the last column the right, so the pieces join into one frame around the row.
  if (cellFrame || col == layout_.fixedCols) p.drawLine(r.topLeft(), r.bottomLeft());
  if (cellFrame || col == ColCount() - 1) p.drawLine(r.topRight(), r.bottomRight());
  p.restore();
}

}  // namespace tessera
