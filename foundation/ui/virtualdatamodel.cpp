/*
 * Connects a record source to Qt's table model: views ask for cells, which are read from the
 * source by row and visible field, and edits go back as a single-record edit and post. The model
 * registers itself as a data link, so a change in the source resets it, except while its own edit
 * is being posted. The column list points into the source's fields and is rebuilt at each such
 * reset. Rows count from 0 here, while record numbers count from 1.
 */
#include "foundation/ui/virtualdatamodel.h"

#include "foundation/core/userservices.h"

namespace tessera {

namespace {

// An integer becomes a qlonglong, the type Qt knows for 64 bits. A variant holding none of the
// four types gives an invalid QVariant, which views show as empty.
QVariant ToQVariant(const Variant& v) {
  if (auto s = std::get_if<std::string>(&v)) return QString::fromStdString(*s);
  if (auto i = std::get_if<int64_t>(&v)) return QVariant::fromValue<qlonglong>(*i);
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto d = std::get_if<double>(&v)) return *d;
  return {};
}

// An invalid or null value becomes the empty variant, and types not listed are stored as their
// text, so the field decides in SetValue what to make of it.
Variant FromQVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Variant();
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return static_cast<int64_t>(v.toLongLong());
    case QMetaType::Double: return v.toDouble();
    default: return v.toString().toStdString();
  }
}

bool IsNumeric(TFieldType type) {
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: return true;
    default: return false;
  }
}

}  // namespace

TVirtualDataModel::TVirtualDataModel(TVirtualData& data, QObject* parent)
    : QAbstractTableModel(parent), data_(data) {
  // The columns are built before the link is registered, so a notification can't meet a model
  // without them.
  RefreshColumns();
  data_.AddDataLink(this);
}

// The source is held by reference and called here, so it must outlive the model.
TVirtualDataModel::~TVirtualDataModel() { data_.RemoveDataLink(this); }

// Invisible fields are left out, so a column number is not a field number: with fields A, B and C
// and B hidden, column 1 is C.
void TVirtualDataModel::RefreshColumns() {
  columns_.clear();
  for (int i = 0; i < data_.FieldCount(); ++i)
    if (data_.Fields(i).Visible) columns_.push_back(&data_.Fields(i));
}

const TField* TVirtualDataModel::FieldOfColumn(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size())
             ? columns_[static_cast<size_t>(column)]
             : nullptr;
}

int TVirtualDataModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : data_.RecordCount();
}

int TVirtualDataModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

Variant TVirtualDataModel::ValueAt(int row, const TField& field) const {
  // The record being edited shows its pending values, not the model's.
  bool editing = data_.State() == TDataSetState::dsEdit && data_.RecNo() == row + 1;
  // Row 4 is record 5, hence the added 1 in the comparison.
  return editing ? field.Value() : data_.FieldValueAt(row, field);
}

QVariant TVirtualDataModel::data(const QModelIndex& index, int role) const {
  const TField* field = FieldOfColumn(index.column());
  // A view may still ask for a row after the source has shrunk or closed; it gets an empty value.
  if (!field || !data_.Active() || index.row() >= data_.RecordCount()) return {};
  const bool boolean = field->DataType() == TFieldType::ftBoolean;
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter |
                               (IsNumeric(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft));
  try {
    if (boolean && role == Qt::CheckStateRole) {
      Variant v = ValueAt(index.row(), *field);
      auto b = std::get_if<bool>(&v);
      // A null boolean shows as an unchecked box.
      return b && *b ? Qt::Checked : Qt::Unchecked;
    }
    if (boolean && (role == Qt::DisplayRole || role == Qt::EditRole)) return {};  // the box says it
    if (role == Qt::DisplayRole) {
      std::string text = tessera::data::ToText(ValueAt(index.row(), *field), field->DataType());
      if (field->Size() > 0) text = tessera::data::CutToCharacters(text, field->Size());
      return QString::fromStdString(text);
    }
    if (role == Qt::EditRole) {
      // Editors get the whole value; only the display is cut to the field's size.
      Variant v = ValueAt(index.row(), *field);
      // A null text goes to the editor as an empty string rather than as a value without a type.
      if (VarIsNull(v) && field->DataType() == TFieldType::ftString) return QString();
      return ToQVariant(v);
    }
  } catch (const Exception&) {
    return {};  // a value the field cannot hold shows as empty rather than ending the paint
  }
  return {};
}

QVariant TVirtualDataModel::headerData(int section, Qt::Orientation orientation,
                                       int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  const TField* field = FieldOfColumn(section);
  return field ? QString::fromStdString(field->DisplayName()) : QVariant();
}

Qt::ItemFlags TVirtualDataModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  const TField* field = FieldOfColumn(index.column());
  // Booleans are changed by their box and other fields by an editor, so a cell gets one of the two
  // flags and not both.
  if (field && field->FieldKind() == TFieldKind::fkData && !field->ReadOnly &&
      data_.CanModify())
    f |= field->DataType() == TFieldType::ftBoolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return f;
}

bool TVirtualDataModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const TField* field = FieldOfColumn(index.column());
  if (!field) return false;
  Variant stored;
  if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable))
    stored = value.toInt() == Qt::Checked;
  else if (role == Qt::EditRole && (flags(index) & Qt::ItemIsEditable))
    stored = FromQVariant(value);
  else
    return false;
  // The column list holds const fields, so the writable one is fetched by name.
  TField& target = data_.FieldByName(field->FieldName());
  // While this is set DataSetChanged does nothing; a reset during the post would invalidate the
  // index and close the open editor. It has to be cleared on every way out.
  posting_ = true;
  try {
    // The record must be current before Edit, which acts on the current record.
    data_.SetRecNo(index.row() + 1);
    data_.Edit();
    target.SetValue(stored);
    data_.Post();
  } catch (const EAbort&) {
    data_.Cancel();
  } catch (const Exception& e) {
    data_.Cancel();
    // Cleared before the box appears, so that a change reported while it is open resets the model
    // again.
    posting_ = false;
    tessera::MessageBoxRequest box;
    box.text = e.Message();
    tessera::Services().ShowMessageBox(box);
    return false;
  }
  posting_ = false;
  // A post may change other cells (calculated fields, the model's own rules); the editor is
  // still open here, so the cells are renewed rather than the model reset.
  emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
  return true;
}

void TVirtualDataModel::DataSetChanged() {
  // Our own post resets once when it is done; other changes (another view's post, a refresh)
  // reset at once.
  if (posting_) return;
  beginResetModel();
  // The columns are rebuilt between begin and end, so that views never see a new column count
  // outside a reset.
  RefreshColumns();
  endResetModel();
}

}  // namespace tessera
