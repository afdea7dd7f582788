/*
 * Reads the ini file of releases into a TUpdateDescription, then reduces it to one text about the
 * newer ones. Each version is turned into a single number, so that plain integer comparison
 * decides what is newer. ReadUpdateDescription keeps the releases in file order, and
 * FindNewerReleases relies on that order running from old to new.
 */
#include "base/UpdateDescription.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "base/IniFile.h"

namespace {

// A description listing more releases than this is not believed.
constexpr int32_t kMaxReleases = 1000;
constexpr int64_t kMaxVersionPart = 999999;

// The search resumes behind the inserted text, so a replacement is not itself replaced. `from`
// must not be empty, or the loop would not end.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

int64_t VersionNumber(std::string_view version) {
  static constexpr int64_t kWeights[] = {10000000, 100000, 1000, 1};
  int64_t number = 0;
  for (int64_t weight : kWeights) {
    const size_t dot = version.find('.');
    const std::string_view part = version.substr(0, dot);
    int64_t value = 0;
    // Parts beyond any real version's would only overflow the sum.
    if (std::from_chars(part.data(), part.data() + part.size(), value).ec == std::errc::result_out_of_range)
      value = kMaxVersionPart;
    value = std::clamp<int64_t>(value, 0, kMaxVersionPart);
    number += value * weight;
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
  }
  return number;
}

std::string FormatReleaseDate(int32_t yyyymmdd) {
  // 20240315 splits into 2024, 3 and 15. A 0, the default of a missing date, makes an invalid
  // QDate, which prints as empty text.
  const QDate date(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
  return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

TUpdateDescription ReadUpdateDescription(const std::filesystem::path& iniFile) {
  TIniFile file(iniFile, TIniFileMode::Read);
  TUpdateDescription description;
  file.OpenSection("General");
  // A negative count becomes 0, so the loop below reads no release.
  const int32_t count = std::clamp(file.ReadInteger("Update_Count", 0), 0, kMaxReleases);
  description.installerPath = file.ReadString("Update_URL", "");
  description.sha256 = file.ReadString("Update_SHA256", "");
  description.betaVersion = file.ReadString("Beta_Version", "");
  description.betaUrl = file.ReadString("Beta_URL", "");
  for (int32_t n = 1; n <= count; ++n) {
    file.OpenSection("Update_" + std::to_string(n));
    TUpdateRelease release;
    release.version = file.ReadString("Version", "4.4.0.0");
    release.releaseDate = file.ReadInteger("Release_Date", 0);
    release.details = file.ReadString("Details", "");
    description.releases.push_back(std::move(release));
  }
  return description;
}

TUpdateFindings FindNewerReleases(const TUpdateDescription& description) {
  TUpdateFindings findings;
  for (const TUpdateRelease& release : description.releases) {
    // Once one newer release is found, the later ones are taken without comparing.
    if (!findings.found && VersionNumber(release.version) <= kProgramVersionNumber) continue;
    findings.found = true;
    findings.latestVersion = release.version;
    // Each release goes in front of the text so far, which puts the last one in the file on top.
    findings.details = "Version " + release.version + " (released on " + FormatReleaseDate(release.releaseDate) +
                       ")\r\n-------\r\n" + Replaced(release.details, "||", "\r\n") + "\r\n\r\n" + findings.details;
  }
  return findings;
}
