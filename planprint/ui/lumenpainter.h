// Paints a recorded page with QPainter onto the preview, a printer or a PDF file, and measures
// text with the real fonts for recording, in tenths of a millimetre.
#pragma once

#include <QFont>
#include <QRectF>
#include <map>
#include <memory>
#include <string>

#include "planprint/lumenmetafile.h"
#include "planprint/lumentext.h"

class QFontMetricsF;
class QPainter;

namespace tessera {

// The font at the size that gives its points on a device of the given resolution when a
// painter maps tenths of a millimetre onto that device.
QFont LumenQFont(const TlumenFont& font, double deviceDpiY);

// Stretches the page onto the target rectangle (in the painter's coordinates).
void PaintPage(QPainter& painter, const TlumenPage& page, const QRectF& target);

// Measures with the installed fonts (Arial and Times come from their metric twins).
class TQtTextMeasurer : public TlumenTextMeasurer {
 public:
  TQtTextMeasurer();
  ~TQtTextMeasurer() override;
  double TextWidth(const TlumenFont& font, std::string_view text) const override;
  double LineHeight(const TlumenFont& font) const override;

 private:
  const QFontMetricsF& metrics(const TlumenFont& font) const;
  mutable std::map<std::string, std::unique_ptr<QFontMetricsF>> cache_;
};

}  // namespace tessera
