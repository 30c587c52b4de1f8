// The owner-drawn grid: asks its owner for each cell's content, appearance and mode, keeps its
// own per-cell selection, moves cell by cell over locked cells and edits cells in place.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <functional>

#include "foundation/core/colors.h"
#include "foundation/controls/ownerdrawngrid.h"

namespace tessera {

class TPlusDrawGrid;

struct TCellLookAndFeel {
  QFont* Font = nullptr;  // the grid's own font object, reused for every cell
  tessera::TColor Color = tessera::clWindow;
  int Alignment = 0;       // 0 left, 1 right, 2 centre
  int ImageAlignment = 2;  // 0 left, 1 right, 2 centre
  bool WordWrap = false;
};

// The in-place editor; it remembers the cell it was placed on, so that a text handed back when
// it loses the focus reaches that cell even after the cursor moved.
class TPlusDrawInplaceEdit : public QLineEdit {
 public:
  TPlusDrawInplaceEdit(TPlusDrawGrid& grid, QWidget* parent);
  tessera::grid::Cell EditCell;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  TPlusDrawGrid& grid_;
};

class TPlusDrawGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TPlusDrawGrid(QWidget* parent = nullptr);
  ~TPlusDrawGrid() override;

  int ColCount() const { return layout_.ColCount(); }
  void SetColCount(int value);
  int RowCount() const { return layout_.RowCount(); }
  void SetRowCount(int value);
  int FixedCols() const { return layout_.fixedCols; }
  void SetFixedCols(int value);
  int FixedRows() const { return layout_.fixedRows; }
  void SetFixedRows(int value);
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int value);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int value);
  int ColWidths(int col) const { return layout_.colWidths.at(static_cast<size_t>(col)); }
  void SetColWidths(int col, int width);
  int RowHeights(int row) const { return layout_.rowHeights.at(static_cast<size_t>(row)); }
  void SetRowHeights(int row, int height);
  TPlusDrawGridOptions Options() const { return options_; }
  void SetOptions(TPlusDrawGridOptions value);
  // The grid always draws its cells itself.
  bool DefaultDrawing() const { return false; }
  tessera::TColor Color() const { return color_; }
  void SetColor(tessera::TColor value);

  const QList<QPixmap>& ImageList() const { return images_; }
  void SetImageList(QList<QPixmap> images);
  const QStringList& Header() const { return header_; }
  void SetHeader(const QStringList& lines);

  // The current cell.
  int Col() const { return current_.col; }
  int Row() const { return current_.row; }
  // Moves there when SelectCell accepts the cell; false otherwise.
  bool FocusCell(int col, int row);
  QRect CellRect(int col, int row) const;
  const tessera::grid::TGridLayout& GridLayout() const { return layout_; }

  bool EditorMode() const;
  void ShowEditor();
  void HideEditor();
  TPlusDrawInplaceEdit* InplaceEditor() const { return editor_; }

  std::function<void(TPlusDrawGrid&, int col, int row, QString& str, int& bmp)> OnGetCellContent;
  std::function<void(TPlusDrawGrid&, int col, int row, const QString& str)> OnSetCellContent;
  std::function<void(TPlusDrawGrid&, int col, int row, TCellMode& mode)> OnGetCellMode;
  std::function<void(TPlusDrawGrid&, int col, int row, TCellLookAndFeel& lookAndFeel)>
      OnGetCellLookAndFeel;
  std::function<void(TPlusDrawGrid&, int col, int row, bool& canSelect)> OnSelectCell;
  // Runs after the grid has drawn a cell.
  std::function<void(TPlusDrawGrid&, int col, int row, QPainter&, const QRect&)> OnDrawCell;

  virtual void GetCellContent(int col, int row, int& imageIndex, QString& text);
  virtual void SetCellContent(int col, int row, const QString& text);
  virtual void GetCellLookAndFeel(int col, int row, TCellLookAndFeel& lookAndFeel);
  virtual TCellMode GetCellMode(int col, int row);

  bool IsCellSelectable(int col, int row);
  bool IsCellSelected(int col, int row) const;
  void SetCellSelected(int col, int row, bool value);
  void ClearSelection();

  QSize sizeHint() const override;

 protected:
  virtual bool SelectCell(int col, int row);
  virtual void DrawCell(QPainter& painter, int col, int row, const QRect& rect);

  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  friend class TPlusDrawInplaceEdit;
  bool CanEditShow();
  void EditorLostFocus();
  void EditorKey(QKeyEvent* e);
  void MoveCurrent(tessera::grid::Cell cell);
  bool HandleTabKeys(QKeyEvent* e);
  void ColWidthsChanged();
  void AlignLastColumn();
  void UpdateScrollBars();
  void UpdateCell(int col, int row);
  void UpdateRow(int row);
  void PlaceEditor();
  void DrawFocusFrame(QPainter& painter, int col, int row, const QRect& rect);
  int ClientWidth() const;
  int ClientHeight() const;

  tessera::grid::TGridLayout layout_;
  tessera::grid::TCellSelection selection_;
  tessera::grid::Cell current_{1, 1};
  TPlusDrawGridOptions options_ = 0;
  tessera::TColor color_ = tessera::clWindow;
  int defaultColWidth_ = 64, defaultRowHeight_ = 24;
  QList<QPixmap> images_;
  QStringList header_;
  QFont lookFont_;
  int dragMode_ = 0;  // 0 none, 1 selecting, 2 deselecting
  bool aligning_ = false;
  int sizingCol_ = -1, sizingRow_ = -1;
  TPlusDrawInplaceEdit* editor_ = nullptr;
  bool editing_ = false;
  QString editorOriginal_;
};

}  // namespace tessera
