// The recent-files list as the form-property saver keeps it: one file per line.
#pragma once

#include <QObject>
#include <QString>

#include "courseshell/plansitzung.h"

namespace tessera {

class TMRUDateien : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Items READ Items WRITE SetItems)
 public:
  TMRUDateien(TMRUListe& liste, QObject* parent) : QObject(parent), liste_(liste) {
    setObjectName("cmdDateiMRUDateien");
  }
  QString Items() const {
    QStringList lines;
    for (const std::string& s : liste_.Items) lines << QString::fromStdString(s);
    return lines.join('\n');
  }
  void SetItems(const QString& text) {
    liste_.Items.clear();
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
      liste_.Items.push_back(line.toStdString());
  }

 private:
  TMRUListe& liste_;
};

}  // namespace tessera
