/*
 * Draws the background, the shadow and one recorded page of a preview control. SetMetafile stores
 * a page pointer and schedules a repaint; paintEvent gets all rectangles from LayoutPagePaint,
 * fills them and leaves the page's content to PaintPage.
 */
#include "planprint/ui/lumenmetafilectrl.h"

#include <QPainter>
#include <QRegion>

#include "foundation/ui/colormap.h"
#include "planprint/lumenpreviewlogic.h"
#include "planprint/ui/lumenpainter.h"

namespace tessera {

namespace {
QRect ToQRect(const TlumenRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
}  // namespace

TlumenMetafileControl::TlumenMetafileControl(QWidget* parent)
    : QWidget(parent), BackgroundColor(toQColor(clAppWorkSpace)) {
  // Qt does not erase the widget before painting, so paintEvent has to cover its whole area.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TlumenMetafileControl::SetMetafile(const TlumenPage* page) {
  // Compares pointers, not contents: a page changed in place causes no repaint here.
  if (page == page_) return;
  page_ = page;
  update();
}

void TlumenMetafileControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TlumenPagePaint plan =
      LayoutPagePaint(width(), height(), ShadowWidth, page_ != nullptr,
                      page_ ? page_->PixelWidth : 0, page_ ? page_->PixelHeight : 0);
  if (!plan.HasPage) {
    p.fillRect(rect(), BackgroundColor);
    return;
  }
  const QRect pageRect = ToQRect(plan.Page);
  if (plan.FillOutside) {
    // The page area is left out of the fill, as it gets its own white ground below.
    p.setClipRegion(QRegion(rect()) - QRegion(pageRect));
    p.fillRect(rect(), BackgroundColor);
    p.setClipping(false);
    if (ShadowWidth > 0) {
      p.fillRect(ToQRect(plan.ShadowRight), ShadowColor);
      p.fillRect(ToQRect(plan.ShadowBottom), ShadowColor);
    }
  }
  p.fillRect(pageRect, Qt::white);
  PaintPage(p, *page_, QRectF(pageRect));
}

}  // namespace tessera
