// The registry backend of the settings store: sections become subkeys below a root key,
// keys become values. A save replaces the whole subtree in one registry batch.
#pragma once

#include <string>

#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"

namespace tessera {

enum TkvRegRootKey {
  rkClassesRoot, rkCurrentUser, rkLocalMachine, rkUsers, rkPerformanceData, rkCurrentConfig,
  rkDynData
};

class TkvRegData : public TkvStorageData {
 public:
  // Without a registry the program's registry is used at each load and save.
  explicit TkvRegData(tessera::Registry* registry = nullptr) : registry_(registry) {}

  TkvRegRootKey RootKey = rkLocalMachine;
  const std::string& RootPath() const { return rootPath_; }
  // Stored without leading and trailing separators.
  void SetRootPath(const std::string& path);

 protected:
  void LoadTree(TkvStorage& storage) override;
  void SaveTree(TkvStorage& storage) override;

 private:
  tessera::Registry& registry() const;
  int countValues(tessera::RegRoot root, const std::string& key) const;
  void loadKey(TkvStorage& storage, tessera::RegRoot root, const std::string& key);
  void saveSection(TkvStorage& storage, int32_t sectionId, tessera::RegRoot root,
                   const std::string& key);

  tessera::Registry* registry_;
  std::string rootPath_;
};

}  // namespace tessera
