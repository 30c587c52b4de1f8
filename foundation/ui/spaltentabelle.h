// A tree list's header, widths and row texts from a column table (foundation/core/spaltentabelle.h).
#pragma once

#include <QStringList>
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

template <class Name, class Zeile>
void SetzeSpalten(QTreeWidget& liste, const TSpalten<Name, Zeile>& spalten) {
  QStringList titel;
  for (const auto& s : spalten) titel << QString::fromUtf8(s.Caption);
  liste.setHeaderLabels(titel);
  for (size_t i = 0; i < spalten.size(); ++i)
    if (spalten[i].Breite > 0) liste.setColumnWidth(int(i), spalten[i].Breite);
}

template <class Name, class Zeile>
void SetzeZeile(QTreeWidgetItem& item, const TSpalten<Name, Zeile>& spalten, const Zeile& zeile) {
  for (size_t i = 0; i < spalten.size(); ++i) {
    const auto& s = spalten[i];
    if (s.Wert) item.setText(int(i), q(s.Wert(zeile)));
    if (s.Ausrichtung != TAusrichtung::Links) item.setTextAlignment(int(i), QtAusrichtung(s.Ausrichtung));
  }
}

}  // namespace tessera
