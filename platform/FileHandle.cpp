/*
 * Holds a document's file open together with an advisory flock lock that lives exactly as long as
 * the descriptor. Open acquires both and checks the file before a handle exists; Read and Seek
 * then share the descriptor's position, while Size leaves it alone. Moving passes the descriptor
 * on and marks the source closed with -1, so one handle at a time closes it.
 */
#include "platform/FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/FileDescriptor.h"

namespace platform {

TFileHandle::~TFileHandle() { Close(); }

TFileHandle::TFileHandle(TFileHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_access(other.m_access) {}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
  // Without this test a self-assignment would close the file it is meant to keep.
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_path = std::move(other.m_path);
    m_access = other.m_access;
  }
  return *this;
}

TFileHandle TFileHandle::Open(const std::filesystem::path& path, TFileAccess access) {
  const int flags = (access == TFileAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  // TFd closes the descriptor if a check below throws; Release hands it to the handle once they
  // have passed.
  TFd fd(::open(path.c_str(), flags));
  if (fd.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw EFileError(TFileErrorKind::Other, path, errno);
  if (!S_ISREG(st.st_mode)) throw EFileError(TFileErrorKind::Other, path, EISDIR);
  const int lock = access == TFileAccess::ReadWrite ? LOCK_EX : LOCK_SH;
  // LOCK_NB makes a conflict fail at once with EWOULDBLOCK, reported as SharingViolation, instead
  // of waiting. The lock belongs to this opening of the file, so a second handle within the same
  // process conflicts too.
  if (::flock(fd.Get(), lock | LOCK_NB) != 0) throw EFileError(FileErrorKindOfErrno(errno), path, errno);

  TFileHandle handle;
  handle.m_fd = fd.Release();
  handle.m_path = path;
  handle.m_access = access;
  return handle;
}

void TFileHandle::Close() noexcept {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

uint64_t TFileHandle::Size() const {
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) throw EFileError(TFileErrorKind::ReadFailed, m_path, errno);
  return static_cast<uint64_t>(st.st_size);
}

size_t TFileHandle::Read(uint8_t* data, size_t size) {
  size_t done = 0;
  // A single read may return fewer bytes than asked for, so it is repeated until the buffer is
  // full or the end is reached.
  while (done < size) {
    const ssize_t n = ::read(m_fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFileError(TFileErrorKind::ReadFailed, m_path, errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void TFileHandle::Seek(uint64_t offset) {
  if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) throw EFileError(TFileErrorKind::ReadFailed, m_path, errno);
}

}  // namespace platform
