// A record source without storage of its own: record count, field values, inserts, deletions and
// edits are answered by handlers that read and change the model directly. A record is known by
// its position in the model list the handlers serve, and where the source says so also by its
// handle (the list item), which an open edit keeps while the list changes under it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/core/errors.h"

namespace tessera {

class TVirtualData;

// Errors of the record source, with the framework's German texts.
class EDatabaseError : public Exception { using Exception::Exception; };
// A Before... handler stops an operation without a message by raising EAbort.

namespace msg {
inline constexpr const char* DataSetClosed = "Operation bei geschlossener Datenmenge nicht ausführbar";
inline constexpr const char* DataSetEmpty = "Operation bei leerer Datenmenge nicht ausführbar";
inline constexpr const char* NotEditing = "Datenmenge weder im Editier- noch im Einfügemodus";
inline constexpr const char* FieldReadOnly = "Feld '%s' kann nicht verändert werden";
inline constexpr const char* FieldNotFound = "Feld '%s' nicht gefunden";
inline constexpr const char* NoFieldsDefined = "No fields defined";
inline constexpr const char* DataSetReadOnly = "Die Datenmenge kann nicht verändert werden";
inline constexpr const char* InvalidBoolean = "'%s' ist kein gültiger Boolescher Wert";
inline constexpr const char* FieldRange =
    "%d ist kein gültiger Wert für das Feld '%s'. Der erlaubte Bereich ist %d bis %d";
}  // namespace msg

// A field value; date, time and date-time are day counts from 30 December 1899.
using Variant = std::variant<std::monostate, std::string, int64_t, bool, double>;
inline bool VarIsNull(const Variant& v) { return std::holds_alternative<std::monostate>(v); }

enum class TFieldType {
  ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftDate, ftTime,
  ftDateTime
};
enum class TFieldKind { fkData, fkCalculated, fkLookup };
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

struct TLocateOptions {
  bool CaseInsensitive = false;
  bool PartialKey = false;
};

// A record's position; empty for no record.
using TBookmark = std::optional<int>;

class TField {
 public:
  TField(TVirtualData& dataSet, std::string name, TFieldType type, int size, TFieldKind kind,
         int index);

  TVirtualData& DataSet() const { return *dataSet_; }
  const std::string& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  TFieldKind FieldKind() const { return kind_; }
  // Characters a string field shows; 0 for other types.
  int Size() const { return size_; }
  int Index() const { return index_; }

  std::string DisplayLabel;
  bool ReadOnly = false;
  // Asked before a value is stored in the record being edited; raises an Exception with the
  // message for the user to refuse it, and the field keeps its value.
  std::function<void(const TField&, const Variant&)> OnValidate;
  bool Visible = true;
  const std::string& DisplayName() const { return DisplayLabel.empty() ? name_ : DisplayLabel; }

  // A lookup field shows LookupResultField of the record of LookupDataSet whose LookupKeyFields
  // equal this record's KeyFields.
  TVirtualData* LookupDataSet = nullptr;
  std::string KeyFields, LookupKeyFields, LookupResultField;

  // The value of the active record, whole: a string is never cut here.
  const Variant& Value() const;
  bool IsNull() const { return VarIsNull(Value()); }
  std::string AsString() const;
  int64_t AsInteger() const;
  bool AsBoolean() const;
  double AsFloat() const;
  // The text shown in a grid: strings cut to Size.
  std::string DisplayText() const;

  // Converts to the field's type and stores it in the record being edited.
  void SetValue(const Variant& value);
  void SetAsString(const std::string& s) { SetValue(Variant(s)); }
  void SetAsInteger(int64_t v) { SetValue(Variant(v)); }
  void SetAsBoolean(bool v) { SetValue(Variant(v)); }
  void SetAsFloat(double v) { SetValue(Variant(v)); }
  void Clear() { SetValue(Variant()); }

 private:
  TVirtualData* dataSet_;
  std::string name_;
  TFieldType type_;
  int size_;
  TFieldKind kind_;
  int index_;
};

// Told when the dataset's records or its current record change, so that views stay in step.
class TDataLink {
 public:
  virtual ~TDataLink() = default;
  virtual void DataSetChanged() = 0;
  virtual void RecordChanged(const TField* field) { (void)field; }
};

class TVirtualData {
 public:
  using TNotifyEvent = std::function<void(TVirtualData&)>;

  TVirtualData();
  ~TVirtualData();
  TVirtualData(const TVirtualData&) = delete;
  TVirtualData& operator=(const TVirtualData&) = delete;

  // Persistent fields, declared before the dataset opens.
  TField& AddField(std::string name, TFieldType type, int size = 0,
                   TFieldKind kind = TFieldKind::fkData);
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int i) const { return *fields_.at(static_cast<size_t>(i)); }
  TField* FindField(std::string_view name) const;
  TField& FieldByName(std::string_view name) const;

  // The record events.
  std::function<void(TVirtualData&, int& count)> OnCountRecords;
  std::function<void(TVirtualData&, int pos)> OnInsertRecord;
  std::function<void(TVirtualData&, int pos)> OnDeleteRecord;
  std::function<void(TVirtualData&, int pos, const TField&, const Variant&)> OnSetFieldValue;
  std::function<void(TVirtualData&, int pos, const TField&, Variant&)> OnGetFieldValue;
  // The item the model holds at a position. Set, an open edit follows its item when the list
  // changes and is dropped when the item is gone; unset, it stays on its position while that
  // exists.
  std::function<const void*(TVirtualData&, int pos)> OnGetRecordHandle;

  TNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert,
      BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete,
      AfterDelete, BeforeScroll, AfterScroll, OnCalcFields, OnNewRecord;

  // After each post and delete every open dataset is refreshed, so other views of the same
  // model list show the change.
  bool AutoRefreshLookups = true;
  // Calculated fields are computed as each record is fetched; with AutoCalcFields also again
  // after every field change while editing.
  bool AutoCalcFields = true;

  void Open();
  void Close();
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  void SetActive(bool value) { value ? Open() : Close(); }
  TDataSetState State() const { return state_; }

  // Asked of the handler each time: the model may change between calls.
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  // 1-based number of the current record, 0 when empty.
  int RecNo() const;
  void SetRecNo(int value);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  void First();
  void Last();
  void Next();
  void Prior();

  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  // Re-reads the model. An open edit is held on its record (see OnGetRecordHandle), not
  // posted: the change that asked for the refresh may have moved or removed it.
  void Refresh();
  // True when a field of the record being edited or inserted was given a value.
  bool Modified() const;
  bool CanModify() const { return static_cast<bool>(OnSetFieldValue); }

  TBookmark GetBookmark() const;
  bool BookmarkValid(const TBookmark& bookmark) const;
  // Moves to the bookmarked record; false when it no longer exists.
  bool GotoBookmark(const TBookmark& bookmark);
  static int CompareBookmarks(const TBookmark& a, const TBookmark& b);

  // keyFields is a semicolon-separated list with one key value per field.
  bool Locate(std::string_view keyFields, const std::vector<Variant>& keyValues,
              TLocateOptions options = {});
  Variant Lookup(std::string_view keyFields, const std::vector<Variant>& keyValues,
                 std::string_view resultField);

  // The value a field has in the record at index, read from the handlers without moving the
  // cursor; views use it to show any row.
  Variant FieldValueAt(int index, const TField& field);

  void AddDataLink(TDataLink* link);
  void RemoveDataLink(TDataLink* link);

 private:
  friend class TField;
  struct Buffer {
    std::vector<Variant> values;
    std::vector<bool> changed;
    int index = -1;
  };

  void CheckActive() const;
  void CheckBrowseMode();
  void CheckFieldsWritable(const TField& field) const;
  void FillBuffer(Buffer& buffer, int index);
  void CalculateFields(Buffer& buffer);
  Variant LookupFieldValue(const TField& field, const Buffer& buffer);
  const Buffer& ActiveBuffer() const;
  Buffer& ActiveBuffer();
  void StoreFieldValue(const TField& field, Variant value);
  void MoveTo(int index);
  void Resync();
  bool MatchesAt(int index, const std::vector<const TField*>& fields,
                 const std::vector<Variant>& keys, TLocateOptions options);
  int FindRecord(std::string_view keyFields, const std::vector<Variant>& keyValues,
                 TLocateOptions options, bool currentFirst);
  std::vector<const TField*> ParseFieldList(std::string_view keyFields) const;
  void BeginInsert(int pos);
  // Puts the cursor on the record of the open edit; false when that record is gone.
  bool FollowEdit();
  void PostValues(int pos);
  void NotifyDataSetChanged();
  void NotifyRecordChanged(const TField* field);
  static void RefreshAll();
  static void Fire(const TNotifyEvent& event, TVirtualData& self) {
    if (event) event(self);
  }

  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<TDataLink*> links_;
  TDataSetState state_ = TDataSetState::dsInactive;
  int cursor_ = -1;  // current record, -1 when empty
  int insertPos_ = 0;
  int cursorBeforeInsert_ = -1;
  const void* editHandle_ = nullptr;  // the item of the record in edit
  bool bof_ = true, eof_ = true;
  Buffer current_;
  Buffer calc_;
  Buffer* calcTarget_ = nullptr;
};

namespace data {
// Converts a value to a field type; EConvertError with a German text when it cannot.
Variant ConvertTo(const Variant& value, TFieldType type, const std::string& fieldName);
// The text of a value as a grid shows it (decimal comma, "Wahr"/"Falsch").
std::string ToText(const Variant& value, TFieldType type);
// The first count characters of a UTF-8 text, never splitting a character.
std::string CutToCharacters(const std::string& s, int count);
}  // namespace data

}  // namespace tessera
