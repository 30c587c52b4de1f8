/*
 * Draws a push button that can belong to a group and turns mouse, pointer and key events into
 * state flags. The handlers change these flags and ask for a redraw; paintEvent then takes colours
 * and image from Look() and positions from ContentLayout(). Grouping runs through the parent
 * widget: a button that becomes checked tells its siblings, and those with the same group index
 * uncheck themselves.
 */
#include "foundation/ui/basaltbutton.h"

#include "foundation/ui/colormap.h"
#include "foundation/ui/drawgradient.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace tessera {

TBasaltButton::TBasaltButton(QWidget* parent) : QWidget(parent) {
  // Listed in the order of ColorRole, since the roles index colors_. A role added to the enum
  // without an entry here would get the value 0.
  const TColor defaults[ColorRoleCount] = {
      clBtnFace,      clBtnHighlight, clBtnShadow, clBtnFace,     clBtnHighlight, clBtnShadow,
      clBtnFace,      clBtnHighlight, clBtnShadow, clBtnText,     clBtnFace,      clBtnText,
      clBtnFace,      clBtnShadow,    clBtnFace,   clBtnShadow,   clBtnHighlight, clBtnText,
      clBtnFace,      clWindowText};
  std::copy(std::begin(defaults), std::end(defaults), colors_);
  setFocusPolicy(Qt::StrongFocus);  // a tab stop
  // Promises Qt that paintEvent covers the whole widget, so nothing is erased beforehand;
  // SetParentBackground(true) takes the promise back, because the parent then shows through.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setAttribute(Qt::WA_Hover, true);
}

// Cut here so that a late Changed signal cannot run the lambda on a half-destroyed button.
TBasaltButton::~TBasaltButton() { disconnect(imageListLink_); }

void TBasaltButton::SetColor(ColorRole role, TColor value) {
  if (role < 0 || role >= ColorRoleCount) return;
  set(colors_[role], value);
}

void TBasaltButton::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  autoSize_ = v;
  adjustWidth();
  update();
}

void TBasaltButton::SetCaption(const QString& v) {
  if (caption_ == v) return;
  caption_ = v;
  adjustWidth();
  update();
}

void TBasaltButton::SetParentBackground(bool v) {
  if (parentBackground_ == v) return;
  parentBackground_ = v;
  setAttribute(Qt::WA_OpaquePaintEvent, !v);
  update();
}

void TBasaltButton::SetImageList(TBasaltImageList* list) {
  if (imageList_ == list) return;
  disconnect(imageListLink_);
  imageList_ = list;
  if (list) imageListLink_ = connect(list, &TBasaltImageList::Changed, this, [this] { update(); });
  adjustWidth();
  update();
}

void TBasaltButton::adjustWidth() {
  if (!autoSize_) return;
  const QFontMetrics fm(font());
  // The width of "XX" is the side padding. A caption of 60 with "XX" at 16 gives 76; a glyph 16
  // wide beside it, with margin and spacing 4, makes it 100. Glyphs above or below add no width.
  int w = fm.horizontalAdvance(caption_) + fm.horizontalAdvance(QStringLiteral("XX"));
  if (imageList_ && (buttonLayout_ == blGlyphLeft || buttonLayout_ == blGlyphRight))
    w += imageMargin_ + imageSpacing_ + imageList_->Width();
  resize(w, height());
}

void TBasaltButton::SetChecked(bool v) {
  // Outside a group (index 0) a button cannot become checked, so a click there is a plain push.
  if (groupIndex_ == 0) v = false;
  if (v == checked_ || Locked()) return;
  checked_ = v;
  update();
  // Told after checked_ is set, because ButtonPressed reads the sender's flag. Unchecking tells
  // nobody.
  if (checked_) notifyGroup();
}

void TBasaltButton::SetGroupIndex(int v) {
  if (groupIndex_ == v) return;
  groupIndex_ = v;
  update();
  notifyGroup();
}

void TBasaltButton::notifyGroup() {
  if (groupIndex_ == 0 || !parentWidget()) return;
  const auto siblings =
      parentWidget()->findChildren<TBasaltButton*>(Qt::FindDirectChildrenOnly);
  // The list holds this button too; ButtonPressed drops it by comparing the sender. Buttons under
  // another parent are not reached, whatever their group index.
  for (TBasaltButton* b : siblings) b->ButtonPressed(groupIndex_, this);
}

void TBasaltButton::ButtonPressed(int group, TBasaltButton* sender) {
  if (!sender || sender == this || group != groupIndex_) return;
  // Written directly, since SetChecked could refuse the change through Locked().
  if (checked_ && sender->checked_) {
    checked_ = false;
    update();
  }
  allowAllUnChecked_ = sender->allowAllUnChecked_;
}

// The order of the branches matters: mousePressEvent sets pressed_ and hot_ together, so pressed_
// must be asked before hot_. A pressed look swaps the two gradient colours of the hot one. Hot and
// pressed looks need showFrame_ alone for a frame, while at rest showAlwaysFrame_ is needed as
// well.
TBasaltButtonLook TBasaltButton::Look() const {
  const bool enabled = isEnabled();
  const bool plainFrame = showFrame_ && showAlwaysFrame_;
  const int disabledImage = disabledImageIndex_ != -1 ? disabledImageIndex_ : imageIndex_;
  auto c = [this](ColorRole r) { return colors_[r]; };
  TBasaltButtonLook l;
  if (checked_ && pressed_)
    l = {imageIndex_, showFrame_, c(cCheckedHotColor2), c(cCheckedHotColor1),
         c(cCheckedPressedColor), c(cFrameColor), c(cCheckedHotTextColor),
         checkedHotTextUnderline_};
  else if (checked_ && hot_)
    l = {imageIndex_, showFrame_, c(cCheckedHotColor1), c(cCheckedHotColor2),
         c(cCheckedHotColor), c(cFrameColor), c(cCheckedHotTextColor), checkedHotTextUnderline_};
  else if (checked_ && enabled)
    l = {imageIndex_, plainFrame, c(cCheckedColor1), c(cCheckedColor2), c(cCheckedColor),
         c(cFrameColor), c(cCheckedTextColor), false};
  else if (checked_)
    l = {disabledImage, plainFrame, c(cCheckedColor1), c(cCheckedColor2), c(cCheckedColor),
         c(cDisabledTextColor), c(cDisabledTextColor), false};
  else if (pressed_)
    l = {imageIndex_, showFrame_, c(cHotColor2), c(cHotColor1), c(cPressedColor),
         c(cFrameColor), c(cHotTextColor), hotTextUnderline_};
  else if (hot_)
    l = {imageIndex_, showFrame_, c(cHotColor1), c(cHotColor2), c(cHotColor), c(cFrameColor),
         c(cHotTextColor), hotTextUnderline_};
  else if (enabled)
    l = {imageIndex_, plainFrame, c(cColor1), c(cColor2), c(cColor), c(cFrameColor),
         c(cFontColor), false};
  else
    l = {disabledImage, plainFrame, c(cColor1), c(cColor2), c(cColor), c(cDisabledTextColor),
         c(cDisabledTextColor), false};
  return l;
}

TBasaltButtonLayout TBasaltButton::ContentLayout() const {
  const QRect r = rect().adjusted(4, 4, -4, -4);
  TBasaltButtonLayout out;
  // The pressed offset goes to the text rectangle; the glyph is placed from r and stays where it
  // is.
  out.text = pressed_ ? r.translated(1, 1) : r;
  const int align = alignment_ == taLeftJustify    ? Qt::AlignLeft
                    : alignment_ == taRightJustify ? Qt::AlignRight
                                                   : Qt::AlignHCenter;
  // alignment_ counts for a caption without a glyph; the glyph layouts below replace these flags.
  out.textFlags = Qt::TextSingleLine | Qt::AlignVCenter | align;
  if (!imageList_) return out;
  const int w = imageList_->Width(), h = imageList_->Height();
  // Halving truncates toward zero.
  auto half = [](int v) { return v / 2; };
  // The right and bottom edge of the content rectangle, exclusive.
  const int right = r.left() + r.width(), bottom = r.top() + r.height();
  if (caption_.isEmpty()) {
    out.image = QRect(r.left() + half(r.width() - w), r.top() + half(r.height() - h), w, h);
    return out;
  }
  const int vcentre = r.top() + half(r.height() - h);
  const int hcentre = r.left() + half(r.width() - w);
  switch (buttonLayout_) {
    case blGlyphLeft:
      // In a 100 by 30 button with a 16 by 16 glyph, margin and spacing 4, r starts at 4, 4 and
      // measures 92 by 22: the glyph lands at x 8, y 7 and the text starts at 28.
      out.image = QRect(r.left() + imageMargin_, vcentre, w, h);
      out.text.setLeft(r.left() + imageMargin_ + w + imageSpacing_);
      out.textFlags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft;
      break;
    case blGlyphRight: {
      const int x = right - w - imageMargin_;
      out.image = QRect(x, vcentre, w, h);
      // QRect's right edge is inclusive, hence the extra 1: with the same sizes the glyph starts
      // at 96 - 16 - 4 = 76, the text ends at 71 and columns 72 to 75 stay free.
      out.text.setRight(x - imageSpacing_ - 1);
      out.textFlags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignRight;
      break;
    }
    case blGlyphTop: {
      const int y = r.top() + imageMargin_;
      out.image = QRect(hcentre, y, w, h);
      out.text.setTop(y + h + imageSpacing_);
      out.textFlags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignHCenter;
      break;
    }
    case blGlyphBottom: {
      const int y = bottom - h - imageMargin_;
      out.image = QRect(hcentre, y, w, h);
      out.text.setBottom(y - imageSpacing_ - 1);
      out.textFlags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignHCenter;
      break;
    }
  }
  return out;
}

void TBasaltButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  const TBasaltButtonLook look = Look();
  const QRect client = rect();
  // Over the parent's background a button that is neither hot nor checked gets no fill, and a
  // checked one gets a plain fill even when gradient_ is set.
  if (!parentBackground_ || hot_) {
    if (gradient_)
      DrawGradient(p, client, look.gradientTop, look.gradientBottom, 10, 0, 0);
    else
      p.fillRect(client, toQColor(look.fill));
  } else if (checked_) {
    p.fillRect(client, toQColor(look.fill));
  }
  if (look.frame) {
    p.setPen(toQColor(look.frameColor));
    p.setBrush(Qt::NoBrush);
    // The outline is drawn one pixel past the rectangle's width and height; without the -1 its
    // right and bottom lines would fall outside the widget.
    p.drawRect(client.adjusted(0, 0, -1, -1));
  }
  if (hasFocus()) {
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = client.adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
  }
  const TBasaltButtonLayout layout = ContentLayout();
  if (imageList_ && look.imageIndex != -1) {
    const QPixmap image = imageList_->Image(look.imageIndex);
    if (!image.isNull()) p.drawPixmap(layout.image.topLeft(), image);
  }
  if (!caption_.isEmpty()) {
    QFont f = font();
    f.setUnderline(look.underline);
    p.setFont(f);
    p.setPen(toQColor(look.textColor));
    // Measured with the underlined font that is drawn. A wide glyph can leave the text a negative
    // width, hence the limit at 0.
    const QString shown =
        QFontMetrics(f).elidedText(caption_, Qt::ElideRight, std::max(0, layout.text.width()));
    p.drawText(layout.text, layout.textFlags, shown);
  }
}

void TBasaltButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabled() || Locked()) return;
  held_ = pressed_ = hot_ = true;
  inside_ = true;
  if (focusPolicy() & Qt::TabFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
  repaint();
}

void TBasaltButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !held_) return;
  held_ = false;
  // pressed_ is off when the pointer was dragged outside before the release; then nothing is
  // toggled and clicked() is not sent.
  if (pressed_) {
    SetChecked(!checked_);
    pressed_ = false;
    // PointerEntered gives a locked button no hot look, so the one left from the press is removed
    // too.
    if (Locked()) hot_ = false;
    repaint();
    emit clicked();
  } else {
    hot_ = false;
    repaint();
  }
}

void TBasaltButton::mouseMoveEvent(QMouseEvent* e) {
  if (!held_) return;
  // While held the pointer is grabbed, so crossing the edge shows only in the moves.
  const bool inside = rect().contains(e->position().toPoint());
  if (inside == inside_) return;
  if (inside)
    PointerEntered();
  else
    PointerLeft();
}

void TBasaltButton::enterEvent(QEnterEvent*) { PointerEntered(); }
void TBasaltButton::leaveEvent(QEvent*) { PointerLeft(); }

void TBasaltButton::PointerEntered() {
  // Set before the early return, because mouseMoveEvent compares against it to notice a crossing.
  inside_ = true;
  if (!isEnabled() || Locked()) return;
  if (held_)
    pressed_ = true;
  else
    hot_ = true;
  update();
}

void TBasaltButton::PointerLeft() {
  inside_ = false;
  // While held, hot_ stays set from the press, so the button shows its hot look outside and its
  // pressed look again when the pointer returns.
  if (held_)
    pressed_ = false;
  else
    hot_ = false;
  update();
}

void TBasaltButton::keyPressEvent(QKeyEvent* e) {
  // The base class ignores the event, which lets unused keys go on to the parent; accept() below
  // takes back the keys handled here.
  QWidget::keyPressEvent(e);
  const int k = e->key();
  if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space) return;
  if (!isEnabled() || Locked()) return;
  e->accept();
  SetChecked(!checked_);
  update();
  emit clicked();
}

void TBasaltButton::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange) adjustWidth();
  if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange) update();
}

void TBasaltButton::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // paintEvent draws the focus rectangle from hasFocus(), so a change of focus needs a redraw.
  update();
}

void TBasaltButton::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

}  // namespace tessera
