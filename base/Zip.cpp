/*
 * Writes zip archives and reads them back, within the limits of the format without ZIP64. On the
 * writing side, ZipFolder drives a TZipFile through Open, AddBytes or AddFile, and Close; each
 * entry's bytes are pulled from a TZipSource, while its directory record gathers in memory until
 * Close writes the directory. The first failure sticks, so later adds are refused and Close drops
 * the archive. On the reading side, TUnpackedZip lists the directory once at construction, and
 * lookups then search that sorted list. Unpack pushes an entry's bytes into a TZipSink and checks
 * them last, so its callers keep the output only when it returns true.
 */
#include "base/Zip.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <ctime>
#include <cstring>
#include <new>
#include <zlib.h>

#include "base/FileMessage.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

using platform::ReadU16LE;
using platform::ReadU32LE;
using platform::WriteU16LE;
using platform::WriteU32LE;

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralRecordSignature = 0x02014B50;
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr int kLocalHeaderSize = 30;
constexpr int kCentralRecordSize = 46;
constexpr int kEndRecordSize = 22;
constexpr uint16_t kVersion = 20;
constexpr uint16_t kFlagEncrypted = 0x0001;
// Goes with the level 9 that TZStream gives deflateInit2; stored entries do not carry it.
constexpr uint16_t kFlagMaximumCompression = 0x0002;
constexpr uint16_t kFlagUtf8Name = 0x0800;
constexpr size_t kChunkSize = 16384;
constexpr size_t kInflateChunkSize = 65536;
// Without ZIP64, sizes, offsets and counts beyond these cannot be recorded.
constexpr uint64_t kMaxZip32 = 0xFFFFFFFF;
// The end record holds the entry count in 16 bits.
constexpr int32_t kMaxEntries = 0xFFFF;

bool HasNonAscii(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 127; });
}

// Names that would not stay inside the folder they are extracted to, or cannot be files at all.
bool IsSafeEntryName(std::u16string_view name) {
  // A leading slash would make the path absolute, and joining it to a folder would drop the
  // folder.
  if (name.empty() || name.front() == u'/') return false;
  // Refuses drive forms such as "C:x", and with them any other name whose second character is a
  // colon.
  if (name.size() >= 2 && name[1] == u':') return false;
  size_t start = 0;
  for (;;) {
    // For the last segment find returns npos, which min turns into the end of the name.
    const size_t end = std::min(name.find(u'/', start), name.size());
    const std::u16string_view segment = name.substr(start, end - start);
    // An empty segment comes from "a//b" or a trailing slash; ".." could climb out of the folder.
    if (segment.empty() || segment == u"." || segment == u"..") return false;
    if (segment.find(u'\0') != std::u16string_view::npos) return false;
    if (end == name.size()) return true;
    start = end + 1;
  }
}

// Names are found regardless of ASCII case, as package part names are.
char16_t FoldAsciiCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// List sorts by this order and Find searches by it, so both must keep using the same comparison.
bool NameLess(std::u16string_view a, std::u16string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return FoldAsciiCase(x) < FoldAsciiCase(y); });
}

bool NameEqual(std::u16string_view a, std::u16string_view b) { return !NameLess(a, b) && !NameLess(b, a); }

// A zip write that cannot be recorded without ZIP64.
[[noreturn]] void ThrowTooLarge(const std::filesystem::path& archivePath) {
  // The kind and the archive's path are what AddEntry looks at to report this as a write error
  // rather than a read error.
  throw platform::EFileError(platform::TFileErrorKind::WriteFailed, archivePath, EFBIG);
}

}  // namespace

// Start with 0 and pass each result back in to continue over the next block. The data goes to zlib
// in pieces of at most 1 GiB because its length type may be 32 bits wide: 2.5 GiB takes three
// calls. A size of 0 returns crc unchanged.
uint32_t UpdateCrc32(uint32_t crc, const uint8_t* data, size_t size) {
  while (size > 0) {
    const auto n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    crc = static_cast<uint32_t>(::crc32(crc, data, n));
    data += n;
    size -= n;
  }
  return crc;
}

void TZipPendingFiles::Put(const std::filesystem::path& path, std::string data) {
  // Normalising here and in Take lets "a/./b.xml" and "a/b.xml" meet as one key. A second Put for
  // a path replaces the first.
  m_files.insert_or_assign(path.lexically_normal(), std::move(data));
}

std::optional<std::string> TZipPendingFiles::Take(const std::filesystem::path& path) {
  const auto it = m_files.find(path.lexically_normal());
  if (it == m_files.end()) return std::nullopt;
  std::string data = std::move(it->second);
  // The data is handed out once; a later Take of the same path gives nullopt, and AddFile then
  // reads the file on disk.
  m_files.erase(it);
  return data;
}

// Where an entry's bytes come from.
class TZipSource {
 public:
  virtual ~TZipSource() = default;
  // Fills up to size bytes; 0 at the end.
  virtual size_t Read(uint8_t* data, size_t size) = 0;
};

namespace {

class TFileSource : public TZipSource {
 public:
  explicit TFileSource(platform::TInputFile file) : m_file(std::move(file)) {}
  size_t Read(uint8_t* data, size_t size) override { return m_file.Read(data, size); }

 private:
  platform::TInputFile m_file;
};

class TBytesSource : public TZipSource {
 public:
  // Only a view is kept, so the caller's bytes must outlive the source.
  explicit TBytesSource(std::string_view bytes) : m_bytes(bytes) {}
  size_t Read(uint8_t* data, size_t size) override {
    const size_t n = std::min(size, m_bytes.size());
    std::memcpy(data, m_bytes.data(), n);
    m_bytes.remove_prefix(n);
    return n;
  }

 private:
  std::string_view m_bytes;
};

// Frees a deflate or inflate stream however the entry ends.
class TZStream {
 public:
  enum class TKind { Deflate, Inflate };
  // The negative window size selects raw deflate data without zlib's own header and checksum,
  // which is how zip entries hold it. If initialisation fails the constructor throws, so the
  // destructor never ends a stream that was not set up.
  explicit TZStream(TKind kind) : m_kind(kind) {
    const int result = kind == TKind::Deflate
                           ? ::deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY)
                           : ::inflateInit2(&stream, -MAX_WBITS);
    if (result != Z_OK) throw std::bad_alloc();
  }
  ~TZStream() {
    if (m_kind == TKind::Deflate)
      ::deflateEnd(&stream);
    else
      ::inflateEnd(&stream);
  }
  TZStream(const TZStream&) = delete;
  TZStream& operator=(const TZStream&) = delete;

  z_stream stream{};

 private:
  TKind m_kind;
};

}  // namespace

TZipFile::TZipFile() = default;
TZipFile::~TZipFile() = default;

void TZipFile::Fail(const char* message, const std::filesystem::path& path) {
  // Only the first failure sets the message; what fails afterwards is usually a consequence of it.
  if (!m_failed) m_message = FormatFileMessage(message, path);
  m_failed = true;
}

// Clears everything left from an earlier archive, so one object can write several in turn. The
// pending files are not touched, which lets ZipFolder set them before opening.
bool TZipFile::Open(const std::filesystem::path& archivePath) {
  m_stream.reset();
  m_archivePath = archivePath;
  m_names.clear();
  m_centralDirectory.Clear();
  m_entryCount = 0;
  m_failed = false;
  m_message.clear();
  try {
    m_stream = platform::TOutputFile::CreateReplacing(archivePath);
  } catch (const platform::EFileError&) {
    Fail(kMsgCannotCreateFile, archivePath);
    return false;
  }
  return true;
}

bool TZipFile::AddFile(const std::filesystem::path& source, std::u16string_view entryName, TZipMethod method) {
  if (!m_stream || m_failed) return false;
  // Pending data must be looked for before the disk: SaveXmlTree with InMemory leaves an empty
  // file at that path, and that file would otherwise be zipped in place of the text.
  if (m_pending) {
    if (std::optional<std::string> pending = m_pending->Take(source)) {
      TBytesSource bytes(*pending);
      // Data from memory has no file time, so the entry is stamped with the current time.
      return AddEntry(bytes, entryName, method, platform::DosStampOfTime(std::time(nullptr)));
    }
  }
  // Opened inside its own try block, so that a source that cannot be opened gets a different
  // message from one that fails while being read.
  std::optional<TFileSource> file;
  platform::TDosFileStamp stamp;
  try {
    platform::TInputFile input = platform::TInputFile::Open(source, platform::TFileShare::ReadWrite);
    // Taken before the file is moved into the source.
    stamp = input.DosStamp();
    file.emplace(std::move(input));
  } catch (const platform::EFileError&) {
    Fail(kMsgCannotOpenFile, source);
    return false;
  }
  return AddEntry(*file, entryName, method, stamp);
}

bool TZipFile::AddBytes(std::string_view bytes, std::u16string_view entryName, TZipMethod method) {
  if (!m_stream || m_failed) return false;
  TBytesSource source(bytes);
  return AddEntry(source, entryName, method, platform::DosStampOfTime(std::time(nullptr)));
}

// Numbers a name that is already used, starting at 2 and putting the number before the extension:
// a second "a/b.txt" becomes "a/b (2).txt", a third "a/b (3).txt".
std::u16string TZipFile::UniqueName(std::u16string_view entryName) const {
  std::u16string name(entryName);
  if (!m_names.contains(name)) return name;
  const size_t segment = name.rfind(u'/') == std::u16string::npos ? 0 : name.rfind(u'/') + 1;
  size_t dot = name.rfind(u'.');
  // A dot in a folder name does not start an extension: a second "v1.2/readme" becomes
  // "v1.2/readme (2)", not "v1 (2).2/readme".
  if (dot == std::u16string::npos || dot < segment) dot = name.size();
  const std::u16string base = name.substr(0, dot);
  const std::u16string extension = name.substr(dot);
  for (int n = 2;; ++n) {
    std::u16string candidate = base + u" (" + platform::Utf8ToUtf16(std::to_string(n)) + u")" + extension;
    if (!m_names.contains(candidate)) return candidate;
  }
}

bool TZipFile::AddEntry(TZipSource& source, std::u16string_view entryName, TZipMethod method,
                        const platform::TDosFileStamp& stamp) {
  const std::u16string name = UniqueName(entryName);
  const bool utf8 = HasNonAscii(name);
  // Code page 437 agrees with ASCII below 128, so a name without other characters is its bytes.
  const std::string encodedName = utf8 ? platform::Utf16ToUtf8(name) : std::string(name.begin(), name.end());
  try {
    // Both the entry count and the name length are 16-bit fields. The length is that of the
    // encoded name, which in UTF-8 can exceed the number of UTF-16 units.
    if (m_entryCount >= kMaxEntries || encodedName.size() > 0xFFFF) ThrowTooLarge(m_archivePath);
    WriteEntry(source, encodedName, utf8, method, stamp);
  } catch (const platform::EFileError& e) {
    // A write failure on the archive itself is told apart from trouble with the source, which is
    // reported under the path the exception carries.
    if (e.Kind() == platform::TFileErrorKind::WriteFailed && e.Path() == m_archivePath)
      Fail(kMsgErrorWritingFile, m_archivePath);
    else
      Fail(kMsgErrorReadingFile, e.Path());
    return false;
  } catch (const std::bad_alloc&) {
    Fail(kMsgErrorWritingFile, m_archivePath);
    return false;
  }
  // Recorded only once the entry is complete. After a failure a partial entry may stand in the
  // stream, but m_failed then blocks further adds and makes Close discard the archive.
  m_names.insert(name);
  return true;
}

// Writes the local header with its checksum and sizes still zero, streams the data while counting
// it, then goes back to fill those fields in. This way a source is read once and its size need not
// be known beforehand. The central record is built last from the same values.
void TZipFile::WriteEntry(TZipSource& source, const std::string& name, bool utf8, TZipMethod method,
                          const platform::TDosFileStamp& stamp) {
  platform::TOutputFile& out = *m_stream;
  // The start of this entry, needed twice later: to patch the local header and as the offset in
  // the central record.
  const uint64_t offset = out.Position();
  if (offset > kMaxZip32) ThrowTooLarge(m_archivePath);
  const bool deflated = method == TZipMethod::Deflated;
  const uint16_t flags = static_cast<uint16_t>((utf8 ? kFlagUtf8Name : 0) | (deflated ? kFlagMaximumCompression : 0));
  const auto nameLength = static_cast<uint16_t>(name.size());

  // Zero-filled, so the checksum and sizes at bytes 14 to 25 and the extra field length at 28 are
  // 0 for now.
  std::vector<uint8_t> header(kLocalHeaderSize + name.size(), 0);
  uint8_t* h = header.data();
  WriteU32LE(h, kLocalHeaderSignature);
  WriteU16LE(h + 4, kVersion);
  WriteU16LE(h + 6, flags);
  WriteU16LE(h + 8, static_cast<uint16_t>(method));
  WriteU16LE(h + 10, stamp.time);
  WriteU16LE(h + 12, stamp.date);
  WriteU16LE(h + 26, nameLength);
  std::memcpy(h + kLocalHeaderSize, name.data(), name.size());
  out.Write(header.data(), header.size());

  uint32_t crc = 0;
  uint64_t compressedSize = 0;
  uint64_t uncompressedSize = 0;
  // The read buffer is a member, so its memory is reused from entry to entry.
  std::vector<uint8_t>& input = m_chunk;
  input.resize(kChunkSize);
  if (!deflated) {
    while (const size_t n = source.Read(input.data(), input.size())) {
      crc = UpdateCrc32(crc, input.data(), n);
      out.Write(input.data(), n);
      uncompressedSize += n;
    }
    compressedSize = uncompressedSize;
  } else {
    TZStream z(TZStream::TKind::Deflate);
    std::vector<uint8_t> output(kChunkSize);
    int flush = Z_NO_FLUSH;
    // The end of the source shows only as a read of 0 bytes, and that pass calls deflate with
    // Z_FINISH. An empty source therefore finishes in its first pass and still yields a valid,
    // short deflate stream.
    do {
      const size_t n = source.Read(input.data(), input.size());
      crc = UpdateCrc32(crc, input.data(), n);
      uncompressedSize += n;
      z.stream.next_in = input.data();
      z.stream.avail_in = static_cast<uInt>(n);
      flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
      do {
        z.stream.next_out = output.data();
        z.stream.avail_out = static_cast<uInt>(output.size());
        const int result = ::deflate(&z.stream, flush);
        // Z_BUF_ERROR is let through on purpose: it only says that no progress was possible, as
        // when the previous call filled the output exactly and nothing was left.
        if (result == Z_STREAM_ERROR) throw std::bad_alloc();
        const size_t produced = output.size() - z.stream.avail_out;
        out.Write(output.data(), produced);
        compressedSize += produced;
      } while (z.stream.avail_out == 0);
    } while (flush != Z_FINISH);
  }
  // The sizes are known only now, and they must be checked before the casts below cut them to 32
  // bits.
  if (uncompressedSize > kMaxZip32 || compressedSize > kMaxZip32) ThrowTooLarge(m_archivePath);

  uint8_t sizes[12];
  WriteU32LE(sizes, crc);
  WriteU32LE(sizes + 4, static_cast<uint32_t>(compressedSize));
  WriteU32LE(sizes + 8, static_cast<uint32_t>(uncompressedSize));
  // Checksum, compressed size and uncompressed size lie side by side at byte 14 of the local
  // header, so one write of 12 bytes fills them.
  out.WriteAt(offset + 14, sizes, sizeof sizes);

  uint8_t* c = m_centralDirectory.Extend(static_cast<int32_t>(kCentralRecordSize + name.size()));
  // The fields not set below, such as the extra and comment lengths, have to be zero.
  std::memset(c, 0, kCentralRecordSize);
  WriteU32LE(c, kCentralRecordSignature);
  WriteU16LE(c + 4, kVersion);
  WriteU16LE(c + 6, kVersion);
  WriteU16LE(c + 8, flags);
  WriteU16LE(c + 10, static_cast<uint16_t>(method));
  WriteU16LE(c + 12, stamp.time);
  WriteU16LE(c + 14, stamp.date);
  // The same three fields in the same order, here at byte 16.
  std::memcpy(c + 16, sizes, sizeof sizes);
  WriteU16LE(c + 28, nameLength);
  WriteU32LE(c + 38, stamp.attributes);
  WriteU32LE(c + 42, static_cast<uint32_t>(offset));
  std::memcpy(c + kCentralRecordSize, name.data(), name.size());
  // Counted only after the record is in the directory, so the end record's count matches what the
  // directory holds.
  ++m_entryCount;
}

// The archive becomes final only through Commit; on each other path the stream is reset without
// it. A second call returns false, since the stream is gone.
bool TZipFile::Close() {
  if (!m_stream) return false;
  if (m_failed) {
    m_stream.reset();  // removes the unfinished archive
    return false;
  }
  try {
    platform::TOutputFile& out = *m_stream;
    // The directory begins right where the last entry's data ended.
    const uint64_t directoryOffset = out.Position();
    const auto directorySize = static_cast<uint64_t>(m_centralDirectory.Length());
    if (directoryOffset > kMaxZip32 || directoryOffset + directorySize > kMaxZip32) ThrowTooLarge(m_archivePath);
    out.Write(m_centralDirectory.Data(), m_centralDirectory.Length());
    uint8_t end[kEndRecordSize] = {};
    WriteU32LE(end, kEndRecordSignature);
    // The two counts are the entries on this disk and in total, which are equal for an archive in
    // one piece. AddEntry has kept the count within 16 bits.
    WriteU16LE(end + 8, static_cast<uint16_t>(m_entryCount));
    WriteU16LE(end + 10, static_cast<uint16_t>(m_entryCount));
    WriteU32LE(end + 12, static_cast<uint32_t>(directorySize));
    WriteU32LE(end + 16, static_cast<uint32_t>(directoryOffset));
    out.Write(end, sizeof end);
    out.Commit();
  } catch (const platform::EFileError&) {
    Fail(kMsgErrorWritingFile, m_archivePath);
  }
  m_stream.reset();
  m_centralDirectory.Clear();
  return !m_failed;
}

namespace {

// Goes by the extension alone, in any case. These formats are compressed already, so deflating
// them again would cost time and gain little.
bool IsStoredPicture(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // The parameter is unsigned because tolower is undefined for negative values other than EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

}  // namespace

void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archivePath, TZipFolderOptions& options) {
  // The files are gathered before the archive is created, so a new archive placed inside the
  // folder does not pick itself up.
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // Links are left out, so nothing from outside the folder gets in through them.
    if (it->is_regular_file(error) && !it->is_symlink(error)) files.push_back(it->path());
  }
  // An error also ends the loop above, and zipping the partial list would silently lose files.
  if (error) throw EFileMessage(kMsgErrorReadingFile, folder);
  // Directory iteration has no defined order; sorting makes the entry order the same for the same
  // files.
  std::sort(files.begin(), files.end());

  TZipFile zip;
  zip.SetPendingFiles(&options.pendingFiles);
  if (!zip.Open(archivePath)) throw EFileMessage(zip.Message());
  // EPUB and ODF readers find the package type at a fixed offset: first entry, stored, no extra.
  if (!options.mimeType.empty() && !zip.AddBytes(options.mimeType, u"mimetype", TZipMethod::Stored))
    throw EFileMessage(zip.Message());
  for (const std::filesystem::path& file : files) {
    // A substitute supplies only the content. The entry's name and its method still come from the
    // file in the folder, and a pending text is looked up under the substitute's path.
    const auto substitute = options.fileSubstitutes.find(file);
    const std::filesystem::path& source = substitute == options.fileSubstitutes.end() ? file : substitute->second;
    const TZipMethod method = options.storePictures && IsStoredPicture(file) ? TZipMethod::Stored : TZipMethod::Deflated;
    // Entry names are relative with forward slashes: for the folder "out", "out/word/document.xml"
    // is stored as "word/document.xml".
    if (!zip.AddFile(source, file.lexically_relative(folder).generic_u16string(), method)) {
      (void)zip.Close();
      throw EFileMessage(zip.Message());
    }
  }
  if (!zip.Close()) throw EFileMessage(zip.Message());
}

// Where extracted bytes go.
class TZipSink {
 public:
  virtual ~TZipSink() = default;
  virtual void Write(const uint8_t* data, size_t size) = 0;
};

namespace {

class TFileSink : public TZipSink {
 public:
  explicit TFileSink(platform::TOutputFile& file) : m_file(file) {}
  void Write(const uint8_t* data, size_t size) override { m_file.Write(data, size); }

 private:
  platform::TOutputFile& m_file;
};

class TStringSink : public TZipSink {
 public:
  explicit TStringSink(std::string& bytes) : m_bytes(bytes) {}
  void Write(const uint8_t* data, size_t size) override { m_bytes.append(reinterpret_cast<const char*>(data), size); }

 private:
  std::string& m_bytes;
};

}  // namespace

TUnpackedZip::TUnpackedZip(int fd, std::u16string_view prefix, const TZipLimits& limits)
    : m_prefix(prefix), m_limits(limits) {
  // When the file cannot be mapped nothing is listed, and lookups answer NotListed.
  if (!m_mapping.Map(fd)) return;
  m_data = m_mapping.Data();
  m_size = m_mapping.Size();
  List();
}

// The bytes are not copied: the entries point into them, so they must stay in place as long as
// this object is used.
TUnpackedZip::TUnpackedZip(const uint8_t* data, size_t size, std::u16string_view prefix, const TZipLimits& limits)
    : m_data(data), m_size(size), m_prefix(prefix), m_limits(limits) {
  List();
}

void TUnpackedZip::List() {
  // An archive has to begin with an entry. One with data in front, or an empty one that is just an
  // end record, lists nothing.
  if (m_size < kEndRecordSize || ReadU32LE(m_data) != kLocalHeaderSignature) return;
  // The end record is the last thing in the file but for the comment whose length it states.
  const uint64_t size = m_size;
  // The comment is at most 0xFFFF bytes, which bounds the backward search. In a file of 100000
  // bytes it runs from 99978 down to 34443.
  const uint64_t lowest = size >= kEndRecordSize + 0xFFFFu ? size - kEndRecordSize - 0xFFFFu : 0;
  uint64_t endRecord = size - kEndRecordSize;
  for (;; --endRecord) {
    const uint8_t* e = m_data + endRecord;
    // The stated comment length must reach exactly to the end of the file, which weeds out chance
    // signature bytes inside a comment.
    if (ReadU32LE(e) == kEndRecordSignature && endRecord + kEndRecordSize + ReadU16LE(e + 20) == size) break;
    if (endRecord == lowest) return;
  }
  const uint16_t total = ReadU16LE(m_data + endRecord + 10);
  // Positions are kept in 64 bits, so adding 32-bit offsets and 16-bit lengths from the file
  // cannot wrap around before they are compared with the size.
  uint64_t p = ReadU32LE(m_data + endRecord + 16);

  uint16_t records = 0;
  for (; records < total; ++records) {
    if (p + kCentralRecordSize > size) break;
    const uint8_t* record = m_data + p;
    if (ReadU32LE(record) != kCentralRecordSignature) break;
    const uint16_t flags = ReadU16LE(record + 8);
    const uint16_t method = ReadU16LE(record + 10);
    // Only stored (0) and deflated (8) entries can be unpacked. Any other record ends the listing,
    // but the entries found before it stay usable.
    if ((flags & kFlagEncrypted) != 0 || (method != 0 && method != 8)) break;
    const uint64_t next = p + kCentralRecordSize + ReadU16LE(record + 28) + ReadU16LE(record + 30) + ReadU16LE(record + 32);
    const uint64_t local = ReadU32LE(record + 42);
    if (next > size || local + kLocalHeaderSize > size) break;
    const uint8_t* localHeader = m_data + local;
    if (ReadU32LE(localHeader) != kLocalHeaderSignature) break;
    const uint16_t nameLength = ReadU16LE(localHeader + 26);
    // The extra field's length is read from the local header because it may differ from the one in
    // the central record.
    const uint64_t data = local + kLocalHeaderSize + nameLength + ReadU16LE(localHeader + 28);
    // The sizes come from the central record; a local header may hold zeros when its writer put
    // them after the data.
    const uint32_t compressedSize = ReadU32LE(record + 20);
    // The first test guarantees that the subtraction in the second cannot go below zero.
    if (data > size || compressedSize > size - data) break;
    // The name stands in both records; names that differ are damage.
    const std::string_view rawName(reinterpret_cast<const char*>(localHeader + kLocalHeaderSize), nameLength);
    if (rawName != std::string_view(reinterpret_cast<const char*>(record + kCentralRecordSize), ReadU16LE(record + 28))) break;
    // Moved on before the skip below, so that an entry left out still leads to the next record.
    p = next;

    const bool ascii = std::all_of(rawName.begin(), rawName.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    std::u16string name = ascii ? std::u16string(rawName.begin(), rawName.end())
                          : (flags & kFlagUtf8Name) != 0 ? platform::Utf8ToUtf16(rawName)
                                                         : platform::DecodeCodePage(rawName, platform::kCodePageOem);
    // Done before the name check, so that "..\a" is seen as "../a" and refused.
    std::replace(name.begin(), name.end(), u'\\', u'/');
    const uint32_t uncompressedSize = ReadU32LE(record + 24);
    // Folders, empty files and refused names are passed over but still counted as read, so they do
    // not make the archive damaged.
    if (name.empty() || name.back() == u'/' || uncompressedSize == 0 || !IsSafeEntryName(name)) continue;
    TEntry entry;
    entry.name = std::move(name);
    entry.data = m_data + data;
    entry.compressedSize = compressedSize;
    entry.uncompressedSize = uncompressedSize;
    entry.crc = ReadU32LE(record + 16);
    entry.deflated = method == 8;
    m_entries.push_back(std::move(entry));
  }
  // Every early end above is damage.
  m_damaged = records < total;
  // The first of two entries with one name (or names differing in case) is the one found.
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const TEntry& a, const TEntry& b) { return NameLess(a.name, b.name); });
  // unique drops only neighbours, so it relies on the sort having brought equal names together.
  m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                              [](const TEntry& a, const TEntry& b) { return NameEqual(a.name, b.name); }),
                  m_entries.end());
}

std::vector<std::u16string> TUnpackedZip::Names() const {
  std::vector<std::u16string> names;
  names.reserve(m_entries.size());
  // The prefix goes in front because Find expects it there; the names can be passed straight back
  // to the other methods.
  for (const TEntry& entry : m_entries) names.push_back(m_prefix + entry.name);
  return names;
}

std::optional<size_t> TUnpackedZip::Find(std::u16string_view name) const {
  // The prefix must match exactly, case included; only the rest of the name is compared without
  // regard to ASCII case.
  if (!name.starts_with(m_prefix)) return std::nullopt;
  name.remove_prefix(m_prefix.size());
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                                   [](const TEntry& entry, std::u16string_view key) { return NameLess(entry.name, key); });
  if (it == m_entries.end() || !NameEqual(it->name, name)) return std::nullopt;
  return static_cast<size_t>(it - m_entries.begin());
}

bool TUnpackedZip::Contains(std::u16string_view name) const { return Find(name).has_value(); }

// The limits are tested against the stated size before any output. Bytes reach the sink before the
// checksum is known, so after false the caller must discard them: ExtractEntry leaves its file
// uncommitted and ReadEntry clears its string.
bool TUnpackedZip::Unpack(const TEntry& entry, TZipSink& sink) {
  if (entry.uncompressedSize > m_limits.maxEntrySize) return false;
  if (m_totalExtracted + entry.uncompressedSize > m_limits.maxTotalSize) return false;
  uint32_t crc = 0;
  uint64_t produced = 0;
  if (!entry.deflated) {
    // A stored entry is its own output, so two different sizes contradict each other.
    if (entry.compressedSize != entry.uncompressedSize) return false;
    crc = UpdateCrc32(0, entry.data, entry.compressedSize);
    sink.Write(entry.data, entry.compressedSize);
    produced = entry.compressedSize;
  } else {
    // Inflated in chunks and counted, so a false size cannot make the output grow unchecked.
    TZStream z(TZStream::TKind::Inflate);
    // zlib declares the pointer without const, but inflate only reads through it.
    z.stream.next_in = const_cast<Bytef*>(entry.data);
    z.stream.avail_in = entry.compressedSize;
    // No larger than the entry (and one byte to catch a longer stream): parts of a document
    // are mostly small, and zeroing a whole chunk for each cost more than inflating them.
    std::vector<uint8_t> output(std::min<uint64_t>(kInflateChunkSize, uint64_t{entry.uncompressedSize} + 1));
    int result = Z_OK;
    // An entry of 70000 bytes takes at least two passes, 65536 and then 4464 bytes. An entry
    // stated as 10 bytes gets a buffer of 11, so a longer stream shows itself by filling the
    // eleventh.
    while (result != Z_STREAM_END) {
      z.stream.next_out = output.data();
      z.stream.avail_out = static_cast<uInt>(output.size());
      result = ::inflate(&z.stream, Z_NO_FLUSH);
      // Input that runs out before the stream's end comes back as Z_BUF_ERROR and fails here.
      if (result != Z_OK && result != Z_STREAM_END) return false;
      const size_t n = output.size() - z.stream.avail_out;
      // Without output or an end there is no progress, and the loop could go on forever.
      if (n == 0 && result != Z_STREAM_END) return false;
      produced += n;
      // Tested before the write, so the sink never receives more than the stated size.
      if (produced > entry.uncompressedSize) return false;
      crc = UpdateCrc32(crc, output.data(), n);
      sink.Write(output.data(), n);
    }
  }
  if (produced != entry.uncompressedSize || crc != entry.crc) return false;
  // Only successful unpacking counts towards the total, but an entry read twice counts twice.
  m_totalExtracted += produced;
  return true;
}

TZipExtractResult TUnpackedZip::ExtractEntry(std::u16string_view name, const std::optional<std::filesystem::path>& target) {
  const std::optional<size_t> index = Find(name);
  if (!index) return TZipExtractResult::NotListed;
  TEntry* entry = &m_entries[*index];
  // The flag covers only the default place under the prefix; a call with a target unpacks afresh
  // each time.
  if (!target && entry->extracted) return TZipExtractResult::Extracted;
  const std::filesystem::path listed(m_prefix + entry->name);
  try {
    platform::TOutputFile file;
    if (target) {
      std::error_code ignored;  // a folder that cannot be made fails the creation below
      if (target->has_parent_path()) std::filesystem::create_directories(target->parent_path(), ignored);
      file = platform::TOutputFile::Create(*target);
    } else {
      // The prefix names the folder (and perhaps the start of a file name) the entries go to.
      const std::filesystem::path prefix(m_prefix);
      const std::filesystem::path folder = prefix.has_parent_path() ? prefix.parent_path() : std::filesystem::path(".");
      std::filesystem::create_directories(folder);
      // With the prefix "tmp/doc_" the folder is "tmp" and the entry "word/a.xml" goes to
      // "tmp/doc_word/a.xml". With "tmp/x/" the file name part is empty and the entry keeps its
      // own name below "tmp/x".
      file = platform::TOutputFile::CreateBelow(folder, std::filesystem::path(prefix.filename().u16string() + entry->name));
    }
    TFileSink sink(file);
    // Caught just below, so bad data and file errors end in the same Failed result and message.
    if (!Unpack(*entry, sink)) throw platform::EFileError(platform::TFileErrorKind::ReadFailed, listed, EILSEQ);
    // Reached only after size and checksum have matched.
    file.Commit();
  } catch (const std::exception&) {
    m_message = FormatFileMessage(kMsgErrorReadingFile, target ? *target : listed);
    return TZipExtractResult::Failed;
  }
  if (!target) entry->extracted = true;
  return TZipExtractResult::Extracted;
}

// Leaves bytes empty unless the result is Extracted. It neither looks at nor sets the extracted
// flag, so each call unpacks again and uses up more of the total limit.
TZipExtractResult TUnpackedZip::ReadEntry(std::u16string_view name, std::string& bytes) {
  bytes.clear();
  const std::optional<size_t> index = Find(name);
  if (!index) return TZipExtractResult::NotListed;
  const TEntry& entry = m_entries[*index];
  // The stated size is only a hint: it is trusted as far as the limit allows.
  if (entry.uncompressedSize <= m_limits.maxEntrySize) bytes.reserve(entry.uncompressedSize);
  TStringSink sink(bytes);
  bool unpacked = false;
  try {
    unpacked = Unpack(entry, sink);
  } catch (const std::exception&) {
    unpacked = false;
  }
  if (!unpacked) {
    // Part of the entry may have been appended before the failure showed.
    bytes.clear();
    m_message = FormatFileMessage(kMsgErrorReadingFile, std::filesystem::path(m_prefix + entry.name));
    return TZipExtractResult::Failed;
  }
  return TZipExtractResult::Extracted;
}
