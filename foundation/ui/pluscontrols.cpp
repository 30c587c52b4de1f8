/*
 * Paints the program's own label, panel and buttons on top of Qt's widgets. Setters store a value
 * and request a repaint; the paint code converts the stored colour numbers to Qt colours. The
 * glyph and colour buttons share TPlusButton's paintEvent, which first calls PrepareGlyph, where
 * the colour button draws its swatch, then paints the face and places caption and glyph through
 * ContentPlacement. A button's colours come from a scheme until one of them is set singly.
 */
#include "foundation/ui/pluscontrols.h"

#include <QColorDialog>
#include <QEnterEvent>
#include <QMenu>
#include <QPainter>

#include "foundation/ui/colormap.h"

namespace tessera {

using namespace tessera;
using namespace tessera::plus;

namespace {

void DrawFocusRect(QPainter& p, const QRect& r) {
  p.save();
  // Inverting keeps the dotted frame visible on every face colour.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setPen(QPen(Qt::white, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  // A one pixel pen draws one pixel past the rectangle's width and height, hence the reduction to
  // stay inside r.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
}

}  // namespace

// ---- label

TPlusLabel::TPlusLabel(QWidget* parent) : QLabel(parent) {}

void TPlusLabel::SetDisplayFormat(const QString& format) {
  displayFormat_ = format;
  setText(format);
}

void TPlusLabel::SetEllipsis(TEllipsis value) {
  ellipsis_ = value;
  // A label that grows to fit its text would never need shortening, so an ellipsis switches
  // autosizing off.
  if (value != elNone) autoSize_ = false;
  update();
}

void TPlusLabel::SetHotLinkColor(TColor value) {
  hotLinkColor_ = value;
  update();
}

void TPlusLabel::SetHotLinkEnabled(bool value) {
  hotLinkEnabled_ = value;
  // leaveEvent ignores labels without a hot link, so the hot state has to be dropped here or the
  // hot colour would stay.
  if (!value) hot_ = false;
  update();
}

void TPlusLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  if (value) adjustSize();
}

void TPlusLabel::SetTransparent(bool value) {
  transparent_ = value;
  update();
}

void TPlusLabel::SetColor(TColor value) {
  color_ = value;
  update();
}

void TPlusLabel::SetLayout(TTextLayout value) {
  layout_ = value;
  update();
}

void TPlusLabel::SetShowAccelChar(bool value) {
  showAccelChar_ = value;
  update();
}

// The same flags serve measuring and drawing, so that both break lines alike. They carry no
// vertical alignment, since TextRect already places the box; justified text falls back to left.
int TPlusLabel::TextFlags() const {
  int flags = Qt::TextExpandTabs;
  Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
  flags |= h & Qt::AlignRight ? Qt::AlignRight : h & Qt::AlignHCenter ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
  if (wordWrap()) flags |= Qt::TextWordWrap;
  if (showAccelChar_) flags |= Qt::TextShowMnemonic;
  return flags;
}

QString TPlusLabel::ShownText(const QRect& box) const {
  QString t = text();
  // An empty caption still takes one line, so that the layout does not jump.
  if (t.isEmpty() || (t == "&" && showAccelChar_)) return " ";
  // Wrapped text goes on to the next line instead of being shortened.
  if (ellipsis_ == elNone || wordWrap()) return t;
  if (ellipsis_ == elPath) {
    const QFontMetrics metrics = fontMetrics();
    // The callback measures each candidate in the label's own font, so the shortened path fits the
    // width really drawn.
    return QString::fromStdString(plus::ElidePath(
        t.toStdString(), box.width(),
        [&](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); }));
  }
  // The mnemonic flag keeps the & of an access key out of the measured width.
  return fontMetrics().elidedText(t, Qt::ElideRight,
                                  box.width(), showAccelChar_ ? Qt::TextShowMnemonic : 0);
}

// With a layout other than tlTop the box is only as high as the text and is moved down by
// LabelTextTop. Its width is the client's in each case, so ShownText shortens the text alike for
// measuring and for drawing.
QRect TPlusLabel::TextRect() const {
  QRect client = rect();
  QRect measured = fontMetrics().boundingRect(client, TextFlags(), ShownText(client));
  int top = LabelTextTop(layout_, client.height(), measured.height());
  return {client.left(), client.top() + top, client.width(),
          layout_ == tlTop ? client.height() : measured.height()};
}

void TPlusLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!transparent_) p.fillRect(rect(), toQColor(color_));
  QRect box = TextRect();
  QString t = ShownText(box);
  p.setFont(font());
  if (!isEnabled()) {
    // A disabled label looks engraved: a light copy one pixel down and right, then the dark text
    // over it. The hot colour plays no part here.
    p.setPen(toQColor(clBtnHighlight));
    p.drawText(box.translated(1, 1), TextFlags(), t);
    p.setPen(toQColor(clBtnShadow));
    p.drawText(box, TextFlags(), t);
    return;
  }
  p.setPen(hot_ ? toQColor(hotLinkColor_) : palette().color(QPalette::WindowText));
  p.drawText(box, TextFlags(), t);
}

void TPlusLabel::enterEvent(QEnterEvent* e) {
  QLabel::enterEvent(e);
  if (!hotLinkEnabled_) return;
  hot_ = true;
  update();
}

void TPlusLabel::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  if (!hotLinkEnabled_) return;
  hot_ = false;
  update();
}

// ---- gradient fill and panel

void TGradientFill::Changed() {
  // A fill without an owner just keeps its values.
  if (owner_) owner_->update();
}

void TGradientFill::SetBeginColor(TColor value) {
  if (value == begin_) return;
  begin_ = value;
  Changed();
}

void TGradientFill::SetEndColor(TColor value) {
  if (value == end_) return;
  end_ = value;
  Changed();
}

void TGradientFill::SetFillDirection(TFillDirection value) {
  if (value == direction_) return;
  direction_ = value;
  Changed();
}

void TGradientFill::SetNumberOfColors(int value) {
  if (value == colors_) return;
  colors_ = value;
  Changed();
}

void TGradientFill::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  Changed();
}

// Leaves owner_ alone, so that each fill goes on repainting its own widget. Writing the fields
// directly asks for one repaint instead of one per value.
void TGradientFill::Assign(const TGradientFill& other) {
  begin_ = other.begin_;
  end_ = other.end_;
  direction_ = other.direction_;
  colors_ = other.colors_;
  visible_ = other.visible_;
  Changed();
}

TPlusPanel::TPlusPanel(QWidget* parent) : QWidget(parent) {}

void TPlusPanel::SetBevelHighlightColor(TColor value) {
  bevelHighlight_ = value;
  update();
}

void TPlusPanel::SetBevelShadowColor(TColor value) {
  bevelShadow_ = value;
  update();
}

void TPlusPanel::SetBevelOuter(TPanelBevel value) {
  bevelOuter_ = value;
  update();
}

void TPlusPanel::SetBevelInner(TPanelBevel value) {
  bevelInner_ = value;
  update();
}

void TPlusPanel::SetBevelWidth(int value) {
  // A bevel is at least one pixel wide; bvNone is the way to have none.
  bevelWidth_ = std::max(value, 1);
  update();
}

void TPlusPanel::SetBorderWidth(int value) {
  borderWidth_ = std::max(value, 0);
  update();
}

void TPlusPanel::SetColor(TColor value) {
  color_ = value;
  update();
}

void TPlusPanel::SetCaption(const QString& value) {
  caption_ = value;
  update();
}

void TPlusPanel::SetAlignment(TAlignment value) {
  alignment_ = value;
  update();
}

// Copies the look, including caption and font, but not size or position. The gradient goes through
// its own Assign, which keeps it tied to this panel.
void TPlusPanel::Assign(const TPlusPanel& other) {
  bevelHighlight_ = other.bevelHighlight_;
  bevelShadow_ = other.bevelShadow_;
  gradient_.Assign(other.gradient_);
  bevelOuter_ = other.bevelOuter_;
  bevelInner_ = other.bevelInner_;
  bevelWidth_ = other.bevelWidth_;
  borderWidth_ = other.borderWidth_;
  color_ = other.color_;
  caption_ = other.caption_;
  alignment_ = other.alignment_;
  setFont(other.font());
  update();
}

QRect TPlusPanel::ContentRect() const {
  // Takes the same bevels and widths that paintEvent draws, so a change to the frame there has to
  // be matched here.
  int inset = PanelInset(bevelOuter_, bevelInner_, bevelWidth_, borderWidth_);
  return rect().adjusted(inset, inset, -inset, -inset);
}

// Draws one ring per pixel of width and shrinks r with each, so the caller goes on inside the
// bevel: a width of 2 turns 100 by 40 into 96 by 36. A rectangle too small for the width ends the
// loop early.
void TPlusPanel::DrawBevel(QPainter& p, QRect& r, TPanelBevel bevel) {
  if (bevel == bvNone) return;
  QColor topLeft = toQColor(bevel == bvRaised ? bevelHighlight_ : bevelShadow_);
  QColor bottomRight = toQColor(bevel == bvRaised ? bevelShadow_ : bevelHighlight_);
  for (int i = 0; i < bevelWidth_ && r.width() > 0 && r.height() > 0; ++i) {
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the corners shared with the top and left lines take this colour.
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    r.adjust(1, 1, -1, -1);
  }
}

void TPlusPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  DrawBevel(p, r, bevelOuter_);
  if (borderWidth_ > 0) {
    // Fills the inside as well, which the inner bevel and the final fill then paint over.
    p.fillRect(r, toQColor(color_));
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  }
  DrawBevel(p, r, bevelInner_);
  if (gradient_.Visible())
    FillGradient(p, r, gradient_.BeginColor(), static_cast<std::uint8_t>(gradient_.NumberOfColors()),
                 gradient_.FillDirection(), gradient_.EndColor());
  else
    p.fillRect(r, toQColor(color_));
  if (caption_.isEmpty()) return;
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  // The height of one line centres the caption: in 40 pixels a line of 16 starts 12 below the top.
  int lineHeight = p.fontMetrics().boundingRect("W").height();
  QRect line(r.left(), r.top() + (r.height() - lineHeight) / 2, r.width(), lineHeight);
  int h = alignment_ == taLeftJustify ? Qt::AlignLeft
          : alignment_ == taRightJustify ? Qt::AlignRight
                                         : Qt::AlignHCenter;
  p.drawText(line, h | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextSingleLine, caption_);
}

// ---- button

TPlusButton::TPlusButton(QWidget* parent) : QPushButton(parent) { ApplyScheme(); }

void TPlusButton::SetAlignment(TAlignment value) {
  alignment_ = value;
  update();
}

// Setters of single values pass through here, so that a later palette change does not overwrite
// the chosen value with the scheme's.
void TPlusButton::Customised() {
  colorStyle_ = csCustom;
  update();
}

void TPlusButton::SetColor(TColor value) {
  color_ = value;
  Customised();
}

void TPlusButton::SetColorWhenDown(TColor value) {
  colorWhenDown_ = value;
  Customised();
}

void TPlusButton::SetFlat(bool value) {
  flat_ = value;
  Customised();
}

void TPlusButton::SetHotTrackColor(TColor value) {
  hotTrackColor_ = value;
  Customised();
}

void TPlusButton::SetLightColor(TColor value) {
  lightColor_ = value;
  Customised();
}

void TPlusButton::SetShadowColor(TColor value) {
  shadowColor_ = value;
  Customised();
}

void TPlusButton::SetStyle(TPlusButtonStyle value) {
  style_ = value;
  Customised();
}

void TPlusButton::SetDefault(bool value) {
  setDefault(value);
  update();
}

// Replaces colours set singly before, so those have to be set after the scheme. csCustom keeps the
// current values.
void TPlusButton::SetColorStyle(TPlusColorStyle value) {
  colorStyle_ = value;
  ApplyScheme();
}

void TPlusButton::ApplyScheme() {
  if (colorStyle_ == csCustom) return;
  SchemeColors s = SchemeOf(
      colorStyle_, ScreenNearestColor,
      [](int dr, int dg, int db) { return SysColorOffset(COLOR_BTNFACE, dr, dg, db); },
      ColorToRGB(clHighlight));
  // The fields are written directly, because the setters would turn the style into csCustom.
  color_ = s.Color;
  lightColor_ = s.LightColor;
  shadowColor_ = s.ShadowColor;
  colorWhenDown_ = s.ColorWhenDown;
  hotTrackColor_ = s.HotTrackColor;
  style_ = s.Style;
  flat_ = false;
  update();
}

void TPlusButton::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) {
    // Scheme colours depend on system colours and are computed anew; custom ones only need a
    // repaint.
    if (colorStyle_ == csCustom) update();
    else ApplyScheme();
  } else if (e->type() == QEvent::EnabledChange) {
    update();
  }
}

void TPlusButton::enterEvent(QEnterEvent* e) {
  QPushButton::enterEvent(e);
  // A hot colour equal to the face switches hovering off, so the pointer alone then gives a flat
  // button no edge.
  if (hotTrackColor_ == color_) return;
  hot_ = true;
  update();
}

void TPlusButton::leaveEvent(QEvent* e) {
  QPushButton::leaveEvent(e);
  if (hotTrackColor_ == color_) return;
  hot_ = false;
  update();
}

QString TPlusButton::ShownCaption() const {
  bool hasGlyph = numGlyphs_ > 0 && !glyph_.isNull();
  return QString::fromStdString(ButtonCaption(text().toStdString(), hasGlyph, glyphLayout_));
}

// Measures caption and one glyph and leaves the arrangement to PlaceButtonContent. An empty
// caption counts as 0 by 0, so that it takes no room beside a glyph.
ButtonPlacement TPlusButton::ContentPlacement() const {
  QFont f = font();
  // Has to match the bold rule in paintEvent, or the caption would be placed for a different width
  // than the one drawn.
  f.setBold((isDefault() && isEnabled()) || (Pressed() && style_ == bsEncarta));
  QFontMetrics fm(f);
  QString caption = ShownCaption();
  QRect measured = fm.boundingRect(QRect(), Qt::TextShowMnemonic, caption);
  int tw = caption.isEmpty() ? 0 : measured.width();
  int th = caption.isEmpty() ? 0 : measured.height();
  // The strip holds the glyphs side by side: 64 pixels with 4 glyphs give 16 each.
  int gw = numGlyphs_ > 0 && !glyph_.isNull() ? glyph_.width() / numGlyphs_ : 0;
  int gh = gw > 0 ? glyph_.height() : 0;
  return PlaceButtonContent(width(), height(), tw, th, gw, gh, glyphLayout_, alignment_,
                            PressOffset(Pressed(), style_));
}

void TPlusButton::paintEvent(QPaintEvent*) {
  // Comes before anything is measured, since it may replace the glyph and so move the caption.
  PrepareGlyph();
  QPainter p(this);
  const int w = width(), h = height();
  const bool pressed = Pressed();
  // A button with the keyboard focus is drawn hot even without the pointer on it.
  const bool hot = hot_ || hasFocus();
  const int off = PressOffset(pressed, style_);
  const TColor face = FaceColor(color_, hotTrackColor_, colorWhenDown_, hot, pressed);

  if (style_ == bsModern) {
    p.fillRect(rect(), toQColor(face));
    // The shading runs from the light colour to the face colour down to this row and back to light
    // below it. At a height of 40 it lies 10 pixels below the press offset.
    int split = off + h / 4;
    for (const auto& b : ModernBands(2, split, lightColor_, face))
      p.fillRect(QRect(2, b.top, w - 4, b.height), toQColor(b.color));
    for (const auto& b : ModernBands(split, h - 1, face, lightColor_))
      p.fillRect(QRect(2, b.top, w - 4, b.height), toQColor(b.color));
    p.setBrush(Qt::NoBrush);
    p.setPen(toQColor(pressed ? shadowColor_ : face));
    p.drawRect(QRect(1, 1, w - 3, h - 3));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(toQColor(shadowColor_));
    // The half pixel puts the thin pen on pixel centres, so that smoothing blurs only the round
    // corners and not the straight sides.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
  } else {
    p.fillRect(rect(), toQColor(face));
    // A flat button shows its edge only while hot or pressed. Pressing swaps light and shadow,
    // which makes the button look sunken.
    if (hot || !flat_ || pressed) {
      p.setPen(toQColor(pressed ? shadowColor_ : lightColor_));
      p.drawLine(0, 0, w - 1, 0);
      p.drawLine(0, 0, 0, h - 1);
      p.setPen(toQColor(pressed ? lightColor_ : shadowColor_));
      p.drawLine(0, h - 1, w - 1, h - 1);
      p.drawLine(w - 1, 0, w - 1, h - 1);
    }
  }

  QFont f = font();
  f.setBold((isDefault() && isEnabled()) || (pressed && style_ == bsEncarta));
  p.setFont(f);
  QString caption = ShownCaption();
  ButtonPlacement place = ContentPlacement();
  QRect measured = p.fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, caption);
  QRect textBox(place.text.x, place.text.y, measured.width(), measured.height());
  const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  if (!caption.isEmpty()) {
    if (isEnabled()) {
      p.setPen(palette().color(QPalette::ButtonText));
    } else if (style_ == bsModern) {
      p.setPen(toQColor(0x808080));
    } else if (shadowColor_ != lightColor_ && !flat_) {
      p.setPen(toQColor(lightColor_));
      // Only the light copy is drawn here; the common call below puts the shadow coloured text
      // over it.
      p.drawText(textBox.translated(1, 1), flags, caption);
      p.setPen(toQColor(shadowColor_));
    } else {
      p.setPen(toQColor(shadowColor_));
    }
    p.drawText(textBox, flags, caption);
  }

  if (numGlyphs_ > 0 && !glyph_.isNull()) {
    int gw = glyph_.width() / numGlyphs_, gh = glyph_.height();
    // A disabled button uses the second glyph of the strip if there is one, else the first.
    int index = !isEnabled() && numGlyphs_ > 1 ? 1 : 0;
    DrawBitmapTransparent(p, glyph_, glyphTransparent_ ? clDefault : clNone, place.glyph.x,
                          place.glyph.y, gw, gh, index * gw, 0, gw, gh);
  }
  if (hasFocus()) DrawFocusRect(p, rect().adjusted(4, 4, -4, -4));
}

// ---- glyph button

TPlusBitBtn::TPlusBitBtn(QWidget* parent) : TPlusButton(parent) {
  // Connected in the constructor, so the menu opens before click handlers connected later are
  // called.
  connect(this, &QPushButton::clicked, this, &TPlusBitBtn::OpenMenu);
}

void TPlusBitBtn::SetGlyph(const QImage& strip) {
  glyph_ = strip;
  // Sets the count from the strip's size, so a count of one's own has to be set after the glyph. A
  // null image gives 0, which leaves the glyph out.
  numGlyphs_ = strip.isNull() ? 0 : NumGlyphsOf(strip.width(), strip.height());
  update();
}

void TPlusBitBtn::SetLayout(TButtonLayout value) {
  glyphLayout_ = value;
  update();
}

void TPlusBitBtn::SetNumGlyphs(int value) {
  numGlyphs_ = std::max(value, 0);
  update();
}

void TPlusBitBtn::SetDropDownMenu(QMenu* menu) { menu_ = menu; }

void TPlusBitBtn::OpenMenu() {
  // popup returns at once, so the click is finished while the menu is still open.
  if (menu_) menu_->popup(mapToGlobal(rect().bottomLeft()));
}

// ---- colour button

TPlusColorBtn::TPlusColorBtn(QWidget* parent) : TPlusButton(parent) {
  // The swatch has to show in full whatever colour is selected, so paintEvent passes clNone for
  // it.
  glyphTransparent_ = false;
  connect(this, &QPushButton::clicked, this, [this] { ChooseColor(); });
}

// OnChange comes last, so that the handler reads the new colour. An unchanged colour does not call
// it, so a handler may set the same value again without a loop.
void TPlusColorBtn::SetSelectedColor(TColor value) {
  if (value == selected_) return;
  selected_ = value;
  update();
  if (OnChange) OnChange(*this);
}

// Builds the swatch anew for each paint, because its size follows the button's size and whether
// there is a caption. Without room for it the glyph is removed and only the caption is drawn.
void TPlusColorBtn::PrepareGlyph() {
  Size s = ColorSwatchSize(width(), height(), !text().isEmpty());
  if (s.width <= 0 || s.height <= 0) {
    glyph_ = QImage();
    numGlyphs_ = 0;
    return;
  }
  QImage swatch(s.width, s.height, QImage::Format_RGB32);
  swatch.fill(toQColor(selected_));
  QPainter p(&swatch);
  p.setPen(Qt::black);
  p.drawRect(0, 0, s.width - 1, s.height - 1);
  // The painter has to finish before the image is handed on, as it must not be active on a shared
  // image.
  p.end();
  glyph_ = swatch;
  numGlyphs_ = 1;
}

void TPlusColorBtn::ChooseColor() {
  QColor chosen = QColorDialog::getColor(toQColor(selected_), this);
  // A cancelled dialog returns an invalid colour, and the selection stays as it was.
  if (chosen.isValid()) SetSelectedColor(fromQColor(chosen));
}

}  // namespace tessera
