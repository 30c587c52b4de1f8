/*
 * Builds a small fixed-size box from a picture painted in code, a rich-text label and an OK
 * button, and runs it modally. ShowInfoDlg keeps the dialog on the stack, passes it to the job's
 * DoTranslate and only then starts the modal loop, so it returns once the box is closed.
 */
#include "planprint/ui/lumeninfodlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "planprint/lumeninterface.h"

namespace tessera {

namespace {

// A sheet with ruled lines: the library's picture.
QPixmap SheetPicture() {
  QPixmap pm(72, 96);
  pm.fill(QColor(0x3a, 0x5f, 0x8f));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRect(14, 12, 44, 60), Qt::white);
  p.setPen(QPen(QColor(0x3a, 0x5f, 0x8f), 2));
  // Six rules at y = 22, 30, 38, 46, 54 and 62; the next, 70, fails the test, so they stay inside
  // the sheet, which covers y = 12 to 71.
  for (int y = 22; y < 68; y += 8) p.drawLine(20, y, 52, y);
  p.setPen(QPen(Qt::white, 1));
  p.drawText(QRect(0, 74, 72, 20), Qt::AlignCenter, QStringLiteral("Lumen"));
  return pm;
}

}  // namespace

TInfoDlg::TInfoDlg(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 89003);
  setWindowTitle(QStringLiteral("Info über Lumen"));
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setPixmap(SheetPicture());
  auto* text = new QLabel(
      QStringLiteral("<b>Lumen</b><br>Druck- und Vorschaubibliothek von Tessera 5<br><br>"
                     "© Orvane Software. Alle Rechte vorbehalten.<br>"
                     "Dieses Programm ist urheberrechtlich geschützt."),
      this);
  row->addWidget(picture);
  row->addWidget(text, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  outer->addLayout(row);
  outer->addWidget(buttons);
  // Must come last: the size hint covers only what the layout already holds.
  setFixedSize(sizeHint());
}

void ShowInfoDlg(TlumenOutput& job, QWidget* parent) {
  TInfoDlg dlg(parent);
  job.DoTranslate(&dlg);
  ui::runModal(dlg);
}

}  // namespace tessera
