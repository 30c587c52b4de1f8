// The export command of the list windows: asks for a file in the save dialog and writes the
// visible columns, in display order, and all rows of a table or tree view to it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "planprint/export.h"

class QTableView;
class QTreeView;
class QWidget;

namespace tessera {

// A table view's visible columns in display order, with their captions, and every row.
ExportTable ExportTableOfView(const QTableView& view);
// The same for a tree view, every branch expanded, rows in tree order.
ExportTable ExportTableOfView(const QTreeView& view);

// Export of the newer and of the older grid views. SelectedOnly is false at every caller and
// changes nothing: all rows are written.
void ExportCxGrid(QTableView& grid, bool selectedOnly = false);
void ExportDxGrid(QTreeView& grid, bool selectedOnly = false);

// The file chosen in the save dialog; nothing when cancelled. Tests replace the dialog.
struct ExportTarget {
  std::string FileName;
  ExportKind Kind = ExportKind::Xlsx;
};
using ExportFileChooser = std::function<std::optional<ExportTarget>(QWidget* parent)>;
ExportFileChooser SetExportFileChooser(ExportFileChooser chooser);

}  // namespace tessera
