#include "platform/PrivateFiles.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/KnownFolders.h"

namespace platform {

bool EnsurePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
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
