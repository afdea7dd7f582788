#pragma once
// A document's open file. Windows keeps others from writing a file that a document holds; here
// an advisory lock stands in for that: a read-write handle holds an exclusive lock and a
// read-only one a shared lock, so two documents on one file, or a reader and a writer, exclude
// each other, while plain reads by other programs still work.

#include <cstdint>
#include <filesystem>

#include "platform/FileIo.h"

namespace platform {

enum class TFileAccess { Read, ReadWrite };

class TFileHandle {
 public:
  TFileHandle() = default;
  ~TFileHandle();
  TFileHandle(TFileHandle&& other) noexcept;
  TFileHandle& operator=(TFileHandle&& other) noexcept;
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  // Opens an existing file, others allowed to read it only. Throws EFileError: SharingViolation
  // when another handle holds a conflicting lock, AccessDenied when the system refuses the access
  // (EACCES, EPERM, EROFS), NotFound, or Other (a folder among them).
  static TFileHandle Open(const std::filesystem::path& path, TFileAccess access);

  bool IsOpen() const { return m_fd >= 0; }
  void Close() noexcept;
  const std::filesystem::path& Path() const { return m_path; }
  TFileAccess Access() const { return m_access; }
  int Descriptor() const { return m_fd; }

  // The file's size in bytes. Throws EFileError (ReadFailed).
  uint64_t Size() const;
  // Reads up to size bytes at the current position; fewer only at the end. Throws EFileError (ReadFailed).
  size_t Read(uint8_t* data, size_t size);
  // Moves the position. Throws EFileError (ReadFailed).
  void Seek(uint64_t offset);

 private:
  int m_fd = -1;
  std::filesystem::path m_path;
  TFileAccess m_access = TFileAccess::Read;
};

}  // namespace platform
