#pragma once
// Whole-file and streamed reads and writes with the error classes callers report to the user.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// ReadOnly: a file without write permission that a save would have replaced.
enum class TFileErrorKind { NotFound, AccessDenied, SharingViolation, ReadFailed, WriteFailed, ReadOnly, Other };

// A failed file access: what went wrong and with which file.
class EFileError : public std::runtime_error {
 public:
  EFileError(TFileErrorKind kind, std::filesystem::path path, int osError);
  TFileErrorKind Kind() const { return m_kind; }
  const std::filesystem::path& Path() const { return m_path; }
  int OsError() const { return m_osError; }

 private:
  TFileErrorKind m_kind;
  std::filesystem::path m_path;
  int m_osError;
};

// The error class of an errno value left by opening or locking a file.
TFileErrorKind FileErrorKindOfErrno(int error);

// Reads the whole file while others are kept from writing it (shared advisory lock).
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path);

// Writes the bytes to a new file beside the target and renames it over the target only after
// everything was written and flushed, so a failure leaves the old file as it was (see
// TOutputFile::CreateReplacing).
void WriteFileAtomically(const std::filesystem::path& path, const uint8_t* data, size_t size);

// What a DOS directory entry records of a file: local modification time and attribute bits.
struct TDosFileStamp {
  uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
  uint32_t attributes = 0;  // 0x01 read-only, 0x02 hidden, 0x10 folder, 0x20 archive
};
// The DOS form of a moment in local time; moments before 1980 become 1980-01-01 00:00.
TDosFileStamp DosStampOfTime(int64_t unixSeconds);

enum class TFileShare { ReadWrite, DenyWrite };

// A file open for reading in chunks.
class TInputFile {
 public:
  TInputFile() = default;
  ~TInputFile();
  TInputFile(TInputFile&& other) noexcept;
  TInputFile& operator=(TInputFile&& other) noexcept;
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // Opens the file; with DenyWrite others may read but not write it meanwhile (advisory lock).
  // Throws EFileError when it cannot be opened or is a folder.
  static TInputFile Open(const std::filesystem::path& path, TFileShare share);

  uint64_t Size() const;
  // Reads up to size bytes at the current position; 0 at the end. Throws EFileError.
  size_t Read(uint8_t* data, size_t size);
  // Reads up to size bytes at the offset without moving the position; fewer only at the end.
  size_t ReadAt(uint64_t offset, uint8_t* data, size_t size) const;
  // The modification time and DOS attributes of the open file.
  TDosFileStamp DosStamp() const;

 private:
  int m_fd = -1;
  std::filesystem::path m_path;
};

// A file being written. Until Commit it is provisional: destroying it uncommitted removes it,
// so a failed write leaves no half-written file behind.
class TOutputFile {
 public:
  TOutputFile() = default;
  ~TOutputFile();
  TOutputFile(TOutputFile&& other) noexcept;
  TOutputFile& operator=(TOutputFile&& other) noexcept;
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Creates or truncates the file. Throws EFileError.
  static TOutputFile Create(const std::filesystem::path& path);
  // Creates the file at the relative path inside the folder, making missing folders on the way;
  // no symbolic link is followed below the folder, and the relative path must consist of plain
  // names (no root, "." or ".."). Throws EFileError.
  static TOutputFile CreateBelow(const std::filesystem::path& folder, const std::filesystem::path& relative);
  // Writes a new file beside the target that Commit puts in its place; until then the target
  // stays as it was, and a write killed midway leaves no file that outlives the next replacing
  // of the target. A symbolic link is followed (the link stays); the old file's mode, owner and
  // group are kept where the user may set them. Throws EFileError: ReadOnly when the target
  // exists without write permission.
  static TOutputFile CreateReplacing(const std::filesystem::path& target);

  // Appends the bytes; after a failure the file ends where it did before the call, so the
  // same bytes can be written again. Throws EFileError (WriteFailed).
  void Write(const uint8_t* data, size_t size);
  // Overwrites bytes already written, without moving the end. Throws EFileError (WriteFailed).
  void WriteAt(uint64_t offset, const uint8_t* data, size_t size);
  uint64_t Position() const { return m_position; }
  // Gives the file this last-write time; call it after the last write. Throws EFileError.
  void SetLastWriteTime(std::chrono::system_clock::time_point time);
  // Flushes and closes the file (and puts a replacing file in its target's place). Throws
  // EFileError and removes the file when that fails.
  void Commit();

 private:
  void Discard() noexcept;
  void RemoveProvisional() noexcept;
  void PutInTargetsPlace();

  int m_fd = -1;
  int m_folderFd = -1;  // the folder that holds m_name (and the replaced file); -1 when m_name is a whole path
  std::filesystem::path m_name;  // the file as created: empty for an unnamed replacing file
  std::filesystem::path m_target;  // the path reported in errors
  std::filesystem::path m_replaced;  // the name in m_folderFd that Commit replaces (links followed)
  bool m_replacing = false;
  uint64_t m_position = 0;
};

// Whether replacing files are written without a name until complete, where the file system
// allows it; tests turn it off to take the named way of other file systems.
void AllowUnnamedReplacingFiles(bool allow);

}  // namespace platform
