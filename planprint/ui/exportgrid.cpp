/*
 * Turns a table or tree view into a table of texts and writes it to a file the user picks. Both
 * export commands share one runner, which asks for the target first and collects the data after
 * that, so a cancelled dialog costs no walk through the model. Captions and rows are read with the
 * same list of columns, which keeps them lined up. A stored chooser function can stand in for the
 * save dialog.
 */
#include "planprint/ui/exportgrid.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include "foundation/core/userservices.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"
#include "planprint/meldungen.h"

namespace tessera {

namespace {

// Walks the header in display order but returns model column numbers. With columns shown in the
// order 2, 0, 1 and column 0 hidden, the result is 2, 1.
std::vector<int> VisibleColumns(const QHeaderView& header) {
  std::vector<int> columns;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int logical = header.logicalIndex(visual);
    if (logical >= 0 && !header.isSectionHidden(logical)) columns.push_back(logical);
  }
  return columns;
}

// An invalid QVariant converts to an empty string, so a cell without data still keeps its place in
// the row.
std::string Text(const QVariant& v) { return v.toString().toStdString(); }

ExportTable Captions(const QAbstractItemModel& model, const std::vector<int>& columns) {
  ExportTable table;
  for (const int c : columns) table.Captions.push_back(Text(model.headerData(c, Qt::Horizontal)));
  return table;
}

std::vector<std::string> RowTexts(const QAbstractItemModel& model, int row,
                                  const QModelIndex& parent, const std::vector<int>& columns) {
  std::vector<std::string> line;
  line.reserve(columns.size());
  for (const int c : columns) line.push_back(Text(model.index(row, c, parent).data()));
  return line;
}

// Adds a row and then its children before going on to the next sibling. It asks the model and not
// the view, so collapsed branches are written as well. Children are looked up under column 0, even
// if that column is hidden or moved.
void AddBranch(const QAbstractItemModel& model, const QModelIndex& parent,
               const std::vector<int>& columns, ExportTable& table) {
  for (int r = 0; r < model.rowCount(parent); ++r) {
    table.Rows.push_back(RowTexts(model, r, parent, columns));
    const QModelIndex child = model.index(r, 0, parent);
    if (model.hasChildren(child)) AddBranch(model, child, columns, table);
  }
}

std::optional<ExportTarget> AskFile(QWidget* parent) {
  QFileDialog dialog(parent, QString::fromUtf8(ExportDialogTitle));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  ui::prepareFileDialog(dialog, {});
  // Qt separates filters with two semicolons. The position in this list later decides the file
  // kind, so the order of the filters matters.
  const QStringList filters = ui::qtFileFilter(QString::fromUtf8(ExportFilter)).split(";;");
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.front());  // the workbook, whatever was chosen before
  dialog.setDefaultSuffix(ExportExtension(ExportKind::Xlsx));
  if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  // The list counts from 0 and ExportKindOfFilter from 1, so the first filter is passed as 1.
  const ExportKind kind = ExportKindOfFilter(int(filters.indexOf(dialog.selectedNameFilter())) + 1);
  return ExportTarget{WithExportExtension(dialog.selectedFiles().front().toStdString(), kind),
                      kind};
}

// An empty function here means that the save dialog is used.
ExportFileChooser& Chooser() {
  static ExportFileChooser chooser;
  return chooser;
}

void Run(QWidget& grid, const std::function<ExportTable()>& collect) {
  const std::optional<ExportTarget> target =
      Chooser() ? Chooser()(grid.window()) : AskFile(grid.window());
  if (!target) return;
  try {
    ExportTable table = collect();
    // A view supplies no title of its own, so the window's title is used.
    if (table.Title.empty()) table.Title = grid.window()->windowTitle().toStdString();
    ExportTableToFile(table, target->FileName, target->Kind);
  } catch (const Exception& e) {
    MessageBoxRequest box;
    box.caption = msg::ListeExportieren;
    ShowMessageText(box, e.what());
  }
}

}  // namespace

// Returns the previous chooser so that the caller can put it back later.
ExportFileChooser SetExportFileChooser(ExportFileChooser chooser) {
  ExportFileChooser old = std::move(Chooser());
  Chooser() = std::move(chooser);
  return old;
}

ExportTable ExportTableOfView(const QTableView& view) {
  ExportTable table;
  const QAbstractItemModel* model = view.model();
  // Without a model there are neither captions nor rows to read, and an empty table is returned.
  if (!model) return table;
  const std::vector<int> columns = VisibleColumns(*view.horizontalHeader());
  table = Captions(*model, columns);
  for (int r = 0; r < model->rowCount(); ++r)
    table.Rows.push_back(RowTexts(*model, r, QModelIndex(), columns));
  return table;
}

ExportTable ExportTableOfView(const QTreeView& view) {
  ExportTable table;
  const QAbstractItemModel* model = view.model();
  if (!model) return table;
  const std::vector<int> columns = VisibleColumns(*view.header());
  table = Captions(*model, columns);
  // The invalid index stands for the root, so the walk starts at the top-level rows.
  AddBranch(*model, QModelIndex(), columns, table);
  return table;
}

void ExportCxGrid(QTableView& grid, bool /*selectedOnly*/) {
  // Capturing the grid by reference is enough, because Run calls the function before it returns.
  Run(grid, [&grid] { return ExportTableOfView(grid); });
}

void ExportDxGrid(QTreeView& grid, bool /*selectedOnly*/) {
  Run(grid, [&grid] { return ExportTableOfView(grid); });
}

}  // namespace tessera
