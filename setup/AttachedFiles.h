#pragma once
// The payload: one zlib stream of entries (name length, UTF-8 name with "\" between folders, file
// time, size, data) inflated once into memory; the four queues of files to write, one per
// component; and the writing of one entry with its retry prompt.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TSetupLog;

// A payload that cannot be inflated or split, or that names a file outside its target.
class EPayloadDamaged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TAttachedFile {
  std::string name;          // as in the payload, "\" between folders
  std::filesystem::path relativePath;  // the same name as a relative path of plain names
  uint32_t size = 0;
  double time = 0;           // days since 1899-12-30, local time
  size_t dataOffset = 0;     // where the data begins in the inflated buffer
};

struct TFileToInstall {
  const TAttachedFile* entry = nullptr;
  std::filesystem::path targetPath;
  bool logged = false;
};

// How an existing file is treated when the entry is queued.
enum class TOverwriteMode : uint8_t {
  Keep = 0,            // an existing file stays
  WhenTimeDiffers = 1, // replaced unless its time equals the entry's (at two-second precision)
  Always = 2,
};

enum class TExtractResult { Written, Failed, Ignored };

constexpr int kComponentCount = 4;

class TAttachedFiles {
 public:
  // Inflates and splits the payload; throws EPayloadDamaged.
  explicit TAttachedFiles(std::span<const uint8_t> compressed);
  // Deletes this setup's temporary files.
  ~TAttachedFiles();
  TAttachedFiles(const TAttachedFiles&) = delete;
  TAttachedFiles& operator=(const TAttachedFiles&) = delete;

  const std::vector<TAttachedFile>& Entries() const { return m_entries; }
  std::span<const uint8_t> Data(const TAttachedFile& entry) const;
  // The last entry of that name (without regard to case); nullptr when none.
  const TAttachedFile* FindEntry(std::string_view name) const;

  // The bytes of the entries a size mask names (lines separated by "\r"; a line ending in "\"
  // names every entry below it), each rounded up to whole clusters.
  uint64_t ComponentSize(std::string_view mask, uint64_t clusterSize) const;

  void ClearQueues();
  // Every queued write flips to Always while set (a normal installation).
  void SetAlwaysOverwrite(bool always) { m_alwaysOverwrite = always; }
  // Targets below this folder are listed for the update log; none listed while empty.
  void SetPublicFolder(const std::filesystem::path& folder) { m_publicFolder = folder; }
  // Queues the entry of that name, or with a trailing "\" every entry below that folder, into the
  // target folder; false when nothing was queued.
  bool QueueFile(std::string_view name, const std::filesystem::path& targetFolder, TOverwriteMode mode, int component,
                 bool logged);
  // Queues the entry of that name to be written as the given file.
  bool QueueFileAs(std::string_view name, const std::filesystem::path& targetPath, TOverwriteMode mode, int component,
                   bool logged);
  const std::vector<TFileToInstall>& Queue(int component) const { return m_queues.at(component); }
  // The public files queued, "\t!" after those whose user copy must stay.
  const std::vector<std::string>& PublicFiles() const { return m_publicFiles; }

  // Writes the entry to the path, with its time; logs "File Copy: " on success. A failure in
  // silent mode fails at once; otherwise the user chooses Abort (Failed), Retry or Ignore.
  TExtractResult ExtractFile(const TAttachedFile& entry, const std::filesystem::path& targetPath, TSetupLog& log,
                             bool silent) const;

 private:
  void Split();
  void QueueEntry(const TAttachedFile& entry, const std::filesystem::path& targetPath, TOverwriteMode mode,
                  int component, bool logged);

  std::vector<uint8_t> m_data;
  std::vector<TAttachedFile> m_entries;
  std::vector<std::vector<TFileToInstall>> m_queues = std::vector<std::vector<TFileToInstall>>(kComponentCount);
  std::vector<std::string> m_publicFiles;
  std::filesystem::path m_publicFolder;
  bool m_alwaysOverwrite = false;
};

// Writes a payload's entries as one zlib stream (the build's payload tool and the tests).
struct TPayloadEntry {
  std::string name;
  double time = 0;
  std::vector<uint8_t> data;
};
std::vector<uint8_t> BuildPayload(const std::vector<TPayloadEntry>& entries);
