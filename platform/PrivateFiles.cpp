/*
 * Creates and checks files and folders through POSIX calls, so that the mode is given at creation
 * and symbolic links are seen as links. PrivateTempFolder builds a name from the effective user id
 * and hands it out only after EnsurePrivateFolder accepts it. CopyIntoPrivateFile needs its target
 * to exist already, which CreateExclusiveFile provides.
 */
#include "platform/PrivateFiles.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileDescriptor.h"
#include "platform/KnownFolders.h"

namespace platform {

bool EnsurePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  // An existing entry is no failure yet; the checks below decide whether it will do.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat describes a link itself, so a link to a folder fails the S_ISDIR test.
  if (::lstat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  // Group and other bits are taken away: 0755 & 077 leaves 055, so the mode is set to 0700.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

std::filesystem::path PrivateTempFolder() {
  const std::filesystem::path folder =
      KnownFolderPath(TKnownFolder::Temp) / ("corvanta-" + std::to_string(::geteuid()));
  return EnsurePrivateFolder(folder) ? folder : std::filesystem::path();
}

bool CreateExclusiveFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool CopyIntoPrivateFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  TFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0) return false;
  // Without O_CREAT a missing target fails here instead of being made.
  TFd out(::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
  if (out.Get() < 0 || ::fchmod(out.Get(), 0600) != 0) return false;
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(in.Get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    // write may take fewer bytes than offered, so the rest of the chunk is offered again.
    for (ssize_t done = 0; done < n;) {
      const ssize_t written = ::write(out.Get(), chunk + done, static_cast<size_t>(n - done));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return false;
      done += written;
    }
  }
  return ::fsync(out.Get()) == 0;
}

bool EntryExists(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

void RemoveTreeNoFollow(const std::filesystem::path& path) {
  // remove_all removes a symbolic link itself and never descends through one.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace platform
