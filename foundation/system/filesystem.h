// File attributes, file-system kinds, path strings and the file launcher. Paths are POSIX:
// "/" is the delimiter, the root "/" stands where a drive or network share stood, and file
// names compare with case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/settings/registry.h"

namespace tessera {

enum TBasaltFileAttribute { faArchive, faCompressed, faDirectory, faHidden, faNormal, faOffline,
                            faReadOnly, faSystem, faTemporary };
using TBasaltFileAttributes = unsigned;  // bit (1 << attribute)
inline bool HasAttribute(TBasaltFileAttributes set, TBasaltFileAttribute a) {
  return (set >> a) & 1u;
}

enum TBasaltDriveKind { dkNone = 0, dkRemovable = 1, dkFixed = 2, dkRemote = 3, dkCDROM = 4,
                        dkRamDisk = 5 };

class TBasaltFileSystem {
 public:
  TBasaltFileSystem() = delete;
  // Raises EBasaltFileSystemError when the attributes cannot be read. A name beginning with
  // "." is hidden; a file without write permission is read-only.
  static TBasaltFileAttributes GetAttributes(const std::string& path);
  // The kind of file system holding the path (relative paths: the current folder's).
  static int GetDriveKind(const std::string& path);
  static bool Exists(const std::string& path);
  [[noreturn]] static void RaiseLastError();
  // Creates the folder and every missing parent; raises EBasaltFileSystemError on failure.
  static void ForceDirectories(const std::string& path);
};

class TBasaltFilePath {
 public:
  TBasaltFilePath() = delete;
  static std::string IncludeTrailingDelimiter(std::string_view path);
  // The root "/" is kept: stripping it would turn it into the current folder.
  static std::string ExcludeTrailingDelimiter(std::string_view path);
  // "/" for an absolute path, empty otherwise.
  static std::string ExtractDrive(std::string_view path);
  static bool HasDrive(std::string_view path);
  // After trimming blanks, the path starts with "/".
  static bool IsAbsolute(std::string_view path);
  // The part before the last "/"; "/" itself when that is the only one.
  static std::string ExtractDirectory(std::string_view path);
  // A relative path made absolute against the current folder; others unchanged.
  static std::string ExpandPath(std::string_view path);
  static std::string Combine(std::string_view base, std::string_view path);
  static std::string ReadFromRegistry(RegRoot rootKey, std::string_view key,
                                      std::string_view valueName, std::string_view defaultValue);
  // Both non-empty and the same once expanded and normalised (with case, as Linux does).
  static bool IsSamePath(std::string_view a, std::string_view b);
  static bool IsRoot(std::string_view path);
};

// Opens a document with the desktop's program for it, or starts a program with its
// arguments. Does not wait.
class TBasaltFileLauncher {
 public:
  explicit TBasaltFileLauncher(std::string fileName) : FileName(std::move(fileName)) {}
  std::string FileName;
  int ShowMode = 0;  // 0 normal, 1 minimised, 2 maximised, 3 hidden
  std::string Directory;
  std::vector<std::string> Parameters;
  bool Execute() const;
};

}  // namespace tessera
