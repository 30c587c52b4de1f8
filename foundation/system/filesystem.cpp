/*
 * Wraps stat, statfs, access and mkdir for questions about files, and handles paths as plain
 * strings. Most path functions work on the text alone; ExpandPath also needs the current folder,
 * and ReadFromRegistry asks the program's registry. ForceDirectories and GetDriveKind build on the
 * path functions, and IsRoot rests on ExpandPath and IsSamePath. Failures surface either as
 * EBasaltFileSystemError or as a plain result such as false or dkNone, depending on the function.
 */
#include "foundation/system/filesystem.h"

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "foundation/basalt/basaltexceptions.h"
#include "foundation/system/toolbox.h"

namespace tessera {

namespace fs = std::filesystem;

TBasaltFileAttributes TBasaltFileSystem::GetAttributes(const std::string& path) {
  struct stat st {};
  if (path.empty()) throw EBasaltFileSystemError::CreateCode(ENOENT);
  if (::stat(path.c_str(), &st) != 0) RaiseLastError();
  TBasaltFileAttributes set = 0;
  if (S_ISDIR(st.st_mode)) set |= 1u << faDirectory;
  // The trailing "/" must go first: the filename of "/a/.b/" would be empty, and the hidden folder
  // ".b" would be missed.
  std::string name = fs::path(TBasaltFilePath::ExcludeTrailingDelimiter(path)).filename().string();
  if (name.size() > 1 && name[0] == '.' && name != "..") set |= 1u << faHidden;
  if (::access(path.c_str(), W_OK) != 0) set |= 1u << faReadOnly;
  // faNormal stands alone: it is set only when no other bit was, so a writable, visible file gets
  // just this one.
  if (set == 0) set |= 1u << faNormal;
  return set;
}

int TBasaltFileSystem::GetDriveKind(const std::string& path) {
  std::string full = TBasaltFilePath::ExpandPath(path);
  if (full.empty()) full = TBasaltFilePath::ExpandPath(".");
  // The kind belongs to the file system, which exists even where the file does not yet.
  fs::path probe = fs::path(full).lexically_normal();
  struct statfs info {};
  // Climbs to the nearest ancestor that statfs accepts. For an absent /media/usb/new.txt that is
  // /media/usb, which still matches the prefix below; were usb absent too, the probe would stop at
  // /media and miss it.
  while (::statfs(probe.c_str(), &info) != 0) {
    if (!probe.has_parent_path() || probe.parent_path() == probe) return dkNone;
    probe = probe.parent_path();
  }
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFE534D42:  // SMB2
    case 0xFF534D42:  // CIFS
    case 0x01021997:  // 9P
    case 0x5346414F:  // AFS
    case 0x00C36400:  // Ceph
      return dkRemote;
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
      return dkCDROM;
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
      return dkRamDisk;
    default:
      break;
  }
  std::string normal = probe.string();
  if (normal.rfind("/media/", 0) == 0 || normal.rfind("/run/media/", 0) == 0) return dkRemovable;
  return dkFixed;
}

bool TBasaltFileSystem::Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

void TBasaltFileSystem::RaiseLastError() { throw EBasaltFileSystemError::Create(); }

// Recurses upwards until it meets an existing folder or the root, then creates the missing folders
// from the outermost inwards, since mkdir makes one level only. An empty path is silently
// accepted; an existing non-folder raises ENOTDIR.
void TBasaltFileSystem::ForceDirectories(const std::string& path) {
  if (path.empty() || TBasaltFilePath::IsRoot(path)) return;
  std::string folder = TBasaltFilePath::ExcludeTrailingDelimiter(path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return;
    throw EBasaltFileSystemError::CreateCode(ENOTDIR);
  }
  std::string parent = TBasaltFilePath::ExtractDirectory(folder);
  if (!parent.empty() && parent != folder) ForceDirectories(parent);
  // Another process may create the folder between the stat and this call, so EEXIST is no failure.
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) RaiseLastError();
}

// --- paths -------------------------------------------------------------------------------------

std::string TBasaltFilePath::IncludeTrailingDelimiter(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

std::string TBasaltFilePath::ExcludeTrailingDelimiter(std::string_view path) {
  size_t end = path.find_last_not_of('/');
  // No character other than "/" was found: "///" becomes "/", while an empty path stays empty.
  if (end == std::string_view::npos) return path.empty() ? "" : "/";
  return std::string(path.substr(0, end + 1));
}

std::string TBasaltFilePath::ExtractDrive(std::string_view path) {
  return !path.empty() && path[0] == '/' ? "/" : "";
}

bool TBasaltFilePath::HasDrive(std::string_view path) { return !ExtractDrive(path).empty(); }

bool TBasaltFilePath::IsAbsolute(std::string_view path) {
  size_t start = path.find_first_not_of(' ');
  return start != std::string_view::npos && path[start] == '/';
}

std::string TBasaltFilePath::ExtractDirectory(std::string_view path) {
  size_t at = path.rfind('/');
  if (at == std::string_view::npos) return "";
  // "/a/b" gives "/a". For "/a" or "a//b" the slash is kept, giving "/" and "a//", so a root is
  // never cut down to an empty string.
  if (at > 0 && path[at - 1] != '/') return std::string(path.substr(0, at));
  return std::string(path.substr(0, at + 1));
}

std::string TBasaltFilePath::ExpandPath(std::string_view path) {
  if (path.empty() || HasDrive(path)) return std::string(path);
  std::error_code ec;
  auto full = fs::absolute(fs::path(path), ec);
  // If the current folder cannot be determined, the path comes back still relative instead of
  // raising.
  return ec ? std::string(path) : full.string();
}

std::string TBasaltFilePath::Combine(std::string_view base, std::string_view path) {
  if (base.empty()) return std::string(path);
  if (path.empty()) return std::string(base);
  // An absolute second part replaces the base: "/a" with "/b" gives "/b", with "b" it gives
  // "/a/b".
  if (HasDrive(path)) return std::string(path);
  return IncludeTrailingDelimiter(base) + std::string(path);
}

std::string TBasaltFilePath::ReadFromRegistry(RegRoot rootKey, std::string_view key,
                                              std::string_view valueName,
                                              std::string_view defaultValue) {
  auto value = TheRegistry().ReadString(rootKey, key, valueName);
  // The default also covers a stored empty string and a value of another type, for which
  // ReadString returns nothing.
  return value && !value->empty() ? *value : std::string(defaultValue);
}

bool TBasaltFilePath::IsSamePath(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  auto norm = [](std::string_view p) {
    std::string full = fs::path(ExpandPath(p)).lexically_normal().string();
    // Linux reads a leading "//" as "/".
    size_t extra = full.find_first_not_of('/');
    if (extra == std::string::npos) extra = full.size();
    // Keeps exactly one leading slash: for "//a" extra is 2, one character is erased and "/a"
    // remains.
    if (extra > 1) full.erase(0, extra - 1);
    return IncludeTrailingDelimiter(full);
  };
  return norm(a) == norm(b);
}

// The comparison normalises, so "/usr/.." counts as the root too; an empty path does not.
bool TBasaltFilePath::IsRoot(std::string_view path) {
  std::string drive = ExtractDrive(ExpandPath(path));
  return !drive.empty() && IsSamePath(path, drive);
}

bool TBasaltFileLauncher::Execute() const {
  return ExecuteFile(FileName, Parameters, Directory, ShowMode);
}

}  // namespace tessera
