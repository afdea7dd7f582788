/*
 * Opens an existing file and ties its exclusive flock to the object's one descriptor, which the
 * destructor closes to release the lock.
 */
#include "platform/LockedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

TLockedFile::~TLockedFile() { ::close(m_fd); }

std::unique_ptr<TLockedFile> TLockedFile::Open(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TLockedFile>(new TLockedFile(fd, path));
}

}  // namespace platform
