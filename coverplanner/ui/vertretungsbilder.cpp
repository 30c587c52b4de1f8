/*
 * Paints a white letter or tick on a coloured disc scaled to the given rectangle; the pixmap
 * function uses the same painting on a transparent square.
 */
#include "coverplanner/ui/vertretungsbilder.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessera::coverdesk {

void ZeichneVertretungsBild(QPainter& p, const QRect& r, int bild) {
  // The position in the table is the picture index, so the tick has to stay at 5, the value of
  // vbild::Erledigt. An unknown index leaves the painter untouched.
  static const struct {
    QColor Farbe;
    const char* Zeichen;  // empty: a drawn tick
  } bilder[] = {{QColor(200, 60, 40), "F"}, {QColor(40, 110, 200), "R"},
                {QColor(220, 30, 30), "!"}, {QColor(90, 90, 90), "i"},
                {QColor(40, 150, 70), "+"}, {QColor(40, 150, 60), ""}};
  if (bild < 0 || bild >= int(std::size(bilder))) return;
  // A 16-pixel square at the origin gives d = 12 and a disc from 1.5 to 13.5; a side of 4 or less
  // draws nothing.
  const int d = std::min(r.width(), r.height()) - 4;
  if (d <= 0) return;
  const QRectF box(r.center().x() - d / 2 + 0.5, r.center().y() - d / 2 + 0.5, d, d);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(bilder[bild].Farbe);
  p.drawEllipse(box);
  if (*bilder[bild].Zeichen) {
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(6, d - 4));
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, bilder[bild].Zeichen);
  } else {
    QPainterPath tick;
    tick.moveTo(box.left() + d * 0.25, box.top() + d * 0.52);
    tick.lineTo(box.left() + d * 0.43, box.top() + d * 0.70);
    tick.lineTo(box.left() + d * 0.75, box.top() + d * 0.32);
    p.setPen(QPen(Qt::white, std::max(1.5, d / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  }
  p.restore();
}

QPixmap VertretungsBild(int bild, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  ZeichneVertretungsBild(p, QRect(0, 0, size, size), bild);
  return pm;
}

}  // namespace tessera::coverdesk
