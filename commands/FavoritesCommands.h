#pragma once
// The parameterised file commands: adding a favorite (a shell link under the favorites folder,
// 200600) and following a hyperlink target (202500).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

// The folders under the favorites folder, found at any depth, relative to it and sorted.
std::vector<std::filesystem::path> FavoritesSubfolders(const std::filesystem::path& favorites);
// Adds a favorite for each target: when the favorites folder has subfolders the user chooses
// one first (Cancel adds none); each runs command 200600.
void AddFavorites(const std::vector<std::filesystem::path>& targets);
// Deletes every favorite link whose target is gone and marks the favorites menu stale; the
// number deleted.
int RemoveObsoleteFavorites();

// Installs the executor of the parameterised file range.
void InstallFavoritesCommands();
