#pragma once
// The parameterised file commands: adding a favorite (a shell link under the favorites folder,
// 200600) and following a hyperlink target (202500).

#include <cstdint>
#include <filesystem>
#include <string>

constexpr int32_t kCommandAddToFavorites = 200600;
// Parameter: the target (std::u16string), followed through OpenHyperlink.
constexpr int32_t kCommandOpenHyperlink = 202500;

// The parameter of 200600: the target and the favorites subfolder (empty: the folder itself).
struct TAddToFavorites_Options {
  std::u16string target;
  std::u16string subfolder;
};

// Makes the subfolder (with any missing parents) and a link to the target in it, named after
// the target's file name; a link of that name to another target keeps its place and the new one
// takes the first free "name (n)". Marks the favorites menu stale. Returns the link written, or
// an empty path after telling the user what failed.
std::filesystem::path AddToFavorites(const TAddToFavorites_Options& options);

// Installs the executor of the parameterised file range.
void InstallFavoritesCommands();
