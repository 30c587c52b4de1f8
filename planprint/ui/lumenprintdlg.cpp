/*
 * Lets the user choose printer, bin, page range and copies for a job. The printer choice goes to
 * the job's printer at once and reloads the controls that depend on it; the rest stays in the
 * controls until accept() gathers it into one TlumenPrintChoice for ApplyPrintChoice(). A refused
 * choice shows a message and keeps the dialog open. Cancel doesn't switch the printer back.
 */
#include "planprint/ui/lumenprintdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "planprint/lumeninterface.h"
#include "planprint/lumenpreviewlogic.h"

namespace tessera {

namespace {

// Stacks of numbered sheets: 1 2 3 1 2 3 collated, 1 1 2 2 3 3 not.
QPixmap CollatePicture(bool collated) {
  QPixmap pm(112, 44);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  const int order[2][6] = {{1, 2, 3, 1, 2, 3}, {1, 1, 2, 2, 3, 3}};
  for (int stack = 0; stack < (collated ? 2 : 3); ++stack) {
    // Collated gives two stacks of three sheets, otherwise three stacks of two, so both pictures
    // hold the same six sheets.
    const int n = collated ? 3 : 2;
    // Drawn from the back, so that the first sheet of a stack, at its top left, covers the ones
    // behind it.
    for (int i = n - 1; i >= 0; --i) {
      const QRect sheet(4 + stack * (collated ? 52 : 36) + i * 6, 4 + i * 5, 22, 28);
      p.fillRect(sheet, Qt::white);
      p.setPen(Qt::black);
      p.drawRect(sheet);
      // The index is the sheet's place in the whole output: uncollated, stack 1 and sheet 0 read
      // order[1][2], a 2; collated, stack 1 and sheet 2 read order[0][5], a 3.
      const int number = order[collated ? 0 : 1][stack * n + i];
      p.drawText(sheet, Qt::AlignCenter, QString::number(number));
    }
  }
  return pm;
}

}  // namespace

TPrintDlg::TPrintDlg(TlumenOutput& job, QWidget* parent) : QDialog(parent), job_(job) {
  ui::setHelpContext(this, 89000);
  setWindowTitle(QStringLiteral("Drucken"));
  auto* outer = new QVBoxLayout(this);

  auto* printerBox = new QGroupBox(QStringLiteral("Drucker"), this);
  auto* pg = new QGridLayout(printerBox);
  cbxPrinter = new QComboBox(printerBox);
  cbxBin = new QComboBox(printerBox);
  cbxPrinter->setMinimumWidth(260);
  auto* lblName = new QLabel(QStringLiteral("&Name"), printerBox);
  auto* lblBin = new QLabel(QStringLiteral("&Zufuhr"), printerBox);
  lblName->setBuddy(cbxPrinter);
  lblBin->setBuddy(cbxBin);
  pg->addWidget(lblName, 0, 0);
  pg->addWidget(cbxPrinter, 0, 1);
  pg->addWidget(lblBin, 1, 0);
  pg->addWidget(cbxBin, 1, 1);
  pg->setColumnStretch(1, 1);
  outer->addWidget(printerBox);

  auto* row = new QHBoxLayout;
  auto* rangeBox = new QGroupBox(QStringLiteral("Seitenbereich"), this);
  auto* rg = new QGridLayout(rangeBox);
  rbtAll = new QRadioButton(QStringLiteral("&Alles"), rangeBox);
  rbtRange = new QRadioButton(QStringLiteral("Seite &von"), rangeBox);
  edtFrom = new QLineEdit(rangeBox);
  edtTo = new QLineEdit(rangeBox);
  edtFrom->setMaximumWidth(60);
  edtTo->setMaximumWidth(60);
  auto* lblTo = new QLabel(QStringLiteral("&bis"), rangeBox);
  lblTo->setBuddy(edtTo);
  rg->addWidget(rbtAll, 0, 0, 1, 4);
  rg->addWidget(rbtRange, 1, 0);
  rg->addWidget(edtFrom, 1, 1);
  rg->addWidget(lblTo, 1, 2);
  rg->addWidget(edtTo, 1, 3);
  rg->setRowStretch(2, 1);
  rbtAll->setChecked(true);
  row->addWidget(rangeBox);

  auto* copiesBox = new QGroupBox(QStringLiteral("Kopien"), this);
  auto* cg = new QGridLayout(copiesBox);
  auto* lblCopies = new QLabel(QStringLiteral("An&zahl"), copiesBox);
  edtCopies = new QSpinBox(copiesBox);
  edtCopies->setRange(1, 999);
  lblCopies->setBuddy(edtCopies);
  cbxCollate = new QCheckBox(QStringLiteral("S&ortieren"), copiesBox);
  imgCollate = new QLabel(copiesBox);
  cg->addWidget(lblCopies, 0, 0);
  cg->addWidget(edtCopies, 0, 1);
  cg->addWidget(imgCollate, 1, 0);
  cg->addWidget(cbxCollate, 1, 1);
  row->addWidget(copiesBox);
  outer->addLayout(row);

  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btnOK->setDefault(true);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPrintDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  outer->addWidget(buttons);

  // Filled before the signals are connected, so that filling doesn't run updateControls() for
  // every change; refreshPrinter() calls it once at its end. The printer box uses activated, which
  // Qt emits only for the user's own choices, so setCurrentIndex() can't send the index back to
  // the printer.
  fillPrinters();
  connect(cbxPrinter, &QComboBox::activated, this, [this](int index) {
    job_.Printer().SetPrinterIndex(index);
    refreshPrinter();
  });
  connect(cbxBin, &QComboBox::currentIndexChanged, this, [this] { updateControls(); });
  connect(cbxCollate, &QCheckBox::toggled, this, [this] { updateControls(); });
  connect(rbtAll, &QRadioButton::toggled, this, [this] { updateControls(); });
  // Measured last, when the lists and the picture are in and count towards the size hint.
  setFixedSize(sizeHint());
}

void TPrintDlg::fillPrinters() {
  cbxPrinter->clear();
  TlumenPrinter& printer = job_.Printer();
  for (int i = 0; i < printer.PrinterCount(); ++i)
    cbxPrinter->addItem(QString::fromStdString(printer.PrinterNames(i)));
  cbxPrinter->setCurrentIndex(printer.PrinterIndex());
  refreshPrinter();
}

// Runs at the start and after each choice of a printer, because the bins belong to the printer.
// Range, copies and collation return to the job's values as well, so entries made before switching
// are dropped.
void TPrintDlg::refreshPrinter() {
  TlumenPrinter& printer = job_.Printer();
  cbxBin->clear();
  for (int i = 0; i < printer.BinCount(); ++i)
    cbxBin->addItem(QString::fromStdString(printer.BinNames(i)));
  // Keeps the job's bin if this printer has it, else takes the first; without bins the index is -1
  // and nothing is selected.
  const int bin = printer.IndexOfBin(job_.Bin());
  cbxBin->setCurrentIndex(bin >= 0 ? bin : (printer.BinCount() > 0 ? 0 : -1));
  edtFrom->setText(QStringLiteral("1"));
  edtTo->setText(QString::number(job_.Metafiles().GetCount()));
  edtCopies->setValue(job_.Copies);
  cbxCollate->setChecked(job_.Collate);
  updateControls();
}

void TPrintDlg::updateControls() {
  btnOK->setEnabled(PrintDlgOkEnabled(cbxPrinter->currentIndex() >= 0, cbxBin->count(),
                                      cbxBin->currentIndex()));
  edtFrom->setEnabled(rbtRange->isChecked());
  edtTo->setEnabled(rbtRange->isChecked());
  imgCollate->setPixmap(CollatePicture(cbxCollate->isChecked()));
}

void TPrintDlg::accept() {
  TlumenPrintChoice c;
  // -1 stands for no selected bin. Otherwise the name is turned back into the printer's bin
  // number, which needn't equal the place in the list.
  c.BinNumber = cbxBin->currentIndex() < 0
                    ? -1
                    : job_.Printer().BinByName(cbxBin->currentText().toStdString());
  c.AllPages = rbtAll->isChecked();
  c.From = edtFrom->text().toStdString();
  c.To = edtTo->text().toStdString();
  c.Copies = edtCopies->value();
  c.Collate = cbxCollate->isChecked();
  std::string error;
  // The page bounds went over as typed text, so a complaint about the choice comes back in error.
  // Returning without QDialog::accept() leaves the entries on screen to be corrected.
  if (!ApplyPrintChoice(job_, c, error)) {
    MessageBoxRequest box;
    box.icon = mbiError;
    box.buttons = mbbOK;
    ShowMessageText(box, error);
    return;
  }
  QDialog::accept();
}

bool ExecutePrintDlg(TlumenOutput& job, QWidget* parent) {
  TPrintDlg dlg(job, parent);
  job.DoTranslate(&dlg);
  return ui::runModal(dlg) == QDialog::Accepted;
}

}  // namespace tessera
