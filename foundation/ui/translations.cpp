#include "foundation/ui/translations.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

namespace tessera {

namespace ui {

namespace {

// Fusion, with push buttons as wide as their text and room on either side: at Fusion's own
// size a caption such as "Seitenvorschau" touches the frame and reads as cut off.
class TesseraStyle : public QProxyStyle {
 public:
  explicit TesseraStyle(QStyle* base) : QProxyStyle(base) {}
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_PushButton) s.rwidth() += 2 * ButtonTextRoom;
    return s;
  }
};

}  // namespace

void setUpApplication(QApplication& app) {
  InstallGermanUi(app);
  // Once per application: a new style repolishes every widget.
  if (!dynamic_cast<TesseraStyle*>(app.style()))
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
      app.setStyle(new TesseraStyle(fusion));
  const QFont font(QStringLiteral("Liberation Sans"), 10);
  if (QFontDatabase::hasFamily(font.family()) && app.font() != font) app.setFont(font);
}

}  // namespace ui

}  // namespace tessera
