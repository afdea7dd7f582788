/*
 * Answers where each kind of data belongs, asking Qt for the desktop's folder unless an override
 * was set. Overrides and program roots are process-wide variables without a lock, so they should
 * be set before other threads read them.
 */
#include "platform/KnownFolders.h"

#include <QStandardPaths>
#include <map>

namespace platform {
namespace {

std::map<TKnownFolder, std::filesystem::path> g_overrides;
std::vector<std::filesystem::path> g_programRoots = {"/usr", "/opt"};

std::filesystem::path FromQt(const QString& path) { return std::filesystem::path(path.toStdString()); }

}  // namespace

std::filesystem::path KnownFolderPath(TKnownFolder folder) {
  // An override wins before Qt is asked, and its path is returned exactly as it was given.
  if (const auto it = g_overrides.find(folder); it != g_overrides.end()) return it->second;
  switch (folder) {
    case TKnownFolder::CommonAppData: {
      // The user's own data folder comes first; the first system folder follows.
      const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
      // With "/home/u/.local/share" and "/usr/local/share" in the list, the second is taken. A
      // list holding only the user's folder falls back to the fixed path.
      return all.size() > 1 ? FromQt(all[1]) : std::filesystem::path("/usr/local/share");
    }
    case TKnownFolder::UserAppData:
      return FromQt(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    case TKnownFolder::Documents:
      return FromQt(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    case TKnownFolder::Temp:
      return FromQt(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    case TKnownFolder::InternetCache:
      return FromQt(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
  }
  // Reached only by a value outside the enumeration.
  return {};
}

void SetKnownFolderPath(TKnownFolder folder, const std::filesystem::path& path) {
  // Erasing matters here: a stored empty path would be returned as the folder.
  if (path.empty()) {
    g_overrides.erase(folder);
  } else {
    g_overrides[folder] = path;
  }
}

std::vector<std::filesystem::path> InstalledProgramRoots() { return g_programRoots; }

void SetInstalledProgramRoots(std::vector<std::filesystem::path> roots) { g_programRoots = std::move(roots); }

}  // namespace platform
