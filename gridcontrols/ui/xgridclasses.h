// TXGrid: a scrollable grid of cells with header bands, over which bars are drawn and a
// rectangle of cells is selected, moved and resized with the mouse. The rules live in
// XGridCore; TXGridView shows a core in a scroll area and hands it the mouse.
#pragma once

#include "gridcontrols/ui/schedgrd.h"
#include "gridcontrols/xgridclasses_core.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>

#include <functional>
#include <memory>

class QPainter;

namespace tessera {

class TXGridView : public QAbstractScrollArea, public TXGridHost {
  Q_OBJECT

 public:
  TXGridView(XGridCore& core, QWidget* parent);
  ~TXGridView() override;

  XGridCore& Core() const { return core_; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  // Pattern of the marked columns; empty for the plain mark colour.
  const QImage& MarkImage() const { return markImage_; }
  void SetMarkImage(const QImage& v);

  std::function<void(TXGridView&)> OnClick, OnDblClick;

  QSize sizeHint() const override { return {200, 200}; }

  void GridInvalidate() override;
  void GridRebuild() override;
  void GridScreenCursor(TXGridCursor cursor) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  void scrollAction(bool horizontal, int action);
  void scrolled(bool horizontal, int value);

  XGridCore& core_;
  TBorderStyle borderStyle_ = bsSingle;
  QImage markImage_;
  bool syncing_ = false;
  bool clicked_ = false;
  bool cursorSet_ = false;
};

class TXGrid : public XGridCore, public TXGridView {
 public:
  explicit TXGrid(QWidget* parent = nullptr)
      : TXGridView(static_cast<XGridCore&>(*this), parent) {}
};

// The control font of a stored font.
QFont XGridFont(const TXFont& font);

// Text in a cell: transparent, no prefix characters, tabs expanded; vertMode 0 draws at the
// top, 1 centres and 2 bottom-aligns the measured text when it fits the rectangle. The
// painter's font and pen are used.
void DrawCellText(QPainter& p, const QString& text, const QRect& r, Qt::Alignment horizontal,
                  int vertMode, bool endEllipsis, bool wordBreak);

// Runs paint on a drawing surface over the painter, clipped to all.
void PaintOnCanvas(QPainter& p, const QRect& all, const std::function<void(TXGridCanvas&)>& paint);

// A grid with captioned bars, two of them overlapping, and a selection, for pictures.
std::unique_ptr<TXGrid> makeXGridSample();

}  // namespace tessera
