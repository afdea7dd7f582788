#pragma once
// The vendor's description of its releases ("update_corvanta_en.txt", an ini file from the
// update server): the installer's path and checksum, a beta release, and the releases with
// what changed, of which those newer than this program are listed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view kProgramVersion = "4.4.0.0";
constexpr int64_t kProgramVersionNumber = 40400000;

// a.b.c.d as a * 10000000 + b * 100000 + c * 1000 + d; missing parts count as 0.
int64_t VersionNumber(std::string_view version);
// yyyymmdd in the system's short date format.
std::string FormatReleaseDate(int32_t yyyymmdd);

struct TUpdateRelease {
  std::string version;
  int32_t releaseDate = 0;
  std::string details;  // "||" stands for a line break
};

struct TUpdateDescription {
  std::string installerPath;  // "Update_URL": the installer's path on the server
  std::string sha256;         // "Update_SHA256": the installer's checksum, hexadecimal
  std::string betaVersion;
  std::string betaUrl;
  std::vector<TUpdateRelease> releases;
};
TUpdateDescription ReadUpdateDescription(const std::filesystem::path& iniFile);

struct TUpdateFindings {
  bool found = false;
  std::string latestVersion;
  std::string details;  // the newer releases, the latest first, lines ending in "\r\n"
};
TUpdateFindings FindNewerReleases(const TUpdateDescription& description);
