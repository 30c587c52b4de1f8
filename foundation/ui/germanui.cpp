#include "foundation/ui/germanui.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessera {

namespace ui {

bool InstallGermanUi(QApplication& app) {
  const QLocale german(QLocale::German, QLocale::Germany);
  QLocale::setDefault(german);
  // Once per application, however often a program or a test starts.
  const QString name = QStringLiteral("tesseraQtbase");
  if (auto* made = app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
    return app.installTranslator(made);
  // qtbase holds the texts of the widgets' dialogs.
  auto* translator = new QTranslator(&app);
  translator->setObjectName(name);
  if (!translator->load(german, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}

}  // namespace ui

}  // namespace tessera
