/*
 * Creates, lists and cleans up the shortcut files that make up the favorites folder, and opens
 * hyperlinks for the command that shares its range. AddFavorites asks for a subfolder once and
 * then sends a command for each target, which arrives at AddToFavorites through
 * TFileVarCommandRange. Adding and cleaning up both set the rebuild flag and refresh the
 * interface, so the menus follow the disk.
 */
#include "commands/FavoritesCommands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "base/AbbreviatedPaths.h"
#include "base/FileMessage.h"
#include "base/Hyperlinks.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "base/Shortcuts.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DynamicMenus.h"
#include "commands/SmallDialogHooks.h"
#include "document/model/Document.h"
#include "platform/Utf.h"

namespace {

constexpr std::u16string_view kLinkExtension = u".lnk";

// Asks the file system first, which sees through different spellings of one file. If that fails,
// for example because a file is gone, equal normalized paths still count as the same.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) || a.lexically_normal() == b.lexically_normal();
}

// The link file for the target in the folder: its own name, unless a link of that name leads
// elsewhere (or is no link): then the first free "name (2)", "name (3)" ...
std::filesystem::path FreeLinkName(const std::filesystem::path& folder, const std::filesystem::path& target) {
  const std::u16string name = target.filename().u16string();
  std::filesystem::path link = folder / (name + std::u16string(kLinkExtension));
  // For "report.txt" the tries are "report.txt.lnk", "report.txt (2).lnk" and so on. A link that
  // already leads to the target is returned too, so adding a favorite twice reuses its file
  // instead of making a second one.
  for (int n = 2;; ++n) {
    std::error_code error;
    if (!std::filesystem::exists(link, error)) return link;
    if (std::filesystem::is_regular_file(link, error) && SameFile(ResolveShortcut(link), target)) return link;
    link = folder / (name + u" (" + platform::Utf8ToUtf16(std::to_string(n)) + u")" + std::u16string(kLinkExtension));
  }
}

// Relative links are resolved from the folder of the target document. With no document, or one
// never saved to a file, the base is empty.
void FollowHyperlink(const std::u16string& target) {
  const TDoc* doc = CommandTargetDoc();
  OpenHyperlink(target, doc && !doc->fileName.empty() ? doc->fileName.parent_path() : std::filesystem::path());
}

class TFileVarCommandRange final : public TCommandRange {
 public:
  void Execute(int32_t id, const void* parameter) override {
    // Both commands read their data through the parameter, so null does nothing. The id decides
    // which type it is cast to, and the caller must pass the matching one.
    if (!parameter) return;
    if (id == kCommandAddToFavorites) AddToFavorites(*static_cast<const TAddToFavorites_Options*>(parameter));
    if (id == kCommandOpenHyperlink) FollowHyperlink(*static_cast<const std::u16string*>(parameter));
  }
};

}  // namespace

// Returns the path of the link, or an empty path on failure. A missing favorites folder or target
// ends quietly; later failures show a message.
std::filesystem::path AddToFavorites(const TAddToFavorites_Options& options) {
  const std::filesystem::path favorites = DynamicMenuSource().FavoritesFolder();
  if (favorites.empty() || options.target.empty()) return {};
  // The subfolder stays inside the favorites folder.
  const std::filesystem::path subfolder = std::filesystem::path(options.subfolder).relative_path();
  const std::filesystem::path folder = (favorites / subfolder).lexically_normal();
  // A leading root is already gone, so "/a" becomes "a" inside the folder. What can still climb
  // out is "../a": its path relative to the favorites begins with ".." and is refused before any
  // folder is created.
  if (folder.lexically_relative(favorites.lexically_normal()).native().starts_with("..")) {
    ShowErrorFmtW(kMsgCannotCreateFile, folder.u16string());
    return {};
  }
  const std::filesystem::path target(options.target);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    ShowErrorFmtW(kMsgCannotCreateFile, folder.u16string());
    return {};
  }
  const std::filesystem::path link = FreeLinkName(folder, target);
  if (!CreateShellLink(link, target, AbbreviatePath(target), target.parent_path(), u"")) {
    ShowErrorFmtW(kMsgCannotCreateFile, link.u16string());
    return {};
  }
  ProgramStateFlags |= kStateRebuildFavorites;
  ShellServices().InvalidateUserInterface();
  return link;
}

std::vector<std::filesystem::path> FavoritesSubfolders(const std::filesystem::path& favorites) {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  // Errors go into the code instead of being thrown, so a missing folder gives an empty list and a
  // failure midway ends the walk with what was found.
  for (auto it = std::filesystem::recursive_directory_iterator(favorites, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code kind;
    // Links to folders are left out; only real subfolders are offered, as paths relative to the
    // favorites.
    if (it->is_directory(kind) && !it->is_symlink(kind)) folders.push_back(it->path().lexically_relative(favorites));
  }
  std::ranges::sort(folders);
  return folders;
}

void AddFavorites(const std::vector<std::filesystem::path>& targets) {
  if (targets.empty()) return;
  TAddToFavorites_Options options;
  // The question is asked only when there are subfolders to choose from; otherwise the links go to
  // the top folder. No answer, or no installed dialog, cancels the whole addition.
  if (!FavoritesSubfolders(DynamicMenuSource().FavoritesFolder()).empty()) {
    const auto& choose = SmallDialogs().favoritesFolder;
    const std::optional<std::u16string> chosen = choose ? choose() : std::nullopt;
    if (!chosen) return;
    options.subfolder = *chosen;
  }
  for (const std::filesystem::path& target : targets) {
    options.target = target.u16string();
    ExecuteVarCommand(kCommandAddToFavorites, &options);
  }
}

int RemoveObsoleteFavorites() {
  const std::filesystem::path favorites = DynamicMenuSource().FavoritesFolder();
  // Links are gathered first and removed after the walk, because deleting entries during it could
  // disturb the iteration.
  std::vector<std::filesystem::path> obsolete;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(favorites, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code kind;
    if (!it->is_regular_file(kind) || !IsShortcutPath(it->path())) continue;
    const std::filesystem::path target = ResolveShortcut(it->path());
    // A shortcut that resolves to its own path names no other target, so it is kept.
    if (target != it->path() && !std::filesystem::exists(target, kind)) obsolete.push_back(it->path());
  }
  int removed = 0;
  // Counts only files really removed; one that cannot be deleted adds 0 and the rest are still
  // tried.
  for (const std::filesystem::path& link : obsolete) removed += std::filesystem::remove(link, error) ? 1 : 0;
  ProgramStateFlags |= kStateRebuildFavorites;
  ShellServices().InvalidateUserInterface();
  return removed;
}

void InstallFavoritesCommands() {
  // Static because the registry is given its address and uses it after this call returns.
  static TFileVarCommandRange range;
  SetCommandRange(TCommandRangeKind::FileVar, &range);
}
