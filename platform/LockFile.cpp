/*
 * Finds a private runtime folder and takes flock locks through one descriptor, opened by the first
 * TryLock, kept across Unlock and closed by the destructor.
 */
#include "platform/LockFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PrivateFiles.h"

namespace platform {

std::filesystem::path RuntimeFolder() {
  // Only a folder that this user alone can enter keeps other users away from our sockets.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    struct stat st {};
    // lstat refuses a symbolic link, and the mask 077 refuses a mode such as 0750, where the group
    // could enter.
    if (::lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
      return runtime;
    }
  }
  const std::filesystem::path temp = PrivateTempFolder();
  if (temp.empty()) return {};
  const std::filesystem::path folder = temp / "runtime";
  return EnsurePrivateFolder(folder) ? folder : std::filesystem::path();
}

TLockFile::TLockFile(std::filesystem::path path) : m_path(std::move(path)) {}

TLockFile::~TLockFile() {
  if (m_fd >= 0) ::close(m_fd);
}

bool TLockFile::TryLock(TLockMode mode) {
  if (m_fd < 0) {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) return false;
  }
  const int operation = (mode == TLockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int result;
  do {
    // A signal can interrupt flock, so only EINTR is retried; a conflicting lock fails at once
    // through LOCK_NB.
    result = ::flock(m_fd, operation);
  } while (result != 0 && errno == EINTR);
  if (result == 0) m_held = true;
  return result == 0;
}

void TLockFile::Unlock() {
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  m_held = false;
}

}  // namespace platform
