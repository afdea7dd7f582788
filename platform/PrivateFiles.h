#pragma once
// Files only this user may touch: the private temporary folder, exclusive creation, and deletion
// that never follows symbolic links.

#include <filesystem>

namespace platform {

// Makes sure the folder exists as this user's own private folder (mode 0700, not a symbolic
// link, owned by the user), creating it and its parents when missing. False when something
// else is in its place or it cannot be made.
[[nodiscard]] bool EnsurePrivateFolder(const std::filesystem::path& folder);
// The user's private temporary folder below the system's temporary folder; empty when none can be made.
std::filesystem::path PrivateTempFolder();
// Creates a new empty file with mode 0600; false when an entry of that name exists or the file
// cannot be made.
[[nodiscard]] bool CreateExclusiveFile(const std::filesystem::path& path);
// Copies the bytes of a file into a private file made before (CreateExclusiveFile), which is
// never followed through a symbolic link and stays writable by the user whatever the source's
// permissions. False when the source cannot be read or the copy cannot be written.
[[nodiscard]] bool CopyIntoPrivateFile(const std::filesystem::path& source, const std::filesystem::path& target);
// True when anything, even a dangling symbolic link, has that name.
bool EntryExists(const std::filesystem::path& path);
// Deletes a file, or a folder with everything in it; symbolic links are removed, never followed.
// Errors leave what could not be deleted.
void RemoveTreeNoFollow(const std::filesystem::path& path);

}  // namespace platform
