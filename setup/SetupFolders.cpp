/*
 * Works out where an installation puts its program, menu entries and data, and which targets it
 * refuses. DataFolder first settles whether the installation is portable, then picks the system's
 * or the user's data folder by the administrator flag and appends a subfolder by kind.
 */
#include "setup/SetupFolders.h"

#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/DesktopRegistration.h"
#include "platform/KnownFolders.h"
#include "setup/InstUtils.h"
#include "setup/SetupTexts.h"

namespace fs = std::filesystem;

namespace {

fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::path("/");
}

// A system data folder joined with the product folder; the documents folder when the system
// names none.
fs::path ProductDataFolder(platform::TKnownFolder folder) {
  fs::path path = platform::KnownFolderPath(folder);
  if (path.empty()) path = platform::KnownFolderPath(platform::TKnownFolder::Documents);
  return path / kProductFolder;
}

fs::path WithSeparator(const fs::path& folder) { return fs::path(AddBackslash(folder.string())); }

bool IsSystemFolder(const fs::path& folder) {
  static constexpr std::string_view kSystemFolders[] = {"/",   "/usr",  "/usr/bin", "/usr/sbin", "/bin", "/sbin",
                                                        "/etc", "/var",  "/boot",    "/dev",      "/proc", "/sys"};
  const std::string text = folder.string();
  // Whole paths are compared, so "/usr/local" is not caught by "/usr".
  if (std::ranges::find(kSystemFolders, text) != std::end(kSystemFolders)) return true;
  // "/lib", "/lib32", "/lib64", "/libx32" and their counterparts below "/usr".
  for (const std::string_view libraries : {std::string_view("/lib"), std::string_view("/usr/lib")}) {
    // "/lib64" has no slash after the prefix and counts; "/usr/lib/app" has one and does not.
    if (text.starts_with(libraries) && text.find('/', libraries.size()) == std::string::npos) return true;
  }
  return false;
}

bool HoldsEarlierInstallation(const fs::path& folder) {
  std::error_code error;
  for (const std::string_view name : {kProgramFile, kInstallLogFile, kPortableMarker}) {
    // One of the names is enough, and a lookup that fails counts as absent.
    if (fs::exists(folder / name, error)) return true;
  }
  return false;
}

}  // namespace

fs::path ProgramFilesFolder(bool administrator) {
  return administrator ? fs::path("/opt") : HomeFolder() / ".local" / "opt";
}

fs::path DefaultTargetFolder(bool administrator) {
  return ProgramFilesFolder(administrator) / (administrator ? kSystemProductFolder : kProductFolder);
}

bool IsRefusedTarget(const fs::path& folder) {
  std::error_code error;
  const fs::path normal = folder.lexically_normal();
  const fs::path resolved = fs::weakly_canonical(normal, error);
  // Testing the resolved path as well refuses a link that leads to a system folder; if resolving
  // fails, the path as written still decides.
  if (IsSystemFolder(normal) || (!error && IsSystemFolder(resolved))) return true;
  // A folder that does not exist yet or is empty is accepted. If its contents cannot be listed,
  // is_empty returns false and only signs of an earlier installation get it accepted.
  if (!fs::is_directory(normal, error) || fs::is_empty(normal, error)) return false;
  return !HoldsEarlierInstallation(normal);
}

fs::path ProgramsMenuFolder(TShortcutScope scope) {
  if (scope == TShortcutScope::CurrentUser) return platform::UserApplicationsFolder();
  const fs::path common = platform::KnownFolderPath(platform::TKnownFolder::CommonAppData);
  // Stays empty when the system names no common folder, instead of becoming the relative path
  // "applications".
  return common.empty() ? fs::path() : common / "applications";
}

fs::path DesktopFolder(TShortcutScope scope) {
  if (scope == TShortcutScope::AllUsers) return {};
  return fs::path(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString());
}

fs::path DataFolder(TDataFolderKind kind, const fs::path& target, bool portable, bool administrator) {
  using K = TDataFolderKind;
  // Returns before any system folder is asked for; every kind but Dictionaries gets the target
  // itself.
  if (portable) return WithSeparator(kind == K::Dictionaries ? target / "Spellcheck" : target);
  // Without an administrator the system's data folder cannot be written: the user's serves.
  const fs::path common =
      ProductDataFolder(administrator ? platform::TKnownFolder::CommonAppData : platform::TKnownFolder::UserAppData);
  switch (kind) {
    case K::CommonData: return WithSeparator(common);
    case K::HiddenData: return WithSeparator(common / "Hidden");
    case K::PublicData: return WithSeparator(common / "Public");
    // This is the user's folder even for an administrator; for anyone else it equals the
    // CommonData folder.
    case K::PerUserData: return WithSeparator(ProductDataFolder(platform::TKnownFolder::UserAppData));
    case K::Dictionaries: return WithSeparator(common / "Public" / "Spellcheck");
  }
  // Reached only by a value outside the enumeration.
  return WithSeparator(common);
}
