// The column-table check (spaltenpruefung.h) over the lists and tables the windows show.
#pragma once

#include <QTableWidget>
#include <QTreeWidget>

#include "support/spaltenpruefung.h"

namespace tessera::test {

// The right flag is tested first, then the centre one; other bits do not count. Qt::AlignRight |
// Qt::AlignVCenter gives Rechts, while 0 and plain vertical flags end as Links.
inline TAusrichtung Ausrichtung(int qt) {
  if (qt & Qt::AlignRight) return TAusrichtung::Rechts;
  if (qt & Qt::AlignHCenter) return TAusrichtung::Mitte;
  return TAusrichtung::Links;
}

// Row zeile of a tree list.
inline Spaltenansicht BaumAnsicht(QTreeWidget& liste, int zeile) {
  // The item is looked up once, so the view holds only while the list keeps that item. A row out
  // of range gives null, which reads as "?" and Links.
  QTreeWidgetItem* item = liste.topLevelItem(zeile);
  return {liste.columnCount(), [&liste](int c) { return liste.headerItem()->text(c).toStdString(); },
          [item](int c) { return item ? item->text(c).toStdString() : "?"; },
          [item](int c) { return Ausrichtung(item ? int(item->textAlignment(c)) : 0); }};
}

// Row zeile of a table.
inline Spaltenansicht TabellenAnsicht(QTableWidget& tabelle, int zeile) {
  // Cells are looked up again at each call, so an item replaced later is seen. A cell without an
  // item reads "?", which sets it apart from an empty text.
  return {tabelle.columnCount(),
          [&tabelle](int c) {
            QTableWidgetItem* kopf = tabelle.horizontalHeaderItem(c);
            return kopf ? kopf->text().toStdString() : "?";
          },
          [&tabelle, zeile](int c) {
            QTableWidgetItem* item = tabelle.item(zeile, c);
            return item ? item->text().toStdString() : "?";
          },
          [&tabelle, zeile](int c) {
            QTableWidgetItem* item = tabelle.item(zeile, c);
            return Ausrichtung(item ? int(item->textAlignment()) : 0);
          }};
}

}  // namespace tessera::test
