/*
 * Supplies setup's shared helpers for text and paths, folders, temporary files, dates, sizes and
 * line files. Text stays UTF-8 and becomes a QString only where case is ignored. Dates are Unix
 * seconds on the file side and days of local wall-clock time on the payload side, so both
 * conversions pass through the local time zone.
 */
#include "setup/InstUtils.h"

#include <QString>
#include <cmath>
#include <ctime>
#include <sys/stat.h>

#include "platform/FileIo.h"
#include "platform/KnownFolders.h"
#include "platform/PrivateFiles.h"
#include "setup/SetupLog.h"
#include "setup/SetupTexts.h"

namespace fs = std::filesystem;

namespace {

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 counted from 1899-12-30
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

bool TextEquals(std::string_view a, std::string_view b) {
  return ToQt(a).compare(ToQt(b), Qt::CaseInsensitive) == 0;
}

// Compares characters, not path parts: "/opt/app" also begins "/opt/apple", so a prefix meant as a
// folder needs its trailing separator. An empty prefix fits every text.
bool PathBegins(std::string_view text, std::string_view prefix) {
  const QString whole = ToQt(text);
  const QString start = ToQt(prefix);
  return whole.size() >= start.size() && whole.left(start.size()).compare(start, Qt::CaseInsensitive) == 0;
}

std::string AddBackslash(std::string_view path) {
  if (path.empty()) return {};
  std::string result(path);
  // Either kind of separator is swapped for "/". A lone "/" is emptied here and restored below, so
  // the root survives.
  if (result.back() == '/' || result.back() == '\\') result.pop_back();
  return result + '/';
}

std::string JoinPath(std::string_view folder, std::string_view name) { return AddBackslash(folder) + std::string(name); }

void ForceFolder(const fs::path& folder, TSetupLog& log) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  std::string text = folder.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const size_t slash = text.rfind('/');
  // Parents come first: "/a/b" recurses into "/a", where the slash at 0 ends the recursion.
  if (slash != std::string::npos && slash > 0) ForceFolder(text.substr(0, slash), log);
  // create_directory returns false for a folder that already exists, so only folders made here are
  // logged.
  if (fs::create_directory(text, error) && !error) log.AddLogLine(std::string(kLogMadeDir) + AddBackslash(text));
}

std::string SetupTempPrefix() {
  std::string prefix = "~";
  for (char c : std::string_view(kSetupCaption)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) prefix += c;
  }
  return prefix;
}

fs::path SetupTempFileName() {
  const fs::path folder = platform::KnownFolderPath(platform::TKnownFolder::Temp);
  // The name is not reserved: until the caller creates the file, a second call returns the same
  // one.
  for (int n = 0;; ++n) {
    fs::path name = folder / (SetupTempPrefix() + std::to_string(n) + ".tmp");
    if (!platform::EntryExists(name)) return name;
  }
}

void DeleteSetupTempFiles() {
  const std::string prefix = SetupTempPrefix();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(platform::KnownFolderPath(platform::TKnownFolder::Temp), error)) {
    if (entry.path().filename().string().starts_with(prefix)) platform::RemoveTreeNoFollow(entry.path());
  }
}

double DateTimeOfUnixTime(int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm local {};
  if (!::localtime_r(&t, &local)) return kUnixEpochDays;
  // The local wall-clock time counted as if it were UTC gives days of local time.
  return static_cast<double>(::timegm(&local)) / kSecondsPerDay + kUnixEpochDays;
}

int64_t UnixTimeOfDateTime(double dateTime) {
  // 25569.5 gives 43200, noon of the first day. Rounding is needed because a binary fraction of a
  // day can fall just below its whole second.
  const time_t wall = static_cast<time_t>(std::llround((dateTime - kUnixEpochDays) * kSecondsPerDay));
  struct tm local {};
  if (!::gmtime_r(&wall, &local)) return 0;
  // gmtime_r set this to 0; -1 lets mktime work out summer time for that date, which would
  // otherwise come out shifted.
  local.tm_isdst = -1;
  return static_cast<int64_t>(::mktime(&local));
}

// The double remainder is never negative, so odd seconds go down on both sides of zero: 7 gives 6,
// -3 gives -4.
int64_t DosPrecision(int64_t unixSeconds) { return unixSeconds - (((unixSeconds % 2) + 2) % 2); }

std::optional<int64_t> FileWriteTime(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<int64_t>(info.st_mtim.tv_sec);
}

std::string FormatThousands(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string result;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: in "1234567" blanks go in where 6 and 3 remain.
    if (i > 0 && (digits.size() - i) % 3 == 0) result += ' ';
    result += digits[i];
  }
  return result;
}

std::string SizeText(uint64_t bytes) {
  constexpr uint64_t kMegabyte = 1048576;
  if (bytes >= 16777215) {
    uint64_t megabytes = bytes / kMegabyte;
    const uint64_t rest = bytes % kMegabyte;
    // 16.5 MB is a tie and stays 16, while 17.5 MB becomes 18.
    if (rest * 2 > kMegabyte || (rest * 2 == kMegabyte && megabytes % 2 == 1)) ++megabytes;
    return FormatThousands(megabytes) + " MB";
  }
  if (bytes != 0 && bytes % kMegabyte == 0) return FormatThousands(bytes / kMegabyte) + " MB";
  return FormatThousands(bytes / 1024) + " KB";
}

uint64_t RoundToClusters(uint64_t clusterSize, uint64_t bytes) {
  // An unknown cluster size would divide by zero.
  const uint64_t cluster = clusterSize == 0 ? kDefaultClusterSize : clusterSize;
  // With clusters of 4096, 4097 bytes give 8192; 0 stays 0.
  return (bytes + cluster - 1) / cluster * cluster;
}

std::vector<std::string> ReadTextLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(file);
  } catch (const platform::EFileError&) {
    return lines;
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a further line feed this takes the whole rest, so an unterminated last line is kept.
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

bool WriteTextLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  try {
    platform::WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  } catch (const platform::EFileError&) {
    return false;
  }
  // Every user's copy of the word processor reads these files; only their owner writes them.
  ::chmod(file.c_str(), 0644);
  return true;
}
