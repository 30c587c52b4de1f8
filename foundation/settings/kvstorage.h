// The settings store: a tree of named sections holding typed keys, kept in memory and loaded
// and saved whole through a backend (the registry). Names fold ASCII case only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/settings/kvutils.h"
#include "foundation/io/stream.h"

namespace tessera {

enum TkvKeyKind : uint16_t {
  kkEmpty = 0, kkString, kkBinary, kkInteger, kkFloat, kkCurrency, kkDateTime, kkBoolean,
  kkPoint, kkInt64, kkDword
};
inline constexpr uint16_t kkLastKind = kkDword;

struct TkvPoint {
  int32_t X = 0, Y = 0;
  bool operator==(const TkvPoint&) const = default;
};
struct TkvCurrency {
  int64_t Scaled = 0;  // value times 10000
  bool operator==(const TkvCurrency&) const = default;
};
struct TkvDate {
  double Value = 0;  // days since 30 December 1899
  bool operator==(const TkvDate&) const = default;
};
using TkvVariant =
    std::variant<std::monostate, int32_t, double, TkvCurrency, TkvDate, std::string, bool>;

// The text a key holding the value gives as AsString ("0,5" for 0.5, "True" for true).
std::string kvVariantText(const TkvVariant& value);

enum TkvStorageOption : unsigned { soSaveOnClose = 1, soSaveEmptySection = 2 };

// Notice rows sent to the store's clients.
enum TkvNotice {
  knTreeCleared = 1, knTreeLoaded = 2, knSectionAdded = 3, knSectionCleared = 6,
  knSectionChanged = 7, knKeyAdded = 8, knKeyDeleted = 9
};
inline constexpr int kvNoticeRows = 12;

struct TkvSection {
  std::string Name;
  int32_t Id = 0;
  int32_t ParentId = 0;  // 0 = below the top
};

struct TkvKey {
  std::string Name;
  int32_t SectionId = 0;  // 0 = the top
  uint16_t Reserved = 0;
  uint16_t Kind = kkEmpty;
  uint8_t Payload[8] = {};
  std::string Data;  // bytes of string and binary keys
};

class TkvStorage;

// The store's current key (the one the last FindKey or write reached).
class TkvKeyWrapper {
 public:
  explicit TkvKeyWrapper(TkvStorage& storage) : storage_(storage) {}

  uint16_t Kind() const;
  std::string AsString() const;
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsFloat() const;
  TkvVariant AsVariant() const;
  void SetVariant(const TkvVariant& value);
  // "\", the section path, "\" and the key name.
  std::string FullName() const;

 private:
  const TkvKey& key() const;
  [[noreturn]] void conversionFailed(const char* type) const;

  TkvStorage& storage_;
};

// Base of components that work on a store and take its notices.
class TkvStorageClient {
 public:
  TkvStorageClient() = default;
  virtual ~TkvStorageClient();
  TkvStorageClient(const TkvStorageClient&) = delete;
  TkvStorageClient& operator=(const TkvStorageClient&) = delete;

  TkvStorage* Storage() const { return storage_; }
  void SetStorage(TkvStorage* storage);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Bit n asks for notice row n.
  uint16_t NoticeRows = 0;
  virtual void Notice(int /*row*/, const std::string& /*text*/, int /*value*/) {}

 private:
  friend class TkvStorage;
  TkvStorage* storage_ = nullptr;
  bool enabled_ = true;
};

// Base of the store's backends: loads and saves a store's whole tree.
class TkvStorageData {
 public:
  TkvStorageData() = default;
  virtual ~TkvStorageData();
  TkvStorageData(const TkvStorageData&) = delete;
  TkvStorageData& operator=(const TkvStorageData&) = delete;

  std::function<void(TkvStorageData&)> OnAfterLoad, OnAfterSave, OnBeforeLoad, OnBeforeSave;
  std::function<void(TkvStorageData&, int percent)> OnProgress;

  // Run by the store: the events around the backend's own load and save.
  void Load(TkvStorage& storage);
  void Save(TkvStorage& storage);

 protected:
  virtual void LoadTree(TkvStorage&) {}
  virtual void SaveTree(TkvStorage&) {}
  void ResetProgress(int total);
  void StepProgress();
  bool WantsProgress() const { return static_cast<bool>(OnProgress); }

 private:
  friend class TkvStorage;
  void Attach(TkvStorage* storage);
  void Detach(TkvStorage* storage);

  std::vector<TkvStorage*> stores_;
  TkvStorage* current_ = nullptr;
  int total_ = 0, done_ = 0, lastPercent_ = -1;
};

class TkvStorage {
 public:
  TkvStorage();
  // Deactivates (saving with soSaveOnClose) and clears.
  ~TkvStorage();
  TkvStorage(const TkvStorage&) = delete;
  TkvStorage& operator=(const TkvStorage&) = delete;

  bool Active() const { return active_; }
  void SetActive(bool active);
  TkvStorageData* StorageData() const { return storageData_; }
  void SetStorageData(TkvStorageData* data);
  unsigned Options = soSaveOnClose;

  std::function<void(TkvStorage&)> OnAfterLoad, OnAfterSave, OnBeforeLoad, OnBeforeSave;
  std::function<void(TkvStorage&, const std::string& key)> OnKeyAdd, OnKeyDeletion;

  void Load();
  void Save();
  void Clear();

  const std::string& RootSection() const { return rootSection_; }
  // Makes the section at path (from the top, created when missing) current. False, and
  // nothing changed, when the path cannot name a section.
  bool SetRootSection(const std::string& path);
  bool OpenSection(const std::string& name);
  bool CloseSection();
  bool CreateSection(const std::string& path);
  bool SectionExists(const std::string& path);
  bool KeyExists(const std::string& path);
  void ClearSection();
  void ClearSectionPath(const std::string& path);
  void DeleteKey(const std::string& path);
  // Index of the key or -1; the key becomes the current key.
  int FindKey(const std::string& path, bool create);
  TkvKeyWrapper& Key() { return key_; }

  // Each creates the key and its sections when missing and sets kind and value.
  void WriteString(const std::string& path, std::string_view value);
  void WriteInteger(const std::string& path, int32_t value);
  void WriteFloat(const std::string& path, double value);
  void WriteDateTime(const std::string& path, double value);
  void WriteInt64(const std::string& path, int64_t value);
  void WritePoint(const std::string& path, TkvPoint value);
  void WriteBinary(const std::string& path, const void* bytes, size_t count);
  void WriteStream(const std::string& path, TStream& stream);

  std::string ReadString(const std::string& path, const std::string& defaultValue);
  // Appends the bytes of a string or binary key; their count, or 0.
  size_t ReadToStream(const std::string& path, TStream& stream);

  void SaveSectionToStream(const std::string& path, TStream& stream);
  void LoadSectionFromStream(const std::string& path, TStream& stream);

  // The tables, for backends: sorted by parent (section) id, then name.
  const std::vector<TkvSection>& Sections() const { return sections_; }
  const std::vector<TkvKey>& Keys() const { return keys_; }
  std::pair<size_t, size_t> ChildRange(int32_t sectionId) const;
  std::pair<size_t, size_t> KeyRange(int32_t sectionId) const;
  int32_t CurrentSectionId() const { return current_; }
  // "a\b" for a section; empty for the top.
  std::string SectionPath(int32_t sectionId) const;

 private:
  friend class TkvKeyWrapper;
  friend class TkvStorageClient;
  friend class TkvStorageData;
  enum class Start { Auto, Top, Current };
  static constexpr int32_t kNone = -1;

  int32_t resolveSection(std::string_view path, bool create, Start start);
  int findKeyIndex(std::string_view path, bool create);
  TkvKey& writableKey(const std::string& path);
  int sectionIndex(int32_t id) const;
  void deleteKeyAt(size_t index);
  void deleteSectionContents(int32_t id);
  void restoreCurrent(int32_t id, const std::string& root);
  void notify(int row, const std::string& text, int value = 0);
  void writeBlock(int32_t sectionId, TStream& stream) const;
  void checkBlockNames(int32_t sectionId) const;
  struct BlockLoad;
  void readStream(TStream& stream);
  void readBlock(TStream& stream, int depth, BlockLoad& load);
  int32_t loadSection(BlockLoad& load, int32_t parent, const std::string& name);
  TkvKey& loadKey(BlockLoad& load, int32_t section, const std::string& name);
  void mergeLoad(BlockLoad& load);

  std::vector<TkvSection> sections_;
  std::vector<TkvKey> keys_;
  int32_t current_ = 0;
  std::string rootSection_;
  int32_t nextId_ = 1;
  int currentKey_ = -1;
  struct {
    int32_t start = kNone;
    std::string path;
    int index = -1;
    int32_t id = kNone;
  } sectionCache_;
  struct {
    int32_t sectionId = kNone;
    std::string name;
    int index = -1;
  } keyCache_;

  bool active_ = false;
  TkvStorageData* storageData_ = nullptr;
  std::vector<TkvStorageClient*> clients_;
  bool broadcast_ = true;
  TkvKeyWrapper key_{*this};
};

}  // namespace tessera
