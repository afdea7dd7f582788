#pragma once
// Small services on files and the system: a stack of current folders, file comparison, sizes
// and times, display forms of paths and sizes, removable media, GUID text and the user name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "platform/Drives.h"

// The current folder with a trailing separator.
std::filesystem::path GetCurrentFolder();
// Remembers the current folder; PopCurrentFolder makes it current again (nothing when none is kept).
void PushCurrentFolder();
void PopCurrentFolder();

// Same size and the same bytes.
bool SameFiles(const std::filesystem::path& a, const std::filesystem::path& b);
// The first file's bytes equal the second file's bytes at the same offsets.
bool FilesHaveSameBytes(const std::filesystem::path& a, const std::filesystem::path& b);

// None when the file is not found.
std::optional<uint64_t> GetFileSizeByName(const std::filesystem::path& path);
// Local times to two seconds; none when the file is not found (or keeps no creation time).
std::optional<TDateTime> GetFileCreationTime(const std::filesystem::path& path);
std::optional<TDateTime> GetFileModifiedTime(const std::filesystem::path& path);
// Whole seconds since the date-time origin.
int64_t DateTimeToSeconds(TDateTime value);

// "65 534 bytes", "64 KB", "1 MB", "16.00 MB".
std::string FormatFileSize(uint64_t bytes);
// Empty when the file is not found.
std::string FormatFileSizeOfFile(const std::filesystem::path& path);
std::string FormatFolderSize(const std::filesystem::path& folder);

// The extension with its dot in lower-case ASCII letters (".rtf" for "A.RTF"); empty when none.
std::string LowerCaseExtension(const std::filesystem::path& path);
// One of the characters " * / : < > ? \ | that file names may not contain.
bool IsInvalidFileNameChar(char16_t c);
// The text without the characters file names may not contain.
std::u16string RemoveInvalidFileNameChars(std::u16string_view text);
bool HasUtf8Bom(const std::filesystem::path& path);
// Writes the bytes as the whole file, replacing it only when the write succeeded.
[[nodiscard]] bool SaveStringToFile(const std::filesystem::path& path, std::string_view bytes);
// Moves an open file descriptor to its start.
bool RewindFile(int fd);

platform::TDriveType GetDriveTypeOfPath(const std::filesystem::path& path);
// True for a path on removable media (or a USB or IEEE 1394 disk); answers are kept per medium.
bool IsRemovableDrive(const std::filesystem::path& path);
// Forgets the kept answers.
void ResetRemovableDriveCache();
// The absolute, normalised form of a path with links resolved where it exists; the path itself
// when it cannot be resolved.
std::filesystem::path ResolveDisplayPath(const std::filesystem::path& path);

// Measures a text in pixels.
using TTextWidth = std::function<int(std::u16string_view)>;
enum class TPathDisplay { NameOnly, Full };
// Fits a path into a pixel width: the file name alone unless full paths are asked for, then
// middle components and the middle of a long name replaced by "...".
std::u16string FitPathToWidth(std::u16string_view path, const TTextWidth& measure, int width, TPathDisplay display);

// A new random GUID without braces.
std::string NewGuidText();
// The login name of the user (UTF-8); empty when it cannot be read.
std::string GetUserName();
