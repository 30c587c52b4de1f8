#include "foundation/ui/translations.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessera {

namespace ui {

bool loadGermanTranslations(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::German), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}

void setUpApplication(QApplication& app) {
  loadGermanTranslations(app);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
    app.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
}

}  // namespace ui

}  // namespace tessera
