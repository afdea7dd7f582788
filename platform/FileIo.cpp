/*
 * Reads and writes files through POSIX descriptors and reports failures as EFileError, with
 * non-blocking flock locks standing for sharing modes. A replacing save runs from CreateReplacing
 * through Write to Commit: the bytes go to an unnamed or temporarily named file in the target's
 * folder, which receives the target's owner and mode, is flushed, and is then renamed over the
 * target. A TOutputFile counts as uncommitted while its descriptor is open, and destroying it in
 * that state removes the file. The folder stays open as a descriptor during the save, so creating,
 * linking, renaming and removing refer to the same folder.
 */
#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/FileDescriptor.h"

namespace platform {
namespace {

// The return after the switch serves values outside the enumeration.
const char* KindText(TFileErrorKind kind) {
  switch (kind) {
    case TFileErrorKind::NotFound: return "file not found";
    case TFileErrorKind::AccessDenied: return "access denied";
    case TFileErrorKind::SharingViolation: return "file in use by another process";
    case TFileErrorKind::ReadFailed: return "read failed";
    case TFileErrorKind::WriteFailed: return "write failed";
    case TFileErrorKind::ReadOnly: return "file is read-only";
    case TFileErrorKind::Other: return "file error";
  }
  return "file error";
}


// Repeats short writes until the bytes are out. On false, errno holds the reason and an unknown
// part of the data may already be in the file; TOutputFile::Write deals with that.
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

bool g_allowUnnamedFiles = true;

// A replacing file that has a name is the target's name, this, and six characters.
constexpr std::string_view kTempInfix = ".~tmp";
// TempNameWithPrefix adds this many characters and RemoveStaleTempFiles expects exactly as many,
// so the two must stay in step.
constexpr size_t kTempSuffixLength = 6;
constexpr size_t kDefaultNameMax = 255;

// The target's name and the infix; a name too long to take them within the folder's limit on
// names is cut first (at a character's start), so that the longest names can be saved too.
std::string TempPrefixFor(int folderFd, const std::string& name) {
  const long limit = ::fpathconf(folderFd, _PC_NAME_MAX);
  const size_t nameMax = limit > 0 ? static_cast<size_t>(limit) : kDefaultNameMax;
  // The infix and suffix take 5 + 6 = 11 bytes. With a limit of 255, a name of 250 bytes is cut to
  // 244, or a little less where byte 244 falls inside a UTF-8 character.
  const size_t added = kTempInfix.size() + kTempSuffixLength;
  size_t kept = name.size();
  if (kept + added > nameMax) {
    kept = nameMax > added ? nameMax - added : 0;
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  }
  return name.substr(0, kept) + std::string(kTempInfix);
}

std::string TempNameWithPrefix(const std::string& prefix) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string temp = prefix;
  // The array's size includes the terminating zero, which must not be drawn, hence the minus one.
  for (size_t i = 0; i < kTempSuffixLength; ++i) temp += kChars[random() % (sizeof kChars - 1)];
  return temp;
}

// Where a symbolic link finally leads (a link relative to its own folder); the path itself when
// it is no link.
std::filesystem::path FollowLinks(const std::filesystem::path& target) {
  std::filesystem::path path = target;
  // Follows one link at a time, since the rename in Commit would otherwise replace the link
  // itself. A link /a/b to ../c leads to /a/../c. A missing file is no link and is returned as it
  // is; the limit on hops ends circular links with ELOOP.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) throw EFileError(FileErrorKindOfErrno(error.value()), target, error.value());
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  throw EFileError(TFileErrorKind::Other, target, ELOOP);
}

// Removes the named replacing files of earlier saves of the name that were killed midway. A
// writer holds its file locked until it is in place, so a file whose lock can be had is one
// nobody writes any more.
void RemoveStaleTempFiles(int folderFd, const std::string& name) {
  const std::string prefix = TempPrefixFor(folderFd, name);
  // The folder is opened anew because closedir closes the descriptor given to fdopendir, and the
  // caller still needs folderFd. If either call fails, the cleaning is skipped and the save goes
  // on.
  DIR* listing = ::fdopendir(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entryName = entry->d_name;
    if (entryName.size() != prefix.size() + kTempSuffixLength || !entryName.starts_with(prefix)) continue;
    // O_NOFOLLOW refuses links, and O_NONBLOCK keeps a pipe that happens to bear such a name from
    // blocking the open.
    const TFd file(::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    // Only regular files owned by the effective user are candidates; a matching name alone is not
    // enough to delete something.
    if (file.Get() < 0 || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(folderFd, entry->d_name, 0);
  }
  ::closedir(listing);
}

// Creates a named replacing file beside the target, exclusively and for the user alone; -1 with
// errno set when that fails.
int CreateNamedTempFile(int folderFd, const std::string& name, std::string& tempName) {
  const std::string prefix = TempPrefixFor(folderFd, name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = TempNameWithPrefix(prefix);
    // O_EXCL makes the call fail if the name exists, so no existing file is opened by chance. Only
    // that failure leads to another name; after 100 attempts errno is still EEXIST.
    const int fd = ::openat(folderFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the unnamed file a temporary name beside the target; false with errno set when it cannot.
bool LinkUnnamedFile(int fd, int folderFd, const std::string& name, std::string& tempName) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const std::string prefix = TempPrefixFor(folderFd, name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = TempNameWithPrefix(prefix);
    // The entry in /proc is a symbolic link to the open file, so AT_SYMLINK_FOLLOW is needed to
    // link the file and not the entry. linkat never overwrites, which is why the file first gets a
    // temporary name and Commit renames it.
    if (::linkat(AT_FDCWD, self.c_str(), folderFd, tempName.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc only a privileged process may link a descriptor.
    if (errno == ENOENT && ::linkat(fd, "", folderFd, tempName.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

// Affects only later calls of CreateReplacing; a file already being written keeps its way.
void AllowUnnamedReplacingFiles(bool allow) { g_allowUnnamedFiles = allow; }

TFileErrorKind FileErrorKindOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return TFileErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return TFileErrorKind::AccessDenied;
    // This is what flock with LOCK_NB leaves when another opening of the file holds a conflicting
    // lock.
    case EWOULDBLOCK:
      return TFileErrorKind::SharingViolation;
    default:
      return TFileErrorKind::Other;
  }
}

// The base class is initialised first, so the message is built from the path before the path is
// moved into the member. An osError of 0 leaves out the system's text in parentheses.
EFileError::EFileError(TFileErrorKind kind, std::filesystem::path path, int osError)
    : std::runtime_error(std::string(KindText(kind)) + ": " + path.string() +
                         (osError ? std::string(" (") + std::strerror(osError) + ")" : std::string())),
      m_kind(kind),
      m_path(std::move(path)),
      m_osError(osError) {}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), path, errno);
  // Does not wait: an exclusive lock held elsewhere gives SharingViolation at once.
  if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0) throw EFileError(FileErrorKindOfErrno(errno), path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw EFileError(TFileErrorKind::ReadFailed, path, errno);
  // A folder can be opened for reading, so it has to be recognised here to be reported as such.
  if (S_ISDIR(st.st_mode)) throw EFileError(TFileErrorKind::AccessDenied, path, EISDIR);

  std::vector<uint8_t> bytes;
  // The size is only a hint for the allocation. The loop reads to the actual end, so a file that
  // grows, or one in /proc that reports size 0, is still read in full.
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
  // If Write throws, the destructor of the uncommitted file removes it and the target remains
  // untouched.
  TOutputFile file = TOutputFile::CreateReplacing(path);
  file.Write(data, size);
  file.Commit();
}

TDosFileStamp DosStampOfTime(int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm local {};
  TDosFileStamp stamp;
  // tm_year counts from 1900, so 80 is 1980, the first year the format can hold. The fallback sets
  // month 1 and day 1, as both count from one, and leaves the time at zero.
  if (!::localtime_r(&t, &local) || local.tm_year < 80) {
    stamp.date = (1 << 5) | 1;
    return stamp;
  }
  // Seven bits hold the year, so years after 2107 stay at 127.
  const int year = std::min(local.tm_year - 80, 127);
  // For 2024-03-15 14:30:20 the date is 44 << 9 | 3 << 5 | 15 = 22639 and the time below is 14 <<
  // 11 | 30 << 5 | 10 = 29642. Seconds are capped at 59 because a leap second reads as 60, and
  // halving loses the odd second.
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
  // With ReadWrite no lock is taken at all, so the file opens even while a writer holds it
  // exclusively.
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

// Makes one successful read and may return fewer bytes than asked for before the end; only 0 for a
// non-empty buffer means the end. ReadAt, by contrast, loops until the buffer is full.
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
  // Looks at the owner's write bit, whoever is reading. A regular file named .profile without that
  // bit gets 0x20 | 0x01 | 0x02 = 0x23.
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
      m_replaced(std::move(other.m_replaced)),
      m_replacing(other.m_replacing),
      m_position(other.m_position) {}

TOutputFile& TOutputFile::operator=(TOutputFile&& other) noexcept {
  if (this != &other) {
    // An uncommitted file held so far is removed, not committed, before the other one is taken
    // over.
    Discard();
    m_fd = std::exchange(other.m_fd, -1);
    m_folderFd = std::exchange(other.m_folderFd, -1);
    m_name = std::move(other.m_name);
    m_target = std::move(other.m_target);
    m_replaced = std::move(other.m_replaced);
    m_replacing = other.m_replacing;
    m_position = other.m_position;
  }
  return *this;
}

// An open descriptor marks a file as uncommitted. Commit sets it to -1, so the destructor leaves a
// finished file alone.
void TOutputFile::Discard() noexcept {
  if (m_fd < 0) return;
  ::close(std::exchange(m_fd, -1));
  RemoveProvisional();
}

void TOutputFile::RemoveProvisional() noexcept {
  if (m_folderFd >= 0) {
    // An empty name means the file was never linked into the folder: closing its descriptor was
    // enough to make it vanish.
    if (!m_name.empty()) ::unlinkat(m_folderFd, m_name.c_str(), 0);
    ::close(std::exchange(m_folderFd, -1));
  } else {
    ::unlink(m_name.c_str());
  }
}

TOutputFile TOutputFile::Create(const std::filesystem::path& path) {
  TOutputFile file;
  // Existing content is gone as soon as this succeeds, and discarding the file later does not
  // bring it back; CreateReplacing is the way to keep the old file until the end.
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
  // Checked before anything is created, so a refused path leaves no folders behind. A trailing
  // slash yields an empty last part and is refused as well.
  if (relative.has_root_path() || parts.empty()) throw EFileError(TFileErrorKind::AccessDenied, target, EINVAL);
  for (const std::string& part : parts)
    if (part.empty() || part == "." || part == "..") throw EFileError(TFileErrorKind::AccessDenied, target, EINVAL);

  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
  // Walks down one folder at a time, each opened relative to the one before. For a/b/c.txt it
  // makes and enters a and b and leaves the last part for the file. Folders made here stay even if
  // the file is discarded.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (::mkdirat(dir.Get(), parts[i].c_str(), 0777) != 0 && errno != EEXIST)
      throw EFileError(FileErrorKindOfErrno(errno), target, errno);
    // O_NOFOLLOW: a link planted in place of a folder must not lead the file elsewhere.
    TFd next(::openat(dir.Get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
    // Release before Reset: the descriptor changes owner, and the parent folder's is closed.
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
  const std::filesystem::path resolved = FollowLinks(target);
  const std::string name = resolved.filename().string();
  // Without a last name, as in a path ending in a slash, there is nothing to rename over.
  if (name.empty()) throw EFileError(TFileErrorKind::AccessDenied, target, EISDIR);
  const std::filesystem::path folder = resolved.has_parent_path() ? resolved.parent_path() : ".";
  TFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.Get() < 0) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
  struct stat old {};
  if (::fstatat(folderFd.Get(), name.c_str(), &old, 0) == 0) {
    if (S_ISDIR(old.st_mode)) throw EFileError(TFileErrorKind::AccessDenied, target, EISDIR);
    // Renaming needs only the folder's permission: the file's own must not be passed over. The
    // superuser may write anything, so a file without any write bit counts as read-only too. (A
    // read-only file system fails below, with its own reason.)
    if ((old.st_mode & 0222) == 0 ||
        (::faccessat(folderFd.Get(), name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES))
      throw EFileError(TFileErrorKind::ReadOnly, target, EACCES);
  }
  RemoveStaleTempFiles(folderFd.Get(), name);

  TOutputFile file;
  // Unnamed until complete, a killed write leaves nothing behind.
  if (g_allowUnnamedFiles) file.m_fd = ::openat(folderFd.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // Reached when unnamed files are turned off or the open failed, for instance on a file system
  // without O_TMPFILE. An m_name left empty tells PutInTargetsPlace that the file still has to be
  // linked.
  if (file.m_fd < 0) {
    std::string tempName;
    file.m_fd = CreateNamedTempFile(folderFd.Get(), name, tempName);
    if (file.m_fd < 0) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
    file.m_name = tempName;
  }
  // Held until the file is in place: tells later saves that it is still being written.
  ::flock(file.m_fd, LOCK_EX | LOCK_NB);
  file.m_folderFd = folderFd.Release();
  // Errors name the path the caller gave, while the rename uses the name found after following
  // links.
  file.m_target = target;
  file.m_replaced = name;
  file.m_replacing = true;
  return file;
}

void TOutputFile::Write(const uint8_t* data, size_t size) {
  if (!WriteAll(m_fd, data, size)) {
    // Saved first, as the calls below may overwrite errno.
    const int error = errno;
    // Part of the bytes may have gone out: cut them, or writing them again would double them.
    if (::ftruncate(m_fd, static_cast<off_t>(m_position)) != 0 ||
        ::lseek(m_fd, static_cast<off_t>(m_position), SEEK_SET) < 0) {
      // The end could not be restored, so the file is given up: it is removed, and no further
      // write can succeed.
      Discard();
    }
    throw EFileError(TFileErrorKind::WriteFailed, m_target, error);
  }
  // Counts only complete writes, so it is the length to cut back to. If a write of 50 bytes at
  // position 100 fails after 30, the file is cut from 130 to 100.
  m_position += size;
}

// Uses pwrite, which leaves the descriptor's position alone, so a following Write still appends.
// The range must lie below Position(), since m_position is not advanced here.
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

void TOutputFile::SetLastWriteTime(std::chrono::system_clock::time_point time) {
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  // UTIME_OMIT leaves the access time as it is.
  timespec times[2] = {{0, UTIME_OMIT}, {}};
  times[1].tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
  times[1].tv_nsec = static_cast<long>(nanoseconds % 1000000000);
  // Division truncates towards zero, but tv_nsec may not be negative. A time 1.5 s before 1970
  // gives -1 s and -500000000 ns, which becomes -2 s and 500000000 ns.
  if (times[1].tv_nsec < 0) {
    times[1].tv_sec -= 1;
    times[1].tv_nsec += 1000000000;
  }
  if (::futimens(m_fd, times) != 0) throw EFileError(TFileErrorKind::WriteFailed, m_target, errno);
}

// Prepares a replacing file while it is still open, closes it, and renames it last, so a failure
// in any earlier step leaves the target as it was. Other files already have their final name and
// are just closed.
void TOutputFile::Commit() {
  try {
    if (m_replacing) PutInTargetsPlace();
    // Closing can report a delayed write error, so its result counts. The exchange clears m_fd
    // first, which keeps the handler below from closing it twice.
    if (::close(std::exchange(m_fd, -1)) != 0) throw EFileError(TFileErrorKind::WriteFailed, m_target, errno);
  } catch (const EFileError&) {
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    RemoveProvisional();
    throw;
  }
  if (m_replacing && ::renameat(m_folderFd, m_name.c_str(), m_folderFd, m_replaced.c_str()) != 0) {
    const int error = errno;
    RemoveProvisional();
    throw EFileError(FileErrorKindOfErrno(error), m_target, error);
  }
  // The rename itself lives in the folder: flush it too, or a crash may bring the old file back.
  if (m_replacing) ::fsync(m_folderFd);
  if (m_folderFd >= 0) ::close(std::exchange(m_folderFd, -1));
}

void TOutputFile::PutInTargetsPlace() {
  struct stat old {};
  const bool replacing = ::fstatat(m_folderFd, m_replaced.c_str(), &old, 0) == 0;
  // Owner and group first, as changing them clears set-id bits; each only where the user may.
  if (replacing && ::fchown(m_fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither is the user's to give: the new file stays the user's own.
  }
  const mode_t mode = replacing ? old.st_mode & 07777 : 0666 & ~CurrentUmask();
  // The mode is set explicitly because a named file was created with 0600. For a new target under
  // umask 022 it becomes 0666 & ~022 = 0644. The flush comes before the rename, so that the
  // target's name does not lead to data not yet on disk after a crash.
  if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0) throw EFileError(TFileErrorKind::WriteFailed, m_target, errno);
  if (!m_name.empty()) return;
  std::string tempName;
  if (!LinkUnnamedFile(m_fd, m_folderFd, m_replaced.string(), tempName))
    throw EFileError(FileErrorKindOfErrno(errno), m_target, errno);
  // From here on the file has a name, which Commit renames or, on failure, RemoveProvisional
  // deletes.
  m_name = tempName;
}

}  // namespace platform
