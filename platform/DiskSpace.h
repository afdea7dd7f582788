#pragma once
// Free space and allocation block size of the file system that holds a path. A path that does not
// exist yet is answered for its nearest existing parent, where it would be created.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// The nearest folder of the path (the path itself included) that exists.
std::filesystem::path NearestExistingFolder(const std::filesystem::path& path);
// Bytes an unprivileged user may still write there; none when the file system cannot be asked.
std::optional<uint64_t> FreeDiskSpace(const std::filesystem::path& path);
// Bytes per allocation block there; 0 when the file system cannot be asked.
uint64_t DiskBlockSize(const std::filesystem::path& path);

}  // namespace platform
