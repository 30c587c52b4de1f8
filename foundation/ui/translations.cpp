#include "foundation/ui/translations.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include "foundation/ui/modal.h"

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

// Every window as it is shown: at least as wide as its caption, and no smaller than its
// controls need.
class FensterMinimum : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      const Qt::WindowType art = w->windowType();
      if (w->isWindow() && (art == Qt::Window || art == Qt::Dialog || art == Qt::Tool)) {
        fitCaption(*w);
        fitMinimum(*w);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void setUpApplication(QApplication& app) {
  InstallGermanUi(app);
  if (!app.findChild<QObject*>(QStringLiteral("FensterMinimum"), Qt::FindDirectChildrenOnly)) {
    auto* filter = new FensterMinimum(&app);
    filter->setObjectName(QStringLiteral("FensterMinimum"));
    app.installEventFilter(filter);
  }
  // Once per application: a new style repolishes every widget.
  if (!dynamic_cast<TesseraStyle*>(app.style()))
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
      app.setStyle(new TesseraStyle(fusion));
  const QFont font(QStringLiteral("Liberation Sans"), 10);
  if (QFontDatabase::hasFamily(font.family()) && app.font() != font) app.setFont(font);
}

}  // namespace ui

}  // namespace tessera
