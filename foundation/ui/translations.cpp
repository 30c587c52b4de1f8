#include "foundation/ui/translations.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>

namespace tessera {

namespace ui {

void setUpApplication(QApplication& app) {
  InstallGermanUi(app);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
    app.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
}

}  // namespace ui

}  // namespace tessera
