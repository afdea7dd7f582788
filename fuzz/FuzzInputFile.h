#pragma once
// Readers that take a path get each input through a file of this process's own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// The folder of the fuzz inputs' files: in memory where there is one, as savers flush every file
// they write, which on a disk would slow the fuzzing down a hundredfold.
inline const std::filesystem::path& FuzzFileFolder() {
  static const std::filesystem::path folder =
      std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  return folder;
}

// The file (or folder) of that name for this process, so that parallel fuzzing jobs do not share
// it; removed when the process ends.
inline std::filesystem::path FuzzFilePath(const std::string& name) {
  struct TRemovedAtExit {
    std::vector<std::filesystem::path> paths;
    ~TRemovedAtExit() {
      std::error_code ignored;
      for (const std::filesystem::path& path : paths) std::filesystem::remove_all(path, ignored);
    }
  };
  static TRemovedAtExit files;
  const std::filesystem::path path = FuzzFileFolder() / (std::to_string(::getpid()) + "-" + name);
  if (std::find(files.paths.begin(), files.paths.end(), path) == files.paths.end()) files.paths.push_back(path);
  return path;
}

// Writes the input to the file of that name (FuzzFilePath) and returns its path.
inline std::filesystem::path WriteFuzzInputFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = FuzzFilePath(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}
