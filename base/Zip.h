#pragma once
// Zip archives, the container of DOCX, ODT and EPUB files: a streaming writer (stored or raw
// deflate at level 9, no data descriptors, no ZIP64, one disk) and a reader that maps an
// archive and extracts single entries on demand. Archives come from outside: every record,
// name and size is checked before use.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Memory.h"
#include "platform/FileIo.h"
#include "platform/MappedFile.h"

// The standard CRC-32 (reflected polynomial 0xEDB88320), pre- and post-inverted; start with 0.
uint32_t UpdateCrc32(uint32_t crc, const uint8_t* data, size_t size);

enum class TZipMethod : uint16_t { Stored = 0, Deflated = 8 };

class TZipSource;
class TZipSink;

// Entry data that exists only in memory so far (an XML part just written), taken by the writer
// in place of the file of that path; the file itself may be empty.
class TZipPendingFiles {
 public:
  void Put(const std::filesystem::path& path, std::string data);
  // The data put for exactly that path, removed from the set; none when there is none.
  std::optional<std::string> Take(const std::filesystem::path& path);
  bool Empty() const { return m_files.empty(); }

 private:
  std::map<std::filesystem::path, std::string> m_files;
};

// Writes one archive entry by entry. Any failed entry fails the archive: Close then removes it,
// and an archive that existed before stays as it was.
class TZipFile {
 public:
  TZipFile();
  ~TZipFile();
  TZipFile(const TZipFile&) = delete;
  TZipFile& operator=(const TZipFile&) = delete;

  // Starts a new archive at the path; false (with Message) when it cannot be created.
  [[nodiscard]] bool Open(const std::filesystem::path& archivePath);
  // Adds the file under the entry name ("/" separators); a name already written gets " (2)",
  // " (3)", ... before its extension. Pending data of exactly that path is used instead of the
  // file. False (with Message) when the file cannot be read or the archive written.
  [[nodiscard]] bool AddFile(const std::filesystem::path& source, std::u16string_view entryName,
                             TZipMethod method = TZipMethod::Deflated);
  // Adds bytes from memory as an entry dated now.
  [[nodiscard]] bool AddBytes(std::string_view bytes, std::u16string_view entryName, TZipMethod method);
  // Writes the central directory and the end record and puts the archive in place; false (and
  // no archive) when this or any entry failed.
  [[nodiscard]] bool Close();

  // Where AddFile looks for data that is still in memory; none by default.
  void SetPendingFiles(TZipPendingFiles* pending) { m_pending = pending; }
  // The user's message of the first failure; empty while nothing failed.
  const std::string& Message() const { return m_message; }
  int32_t EntryCount() const { return m_entryCount; }

 private:
  bool AddEntry(TZipSource& source, std::u16string_view entryName, TZipMethod method, const platform::TDosFileStamp& stamp);
  void WriteEntry(TZipSource& source, const std::string& name, bool utf8, TZipMethod method,
                  const platform::TDosFileStamp& stamp);
  std::u16string UniqueName(std::u16string_view entryName) const;
  void Fail(const char* message, const std::filesystem::path& path);

  std::filesystem::path m_archivePath;
  std::set<std::u16string> m_names;
  std::optional<platform::TOutputFile> m_stream;
  TMemory m_centralDirectory;
  int32_t m_entryCount = 0;
  bool m_failed = false;
  std::string m_message;
  TZipPendingFiles* m_pending = nullptr;
  std::vector<uint8_t> m_chunk;  // the data read for one step of an entry
};

// What ZipFolder does besides zipping the files as they are.
struct TZipFolderOptions {
  std::string mimeType;  // when not empty: the first entry, "mimetype", stored
  bool storePictures = false;  // store ".jpg", ".jpeg" and ".png" files without compressing
  // file path -> path whose bytes are zipped under the file's entry name
  std::map<std::filesystem::path, std::filesystem::path> fileSubstitutes;
  TZipPendingFiles pendingFiles;
};

// Zips every file below the folder, in sorted path order, under its path relative to the
// folder. Throws EFileMessage (and leaves no new archive) on failure.
void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archivePath, TZipFolderOptions& options);

// Limits on what extracting may produce; settings fill them.
struct TZipLimits {
  uint64_t maxEntrySize = uint64_t{512} << 20;
  uint64_t maxTotalSize = uint64_t{2} << 30;
};

enum class TZipExtractResult { NotListed, Extracted, Failed };

// The files of an archive, by name, for extraction one at a time.
class TUnpackedZip {
 public:
  // Maps the archive open for reading at the descriptor (which stays the caller's) and lists
  // its entries as prefix + entry name. A damaged archive lists what precedes the damage; a file
  // that is no archive lists nothing.
  TUnpackedZip(int fd, std::u16string_view prefix, const TZipLimits& limits = {});
  // The same over bytes that the caller keeps alive as long as this object.
  TUnpackedZip(const uint8_t* data, size_t size, std::u16string_view prefix, const TZipLimits& limits = {});
  TUnpackedZip(const TUnpackedZip&) = delete;
  TUnpackedZip& operator=(const TUnpackedZip&) = delete;

  // The listed names (prefix + entry name, "/" separators), sorted without regard to ASCII case,
  // in which names are also looked up.
  std::vector<std::u16string> Names() const;
  bool Contains(std::u16string_view name) const;
  // True when the central directory is damaged, or lists encrypted entries or unknown methods:
  // the names listed are only those before that point.
  bool Damaged() const { return m_damaged; }
  // Writes the entry to the target path, or without one to the listed name itself, created
  // inside the prefix folder without following links and written only once. Failed (nothing
  // left behind, Message set) when it cannot be written or its data is damaged or too large.
  [[nodiscard]] TZipExtractResult ExtractEntry(std::u16string_view name,
                                               const std::optional<std::filesystem::path>& target = std::nullopt);
  // Reads the entry into bytes, with the checks and limits of extracting it, and leaves no file.
  // Failed (Message set) when its data is damaged or too large.
  [[nodiscard]] TZipExtractResult ReadEntry(std::u16string_view name, std::string& bytes);
  // "Error reading file "%s"." of the last failed extraction; empty before any failure.
  const std::string& Message() const { return m_message; }

 private:
  struct TEntry {
    std::u16string name;  // the entry name without the prefix
    const uint8_t* data = nullptr;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint32_t crc = 0;
    bool deflated = false;
    bool extracted = false;
  };
  void List();
  // The index of the listed name in m_entries, or none.
  std::optional<size_t> Find(std::u16string_view name) const;
  bool Unpack(const TEntry& entry, TZipSink& sink);

  platform::TMappedFile m_mapping;
  const uint8_t* m_data = nullptr;
  size_t m_size = 0;
  std::u16string m_prefix;
  TZipLimits m_limits;
  uint64_t m_totalExtracted = 0;
  std::vector<TEntry> m_entries;  // sorted by name
  bool m_damaged = false;
  std::string m_message;
};
