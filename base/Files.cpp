/*
 * Gathers file helpers: the current folder, file comparison, times and sizes, drive checks, and
 * texts for display. Most work on their arguments alone, but two pieces of state last for the
 * whole run: a stack of saved current folders and a cache of which drives are removable. Many file
 * failures come back as an empty optional, false or an unchanged path, so callers have to check
 * the result.
 */
#include "base/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sys/random.h>
#include <unistd.h>
#include <vector>

#include "base/Folders.h"
#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "platform/FileIo.h"
#include "platform/FileStatus.h"
#include "platform/SystemInfo.h"

namespace {

// Folders saved by PushCurrentFolder, the latest at the back.
std::vector<std::filesystem::path>& FolderStack() {
  static std::vector<std::filesystem::path> stack;
  return stack;
}

// Answers by drive root, kept until ResetRemovableDriveCache clears them.
std::map<std::filesystem::path, bool>& RemovableCache() {
  static std::map<std::filesystem::path, bool> cache;
  return cache;
}

// Local time cut to the two-second steps of file times.
TDateTime ToTwoSeconds(std::chrono::system_clock::time_point point) {
  // A time ending in 37.9 seconds becomes 36 seconds.
  TDateParts parts = DecodeDateTime(LocalDateTimeFromTimePoint(point));
  parts.second -= parts.second % 2;
  parts.millisecond = 0;
  return EncodeDateTime(parts);
}

// Digits grouped by threes with a blank between the groups.
std::string GroupThousands(uint64_t value) {
  std::string digits = std::to_string(value);
  // Works from the right so that earlier insertions do not shift later positions: "1234567"
  // becomes "1234 567", then "1 234 567". Stopping above 0 avoids a leading blank for "123".
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), " ");
  return digits;
}

std::string FormatWithDecimals(double value, int decimals) {
  const double factor = std::pow(10.0, decimals);
  // Rounding before the split lets the fraction carry into the whole part: 1.999 with two decimals
  // gives 200 and so "2.00".
  const uint64_t scaled = static_cast<uint64_t>(std::llround(value * factor));
  std::string text = GroupThousands(scaled / static_cast<uint64_t>(factor));
  if (decimals > 0) {
    std::string fraction = std::to_string(scaled % static_cast<uint64_t>(factor));
    // Restores the zeros that the number loses: 1605 with two decimals leaves 5, which has to
    // appear as "05".
    text += "." + std::string(static_cast<size_t>(decimals) - std::min(fraction.size(), static_cast<size_t>(decimals)), '0') + fraction;
  }
  return text;
}

bool IsPathSeparator(char16_t c) { return c == u'/'; }

}  // namespace

std::filesystem::path GetCurrentFolder() {
  std::error_code error;
  return AddTrailingBackslash(std::filesystem::current_path(error));
}

void PushCurrentFolder() { FolderStack().push_back(GetCurrentFolder()); }

void PopCurrentFolder() {
  if (FolderStack().empty()) return;
  // The entry is popped even when its folder can no longer be entered, so pushes and pops stay
  // paired.
  std::error_code ignored;
  std::filesystem::current_path(FolderStack().back(), ignored);
  FolderStack().pop_back();
}

bool FilesHaveSameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  try {
    const std::vector<uint8_t> first = platform::ReadWholeFile(a);
    const std::vector<uint8_t> second = platform::ReadWholeFile(b);
    return second.size() >= first.size() && std::equal(first.begin(), first.end(), second.begin());
  } catch (const platform::EFileError&) {
    return false;
  }
}

bool SameFiles(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto sizeA = GetFileSizeByName(a);
  const auto sizeB = GetFileSizeByName(b);
  // The sizes must match first, because FilesHaveSameBytes also accepts a second file that is
  // longer and merely begins with the first. It also spares reading files of different size.
  return sizeA && sizeB && *sizeA == *sizeB && FilesHaveSameBytes(a, b);
}

std::optional<uint64_t> GetFileSizeByName(const std::filesystem::path& path) {
  const auto status = platform::QueryFileStatus(path);
  if (!status || status->isFolder) return std::nullopt;
  return status->size;
}

std::optional<TDateTime> GetFileCreationTime(const std::filesystem::path& path) {
  const auto status = platform::QueryFileStatus(path);
  // The creation time can be absent even when the file exists.
  if (!status || !status->created) return std::nullopt;
  return ToTwoSeconds(*status->created);
}

std::optional<TDateTime> GetFileModifiedTime(const std::filesystem::path& path) {
  const auto status = platform::QueryFileStatus(path);
  if (!status) return std::nullopt;
  return ToTwoSeconds(status->modified);
}

int64_t DateTimeToSeconds(TDateTime value) {
  const double days = std::trunc(value);
  // The fraction is a time of day that counts forwards even when the days are negative: -1.25
  // gives -86400 + 21600 = -64800. Rounding to milliseconds first keeps a tiny floating-point
  // error from losing a whole second.
  const int64_t milliseconds = std::llround(std::fabs(value - days) * 86400000.0);
  return static_cast<int64_t>(days) * 86400 + milliseconds / 1000;
}

std::string FormatFileSize(uint64_t bytes) {
  constexpr uint64_t kMebibyte = 1048576;
  // The order of the tests matters: 65534 gives "65 534 bytes", 65535 gives "64 KB", 2097152 gives
  // "2 MB" as an exact multiple, 3000000 gives "2 930 KB", and from 16777215 on there are two
  // decimals, as in "16.00 MB".
  if (bytes < 65535) return GroupThousands(bytes) + " bytes";
  if (bytes >= 16777215) return FormatWithDecimals(static_cast<double>(bytes) / kMebibyte, 2) + " MB";
  if (bytes % kMebibyte == 0) return GroupThousands(bytes / kMebibyte) + " MB";
  return FormatWithDecimals(static_cast<double>(bytes) / 1024, 0) + " KB";
}

std::string FormatFileSizeOfFile(const std::filesystem::path& path) {
  const auto size = GetFileSizeByName(path);
  // An unknown size gives an empty text, unlike an empty file, which gives "0 bytes".
  return size ? FormatFileSize(*size) : std::string();
}

std::string FormatFolderSize(const std::filesystem::path& folder) { return FormatFileSize(GetFolderSizeOnDisk(folder)); }

bool IsInvalidFileNameChar(char16_t c) {
  static constexpr std::u16string_view kInvalid = u"\"*/:<>?\\|";
  return kInvalid.find(c) != std::u16string_view::npos;
}

std::u16string RemoveInvalidFileNameChars(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (!IsInvalidFileNameChar(c)) out += c;
  }
  return out;
}

bool HasUtf8Bom(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  unsigned char head[3] = {};
  const size_t n = std::fread(head, 1, 3, file);
  std::fclose(file);
  return n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
}

bool SaveStringToFile(const std::filesystem::path& path, std::string_view bytes) {
  try {
    platform::WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
  } catch (const platform::EFileError&) {
    return false;
  }
}

bool RewindFile(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

platform::TDriveType GetDriveTypeOfPath(const std::filesystem::path& path) { return platform::QueryDrive(path).type; }

bool IsRemovableDrive(const std::filesystem::path& path) {
  auto& cache = RemovableCache();
  // The mount table names the drive; only a drive not asked before is asked about its device.
  const std::filesystem::path root = platform::DriveRoot(path);
  if (const auto it = cache.find(root); it != cache.end()) return it->second;
  const platform::TDriveInfo drive = platform::QueryDrive(path);
  // A fixed drive attached through a removable bus counts as removable too.
  const bool removable = drive.type == platform::TDriveType::Removable ||
                         (drive.type == platform::TDriveType::Fixed && drive.onRemovableBus);
  cache[root] = removable;
  return removable;
}

void ResetRemovableDriveCache() { RemovableCache().clear(); }

std::filesystem::path ResolveDisplayPath(const std::filesystem::path& path) {
  std::error_code error;
  // Accepts a path whose last parts do not exist yet; on an error the path is returned as it came.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? path : resolved;
}

// Shortens in two stages: whole folders give way to one "...", then the last name loses characters
// from its middle. That name is not cut below 10 characters, so the result can still be wider than
// asked.
std::u16string FitPathToWidth(std::u16string_view path, const TTextWidth& measure, int width, TPathDisplay display) {
  std::u16string text(path);
  if (display == TPathDisplay::NameOnly && !ShellServices().ShowFullPaths()) {
    const size_t slash = text.find_last_of(u'/');
    if (slash != std::u16string::npos && slash + 1 < text.size()) text = text.substr(slash + 1);
  }
  if (measure(text) <= width) return text;

  // The prefix runs to the end of the first run of separators.
  std::u16string prefix;
  size_t start = 0;
  if (const size_t first = text.find(u'/'); first != std::u16string::npos) {
    size_t end = first;
    while (end < text.size() && IsPathSeparator(text[end])) ++end;
    prefix = text.substr(0, end);
    start = end;
  }
  std::vector<std::u16string> parts;
  // Running up to and including the size yields at least one part, possibly empty, so that
  // parts.back() below is valid.
  for (size_t i = start; i <= text.size();) {
    const size_t next = std::min(text.find(u'/', i), text.size());
    parts.push_back(text.substr(i, next - i));
    i = next + 1;
  }
  const auto joined = [&] {
    std::u16string out = prefix;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? u"/" : u"") + parts[i];
    return out;
  };
  bool removed = false;
  size_t removedAt = 0;
  // The first folder is kept as long as possible: "/home/ann/docs/a.txt" becomes
  // "/home/.../docs/a.txt", then "/home/.../a.txt", then "/.../a.txt". The dots are not in the
  // list yet, so their width is added separately.
  while (parts.size() > 1 && measure(joined()) + (removed ? measure(u".../") : 0) > width) {
    removedAt = parts.size() == 2 ? 0 : 1;
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(removedAt));
    removed = true;
  }
  if (removed) parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(removedAt), u"...");

  std::u16string& last = parts.back();
  bool cut = false;
  while (last.size() > 10 && measure(joined()) + (cut ? measure(u"...") : 0) > width) {
    last.erase(last.size() / 2 - 1, 1);  // the middle character, counted from 1
    cut = true;
  }
  // Puts the dots where the characters were taken: "abcdefghijkl" cut to 10 characters is
  // "abcdghijkl" and becomes "abcd...ghijkl".
  if (cut) last.insert((last.size() + 1) / 2 - 1, u"...");
  return joined();
}

std::string NewGuidText() {
  uint8_t bytes[16];
  // Without random bytes the result is the current date and time as text, not in the GUID form.
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return FormatIsoDateTime(Now());
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
  // The text takes 36 characters, 32 digits and 4 hyphens, plus the terminator.
  char text[40];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

std::string GetUserName() { return platform::UserName(); }

std::string LowerCaseExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    // Changes only ASCII letters and leaves other bytes alone. The dot stays in the result:
    // "A.DOCX" gives ".docx".
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return extension;
}
