// The registry: a tree of keys with typed values for the user's settings (read and written)
// and the installation's machine settings (read only). Key and value names compare without case.
//
// The user tree lives in a file. Writes are kept in memory as a batch; Flush merges the batch
// under a lock file into what is on disk at that moment, so that programs running at once keep
// each other's changes, and replaces the file atomically. A corrupt or unreadable file is
// reported once (TakeProblems), a corrupt one kept aside under another name, and the registry
// goes on with an empty tree.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/core/errors.h"

namespace tessera {

class ERegistryError : public Exception { using Exception::Exception; };

enum class RegRoot { CurrentUser, LocalMachine };
inline constexpr RegRoot HKEY_CURRENT_USER = RegRoot::CurrentUser;
inline constexpr RegRoot HKEY_LOCAL_MACHINE = RegRoot::LocalMachine;

enum class RegValueType { String, Integer, Binary };

using RegBinary = std::vector<std::uint8_t>;
using RegValue = std::variant<std::string, std::int32_t, RegBinary>;

RegValueType TypeOf(const RegValue& value);

namespace detail { class RegTree; }

class Registry {
 public:
  // Both trees in memory, both writable, nothing on disk: for tests.
  static std::unique_ptr<Registry> InMemory();
  // The user tree in userFile (created on the first flush), the machine tree read from
  // machineFile; an empty machineFile or a missing file gives an empty machine tree. An empty
  // userFile keeps the user tree in memory: no file, nor its lock, lands in the working folder.
  static std::unique_ptr<Registry> OpenFiles(const std::string& userFile,
                                             const std::string& machineFile);

  // The user's config folder file and the installation's machine file.
  static std::string DefaultUserFile();
  static std::string DefaultMachineFile();

  // Flushes what is pending; what cannot be saved then goes to standard error.
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  bool KeyExists(RegRoot root, std::string_view key) const;
  bool ValueExists(RegRoot root, std::string_view key, std::string_view name) const;
  std::optional<RegValue> Read(RegRoot root, std::string_view key, std::string_view name) const;
  // Nothing when the value is missing or has another type.
  std::optional<std::string> ReadString(RegRoot root, std::string_view key,
                                        std::string_view name) const;
  std::optional<std::int32_t> ReadInteger(RegRoot root, std::string_view key,
                                          std::string_view name) const;
  std::optional<RegBinary> ReadBinary(RegRoot root, std::string_view key,
                                      std::string_view name) const;
  // Names as first spelled, sorted without case.
  std::vector<std::string> SubKeys(RegRoot root, std::string_view key) const;
  std::vector<std::string> ValueNames(RegRoot root, std::string_view key) const;

  // Writes create missing keys. The machine tree of a file registry refuses every write
  // with ERegistryError.
  void Write(RegRoot root, std::string_view key, std::string_view name, RegValue value);
  void WriteString(RegRoot root, std::string_view key, std::string_view name,
                   std::string_view value);
  void WriteInteger(RegRoot root, std::string_view key, std::string_view name,
                    std::int32_t value);
  void WriteBinary(RegRoot root, std::string_view key, std::string_view name, RegBinary value);
  void CreateKey(RegRoot root, std::string_view key);
  // False when there was nothing to delete.
  bool DeleteValue(RegRoot root, std::string_view key, std::string_view name);
  // Erases the key with all its subkeys and values; false when it did not exist.
  bool EraseKey(RegRoot root, std::string_view key);

  // Merges the pending batch into the user file. False (and a problem noted) when the file
  // could not be written; the batch stays pending for the next try.
  bool Flush();
  bool HasPendingWrites() const;

  // Problems met since the last call (corrupt or unwritable file), as German texts,
  // each reported once.
  std::vector<std::string> TakeProblems();

  // Writes one tree in the registry file format (used to lay down the machine file).
  void ExportTree(RegRoot root, const std::string& file) const;

  struct Op;  // one write of a batch

 private:
  Registry();
  detail::RegTree& Tree(RegRoot root);
  const detail::RegTree& Tree(RegRoot root) const;
  void CheckWritable(RegRoot root) const;
  void Record(RegRoot root, Op op);
  bool LoadUserFile();

  std::unique_ptr<detail::RegTree> user_;
  std::unique_ptr<detail::RegTree> machine_;
  std::vector<Op> pending_;
  std::vector<std::string> problems_;
  std::string userFile_;
  bool fileBacked_ = false;
};

// The program's registry; a file registry over the default files unless one was installed.
Registry& TheRegistry();
// Saves the program's registry as the program ends; what cannot be saved is shown to the user
// (a warning through the user services), never dropped without a word.
void SaveRegistryAtExit();
// Installs a registry (tests: Registry::InMemory()) and returns the previous one.
std::unique_ptr<Registry> InstallRegistry(std::unique_ptr<Registry> registry);

namespace registry_testing {
// Called after the new file is written and before it replaces the old one.
extern void (*beforeReplace)();
}  // namespace registry_testing

}  // namespace tessera
