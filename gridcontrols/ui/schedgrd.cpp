/*
 * Draws the schedule grid on a Qt widget and turns keys, mouse presses, tool buttons and the
 * drop-down menu into calls on the grid's core. The core reckons in client pixels that start
 * inside the border, so painting and child controls are shifted by the border and mouse positions
 * have it subtracted. paintEvent sends the cells from Layout through one Painter, which remembers
 * font, pen and clip from cell to cell. Headers come first, then cells, then the lines and labels
 * that lie across them. After a change of size or border, syncClientSize runs before
 * LayoutChildControls, so that the controls are placed by the new client size.
 */
#include "gridcontrols/ui/schedgrd.h"

#include "foundation/ui/colormap.h"
#include "foundation/ui/gradients.h"
#include "gridcontrols/ui/schedgrd_texts.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <optional>

namespace tessera {

// ---- fonts ----

QString InstalledFace(const std::string& face) {
  static const std::map<std::string, QString> faces = {
      {"small fonts", "DejaVu Sans Condensed"}, {"tahoma", "DejaVu Sans Condensed"},
      {"ms sans serif", "DejaVu Sans"},         {"verdana", "DejaVu Sans"},
      {"arial", "Liberation Sans"},             {"helvetica", "Liberation Sans"},
      {"times new roman", "Liberation Serif"},  {"courier new", "Liberation Mono"},
  };
  std::string key = face;
  // std::tolower is undefined for negative values, which a plain char above 127 can be, hence the
  // cast. The table's keys are lower case, and a face it lacks is passed on unchanged.
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const auto it = faces.find(key);
  return it != faces.end() ? it->second : QString::fromStdString(face);
}

QFont GridFont(const TFontSpec& spec) {
  QFont f(InstalledFace(spec.Name));
  // Qt rejects point sizes of 0 and below, so the size is raised to 1.
  f.setPointSize(std::max(1, spec.Size));
  f.setBold(spec.Bold);
  f.setItalic(spec.Italic);
  f.setUnderline(spec.Underline);
  f.setStrikeOut(spec.StrikeOut);
  return f;
}

namespace {

// Width and height are passed instead of corners, because QRect counts its right and bottom as the
// last pixel inside while TGridRect's lie one beyond.
QRect toQ(const TGridRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

QColor qc(TColor c) { return toQColor(c); }

// Lines as the classic drawing API draws them: from the start point towards the end point,
// which is left out.
void line(QPainter& p, bool horizontal, int from, int to, int at, TColor c, bool dotted) {
  if (from == to) return;
  // Puts the covered pixels in rising order, whichever way the line runs. From 4 to 10 covers 4 to
  // 9; from 10 to 4 covers 5 to 10.
  const int a = to > from ? from : to + 1;
  const int b = to > from ? to - 1 : from;
  const QColor col = qc(c);
  if (!dotted) {
    // Filling a thin box leaves the painter's pen alone, so the pen remembered by Painter stays
    // true.
    p.fillRect(horizontal ? QRect(a, at, b - a + 1, 1) : QRect(at, a, 1, b - a + 1), col);
    return;
  }
  // Dots are counted from the start point, not from the lower end: a line from 10 to 4 sets 10, 8
  // and 6.
  for (int v = a; v <= b; ++v)
    if ((v - from) % 2 == 0) p.fillRect(horizontal ? QRect(v, at, 1, 1) : QRect(at, v, 1, 1), col);
}

void hline(QPainter& p, int x0, int x1, int y, TColor c, bool dotted = false) {
  line(p, true, x0, x1, y, c, dotted);
}

void vline(QPainter& p, int x, int y0, int y1, TColor c, bool dotted = false) {
  line(p, false, y0, y1, x, c, dotted);
}

// A one-pixel frame just inside r.
void frame(QPainter& p, const TGridRect& r, TColor c) {
  if (r.IsEmpty()) return;
  const QColor col = qc(c);
  p.fillRect(QRect(r.Left, r.Top, r.Width(), 1), col);
  p.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), col);
  p.fillRect(QRect(r.Left, r.Top, 1, r.Height()), col);
  p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), col);
}

// Text laid out once, drawn in place. Only what does not fit takes the clipped and elided way.
void drawShapedText(QPainter& p, const TGridRect& r, const TShapedText& shaped, int height,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
  if (r.IsEmpty() || shaped.Text.text().isEmpty()) return;
  if (shaped.Width > r.Width() || height > r.Height()) {
    // The shaped text keeps one shortened form together with the width it was made for. It is made
    // again only when the box has another width.
    if (shaped.ElidedWidth != r.Width()) {
      shaped.Elided = p.fontMetrics().elidedText(shaped.Text.text(), Qt::ElideRight, r.Width());
      shaped.ElidedWidth = r.Width();
    }
    // Saving and restoring takes back just the narrower clip; font and pen are not touched in
    // between, so what Painter remembers still holds.
    p.save();
    p.setClipRect(toQ(r), Qt::IntersectClip);
    p.drawText(toQ(r), int(align | Qt::TextSingleLine), shaped.Elided);
    p.restore();
    return;
  }
  // drawStaticText takes the top left corner, not the baseline, and knows no alignment, so
  // centring is worked out here.
  qreal x = r.Left, y = r.Top;
  if (align & Qt::AlignHCenter) x += (r.Width() - shaped.Text.size().width()) / 2;
  if (align & Qt::AlignVCenter) y += (r.Height() - shaped.Text.size().height()) / 2;
  p.drawStaticText(QPointF(x, y), shaped.Text);
}

}  // namespace

// ---- the grid ----

namespace {

// The block symbol of the grid's block button: three course bars bound by a bracket, drawn
// here rather than taken from another product's bitmap.
QImage blockSymbol() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  const QColor bars[] = {QColor(70, 130, 180), QColor(60, 150, 90), QColor(200, 120, 40)};
  // The bars start at y 2, 6 and 10 and are three pixels high, so the last one ends at 12, level
  // with the foot of the bracket.
  for (int i = 0; i < 3; ++i) p.fillRect(QRect(5, 2 + 4 * i, 9, 3), bars[i]);
  p.setPen(QColor(40, 40, 40));
  p.drawLine(2, 2, 2, 12);
  p.drawLine(2, 2, 3, 2);
  p.drawLine(2, 12, 3, 12);
  return img;
}

}  // namespace

TScheduleGrid::TScheduleGrid(QWidget* parent)
    : QWidget(parent), blockImage_(blockSymbol()), texts_(std::make_unique<TGridTextCache>()) {
  // Qt no longer clears the background before a paint, so paintEvent has to cover the whole client
  // area itself, including the rest beside and below the cells.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  QFont f(InstalledFace("Tahoma"));
  f.setPointSize(FontSize());
  setFont(f);
  leftHeaderFont_ = QFont(InstalledFace("MS Sans Serif"), 8);
  topHeaderFont_ = leftHeaderFont_;
  dropDownMenu_ = new QMenu(this);
  // The hook can be replaced to show the menu in another way. popup returns at once, so the choice
  // arrives later through the action's signal.
  ShowDropDownMenu = [](QMenu& menu, const QPoint& at) { menu.popup(at); };
  children_ = std::make_unique<TChildControls>(this);
  resize(200, 200);
  // A widget not yet shown gets its resize event only when it is shown, so the client size and the
  // layout are set by hand here.
  syncClientSize();
  applyButtonStyles();
  LayoutChildControls();
}

TScheduleGrid::~TScheduleGrid() = default;

void TScheduleGrid::syncClientSize() {
  // The border counts on both sides: 200 pixels with a border of 2 leave 196.
  SetClientSize(width() - 2 * border(), height() - 2 * border());
}

void TScheduleGrid::resizeEvent(QResizeEvent*) {
  syncClientSize();
  LayoutChildControls();
  update();
}

void TScheduleGrid::InvalidateRect(const TGridRect& r) {
  update(toQ(r).translated(border(), border()));
}

// Setting the font raises a FontChange event, and changeEvent then hands the same size back to
// SetFontSize.
void TScheduleGrid::FontSizeChanged() {
  QFont f = font();
  f.setPointSize(FontSize());
  setFont(f);
}

void TScheduleGrid::changeEvent(QEvent* e) {
  // The point size is -1 for a font set in pixels; the grid then keeps its size.
  if (e->type() == QEvent::FontChange && font().pointSize() > 0) SetFontSize(font().pointSize());
  QWidget::changeEvent(e);
}

void TScheduleGrid::SetFlatGrid(bool v) {
  if (v == flatGrid_) return;
  flatGrid_ = v;
  applyButtonStyles();
  update();
}

void TScheduleGrid::SetFlatButtons(bool v) {
  if (v == flatButtons_) return;
  flatButtons_ = v;
  applyButtonStyles();
}

void TScheduleGrid::SetBorderStyle(TBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  syncClientSize();
  LayoutChildControls();
  update();
}

// isHidden reads the button's own state. isVisible would also be false whenever the grid itself is
// not on screen.
bool TScheduleGrid::ShowDataButtons() const { return !children_->Buttons[0]->isHidden(); }

void TScheduleGrid::SetShowDataButtons(bool v) {
  children_->Buttons[0]->setVisible(v);
  children_->Buttons[1]->setVisible(v);
  applyButtonStyles();
  update();
}

bool TScheduleGrid::ShowSizeButtons() const { return !children_->Buttons[6]->isHidden(); }

void TScheduleGrid::SetShowSizeButtons(bool v) {
  // Button 6 has to be in this list: ShowSizeButtons reads the state from it, and the layout call
  // below carries that state to the other buttons from 2 on.
  for (int i : {6, 7, 12, 13, 14, 15}) children_->Buttons[i]->setVisible(v);
  LayoutChildControls();
}

bool TScheduleGrid::ShowTabSet() const { return !children_->TabSet->isHidden(); }

void TScheduleGrid::SetShowTabSet(bool v) { children_->TabSet->setVisible(v); }

void TScheduleGrid::SetButtonHints(const QStringList& v) {
  buttonHints_ = v;
  // A button beyond the end of the list gets an empty hint, which also clears an earlier one.
  for (int i = 0; i < kGridButtonCount; ++i)
    children_->Buttons[i]->setToolTip(i < v.size() ? v[i] : QString());
}

QStringList TScheduleGrid::TabSetRegister() const {
  QStringList out;
  for (int i = 0; i < children_->TabSet->count(); ++i) out << children_->TabSet->tabText(i);
  return out;
}

void TScheduleGrid::SetTabSetRegister(const QStringList& v) {
  QTabBar* tabs = children_->TabSet;
  // Removing and adding tabs moves the current index; with the signals blocked, nobody takes that
  // for a switch by the user. tabShown_ is therefore set by hand at the end, to -1 when there are
  // no tabs.
  const QSignalBlocker block(tabs);
  while (tabs->count() > 0) tabs->removeTab(0);
  for (const QString& t : v) tabs->addTab(t);
  tabShown_ = tabs->currentIndex();
}

int TScheduleGrid::TabSetIndex() const { return children_->TabSet->currentIndex(); }

void TScheduleGrid::SetTabSetIndex(int v) {
  const QSignalBlocker block(children_->TabSet);
  children_->TabSet->setCurrentIndex(v);
  // Read back instead of copied from v, because the tab bar ignores an index it does not have.
  tabShown_ = children_->TabSet->currentIndex();
}

void TScheduleGrid::SetLeftHeaderFont(const QFont& f) {
  leftHeaderFont_ = f;
  update();
}

void TScheduleGrid::SetTopHeaderFont(const QFont& f) {
  topHeaderFont_ = f;
  update();
}

void TScheduleGrid::SetBlockImage(const QImage& v) {
  blockImage_ = v;
  update();
}

void TScheduleGrid::applyButtonStyles() {
  // Buttons 0 and 1 follow the flat look of the grid, the others that of the buttons.
  for (int i = 0; i < kGridButtonCount; ++i)
    children_->Buttons[i]->setAutoRaise(i < 2 ? flatGrid_ : flatButtons_);
}

void TScheduleGrid::LayoutChildControls() {
  const TChildPlacement place = PlaceChildControls(*this);
  const bool sizeButtons = ShowSizeButtons();
  for (int i = 0; i < kGridButtonCount; ++i) {
    QToolButton* b = children_->Buttons[i];
    b->setGeometry(toQ(place.Buttons[i]).translated(border(), border()));
    // Each layout sets this again, so hiding one of these buttons singly lasts only until the next
    // layout.
    if (i >= 2) b->setVisible(sizeButtons);
  }
  children_->TabSet->setGeometry(toQ(place.TabSet).translated(border(), border()));
}

void TScheduleGrid::buttonClicked(int index) {
  // The built-in action runs before the handler, which therefore sees its result. The layout comes
  // last, since either of them may have changed what it depends on.
  RunButtonAction(*this, index);
  if (OnButtonClick) OnButtonClick(*children_->Buttons[index]);
  LayoutChildControls();
}

// ---- painting ----

namespace {

// Lives for a single paintEvent. Code that sets the font, pen or clip on p directly must also
// correct the matching remembered field, or a later call will wrongly skip its setting.
struct Painter {
  TScheduleGrid& g;
  QPainter& p;
  TGridTextCache& texts;
  // The painter's clip outside the items: the client area inside a border, else none.
  std::optional<QRect> baseClip;
  // What was last handed to the painter: setting it again would only cost time.
  const QFont* font = nullptr;
  // Starts empty, so the first usePen sets the pen whatever the border drawing left in the
  // painter.
  std::optional<TColor> pen = std::nullopt;
  bool itemClip = false;

  void useFont(const QFont& f) {
    // Fonts are told apart by address, so a font given here must stay in place and unchanged for
    // the rest of the paint.
    if (font == &f) return;
    p.setFont(f);
    font = &f;
  }

  void usePen(TColor c) {
    if (pen == c) return;
    p.setPen(qc(c));
    pen = c;
  }

  // Laid out in the painter's font, which carries the device's resolution.
  void shapedText(const TGridRect& r, const QString& t, Qt::Alignment align) {
    drawShapedText(p, r, texts.Text(p.font(), t), texts.Height(p.font()), align);
  }

  void headerFace(const TGridRect& r) {
    if (r.IsEmpty()) return;
    if (g.FlatGrid()) {
      p.fillRect(toQ(r), qc(g.BkgrdColor()));
    } else {
      const QColor face = qc(clBtnFace);
      QLinearGradient grad(r.Left, r.Top, r.Left, r.Bottom);
      grad.setColorAt(0, face.lighter(108));
      grad.setColorAt(1, face.darker(104));
      p.fillRect(toQ(r), grad);
    }
    hline(p, r.Left, r.Right, r.Top, clBtnHighlight);
    vline(p, r.Left, r.Top, r.Bottom, clBtnHighlight);
    // The shadow lines come after the highlights and so take the two corner pixels they share.
    hline(p, r.Left, r.Right, r.Bottom - 1, clBtnShadow);
    vline(p, r.Right - 1, r.Top, r.Bottom, clBtnShadow);
  }

  TGridRect inner(const TGridRect& r) const {
    // Outside the flat look the text keeps clear of the one-pixel bevel.
    return g.FlatGrid() ? r : TGridRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }

  void leftSide(std::vector<TColor>& horzLines) {
    if (g.LeftBannerWidth() > 0 && g.TopHeaderHeight() > 0) headerFace(g.BannerCornerRect());
    useFont(g.LeftHeaderFont());
    for (int r = g.TopRow(); r <= g.LastVisibleRow(); ++r) {
      std::string text;
      // These values stand when there is no handler or it leaves them as they are.
      TColor banner = g.BkgrdColor(), horz = g.FrameColor();
      if (g.OnGetLeftHeaderAttr) g.OnGetLeftHeaderAttr(g, r, text, banner, horz);
      // One entry per visible row, even when the header has no width: lines() finds a row's colour
      // by its distance from TopRow.
      horzLines.push_back(horz);
      if (g.LeftHeaderWidth() > 0) {
        const TGridRect face = g.LeftHeaderRect(r);
        headerFace(face);
        TGridRect in = inner(face);
        usePen(clBtnText);
        const QString t = QString::fromStdString(text);
        // Looks for a backslash followed by the letter n as two characters, not for a line break.
        // "Mon\\n8" in source notation gives "Mon" with "8" below it. Only the first such pair
        // splits the text.
        const int split = t.indexOf(QStringLiteral("\\n"));
        if (split >= 0) {
          shapedText(in, t.left(split), Qt::AlignLeft | Qt::AlignTop);
          in.Top += texts.Height(p.font());
          shapedText(in, t.mid(split + 2), Qt::AlignLeft | Qt::AlignTop);
        } else {
          shapedText(in, t, Qt::AlignHCenter | Qt::AlignTop);
        }
      }
      if (g.LeftBannerWidth() > 0) {
        const TGridRect b = g.BannerRect(r);
        p.fillRect(toQ(b), qc(banner));
        // The vertical line stops one pixel above the bottom, and the horizontal one, drawn from
        // the right, fills the corner.
        vline(p, b.Right - 1, b.Top - 1, b.Bottom - 1, g.FrameColor());
        hline(p, b.Right - 1, b.Left - 1, b.Bottom - 1, g.FrameColor());
      }
    }
  }

  void topHeaders() {
    useFont(g.TopHeaderFont());
    for (int c = g.LeftCol(); c <= g.LastVisibleCol(); ++c) {
      std::string text;
      // The handler is asked for every visible column even when the header has no height; only the
      // drawing is skipped.
      if (g.OnGetTopHeaderAttr) g.OnGetTopHeaderAttr(g, c, g.DataIndex, text);
      if (g.TopHeaderHeight() <= 0) continue;
      const TGridRect face = g.TopHeaderRect(c);
      headerFace(face);
      usePen(clBtnText);
      shapedText(inner(face), QString::fromStdString(text), Qt::AlignCenter);
    }
  }

  void emptyCell(const TCellOp& op) {
    // The clip of an item painted before would otherwise cut this cell off.
    endItemClip();
    const TGridRect& B = op.Full;
    std::string text;
    TColor bk = g.BkgrdColor();
    if (g.OnGetCellAttr) g.OnGetCellAttr(g, op.Col, op.SubCol, op.Row, op.SubRow, text, bk);
    const bool marked = g.Markers().FindMarker(op.Col, op.Row, op.SubRow) != nullptr;
    // A marker's colour takes precedence over the one from the handler.
    p.fillRect(toQ(B), qc(marked ? g.MarkColor() : bk));
    // Dotted between sub-columns and solid at the cell's last one. The horizontal line below does
    // the same for sub-rows.
    vline(p, B.Right - 1, B.Top - 1, B.Bottom - 1, g.ColLineColor(),
          op.SubCol != g.SubColCount() - 1);
    hline(p, B.Right - 1, B.Left - 1, B.Bottom - 1, g.FrameColor(),
          op.SubRow != g.SubRowCount() - 1);
    // The frame stops one pixel short at the right and bottom, so the grid lines just drawn stay
    // visible.
    if (g.FocusVisible() && g.IsCurrentCell(op.Col, op.SubCol, op.Row, op.SubRow))
      frame(p, {B.Left, B.Top, B.Right - 1, B.Bottom - 1}, g.FocusColor());
  }

  void item(const TCellOp& op) {
    const TScheduleGridItem& I = *op.item;
    // Items on several layers can share a cell; the focus frame goes only to the one on the
    // current layer.
    const bool focused = g.CurrentLayer == I.Layer &&
                         g.IsCurrentCell(op.Col, op.SubCol, op.Row, op.SubRow);
    const TItemPaintPlan plan =
        PlanItemPaint(g, I, op.Full.Width(), op.Full.Height(), focused, texts, op.SkipCols,
                      op.SkipRows);
    // The item's clip replaces the one before it rather than nesting in a saved state.
    const QRect dest = toQ(op.Dest);
    // Set before the translation, because the box is in client pixels and setClipRect goes by the
    // current transform.
    p.setClipRect(baseClip ? dest & *baseClip : dest, Qt::ReplaceClip);
    itemClip = true;
    p.translate(op.Full.Left, op.Full.Top);
    paintItem(I, plan);
    // The shift is undone by hand. A restore would also bring back the old font and pen, and the
    // remembered ones would no longer match.
    p.translate(-op.Full.Left, -op.Full.Top);
  }

  // The clip is lifted only when something other than an item is to be drawn, so a run of items
  // just replaces it each time.
  void endItemClip() {
    if (!itemClip) return;
    itemClip = false;
    if (baseClip)
      p.setClipRect(*baseClip, Qt::ReplaceClip);
    else
      p.setClipping(false);
  }

  // The item's colour lies under every pass: the patterns are translucent, and the passes
  // leave the sub-cells no pass reaches and the gaps of the stripe between sub-columns. A solid
  // pass then only covers the patterns before it: each sub-cell shows the patterns after its
  // last solid pass.
  void hatch(const TScheduleGridItem& I, const TItemPaintPlan& plan) {
    const auto* patterns = dynamic_cast<const TImageList*>(g.HatchingImages());
    auto patternOf = [&](int pass) {
      // Gives the image index, or -1 for a solid pass. With three images, passes 1 to 3 use images
      // 0 to 2; pass 0 and passes 4 to 9 are solid.
      return pass > 0 && patterns && patterns->Count() >= pass ? pass - 1 : -1;
    };
    const QColor color = qc(I.Color());
    const QRect body = toQ(plan.Body);
    p.fillRect(body, color);
    std::vector<std::pair<TGridRect, int>> lastSolid;  // sub-cells are told apart by their box
    // A translucent item colour would not hide the patterns beneath it, so no solid pass is
    // recorded then and every pattern is drawn.
    if (color.alpha() == 255)
      for (const THatchPass& pass : plan.Hatch)
        if (patternOf(pass.Pass) < 0)
          for (const TGridRect& r : pass.Rects) {
            // Passes come in rising order, so overwriting the entry leaves the highest solid pass
            // of each sub-cell.
            auto it = std::find_if(lastSolid.begin(), lastSolid.end(),
                                   [&](const auto& e) { return e.first == r; });
            if (it == lastSolid.end())
              lastSolid.emplace_back(r, pass.Pass);
            else
              it->second = pass.Pass;
          }
    for (const THatchPass& pass : plan.Hatch) {
      const int pattern = patternOf(pass.Pass);
      if (pattern < 0) continue;
      const QBrush brush(patterns->Image(pattern));
      for (const TGridRect& r : pass.Rects) {
        const auto it = std::find_if(lastSolid.begin(), lastSolid.end(),
                                     [&](const auto& e) { return e.first == r; });
        // With three images, a sub-cell in passes 2 and 5 has its last solid pass at 5, so the
        // pattern of pass 2 is left out and the plain colour shows.
        if (it != lastSolid.end() && pass.Pass < it->second) continue;
        // Sub-cell boxes keep the full cell size even when the mark border has made the face
        // smaller, so they are cut to the body.
        if (const QRect part = toQ(r) & body; !part.isEmpty()) p.fillRect(part, brush);
      }
    }
  }

  void paintItem(const TScheduleGridItem& I, const TItemPaintPlan& plan) {
    const TGridRect& P = plan.P;
    // The face is painted over this fill, which leaves a rim of one pixel in the mark colour.
    if (plan.Marked) p.fillRect(toQ(plan.Outer), qc(I.MarkColor()));
    if (!plan.Stripe.IsEmpty()) {
      if (plan.StripeGradient)
        FillGradient(p, toQ(plan.Stripe), I.Color(), 96, fdTopToBottom, I.StripeColor());
      else
        p.fillRect(toQ(plan.Stripe), qc(I.StripeColor()));
    }
    if (plan.Hatch.empty())
      p.fillRect(toQ(plan.Body), qc(I.Color()));
    else
      hatch(I, plan);
    // Drawn after the stripe and body, which cover the same right and bottom pixels.
    vline(p, P.Right - 1, P.Top - 1, P.Bottom - 1, g.FrameColor());
    hline(p, P.Right - 1, P.Left - 1, P.Bottom - 1, g.FrameColor());
    if (plan.HasIcon) {
      // A bitmap of another class gives null here, and the icon is left out.
      if (const auto* icon = dynamic_cast<const TQtBitmap*>(I.Icon()))
        DrawBitmapTransparent(p, icon->Image(), clWhite, plan.IconX, plan.IconY, 0, 0);
    }
    if (const auto* images = dynamic_cast<const TImageList*>(g.ImageList())) {
      // The plan takes image numbers from the symbols unchecked, so one outside the list is
      // skipped here.
      for (const TSymbolPlace& s : plan.Symbols)
        if (s.Image >= 0 && s.Image < images->Count())
          p.drawImage(s.X, s.Y, images->Image(s.Image));
    }
    for (const TTextPiece& t : plan.Texts) {
      useFont(texts.Font(t.Font));
      usePen(t.Color);
      // The plan measured its text with this same cache, so its boxes agree with the heights used
      // here.
      drawShapedText(p, t.Rect, texts.Text(t.Font, t.Text), texts.TextHeight(t.Font));
    }
    if (plan.StrikeOut) {
      p.setPen(QPen(qc(I.StrikeOutColor()), 0));
      // The pen was set past usePen. Forgetting the remembered colour makes the next text set its
      // own again.
      pen.reset();
      p.drawLine(P.Left, P.Top + g.CH(), P.Right - 1, P.Top);
    }
    if (plan.Focus) frame(p, {P.Left, P.Top, P.Right - 1, P.Bottom - 1}, g.FocusColor());
  }

  void lines(const std::vector<TColor>& horzLines) {
    // Lines run from the first visible column to the start of the one after the last, so they end
    // with the cells.
    const int x0 = g.X(g.LeftCol(), 0), x1 = g.X(g.LastVisibleCol() + 1, 0);
    // Each line lies on the last pixel row above its sub-row, which belongs to the cell before it.
    // Drawn before the cells it would be painted over.
    for (int r = g.TopRow(); r <= g.LastVisibleRow(); ++r)
      for (int t = 0; t < g.SubRowCount(); ++t)
        if (const TMarkerLine* m = g.MarkerLines().FindMarkerLine(r, t))
          hline(p, x0, x1, g.Y(r, t) - 1, m->Color);
    for (int r = g.TopRow(); r <= g.LastVisibleRow(); ++r) {
      const TColor horz = horzLines[r - g.TopRow()];
      // A colour of 0 means no line. Where a marker line sits at the top of the same row, this one
      // covers it.
      if (horz != 0) hline(p, x0, x1, g.Y(r, 0) - 1, horz);
    }
  }

  void labels() {
    if (!g.ShowLabel() || g.Labels().Count() == 0) return;
    useFont(g.font());
    for (int c = g.LeftCol(); c <= g.LastVisibleCol(); ++c)
      for (int r = g.TopRow(); r <= g.LastVisibleRow(); ++r) {
        const TGridLabel* label = LabelAt(g, c, r);
        if (!label) continue;
        // The box reaches 9 pixels above its cell, over the row before or the header, which is why
        // labels are painted after the lines.
        const TGridRect box = LabelRect(g, c, r);
        p.fillRect(toQ(box), qc(label->Color));
        frame(p, box, g.FrameColor());
        usePen(label->TextColor);
        shapedText({box.Left + 2, box.Top + 1, box.Right - 2, box.Bottom - 1},
                     QString::fromStdString(label->Text), Qt::AlignCenter);
      }
  }
};

}  // namespace

void TScheduleGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (border() > 0) {
    const QRect r = rect();
    p.setPen(qc(clBtnShadow));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(qc(clBtnHighlight));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(qc(cl3DDkShadow));
    // drawRect reaches one pixel beyond the given width and height, hence the 2 taken off. In a
    // widget 200 wide the outline runs from 1 to 198, just inside the outer edge.
    p.drawRect(r.adjusted(1, 1, -2, -2));
    // From here on everything is in client pixels; the border above had to be drawn in widget
    // pixels.
    p.translate(border(), border());
    p.setClipRect(QRect(0, 0, ClientWidth(), ClientHeight()), Qt::IntersectClip);
  }
  Painter painter{*this, p, *texts_, {}};
  // Without this, the end of an item's clip would switch clipping off altogether and let later
  // drawing run over the border.
  if (border() > 0) painter.baseClip = QRect(0, 0, ClientWidth(), ClientHeight());
  const auto& ops = Layout();
  // Under the data buttons too: their rounded corners let it show.
  if (!CornerRect().IsEmpty()) painter.headerFace(CornerRect());
  std::vector<TColor> horzLines;
  painter.leftSide(horzLines);
  painter.topHeaders();
  for (const TCellOp& op : ops) {
    if (op.kind == TCellOp::Item)
      painter.item(op);
    else
      painter.emptyCell(op);
  }
  // The lines and labels cross cell borders and would be cut to the last item's box.
  painter.endItemClip();
  painter.lines(horzLines);
  painter.labels();
  // No cell covers these areas, and Qt does not clear them either.
  if (const TGridRect r = RestBelowRect(); !r.IsEmpty()) p.fillRect(toQ(r), qc(BkgrdColor()));
  if (const TGridRect r = RestRightRect(); !r.IsEmpty()) p.fillRect(toQ(r), qc(BkgrdColor()));
  texts_->EndPaint();
}

// ---- keys and mouse ----

void TScheduleGrid::keyPressEvent(QKeyEvent* e) {
  // The lookup below uses this copy and not the event, so a handler that takes it by reference can
  // swap or cancel the key.
  int key = e->key();
  if (OnKeyDown) OnKeyDown(*this, key, e->modifiers());
  static const std::map<int, TGridKey> keys = {
      {Qt::Key_Up, gkUp},         {Qt::Key_Down, gkDown},         {Qt::Key_Left, gkLeft},
      {Qt::Key_Right, gkRight},   {Qt::Key_PageUp, gkPageUp},     {Qt::Key_PageDown, gkPageDown},
      {Qt::Key_Home, gkHome},     {Qt::Key_End, gkEnd},
  };
  const auto it = keys.find(key);
  if (it == keys.end()) {
    // Passed on so that Qt can offer a key the grid does not use to the parent widget.
    QWidget::keyPressEvent(e);
    return;
  }
  HandleGridKey(*this, it->second);
  if (OnClick) OnClick(*this);
}

void TScheduleGrid::leftPress(int x, int y, bool dbl, Qt::KeyboardModifiers mods) {
  // HitTest comes first, so the handlers run with the pressed cell already looked up, and they are
  // skipped when it returns false. The drop-down below does not depend on its result.
  if (HitTest(x, y)) {
    if (dbl) {
      if (OnDblClick) OnDblClick(*this);
    } else if (OnClick) {
      OnClick(*this);
    }
  }
  if ((DropDownOnDblClick && dbl) || (mods & Qt::ControlModifier)) OpenDropDown(QPoint(x, y));
}

void TScheduleGrid::mousePressEvent(QMouseEvent* e) {
  // Handlers and HitTest expect client pixels, so the border is taken off.
  const QPoint pos = e->position().toPoint() - QPoint(border(), border());
  setFocus(Qt::MouseFocusReason);
  if (OnMouseDown) OnMouseDown(*this, e->button(), e->modifiers(), pos.x(), pos.y());
  if (e->button() == Qt::LeftButton) {
    leftPress(pos.x(), pos.y(), false, e->modifiers());
  } else if (e->button() == Qt::RightButton) {
    // A right click first selects what lies under it, as a plain left press would.
    if (OnMouseDown) OnMouseDown(*this, Qt::LeftButton, Qt::NoModifier, pos.x(), pos.y());
    // Passing no modifiers keeps Ctrl with the right button from opening the drop-down.
    leftPress(pos.x(), pos.y(), false, Qt::NoModifier);
    HitTest(pos.x(), pos.y());
  }
}

void TScheduleGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint() - QPoint(border(), border());
  if (OnMouseDown) OnMouseDown(*this, e->button(), e->modifiers(), pos.x(), pos.y());
  // Qt sends an ordinary press before the double click, so OnClick has already run for the first
  // press.
  if (e->button() == Qt::LeftButton) leftPress(pos.x(), pos.y(), true, e->modifiers());
}

void TScheduleGrid::contextMenuEvent(QContextMenuEvent* e) {
  if (popupMenu_) popupMenu_->popup(e->globalPos());
}

void TScheduleGrid::OpenDropDown(const QPoint& clientPos) {
  const std::vector<TScheduleGridItem*> offered = DropDownCandidates(*this);
  // Cleared before the test for candidates, so that no entries from the last time stay behind with
  // their item pointers.
  dropDownMenu_->clear();
  if (offered.empty()) return;
  for (TScheduleGridItem* item : offered) {
    QAction* a = dropDownMenu_->addAction(QString::fromStdString(item->TextLines().GetText()));
    connect(a, &QAction::triggered, this, [this, item] {
      // When the choice is not carried out, neither handler hears of it.
      if (!ChooseDropDownItem(*this, item)) return;
      if (OnClick) OnClick(*this);
      if (OnDropDown) OnDropDown(*this);
    });
  }
  // With an empty hook the menu is filled but not shown. The border is added back because
  // mapToGlobal expects widget pixels.
  if (ShowDropDownMenu)
    ShowDropDownMenu(*dropDownMenu_, mapToGlobal(clientPos + QPoint(border(), border())));
}

}  // namespace tessera
