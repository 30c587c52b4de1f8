/*
 * Replaces a file by writing a temporary neighbour, syncing it and renaming it over the target, so
 * readers find either the old contents or the new. Returns 0 or an errno value; on failure before
 * the rename the target is untouched.
 */
#include "foundation/io/atomicfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace tessera {

int ReplaceFileContents(const std::string& fileName, std::string_view bytes, mode_t mode,
                        void (*beforeRename)()) {
  // Together with the process id this keeps the names of simultaneous writers apart.
  static std::atomic<unsigned> counter{0};
  const std::string temp = fileName + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  int error = 0;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // contents.
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && beforeRename) beforeRename();
  if (!error && ::rename(temp.c_str(), fileName.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  // The rename itself must reach the disk too.
  std::string dir = std::filesystem::path(fileName).parent_path().string();
  // Failure from here on is not reported, since the file is already replaced.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return 0;
}

}  // namespace tessera
