/*
 * Lets the user replace the time grid by one of the presets. The constructor fills the list from
 * ZeitrasterTexte, and ShowZeitraster hands the row number of the choice to ZeitrasterVorbesetzen,
 * so texts and presets must keep the same order.
 */
#include "courseshell/ui/dialogzeitraster.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/ui/dialogknoepfe.h"
#include "courseshell/zeitraster.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"

namespace tessera {

TZeitrasterDialog::TZeitrasterDialog(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 88741);
  setObjectName("ZeitrasterDialog");
  setWindowTitle("Zeitrahmen vorbesetzen");
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(
      "Wählen Sie die Voreinstellung, die Ihrem Zeitrahmen am nächsten kommt und klicken Sie auf OK, um die "
      "Einstellungen zu übernehmen.",
      this);
  text->setWordWrap(true);
  layout->addWidget(text);
  lstVorgaben = new QListWidget(this);
  lstVorgaben->setObjectName("lstVorgaben");
  for (const std::string& t : ZeitrasterTexte()) lstVorgaben->addItem(q(t));
  // With a row preselected, OK without any click still passes a valid row; without a current row,
  // currentRow() would be -1.
  lstVorgaben->setCurrentRow(0);
  layout->addWidget(lstVorgaben);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  connect(lstVorgaben, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(520, 300);
}

bool ShowZeitraster(TEigenschaft& e, QWidget* parent) {
  TZeitrasterDialog d(parent);
  // Cancel leaves here before the properties are touched.
  if (ui::runModal(d) != QDialog::Accepted) return false;
  ZeitrasterVorbesetzen(e, d.lstVorgaben->currentRow());
  return true;
}

}  // namespace tessera
