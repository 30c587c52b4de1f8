#include "foundation/ui/translations.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

namespace tessera {

namespace ui {

void setUpApplication(QApplication& app) {
  InstallGermanUi(app);
  // Once per application: a new style repolishes every widget.
  if (app.style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  const QFont font(QStringLiteral("Liberation Sans"), 10);
  if (QFontDatabase::hasFamily(font.family()) && app.font() != font) app.setFont(font);
}

}  // namespace ui

}  // namespace tessera
