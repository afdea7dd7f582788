#pragma once
// A file kept open for reading and writing while others may only read it: an exclusive advisory
// lock on the open file. The system drops the lock when the file is closed or the holder dies.

#include <filesystem>
#include <memory>

namespace platform {

class TLockedFile {
 public:
  ~TLockedFile();
  TLockedFile(const TLockedFile&) = delete;
  TLockedFile& operator=(const TLockedFile&) = delete;

  // Opens the file (no symbolic link followed) and takes the lock; null when it cannot be
  // opened or another process holds a lock on it.
  static std::unique_ptr<TLockedFile> Open(const std::filesystem::path& path);
  const std::filesystem::path& Path() const { return m_path; }

 private:
  TLockedFile(int fd, std::filesystem::path path) : m_fd(fd), m_path(std::move(path)) {}
  int m_fd;
  std::filesystem::path m_path;
};

}  // namespace platform
