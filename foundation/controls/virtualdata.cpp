/*
 * A dataset that stores no records: count, values, inserts and deletes go through callbacks to the
 * owner of the data, and only the current record is held, in a buffer. Fields read and write that
 * buffer through their dataset, converting to the field type on the way. Edit or Insert opens the
 * buffer for changes, Post hands the changed values to the callbacks, and Cancel reads the record
 * again. Moving the cursor first ends an open edit. Data links hear of changes, and a shared list
 * of living datasets lets one that has posted or deleted make the others re-read their lookups.
 */
#include "foundation/controls/virtualdata.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "foundation/core/dates.h"
#include "foundation/core/decimalcomma.h"
#include "foundation/core/text.h"

namespace tessera {

namespace {

// Filled by the constructor and emptied by the destructor, so it holds just the datasets that
// exist; RefreshAll walks it.
std::vector<TVirtualData*>& Instances() {
  static std::vector<TVirtualData*> all;
  return all;
}

// A lasting Null, so that TField::Value can return a reference even where no buffer slot exists.
const Variant& NullValue() {
  static const Variant null;
  return null;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// The whole text must be a number: strtoll stops at the first foreign character, so "12a" leaves
// end on the "a" and is refused. Empty text is caught beforehand, since strtoll would take it as
// 0.
std::optional<int64_t> ParseInteger(const std::string& s) {
  std::string t = Trim(s);
  if (t.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return v;
}

std::optional<double> ParseFloat(const std::string& s) {
  std::string t = Trim(s);
  if (t.empty()) return std::nullopt;
  // Accepts comma and point alike: "3,5" becomes 3.5. Thousands separators do not pass, as
  // "1.234,5" turns into "1.234.5" and strtod stops at the second point.
  std::replace(t.begin(), t.end(), ',', '.');
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // strtod also reads words such as "inf" and "nan"; isfinite refuses them.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> ParseBoolean(const std::string& s) {
  std::string t = tessera::text::asciiLower(Trim(s));
  if (t == "wahr" || t == "true" || t == "1") return true;
  if (t == "falsch" || t == "false" || t == "0") return false;
  return std::nullopt;
}

std::string DateText(double value) { return tessera::dates::DateText(value); }

std::string TimeText(double value) {
  double frac = std::fabs(value - std::trunc(value));
  // Rounding to milliseconds before cutting to seconds keeps binary noise from showing a time one
  // second short. 0.3125 gives 27000000 ms and "07:30:00"; a fraction that rounds up to a full day
  // wraps to "00:00:00".
  auto ms = static_cast<int64_t>(std::llround(frac * 86400000.0));
  int64_t s = ms / 1000;
  return fmt::format("{:02}:{:02}:{:02}", s / 3600 % 24, s / 60 % 60, s % 60);
}

std::string FloatText(double v, const char* format) {
  return tessera::WithDecimalComma(fmt::sprintf(format, v));
}

// Where the conversion error names the value, it names it as the user typed it.
std::string SourceText(const Variant& value) {
  if (auto s = std::get_if<std::string>(&value)) return *s;
  if (auto i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto b = std::get_if<bool>(&value)) return *b ? "Wahr" : "Falsch";
  if (auto d = std::get_if<double>(&value)) return FloatText(*d, "%.15g");
  return {};
}

}  // namespace

namespace data {

// Counts UTF-8 characters, not bytes: bytes of the form 10xxxxxx continue a character and are
// stepped over with it. "Käse" cut to 2 returns the three bytes of "Kä". A count of 0 or less
// means no limit.
std::string CutToCharacters(const std::string& s, int count) {
  if (count <= 0) return s;
  size_t i = 0;
  int chars = 0;
  while (i < s.size()) {
    if (chars == count) return s.substr(0, i);
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return s;
}

// The type matters only for doubles, which carry dates, times and amounts alike; other values have
// one text form whatever the field.
std::string ToText(const Variant& value, TFieldType type) {
  if (VarIsNull(value)) return {};
  if (auto d = std::get_if<double>(&value)) {
    switch (type) {
      case TFieldType::ftDate: return DateText(*d);
      case TFieldType::ftTime: return TimeText(*d);
      case TFieldType::ftDateTime: return DateText(*d) + " " + TimeText(*d);
      case TFieldType::ftCurrency: return FloatText(*d, "%.2f");
      default: return FloatText(*d, "%.15g");
    }
  }
  return SourceText(value);
}

// Brings a value into the form its field type stores; reading, writing and searching all pass
// through here, so their results can be compared. Unreadable text throws EConvertError, a whole
// number outside the field's range EDatabaseError.
Variant ConvertTo(const Variant& value, TFieldType type, const std::string& fieldName) {
  if (VarIsNull(value)) return value;
  const std::string* str = std::get_if<std::string>(&value);
  // Empty text becomes Null for every type, string fields included.
  if (str && str->empty()) return Variant();
  switch (type) {
    case TFieldType::ftString:
      // ftFloat picks the general number format, so a double put into a string field is written as
      // a number and not as a date.
      return ToText(value, TFieldType::ftFloat);
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord: {
      int64_t v = 0;
      if (str) {
        auto parsed = ParseInteger(*str);
        if (!parsed) throw EConvertError(fmt::sprintf(tessera::msg::InvalidInteger, *str));
        v = *parsed;
      } else if (auto i = std::get_if<int64_t>(&value)) {
        v = *i;
      } else if (auto b = std::get_if<bool>(&value)) {
        v = *b ? 1 : 0;
      } else {
        double d = std::get<double>(value);
        // llround is undefined for results beyond 64 bits; the bound of 9e18 lies just below that
        // limit. The field's own range is checked afterwards.
        if (!std::isfinite(d) || std::fabs(d) > 9e18)
          throw EConvertError(fmt::sprintf(tessera::msg::InvalidInteger, SourceText(value)));
        v = std::llround(d);
      }
      int64_t lo = type == TFieldType::ftSmallint ? -32768
                   : type == TFieldType::ftWord   ? 0
                                                  : std::numeric_limits<int32_t>::min();
      int64_t hi = type == TFieldType::ftSmallint ? 32767
                   : type == TFieldType::ftWord   ? 65535
                                                  : std::numeric_limits<int32_t>::max();
      if (v < lo || v > hi)
        throw EDatabaseError(fmt::sprintf(tessera::msg::FieldRange, v, fieldName, lo, hi));
      return v;
    }
    case TFieldType::ftBoolean: {
      if (str) {
        auto parsed = ParseBoolean(*str);
        if (!parsed) throw EConvertError(fmt::sprintf(tessera::msg::InvalidBoolean, *str));
        return *parsed;
      }
      if (auto i = std::get_if<int64_t>(&value)) return *i != 0;
      if (auto d = std::get_if<double>(&value)) return *d != 0.0;
      return value;
    }
    default: {
      double d = 0;
      if (str) {
        auto parsed = ParseFloat(*str);
        if (!parsed) throw EConvertError(fmt::sprintf(tessera::msg::InvalidFloat, *str));
        d = *parsed;
      } else if (auto i = std::get_if<int64_t>(&value)) {
        d = static_cast<double>(*i);
      } else if (auto b = std::get_if<bool>(&value)) {
        d = *b ? 1 : 0;
      } else {
        d = std::get<double>(value);
      }
      if (type == TFieldType::ftDate) d = std::trunc(d);
      if (type == TFieldType::ftTime) d = std::fabs(d - std::trunc(d));
      // Snaps to whole milliseconds, so that the same moment reached by different arithmetic
      // compares equal when searching.
      if (type == TFieldType::ftDateTime) d = std::round(d * 86400000.0) / 86400000.0;
      return d;
    }
  }
}

}  // namespace data

// ---- TField

TField::TField(TVirtualData& dataSet, std::string name, TFieldType type, int size,
               TFieldKind kind, int index)
    : dataSet_(&dataSet), name_(std::move(name)), type_(type),
      size_(type == TFieldType::ftString ? size : 0), kind_(kind), index_(index) {}

// The reference points into the dataset's buffer and lasts only until that is refilled. Inside
// OnCalcFields it is the record being calculated, not necessarily the current one.
const Variant& TField::Value() const {
  if (!dataSet_->Active()) return NullValue();
  const auto& values = dataSet_->ActiveBuffer().values;
  // Between Open setting the state and the first fill the buffer is still empty, and a callback
  // may already read fields.
  return static_cast<size_t>(index_) < values.size() ? values[static_cast<size_t>(index_)]
                                                     : NullValue();
}

std::string TField::AsString() const { return tessera::data::ToText(Value(), type_); }

// Null reads as 0, but text that is no number, or a value beyond 32 bits, throws as in ConvertTo.
int64_t TField::AsInteger() const {
  Variant v = tessera::data::ConvertTo(Value(), TFieldType::ftInteger, DisplayName());
  return VarIsNull(v) ? 0 : std::get<int64_t>(v);
}

bool TField::AsBoolean() const {
  Variant v = tessera::data::ConvertTo(Value(), TFieldType::ftBoolean, DisplayName());
  return VarIsNull(v) ? false : std::get<bool>(v);
}

double TField::AsFloat() const {
  Variant v = tessera::data::ConvertTo(Value(), TFieldType::ftFloat, DisplayName());
  return VarIsNull(v) ? 0.0 : std::get<double>(v);
}

// The size limits only what is shown; SetValue stores longer text uncut.
std::string TField::DisplayText() const {
  std::string s = AsString();
  return size_ > 0 ? tessera::data::CutToCharacters(s, size_) : s;
}

// The order matters: permission first, then conversion, then OnValidate, which therefore sees the
// value in the field's own type. An exception from any of them leaves the buffer as it was.
void TField::SetValue(const Variant& value) {
  dataSet_->CheckFieldsWritable(*this);
  Variant v = tessera::data::ConvertTo(value, type_, DisplayName());
  if (OnValidate) OnValidate(*this, v);
  dataSet_->StoreFieldValue(*this, std::move(v));
}

// ---- TVirtualData

TVirtualData::TVirtualData() { Instances().push_back(this); }

TVirtualData::~TVirtualData() {
  auto& all = Instances();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

TField& TVirtualData::AddField(std::string name, TFieldType type, int size, TFieldKind kind) {
  // Buffers are sized from the field list and addressed by a field's index, so fields may be added
  // only while closed.
  if (Active()) throw EDatabaseError(tessera::msg::DataSetClosed);
  fields_.push_back(
      std::make_unique<TField>(*this, std::move(name), type, size, kind, FieldCount()));
  return *fields_.back();
}

TField* TVirtualData::FindField(std::string_view name) const {
  for (const auto& f : fields_)
    if (tessera::text::sameAscii(f->FieldName(), name)) return f.get();
  return nullptr;
}

TField& TVirtualData::FieldByName(std::string_view name) const {
  if (TField* f = FindField(name)) return *f;
  throw EDatabaseError(fmt::sprintf(tessera::msg::FieldNotFound, std::string(name)));
}

void TVirtualData::CheckActive() const {
  if (!Active()) throw EDatabaseError(tessera::msg::DataSetClosed);
}

void TVirtualData::Open() {
  if (Active()) return;
  Fire(BeforeOpen, *this);
  if (fields_.empty()) throw EDatabaseError(tessera::msg::NoFieldsDefined);
  // Must come before Resync: RecordCount reports 0 while the dataset is inactive.
  state_ = TDataSetState::dsBrowse;
  cursor_ = -1;
  Resync();
  // Resync can keep bof_ but does not set it unless the dataset is empty, so the start is marked
  // here.
  bof_ = true;
  Fire(AfterOpen, *this);
  NotifyDataSetChanged();
}

// Does not post: changed values still in the buffer are dropped unless a BeforeClose handler posts
// them.
void TVirtualData::Close() {
  if (!Active()) return;
  Fire(BeforeClose, *this);
  state_ = TDataSetState::dsInactive;
  current_ = Buffer{};
  cursor_ = -1;
  bof_ = eof_ = true;
  Fire(AfterClose, *this);
  NotifyDataSetChanged();
}

// Asks the callback on each call, so the count may differ from one call to the next; methods that
// need a steady number keep it in a local. A negative answer counts as 0.
int TVirtualData::RecordCount() const {
  if (!Active() || !OnCountRecords) return 0;
  int count = 0;
  OnCountRecords(const_cast<TVirtualData&>(*this), count);
  return std::max(count, 0);
}

// Counts from 1, with 0 for an empty or closed dataset. During an insert it is the place the new
// record will take.
int TVirtualData::RecNo() const {
  if (!Active()) return 0;
  if (state_ == TDataSetState::dsInsert) return insertPos_ + 1;
  // Records have appeared since the dataset was found empty; Resync would go to the first, so that
  // number is given already.
  if (cursor_ < 0 && RecordCount() > 0) return 1;
  return cursor_ + 1;
}

void TVirtualData::SetRecNo(int value) {
  CheckActive();
  if (value == RecNo() && state_ == TDataSetState::dsBrowse) return;
  // An impossible number is ignored before CheckBrowseMode, so it does not end an open edit.
  if (value < 1 || value > RecordCount()) return;
  CheckBrowseMode();
  Fire(BeforeScroll, *this);
  MoveTo(value - 1);
  Fire(AfterScroll, *this);
}

void TVirtualData::First() {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeScroll, *this);
  MoveTo(RecordCount() > 0 ? 0 : -1);
  // Set after MoveTo, which clears both flags.
  bof_ = true;
  Fire(AfterScroll, *this);
}

void TVirtualData::Last() {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeScroll, *this);
  MoveTo(RecordCount() - 1);
  eof_ = true;
  Fire(AfterScroll, *this);
}

void TVirtualData::Next() {
  CheckActive();
  CheckBrowseMode();
  // eof_ is set only by trying to go beyond the last record, not by reaching it, so a loop that
  // runs until eof_ still handles the last one. No scroll events fire for that attempt.
  if (cursor_ < RecordCount() - 1) {
    Fire(BeforeScroll, *this);
    MoveTo(cursor_ + 1);
    Fire(AfterScroll, *this);
  } else {
    eof_ = true;
  }
}

void TVirtualData::Prior() {
  CheckActive();
  CheckBrowseMode();
  if (cursor_ > 0) {
    Fire(BeforeScroll, *this);
    MoveTo(cursor_ - 1);
    Fire(AfterScroll, *this);
  } else {
    bof_ = true;
  }
}

// Changes the cursor without checks or scroll events; callers end the edit first and fire the
// events around it. The nullptr tells links that the whole record changed.
void TVirtualData::MoveTo(int index) {
  cursor_ = index;
  bof_ = eof_ = false;
  if (cursor_ < 0) bof_ = eof_ = true;
  FillBuffer(current_, cursor_);
  NotifyRecordChanged(nullptr);
}

// Fits the cursor to the present count and reads the record again. The position is kept, not the
// record: cursor 4 with 3 records left becomes 2, and -1 becomes 0 once records exist.
void TVirtualData::Resync() {
  int count = RecordCount();
  if (cursor_ >= count) cursor_ = count - 1;
  if (cursor_ < 0 && count > 0) cursor_ = 0;
  bof_ = bof_ && cursor_ <= 0;
  eof_ = count == 0;
  if (count == 0) bof_ = true;
  FillBuffer(current_, cursor_);
}

void TVirtualData::FillBuffer(Buffer& buffer, int index) {
  // All slots start as Null, so an index outside the records leaves a blank record of the right
  // size.
  buffer.values.assign(fields_.size(), Variant());
  buffer.changed.assign(fields_.size(), false);
  buffer.index = index;
  if (index < 0 || index >= RecordCount()) return;
  if (OnGetFieldValue) {
    for (const auto& f : fields_) {
      if (f->FieldKind() != TFieldKind::fkData) continue;
      Variant v;
      OnGetFieldValue(*this, index, *f, v);
      buffer.values[static_cast<size_t>(f->Index())] =
          tessera::data::ConvertTo(v, f->DataType(), f->DisplayName());
    }
  }
  // Comes last because lookups and OnCalcFields read the data values just filled in.
  CalculateFields(buffer);
}

// Lookups are filled in field order and before OnCalcFields, so the handler can use them; a lookup
// whose key is another lookup must come after it in the field list.
void TVirtualData::CalculateFields(Buffer& buffer) {
  bool any = false;
  for (const auto& f : fields_) {
    if (f->FieldKind() == TFieldKind::fkLookup)
      buffer.values[static_cast<size_t>(f->Index())] = LookupFieldValue(*f, buffer);
    any = any || f->FieldKind() != TFieldKind::fkData;
  }
  if (!any || !OnCalcFields) return;
  // Restores state and target even when the handler throws. The old target is saved because a
  // handler may read another record of this dataset, which calculates into a second buffer
  // meanwhile.
  struct Scope {
    TVirtualData& ds;
    TDataSetState saved;
    Buffer* savedTarget;
    ~Scope() {
      ds.state_ = saved;
      ds.calcTarget_ = savedTarget;
    }
  } scope{*this, state_, calcTarget_};
  state_ = TDataSetState::dsCalcFields;
  calcTarget_ = &buffer;
  OnCalcFields(*this);
}

Variant TVirtualData::LookupFieldValue(const TField& field, const Buffer& buffer) {
  TVirtualData* other = field.LookupDataSet;
  if (!other || !other->Active()) return Variant();
  std::vector<Variant> keys;
  for (const TField* key : ParseFieldList(field.KeyFields))
    keys.push_back(buffer.values[static_cast<size_t>(key->Index())]);
  // Searches without moving the other dataset's cursor or ending its edit. No match gives Null.
  int index = other->FindRecord(field.LookupKeyFields, keys, {}, false);
  if (index < 0) return Variant();
  return other->FieldValueAt(index, other->FieldByName(field.LookupResultField));
}

const TVirtualData::Buffer& TVirtualData::ActiveBuffer() const {
  return state_ == TDataSetState::dsCalcFields && calcTarget_ ? *calcTarget_ : current_;
}

TVirtualData::Buffer& TVirtualData::ActiveBuffer() {
  return state_ == TDataSetState::dsCalcFields && calcTarget_ ? *calcTarget_ : current_;
}

// While calculating, only non-data fields may be set; in an edit or insert both kinds may, and
// ReadOnly holds back data fields alone.
void TVirtualData::CheckFieldsWritable(const TField& field) const {
  bool editing = state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert;
  bool calculating = state_ == TDataSetState::dsCalcFields;
  if (!editing && !calculating) throw EDatabaseError(tessera::msg::NotEditing);
  if (field.FieldKind() == TFieldKind::fkData) {
    if (calculating) throw EDatabaseError(tessera::msg::NotEditing);
    if (field.ReadOnly)
      throw EDatabaseError(fmt::sprintf(tessera::msg::FieldReadOnly, field.DisplayName()));
  }
}

void TVirtualData::StoreFieldValue(const TField& field, Variant value) {
  Buffer& buffer = ActiveBuffer();
  auto i = static_cast<size_t>(field.Index());
  buffer.values[i] = std::move(value);
  // Calculated values are neither marked as changed nor announced; whoever fills the buffer
  // notifies the links.
  if (state_ == TDataSetState::dsCalcFields) return;
  if (field.FieldKind() == TFieldKind::fkData) {
    // The mark drives both Modified and PostValues; a value without it is not written back.
    buffer.changed[i] = true;
    if (AutoCalcFields) CalculateFields(buffer);
  }
  NotifyRecordChanged(&field);
}

bool TVirtualData::Modified() const {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return false;
  return std::find(current_.changed.begin(), current_.changed.end(), true) !=
         current_.changed.end();
}

// Ends an open edit before the cursor moves: with changes it is posted, without any it is
// cancelled, so an untouched new record vanishes.
void TVirtualData::CheckBrowseMode() {
  CheckActive();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  if (Modified())
    Post();
  else
    Cancel();
}

void TVirtualData::Edit() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  // With nothing to edit, Edit starts a new record instead.
  if (RecordCount() == 0) {
    Insert();
    return;
  }
  if (!OnSetFieldValue) throw EDatabaseError(tessera::msg::DataSetReadOnly);
  Fire(BeforeEdit, *this);
  Resync();
  // Taken after Resync, which may have moved the cursor. FollowEdit later finds the record by this
  // handle, should its position shift.
  editHandle_ = OnGetRecordHandle && cursor_ >= 0 ? OnGetRecordHandle(*this, cursor_) : nullptr;
  state_ = TDataSetState::dsEdit;
  Fire(AfterEdit, *this);
  NotifyRecordChanged(nullptr);
}

void TVirtualData::Insert() {
  CheckActive();
  CheckBrowseMode();
  // The new record goes in front of the current one; max turns the -1 of an empty dataset into
  // position 0.
  BeginInsert(std::max(cursor_, 0));
}

void TVirtualData::Append() {
  CheckActive();
  CheckBrowseMode();
  BeginInsert(RecordCount());
  eof_ = true;
}

void TVirtualData::BeginInsert(int pos) {
  if (!OnInsertRecord) throw EDatabaseError(tessera::msg::DataSetReadOnly);
  Fire(BeforeInsert, *this);
  cursorBeforeInsert_ = cursor_;
  insertPos_ = pos;
  current_.values.assign(fields_.size(), Variant());
  current_.changed.assign(fields_.size(), false);
  current_.index = -1;
  state_ = TDataSetState::dsInsert;
  // Fired once the state is dsInsert, so handlers can set defaults. Data values set there count as
  // changes, and such a record is posted, not dropped, when the cursor moves on.
  Fire(OnNewRecord, *this);
  Fire(AfterInsert, *this);
  NotifyDataSetChanged();
}

void TVirtualData::PostValues(int pos) {
  if (!OnSetFieldValue) return;
  for (const auto& f : fields_) {
    auto i = static_cast<size_t>(f->Index());
    if (f->FieldKind() != TFieldKind::fkData || !current_.changed[i]) continue;
    OnSetFieldValue(*this, pos, *f, current_.values[i]);
    // Cleared value by value: if a later field throws, the next Post sends only what is still
    // outstanding.
    current_.changed[i] = false;
  }
}

// Finds the edited record again after the data changed underneath, and returns false when it is
// gone. If a row was added above it, record 2 is now found at 3 and the cursor follows. Without
// handles only the position is checked; an insert merely has its place clamped to the count.
bool TVirtualData::FollowEdit() {
  const int count = RecordCount();
  if (state_ == TDataSetState::dsInsert) {
    insertPos_ = std::clamp(insertPos_, 0, count);
    return true;
  }
  const bool here = cursor_ >= 0 && cursor_ < count;
  if (!OnGetRecordHandle || !editHandle_) return here;
  if (here && OnGetRecordHandle(*this, cursor_) == editHandle_) return true;
  for (int i = 0; i < count; ++i)
    if (OnGetRecordHandle(*this, i) == editHandle_) {
      cursor_ = i;
      current_.index = i;
      return true;
    }
  return false;
}

void TVirtualData::Post() {
  CheckActive();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  // The values belong to their record: where it went, they follow; with it gone, they go too.
  if (!FollowEdit()) {
    Cancel();
    return;
  }
  Fire(BeforePost, *this);
  if (state_ == TDataSetState::dsInsert) {
    // Limited again because a BeforePost handler may have changed the number of records.
    int pos = std::min(insertPos_, RecordCount());
    OnInsertRecord(*this, pos);
    // From here the item exists: a failing value is retried on it, not on a second new item.
    state_ = TDataSetState::dsEdit;
    cursor_ = pos;
    current_.index = pos;
  }
  PostValues(cursor_);
  // Reached only when all values were accepted; an exception before this leaves the edit open with
  // its values.
  state_ = TDataSetState::dsBrowse;
  Resync();
  Fire(AfterPost, *this);
  NotifyDataSetChanged();
  if (AutoRefreshLookups) RefreshAll();
}

void TVirtualData::Cancel() {
  CheckActive();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  Fire(BeforeCancel, *this);
  // Returns to the record that was current before the insert; Resync then replaces the typed
  // values with the stored ones.
  if (state_ == TDataSetState::dsInsert) cursor_ = cursorBeforeInsert_;
  state_ = TDataSetState::dsBrowse;
  Resync();
  Fire(AfterCancel, *this);
  NotifyDataSetChanged();
}

// Deleting an unposted new record just cancels it. In an edit the record is located first, so that
// the delete does not hit whatever moved into its old place.
void TVirtualData::Delete() {
  CheckActive();
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (state_ == TDataSetState::dsEdit && !FollowEdit()) {
    Cancel();
    return;
  }
  if (cursor_ < 0 || cursor_ >= RecordCount()) throw EDatabaseError(tessera::msg::DataSetEmpty);
  if (!OnDeleteRecord) throw EDatabaseError(tessera::msg::DataSetReadOnly);
  Fire(BeforeDelete, *this);
  state_ = TDataSetState::dsBrowse;
  OnDeleteRecord(*this, cursor_);
  // The cursor stays, so the following record moves up into view; after deleting index 4 of 5
  // records it goes back to 3.
  Resync();
  Fire(AfterDelete, *this);
  NotifyDataSetChanged();
  if (AutoRefreshLookups) RefreshAll();
}

void TVirtualData::Refresh() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
    // An open edit keeps its typed values: only the record's position is brought up to date and
    // the links are told.
    if (!FollowEdit()) {
      Cancel();
      return;
    }
    NotifyDataSetChanged();
    return;
  }
  Resync();
  NotifyDataSetChanged();
}

void TVirtualData::RefreshAll() {
  // Works on a copy, as callbacks and links may create or destroy datasets; each pointer is looked
  // up in the live list before it is used.
  std::vector<TVirtualData*> all = Instances();
  for (TVirtualData* ds : all) {
    auto& live = Instances();
    if (std::find(live.begin(), live.end(), ds) == live.end()) continue;
    // A dataset with an edit in progress keeps it; it re-reads when that edit ends.
    if (ds->state_ != TDataSetState::dsBrowse) continue;
    ds->Resync();
    ds->NotifyDataSetChanged();
  }
}

// A bookmark is the bare index from 0, not tied to a record: after an insert or delete further up
// it denotes a different one.
TBookmark TVirtualData::GetBookmark() const {
  if (!Active() || state_ == TDataSetState::dsInsert || cursor_ < 0) return std::nullopt;
  return cursor_;
}

bool TVirtualData::BookmarkValid(const TBookmark& bookmark) const {
  return bookmark && *bookmark >= 0 && *bookmark < RecordCount();
}

bool TVirtualData::GotoBookmark(const TBookmark& bookmark) {
  // The edit ends before the bookmark is checked, since posting can change the count.
  CheckBrowseMode();
  if (!BookmarkValid(bookmark)) return false;
  Fire(BeforeScroll, *this);
  MoveTo(*bookmark);
  Fire(AfterScroll, *this);
  return true;
}

// Gives -1, 0 or 1; an empty bookmark sorts before a set one, and two empty ones are equal.
int TVirtualData::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  return (*a > *b) - (*a < *b);
}

// Splits at ";", trims each name and skips empty parts, so "A; B;" yields two fields. An unknown
// name throws.
std::vector<const TField*> TVirtualData::ParseFieldList(std::string_view keyFields) const {
  std::vector<const TField*> result;
  size_t start = 0;
  while (start <= keyFields.size()) {
    size_t end = keyFields.find(';', start);
    if (end == std::string_view::npos) end = keyFields.size();
    std::string name = Trim(keyFields.substr(start, end - start));
    if (!name.empty()) result.push_back(&FieldByName(name));
    start = end + 1;
  }
  return result;
}

// Reads any record without touching the cursor or current buffer, so values typed but not posted
// are not seen. A data field costs one callback; other kinds need the whole record filled in a
// scratch buffer.
Variant TVirtualData::FieldValueAt(int index, const TField& field) {
  CheckActive();
  if (index < 0 || index >= RecordCount()) return Variant();
  if (field.FieldKind() == TFieldKind::fkData) {
    if (!OnGetFieldValue) return Variant();
    Variant v;
    OnGetFieldValue(*this, index, field, v);
    return tessera::data::ConvertTo(v, field.DataType(), field.DisplayName());
  }
  Buffer scratch;
  FillBuffer(scratch, index);
  return scratch.values[static_cast<size_t>(field.Index())];
}

bool TVirtualData::MatchesAt(int index, const std::vector<const TField*>& fields,
                             const std::vector<Variant>& keys, TLocateOptions options) {
  for (size_t i = 0; i < fields.size(); ++i) {
    const TField& f = *fields[i];
    Variant value = FieldValueAt(index, f);
    if (f.DataType() == TFieldType::ftString) {
      std::string text = tessera::data::ToText(value, f.DataType());
      std::string key = tessera::data::ToText(keys[i], TFieldType::ftFloat);
      if (options.PartialKey) {
        int keyChars = 0;
        for (unsigned char c : key) keyChars += (c & 0xC0) != 0x80;
        // Cuts the text to the key's length in characters, so "Sch" can match "Schule". An empty
        // key is handled apart because CutToCharacters takes 0 as no limit; it compares as empty
        // text with empty text.
        text = keyChars == 0 ? std::string() : tessera::data::CutToCharacters(text, keyChars);
      }
      auto mode = options.CaseInsensitive ? tessera::text::Case::Insensitive
                                          : tessera::text::Case::Sensitive;
      if (!tessera::text::sameName(text, key, mode)) return false;
      continue;
    }
    Variant key;
    try {
      // The key takes the field's type before comparing, so the text "3,5" finds the number 3.5.
      key = tessera::data::ConvertTo(keys[i], f.DataType(), f.DisplayName());
    } catch (const Exception&) {
      return false;  // a key that the field cannot hold matches no record
    }
    if (key != value) return false;
  }
  return true;
}

int TVirtualData::FindRecord(std::string_view keyFields, const std::vector<Variant>& keyValues,
                             TLocateOptions options, bool currentFirst) {
  auto fields = ParseFieldList(keyFields);
  if (fields.size() != keyValues.size())
    throw EDatabaseError("Die Anzahl der Suchwerte passt nicht zu den Suchfeldern");
  int count = RecordCount();
  if (count == 0 || fields.empty()) return -1;
  // A current record that matches is kept, even if an earlier one matches too; otherwise the
  // search runs from the start and asks the callbacks record by record.
  if (currentFirst && cursor_ >= 0 && cursor_ < count &&
      MatchesAt(cursor_, fields, keyValues, options))
    return cursor_;
  for (int i = 0; i < count; ++i)
    if (MatchesAt(i, fields, keyValues, options)) return i;
  return -1;
}

// Ends an open edit before searching. Without a match the cursor stays, and AfterScroll does not
// follow the BeforeScroll already fired.
bool TVirtualData::Locate(std::string_view keyFields, const std::vector<Variant>& keyValues,
                          TLocateOptions options) {
  CheckBrowseMode();
  Fire(BeforeScroll, *this);
  int index = FindRecord(keyFields, keyValues, options, true);
  if (index < 0) return false;
  MoveTo(index);
  Fire(AfterScroll, *this);
  return true;
}

// Unlike a lookup field, this moves the cursor to the record found. With no match it returns empty
// text for a string field and false for other types or an unknown result field.
Variant TVirtualData::Lookup(std::string_view keyFields, const std::vector<Variant>& keyValues,
                             std::string_view resultField) {
  TField* result = FindField(resultField);
  Variant value = result && result->DataType() == TFieldType::ftString ? Variant(std::string())
                                                                        : Variant(false);
  if (result && Locate(keyFields, keyValues)) value = result->Value();
  return value;
}

// Links are held as plain pointers and only once each; a link must be removed before it is
// destroyed.
void TVirtualData::AddDataLink(TDataLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TVirtualData::RemoveDataLink(TDataLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TVirtualData::NotifyDataSetChanged() {
  // Runs over a copy so that links may add or remove themselves meanwhile. One removed during the
  // round is still called, so it must live until the round ends.
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->DataSetChanged();
}

void TVirtualData::NotifyRecordChanged(const TField* field) {
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->RecordChanged(field);
}

}  // namespace tessera
