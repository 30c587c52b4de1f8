/*
 * Asks whether the colours of the list should be drawn at random or deleted and returns the answer
 * as a button id, without touching any record itself.
 */
#include "courseshell/ui/dialogfarbenvorbesetzen.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"

namespace tessera {

TFarbenVorbesetzenDialog::TFarbenVorbesetzenDialog(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 88742);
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
  // These ids are what ShowFarbenVorbesetzen returns, so renumbering the buttons changes the
  // meaning of the result for its callers.
  grpWas->addButton(rbZufall, 0);
  grpWas->addButton(rbLoeschen, 1);
  // One preselected button in the exclusive group keeps checkedId() from being -1, so an accepted
  // dialog yields 0 or 1.
  rbZufall->setChecked(true);
  inner->addWidget(rbZufall);
  inner->addWidget(rbLoeschen);
  layout->addWidget(group);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
}

std::optional<int> ShowFarbenVorbesetzen(QWidget* parent) {
  TFarbenVorbesetzenDialog d(parent);
  if (ui::runModal(d) != QDialog::Accepted) return std::nullopt;
  return d.grpWas->checkedId();
}

}  // namespace tessera
