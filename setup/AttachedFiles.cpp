/*
 * Unpacks a zlib-compressed payload in memory and puts its files on disk by way of per-component
 * queues. The constructor inflates everything, then Split cuts the bytes into entries that refer
 * to the shared buffer m_data by offset. QueueFile and QueueFileAs pick entries by name, and
 * QueueEntry decides whether the target needs writing at all. ExtractFile writes a single entry
 * and, unless silent, asks the user what to do on failure. BuildPayload is the reverse path and
 * must keep to the byte layout Split reads.
 */
#include "setup/AttachedFiles.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include "platform/FileIo.h"
#include "setup/InstUtils.h"
#include "setup/SetupLog.h"
#include "setup/SetupMessageBox.h"
#include "setup/SetupTexts.h"

namespace fs = std::filesystem;

namespace {

// Far beyond any real payload; a stream inflating to more is refused rather than exhausting memory.
constexpr size_t kMaxInflatedSize = size_t{1} << 31;

constexpr const char* kMsgCannotCreateFile =
    "Cannot create file \"%s\".\rAnother application might already be using this file.\r\rPlease make sure that "
    "the setup of Corvanta Word Zozavadiz is not blocked by your security software (firewall/antivirus) in any "
    "way.\rYou might want to temporarily disable your security software and try again.";

// Inflates into a buffer that starts at five times the input, at least 4096 bytes, and doubles
// when full: 1000 bytes of input start with 5000, then 10000.
std::vector<uint8_t> InflatePayload(std::span<const uint8_t> compressed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw EPayloadDamaged("cannot inflate the payload");
  std::vector<uint8_t> out(std::max<size_t>(compressed.size() * 5, 4096));
  stream.next_in = const_cast<uint8_t*>(compressed.data());
  stream.avail_in = static_cast<uInt>(compressed.size());
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    if (stream.total_out == out.size()) {
      // At the limit the loop ends with result still Z_OK, which the check after the loop turns
      // into an exception.
      if (out.size() >= kMaxInflatedSize) break;
      out.resize(std::min(out.size() * 2, kMaxInflatedSize));
    }
    // Set anew on each round because resize may have moved the buffer.
    stream.next_out = out.data() + stream.total_out;
    // avail_out is narrower than size_t, so one call is offered at most 1 GiB.
    stream.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - stream.total_out, 1u << 30));
    result = inflate(&stream, Z_NO_FLUSH);
    // Input that ends too early makes inflate report Z_BUF_ERROR once it can go no further, so a
    // truncated payload cannot loop forever.
    if (result != Z_OK && result != Z_STREAM_END) break;
  }
  const size_t produced = stream.total_out;
  // Comes before the check so that a damaged stream also releases zlib's state.
  inflateEnd(&stream);
  if (result != Z_STREAM_END) throw EPayloadDamaged("the payload is damaged");
  out.resize(produced);
  return out;
}

// The payload name as a relative path of plain names; refuses names that could leave the target.
fs::path SafeRelativePath(const std::string& name) {
  // Payload names separate folders with backslashes. A slash would act as a second separator here,
  // and a zero byte would cut the path short in system calls.
  if (name.empty() || name.find('\0') != std::string::npos || name.find('/') != std::string::npos) {
    throw EPayloadDamaged("bad payload name");
  }
  if (name.size() >= 2 && name[1] == ':') throw EPayloadDamaged("payload name with a drive");
  fs::path relative;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('\\', start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The empty case covers a leading, doubled or trailing backslash. "docs\a.txt" passes as the
    // parts "docs" and "a.txt", while "docs\..\a.txt" throws.
    if (part.empty() || part == "." || part == "..") throw EPayloadDamaged("payload name leaves its folder");
    relative /= part;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return relative;
}

// Assembles the value from the last byte down, so the stored order is little-endian whatever the
// host uses; memcpy then reinterprets the bits without breaking aliasing rules.
double ReadDouble(const uint8_t* bytes) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void AppendDouble(std::vector<uint8_t>& out, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// The pattern must contain "%s": without it find returns npos and replace throws. Only the first
// one is filled in.
std::string Formatted(const char* pattern, const std::string& value) {
  std::string text = pattern;
  text.replace(text.find("%s"), 2, value);
  return text;
}

bool EndsWithSeparator(std::string_view name) { return !name.empty() && name.back() == '\\'; }

// Creates the folder and writes the file beside its target, renamed over it once complete.
bool WriteEntry(std::span<const uint8_t> data, const fs::path& targetPath, TSetupLog& log) {
  // The new file is created beside the target, so the folder has to exist first.
  ForceFolder(targetPath.parent_path(), log);
  try {
    platform::TOutputFile file = platform::TOutputFile::CreateReplacing(targetPath);
    file.Write(data.data(), data.size());
    file.Commit();
  } catch (const platform::EFileError&) {
    // A failure in creating, writing or committing becomes false, which lets ExtractFile offer
    // another try.
    return false;
  }
  return true;
}

}  // namespace

TAttachedFiles::TAttachedFiles(std::span<const uint8_t> compressed) : m_data(InflatePayload(compressed)) { Split(); }

TAttachedFiles::~TAttachedFiles() { DeleteSetupTempFiles(); }

// An entry is one length byte, the name, 8 bytes of time, 4 bytes of size and the data. "a.txt"
// with 3 bytes of data takes 1 + 5 + 8 + 4 + 3 = 21 bytes.
void TAttachedFiles::Split() {
  size_t pos = 0;
  while (pos < m_data.size()) {
    const size_t nameLength = m_data[pos++];
    // The 12 is time plus size. Comparing with the bytes left, instead of adding to pos, cannot
    // overflow, and it must precede the reads below.
    if (m_data.size() - pos < nameLength + 12) throw EPayloadDamaged("payload entry cut short");
    TAttachedFile entry;
    entry.name.assign(reinterpret_cast<const char*>(&m_data[pos]), nameLength);
    entry.relativePath = SafeRelativePath(entry.name);
    pos += nameLength;
    entry.time = ReadDouble(&m_data[pos]);
    pos += 8;
    // Little-endian: 2C 01 00 00 gives 44 + 256 = 300. Widening to uint32_t first keeps the top
    // byte's shift out of the sign bit.
    entry.size = uint32_t{m_data[pos]} | uint32_t{m_data[pos + 1]} << 8 | uint32_t{m_data[pos + 2]} << 16 |
                 uint32_t{m_data[pos + 3]} << 24;
    pos += 4;
    if (m_data.size() - pos < entry.size) throw EPayloadDamaged("payload data cut short");
    entry.dataOffset = pos;
    pos += entry.size;
    m_entries.push_back(std::move(entry));
  }
}

// The view points into m_data and is valid only while this object lives.
std::span<const uint8_t> TAttachedFiles::Data(const TAttachedFile& entry) const {
  return std::span<const uint8_t>(m_data).subspan(entry.dataOffset, entry.size);
}

const TAttachedFile* TAttachedFiles::FindEntry(std::string_view name) const {
  // Searching from the end makes the last of several matching names win.
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    if (TextEquals(it->name, name)) return &*it;
  }
  return nullptr;
}

// The mask holds lines separated by carriage returns. A line ending in a backslash adds up the
// files under that folder, any other names one file; empty lines and unknown names add nothing.
// Each file is rounded separately, and a file matched by two lines counts twice.
uint64_t TAttachedFiles::ComponentSize(std::string_view mask, uint64_t clusterSize) const {
  uint64_t total = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = mask.find('\r', start);
    const std::string_view line = mask.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (EndsWithSeparator(line)) {
      for (const TAttachedFile& entry : m_entries) {
        if (PathBegins(entry.name, line)) total += RoundToClusters(clusterSize, entry.size);
      }
    } else if (const TAttachedFile* entry = line.empty() ? nullptr : FindEntry(line)) {
      total += RoundToClusters(clusterSize, entry->size);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return total;
}

// Queues grow with each queueing call; both lists are emptied together because QueueEntry fills
// both.
void TAttachedFiles::ClearQueues() {
  for (auto& queue : m_queues) queue.clear();
  m_publicFiles.clear();
}

// True means the name matched an entry, not that something was queued, since QueueEntry may skip
// it. The entry's full relative path is kept below targetFolder.
bool TAttachedFiles::QueueFile(std::string_view name, const fs::path& targetFolder, TOverwriteMode mode,
                               int component, bool logged) {
  if (EndsWithSeparator(name)) {
    bool any = false;
    for (const TAttachedFile& entry : m_entries) {
      if (!PathBegins(entry.name, name)) continue;
      QueueEntry(entry, targetFolder / entry.relativePath, mode, component, logged);
      any = true;
    }
    return any;
  }
  for (const TAttachedFile& entry : m_entries) {
    if (!TextEquals(entry.name, name)) continue;
    QueueEntry(entry, targetFolder / entry.relativePath, mode, component, logged);
    return true;
  }
  return false;
}

// Unlike QueueFile, takes the complete target path, so the file can be renamed, and does not
// expand folder names.
bool TAttachedFiles::QueueFileAs(std::string_view name, const fs::path& targetPath, TOverwriteMode mode,
                                 int component, bool logged) {
  for (const TAttachedFile& entry : m_entries) {
    if (!TextEquals(entry.name, name)) continue;
    QueueEntry(entry, targetPath, mode, component, logged);
    return true;
  }
  return false;
}

void TAttachedFiles::QueueEntry(const TAttachedFile& entry, const fs::path& targetPath, TOverwriteMode mode,
                                int component, bool logged) {
  const TOverwriteMode effective = m_alwaysOverwrite ? TOverwriteMode::Always : mode;
  if (effective != TOverwriteMode::Always) {
    // A target without a write time, such as a missing file, is queued in any mode.
    if (const std::optional<int64_t> existing = FileWriteTime(targetPath)) {
      if (effective == TOverwriteMode::Keep) return;
      // Both times pass through DosPrecision because ExtractFile stamps files with the reduced
      // time; comparing the exact time could make an unchanged file look different.
      if (DosPrecision(*existing) == DosPrecision(UnixTimeOfDateTime(entry.time))) return;
    }
  }
  // Stores a pointer into m_entries, which therefore must not grow while queues are in use. at()
  // throws for a component out of range.
  m_queues.at(component).push_back({&entry, targetPath, logged});
  if (!m_publicFolder.empty() && PathBegins(targetPath.string(), AddBackslash(m_publicFolder.string()))) {
    // The mark follows the caller's mode, not the effective one, so a Keep file stays marked even
    // when m_alwaysOverwrite forced it into the queue.
    m_publicFiles.push_back(targetPath.string() + (mode == TOverwriteMode::Keep ? "\t!" : ""));
  }
}

TExtractResult TAttachedFiles::ExtractFile(const TAttachedFile& entry, const fs::path& targetPath, TSetupLog& log,
                                           bool silent) const {
  for (;;) {
    if (WriteEntry(Data(entry), targetPath, log)) break;
    // Without a user to ask, the first failure is final.
    if (silent) return TExtractResult::Failed;
    switch (SetupMessageBox(Formatted(kMsgCannotCreateFile, targetPath.string()), TSetupMsgKind::Error,
                            kSetupAbort | kSetupRetry | kSetupIgnore)) {
      case TSetupAnswer::Retry: continue;
      case TSetupAnswer::Ignore: return TExtractResult::Ignored;
      // Any answer other than Retry or Ignore counts as giving up.
      default: return TExtractResult::Failed;
    }
  }
  // The program must stay runnable; the time is best effort, as a file system may refuse it.
  const bool isProgram = TextEquals(entry.name, kProgramFile);
  ::chmod(targetPath.c_str(), isProgram ? 0755 : 0644);
  const int64_t when = DosPrecision(UnixTimeOfDateTime(entry.time));
  // Sets access and modification time alike, to the value QueueEntry compares on a later run.
  const struct timespec times[2] = {{static_cast<time_t>(when), 0}, {static_cast<time_t>(when), 0}};
  ::utimensat(AT_FDCWD, targetPath.c_str(), times, 0);
  log.AddLogLine(std::string(kLogFileCopy) + targetPath.string());
  return TExtractResult::Written;
}

std::vector<uint8_t> BuildPayload(const std::vector<TPayloadEntry>& entries) {
  std::vector<uint8_t> raw;
  for (const TPayloadEntry& entry : entries) {
    // The length is stored in one byte, so 255 is the longest name that fits.
    if (entry.name.empty() || entry.name.size() > 255) throw EPayloadDamaged("payload name too long: " + entry.name);
    raw.push_back(static_cast<uint8_t>(entry.name.size()));
    raw.insert(raw.end(), entry.name.begin(), entry.name.end());
    AppendDouble(raw, entry.time);
    const uint32_t size = static_cast<uint32_t>(entry.data.size());
    for (int i = 0; i < 4; ++i) raw.push_back(static_cast<uint8_t>(size >> (8 * i)));
    raw.insert(raw.end(), entry.data.begin(), entry.data.end());
  }
  // compressBound gives the worst case, so the output always has room; compress2 then sets length
  // to the real size for the final resize.
  uLongf length = compressBound(raw.size());
  std::vector<uint8_t> out(length);
  if (compress2(out.data(), &length, raw.data(), raw.size(), 6) != Z_OK) throw EPayloadDamaged("cannot compress");
  out.resize(length);
  return out;
}
