/*
 * Reads the installation log by turning the whole file into UTF-8 and matching each line's prefix,
 * and extends it by one line at a time with the same prefixes.
 */
#include "base/InstallLog.h"

#include <fstream>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"

namespace {

constexpr std::string_view kFileCopy = "File Copy: ";
constexpr std::string_view kMadeDir = "Made Dir: ";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Malformed bytes are expected to show up as the replacement character after decoding; plain ASCII
// passes.
bool IsUtf8(std::string_view text) {
  const std::u16string decoded = platform::Utf8ToUtf16(text);
  return decoded.find(platform::kReplacementChar) == std::u16string::npos;
}

}  // namespace

std::optional<std::vector<TInstallLogEntry>> ReadInstallLog(const std::filesystem::path& file) {
  std::string text;
  try {
    const std::vector<uint8_t> bytes = platform::ReadWholeFile(file);
    text.assign(bytes.begin(), bytes.end());
  } catch (const platform::EFileError&) {
    // No value means unreadable; a readable log without matching lines gives an empty list.
    return std::nullopt;
  }
  if (text.starts_with(kBom)) {
    text.erase(0, kBom.size());
  } else if (!IsUtf8(text)) {
    text = platform::Utf16ToUtf8(platform::DecodeCodePage(text, platform::SystemAnsiCodePage()));
  }
  std::vector<TInstallLogEntry> entries;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A prefix with no path after it is skipped like other lines.
    if (line.starts_with(kFileCopy) && line.size() > kFileCopy.size()) {
      entries.push_back({TInstallLogKind::FileCopy, std::string(line.substr(kFileCopy.size()))});
    } else if (line.starts_with(kMadeDir) && line.size() > kMadeDir.size()) {
      entries.push_back({TInstallLogKind::MadeDir, std::string(line.substr(kMadeDir.size()))});
    }
    start = end + 1;
  }
  return entries;
}

bool AppendInstallLog(const std::filesystem::path& file, const TInstallLogEntry& entry) {
  std::error_code error;
  // Asked before the stream is opened, since opening in append mode makes a missing file.
  const bool fresh = !std::filesystem::exists(file, error);
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) return false;
  if (fresh) out << kBom;
  out << (entry.kind == TInstallLogKind::FileCopy ? kFileCopy : kMadeDir) << entry.path.string() << "\r\n";
  // Flushing here lets a write that fails late, as on a full disk, show in the result.
  return static_cast<bool>(out.flush());
}
