/*
 * Shows the records of a TVirtualData as an editable table. The model translates display rows to
 * records and writes cells into the data set, the delegate makes the editors and the extra
 * drawing, and the grid decides when an edit is posted and keeps the data set's cursor with the
 * current cell. An edit runs from the editor through setData, which first puts the record into
 * edit, to PostEdit when the row is left. Changes of the data come back through the data link,
 * which resets the model and restores the current cell; moving_ keeps that from posting or moving
 * the cursor again.
 */
#include "foundation/ui/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>

#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/frozencolumns.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltenlayout.h"

namespace tessera {

namespace {

// Integers become qlonglong both for the items of a lookup box and for the cell's key, so that
// findData can match them. A null value gives an invalid QVariant.
QVariant ToQVariant(const Variant& v) {
  if (auto s = std::get_if<std::string>(&v)) return q(*s);
  if (auto i = std::get_if<int64_t>(&v)) return QVariant::fromValue<qlonglong>(*i);
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto d = std::get_if<double>(&v)) return *d;
  return {};
}

// The platform's "no colour" and 0 are drawn as the window.
constexpr int64_t KeineFarbe = 0x1FFFFFFF;

// A text column with texts to offer edits in an editable drop-down.
bool HasVorgaben(const TDataGridColumn* c) {
  return c && c->Editor == TSpaltenEditor::Text && !c->Vorgaben.empty();
}

bool IsTextEditor(TSpaltenEditor e) {
  return e == TSpaltenEditor::Text || e == TSpaltenEditor::Auswahl || e == TSpaltenEditor::Zahl ||
         e == TSpaltenEditor::Knopf;
}

// What a header sort compares of a cell: empty cells first; numbers and dates by value, also
// where a text holds one ("12", "-1,5", "03.02.2027"); other texts in German order with a
// leading number by value ("5a" before "10a").
struct TSortKey {
  enum Kind { Leer, Wert, Text } kind = Leer;
  double value = 0;
  std::string text;
};

// A plain range test also holds for the bytes of UTF-8 letters, which may be negative as char and
// are no valid argument for std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole text as a number with a decimal comma or point, or as a date "d.m.yyyy".
std::optional<double> TextValue(const std::string& s) {
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  std::vector<std::string> parts(1);
  std::string separators;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      // A separator needs a digit before it, so ",5" and "1,,2" remain texts.
      parts.back() += s[i];
    } else if ((s[i] == ',' || s[i] == '.') && !parts.back().empty()) {
      separators += s[i];
      parts.emplace_back();
    } else {
      return std::nullopt;
    }
  }
  // Catches the empty text, a lone minus sign and a separator at the end, such as "12,".
  if (parts.back().empty()) return std::nullopt;
  if (parts.size() == 1 || (parts.size() == 2 && !negative)) {
    std::string number = parts[0];
    if (parts.size() == 2) number += "." + parts[1];
    // A double keeps 15 decimal digits for certain; a longer run stays a text, where
    // CompareSortTexts compares it digit by digit without loss.
    if (number.size() > 15) return std::nullopt;
    const double v = std::stod(number);
    return negative ? -v : v;
  }
  if (parts.size() == 3 && separators == ".." && !negative && parts[0].size() <= 2 &&
      parts[1].size() <= 2 && parts[2].size() == 4) {
    // Year, month and day as one number: enough for an order.
    const int d = std::stoi(parts[0]), m = std::stoi(parts[1]), y = std::stoi(parts[2]);
    // Only the ranges are tested, so 31.02.2027 passes as 20270231. The part lengths tested above
    // keep std::stoi from overflowing.
    if (d < 1 || d > 31 || m < 1 || m > 12) return std::nullopt;
    return double(y) * 10000 + m * 100 + d;
  }
  return std::nullopt;
}

// Brings a cell to a form that can be compared without knowing the field's type. A null value
// falls through the branches and keeps the kind Leer.
TSortKey MakeSortKey(const Variant& v) {
  TSortKey k;
  if (auto s = std::get_if<std::string>(&v)) {
    // Labels are often padded to line up (" 1" beside "11").
    const size_t from = s->find_first_not_of(' ');
    // A text of blanks alone sorts with the empty cells.
    if (from == std::string::npos) return k;
    // For " 11 " the first digit is at 1 and the last at 2, so two characters are taken.
    const std::string text = s->substr(from, s->find_last_not_of(' ') + 1 - from);
    if (auto value = TextValue(text)) {
      k.kind = TSortKey::Wert;
      k.value = *value;
    } else {
      k.kind = TSortKey::Text;
      k.text = text;
    }
  } else if (auto i = std::get_if<int64_t>(&v)) {
    k.kind = TSortKey::Wert;
    k.value = double(*i);
  } else if (auto b = std::get_if<bool>(&v)) {
    k.kind = TSortKey::Wert;
    k.value = *b ? 1 : 0;
  } else if (auto d = std::get_if<double>(&v)) {
    k.kind = TSortKey::Wert;
    k.value = *d;
  }
  return k;
}

// The leading digits of a text, without leading zeros; empty when it starts otherwise.
std::string_view LeadingNumber(std::string_view s, std::string_view& rest) {
  size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  rest = s.substr(n);
  // One zero is kept, so "000" gives "0" and not the empty view that stands for no number; "007b"
  // gives "7" with the rest "b".
  std::string_view digits = s.substr(0, n);
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  return digits;
}

// Runs of digits compare by value wherever they stand ("5a" before "10a", "GK 2" before
// "GK 10"), the text between them in German order.
int CompareSortTexts(std::string_view a, std::string_view b) {
  const std::string_view ganzA = a, ganzB = b;
  while (!a.empty() && !b.empty()) {
    const bool zifferA = IsDigit(a[0]), zifferB = IsDigit(b[0]);
    // A number against a letter ends the walk; the remainders are then compared as names.
    if (zifferA != zifferB) break;
    if (zifferA) {
      std::string_view restA, restB;
      const std::string_view na = LeadingNumber(a, restA), nb = LeadingNumber(b, restB);
      // Without leading zeros the longer number is the larger one, and equal lengths compare as
      // strings, so no run is too long for a number type.
      if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
      if (const int c = na.compare(nb)) return c < 0 ? -1 : 1;
      a = restA;
      b = restB;
      continue;
    }
    auto text = [](std::string_view& s) {
      size_t n = 0;
      while (n < s.size() && !IsDigit(s[n])) ++n;
      const std::string_view t = s.substr(0, n);
      s.remove_prefix(n);
      return t;
    };
    // The lambda cuts the run off the view it is given, so both sides have moved on when the loop
    // goes round.
    if (const int c = text::compareNames(text(a), text(b))) return c;
  }
  if (const int c = text::compareNames(a, b)) return c;
  // Texts whose runs agree, such as "05a" and "5a", are settled by comparing them whole.
  return text::compareNames(ganzA, ganzB);
}

// Different kinds sort in the order of the enum: empty cells, then values, then texts. In a column
// with "5a" and "12" the 12 therefore comes first, since it is a value.
int CompareSortKeys(const TSortKey& a, const TSortKey& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (a.kind == TSortKey::Wert) return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
  if (a.kind == TSortKey::Text) return CompareSortTexts(a.text, b.text);
  return 0;
}

void ShowError(const std::string& text) {
  MessageBoxRequest box;
  box.text = text;
  Services().ShowMessageBox(box);
}

}  // namespace

// Table model over the data set. It has two ways of counting rows: in the insert state the new row
// is squeezed in among the records in their own order, otherwise order_ gives the display order.
// It is linked to the data set until its destructor runs, and the grid owns it, so the data set
// must outlive the grid.
class TDataGridModel : public QAbstractTableModel, public TDataLink {
 public:
  TDataGridModel(TDataGrid& grid, TVirtualData& data) : QAbstractTableModel(&grid), grid_(grid), data_(data) {
    data_.AddDataLink(this);
  }
  ~TDataGridModel() override { data_.RemoveDataLink(this); }

  bool Inserting() const { return data_.State() == TDataSetState::dsInsert; }
  // RecNo counts from 1 and rows from 0.
  int InsertRow() const { return data_.RecNo() - 1; }

  // With the insert row at 2, rows 0 and 1 are records 0 and 1, row 2 is no record (-1) and row 3
  // is record 2. A row outside order_, such as the -1 of no current cell, comes back unchanged, so
  // a caller that goes on to the data has to check the range.
  int RecordOfRow(int row) const {
    if (Inserting()) {
      if (row == InsertRow()) return -1;
      return row > InsertRow() ? row - 1 : row;
    }
    if (!order_.empty() && row >= 0 && row < static_cast<int>(order_.size()))
      return order_[static_cast<size_t>(row)];
    return row;
  }
  // The inverse of RecordOfRow. A record that order_ does not hold gives -1.
  int RowOfRecord(int record) const {
    if (Inserting()) return record >= InsertRow() ? record + 1 : record;
    if (order_.empty()) return record;
    auto it = std::find(order_.begin(), order_.end(), record);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
  }
  bool IsEditRow(int row) const {
    if (Inserting()) return row == InsertRow();
    return data_.State() == TDataSetState::dsEdit && RecordOfRow(row) == data_.RecNo() - 1;
  }
  // The row in edit or being inserted; -1 when none is.
  int EditRow() const {
    if (Inserting()) return InsertRow();
    return data_.State() == TDataSetState::dsEdit ? RowOfRecord(data_.RecNo() - 1) : -1;
  }

  // The row in edit shows the field's pending value; the other rows are read from the stored
  // records.
  Variant Value(int row, const std::string& fieldName) const {
    const TField& f = data_.FieldByName(fieldName);
    if (IsEditRow(row)) return f.Value();
    const int record = RecordOfRow(row);
    return record < 0 ? Variant() : data_.FieldValueAt(record, f);
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    // A table has no rows below a cell, hence 0 for a valid parent. The insert row counts on top
    // of the records.
    if (parent.isValid() || !data_.Active()) return 0;
    return data_.RecordCount() + (Inserting() ? 1 : 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(grid_.columns_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const TDataGridColumn* c = grid_.ColumnAt(index.column());
    if (!c || index.row() >= rowCount()) return {};
    try {
      const TField& f = data_.FieldByName(c->FieldName);
      switch (role) {
        case Qt::DisplayRole: {
          // These columns show a colour, a drawn symbol or a check mark in place of text.
          if (c->Editor == TSpaltenEditor::Farbe || c->Editor == TSpaltenEditor::Symbol ||
              c->Editor == TSpaltenEditor::Haken)
            return {};
          const Variant v = Value(index.row(), c->FieldName);
          const double* number = std::get_if<double>(&v);
          std::string text = number && c->FloatText ? c->FloatText(*number)
                                                    : data::ToText(v, f.DataType());
          if (grid_.DisplayText && f.DataType() == TFieldType::ftString)
            text = grid_.DisplayText(f, text);
          return q(text);
        }
        case Qt::EditRole: {
          // A lookup column displays the text of FieldName but is edited through the key in
          // KeyField.
          if (c->Editor == TSpaltenEditor::Auswahl) return ToQVariant(Value(index.row(), c->KeyField));
          const Variant v = Value(index.row(), c->FieldName);
          if (VarIsNull(v) && f.DataType() == TFieldType::ftString) return QString();
          return ToQVariant(v);
        }
        case Qt::CheckStateRole: {
          if (c->Editor != TSpaltenEditor::Haken) return {};
          const Variant v = Value(index.row(), c->FieldName);
          auto b = std::get_if<bool>(&v);
          return b && *b ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::BackgroundRole: {
          if (c->Editor != TSpaltenEditor::Farbe) return {};
          const Variant v = Value(index.row(), c->FieldName);
          auto colour = std::get_if<int64_t>(&v);
          // Without a brush the view paints its normal background.
          if (!colour || *colour == 0 || *colour == KeineFarbe) return {};
          // The lowest byte is red: 0x0000FF shows red and 0xFF0000 blue.
          const auto bgr = static_cast<uint32_t>(*colour);
          return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
        }
        case Qt::TextAlignmentRole:
          return QVariant::fromValue(Qt::AlignVCenter |
                                     (c->Editor == TSpaltenEditor::Zahl ? Qt::AlignRight : Qt::AlignLeft));
        default: return {};
      }
    } catch (const Exception&) {
      return {};  // a value the field cannot hold shows empty rather than ending the paint
    }
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return IsEditRow(section) ? QVariant(Inserting() ? "*" : "I") : QVariant();
    const TDataGridColumn* c = grid_.ColumnAt(section);
    return c ? q(c->Caption) : QVariant();
  }

  // Tells whether a cell may be changed, and the grid's own key and editor handling asks here too.
  // A button column also counts as editable, although TDataGrid::edit sends a signal for it.
  // Colour and symbol columns get neither the editable nor the checkable flag.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TDataGridColumn* c = grid_.ColumnAt(index.column());
    if (!c || c->ReadOnly || !data_.CanModify()) return f;
    if (grid_.CanEdit && !grid_.CanEdit(*c)) return f;
    if (c->Editor == TSpaltenEditor::Haken) return f | Qt::ItemIsUserCheckable;
    if (IsTextEditor(c->Editor)) f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    const TDataGridColumn* c = grid_.ColumnAt(index.column());
    if (!c || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    // Stays null unless a value is assigned below, which is how a cell is emptied.
    Variant v;
    std::string target = c->FieldName;
    if (role == Qt::CheckStateRole) {
      v = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole) {
      if (c->Editor == TSpaltenEditor::Auswahl) {
        target = c->KeyField;
        // The blank entry of a lookup box carries the key -1, which is stored as null.
        if (value.isValid() && !value.isNull() && value.toLongLong() >= 0)
          v = static_cast<int64_t>(value.toLongLong());
      } else if (c->Editor == TSpaltenEditor::Zahl && value.isValid()) {
        v = static_cast<int64_t>(value.toLongLong());
      } else if (value.isValid() && !value.isNull()) {
        v = value.toString().toStdString();
      }
    } else {
      return false;
    }
    // The value is worked out before this step, because beginEdit may post another row and move
    // the cursor. If that is refused, nothing is written.
    if (!beginEdit(index.row())) return false;
    try {
      data_.FieldByName(target).SetValue(v);
    } catch (const Exception& e) {
      ShowError(e.Message());
      return false;
    }
    // The whole row is announced, because the field written may not be the one shown: a lookup
    // column writes its key while another field gives the text.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
  }

  // Puts the row's record into edit; the insert row is in edit already.
  bool beginEdit(int row) {
    if (IsEditRow(row)) return true;
    // The data set edits one record at a time, so another row in edit has to be posted before this
    // one can start.
    const TDataSetState s = data_.State();
    if ((s == TDataSetState::dsEdit || s == TDataSetState::dsInsert) && !grid_.PostEdit())
      return false;
    // Looked up after the post, since that ends an insert row and may change which record the row
    // shows.
    const int record = RecordOfRow(row);
    try {
      if (record >= 0) data_.SetRecNo(record + 1);
      data_.Edit();
    } catch (const EAbort&) {
      // EAbort ends the attempt without a message; other exceptions are shown.
      return false;
    } catch (const Exception& e) {
      ShowError(e.Message());
      return false;
    }
    return true;
  }

  // A column outside the grid, such as -1, brings back the record order. While a row is being
  // inserted or the data is closed, the choice is merely noted; a later Reset applies it.
  void sort(int column, Qt::SortOrder order) override {
    sortColumn_ = grid_.ColumnAt(column) ? column : -1;
    sortOrder_ = order;
    if (Inserting() || !data_.Active()) return;
    // The current cell and the selection stay on their records.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int> records;
    // The records behind the indexes must be read by the old order, before arrange replaces it. An
    // index on a record that moves from row 0 to row 7 is then led to row 7.
    for (const QModelIndex& i : before) records.push_back(RecordOfRow(i.row()));
    arrange();
    QModelIndexList after;
    for (size_t k = 0; k < records.size(); ++k) {
      const int row = RowOfRecord(records[k]);
      after.push_back(row < 0 ? QModelIndex() : index(row, before[int(k)].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
  }

  void Reset() {
    beginResetModel();
    // The row mapping of the insert state does not use order_, so sorting waits until the insert
    // has ended.
    if (!Inserting() && data_.Active()) arrange();
    endResetModel();
  }

  // Resets the model and finds the row for the current cell again. The candidates are tried in
  // turn: the row in edit, the record with the remembered handle, the record of a sorted display
  // whose count is unchanged, and last the old row number.
  void DataSetChanged() override {
    // The index, its record and the size of the old order have to be read before Reset, which
    // makes indexes invalid and rebuilds order_.
    const QModelIndex current = grid_.currentIndex();
    const int count = static_cast<int>(order_.size());
    const int record = current.isValid() ? RecordOfRow(current.row()) : -1;
    Reset();
    if (!current.isValid()) return;
    // A record held in edit may have moved: the cursor goes with it, as it goes with the record
    // it stood on where the records have handles. A re-sorted display keeps the cursor on its
    // record while the records stay the same.
    int row = current.row();
    bool gefolgt = false;
    if (const int edit = EditRow(); edit >= 0) {
      row = edit;
    } else if (const int eigen = RecordOfHandle(grid_.currentHandle_); eigen >= 0) {
      row = RowOfRecord(eigen);
      // The data set's cursor has to be moved after the cell only if the record changed its row.
      gefolgt = row != current.row();
    } else if (!order_.empty() && count == data_.RecordCount() && record >= 0) {
      row = RowOfRecord(record);
    }
    // When the last of ten rows goes, the current row 9 becomes 8. For an empty table or a record
    // without a row the result is -1, which restoreCurrent ignores.
    grid_.restoreCurrent(std::min(row, rowCount() - 1), current.column());
    if (gefolgt) grid_.SyncCursor();
  }
  // The record of an item's handle; -1 without handles or when it is gone.
  int RecordOfHandle(const void* handle) const {
    if (!handle || !data_.OnGetRecordHandle || !data_.Active()) return -1;
    for (int i = 0; i < data_.RecordCount(); ++i)
      if (data_.OnGetRecordHandle(data_, i) == handle) return i;
    return -1;
  }
  const void* HandleOfRow(int row) const {
    if (!data_.OnGetRecordHandle || !data_.Active()) return nullptr;
    const int record = RecordOfRow(row);
    return record >= 0 && record < data_.RecordCount() ? data_.OnGetRecordHandle(data_, record) : nullptr;
  }
  // The field is not looked at; the whole table is announced as changed.
  void RecordChanged(const TField*) override {
    if (rowCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

 private:
  // The display order by the sort column, read anew from the records; the record order
  // without one.
  void arrange() {
    // Cleared before the column is tested, because an empty order_ stands for the record order.
    order_.clear();
    const TDataGridColumn* c = grid_.ColumnAt(sortColumn_);
    if (!c) return;
    const int n = data_.RecordCount();
    const TField& f = data_.FieldByName(c->FieldName);
    std::vector<TSortKey> keys;
    keys.reserve(static_cast<size_t>(n));
    // Each key is built once, so the many comparisons of the sort do not read the data again.
    for (int i = 0; i < n; ++i) keys.push_back(MakeSortKey(data_.FieldValueAt(i, f)));
    order_.resize(static_cast<size_t>(n));
    std::iota(order_.begin(), order_.end(), 0);
    const bool ascending = sortOrder_ == Qt::AscendingOrder;
    // Descending order turns the comparison round instead of the result, so equal keys keep their
    // record order both ways: the values 5, 3, 5 give the records 0, 2, 1.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      const int cmp = CompareSortKeys(keys[size_t(a)], keys[size_t(b)]);
      return ascending ? cmp < 0 : cmp > 0;
    });
  }

  TDataGrid& grid_;
  TVirtualData& data_;
  std::vector<int> order_;  // display row -> record, empty for the record order
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// Creates, fills and reads the editors by the kind of column and adds the grid's own drawing. The
// grid and the band of fixed columns each have one; the grid is asked for an editor's parent and
// rectangle because a cell may lie under the band.
class TDataGridDelegate : public QStyledItemDelegate {
 public:
  explicit TDataGridDelegate(TDataGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    return neuerEditor(grid_.editorParent(parent, index), option, index);
  }
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    o.rect = grid_.editorRect(editor, index, option.rect);
    QStyledItemDelegate::updateEditorGeometry(editor, o, index);
  }
  QWidget* neuerEditor(QWidget* parent, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    const TDataGridColumn* c = grid_.ColumnAt(index.column());
    if (HasVorgaben(c)) {
      auto* box = new QComboBox(parent);
      box->setEditable(true);
      // A typed text becomes the cell's value without joining the list of offers.
      box->setInsertPolicy(QComboBox::NoInsert);
      for (const std::string& t : c->Vorgaben) box->addItem(q(t));
      box->setMaxVisibleItems(c->DropDownRows > 0 ? c->DropDownRows : 16);
      return box;
    }
    if (c && c->Editor == TSpaltenEditor::Auswahl) {
      auto* box = new QComboBox(parent);
      // The blank first entry lets the user empty the cell; setData turns its -1 into null.
      box->addItem(QString(), QVariant(-1));
      if (TVirtualData* l = c->Lookup; l && l->Active()) {
        // The lookup data has to offer the fields _RecID and _Kuerzel, as the list made by
        // TextAuswahl does.
        const TField& id = l->FieldByName("_RecID");
        const TField& text = l->FieldByName("_Kuerzel");
        for (int i = 0; i < l->RecordCount(); ++i)
          box->addItem(q(data::ToText(l->FieldValueAt(i, text), TFieldType::ftString)),
                       ToQVariant(l->FieldValueAt(i, id)));
      }
      box->setMaxVisibleItems(c->DropDownRows > 0 ? c->DropDownRows : 16);
      return box;
    }
    if (c && c->Editor == TSpaltenEditor::Zahl) {
      auto* spin = new QSpinBox(parent);
      // A Maximum of 0 or less means 9999; numbers below 0 cannot be entered.
      spin->setRange(0, c->Maximum > 0 ? c->Maximum : 9999);
      return spin;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // Both kinds of drop-down are a QComboBox, so the editable one has to be tested first: it
    // holds a text, the other a key.
    if (auto* box = qobject_cast<QComboBox*>(editor); box && box->isEditable()) {
      box->setEditText(index.data(Qt::EditRole).toString());
      box->lineEdit()->selectAll();  // a typed key replaces the text, as in a plain cell
      return;
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      const QVariant key = index.data(Qt::EditRole);
      // A null key selects the blank entry. A key missing from the list gives -1, which the next
      // line also turns into the blank entry.
      const int i = key.isValid() ? box->findData(key) : 0;
      box->setCurrentIndex(std::max(i, 0));
      return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      spin->setValue(index.data(Qt::EditRole).toInt());
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor); box && box->isEditable()) {
      model->setData(index, box->currentText(), Qt::EditRole);
      return;
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, box->currentData(), Qt::EditRole);
      return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      // Takes over digits that were typed but not yet read into the spin box's value.
      spin->interpretText();
      model->setData(index, QVariant::fromValue<qlonglong>(spin->value()), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TDataGridColumn* c = grid_.ColumnAt(index.column());
    // DrawCell may draw the whole cell and says so by returning true; otherwise the normal
    // painting follows. The option is filled from the model first, so the handler has the cell's
    // text and colours. The insert row has no record and is not offered to it.
    if (c && grid_.DrawCell) {
      const int record = grid_.RecordOfRow(index.row());
      QStyleOptionViewItem o = option;
      initStyleOption(&o, index);
      if (record >= 0 && grid_.DrawCell(*p, o, *c, record)) return;
    }
    QStyledItemDelegate::paint(p, option, index);
    if (!c) return;
    if (c->Editor == TSpaltenEditor::Symbol && grid_.DrawSymbol) {
      const int record = grid_.RecordOfRow(index.row());
      if (record >= 0) grid_.DrawSymbol(*p, option.rect, record);
    }
    // In a cell 100 wide the box starts at 82 and is 16 wide, which leaves a margin of 2 at the
    // right.
    if (c->Editor == TSpaltenEditor::Knopf && (option.state & QStyle::State_Selected)) {
      // The cell's button: a small box at the right edge.
      QRect r = option.rect.adjusted(option.rect.width() - 18, 2, -2, -2);
      p->save();
      p->setPen(option.palette.color(QPalette::Mid));
      p->setBrush(option.palette.button());
      p->drawRect(r);
      p->setPen(option.palette.color(QPalette::ButtonText));
      p->drawText(r, Qt::AlignCenter, "...");
      p->restore();
    }
  }

 private:
  TDataGrid& grid_;
};

// Makes a lookup list out of plain texts, with the position as the key: for "A" and "B", key 1
// stands for "B". The handlers keep the pointer, so the vector must live as long as the list is
// used.
void TextAuswahl(TVirtualData& list, const std::vector<std::string>* texts) {
  list.AddField("_RecID", TFieldType::ftInteger);
  list.AddField("_Kuerzel", TFieldType::ftString, 255);
  list.OnCountRecords = [texts](TVirtualData&, int& n) { n = int(texts->size()); };
  list.OnGetFieldValue = [texts](TVirtualData&, int pos, const TField& f, Variant& v) {
    // Index 0 is _RecID because that field was added first.
    v = f.Index() == 0 ? Variant(int64_t{pos}) : Variant((*texts)[size_t(pos)]);
  };
  list.Open();
}

TDataGrid::TDataGrid(TVirtualData& data, QWidget* parent)
    : QTableView(parent), data_(data), model_(new TDataGridModel(*this, data)) {
  setModel(model_);
  setItemDelegate(new TDataGridDelegate(*this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  horizontalHeader()->setSectionsMovable(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setFixedWidth(18);
}

TDataGrid::~TDataGrid() = default;

void TDataGrid::SetColumns(std::vector<TDataGridColumn> columns) {
  columns_ = std::move(columns);
  applyColumns();
}

void TDataGrid::applyColumns() {
  // The reset gives the header its sections; hiding and sizing the columns needs them to exist.
  model_->Reset();
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
    const TDataGridColumn& c = columns_[static_cast<size_t>(i)];
    setColumnHidden(i, !c.Visible);
    if (c.Width > 0) setColumnWidth(i, c.Width);
  }
}

// The pointer leads into columns_ and is good until SetColumns replaces them.
TDataGridColumn* TDataGrid::FindColumn(const std::string& name) {
  for (auto& c : columns_)
    if (c.Name == name) return &c;
  return nullptr;
}

// Null for an index outside the columns, which includes the -1 of an invalid cell; callers rely on
// that instead of checking first.
const TDataGridColumn* TDataGrid::ColumnAt(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) ? &columns_[size_t(column)] : nullptr;
}

// Accepts the column's name or its field name, and the first column that matches either wins.
int TDataGrid::ColumnIndex(const std::string& name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].Name == name || columns_[i].FieldName == name) return static_cast<int>(i);
  return -1;
}

void TDataGrid::SetColumnVisible(const std::string& name, bool visible) {
  const int i = ColumnIndex(name);
  if (i < 0) return;
  columns_[size_t(i)].Visible = visible;
  setColumnHidden(i, !visible);
}

// Walks the header by visual position, so the result follows the order the user has dragged the
// columns into. A column without a field in the data gets the index -1.
std::vector<TVisibleColumn> TDataGrid::VisibleColumns() const {
  std::vector<TVisibleColumn> out;
  const QHeaderView* h = horizontalHeader();
  for (int v = 0; v < h->count(); ++v) {
    const int i = h->logicalIndex(v);
    const TDataGridColumn* c = ColumnAt(i);
    if (!c || isColumnHidden(i)) continue;
    const TField* f = data_.FindField(c->FieldName);
    out.push_back({c->Caption, c->FieldName, f ? f->Index() : -1});
  }
  return out;
}

void TDataGrid::SetSortByHeader(bool on) {
  // The header's own start is its first column descending: the records come in their order.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // A third click on the sorted column brings the records' own order back.
  horizontalHeader()->setSortIndicatorClearable(on);
  // Switching sorting on sorts at once by the header's indicator, which is why that was cleared
  // first.
  setSortingEnabled(on);
  RecordOrder();
}

void TDataGrid::RecordOrder() {
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // The model is called directly, because the header's indicator does not reach it while sorting
  // is off.
  model_->sort(-1, Qt::AscendingOrder);
}

void TDataGrid::SetFixedColumns(int count) {
  // The band is made once; a later call with another count changes nothing.
  if (count <= 0 || fixed_) return;
  auto* band = new ui::FrozenColumns(this, count);
  // The band draws with the grid's delegate; its cells are edited by the grid, which puts the
  // editor onto the band, so that the grid's edit, post and move-on rules hold there too.
  band->View()->setItemDelegate(new TDataGridDelegate(*this));
  band->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(band->View(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    edit(index, QAbstractItemView::DoubleClicked, nullptr);
  });
  band->View()->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  fixed_ = band;
}

// A cell covered by the band gets its editor in the band's viewport. editorRect recognises such an
// editor by its parent and takes the rectangle from the band's view, whose coordinates apply
// there.
QWidget* TDataGrid::editorParent(QWidget* parent, const QModelIndex& index) const {
  if (fixed_ && parent == viewport() && fixed_->Covers(index.column())) return fixed_->View()->viewport();
  return parent;
}

QRect TDataGrid::editorRect(const QWidget* editor, const QModelIndex& index, const QRect& rect) const {
  if (fixed_ && editor->parentWidget() == fixed_->View()->viewport()) return fixed_->View()->visualRect(index);
  return rect;
}

int TDataGrid::RecordOfRow(int row) const { return model_->RecordOfRow(row); }
int TDataGrid::RowOfRecord(int record) const { return model_->RowOfRecord(record); }

// Brings open input into the record and posts it. True means that the caller may go on, also when
// there was nothing to post; false means that the post was refused and the row is still to be
// dealt with.
bool TDataGrid::PostEdit() {
  if (state() == QAbstractItemView::EditingState) {
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != this && isAncestorOf(editor)) {
      // What stands in the editor is not in the field yet, so it has to be committed before the
      // state of the data set is tested.
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
  if (!data_.Active()) return true;
  const TDataSetState s = data_.State();
  if (s != TDataSetState::dsEdit && s != TDataSetState::dsInsert) return true;
  // An insert row without any input is dropped instead of being posted as an empty record.
  if (s == TDataSetState::dsInsert && !data_.Modified()) {
    data_.Cancel();
    return true;
  }
  try {
    data_.Post();
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    ShowError(e.Message());
    return false;
  }
}

void TDataGrid::InsertRow() {
  if (!PostEdit()) return;
  // Read before RecordOrder, which may give the current row another record. If record 7 is shown
  // in row 0, the new row goes in at record 7 and not at record 0.
  const int record = RecordOfRow(std::max(currentIndex().row(), 0));
  // A new row stands where it is put, among the records in their order.
  RecordOrder();
  if (record >= 0 && record < data_.RecordCount()) data_.SetRecNo(record + 1);
  data_.Insert();
  restoreCurrent(data_.RecNo() - 1, 0);
}

void TDataGrid::AppendRow() {
  if (!PostEdit()) return;
  RecordOrder();
  data_.Append();
  // The column is kept, so that Down on the last row goes on in the same column.
  restoreCurrent(data_.RecNo() - 1, std::max(currentIndex().column(), 0));
}

void TDataGrid::CancelEdit() {
  if (data_.Active()) data_.Cancel();
}

// Sets the current cell without the consequences of a move by the user: moving_ makes
// currentChanged return before it posts, moves the data set's cursor or sends its signal.
void TDataGrid::restoreCurrent(int row, int column) {
  if (row < 0 || row >= model_->rowCount()) return;
  moving_ = true;
  setCurrentIndex(model_->index(row, std::max(column, 0)));
  moving_ = false;
}

// Moves the data set's cursor to the record of the current cell. During an edit it stays where it
// is, because the open record is the one at the cursor.
void TDataGrid::SyncCursor() {
  const TDataSetState s = data_.State();
  if (!data_.Active() || s == TDataSetState::dsEdit || s == TDataSetState::dsInsert) return;
  const int record = RecordOfRow(currentIndex().row());
  if (record >= 0 && record < data_.RecordCount() && record != data_.RecNo() - 1) {
    moving_ = true;
    data_.SetRecNo(record + 1);
    moving_ = false;
  }
}

void TDataGrid::FocusColumn(const std::string& fieldName, bool openEditor) {
  const int column = ColumnIndex(fieldName);
  if (column < 0) return;
  // A refused post asks for the row in edit, while the cursor may already be on its way to
  // another row.
  const int editRow = model_->EditRow();
  const int row = editRow >= 0 ? editRow : std::max(currentIndex().row(), 0);
  restoreCurrent(row, column);
  setFocus();
  // The base class is called with AllEditTriggers, which opens the editor whatever triggers are
  // set; a button column thus opens for typing here instead of sending its signal.
  if (openEditor) QTableView::edit(model_->index(row, column), AllEditTriggers, nullptr);
}

// Leaving a row in edit posts it first. If the post is refused, the cursor goes back and
// CurrentRecordChanged is not sent; otherwise the target is set again, since the post may have
// reset the model, and the data set follows.
void TDataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Noted even while moving_ is set, because DataSetChanged searches for this handle later.
  currentHandle_ = current.isValid() ? model_->HandleOfRow(current.row()) : nullptr;
  if (moving_) return;
  const TDataSetState s = data_.State();
  const bool editing = s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
  if (editing && previous.isValid() && current.isValid() && current.row() != previous.row() &&
      model_->IsEditRow(previous.row())) {
    // Has to be read before PostEdit, whose Cancel ends the insert state.
    const bool emptyInsert = s == TDataSetState::dsInsert && !data_.Modified();
    int target = current.row();
    const int column = current.column();
    if (!PostEdit()) {
      // The refusal may have put the cursor back and opened the cell it names already.
      if (currentIndex().row() != previous.row()) restoreCurrent(previous.row(), previous.column());
      return;
    }
    // A dropped empty insert row takes its place with it.
    if (emptyInsert && target > previous.row()) --target;
    restoreCurrent(target, column);
  }
  SyncCursor();
  emit CurrentRecordChanged();
}

// A button column opens no editor by this way: a double click or the edit key sends
// EditButtonClicked, while typing, moving onto the cell or clicking a selected cell does nothing.
// The result is false in both cases because no editor was opened.
bool TDataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const TDataGridColumn* c = ColumnAt(index.column());
  if (c && c->Editor == TSpaltenEditor::Knopf && (model_->flags(index) & Qt::ItemIsEditable) &&
      trigger != QAbstractItemView::AnyKeyPressed && trigger != QAbstractItemView::CurrentChanged &&
      trigger != QAbstractItemView::SelectedClicked) {
    emit EditButtonClicked(q(c->FieldName));
    return false;
  }
  if (c && c->Editor == TSpaltenEditor::Knopf) return false;
  return QTableView::edit(index, trigger, event);
}

void TDataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool weiter = hint == QAbstractItemDelegate::EditNextItem ||
                      hint == QAbstractItemDelegate::EditPreviousItem;
  // The base class would move to the next cell itself on these hints, so it is told of none.
  QTableView::closeEditor(editor, weiter ? QAbstractItemDelegate::NoHint : hint);
  if (PostAtOnce) PostEdit();
  if (weiter) {
    // Tab moves on here, not in the view: leaving the row posts it and the refresh that follows
    // renews every cell, so the editor opens on the cell as it stands then, and only where a
    // typed value goes (a button cell would open its dialog).
    const bool vor = hint == QAbstractItemDelegate::EditNextItem;
    const QModelIndex next = moveCursor(vor ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid()) {
      setCurrentIndex(next);
      // Asked again rather than taken from next, because a refused post may have led the cursor
      // elsewhere.
      const QModelIndex now = currentIndex();
      const TDataGridColumn* c = ColumnAt(now.column());
      if (c && c->Editor != TSpaltenEditor::Knopf && (model_->flags(now) & Qt::ItemIsEditable))
        QTableView::edit(now, AllEditTriggers, nullptr);
    }
  }
  // Queued, so that whoever listens to the end of the edit still sees the edited cell current.
  if (EnterMovesOn && hint == QAbstractItemDelegate::SubmitModelCache)
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The next cell is worked out when the call runs, from the cell that is current by then.
          // The grid is the receiver, so the call lapses if the grid is destroyed before.
          const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
          if (next.isValid()) setCurrentIndex(next);
        },
        Qt::QueuedConnection);
}

void TDataGrid::keyPressEvent(QKeyEvent* e) {
  const QModelIndex current = currentIndex();
  const TDataGridColumn* c = ColumnAt(current.column());
  switch (e->key()) {
    case Qt::Key_Down:
      // Down on the last row appends a new one, unless that row is itself in edit.
      if (current.isValid() && current.row() == model_->rowCount() - 1 && data_.CanModify() &&
          !model_->IsEditRow(current.row())) {
        AppendRow();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return opens the editor, or presses the button of a button column, since the call goes
      // through TDataGrid::edit.
      if (current.isValid() && state() != QAbstractItemView::EditingState) {
        edit(current, QAbstractItemView::EditKeyPressed, e);
        return;
      }
      break;
    case Qt::Key_Escape:
      // Escape takes back the changes of the whole row, not just of one cell.
      if (data_.State() == TDataSetState::dsEdit || data_.State() == TDataSetState::dsInsert) {
        CancelEdit();
        return;
      }
      break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      // Emptying works without opening the drop-down: an invalid value is written as null. The
      // post follows at once if PostAtOnce asks for it.
      if (c && (c->Editor == TSpaltenEditor::Auswahl || HasVorgaben(c)) &&
          (model_->flags(current) & Qt::ItemIsEditable)) {
        if (model_->setData(current, QVariant(), Qt::EditRole) && PostAtOnce) PostEdit();
        return;
      }
      if (c && c->Editor != TSpaltenEditor::Text) return;  // the window acts on key-up
      break;
    default: break;
  }
  QTableView::keyPressEvent(e);
}

void TDataGrid::keyReleaseEvent(QKeyEvent* e) {
  QTableView::keyReleaseEvent(e);
  emit KeyReleased(e->key());
}

std::vector<std::string> TDataGrid::columnNames() const {
  std::vector<std::string> names;
  for (const TDataGridColumn& c : columns_) names.push_back(c.Name);
  return names;
}

void TDataGrid::StoreLayout(const std::string& key) const {
  StoreSpaltenLayout(*horizontalHeader(), columnNames(), key);
}

void TDataGrid::RestoreLayout(const std::string& key) {
  RestoreSpaltenLayout(*horizontalHeader(), columnNames(), key);
  // The header now knows which columns are hidden; the flags are brought into line because
  // ShowCustomizeBox sets its check marks from them.
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) columns_[size_t(i)].Visible = !isColumnHidden(i);
}

// Lists the columns with a check mark each, and a change takes effect at once. The box does not
// block the grid, deletes itself when closed and is a child of the grid, so it cannot outlive the
// captured pointer.
void TDataGrid::ShowCustomizeBox() {
  auto* box = new QDialog(this);
  box->setObjectName("Anpassen");
  box->setWindowTitle("Anpassen");
  box->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(box);
  auto* list = new QListWidget(box);
  list->setObjectName("lstSpalten");
  layout->addWidget(list);
  for (const TDataGridColumn& c : columns_) {
    auto* item = new QListWidgetItem(q(c.Caption), list);
    // The item carries the column's name, by which SetColumnVisible finds it; the caption is just
    // for display.
    item->setData(Qt::UserRole, q(c.Name));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(c.Visible ? Qt::Checked : Qt::Unchecked);
  }
  // Connected after the list is filled, since setting the first check marks would otherwise
  // already call SetColumnVisible.
  connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    SetColumnVisible(item->data(Qt::UserRole).toString().toStdString(),
                     item->checkState() == Qt::Checked);
  });
  box->show();
}

}  // namespace tessera
