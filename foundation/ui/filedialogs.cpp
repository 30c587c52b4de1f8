/*
 * Runs the file and folder dialogs and returns the chosen path. Each ask function sets the mode
 * and the converted filter, passes the dialog through prepareFileDialog for columns and starting
 * place, and ends in accepted, which runs it modally. The folder used without a full path comes
 * from a replaceable function that all of them share.
 */
#include "foundation/ui/filedialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStringList>

#include "foundation/ui/modal.h"

namespace tessera {

namespace ui {

namespace {

// Created at first use, so it can be set or asked from any start-up code; it stays empty until
// setDocumentFolder is called.
std::function<QString()>& documentFolderRef() {
  static std::function<QString()> folder;
  return folder;
}

// Qt's file list writes dates and sizes in the session's locale, which a fresh session has as
// C ("17 Dec"): this shows them in the program's German one.
class GermanFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    // Without a file system model behind the proxy there is nothing to ask for sizes or dates, so
    // the text passes unchanged.
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || !index.isValid())
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    // Columns of QFileSystemModel: 1 is the size, 3 the date of the last change. Folders keep the
    // model's own text in the size column. QLocale() is the default locale, so the form follows
    // whatever was set at start.
    if (index.column() == 3)
      return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    if (index.column() == 1 && !files->isDir(source))
      return QLocale().formattedDataSize(files->size(source));
    return QIdentityProxyModel::data(index, role);
  }
};

QString accepted(QFileDialog& dialog) {
  if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

// "Textdateien (*.txt)|*.txt|Alle Dateien|*.*" becomes "Textdateien (*.txt);;Alle Dateien (*)". A
// last description without patterns is dropped, because the loop needs both halves of a pair.
QString qtFileFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      // Qt takes "*.*" literally and would hide names without a dot.
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    QString description = parts[i].trimmed();
    // "Textdateien (*.txt)" already names its patterns.
    const qsizetype open = description.lastIndexOf('(');
    if (open > 0 && description.endsWith(')')) description = description.left(open).trimmed();
    out << QStringLiteral("%1 (%2)").arg(description, patterns.join(' '));
  }
  // Text without a bar is passed on as it is, so a filter already in Qt's form works too.
  // Splitting an empty filter also gives one part, hence the second test.
  if (parts.size() == 1 && !filter.isEmpty()) out << filter;
  return out.join(QStringLiteral(";;"));
}

std::function<QString()> setDocumentFolder(std::function<QString()> folder) {
  // The old function is moved out and returned, so a caller can put it back later.
  std::function<QString()> old = std::move(documentFolderRef());
  documentFolderRef() = std::move(folder);
  return old;
}

QString documentFolder() {
  if (!documentFolderRef()) return {};
  // Asked anew at each call, so a changed folder takes effect at the next dialog. One that no
  // longer exists counts as none.
  const QString folder = documentFolderRef()();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void prepareFileDialog(QFileDialog& dialog, const QString& start) {
  // This comes first: the proxy model and the child widgets sought below exist only in Qt's own
  // dialog, not in the platform's.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new GermanFileColumns(&dialog));
  // Size, type and date as wide as their texts ("56,4 KiB", "unbekannt"); the name takes the rest.
  if (auto* details = dialog.findChild<QTreeView*>()) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < header->count(); ++c)
      header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  // The places at the left show their names ("Computer") whole.
  if (auto* places = dialog.findChild<QWidget*>(QStringLiteral("sidebar")))
    places->setMinimumWidth(places->fontMetrics().horizontalAdvance(QStringLiteral("Computer")) + 60);
  const QFileInfo info(start);
  if (!start.isEmpty() && info.isDir()) {
    dialog.setDirectory(start);
    return;
  }
  // A bare name such as "plan.txt" would resolve against the working folder, so it takes the
  // document folder instead; "/a/b.txt" opens /a with b.txt selected. If the folder is missing,
  // the dialog keeps its own directory, but the name is still entered.
  const bool bare = !start.isEmpty() && !start.contains('/');
  const QString folder = start.isEmpty() || bare ? documentFolder() : info.absolutePath();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
  if (!start.isEmpty()) dialog.selectFile(bare ? start : info.fileName());
}

QString askOpenFileName(QWidget* parent, const QString& title, const QString& start,
                        const QString& filter) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!filter.isEmpty()) dialog.setNameFilter(qtFileFilter(filter));
  prepareFileDialog(dialog, start);
  return accepted(dialog);
}

QString askSaveFileName(QWidget* parent, const QString& title, const QString& start,
                        const QString& filter, const QString& defaultSuffix) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile admits a name that does not exist yet, which ExistingFile would refuse.
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!filter.isEmpty()) dialog.setNameFilter(qtFileFilter(filter));
  if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
  prepareFileDialog(dialog, start);
  return accepted(dialog);
}

QString askFolder(QWidget* parent, const QString& title, const QString& start) {
  QFileDialog dialog(parent, title);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  prepareFileDialog(dialog, start);
  return accepted(dialog);
}

}  // namespace ui

}  // namespace tessera
