#pragma once
// The desktop's trash (the freedesktop.org trash layout in the user's home).

#include <filesystem>

namespace platform {

// Moves a file or folder into the user's trash with the record that lets the desktop restore
// it; false when it could not be moved (the file then stays where it was).
[[nodiscard]] bool MoveToTrash(const std::filesystem::path& path);

}  // namespace platform
