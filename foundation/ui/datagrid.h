// A data-aware grid over a callback-fed record source: cell edits collect in the record
// being edited and are posted when the row is left; a refused post keeps the row and the
// focus. Rows are inserted at the current row and appended past the last one. Columns may
// show drop-downs of selection lists, spin boxes, check boxes, dialog buttons and drawn
// colour or picture cells; the user shows and hides columns, sorts the display by a header
// click where allowed, and the layout is kept in the registry.
#pragma once

#include <QAbstractTableModel>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

#include "foundation/controls/virtualdata.h"

namespace tessera {

namespace ui {
class FrozenColumns;
}

enum class TSpaltenEditor { Text, Lesen, Farbe, Symbol, Auswahl, Knopf, Zahl, Haken };

struct TDataGridColumn {
  std::string Name;       // the column's own name
  std::string FieldName;  // the field shown
  std::string Caption;
  TSpaltenEditor Editor = TSpaltenEditor::Text;
  int Maximum = 0;  // spin boxes
  // Drop-downs: the selection list (records with `_RecID` and `_Kuerzel`) and the key field
  // that takes the chosen `_RecID`.
  TVirtualData* Lookup = nullptr;
  std::string KeyField;
  int DropDownRows = 0;
  bool Visible = true;
  bool ReadOnly = false;
  int Width = 0;  // 0 for the default
  // Text columns: the texts an editable drop-down offers; any other text may be typed.
  // Backspace and Delete clear such a cell, as they clear a drop-down's link.
  std::vector<std::string> Vorgaben;
  // Float columns: the text a value shows (the value itself still sorts); unset for the
  // general number form.
  std::function<std::string(double)> FloatText;
};

// A selection list over texts for a drop-down column: `_RecID` is the index, `_Kuerzel` the
// text; the list reads the texts anew on each refresh.
void TextAuswahl(TVirtualData& list, const std::vector<std::string>* texts);

// What the grid reports of a visible column, in display order.
struct TVisibleColumn {
  std::string Caption;
  std::string FieldName;
  int FieldIndex = 0;
};

class TDataGridModel;

class TDataGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TDataGrid(TVirtualData& data, QWidget* parent = nullptr);
  ~TDataGrid() override;

  TVirtualData& DataSet() const { return data_; }
  void SetColumns(std::vector<TDataGridColumn> columns);
  const std::vector<TDataGridColumn>& Columns() const { return columns_; }
  TDataGridColumn* FindColumn(const std::string& name);
  // The column of a model column index; null outside.
  const TDataGridColumn* ColumnAt(int column) const;
  int ColumnIndex(const std::string& name) const;
  void SetColumnVisible(const std::string& name, bool visible);
  std::vector<TVisibleColumn> VisibleColumns() const;

  // Editing is allowed at all (the window's edit mode asks this).
  std::function<bool(const TDataGridColumn&)> CanEdit;
  // The text a cell shows of a string value (e.g. cut to the field's width).
  std::function<std::string(const TField&, const std::string&)> DisplayText;
  // Draws a picture cell; false for the default drawing.
  std::function<bool(QPainter&, const QRect&, int record)> DrawSymbol;
  // Draws a whole cell of any column in place of the default drawing; false for the default.
  std::function<bool(QPainter&, const QStyleOptionViewItem&, const TDataGridColumn&, int record)>
      DrawCell;
  // Keeps the first count visible columns in place while the others scroll sideways.
  void SetFixedColumns(int count);
  // Display sort by a header click; the record order stays. The grid starts, and comes back
  // with RecordOrder or a third click on the sorted column, in the order of the records.
  void SetSortByHeader(bool on);
  void RecordOrder();
  // Enter that ends a cell edit moves on to the next cell, as Tab does.
  bool EnterMovesOn = false;
  // Each change of a cell is posted at once, not when the row is left.
  bool PostAtOnce = false;

  // The row being inserted or edited is posted; false when the post was refused (the row
  // stays in edit and keeps the focus) or failed with a message.
  bool PostEdit();
  // An empty row at the current row, or past the last one.
  void InsertRow();
  void AppendRow();
  void CancelEdit();
  // The record shown in a grid row; -1 for the row being inserted.
  int RecordOfRow(int row) const;
  int RowOfRecord(int record) const;
  // Moves to the column of the current row and opens its editor.
  void FocusColumn(const std::string& fieldName, bool openEditor);
  // Puts the cursor of the record source on the record shown in the current row.
  void SyncCursor();

  // The column layout: visibility, order and width under the key of the user's tree.
  void StoreLayout(const std::string& key) const;
  void RestoreLayout(const std::string& key);
  // The customising box: a list of the columns to tick on and off.
  void ShowCustomizeBox();

 signals:
  void EditButtonClicked(const QString& fieldName);
  void KeyReleased(int key);
  void CurrentRecordChanged();

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  friend class TDataGridModel;
  friend class TDataGridDelegate;
  void applyColumns();
  std::vector<std::string> columnNames() const;
  void restoreCurrent(int row, int column);
  // An editor of a frozen column lies on the band that covers the table's own cells there.
  QWidget* editorParent(QWidget* parent, const QModelIndex& index) const;
  QRect editorRect(const QWidget* editor, const QModelIndex& index, const QRect& rect) const;

  TVirtualData& data_;
  TDataGridModel* model_;
  std::vector<TDataGridColumn> columns_;
  bool moving_ = false;
  ui::FrozenColumns* fixed_ = nullptr;
  // The item of the current row's record, which the cursor follows when the records change.
  const void* currentHandle_ = nullptr;
};

}  // namespace tessera
