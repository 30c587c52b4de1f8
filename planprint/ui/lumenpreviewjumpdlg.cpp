/*
 * Asks for a page number in a small modal dialog and hands it back as a zero-based index; the
 * caller's variable changes only when OK was pressed.
 */
#include "planprint/ui/lumenpreviewjumpdlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "planprint/lumeninterface.h"
#include "planprint/meldungen.h"

namespace tessera {

TPreviewJumpDlg::TPreviewJumpDlg(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 89002);
  setWindowTitle(QString(msg::SpringeZurSeite));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Geben Sie eine Seitenzahl an"), this);
  edtPage = new QSpinBox(this);
  edtPage->setRange(1, 9999);
  label->setBuddy(edtPage);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edtPage);
  layout->addWidget(buttons);
}

bool ExecuteJumpDlg(TlumenOutput& job, int& pageIndex, QWidget* parent) {
  TPreviewJumpDlg dlg(parent);
  // The index counts from zero, the box from one: index 4 shows as 5, and entering 7 gives 6 back.
  // The spin box keeps the result between 0 and 9998, which is independent of the job's page
  // count.
  dlg.edtPage->setValue(pageIndex + 1);
  dlg.edtPage->selectAll();
  job.DoTranslate(&dlg);
  if (ui::runModal(dlg) != QDialog::Accepted) return false;
  pageIndex = dlg.edtPage->value() - 1;
  return true;
}

}  // namespace tessera
