/*
 * Shows the printers of the shared printer system and selects the chosen one on OK. The box is
 * filled in the order of PrinterNames, and its index is used unchanged for PrinterIndex and
 * SelectPrinter, so sorting or filtering the entries would select the wrong printer.
 */
#include "courseshell/ui/druckereinrichtung.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "planprint/lumenprinter.h"

namespace tessera {

TDruckereinrichtungDlg::TDruckereinrichtungDlg(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 88752);
  setObjectName("DruckereinrichtungDlg");
  setWindowTitle("Druckereinrichtung");
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  cbxDrucker = new QComboBox(this);
  cbxDrucker->setObjectName("cbxDrucker");
  cbxDrucker->setMinimumWidth(260);
  f->addRow("&Drucker:", cbxDrucker);
  v->addLayout(f);
  lblKeinDrucker = new QLabel("Es ist kein Drucker eingerichtet.", this);
  v->addWidget(lblKeinDrucker);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
  v->addWidget(box);
  // QDialog::accept is virtual, so the signal reaches the override below, which stores the choice
  // before the dialog closes.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  const TlumenPrinterSystem& system = PrinterSystem();
  for (const std::string& name : system.PrinterNames()) cbxDrucker->addItem(QString::fromStdString(name));
  cbxDrucker->setCurrentIndex(system.PrinterIndex());
  lblKeinDrucker->setVisible(cbxDrucker->count() == 0);
  cbxDrucker->setEnabled(cbxDrucker->count() > 0);
}

void TDruckereinrichtungDlg::accept() {
  // With no printer in the box the index is -1; OK then just closes the dialog and leaves the
  // selection alone.
  if (cbxDrucker->currentIndex() >= 0) PrinterSystem().SelectPrinter(cbxDrucker->currentIndex());
  QDialog::accept();
}

void ShowDruckereinrichtung(QWidget* parent) {
  TDruckereinrichtungDlg dlg(parent);
  ui::runModal(dlg);
}

}  // namespace tessera
