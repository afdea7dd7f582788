#pragma once
// A small file system of the test's own (tmpfs) over a folder, where the test may mount one
// (root): writes past its size fail as on a full disk.

#include <sys/mount.h>

#include <filesystem>
#include <string>
#include <utility>

namespace testsupport {

class TSmallFileSystem {
 public:
  TSmallFileSystem(std::filesystem::path folder, size_t bytes) : m_folder(std::move(folder)) {
    m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
  }
  ~TSmallFileSystem() {
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
  }
  TSmallFileSystem(const TSmallFileSystem&) = delete;
  TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

  bool Mounted() const { return m_mounted; }
  bool MakeReadOnly() { return ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

 private:
  std::filesystem::path m_folder;
  bool m_mounted = false;
};

}  // namespace testsupport
