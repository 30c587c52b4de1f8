/*
 * A small modal dialog that picks a sort key and a direction, then sorts the given master-data
 * list in place once OK is pressed. The positions in the two combo boxes are themselves the
 * result, so their order is part of the logic.
 */
#include "courseshell/ui/dialogsortierenstammdaten.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "model/stammdaten_sortieren.h"

namespace tessera {

TStammdatenSortierenDialog::TStammdatenSortierenDialog(TStammdatenArt art, QWidget* parent)
    : QDialog(parent) {
  ui::setHelpContext(this, 90111);
  setObjectName("StammdatenSortierenDialog");
  setWindowTitle("Sortieren");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Sortierkriterien", this);
  auto* form = new QFormLayout(group);
  cbxFelder = new QComboBox(group);
  cbxFelder->setObjectName("cbxFelder");
  cbxFelder->addItems({"Kürzel", "Bezeichnung/Name", "ID"});
  using A = TStammdatenArt;
  // These entries must stay at the end and in this order: "Abteilung" is always index 3, and
  // "Periode" is always 4 because classes get both.
  if (art == A::Klassen || art == A::Lehrer || art == A::Raeume) cbxFelder->addItem("Abteilung");
  if (art == A::Klassen) cbxFelder->addItem("Periode");
  cbxRichtung = new QComboBox(group);
  cbxRichtung->setObjectName("cbxRichtung");
  cbxRichtung->addItems({"Aufwärts", "Abwärts"});
  form->addRow("&Sortiere nach", cbxFelder);
  form->addRow("&Richtung", cbxRichtung);
  layout->addWidget(group);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
}

bool ShowStammdatenSortieren(TStammdaten& list, TStammdatenArt art, QWidget* parent) {
  TStammdatenSortierenDialog d(art, parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  // The index is cast straight to the criterion, so the combo box order must match the enum.
  // Direction index 1, "Abwärts", passes true.
  SortStammdaten(list, static_cast<TSortierKriterium>(d.cbxFelder->currentIndex()),
                 d.cbxRichtung->currentIndex() == 1);
  return true;
}

}  // namespace tessera
