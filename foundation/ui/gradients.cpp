/*
 * Draws banded gradients, bitmaps with a transparent colour, and the background behind a
 * see-through control. FillGradient resolves colours and direction, then either paints the bands
 * directly or draws a kept image of them. The bitmap functions settle sizes and key colour and end
 * in BlitTransparentStretched, unless no colour is to be transparent. PaintParentBackground has
 * the parent and the siblings below paint themselves into the control's canvas, marked so that
 * IsPaintingCopy can tell such a run from normal painting.
 */
#include "foundation/ui/gradients.h"

#include "foundation/ui/colormap.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <map>

namespace tessera {

namespace {

constexpr const char* kPaintingCopy = "tesseraPaintingCopy";

// Sets the painting-copy mark for as long as it lives, also when painting throws.
class CopyMark {
 public:
  explicit CopyMark(QWidget* w) : w_(w) { w_->setProperty(kPaintingCopy, true); }
  // An invalid QVariant removes the dynamic property, so nothing stays on the widget.
  ~CopyMark() { w_->setProperty(kPaintingCopy, QVariant()); }
  CopyMark(const CopyMark&) = delete;
  CopyMark& operator=(const CopyMark&) = delete;

 private:
  QWidget* w_;
};

void fillSolid(QPainter& canvas, const QRect& r, TColor rgb) {
  canvas.fillRect(r, QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
}

}  // namespace

namespace {

// The bands of one gradient, painted into r.
void paintBands(QPainter& canvas, const QRect& rect, TColor from, TColor to, int n,
                bool vertical) {
  // Needs n >= 2, since the colour steps divide by n - 1; that way the first band is exactly
  // `from` and the last exactly `to`. The spans are signed, as a channel may fall.
  const int spanR = GetRValue(to) - GetRValue(from);
  const int spanG = GetGValue(to) - GetGValue(from);
  const int spanB = GetBValue(to) - GetBValue(from);
  const int extent = vertical ? rect.height() : rect.width();
  const int s = extent / n;
  auto band = [&](int offset, int size) {
    return vertical ? QRect(rect.left(), rect.top() + offset, rect.width(), size)
                    : QRect(rect.left() + offset, rect.top(), size, rect.height());
  };
  if (s > 0) {
    for (int i = 0; i < n; ++i) {
      const TColor c = RGB(GetRValue(from) + MulDiv(i, spanR, n - 1),
                           GetGValue(from) + MulDiv(i, spanG, n - 1),
                           GetBValue(from) + MulDiv(i, spanB, n - 1));
      fillSolid(canvas, band(i * s, s), c);
    }
  }
  // What the whole-number band size leaves over is filled with the end colour: 100 pixels in 16
  // bands give 16 * 6 = 96 and a rest of 4. With fewer pixels than bands s is 0, and this fill
  // does all the work.
  const int rest = extent % n;
  if (rest > 0) fillSolid(canvas, band(extent - rest, rest), to);
}

// Painted gradients of small areas, kept as images: the same stripe recurs on every item of
// a grid. Bounded, and emptied when full.
struct StripKey {
  // The colours are already resolved and put in painting order. A changed system colour therefore
  // gives a new key, and opposite directions with exchanged colours share one image.
  int width, height, bands;
  TColor from, to;
  bool vertical;
  auto operator<=>(const StripKey&) const = default;
};

// The reference points into the map and holds only until a later call empties it, so draw with it
// at once.
const QImage& gradientStrip(const StripKey& key) {
  static std::map<StripKey, QImage> strips;
  auto it = strips.find(key);
  if (it != strips.end()) return it->second;
  if (strips.size() >= 256) strips.clear();
  // The image starts with undefined content; the bands and the rest cover every pixel.
  QImage image(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  paintBands(p, image.rect(), key.from, key.to, key.bands, key.vertical);
  // The painter must let go of the image before it is moved into the map.
  p.end();
  return strips.emplace(key, std::move(image)).first->second;
}

}  // namespace

void FillGradient(QPainter& canvas, const QRect& rect, TColor beginColor, std::uint8_t steps,
                  TFillDirection direction, TColor endColor) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const TColor begin = ColorToRGB(beginColor);
  const TColor end = ColorToRGB(endColor);
  if (steps < 2) {
    fillSolid(canvas, rect, begin);
    return;
  }
  // The two reverse directions are painted as forward ones with the colours exchanged, so
  // paintBands knows only the axis.
  const bool reversed = direction == fdBottomToTop || direction == fdRightToLeft;
  const bool vertical = direction == fdTopToBottom || direction == fdBottomToTop;
  const TColor from = reversed ? end : begin;
  const TColor to = reversed ? begin : end;
  const int extent = vertical ? rect.height() : rect.width();
  // No more bands than pixels, but at least the 2 that paintBands needs. Images are kept only up
  // to 16384 pixels, 64 KB each, so 256 of them take at most 16 MB.
  const int n = std::max(2, std::min<int>(steps, extent));
  // Larger areas gain nothing from a copy: few bands, each a large fill.
  if (int64_t{rect.width()} * rect.height() > 16384 || n <= 4) {
    paintBands(canvas, rect, from, to, n, vertical);
    return;
  }
  canvas.drawImage(rect.topLeft(),
                   gradientStrip({rect.width(), rect.height(), n, from, to, vertical}));
}

void BlitTransparentStretched(QPainter& dst, const QRect& dstRect, const QImage& src,
                              const QRect& srcRect, TColor transparentRgb) {
  // Works on a copy, so the caller's image keeps its pixels; the 32-bit format with alpha lets a
  // pixel be made transparent by writing 0.
  QImage part = src.copy(srcRect).convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(GetRValue(transparentRgb), GetGValue(transparentRgb),
                        GetBValue(transparentRgb));
  for (int y = 0; y < part.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
    for (int x = 0; x < part.width(); ++x) {
      // The mask leaves alpha out of the comparison, so only the colour decides.
      if ((line[x] & RGB_MASK) == (key & RGB_MASK)) line[x] = 0;
    }
  }
  dst.save();
  // Smoothing would blend the rims of the picture with the cleared pixels; whole pixels keep the
  // edges hard.
  dst.setRenderHint(QPainter::SmoothPixmapTransform, false);
  dst.drawImage(dstRect, part);
  dst.restore();
}

void DrawBitmapTransparent(QPainter& canvas, const QImage& bitmap, TColor transparentColor,
                           int dstX, int dstY, int dstW, int dstH, int srcX, int srcY, int srcW,
                           int srcH) {
  if (bitmap.isNull()) return;
  if (dstW < 1) dstW = bitmap.width();
  if (dstH < 1) dstH = bitmap.height();
  // One missing source dimension is enough to take the whole bitmap, and the source origin is then
  // dropped as well. A missing target size falls back to the full bitmap, not to the source part.
  if (srcW < 1 || srcH < 1) {
    srcX = 0;
    srcY = 0;
    srcW = bitmap.width();
    srcH = bitmap.height();
  }
  const QRect dstRect(dstX, dstY, dstW, dstH);
  const QRect srcRect(srcX, srcY, srcW, srcH);
  // clNone and clDefault are markers, not colours, and are tested before ColorToRGB is used.
  if (transparentColor == clNone) {
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(dstRect, bitmap, srcRect);
    canvas.restore();
    return;
  }
  const bool mono = bitmap.depth() == 1;
  TColor key;
  if (mono) {
    // In one-bit bitmaps white is the transparent colour, whatever other colour was passed.
    key = clWhite;
  } else if (transparentColor == clDefault) {
    // The bottom left pixel of the whole bitmap gives the key, even when only a part of it is
    // drawn.
    key = fromQColor(bitmap.pixelColor(0, bitmap.height() - 1));
  } else {
    key = ColorToRGB(transparentColor);
  }
  BlitTransparentStretched(canvas, dstRect, bitmap, srcRect, key);
}

void DrawBitmapRectTransparent(QPainter& canvas, int dstX, int dstY, int dstW, int dstH,
                               const QRect& srcRect, const QImage& bitmap,
                               TColor transparentColor) {
  DrawBitmapTransparent(canvas, bitmap, transparentColor, dstX, dstY, dstW, dstH, srcRect.x(),
                        srcRect.y(), srcRect.width(), srcRect.height());
}

void PaintParentBackground(QWidget* control, QPainter& canvas) {
  QWidget* parent = control->parentWidget();
  if (!parent) return;
  CopyMark parentMark(parent);
  // The part outside the parent is cut off. The offset passed to render turns parent coordinates
  // into the control's: for a control at x = -5 the area begins at 0 and is drawn at 5.
  const QRect area = control->geometry().intersected(parent->rect());
  if (!area.isEmpty()) {
    // Without DrawChildren the parent paints only itself; otherwise the control and the siblings
    // above it would be drawn too.
    parent->render(&canvas, area.topLeft() - control->pos(), QRegion(area),
                   QWidget::DrawWindowBackground);
  }
  for (QObject* o : parent->children()) {
    // Qt keeps child widgets in stacking order, lowest first, so whatever follows the control lies
    // above it and does not belong to its background.
    if (o == control) break;
    auto* sibling = qobject_cast<QWidget*>(o);
    if (!sibling || sibling->isWindow() || !sibling->isVisible()) continue;
    const QRect overlap = sibling->geometry().intersected(control->geometry());
    if (overlap.isEmpty()) continue;
    CopyMark siblingMark(sibling);
    // The target offset is in the control's coordinates, the region in the sibling's own, hence
    // the two different translations.
    sibling->render(&canvas, overlap.topLeft() - control->pos(),
                    QRegion(overlap.translated(-sibling->pos())));
  }
}

bool IsPaintingCopy(const QWidget* widget) { return widget->property(kPaintingCopy).toBool(); }

}  // namespace tessera
