#pragma once
// Checksums of files.

#include <filesystem>
#include <string>

namespace platform {

// The SHA-256 of the file's bytes as 64 lower-case hex digits; empty when it cannot be read.
std::string FileSha256(const std::filesystem::path& path);

}  // namespace platform
