#include "platform/FileIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileDescriptor.h"

namespace platform {
namespace {

TFileErrorKind KindOfOpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return TFileErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return TFileErrorKind::AccessDenied;
    case EWOULDBLOCK:
      return TFileErrorKind::SharingViolation;
    default:
      return TFileErrorKind::Other;
  }
}

const char* KindText(TFileErrorKind kind) {
  switch (kind) {
    case TFileErrorKind::NotFound: return "file not found";
    case TFileErrorKind::AccessDenied: return "access denied";
    case TFileErrorKind::SharingViolation: return "file in use by another process";
    case TFileErrorKind::ReadFailed: return "read failed";
    case TFileErrorKind::WriteFailed: return "write failed";
    case TFileErrorKind::Other: return "file error";
  }
  return "file error";
}


bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// umask can only be read by setting it; the program sets it nowhere else.
mode_t CurrentUmask() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

EFileError::EFileError(TFileErrorKind kind, std::filesystem::path path, int osError)
    : std::runtime_error(std::string(KindText(kind)) + ": " + path.string() +
                         (osError ? std::string(" (") + std::strerror(osError) + ")" : std::string())),
      m_kind(kind),
      m_path(std::move(path)),
      m_osError(osError) {}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw EFileError(KindOfOpenError(errno), path, errno);
  if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0) throw EFileError(KindOfOpenError(errno), path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw EFileError(TFileErrorKind::ReadFailed, path, errno);
  if (S_ISDIR(st.st_mode)) throw EFileError(TFileErrorKind::AccessDenied, path, EISDIR);

  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFileError(TFileErrorKind::ReadFailed, path, errno);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::filesystem::path temp = path;
  temp += ".~tmp";
  std::string pattern = temp.string() + "XXXXXX";
  TFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.Get() < 0) throw EFileError(KindOfOpenError(errno), path, errno);
  const std::filesystem::path tempPath(pattern);

  // Keep the permissions of the file being replaced.
  struct stat old {};
  mode_t mode = 0666 & ~CurrentUmask();
  if (::stat(path.c_str(), &old) == 0) mode = old.st_mode & 07777;

  const bool written = WriteAll(fd.Get(), data, size) && ::fchmod(fd.Get(), mode) == 0 && ::fsync(fd.Get()) == 0;
  const int writeError = errno;
  if (!written || ::close(fd.Release()) != 0) {
    ::unlink(tempPath.c_str());
    throw EFileError(TFileErrorKind::WriteFailed, path, written ? errno : writeError);
  }
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(tempPath.c_str());
    throw EFileError(KindOfOpenError(renameError), path, renameError);
  }
}

}  // namespace platform
