#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/FileDescriptor.h"

namespace platform {
namespace {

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

TFileErrorKind FileErrorKindOfErrno(int error) {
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

EFileError::EFileError(TFileErrorKind kind, std::filesystem::path path, int osError)
    : std::runtime_error(std::string(KindText(kind)) + ": " + path.string() +
                         (osError ? std::string(" (") + std::strerror(osError) + ")" : std::string())),
      m_kind(kind),
      m_path(std::move(path)),
      m_osError(osError) {}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), path, errno);
  if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0) throw EFileError(FileErrorKindOfErrno(errno), path, errno);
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
  TOutputFile file = TOutputFile::CreateReplacing(path);
  file.Write(data, size);
  file.Commit();
}

TDosFileStamp DosStampOfTime(int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm local {};
  TDosFileStamp stamp;
  if (!::localtime_r(&t, &local) || local.tm_year < 80) {
    stamp.date = (1 << 5) | 1;
    return stamp;
  }
  const int year = std::min(local.tm_year - 80, 127);
  stamp.date = static_cast<uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  stamp.time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (std::min(local.tm_sec, 59) / 2));
  return stamp;
}

TInputFile::~TInputFile() {
  if (m_fd >= 0) ::close(m_fd);
}

TInputFile::TInputFile(TInputFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

TInputFile& TInputFile::operator=(TInputFile&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
    m_path = std::move(other.m_path);
  }
  return *this;
}

TInputFile TInputFile::Open(const std::filesystem::path& path, TFileShare share) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), path, errno);
  if (share == TFileShare::DenyWrite && ::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0)
    throw EFileError(FileErrorKindOfErrno(errno), path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw EFileError(TFileErrorKind::ReadFailed, path, errno);
  if (S_ISDIR(st.st_mode)) throw EFileError(TFileErrorKind::AccessDenied, path, EISDIR);
  TInputFile file;
  file.m_fd = fd.Release();
  file.m_path = path;
  return file;
}

uint64_t TInputFile::Size() const {
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) throw EFileError(TFileErrorKind::ReadFailed, m_path, errno);
  return static_cast<uint64_t>(st.st_size);
}

size_t TInputFile::Read(uint8_t* data, size_t size) {
  for (;;) {
    const ssize_t n = ::read(m_fd, data, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) throw EFileError(TFileErrorKind::ReadFailed, m_path, errno);
  }
}

size_t TInputFile::ReadAt(uint64_t offset, uint8_t* data, size_t size) const {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(m_fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFileError(TFileErrorKind::ReadFailed, m_path, errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

TDosFileStamp TInputFile::DosStamp() const {
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) throw EFileError(TFileErrorKind::ReadFailed, m_path, errno);
  TDosFileStamp stamp = DosStampOfTime(st.st_mtim.tv_sec);
  if (S_ISDIR(st.st_mode)) stamp.attributes |= 0x10;
  if (S_ISREG(st.st_mode)) stamp.attributes |= 0x20;
  if ((st.st_mode & S_IWUSR) == 0) stamp.attributes |= 0x01;
  if (m_path.filename().string().starts_with('.')) stamp.attributes |= 0x02;
  return stamp;
}

TOutputFile::~TOutputFile() { Discard(); }

TOutputFile::TOutputFile(TOutputFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_folderFd(std::exchange(other.m_folderFd, -1)),
      m_name(std::move(other.m_name)),
      m_target(std::move(other.m_target)),
      m_replacing(other.m_replacing),
      m_position(other.m_position) {}

TOutputFile& TOutputFile::operator=(TOutputFile&& other) noexcept {
  if (this != &other) {
    Discard();
    m_fd = std::exchange(other.m_fd, -1);
    m_folderFd = std::exchange(other.m_folderFd, -1);
    m_name = std::move(other.m_name);
    m_target = std::move(other.m_target);
    m_replacing = other.m_replacing;
    m_position = other.m_position;
  }
  return *this;
}

void TOutputFile::Discard() noexcept {
  if (m_fd < 0) return;
  ::close(std::exchange(m_fd, -1));
  RemoveProvisional();
}

void TOutputFile::RemoveProvisional() noexcept {
  if (m_folderFd >= 0) {
    ::unlinkat(m_folderFd, m_name.c_str(), 0);
    ::close(std::exchange(m_folderFd, -1));
  } else {
    ::unlink(m_name.c_str());
  }
}

TOutputFile TOutputFile::Create(const std::filesystem::path& path) {
  TOutputFile file;
  file.m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.m_fd < 0) throw EFileError(FileErrorKindOfErrno(errno), path, errno);
  file.m_name = path;
  file.m_target = path;
  return file;
}

TOutputFile TOutputFile::CreateBelow(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  const std::filesystem::path target = folder / relative;
  std::vector<std::string> parts;
  for (const auto& part : relative) parts.push_back(part.string());
  if (relative.has_root_path() || parts.empty()) throw EFileError(TFileErrorKind::AccessDenied, target, EINVAL);
  for (const std::string& part : parts)
    if (part.empty() || part == "." || part == "..") throw EFileError(TFileErrorKind::AccessDenied, target, EINVAL);

  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (::mkdirat(dir.Get(), parts[i].c_str(), 0777) != 0 && errno != EEXIST)
      throw EFileError(FileErrorKindOfErrno(errno), target, errno);
    // O_NOFOLLOW: a link planted in place of a folder must not lead the file elsewhere.
    TFd next(::openat(dir.Get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
    dir.Reset(next.Release());
  }
  TOutputFile file;
  file.m_fd = ::openat(dir.Get(), parts.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file.m_fd < 0) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
  file.m_folderFd = dir.Release();
  file.m_name = parts.back();
  file.m_target = target;
  return file;
}

TOutputFile TOutputFile::CreateReplacing(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp += ".~tmp";
  std::string pattern = temp.string() + "XXXXXX";
  TOutputFile file;
  file.m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (file.m_fd < 0) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
  file.m_name = pattern;
  file.m_target = target;
  file.m_replacing = true;
  return file;
}

void TOutputFile::Write(const uint8_t* data, size_t size) {
  if (!WriteAll(m_fd, data, size)) throw EFileError(TFileErrorKind::WriteFailed, m_target, errno);
  m_position += size;
}

void TOutputFile::WriteAt(uint64_t offset, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::pwrite(m_fd, data, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFileError(TFileErrorKind::WriteFailed, m_target, errno);
    }
    data += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
}

void TOutputFile::Commit() {
  if (m_replacing) {
    // Keep the permissions of the file being replaced.
    struct stat old {};
    mode_t mode = 0666 & ~CurrentUmask();
    if (::stat(m_target.c_str(), &old) == 0) mode = old.st_mode & 07777;
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0) {
      const int error = errno;
      Discard();
      throw EFileError(TFileErrorKind::WriteFailed, m_target, error);
    }
  }
  if (::close(std::exchange(m_fd, -1)) != 0) {
    const int error = errno;
    RemoveProvisional();
    throw EFileError(TFileErrorKind::WriteFailed, m_target, error);
  }
  if (m_replacing && ::rename(m_name.c_str(), m_target.c_str()) != 0) {
    const int error = errno;
    ::unlink(m_name.c_str());
    throw EFileError(FileErrorKindOfErrno(error), m_target, error);
  }
  // The rename itself lives in the folder: flush it too, or a crash may bring the old file back.
  if (m_replacing) {
    const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
      ::fsync(folderFd);
      ::close(folderFd);
    }
  }
  if (m_folderFd >= 0) ::close(std::exchange(m_folderFd, -1));
}

}  // namespace platform
