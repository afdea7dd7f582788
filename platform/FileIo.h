#pragma once
// Whole-file reads and writes with the error classes callers report to the user.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

enum class TFileErrorKind { NotFound, AccessDenied, SharingViolation, ReadFailed, WriteFailed, Other };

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

// Reads the whole file while others are kept from writing it (shared advisory lock).
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path);

// Writes the bytes to a new file beside the target and renames it over the target only after
// everything was written and flushed, so a failure leaves the old file as it was.
void WriteFileAtomically(const std::filesystem::path& path, const uint8_t* data, size_t size);

}  // namespace platform
