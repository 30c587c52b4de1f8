#include "courseshell/ui/dialogfarbenvorbesetzen.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/modal.h"

namespace tessera {

TFarbenVorbesetzenDialog::TFarbenVorbesetzenDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FarbenVorbesetzenDialog");
  setWindowTitle("Farben vorbesetzen");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  auto* inner = new QVBoxLayout(group);
  grpWas = new QButtonGroup(this);
  rbZufall = new QRadioButton("Alle Farben in der Liste zufällig bestimmen", group);
  rbZufall->setObjectName("rbZufall");
  rbLoeschen = new QRadioButton("Alle Farben in der Liste löschen", group);
  rbLoeschen->setObjectName("rbLoeschen");
  grpWas->addButton(rbZufall, 0);
  grpWas->addButton(rbLoeschen, 1);
  rbZufall->setChecked(true);
  inner->addWidget(rbZufall);
  inner->addWidget(rbLoeschen);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnAbbrechen = new QPushButton("Abbrechen", this);
  btnAbbrechen->setObjectName("btnAbbrechen");
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnAbbrechen);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> ShowFarbenVorbesetzen(QWidget* parent) {
  TFarbenVorbesetzenDialog d(parent);
  if (ui::runModal(d) != QDialog::Accepted) return std::nullopt;
  return d.grpWas->checkedId();
}

}  // namespace tessera
