#pragma once
// A file that this process may read but not open for writing: mode 0464 (or 0444 without a write
// bit) for an ordinary user, the immutable attribute for root (who passes every permission
// check). Usable() is false where neither works (a file system without the attribute, no right
// to set it); tests then skip. A folder made so takes no new entries and loses none; its mode
// comes back as it was.

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

class TUnwritableFile {
 public:
  enum TWriteBit { KeepWriteBit, NoWriteBit };
  explicit TUnwritableFile(std::filesystem::path path, TWriteBit writeBit = KeepWriteBit) : m_path(std::move(path)) {
    struct stat status {};
    if (::stat(m_path.c_str(), &status) == 0) m_mode = status.st_mode & 07777;
    m_usable = ::chmod(m_path.c_str(), writeBit == KeepWriteBit ? 0464 : 0444) == 0;
    if (::geteuid() == 0) m_usable = m_usable && SetImmutable(true);
  }
  ~TUnwritableFile() {
    if (::geteuid() == 0) SetImmutable(false);
    ::chmod(m_path.c_str(), m_mode);
  }
  TUnwritableFile(const TUnwritableFile&) = delete;
  TUnwritableFile& operator=(const TUnwritableFile&) = delete;

  bool Usable() const { return m_usable; }

 private:
  bool SetImmutable(bool on) {
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  std::filesystem::path m_path;
  mode_t m_mode = 0644;
  bool m_usable = false;
};

}  // namespace testsupport
