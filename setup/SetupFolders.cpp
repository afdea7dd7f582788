#include "setup/SetupFolders.h"

#include <QStandardPaths>
#include <cstdlib>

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

}  // namespace

fs::path ProgramFilesFolder(bool administrator) {
  return administrator ? fs::path("/opt") : HomeFolder() / ".local" / "opt";
}

fs::path DefaultTargetFolder(bool administrator) {
  return ProgramFilesFolder(administrator) / (administrator ? kSystemProductFolder : kProductFolder);
}

fs::path ProgramsMenuFolder(TShortcutScope scope) {
  if (scope == TShortcutScope::CurrentUser) return platform::UserApplicationsFolder();
  const fs::path common = platform::KnownFolderPath(platform::TKnownFolder::CommonAppData);
  return common.empty() ? fs::path() : common / "applications";
}

fs::path DesktopFolder(TShortcutScope scope) {
  if (scope == TShortcutScope::AllUsers) return {};
  return fs::path(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString());
}

fs::path DataFolder(TDataFolderKind kind, const fs::path& target, bool portable, bool administrator) {
  using K = TDataFolderKind;
  if (portable) return WithSeparator(kind == K::Dictionaries ? target / "Spellcheck" : target);
  // Without an administrator the system's data folder cannot be written: the user's serves.
  const fs::path common =
      ProductDataFolder(administrator ? platform::TKnownFolder::CommonAppData : platform::TKnownFolder::UserAppData);
  switch (kind) {
    case K::CommonData: return WithSeparator(common);
    case K::HiddenData: return WithSeparator(common / "Hidden");
    case K::PublicData: return WithSeparator(common / "Public");
    case K::PerUserData: return WithSeparator(ProductDataFolder(platform::TKnownFolder::UserAppData));
    case K::Dictionaries: return WithSeparator(common / "Public" / "Spellcheck");
  }
  return WithSeparator(common);
}
