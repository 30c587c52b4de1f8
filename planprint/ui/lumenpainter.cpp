/*
 * Replays the recorded operations of a page through a QPainter and measures text for the
 * recording. PaintPage maps page units onto the target rectangle, and PagePainter then carries out
 * the operations in their recorded order, keeping the current clip from one to the next. Painting
 * and measuring both take their fonts from LumenQFont, so that line widths found while recording
 * also fit when painted.
 */
#include "planprint/ui/lumenpainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <optional>

#include "foundation/ui/colormap.h"

namespace tessera {

namespace {

// One pixel is a hundredth of a millimetre (2540 dots per inch): font sizes round to whole
// pixels, which would be too coarse at a tenth.
const QImage& MeasureDevice() {
  // Built once, on first use. One pixel is enough, since only the resolution counts: 100000 dots
  // per metre are 100 per millimetre.
  static const QImage image = [] {
    QImage i(1, 1, QImage::Format_ARGB32);
    i.setDotsPerMeterX(100000);
    i.setDotsPerMeterY(100000);
    return i;
  }();
  return image;
}

Qt::PenStyle ToPenStyle(std::uint8_t s) {
  switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

Qt::BrushStyle ToBrushStyle(std::uint8_t s) {
  switch (s) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

QRectF ToRectF(const TlumenRect& r) {
  return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

class PagePainter {
 public:
  PagePainter(QPainter& p, const TlumenPage& page) : p_(p), page_(page) {}

  void run() {
    // The order matters: later operations paint over earlier ones, and a clip holds for those that
    // follow it.
    for (const TlumenPageOp& op : page_.Ops) paint(op);
  }

 private:
  // Pen widths are printer pixels of the recording printer.
  std::optional<QPen> pen(const TlumenPenStyle& s) const {
    // No pen at all: Line and Frame then draw nothing, while Rectangle still fills its area.
    if (s.Mode == pmNop) return std::nullopt;
    QColor c = s.Mode == pmBlack ? QColor(Qt::black)
               : s.Mode == pmWhite ? QColor(Qt::white)
                                   : toQColor(s.Color);
    // Converts printer pixels to tenths of a millimetre, 254 to the inch: 3 pixels at 600 dpi
    // become 3 * 254 / 600 = 1.27. Width and resolution count as at least 1, which also rules out
    // a division by zero.
    QPen pen(c, std::max(1, s.Width) * 254.0 / std::max(1, page_.ResolutionX),
             ToPenStyle(s.Style));
    // A hairline of the printer stays visible on a coarser device: at least one pixel.
    if (pen.widthF() * p_.transform().m11() < 1.0) pen.setWidth(0);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
  }

  QBrush brush(const TlumenBrushStyle& s) const {
    return QBrush(toQColor(s.Color), ToBrushStyle(s.Style));
  }

  void applyClip() {
    if (clip_)
      p_.setClipRect(*clip_);
    else
      p_.setClipping(false);
  }

  void text(const TlumenPageOp& op) {
    const QRectF r = ToRectF(op.Rect);
    // Text is cut at its own rectangle as well as at the page's current clip. This is set before
    // save(), so restore() does not undo it; applyClip() at the end brings the page's clip back.
    p_.setClipRect(clip_ ? clip_->intersected(r) : r);
    // Drawn ten times larger on a tenth of the scale: fonts come in whole pixels, and a
    // tenth of a millimetre is too coarse a pixel for them to keep their measured width.
    p_.save();
    p_.scale(0.1, 0.1);
    // A tenth of the device's resolution makes the font ten times larger, which cancels the scale
    // of 0.1. On a 96 dpi device 12 points become 12 * 254 / 9.6 = 317.5.
    p_.setFont(LumenQFont(LayoutFont(op.Layout), p_.device()->logicalDpiY() / 10.0));
    p_.setPen(toQColor(op.Layout.Color));
    for (const TlumenTextLine& l : op.Lines) {
      if (l.Text.empty()) continue;
      // The recording has already broken the text into lines, so the rectangle only fixes the top
      // left corner; its excess size keeps it from limiting the text.
      p_.drawText(QRectF(l.Left * 10.0, l.Top * 10.0, l.Width * 10.0 + 100000, 100000),
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                  QString::fromStdString(l.Text));
    }
    p_.restore();
    applyClip();
  }

  void paint(const TlumenPageOp& op) {
    switch (op.Kind) {
      case TlumenOpKind::Text:
        text(op);
        break;
      case TlumenOpKind::Line:
        if (auto pn = pen(op.Pen)) {
          p_.setPen(*pn);
          p_.drawLine(QPointF(op.Rect.Left, op.Rect.Top), QPointF(op.Rect.Right, op.Rect.Bottom));
        }
        break;
      case TlumenOpKind::Frame:
        if (auto pn = pen(op.Pen)) {
          p_.setPen(*pn);
          p_.setBrush(Qt::NoBrush);
          p_.drawRect(ToRectF(op.Rect));
        }
        break;
      case TlumenOpKind::Fill:
        p_.fillRect(ToRectF(op.Rect), brush(op.Brush));
        break;
      case TlumenOpKind::Rectangle:
        p_.setPen(pen(op.Pen).value_or(QPen(Qt::NoPen)));
        p_.setBrush(brush(op.Brush));
        p_.drawRect(ToRectF(op.Rect));
        break;
      case TlumenOpKind::ClipSet: {
        // The right and bottom edge belong to the clip: one printer pixel more.
        const double px = 254.0 / std::max(1, page_.ResolutionX);
        clip_ = ToRectF(op.Rect).adjusted(0, 0, px, px);
        applyClip();
        break;
      }
      case TlumenOpKind::ClipReset:
        clip_.reset();
        applyClip();
        break;
    }
  }

  QPainter& p_;
  const TlumenPage& page_;
  std::optional<QRectF> clip_;
};

}  // namespace

QFont LumenQFont(const TlumenFont& f, double deviceDpiY) {
  QFont font(QString::fromStdString(f.Name));
  // The device's resolution cancels out when Qt turns points into pixels: 12 points always end up
  // as 12 * 254 / 72 = 42.3 units, which are tenths of a millimetre under the page's scale.
  font.setPointSizeF(std::max(1, f.Size) * 254.0 / std::max(1.0, deviceDpiY));
  font.setBold(f.Style & fsBold);
  font.setItalic(f.Style & fsItalic);
  font.setUnderline(f.Style & fsUnderline);
  font.setStrikeOut(f.Style & fsStrikeOut);
  // Hinting and kerning would make glyph advances depend on the device's resolution or on
  // neighbouring letters, and painted text would drift from its measured width.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

void PaintPage(QPainter& painter, const TlumenPage& page, const QRectF& target) {
  // Both sizes are divisors below.
  if (page.Width <= 0 || page.Height <= 0) return;
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  // Moved before scaling, so that the offset counts in the painter's own coordinates. The two axes
  // scale separately: a target of other proportions distorts the page.
  painter.translate(target.topLeft());
  painter.scale(target.width() / page.Width, target.height() / page.Height);
  PagePainter(painter, page).run();
  painter.restore();
}

// Defined here and not in the header, because destroying the cached unique_ptr values needs the
// complete QFontMetricsF.
TQtTextMeasurer::TQtTextMeasurer() = default;
TQtTextMeasurer::~TQtTextMeasurer() = default;

const QFontMetricsF& TQtTextMeasurer::metrics(const TlumenFont& font) const {
  // The separator keeps name and size apart: without it, a name ending in 1 with size 2 would
  // share its key with the shorter name at size 12.
  const std::string key =
      font.Name + '\x01' + std::to_string(font.Size) + '\x01' + std::to_string(font.Style);
  auto it = cache_.find(key);
  // Metrics are made once per key and kept as long as the measurer. The 254 is a tenth of the
  // measuring device's 2540 dpi, the same tenfold enlargement that the text painting uses, so
  // results come in hundredths of a millimetre and the callers divide by 10.
  if (it == cache_.end())
    it = cache_.emplace(key, std::make_unique<QFontMetricsF>(LumenQFont(font, 254),
                                                            &MeasureDevice())).first;
  return *it->second;
}

double TQtTextMeasurer::TextWidth(const TlumenFont& font, std::string_view text) const {
  return metrics(font).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size()))) /
         10.0;
}

double TQtTextMeasurer::LineHeight(const TlumenFont& font) const {
  return metrics(font).lineSpacing() / 10.0;
}

}  // namespace tessera
