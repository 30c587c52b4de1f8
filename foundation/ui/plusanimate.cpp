/*
 * Plays an animation by showing the frames of one bitmap strip in turn. SetGlyph derives the
 * number and size of the frames; while the animation is active, the timer calls FrameStep, which
 * moves glyphNum_ on and asks for a repaint, and paintEvent cuts that frame out of the strip.
 * Setters that change the picture end in pictureChanged, which also fits the widget to the frame
 * when autosizing. While stopped, a set inactiveGlyph_ decides the frame shown.
 */
#include "foundation/ui/plusanimate.h"

#include <QPainter>

#include "foundation/ui/colormap.h"
#include "foundation/ui/gradients.h"
#include "foundation/ui/plustimer.h"

namespace tessera {

TPlusAnimation::TPlusAnimation(QWidget* parent) : QWidget(parent), timer_(new TPlusTimer(this)) {
  timer_->SetEnabled(false);
  timer_->SetInterval(100);
  resize(105, 105);
}

// The callbacks are cleared before stopping, so that no handler is called with a half destroyed
// object; destroying_ keeps pictureChanged from resizing or repainting it.
TPlusAnimation::~TPlusAnimation() {
  destroying_ = true;
  OnFrameChanged = nullptr;
  OnStart = nullptr;
  OnStop = nullptr;
  SetActive(false);
}

void TPlusAnimation::SetActive(bool value) {
  // Only a repeated start ends here. A repeated stop still switches the timer off, but returns
  // below before any notification.
  if (value == active_ && value) return;
  if (value) {
    timer_->SetOnTimer([this](TPlusTimer*) { FrameStep(); });
    timer_->SetEnabled(true);
    active_ = timer_->Enabled();
    if (OnStart) OnStart(this);
  } else {
    const bool was = active_;
    timer_->SetEnabled(false);
    timer_->SetOnTimer(nullptr);
    // Cleared before showInactive, which does nothing while the animation is active.
    active_ = false;
    if (!was) return;
    showInactive();
    frameChanged();
    if (OnStop) OnStop(this);
    pictureChanged();
  }
}

void TPlusAnimation::SetAutoSize(bool value) {
  autoSize_ = value;
  pictureChanged();
}

void TPlusAnimation::SetCenter(bool value) {
  if (value == center_) return;
  center_ = value;
  pictureChanged();
}

void TPlusAnimation::SetGlyph(const QImage& glyph) {
  glyph_ = glyph;
  // The bottom left pixel gives the transparent colour and replaces one set earlier, so a colour
  // or frame count of one's own must be set after the glyph.
  if (!glyph_.isNull())
    transparentColor_ = tessera::fromQColor(glyph_.pixelColor(0, glyph_.height() - 1));
  recomputeFrames();
  pictureChanged();
}

void TPlusAnimation::SetGlyphNum(int value) {
  // Numbers outside the strip are ignored. While stopped, a set inactive frame takes over again
  // through showInactive.
  if (value == glyphNum_ || value < 0 || value >= numGlyphs_) return;
  glyphNum_ = value;
  showInactive();
  frameChanged();
  pictureChanged();
}

void TPlusAnimation::SetInactiveGlyph(int value) {
  // Any negative number means that there is no inactive frame.
  if (value < 0) value = -1;
  if (value == inactiveGlyph_ || value >= numGlyphs_) return;
  inactiveGlyph_ = value;
  showInactive();
  frameChanged();
  pictureChanged();
}

unsigned TPlusAnimation::Interval() const { return timer_->Interval(); }
void TPlusAnimation::SetInterval(unsigned ms) { timer_->SetInterval(ms); }

void TPlusAnimation::SetNumGlyphs(int value) {
  numGlyphs_ = value < 1 ? 1 : value;
  if (inactiveGlyph_ < numGlyphs_) {
    showInactive();
  } else {
    inactiveGlyph_ = -1;
    glyphNum_ = 0;
  }
  if (glyphNum_ >= numGlyphs_) glyphNum_ = 0;
  updateFrameSize();
  frameChanged();
  pictureChanged();
}

void TPlusAnimation::SetOpaque(bool value) {
  opaque_ = value;
  pictureChanged();
}

void TPlusAnimation::SetOrientation(TGlyphOrientation value) {
  if (value == orientation_) return;
  orientation_ = value;
  recomputeFrames();
  pictureChanged();
}

void TPlusAnimation::SetStretch(bool value) {
  if (value == stretch_) return;
  stretch_ = value;
  pictureChanged();
}

void TPlusAnimation::SetTransparentColor(tessera::TColor value) {
  transparentColor_ = value;
  pictureChanged();
}

// Assumes square frames: a horizontal strip of 128 by 32 has 4 frames, while one of 100 by 32 does
// not divide evenly and counts as a single frame.
void TPlusAnimation::recomputeFrames() {
  numGlyphs_ = 1;
  glyphNum_ = 0;
  const int w = glyph_.width(), h = glyph_.height();
  if (orientation_ == goHorizontal && h > 0 && w % h == 0) numGlyphs_ = w / h;
  if (orientation_ == goVertical && w > 0 && h % w == 0) numGlyphs_ = h / w;
  if (inactiveGlyph_ >= numGlyphs_) inactiveGlyph_ = -1;
  updateFrameSize();
}

void TPlusAnimation::updateFrameSize() {
  // numGlyphs_ is at least 1 here, so the division is defined. Pixels left over are not shown: 100
  // wide with 3 frames gives 33 each.
  if (orientation_ == goHorizontal)
    frame_ = QSize(glyph_.width() / numGlyphs_, glyph_.height());
  else
    frame_ = QSize(glyph_.width(), glyph_.height() / numGlyphs_);
  updateGeometry();
}

void TPlusAnimation::showInactive() {
  if (!active_ && inactiveGlyph_ >= 0 && inactiveGlyph_ < numGlyphs_ &&
      inactiveGlyph_ != glyphNum_)
    glyphNum_ = inactiveGlyph_;
}

void TPlusAnimation::frameChanged() {
  if (OnFrameChanged) OnFrameChanged(this);
}

void TPlusAnimation::pictureChanged() {
  if (destroying_) return;
  if (autoSize_ && frame_.width() > 0 && frame_.height() > 0) resize(frame_);
  update();
}

void TPlusAnimation::FrameStep() {
  if (!isVisible() || numGlyphs_ <= 1) return;
  glyphNum_ = (glyphNum_ + 1) % numGlyphs_;
  // With 4 frames and inactive frame 0 the sequence is 1, 2, 3, 1: the step from 3 lands on 0 and
  // goes one further.
  if (glyphNum_ == inactiveGlyph_) glyphNum_ = (glyphNum_ + 1) % numGlyphs_;
  frameChanged();
  update();
}

int TPlusAnimation::shownFrame() const {
  if (!active_ && inactiveGlyph_ >= 0 && inactiveGlyph_ < numGlyphs_) return inactiveGlyph_;
  return glyphNum_;
}

QSize TPlusAnimation::sizeHint() const {
  return frame_.isValid() && !frame_.isEmpty() ? frame_ : QSize(105, 105);
}

void TPlusAnimation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (opaque_) p.fillRect(rect(), palette().window());
  if (frame_.width() < 1 || frame_.height() < 1) return;
  const int frame = shownFrame();
  const QRect src = orientation_ == goHorizontal
                        ? QRect(frame * frame_.width(), 0, frame_.width(), frame_.height())
                        : QRect(0, frame * frame_.height(), frame_.width(), frame_.height());
  QRect dst;
  // Stretching wins over centring. A centred frame larger than the widget gets a negative offset
  // and is cut on both sides.
  if (stretch_)
    dst = rect();
  else if (center_)
    dst = QRect((width() - frame_.width()) / 2, (height() - frame_.height()) / 2,
                frame_.width(), frame_.height());
  else
    dst = QRect(QPoint(0, 0), frame_);
  tessera::DrawBitmapRectTransparent(p, dst.x(), dst.y(), dst.width(), dst.height(), src, glyph_,
                                     transparentColor_);
}

}  // namespace tessera
