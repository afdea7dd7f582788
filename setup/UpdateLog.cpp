#include "setup/UpdateLog.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "setup/InstUtils.h"
#include "setup/SetupTexts.h"

namespace {

bool IsHeader(const std::string& line) { return !line.empty() && line.front() == '*'; }

// The path of a file line, without the mark of files whose user copy stays.
std::string_view PathOf(std::string_view line) { return line.substr(0, line.find('\t')); }

bool Listed(const std::string& line, const std::vector<std::string>& files) {
  return std::any_of(files.begin(), files.end(),
                     [&](const std::string& file) { return TextEquals(PathOf(file), PathOf(line)); });
}

}  // namespace

std::vector<uint8_t> InstallStampBytes(double installTime) {
  uint64_t bits;
  std::memcpy(&bits, &installTime, sizeof bits);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  return bytes;
}

std::string UpdateLogHeader(double installTime) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string header = "*";
  for (uint8_t byte : InstallStampBytes(installTime)) {
    header += kDigits[byte >> 4];
    header += kDigits[byte & 15];
  }
  return header;
}

std::vector<std::string> TidyUpdateLog(std::vector<std::string> lines, const std::vector<std::string>& publicFiles) {
  std::erase_if(lines, [&](const std::string& line) { return line.empty() || Listed(line, publicFiles); });
  // Of two adjacent headers the earlier has lost its files: its files, if any, now count for the
  // later time, so removing the later header would date newer files too early.
  std::vector<std::string> tidied;
  for (std::string& line : lines) {
    if (IsHeader(line) && !tidied.empty() && IsHeader(tidied.back())) tidied.pop_back();
    tidied.push_back(std::move(line));
  }
  if (!tidied.empty() && IsHeader(tidied.back())) tidied.pop_back();
  return tidied;
}

bool WriteUpdateLog(const std::filesystem::path& commonDataFolder, double installTime,
                    std::vector<std::string> publicFiles) {
  if (publicFiles.empty()) return true;
  std::stable_sort(publicFiles.begin(), publicFiles.end(), [](const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  });
  const std::filesystem::path file = commonDataFolder / kUpdateLogFile;
  std::vector<std::string> lines = TidyUpdateLog(ReadTextLines(file), publicFiles);
  lines.push_back(UpdateLogHeader(installTime));
  lines.insert(lines.end(), publicFiles.begin(), publicFiles.end());
  return WriteTextLines(file, lines);
}
