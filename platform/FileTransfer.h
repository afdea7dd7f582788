#pragma once
// Copying, moving and deleting whole files as the file commands of the platform do: a copy keeps
// the source's last-write time, a move crosses file systems by copying, and a replaced target
// stays as it was until the new one is complete.

#include <chrono>
#include <filesystem>
#include <optional>

namespace platform {

// Copies the file over the target (created when missing); the target keeps its old bytes until
// the copy is complete, and the copy takes the source's last-write time. Throws EFileError.
void CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);
// Moves the file over the target: renamed within one file system, else copied as above and the
// source deleted. Throws EFileError; the source stays whenever the move failed.
void MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);
// Deletes a file; a symbolic link is removed itself, never what it points to. False when the
// entry is there and could not be deleted, or is a folder.
bool DeleteFileNoFollow(const std::filesystem::path& path);
// The entry's own last-write time (a symbolic link's, not its target's); none when it is missing.
std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::filesystem::path& path);

}  // namespace platform
