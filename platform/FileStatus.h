#pragma once
// Sizes and times of files as the system reports them (statx).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

struct TFileStatus {
  uint64_t size = 0;
  bool isFolder = false;
  std::chrono::system_clock::time_point modified;
  std::optional<std::chrono::system_clock::time_point> created;  // none where the file system keeps no birth time
  uint32_t blockSize = 0;                                         // the file system's preferred block size
  bool readOnly = false;  // no write permission bit is set (what stands in for the read-only attribute)
};

// The status of an entry (symbolic links followed); none when it does not exist or cannot be read.
std::optional<TFileStatus> QueryFileStatus(const std::filesystem::path& path);

}  // namespace platform
