#pragma once
// A POSIX file descriptor that is closed when it goes out of scope.

#include <unistd.h>

namespace platform {

class TFd {
 public:
  explicit TFd(int fd) : m_fd(fd) {}
  ~TFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  void Reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

}  // namespace platform
