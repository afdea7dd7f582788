#pragma once
// The folders the program's data lives in, from the XDG base directories. Each root can be
// replaced, so that tests and portable installations decide where data goes.

#include <filesystem>
#include <vector>

namespace platform {

enum class TKnownFolder {
  CommonAppData,  // data shared by all users (the first system XDG data folder)
  UserAppData,    // the user's application data ($XDG_DATA_HOME)
  Documents,      // the user's documents folder
  Temp,           // the system's temporary folder ($TMPDIR or /tmp)
  InternetCache,  // the user's cache folder ($XDG_CACHE_HOME), where downloads are kept
};

// The folder, without a trailing separator; empty when the system names none.
std::filesystem::path KnownFolderPath(TKnownFolder folder);
// Replaces a folder for the rest of the run; an empty path restores the system's answer.
void SetKnownFolderPath(TKnownFolder folder, const std::filesystem::path& path);

// Where installed programs live (/usr and /opt): a program outside them with its settings file
// beside it runs portable.
std::vector<std::filesystem::path> InstalledProgramRoots();
void SetInstalledProgramRoots(std::vector<std::filesystem::path> roots);

}  // namespace platform
