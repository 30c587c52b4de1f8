/*
 * Keeps settings as a tree of sections and keys in two flat sorted tables and moves them to and
 * from backends and streams. Sections are ordered by parent id and name, keys by section id and
 * name, so binary search finds a path and the contents of one section lie side by side; id 0 is
 * the top and has no row. The Write methods find or make a key, make it current and replace its
 * value, which the key accessor reads and converts. Insertions and deletions move rows, so
 * indexes, ranges and references last only until the next change.
 */
#include "foundation/settings/kvstorage.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include <fmt/printf.h>

#include "foundation/core/dates.h"
#include "foundation/core/decimalcomma.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"

namespace tessera {

using kvUtils::CompareNames;
using kvUtils::IsPathSeparator;

namespace {

// Copies raw bytes out of the payload without looking at the kind; the caller must have checked
// that T fits the kind.
template <class T>
T get(const TkvKey& k) {
  static_assert(sizeof(T) <= 8);
  T v;
  std::memcpy(&v, k.Payload, sizeof v);
  return v;
}

// Replaces the whole value. The payload is zeroed first, so a four-byte value leaves no old bytes
// behind it, and Data is emptied, so text or binary bytes have to be assigned after this call.
template <class T>
void put(TkvKey& k, uint16_t kind, T v) {
  static_assert(sizeof(T) <= 8);
  k.Kind = kind;
  k.Data.clear();
  std::memset(k.Payload, 0, sizeof k.Payload);
  std::memcpy(k.Payload, &v, sizeof v);
}

std::string trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// Accepts blanks around the number and a leading plus, which from_chars itself would refuse. Text
// left over after the digits, as in "12x", an empty text or a value outside lo..hi raises
// EConvertError.
int64_t parseInteger(const std::string& text, int64_t lo, int64_t hi) {
  std::string t = trimmed(text);
  const char* b = t.data();
  if (!t.empty() && t[0] == '+') ++b;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(b, t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < lo || v > hi)
    throw EConvertError(fmt::sprintf(msg::InvalidInteger, text));
  return v;
}

double parseFloat(const std::string& text) {
  std::string t = trimmed(text);
  // The decimal separator is the comma; a point is not one.
  bool ok = !t.empty() && t.find('.') == std::string::npos;
  // from_chars knows only the point. The test for a point has to come before this: "1,5" becomes
  // 1.5, while "1.5" has already been refused.
  std::replace(t.begin(), t.end(), ',', '.');
  const char* b = t.data();
  if (!t.empty() && t[0] == '+') ++b;
  double v = 0;
  if (ok) {
    auto [end, ec] = std::from_chars(b, t.data() + t.size(), v);
    ok = ec == std::errc() && end == t.data() + t.size();
  }
  if (!ok) throw EConvertError(fmt::sprintf(msg::InvalidFloat, text));
  return v;
}

// Fifteen significant digits, scientific below 1E-5 and from 1E15 on, decimal comma.
std::string floatText(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Also keeps zero away from log10 below and drops the sign of a negative zero.
  if (v == 0) return "0";
  auto stripZeros = [](std::string s) {
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    return s;
  };
  double a = std::fabs(v);
  std::string out;
  if (a < 1e-5 || a >= 1e15) {
    std::string s = fmt::sprintf("%.14E", v);
    size_t e = s.find('E');
    int exp = std::stoi(s.substr(e + 1));
    // stoi drops the plus sign and leading zeros: 1.5E20 is printed as "1.50000000000000E+20" and
    // ends as "1,5E20".
    out = stripZeros(s.substr(0, e)) + "E" + std::to_string(exp);
  } else {
    int e10 = static_cast<int>(std::floor(std::log10(a)));
    // 1234.5 has exponent 3, so 11 decimals are printed and the zeros cut, giving "1234,5". The
    // max is needed just below 1E15, where log10 can round up to 15 and the count would be -1.
    out = stripZeros(fmt::sprintf("%.*f", std::max(0, 14 - e10), v));
  }
  return tessera::WithDecimalComma(out);
}

std::string currencyText(int64_t scaled) {
  uint64_t a = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string out = (scaled < 0 ? "-" : "") + std::to_string(a / 10000);
  // Padded to four digits, or 10500 would read as 1,5 rather than 1,05.
  std::string frac = fmt::format("{:04}", a % 10000);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) out += "," + frac;
  return out;
}

// "dd.mm.yyyy", and " h:nn" when there is a time of day.
std::string dateTimeText(double v) {
  using namespace std::chrono;
  double whole = std::trunc(v);
  double frac = std::fabs(v - whole);
  std::string out = tessera::dates::DateText(whole);
  if (frac != 0) {
    // Seconds are cut off, not rounded: 0.75 of a day is 64800000 ms, 1080 minutes, 18:00.
    auto minutes = static_cast<int64_t>(std::floor(frac * 86400000.0)) / 60000;
    out += fmt::format(" {}:{:02}", minutes / 60, minutes % 60);
  }
  return out;
}

// Rounds half to even, as the conversions of the settings always did.
bool roundToInt64(double v, int64_t lo, int64_t hi, int64_t& out) {
  double r = std::nearbyint(v);
  // For int64_t, hi as a double is 2^63, one above the real limit, so the comparison with -lo is
  // what refuses 2^63; casting it would be undefined. NaN and the infinities fail the first test.
  if (!std::isfinite(r) || r < static_cast<double>(lo) || r >= -static_cast<double>(lo) ||
      r > static_cast<double>(hi))
    return false;
  out = static_cast<int64_t>(r);
  return true;
}

int64_t roundCurrency(int64_t scaled) {
  int64_t q = scaled / 10000, r = scaled % 10000;
  int64_t ar = r < 0 ? -r : r;
  // Half goes to the even neighbour: 25000 gives 2 and 35000 gives 4. The sign is taken from
  // scaled, as q is 0 for -6000, which rounds to -1.
  if (ar > 5000 || (ar == 5000 && (q % 2 != 0))) q += scaled < 0 ? -1 : 1;
  return q;
}

// The order of sections_. Searches, insertions and mergeLoad have to share it, or binary search
// misses rows.
bool lessSection(const TkvSection& s, int32_t parent, std::string_view name) {
  return s.ParentId < parent || (s.ParentId == parent && CompareNames(s.Name, name) < 0);
}

bool lessKey(const TkvKey& k, int32_t section, std::string_view name) {
  return k.SectionId < section || (k.SectionId == section && CompareNames(k.Name, name) < 0);
}

void writeInt32(TStream& s, int32_t v) { s.WriteBuffer(&v, 4); }
int32_t readCount(TStream& s) {
  int32_t v;
  s.ReadBuffer(&v, 4);
  // An entry takes at least one byte, so a count above the bytes left can only come from a damaged
  // stream. Refusing it here also bounds what readBlock allocates.
  if (v < 0 || v > s.Remaining()) throw EReadError(tessera::msg::ReadError);
  return v;
}

void writeName(TStream& s, const std::string& name) {
  auto len = static_cast<uint8_t>(name.size());
  s.WriteBuffer(&len, 1);
  s.WriteBuffer(name.data(), name.size());
}

std::string readName(TStream& s) {
  uint8_t len;
  s.ReadBuffer(&len, 1);
  std::string name(len, '\0');
  s.ReadBuffer(name.data(), len);
  return name;
}

// Sets the byte count for both writeBlock and readBlock, so a change alters the stream form. Zero
// suits an empty key; strings and binaries carry their own count.
size_t payloadSize(uint16_t kind) {
  switch (kind) {
    case kkInteger: case kkBoolean: case kkDword: return 4;
    case kkFloat: case kkCurrency: case kkDateTime: case kkInt64: case kkPoint: return 8;
    default: return 0;
  }
}

// Bounds the recursion of readBlock, so that a damaged stream with endless nesting raises an error
// rather than using up the stack.
constexpr int kMaxStreamDepth = 256;

}  // namespace

// ---- key accessor ----

const TkvKey& TkvKeyWrapper::key() const {
  int i = storage_.currentKey_;
  // -1 means no current key, as after a failed FindKey or the deletion of that key.
  if (i < 0 || i >= static_cast<int>(storage_.keys_.size()))
    kvUtils::RaiseError(kvUtils::ecGetKeyValue, "No current key.");
  return storage_.keys_[static_cast<size_t>(i)];
}

uint16_t TkvKeyWrapper::Kind() const { return key().Kind; }

// The leading backslash makes the result an absolute path for findKeyIndex: "\x" for a key at the
// top, "\A\x" for one in section A.
std::string TkvKeyWrapper::FullName() const {
  const TkvKey& k = key();
  std::string section = storage_.SectionPath(k.SectionId);
  return section.empty() ? "\\" + k.Name : "\\" + section + "\\" + k.Name;
}

void TkvKeyWrapper::conversionFailed(const char* type) const {
  kvUtils::RaiseError(kvUtils::ecGetKeyValue,
                      fmt::sprintf("Can't read value of key \"%s\" as %s type.", FullName(), type));
}

std::string kvVariantText(const TkvVariant& value) {
  struct Visitor {
    std::string operator()(std::monostate) { return {}; }
    std::string operator()(int32_t v) { return std::to_string(v); }
    std::string operator()(double v) { return floatText(v); }
    std::string operator()(TkvCurrency v) { return currencyText(v.Scaled); }
    std::string operator()(TkvDate v) { return dateTimeText(v.Value); }
    std::string operator()(bool v) { return v ? "True" : "False"; }
    std::string operator()(const std::string& v) { return v; }
  };
  return std::visit(Visitor{}, value);
}

std::string TkvKeyWrapper::AsString() const {
  const TkvKey& k = key();
  switch (k.Kind) {
    case kkEmpty: return {};
    case kkString: return k.Data;
    case kkBinary:
      return kvUtils::BytesToHex(reinterpret_cast<const uint8_t*>(k.Data.data()), k.Data.size());
    case kkInteger: case kkDword: return std::to_string(get<int32_t>(k));
    case kkFloat: return floatText(get<double>(k));
    case kkCurrency: return currencyText(get<int64_t>(k));
    case kkDateTime: return dateTimeText(get<double>(k));
    case kkBoolean: return get<int32_t>(k) != 0 ? "True" : "False";
    case kkPoint: {
      auto p = get<TkvPoint>(k);
      return fmt::sprintf("(%d,%d)", p.X, p.Y);
    }
    case kkInt64: return std::to_string(get<int64_t>(k));
  }
  conversionFailed("string");
}

// An empty key reads as 0. Text that is no number, or one out of range, raises EConvertError from
// parseInteger; a float or currency out of range and a kind without a conversion go to
// conversionFailed. A binary is taken as an integer only if it is exactly four bytes long.
int32_t TkvKeyWrapper::AsInteger() const {
  const TkvKey& k = key();
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  int64_t v = 0;
  switch (k.Kind) {
    case kkEmpty: case kkInteger: case kkInt64: return get<int32_t>(k);
    case kkString: return static_cast<int32_t>(parseInteger(k.Data, lo, hi));
    case kkFloat: case kkDateTime:
      if (roundToInt64(get<double>(k), lo, hi, v)) return static_cast<int32_t>(v);
      break;
    case kkCurrency:
      v = roundCurrency(get<int64_t>(k));
      if (v >= lo && v <= hi) return static_cast<int32_t>(v);
      break;
    case kkBoolean: return get<int32_t>(k) != 0 ? 1 : 0;
    case kkBinary:
      if (k.Data.size() == 4) {
        int32_t i;
        std::memcpy(&i, k.Data.data(), 4);
        return i;
      }
      break;
  }
  conversionFailed("integer");
}

int64_t TkvKeyWrapper::AsInt64() const {
  const TkvKey& k = key();
  constexpr int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
  int64_t v = 0;
  switch (k.Kind) {
    case kkEmpty: case kkInt64: return get<int64_t>(k);
    case kkString: return parseInteger(k.Data, lo, hi);
    case kkInteger: return get<int32_t>(k);
    case kkFloat:
      if (roundToInt64(get<double>(k), lo, hi, v)) return v;
      break;
    // Needs no range test: dividing by 10000 always leaves room for the rounding step.
    case kkCurrency: return roundCurrency(get<int64_t>(k));
    case kkBinary:
      if (k.Data.size() == 8) {
        std::memcpy(&v, k.Data.data(), 8);
        return v;
      }
      break;
  }
  conversionFailed("Int64");
}

double TkvKeyWrapper::AsFloat() const {
  const TkvKey& k = key();
  switch (k.Kind) {
    case kkEmpty: case kkFloat: return get<double>(k);
    case kkString: return parseFloat(k.Data);
    case kkInteger: return get<int32_t>(k);
    case kkCurrency: return static_cast<double>(get<int64_t>(k)) / 10000.0;
    case kkInt64: return static_cast<double>(get<int64_t>(k));
    case kkBinary:
      if (k.Data.size() == 8) {
        double d;
        std::memcpy(&d, k.Data.data(), 8);
        return d;
      }
      break;
  }
  conversionFailed("float");
}

// Binary bytes come out as a plain string, so SetVariant with the same value turns the key into
// kkString.
TkvVariant TkvKeyWrapper::AsVariant() const {
  const TkvKey& k = key();
  switch (k.Kind) {
    case kkString: case kkBinary: return k.Data;
    case kkInteger: return get<int32_t>(k);
    case kkFloat: return get<double>(k);
    case kkCurrency: return TkvCurrency{get<int64_t>(k)};
    case kkDateTime: return TkvDate{get<double>(k)};
    case kkBoolean: return get<int32_t>(k) != 0;
    default: return std::monostate{};
  }
}

void TkvKeyWrapper::SetVariant(const TkvVariant& value) {
  key();  // there must be a current key
  TkvKey& k = storage_.keys_[static_cast<size_t>(storage_.currentKey_)];
  struct Visitor {
    TkvKey& k;
    void operator()(std::monostate) { put<int64_t>(k, kkEmpty, 0); }
    void operator()(int32_t v) { put(k, kkInteger, v); }
    void operator()(double v) { put(k, kkFloat, v); }
    void operator()(TkvCurrency v) { put(k, kkCurrency, v.Scaled); }
    void operator()(TkvDate v) { put(k, kkDateTime, v.Value); }
    void operator()(bool v) { put<int32_t>(k, kkBoolean, v ? 1 : 0); }
    void operator()(const std::string& v) {
      put<int64_t>(k, kkString, 0);
      k.Data = v;
    }
  };
  std::visit(Visitor{k}, value);
}

// ---- clients and backends ----

TkvStorageClient::~TkvStorageClient() { SetStorage(nullptr); }

// Leaves the old store before joining the new one, so the client is listed once even when set to
// the same store again.
void TkvStorageClient::SetStorage(TkvStorage* storage) {
  if (storage_) std::erase(storage_->clients_, this);
  storage_ = storage;
  if (storage_) storage_->clients_.push_back(this);
}

TkvStorageData::~TkvStorageData() {
  for (TkvStorage* s : stores_) s->storageData_ = nullptr;
}

void TkvStorageData::Attach(TkvStorage* storage) {
  // A store attaches again at each load and save, so it must not be listed twice.
  if (std::find(stores_.begin(), stores_.end(), storage) == stores_.end())
    stores_.push_back(storage);
  current_ = storage;
}

void TkvStorageData::Detach(TkvStorage* storage) {
  std::erase(stores_, storage);
  if (current_ == storage) current_ = nullptr;
}

void TkvStorageData::ResetProgress(int total) {
  total_ = total;
  done_ = 0;
  lastPercent_ = -1;
  if (OnProgress && total_ > 0) {
    lastPercent_ = 0;
    OnProgress(*this, 0);
  }
}

void TkvStorageData::StepProgress() {
  ++done_;
  if (!OnProgress || total_ <= 0) return;
  // Widened first: done_ * 100 would overflow an int beyond 21474836 steps.
  int percent = static_cast<int>(static_cast<int64_t>(done_) * 100 / total_);
  // Called only when the whole percentage grows: with 300 steps, on every third.
  if (percent > lastPercent_) {
    lastPercent_ = percent;
    OnProgress(*this, percent);
  }
}

void TkvStorageData::Load(TkvStorage& storage) {
  if (OnBeforeLoad) OnBeforeLoad(*this);
  total_ = done_ = 0;
  lastPercent_ = -1;
  try {
    LoadTree(storage);
  } catch (...) {
    // A failed load may have stopped deep in the tree, so the store goes back to the top before
    // the handler runs.
    storage.SetRootSection("");
    if (OnAfterLoad) OnAfterLoad(*this);
    throw;
  }
  storage.SetRootSection("");
  if (OnAfterLoad) OnAfterLoad(*this);
}

void TkvStorageData::Save(TkvStorage& storage) {
  if (OnBeforeSave) OnBeforeSave(*this);
  std::string root = storage.RootSection();
  storage.SetRootSection("");
  total_ = done_ = 0;
  lastPercent_ = -1;
  try {
    SaveTree(storage);
  } catch (...) {
    storage.SetRootSection(root);
    if (OnAfterSave) OnAfterSave(*this);
    throw;
  }
  storage.SetRootSection(root);
  if (OnAfterSave) OnAfterSave(*this);
}

// ---- the store ----

TkvStorage::TkvStorage() = default;

TkvStorage::~TkvStorage() {
  try {
    SetActive(false);
  } catch (const std::exception& e) {
    // Nobody is left to catch it: the user at least learns that the settings were not saved.
    tessera::ShowMessageText(tessera::MessageBoxRequest{}, e.what());
  }
  // Done while the clients are still listed, so that they hear of the deletions.
  Clear();
  for (TkvStorageClient* c : clients_) c->storage_ = nullptr;
  if (storageData_) storageData_->Detach(this);
}

void TkvStorage::SetActive(bool active) {
  if (active == active_) return;
  if (active) {
    Clear();
    Load();
    // Set only after Load has returned, so a load that throws leaves the store inactive; a failing
    // Save likewise leaves it active. Closing keeps the tables filled.
    active_ = true;
  } else {
    if (Options & soSaveOnClose) Save();
    active_ = false;
  }
}

void TkvStorage::SetStorageData(TkvStorageData* data) {
  if (storageData_) storageData_->Detach(this);
  storageData_ = data;
  if (storageData_) storageData_->Attach(this);
}

void TkvStorage::Load() {
  if (OnBeforeLoad) OnBeforeLoad(*this);
  if (storageData_) {
    // Turns notices on again even when the backend throws. Clients hear one knTreeLoaded rather
    // than a notice for each key, while OnKeyAdd still fires.
    struct Quiet {
      bool& flag;
      ~Quiet() { flag = true; }
    } quiet{broadcast_};
    broadcast_ = false;
    storageData_->Attach(this);
    storageData_->Load(*this);
    broadcast_ = true;
    notify(knTreeLoaded, {});
  }
  if (OnAfterLoad) OnAfterLoad(*this);
}

void TkvStorage::Save() {
  if (OnBeforeSave) OnBeforeSave(*this);
  if (storageData_) {
    storageData_->Attach(this);
    storageData_->Save(*this);
  }
  if (OnAfterSave) OnAfterSave(*this);
}

// Deletes from the end, so no rows have to move, and through deleteKeyAt, which sends the notices
// and leaves the current key at -1. Section ids go on from nextId_; they do not start again.
void TkvStorage::Clear() {
  while (!keys_.empty()) deleteKeyAt(keys_.size() - 1);
  sections_.clear();
  sections_.shrink_to_fit();
  keys_.shrink_to_fit();
  current_ = 0;
  rootSection_.clear();
  sectionCache_ = {};
  keyCache_ = {};
  notify(knTreeCleared, {});
}

// row picks the bit in a client's NoticeRows that asks for this notice; a row outside the table is
// dropped.
void TkvStorage::notify(int row, const std::string& text, int value) {
  if (!broadcast_ || row < 0 || row >= kvNoticeRows) return;
  auto clients = clients_;  // a client may leave while being told
  for (TkvStorageClient* c : clients)
    if (c->Enabled() && (c->NoticeRows >> row & 1)) c->Notice(row, text, value);
}

std::pair<size_t, size_t> TkvStorage::ChildRange(int32_t id) const {
  auto b = std::lower_bound(sections_.begin(), sections_.end(), id,
                            [](const TkvSection& s, int32_t v) { return s.ParentId < v; });
  auto e = std::upper_bound(b, sections_.end(), id,
                            [](int32_t v, const TkvSection& s) { return v < s.ParentId; });
  return {static_cast<size_t>(b - sections_.begin()), static_cast<size_t>(e - sections_.begin())};
}

std::pair<size_t, size_t> TkvStorage::KeyRange(int32_t id) const {
  auto b = std::lower_bound(keys_.begin(), keys_.end(), id,
                            [](const TkvKey& k, int32_t v) { return k.SectionId < v; });
  auto e = std::upper_bound(b, keys_.end(), id,
                            [](int32_t v, const TkvKey& k) { return v < k.SectionId; });
  return {static_cast<size_t>(b - keys_.begin()), static_cast<size_t>(e - keys_.begin())};
}

// A linear search, since the table is ordered by parent and name, not by id. The top has no row,
// so callers deal with id 0 first.
int TkvStorage::sectionIndex(int32_t id) const {
  for (size_t i = 0; i < sections_.size(); ++i)
    if (sections_[i].Id == id) return static_cast<int>(i);
  return -1;
}

// Climbs from the section to the top, putting each name in front: for B inside A it gives "A\B",
// and for id 0 an empty path.
std::string TkvStorage::SectionPath(int32_t id) const {
  std::string path;
  while (id != 0) {
    int i = sectionIndex(id);
    if (i < 0) break;
    const TkvSection& s = sections_[static_cast<size_t>(i)];
    path = path.empty() ? s.Name : s.Name + "\\" + path;
    id = s.ParentId;
  }
  return path;
}

// Start decides what a leading separator means. Auto takes "\A" from the top and "A" from the
// current section, Top begins at the top for both, Current at the current section for both. An
// empty path is refused with kNone, so callers for whom it means the top test for it themselves;
// separators alone give the starting section.
int32_t TkvStorage::resolveSection(std::string_view path, bool create, Start start) {
  if (path.empty()) return kNone;
  size_t pos = 0;
  int32_t id = current_;
  if (start == Start::Top) {
    id = 0;
  } else if (IsPathSeparator(path[0])) {
    pos = 1;
    if (start == Start::Auto) id = 0;
  }
  while (pos < path.size() && IsPathSeparator(path[pos])) ++pos;
  std::string_view rest = path.substr(pos);
  if (rest.empty()) return id;
  // Checked before anything is created, so a bad path leaves no sections behind.
  for (size_t i = 0; i + 1 < rest.size(); ++i)
    if (IsPathSeparator(rest[i]) && IsPathSeparator(rest[i + 1])) return kNone;

  // The cache is keyed by the starting section too: a relative path names another section
  // once the current one has moved.
  const int32_t startId = id;
  auto& c = sectionCache_;
  // Rows move, so the remembered index counts only if that row still holds the remembered id. A
  // path in other letter case misses the cache and is searched as usual.
  if (c.start == startId && c.path == rest && c.index >= 0 &&
      c.index < static_cast<int>(sections_.size()) && sections_[c.index].Id == c.id)
    return c.id;

  size_t p = 0;
  size_t index = 0;
  while (p < rest.size()) {
    std::string name = kvUtils::NextPathComponent(rest, p);
    auto it = std::lower_bound(sections_.begin(), sections_.end(), name,
                               [id](const TkvSection& s, const std::string& n) {
                                 return lessSection(s, id, n);
                               });
    if (it == sections_.end() || it->ParentId != id || CompareNames(it->Name, name) != 0) {
      if (!create) return kNone;
      // lower_bound stopped where the name belongs, so inserting there keeps the order.
      it = sections_.insert(it, TkvSection{name, nextId_++, id});
    }
    id = it->Id;
    index = static_cast<size_t>(it - sections_.begin());
    if (p < rest.size()) ++p;
  }
  c.start = startId;
  c.path = std::string(rest);
  c.index = static_cast<int>(index);
  c.id = id;
  return id;
}

int TkvStorage::findKeyIndex(std::string_view path, bool create) {
  size_t sep = path.find_last_of("\\/");
  int32_t sid = current_;
  std::string name(path);
  if (sep != std::string_view::npos) {
    // The separator stays on the section part, so "\x" gives "\", the top, and not an empty path,
    // which would be refused.
    sid = resolveSection(path.substr(0, sep + 1), create, Start::Auto);
    if (sid == kNone) return -1;
    name = std::string(path.substr(sep + 1));
  }
  int ci = keyCache_.index;
  if (keyCache_.sectionId == sid && ci >= 0 && ci < static_cast<int>(keys_.size()) &&
      keys_[ci].SectionId == sid && CompareNames(keys_[ci].Name, name) == 0)
    return ci;
  auto it = std::lower_bound(keys_.begin(), keys_.end(), name,
                             [sid](const TkvKey& k, const std::string& n) {
                               return lessKey(k, sid, n);
                             });
  int index = static_cast<int>(it - keys_.begin());
  if (it == keys_.end() || it->SectionId != sid || CompareNames(it->Name, name) != 0) {
    if (!create) return -1;
    TkvKey key;
    key.Name = name;
    key.SectionId = sid;
    keys_.insert(it, std::move(key));
    // The insertion pushed the current key one row on. With no current key the -1 stays, as index
    // is never below 0.
    if (currentKey_ >= index) ++currentKey_;
    notify(knKeyAdded, name);
    if (OnKeyAdd) OnKeyAdd(*this, name);
  }
  keyCache_.sectionId = sid;
  keyCache_.index = index;
  return index;
}

void TkvStorage::deleteKeyAt(size_t index) {
  std::string name = keys_[index].Name;
  // Announced before the erase, so a handler can still read the key.
  notify(knKeyDeleted, name);
  if (OnKeyDeletion) OnKeyDeletion(*this, name);
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  int i = static_cast<int>(index);
  if (currentKey_ == i) currentKey_ = -1;
  else if (currentKey_ > i) --currentKey_;
}

// Empties the section but keeps its own row. The range is asked for again on each round, because
// the recursion erases rows and moves the rest.
void TkvStorage::deleteSectionContents(int32_t id) {
  for (;;) {
    auto [b, e] = ChildRange(id);
    if (b == e) break;
    int32_t child = sections_[b].Id;
    deleteSectionContents(child);
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(ChildRange(id).first));
  }
  auto [kb, ke] = KeyRange(id);
  // Backwards, so that the rows still to be deleted keep their indexes.
  for (size_t n = ke - kb; n > 0; --n) deleteKeyAt(kb + n - 1);
}

// Sets the section back without a notice if its row is still there. If it was deleted in the
// meantime, SetRootSection creates it anew from its path, with a new id.
void TkvStorage::restoreCurrent(int32_t id, const std::string& root) {
  if (id == 0 || sectionIndex(id) >= 0) {
    current_ = id;
    rootSection_ = root;
  } else if (!SetRootSection(root)) {
    current_ = 0;
    rootSection_.clear();
  }
}

// Creates the sections that are missing and takes the path from the top, with or without a leading
// separator. Empty means the top itself.
bool TkvStorage::SetRootSection(const std::string& path) {
  int32_t id = path.empty() ? 0 : resolveSection(path, true, Start::Top);
  if (id == kNone) return false;
  current_ = id;
  rootSection_ = path;
  notify(knSectionChanged, rootSection_);
  return true;
}

bool TkvStorage::OpenSection(const std::string& name) {
  int32_t id = resolveSection(name, false, Start::Current);
  if (id == kNone) return false;
  current_ = id;
  rootSection_ = rootSection_.empty() ? name : rootSection_ + "\\" + name;
  return true;
}

bool TkvStorage::CloseSection() {
  if (current_ == 0) return false;
  int i = sectionIndex(current_);
  current_ = i < 0 ? 0 : sections_[static_cast<size_t>(i)].ParentId;
  auto stripTrailing = [this] {
    while (!rootSection_.empty() && IsPathSeparator(rootSection_.back())) rootSection_.pop_back();
  };
  stripTrailing();
  size_t sep = rootSection_.find_last_of("\\/");
  // Cuts the last name: "A\B" becomes "A", and a single name leaves an empty text.
  rootSection_.erase(sep == std::string::npos ? 0 : sep);
  stripTrailing();
  return true;
}

bool TkvStorage::CreateSection(const std::string& path) {
  int32_t id = resolveSection(path, true, Start::Auto);
  if (id == kNone) return false;
  // The path costs a climb through the table, so it is built only when a client may hear it.
  if (broadcast_ && !clients_.empty()) notify(knSectionAdded, SectionPath(id));
  return true;
}

bool TkvStorage::SectionExists(const std::string& path) {
  return resolveSection(path, false, Start::Auto) != kNone;
}

bool TkvStorage::KeyExists(const std::string& path) { return findKeyIndex(path, false) >= 0; }

void TkvStorage::ClearSection() {
  deleteSectionContents(current_);
  notify(knSectionCleared, rootSection_);
}

void TkvStorage::ClearSectionPath(const std::string& path) {
  int32_t id = resolveSection(path, false, Start::Auto);
  if (id == kNone) return;
  int32_t saved = current_;
  std::string root = rootSection_;
  deleteSectionContents(id);
  if (broadcast_ && !clients_.empty()) notify(knSectionCleared, SectionPath(id));
  restoreCurrent(saved, root);
}

void TkvStorage::DeleteKey(const std::string& path) {
  int i = findKeyIndex(path, false);
  if (i >= 0) deleteKeyAt(static_cast<size_t>(i));
}

int TkvStorage::FindKey(const std::string& path, bool create) {
  currentKey_ = findKeyIndex(path, create);
  return currentKey_;
}

// Finds or creates the key with its sections and makes it current. The reference holds only until
// a key is added or deleted.
TkvKey& TkvStorage::writableKey(const std::string& path) {
  int i = findKeyIndex(path, true);
  if (i < 0)
    kvUtils::RaiseError(kvUtils::ecSetKeyValue, fmt::sprintf("Invalid key path \"%s\".", path));
  currentKey_ = i;
  return keys_[static_cast<size_t>(i)];
}

void TkvStorage::WriteString(const std::string& path, std::string_view value) {
  TkvKey& k = writableKey(path);
  put<int64_t>(k, kkString, 0);
  k.Data = value;
}

void TkvStorage::WriteInteger(const std::string& path, int32_t value) {
  put(writableKey(path), kkInteger, value);
}

void TkvStorage::WriteFloat(const std::string& path, double value) {
  put(writableKey(path), kkFloat, value);
}

void TkvStorage::WriteDateTime(const std::string& path, double value) {
  put(writableKey(path), kkDateTime, value);
}

void TkvStorage::WriteInt64(const std::string& path, int64_t value) {
  put(writableKey(path), kkInt64, value);
}

void TkvStorage::WritePoint(const std::string& path, TkvPoint value) {
  put(writableKey(path), kkPoint, value);
}

void TkvStorage::WriteBinary(const std::string& path, const void* bytes, size_t count) {
  TkvKey& k = writableKey(path);
  put<int64_t>(k, kkBinary, 0);
  k.Data.assign(static_cast<const char*>(bytes), count);
}

void TkvStorage::WriteStream(const std::string& path, TStream& stream) {
  stream.SetPosition(0);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  WriteBinary(path, bytes.data(), bytes.size());
}

// A found key becomes current, which is what key_ reads; a missing one leaves the current key as
// it was.
std::string TkvStorage::ReadString(const std::string& path, const std::string& defaultValue) {
  int i = findKeyIndex(path, false);
  if (i < 0) return defaultValue;
  currentKey_ = i;
  return key_.AsString();
}

// Only strings and binaries are copied. The result 0 stands for a missing key, another kind or
// empty data alike, and the current key stays.
size_t TkvStorage::ReadToStream(const std::string& path, TStream& stream) {
  int i = findKeyIndex(path, false);
  if (i < 0) return 0;
  const TkvKey& k = keys_[static_cast<size_t>(i)];
  if (k.Kind != kkString && k.Kind != kkBinary) return 0;
  stream.WriteBuffer(k.Data.data(), k.Data.size());
  return k.Data.size();
}

// ---- stream form ----

void TkvStorage::checkBlockNames(int32_t id) const {
  auto tooLong = [](const std::string& name) {
    // The stream form counts a name in one byte; cutting it would make another name.
    if (name.size() > 255)
      kvUtils::RaiseError(kvUtils::ecSetKeyValue,
                          fmt::sprintf("Name \"%s\" is longer than 255 bytes.", name));
  };
  auto [b, e] = ChildRange(id);
  for (size_t i = b; i < e; ++i) {
    tooLong(sections_[i].Name);
    checkBlockNames(sections_[i].Id);
  }
  auto [kb, ke] = KeyRange(id);
  for (size_t i = kb; i < ke; ++i) tooLong(keys_[i].Name);
}

// A block is the section count, the key count, each section as name and nested block, then each
// key as name, kind word and value. One integer key named "n" alone in a section takes 4 + 4 + 1 +
// 1 + 2 + 4 = 16 bytes. readBlock follows the same order.
void TkvStorage::writeBlock(int32_t id, TStream& stream) const {
  auto [b, e] = ChildRange(id);
  auto [kb, ke] = KeyRange(id);
  writeInt32(stream, static_cast<int32_t>(e - b));
  writeInt32(stream, static_cast<int32_t>(ke - kb));
  for (size_t i = b; i < e; ++i) {
    writeName(stream, sections_[i].Name);
    writeBlock(sections_[i].Id, stream);
  }
  for (size_t i = kb; i < ke; ++i) {
    const TkvKey& k = keys_[i];
    writeName(stream, k.Name);
    stream.WriteBuffer(&k.Kind, 2);
    if (k.Kind == kkString || k.Kind == kkBinary) {
      writeInt32(stream, static_cast<int32_t>(k.Data.size()));
      stream.WriteBuffer(k.Data.data(), k.Data.size());
    } else {
      stream.WriteBuffer(k.Payload, payloadSize(k.Kind));
    }
  }
}

void TkvStorage::SaveSectionToStream(const std::string& path, TStream& stream) {
  int32_t id = path.empty() ? 0 : resolveSection(path, false, Start::Auto);
  if (id == kNone) {
    // A missing section is an empty one.
    writeInt32(stream, 0);
    writeInt32(stream, 0);
    return;
  }
  // Tests the whole subtree before the first byte goes out, so a name that is too long leaves the
  // stream unwritten.
  checkBlockNames(id);
  writeBlock(id, stream);
}

// What a stream adds, gathered apart and merged into the sorted tables once: putting each
// section and key into its place at once costs time quadratic in their number.
struct TkvStorage::BlockLoad {
  // Ids from here on are made by this load and can have no rows in the store's tables yet.
  int32_t firstNewId = 0;
  std::vector<TkvSection> sections;
  std::vector<TkvKey> keys;
  std::unordered_map<std::string, int32_t> sectionIds;  // by parent id and folded name
  std::unordered_map<std::string, size_t> keyIndex;     // by section id and folded name
};

namespace {
// Folds A to Z, so names differing only in case give one key: section 12 and "Color" give
// "12\color". The folding has to agree with CompareNames, or names that the tables hold equal
// would be added twice.
std::string loadKeyOf(int32_t owner, std::string_view name) {
  std::string key = std::to_string(owner);
  key.push_back('\\');
  for (char c : name) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
  return key;
}
}  // namespace

int32_t TkvStorage::loadSection(BlockLoad& load, int32_t parent, const std::string& name) {
  auto [it, added] = load.sectionIds.try_emplace(loadKeyOf(parent, name), 0);
  if (!added) return it->second;
  if (parent < load.firstNewId) {
    auto s = std::lower_bound(sections_.begin(), sections_.end(), name,
                              [parent](const TkvSection& x, const std::string& n) {
                                return lessSection(x, parent, n);
                              });
    if (s != sections_.end() && s->ParentId == parent && CompareNames(s->Name, name) == 0)
      return it->second = s->Id;
  }
  load.sections.push_back(TkvSection{name, nextId_++, parent});
  return it->second = load.sections.back().Id;
}

// The reference is good until the next call, which may grow load.keys. A name repeated in the
// stream gets the same key, so the later value wins.
TkvKey& TkvStorage::loadKey(BlockLoad& load, int32_t section, const std::string& name) {
  auto [it, added] = load.keyIndex.try_emplace(loadKeyOf(section, name), 0);
  if (!added) return load.keys[it->second];
  if (section < load.firstNewId) {
    auto k = std::lower_bound(keys_.begin(), keys_.end(), name,
                              [section](const TkvKey& x, const std::string& n) {
                                return lessKey(x, section, n);
                              });
    if (k != keys_.end() && k->SectionId == section && CompareNames(k->Name, name) == 0) {
      // The map holds positions in load.keys, and this key is in the store's own table, so its
      // entry goes; a repeated name is searched again.
      load.keyIndex.erase(it);
      return *k;
    }
  }
  it->second = load.keys.size();
  TkvKey& key = load.keys.emplace_back();
  key.Name = name;
  key.SectionId = section;
  return key;
}

void TkvStorage::readBlock(TStream& stream, int depth, BlockLoad& load) {
  if (depth > kMaxStreamDepth) throw EReadError(tessera::msg::InvalidPropertyValue);
  int32_t children = readCount(stream);
  int32_t keys = readCount(stream);
  auto hasSeparator = [](const std::string& n) {
    return std::any_of(n.begin(), n.end(), IsPathSeparator);
  };
  // current_ serves as the parent for each nested block, and the keys below belong to this one.
  const int32_t parent = current_;
  for (int32_t i = 0; i < children; ++i) {
    std::string name = readName(stream);
    if (name.empty() || hasSeparator(name)) throw EReadError(tessera::msg::InvalidPropertyValue);
    current_ = loadSection(load, parent, name);
    readBlock(stream, depth + 1, load);
    current_ = parent;
  }
  for (int32_t i = 0; i < keys; ++i) {
    std::string name = readName(stream);
    uint16_t kind;
    stream.ReadBuffer(&kind, 2);
    if (hasSeparator(name) || kind > kkLastKind)
      throw EReadError(tessera::msg::InvalidPropertyValue);
    TkvKey& k = loadKey(load, parent, name);
    // Clears what an existing or repeated key held before the new value is read.
    put<int64_t>(k, kind, 0);
    if (kind == kkString || kind == kkBinary) {
      k.Data.resize(static_cast<size_t>(readCount(stream)));
      stream.ReadBuffer(k.Data.data(), k.Data.size());
    } else {
      stream.ReadBuffer(k.Payload, payloadSize(kind));
    }
  }
}

// Sorts the new rows, appends them and merges once. loadSection and loadKey have ruled out names
// already present, so the tables keep one row per name. The section and key caches need no reset,
// as both check their row before use.
void TkvStorage::mergeLoad(BlockLoad& load) {
  // The current key is found again by its identity once the table has moved.
  std::pair<int32_t, std::string> current{kNone, {}};
  if (currentKey_ >= 0 && currentKey_ < static_cast<int>(keys_.size()))
    current = {keys_[static_cast<size_t>(currentKey_)].SectionId,
               keys_[static_cast<size_t>(currentKey_)].Name};
  // Copied in stream order, because the keys are sorted and moved away below.
  std::vector<std::string> added;
  added.reserve(load.keys.size());
  for (const TkvKey& k : load.keys) added.push_back(k.Name);

  auto bySection = [](const TkvSection& a, const TkvSection& b) {
    return lessSection(a, b.ParentId, b.Name);
  };
  auto byKey = [](const TkvKey& a, const TkvKey& b) { return lessKey(a, b.SectionId, b.Name); };
  std::sort(load.sections.begin(), load.sections.end(), bySection);
  std::sort(load.keys.begin(), load.keys.end(), byKey);
  size_t oldSections = sections_.size(), oldKeys = keys_.size();
  sections_.insert(sections_.end(), std::make_move_iterator(load.sections.begin()),
                   std::make_move_iterator(load.sections.end()));
  keys_.insert(keys_.end(), std::make_move_iterator(load.keys.begin()),
               std::make_move_iterator(load.keys.end()));
  std::inplace_merge(sections_.begin(), sections_.begin() + static_cast<std::ptrdiff_t>(oldSections),
                     sections_.end(), bySection);
  std::inplace_merge(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(oldKeys),
                     keys_.end(), byKey);
  if (current.first != kNone) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), current.second,
                               [&](const TkvKey& k, const std::string& n) {
                                 return lessKey(k, current.first, n);
                               });
    // The merge adds rows and removes none, so the key is still there.
    currentKey_ = static_cast<int>(it - keys_.begin());
  }
  for (const std::string& name : added) {
    notify(knKeyAdded, name);
    if (OnKeyAdd) OnKeyAdd(*this, name);
  }
}

void TkvStorage::readStream(TStream& stream) {
  BlockLoad load;
  load.firstNewId = nextId_;
  readBlock(stream, 0, load);
  mergeLoad(load);
}

void TkvStorage::LoadSectionFromStream(const std::string& path, TStream& stream) {
  const int64_t start = stream.Position();
  const bool hasData = stream.Remaining() > 0;
  if (hasData) {
    // Read once aside: a damaged stream must leave the section as it was.
    TkvStorage scratch;
    // The trial store has no clients, so this reading is silent, and an error leaves here before
    // anything in this store has changed.
    scratch.readStream(stream);
    stream.SetPosition(start);
  }
  const int32_t saved = current_;
  const std::string root = rootSection_;
  int32_t id = path.empty() ? 0 : resolveSection(path, true, Start::Auto);
  if (id == kNone)
    kvUtils::RaiseError(kvUtils::ecSetKeyValue, fmt::sprintf("Invalid section path \"%s\".", path));
  current_ = id;
  ClearSection();
  if (hasData) readStream(stream);
  restoreCurrent(saved, root);
}

}  // namespace tessera
