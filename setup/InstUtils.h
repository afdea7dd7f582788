#pragma once
// The installer's small services: texts and paths compared without regard to case, folder
// creation with logging, the temporary files of one setup run, dates as the payload stores them,
// sizes rounded to clusters and shown as text, and text files of CR LF lines.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TSetupLog;

// Equal after upper-casing both (Unicode case rules).
bool TextEquals(std::string_view a, std::string_view b);
// The text begins with the prefix, compared by TextEquals.
bool PathBegins(std::string_view text, std::string_view prefix);
// The path with one trailing separator ("" stays "").
std::string AddBackslash(std::string_view path);
// AddBackslash(folder) followed by the name.
std::string JoinPath(std::string_view folder, std::string_view name);

// Creates the folder with its missing parents, logging "Made Dir: " and each created folder
// (with its trailing separator), outermost first. Failures show in the writes that follow.
void ForceFolder(const std::filesystem::path& folder, TSetupLog& log);

// "~" and the letters of the setup title: the prefix of this run's temporary files.
std::string SetupTempPrefix();
// The first "<temp folder>/<prefix><n>.tmp", n = 0, 1, ..., that does not exist yet.
std::filesystem::path SetupTempFileName();
// Deletes every entry of the temporary folder whose name begins with the prefix (links are not
// followed).
void DeleteSetupTempFiles();

// Dates as the payload keeps them: days since 1899-12-30 00:00 local time, the fraction the
// time of day.
double DateTimeOfUnixTime(int64_t unixSeconds);
int64_t UnixTimeOfDateTime(double dateTime);
// The moment at the two-second precision of DOS file times.
int64_t DosPrecision(int64_t unixSeconds);
// The last-write time of a file in whole seconds; none when it cannot be read.
std::optional<int64_t> FileWriteTime(const std::filesystem::path& path);

// Decimal digits with a blank between groups of three (1234567 gives "1 234 567").
std::string FormatThousands(uint64_t value);
// "%s MB" from 16,777,215 bytes up (rounded to nearest, ties to even) and for exact non-zero
// megabytes, else "%s KB" rounded down.
std::string SizeText(uint64_t bytes);
// The cluster size when it is unknown (0).
constexpr uint64_t kDefaultClusterSize = 4096;
// Bytes rounded up to whole clusters.
uint64_t RoundToClusters(uint64_t clusterSize, uint64_t bytes);

// The lines of a text file (CR LF or LF ends); empty when it cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);
// Writes the lines ended by CR LF, replacing the file only once the new one is complete.
[[nodiscard]] bool WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
