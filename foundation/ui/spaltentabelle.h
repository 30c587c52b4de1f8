// A tree list's header, widths and row texts from a column table (foundation/core/spaltentabelle.h).
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <QTreeWidget>

#include "foundation/core/spaltentabelle.h"
#include "foundation/ui/qtext.h"

namespace tessera {

inline Qt::Alignment QtAusrichtung(TAusrichtung a) {
  switch (a) {
    case TAusrichtung::Rechts: return Qt::AlignRight | Qt::AlignVCenter;
    case TAusrichtung::Mitte: return Qt::AlignCenter;
    case TAusrichtung::Links: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// One title per column in table order, so a title's index is also the column's index in the
// widget.
template <class Name, class Zeile>
QStringList SpaltenTitel(const TSpalten<Name, Zeile>& spalten) {
  QStringList titel;
  for (const auto& s : spalten) titel << QString::fromUtf8(s.Caption);
  return titel;
}

template <class Name, class Zeile>
void SetzeSpalten(QTreeWidget& liste, const TSpalten<Name, Zeile>& spalten) {
  // The labels come first because they create the columns whose widths are set below. A Breite of
  // 0 leaves the widget's own width.
  liste.setHeaderLabels(SpaltenTitel(spalten));
  for (size_t i = 0; i < spalten.size(); ++i)
    if (spalten[i].Breite > 0) liste.setColumnWidth(int(i), spalten[i].Breite);
}

template <class Name, class Zeile>
void SetzeZeile(QTreeWidgetItem& item, const TSpalten<Name, Zeile>& spalten, const Zeile& zeile) {
  for (size_t i = 0; i < spalten.size(); ++i) {
    const auto& s = spalten[i];
    // A column without a Wert function keeps whatever text the item already has, so a caller can
    // fill that cell itself.
    if (s.Wert) item.setText(int(i), q(s.Wert(zeile)));
    if (s.Ausrichtung != TAusrichtung::Links) item.setTextAlignment(int(i), QtAusrichtung(s.Ausrichtung));
  }
}

// Row zeile of a table: a cell per column, typed into only where the column says so.
template <class Name, class Zeile>
void SetzeTabellenZeile(QTableWidget& tabelle, int zeile, const TSpalten<Name, Zeile>& spalten,
                        const Zeile& werte) {
  for (size_t i = 0; i < spalten.size(); ++i) {
    const auto& s = spalten[i];
    // The table takes ownership in setItem and deletes the cell that stood there before. A column
    // without Wert still gets an empty cell, so that its flags and alignment apply.
    auto* item = new QTableWidgetItem(s.Wert ? q(s.Wert(werte)) : QString());
    // A new item is editable by default in Qt, so the flag only ever has to be taken away.
    if (!s.Editierbar) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (s.Ausrichtung != TAusrichtung::Links) item->setTextAlignment(QtAusrichtung(s.Ausrichtung));
    tabelle.setItem(zeile, int(i), item);
  }
}

}  // namespace tessera
