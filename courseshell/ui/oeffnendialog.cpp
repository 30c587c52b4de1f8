/*
 * Builds and runs the file dialogs that choose a plan to open or a name to save under. For
 * opening, one function assembles the dialog and hands out its extra check box, and a second one
 * runs it and returns path and check state together. Both show functions return nothing on cancel
 * or an empty selection, so a caller never gets an empty choice.
 */
#include "courseshell/ui/oeffnendialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"

namespace tessera {

// The check box handed out through readOnly is a child of the dialog, so the pointer is good only
// as long as the returned dialog lives.
std::unique_ptr<QFileDialog> MakeOeffnenDialog(QWidget* parent, const QString& title,
                                               const QString& folder, const QString& filter,
                                               QCheckBox*& readOnly) {
  auto dlg = std::make_unique<QFileDialog>(parent, title, QString(), ui::qtFileFilter(filter));
  // Qt's own dialog, so that the check box can join it.
  ui::prepareFileDialog(*dlg, folder);
  dlg->setFileMode(QFileDialog::ExistingFile);
  dlg->setAcceptMode(QFileDialog::AcceptOpen);
  dlg->setDefaultSuffix("tsr");
  readOnly = new QCheckBox("Schreibgeschützt öffnen", dlg.get());
  readOnly->setObjectName("cbxSchreibgeschuetzt");
  // The box gets a new row below the existing ones and spans all columns. With another kind of
  // layout it stays a child without a place in the layout.
  if (auto* grid = qobject_cast<QGridLayout*>(dlg->layout()))
    grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
  return dlg;
}

std::optional<TOeffnenWahl> ShowOeffnenDialog(QWidget* parent, const QString& title,
                                              const QString& folder, const QString& filter) {
  QCheckBox* readOnly = nullptr;
  auto dlg = MakeOeffnenDialog(parent, title, folder, filter, readOnly);
  if (ui::runModal(*dlg) != QDialog::Accepted || dlg->selectedFiles().isEmpty())
    return std::nullopt;
  return TOeffnenWahl{dlg->selectedFiles().front().toStdString(), readOnly->isChecked()};
}

std::optional<std::string> ShowSpeichernDialog(QWidget* parent, const QString& current,
                                               const QString& filter) {
  QFileDialog dlg(parent, "Speichern unter", QString(), ui::qtFileFilter(filter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setDefaultSuffix("tsr");
  ui::prepareFileDialog(dlg, current);
  if (ui::runModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

}  // namespace tessera
