#pragma once
// Shell links (desktop entries that start a target, read and written) and internet shortcuts
// (".url" files, read as ini text).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// True for the names of shell links: ".lnk" and ".desktop" (without regard to case).
bool IsShortcutPath(const std::filesystem::path& path);
// The link's target: its arguments expanded as an abbreviated path when they begin with "%",
// else its program; the path itself when the link cannot be read.
std::filesystem::path ResolveShortcut(const std::filesystem::path& link);
// Writes a link to the target with the arguments (split like a command line), the working
// folder and the description (both optional), replacing a link file of that name.
[[nodiscard]] bool CreateShellLink(const std::filesystem::path& linkFile, const std::filesystem::path& target,
                                   std::u16string_view arguments, const std::filesystem::path& workingFolder,
                                   std::u16string_view description);
// The text after "URL=" of the first line that begins exactly with it, in the content or, when
// none is given, in the file; empty when there is no such line.
std::u16string GetInternetShortcutUrl(const std::filesystem::path& file,
                                      std::optional<std::string_view> content = std::nullopt);
