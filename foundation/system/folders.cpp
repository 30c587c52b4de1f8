#include "foundation/system/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/system/filesystem.h"
#include "foundation/basalt/basaltexceptions.h"

namespace tessera {

bool IsDirectory(const std::string& path) {
  try {
    return HasAttribute(TBasaltFileSystem::GetAttributes(path), faDirectory);
  } catch (const EBasaltFileSystemError&) {
    return false;  // unreadable attributes: not a folder we can work on
  }
}

namespace {

// Empties the open folder fd (takes it over); with removeFolder also its subfolders.
bool EmptyFolder(int fd, bool removeFolder) {
  struct stat self {};
  // Entries of a folder without write permission cannot go: grant it, as clearing the
  // read-only attribute does.
  if (::fstat(fd, &self) == 0 && !(self.st_mode & S_IWUSR)) ::fchmod(fd, self.st_mode | S_IWUSR);
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  bool ok = true;
  for (;;) {
    errno = 0;
    dirent* entry = ::readdir(dir);
    if (!entry) {
      if (errno != 0) ok = false;
      break;
    }
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat st {};
    if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      bool subOk = sub >= 0 && EmptyFolder(sub, removeFolder);
      if (subOk && removeFolder) subOk = ::unlinkat(fd, name, AT_REMOVEDIR) == 0;
      ok = ok && subOk;
    } else {
      ok = (::unlinkat(fd, name, 0) == 0) && ok;
    }
  }
  ::closedir(dir);
  return ok;
}

}  // namespace

bool DeleteDirectory(const std::string& path, bool removeFolder) {
  if (!IsDirectory(path)) return false;
  // Without the trailing "/", which would make the open follow a link after all.
  std::string folder = TBasaltFilePath::ExcludeTrailingDelimiter(path);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = EmptyFolder(fd, removeFolder);
  if (ok && removeFolder && !TBasaltFilePath::IsRoot(folder)) ok = ::rmdir(folder.c_str()) == 0;
  return ok;
}

}  // namespace tessera
