/*
 * Works on whole files through POSIX calls and the streams of FileIo. A move first tries a rename
 * and falls back to copying, then removing the source, when the paths lie on different file
 * systems. Copy and move report failure by throwing EFileError, while the delete and the time
 * query answer through their return values.
 */
#include "platform/FileTransfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/FileIo.h"

namespace platform {

void CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target) {
  // A document holding its file lets others read it: its backup copies it while it is open.
  TInputFile input = TInputFile::Open(source, TFileShare::ReadWrite);
  const std::optional<std::chrono::system_clock::time_point> written = LastWriteTime(source);
  TOutputFile output = TOutputFile::CreateReplacing(target);
  std::vector<uint8_t> chunk(1 << 16);
  for (;;) {
    const size_t n = input.Read(chunk.data(), chunk.size());
    if (n == 0) break;
    output.Write(chunk.data(), n);
  }
  // The time goes on after the last write, because a further write would stamp the file anew. If
  // the source's time could not be read, none is set.
  if (written) output.SetLastWriteTime(*written);
  output.Commit();
}

void MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target) {
  struct stat status {};
  if (::lstat(source.c_str(), &status) != 0) throw EFileError(FileErrorKindOfErrno(errno), source, errno);
  // A rename would move a folder too, so folders are refused before it is tried.
  if (S_ISDIR(status.st_mode)) throw EFileError(TFileErrorKind::AccessDenied, source, EISDIR);
  if (std::rename(source.c_str(), target.c_str()) == 0) return;
  // EXDEV means the two paths are on different file systems; any other error is final.
  if (errno != EXDEV) throw EFileError(FileErrorKindOfErrno(errno), target, errno);
  CopyFileReplacing(source, target);
  // Should the source stay, the file is in both places: nothing is lost, the move is reported failed.
  if (::unlink(source.c_str()) != 0) throw EFileError(FileErrorKindOfErrno(errno), source, errno);
}

bool DeleteFileNoFollow(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  if (S_ISDIR(status.st_mode)) return false;
  // An entry that vanishes between the two calls counts as deleted, just like one missing from the
  // start.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  const auto since = std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

}  // namespace platform
