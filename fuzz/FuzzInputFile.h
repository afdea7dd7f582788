#pragma once
// Readers that take a path get each input through a file of this process's own.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Writes the input to the file of that name, made per process so that parallel fuzzing jobs do
// not share it, and returns its path. The folder is in memory where there is one: savers flush
// every file they write, which on a disk would slow the fuzzing down a hundredfold.
inline std::filesystem::path WriteFuzzInputFile(const std::string& name, const uint8_t* data, size_t size) {
  static const std::filesystem::path folder =
      std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  const std::filesystem::path path = folder / (std::to_string(::getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}
