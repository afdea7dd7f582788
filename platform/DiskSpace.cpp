/*
 * Asks statvfs about the nearest existing folder, so both queries also work for a file yet to be
 * created.
 */
#include "platform/DiskSpace.h"

#include <sys/statvfs.h>

namespace platform {

std::filesystem::path NearestExistingFolder(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(path, error).lexically_normal();
  while (!std::filesystem::is_directory(folder, error)) {
    if (!folder.has_relative_path()) return folder;
    // A path ending in a separator needs two steps, as the first only strips it: "/a/b/" goes to
    // "/a".
    folder = folder.has_filename() ? folder.parent_path() : folder.parent_path().parent_path();
  }
  return folder;
}

std::optional<uint64_t> FreeDiskSpace(const std::filesystem::path& path) {
  struct statvfs info {};
  if (::statvfs(NearestExistingFolder(path).c_str(), &info) != 0) return std::nullopt;
  // The count is in f_frsize units and is widened first so that the product is computed in 64
  // bits.
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

uint64_t DiskBlockSize(const std::filesystem::path& path) {
  struct statvfs info {};
  if (::statvfs(NearestExistingFolder(path).c_str(), &info) != 0) return 0;
  return info.f_bsize;
}

}  // namespace platform
