#include "foundation/ui/filedialogs.h"

#include <QStringList>

namespace tessera {

namespace ui {

QString qtFileFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    QString description = parts[i].trimmed();
    // "Textdateien (*.txt)" already names its patterns.
    const qsizetype open = description.lastIndexOf('(');
    if (open > 0 && description.endsWith(')')) description = description.left(open).trimmed();
    out << QStringLiteral("%1 (%2)").arg(description, patterns.join(' '));
  }
  if (parts.size() == 1 && !filter.isEmpty()) out << filter;
  return out.join(QStringLiteral(";;"));
}

}  // namespace ui

}  // namespace tessera
