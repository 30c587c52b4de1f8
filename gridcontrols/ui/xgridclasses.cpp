/*
 * Puts a grid core on screen with Qt: user input goes into the core, and the core answers through
 * its host calls, which queue a repaint, set the scroll bars or change the cursor. For painting,
 * the painter is wrapped in a QtGridCanvas and the core draws through that interface. A scroll bar
 * action is turned into a column or row index by scrollAction, and the bar's value change then
 * reaches the core through scrolled. GridRebuild writes the bars in the other direction, with
 * syncing_ keeping the two from feeding each other.
 */
#include "gridcontrols/ui/xgridclasses.h"

#include "foundation/ui/colormap.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace tessera {

QFont XGridFont(const TXFont& f) {
  QFont font(InstalledFace(f.Name));
  font.setPointSize(std::max(1, f.Size));
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStrikeOut(f.StrikeOut);
  return font;
}

namespace {

// Built from width and height because the right and bottom of a TGridRect lie just outside it,
// while QRect's own right() and bottom() name the last pixel inside.
QRect toQRect(const TGridRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The lines word wrapping makes of the text at the width.
QStringList wrapped(const QString& text, const QFont& font, int width) {
  QStringList lines;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1, width));
    // Trimming drops the blanks at a break, which would otherwise shift centred and right-aligned
    // lines.
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

// Keeps its own copy of the clip as a region and hands it to the painter whole after each change.
// The painter and the mark image are held by reference and have to outlive the canvas.
class QtGridCanvas : public TXGridCanvas {
 public:
  QtGridCanvas(QPainter& p, const QImage& markImage, const QRect& all)
      : p_(p), markImage_(markImage), clip_(all), all_(all) {}

  void IntersectClip(const TGridRect& r) override {
    clip_ = clip_.intersected(toQRect(r));
    p_.setClipRegion(clip_);
  }
  void ExcludeClip(const TGridRect& r) override {
    if (r.IsEmpty()) return;
    clip_ = clip_.subtracted(toQRect(r));
    p_.setClipRegion(clip_);
  }
  void ResetClip() override {
    clip_ = all_;
    p_.setClipping(false);
  }
  void FillRect(const TGridRect& r, TColor color) override {
    if (!r.IsEmpty()) p_.fillRect(toQRect(r), toQColor(color));
  }
  // With a mark image, the image is tiled over the rectangle and the colour is ignored. Tiling
  // starts at the painter's origin, so the pattern runs on from one column to the next.
  void FillMarked(const TGridRect& r, TColor color) override {
    if (r.IsEmpty()) return;
    if (markImage_.isNull()) p_.fillRect(toQRect(r), toQColor(color));
    else p_.fillRect(toQRect(r), QBrush(markImage_));
  }
  // Horizontal and vertical lines include the start pixel and leave out the end, in either
  // direction. From x 2 to 6 the pixels are 2 to 5; from 6 to 2 the rectangle starts at 3 with
  // width 4, pixels 3 to 6. Equal end points draw nothing.
  void Line(int x0, int y0, int x1, int y1, TColor color) override {
    const QColor c = toQColor(color);
    if (y0 == y1 && x0 != x1) {
      p_.fillRect(x1 > x0 ? QRect(x0, y0, x1 - x0, 1) : QRect(x1 + 1, y0, x0 - x1, 1), c);
    } else if (x0 == x1 && y0 != y1) {
      p_.fillRect(y1 > y0 ? QRect(x0, y0, 1, y1 - y0) : QRect(x0, y1 + 1, 1, y0 - y1), c);
    } else if (x0 != x1 || y0 != y1) {
      p_.save();
      p_.setPen(QPen(c, 0));
      p_.drawLine(x0, y0, x1, y1);
      p_.restore();
    }
  }
  // XOR with white flips the colour bits, so inverting the same pixel again brings the old colour
  // back. The state is saved because the mode would otherwise apply to later drawing.
  void InvertRect(const TGridRect& r) override {
    if (r.IsEmpty()) return;
    p_.save();
    p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p_.fillRect(toQRect(r), Qt::white);
    p_.restore();
  }
  void DrawCellText(const std::string& text, const TGridRect& r, const TXFont& font,
                    TAlignment align, TXVertAlign vert, bool endEllipsis,
                    bool wordBreak) override {
    if (text.empty() || r.IsEmpty()) return;
    p_.save();
    p_.setFont(XGridFont(font));
    p_.setPen(toQColor(font.Color));
    const Qt::Alignment h = align == taCenter ? Qt::AlignHCenter
                            : align == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    // The namespace is spelled out because this method hides the free function of the same name.
    // The vertical alignment travels as a number, so the values of TXVertAlign have to match the
    // modes 0, 1 and 2.
    tessera::DrawCellText(p_, QString::fromStdString(text), toQRect(r), h, static_cast<int>(vert),
                          endEllipsis, wordBreak);
    p_.restore();
  }

 private:
  QPainter& p_;
  const QImage& markImage_;
  QRegion clip_;
  QRect all_;
};

}  // namespace

void PaintOnCanvas(QPainter& p, const QRect& all, const std::function<void(TXGridCanvas&)>& paint) {
  static const QImage noMark;
  QtGridCanvas canvas(p, noMark, all);
  paint(canvas);
}

void DrawCellText(QPainter& p, const QString& text, const QRect& r, Qt::Alignment horizontal,
                  int vertMode, bool endEllipsis, bool wordBreak) {
  if (text.isEmpty() || r.isEmpty()) return;
  const QFontMetrics fm(p.font());
  QString shown = text;
  shown.replace('\t', QString(8, ' '));
  QStringList lines = wordBreak ? wrapped(shown, p.font(), r.width()) : QStringList{shown};
  const int lineHeight = fm.height();
  const int fitting = std::max(1, r.height() / std::max(1, lineHeight));
  if (endEllipsis && lines.size() > fitting) {
    // The last line that fits carries the rest of the text, cut with an ellipsis.
    const QString rest = lines.mid(fitting - 1).join(' ');
    lines = lines.mid(0, fitting - 1);
    lines << rest;
  }
  if (endEllipsis)
    for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, r.width());
  const int height = static_cast<int>(lines.size()) * lineHeight;
  int y = r.top();
  // Text taller than the rectangle starts at the top whatever the mode, so its beginning stays
  // visible. Two lines of 16 in a height of 50 start 9 pixels down when centred and 18 when
  // bottom-aligned.
  if (height <= r.height()) {
    if (vertMode == 1) y += (r.height() - height) / 2;
    else if (vertMode == 2) y += r.height() - height;
  }
  p.save();
  // Intersecting keeps the caller's clip in force, which paintCells() needs to protect bars
  // already drawn.
  p.setClipRect(r, Qt::IntersectClip);
  for (const QString& line : lines) {
    p.drawText(QRect(r.left(), y, r.width(), lineHeight),
               int(horizontal | Qt::AlignTop | Qt::TextSingleLine), line);
    y += lineHeight;
  }
  p.restore();
}

// ---- TXGridView ----

TXGridView::TXGridView(XGridCore& core, QWidget* parent)
    : QAbstractScrollArea(parent), core_(core) {
  resize(200, 200);
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Without tracking, moves arrive only while a button is down, and the core could not show a
  // resize cursor when Ctrl is held over an edge.
  viewport()->setMouseTracking(true);
  // Every pixel is painted; nothing to erase first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  for (const bool horizontal : {true, false}) {
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    connect(bar, &QScrollBar::actionTriggered, this,
            [this, horizontal](int action) { scrollAction(horizontal, action); });
    connect(bar, &QScrollBar::valueChanged, this,
            [this, horizontal](int value) { scrolled(horizontal, value); });
  }
  core_.SetHost(this);
  core_.SetClientSize(viewport()->width(), viewport()->height());
}

// In TXGrid the core is the first base class and so outlives this part; it must not call a view
// that is gone. The override cursor belongs to the whole application and would stay behind if it
// were not taken off here.
TXGridView::~TXGridView() {
  core_.SetHost(nullptr);
  if (cursorSet_) QGuiApplication::restoreOverrideCursor();
}

void TXGridView::SetBorderStyle(TBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  setFrameStyle(v == bsSingle ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

void TXGridView::SetMarkImage(const QImage& v) {
  markImage_ = v;
  GridInvalidate();
}

void TXGridView::GridInvalidate() { viewport()->update(); }

void TXGridView::GridRebuild() {
  // While the flag is set, scrolled() ignores the bars' valueChanged signals; otherwise setting a
  // bar would call Scroll(), which calls this method again. Done clears the flag on return and on
  // an exception.
  syncing_ = true;
  const struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{syncing_};
  // The range ends where the last column comes into view, so that a grid that shows
  // everything has no scroll bar; line steps may still go further, the range follows them.
  auto set = [](QScrollBar* bar, int limit, int first, int last) {
    // setValue() clamps to the range, so with a limit of 6 and a first column of 8 the range has
    // to reach 8.
    bar->setRange(0, std::max(limit, first));
    bar->setPageStep(std::max(1, last - first));
    bar->setValue(first);
  };
  // Without its scroll bars the viewport may show everything: then it needs none.
  const QSize whole = maximumViewportSize();
  const TGridRect area = core_.CellArea();
  // A grid that is scrolled keeps a bar even if it would fit, so the user can get back to the
  // first row and column.
  const bool fits = core_.LeftCol() == 0 && core_.TopRow() == 0 &&
                    core_.ScrollLimit(true, whole.width() - area.Left) == 0 &&
                    core_.ScrollLimit(false, whole.height() - area.Top) == 0;
  set(horizontalScrollBar(), fits ? 0 : core_.ScrollLimit(true), core_.LeftCol(),
      core_.LastVisibleCol());
  set(verticalScrollBar(), fits ? 0 : core_.ScrollLimit(false), core_.TopRow(),
      core_.LastVisibleRow());
}

// Qt stacks override cursors, and cursorSet_ records whether this view has one on the stack. A new
// shape replaces that entry instead of adding another, so a single restore is enough.
void TXGridView::GridScreenCursor(TXGridCursor cursor) {
  if (cursor == TXGridCursor::Default) {
    if (cursorSet_) QGuiApplication::restoreOverrideCursor();
    cursorSet_ = false;
    return;
  }
  const Qt::CursorShape shape = cursor == TXGridCursor::NoDrop     ? Qt::ForbiddenCursor
                                : cursor == TXGridCursor::SizeVert ? Qt::SizeVerCursor
                                                                   : Qt::SizeHorCursor;
  if (cursorSet_) {
    QGuiApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(shape));
    cursorSet_ = true;
  }
}

void TXGridView::scrollAction(bool horizontal, int action) {
  if (isVisible() && focusPolicy() & Qt::TabFocus) setFocus();
  QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
  TXScrollCode code = TXScrollCode::Other;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = TXScrollCode::LineBack; break;
    case QAbstractSlider::SliderSingleStepAdd: code = TXScrollCode::LineForward; break;
    case QAbstractSlider::SliderPageStepSub: code = TXScrollCode::PageBack; break;
    case QAbstractSlider::SliderPageStepAdd: code = TXScrollCode::PageForward; break;
    case QAbstractSlider::SliderMove: code = TXScrollCode::Position; break;
    default: break;
  }
  // Here sliderPosition() already holds Qt's proposal while the bar's value is still the old one,
  // so writing the core's index replaces the step before it takes effect.
  bar->setSliderPosition(core_.ScrollTarget(horizontal, code, bar->sliderPosition()));
}

void TXGridView::scrolled(bool horizontal, int value) {
  if (syncing_) return;
  core_.Scroll(horizontal, TXScrollCode::Position, value);
}

void TXGridView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  QtGridCanvas canvas(p, markImage_, viewport()->rect());
  core_.Paint(canvas);
}

void TXGridView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  core_.SetClientSize(viewport()->width(), viewport()->height());
}

bool TXGridView::viewportEvent(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const QString hint = QString::fromStdString(core_.HintAt(help->pos().x(), help->pos().y()));
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), hint, viewport());
  return true;
}

void TXGridView::showEvent(QShowEvent* e) {
  QAbstractScrollArea::showEvent(e);
  core_.SetClientSize(viewport()->width(), viewport()->height());
  // SetClientSize() returns early if the size is unchanged, so the scroll bars are set explicitly
  // when the view appears.
  core_.Rebuild();
}

namespace {

TXGridShift shiftOf(const QMouseEvent* e) {
  const Qt::KeyboardModifiers m = e->modifiers();
  return {bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier), bool(m & Qt::AltModifier)};
}

}  // namespace

void TXGridView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  clicked_ = true;
  const QPoint at = e->position().toPoint();
  core_.MouseDown(at.x(), at.y(), shiftOf(e), false);
}

void TXGridView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  core_.MouseMove(at.x(), at.y(), shiftOf(e));
}

void TXGridView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  core_.MouseUp(at.x(), at.y(), shiftOf(e));
  // The core has finished the drag by now, so OnClick sees the bars in their final place. A
  // release outside the viewport ends the drag without counting as a click.
  if (clicked_ && viewport()->rect().contains(at) && OnClick) {
    clicked_ = false;
    OnClick(*this);
  }
  clicked_ = false;
}

void TXGridView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Qt sends another release after the double click; clearing the flag keeps it from raising
  // OnClick again.
  clicked_ = false;
  const QPoint at = e->position().toPoint();
  core_.MouseDown(at.x(), at.y(), shiftOf(e), true);
  if (OnDblClick) OnDblClick(*this);
}

void TXGridView::leaveEvent(QEvent* e) {
  QAbstractScrollArea::leaveEvent(e);
  if (!core_.Dragging()) GridScreenCursor(TXGridCursor::Default);
}

// ---- sample ----

namespace {

// A plain coloured bar with a caption, for the pictures of the generic grid.
class SampleBar : public TXGridElement {
 public:
  using TXGridElement::TXGridElement;
  TColor Color = clYellow;
  std::string Text;
  void Draw(TXGridCanvas& canvas, TXGridOverhang&) override {
    const TGridRect r = Rect();
    const int m = Grid().VertMargin();
    // The margins above and below the bar need the grid's colour here: paintCells() takes the
    // bar's rectangle out of the clip after this call, so its background fill no longer reaches
    // them.
    canvas.FillRect(r, Grid().Color());
    canvas.FillRect({r.Left, r.Top + m, r.Right, r.Bottom - m}, Color);
    TXFont f = Grid().Font();
    f.Color = clBlack;
    canvas.DrawCellText(Text, r, f, taCenter, TXVertAlign::Center, true, true);
  }
};

class SampleGrid : public TXGrid {
 protected:
  std::unique_ptr<TXGridElements> CreateElements() override {
    return std::make_unique<TXGridElements>(
        *this, [](XGridCore& g) { return std::make_unique<SampleBar>(g); });
  }
};

void fillSample(TXGrid& grid) {
  grid.BeginUpdate();
  grid.SetColWidth(34);
  grid.SetRowHeight(24);
  grid.SetColCount(15);
  grid.SetRowCount(6);
  grid.SetHorzHeaderHeight(22);
  grid.SetVertHeaderWidth(40);
  grid.SetColStripHeight(6);
  grid.SetRowStripWidth(6);
  grid.SetVertMargin(3);
  grid.SetMarkColColor(RGB(255, 250, 205));
  struct Bar {
    double col, row, width, height;
    TColor color;
    const char* text;
  };
  const Bar bars[] = {
      {1, 0, 3, 2, RGB(255, 214, 102), "Physik 10b"}, {3, 1, 4, 1, RGB(155, 205, 255), "Chemie"},
      {2, 3, 6, 1, RGB(170, 230, 160), "Projektwoche"}, {9, 1, 2, 1, RGB(255, 170, 170), "Sport"},
      {10, 4, 4, 1, RGB(220, 190, 255), "Musik 7a"},    {0, 5, 3, 1, RGB(255, 214, 102), "Kunst"},
  };
  for (const Bar& b : bars) {
    TXGridElement& e = grid.Elements().Add();
    e.SetCol(b.col);
    e.SetRow(b.row);
    e.SetWidth(b.width);
    e.SetHeight(b.height);
    if (auto* bar = dynamic_cast<SampleBar*>(&e)) {
      bar->Color = b.color;
      bar->Text = b.text;
    }
  }
  // The selection comes last because Add() clears it. Cell (2, 0) meets the bar at column 1, row
  // 0, size 3 by 2; that rectangle meets the bar at column 3, row 1, size 4 by 1, and together
  // they span column 1, row 0, size 6 by 2.
  grid.Selection().SetBounds(2, 0, 1, 1);  // picks up Physik and, through it, Chemie
  grid.EndUpdate();
}

}  // namespace

std::unique_ptr<TXGrid> makeXGridSample() {
  auto grid = std::make_unique<SampleGrid>();
  fillSample(*grid);
  return grid;
}

}  // namespace tessera
