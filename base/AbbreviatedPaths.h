#pragma once
// The abbreviated form in which settings and data files keep paths, so that they survive a
// moved user folder or a portable medium mounted elsewhere: "%" + rest stands for the user
// folder + rest, "%%" + rest for the program's mount point + rest (portable mode only).

#include <filesystem>
#include <string>
#include <string_view>

std::u16string AbbreviatePath(const std::filesystem::path& path);
std::filesystem::path ExpandAbbreviatedPath(std::u16string_view text);
// In portable mode: a missing path on another medium that exists on the program's medium
// becomes that path.
void FixPortableDrive(std::filesystem::path& path);
