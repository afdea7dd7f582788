/*
 * Settles on one private temporary folder, keeps it in a static for later calls, and creates,
 * tests and sweeps entries inside it. New files all come from one loop that draws numbers from a
 * shared counter and lets the exclusive creation itself decide whether a name is free, so there is
 * no gap between looking and creating. Subfolders rely on mkdir in the same way but count
 * separately. An empty path tells the caller that nothing could be made. The sweep goes by name
 * alone.
 */
#include "base/TempFiles.h"

#include <cstdio>
#include <sys/stat.h>

#include "base/Folders.h"
#include "base/SingleInstance.h"
#include "platform/KnownFolders.h"
#include "platform/PrivateFiles.h"

namespace {

// Has to match the start of the patterns in MakeTempFileName and CreateTempSubfolder, or
// DeleteTemporaryFiles no longer finds what they made.
constexpr std::string_view kTempPrefix = "~Cor";
constexpr const char* kDownloadedInstallerName = "Corvanta Word Zozavadiz Setup";
constexpr int kMaxTempAttempts = 1000000;

int g_tempCounter = 0;

std::filesystem::path& CachedTempFolder() {
  static std::filesystem::path folder;
  return folder;
}

// Plain substitution, not printf: "~Cor%d%s" with 12 and ".rtf" gives "~Cor12.rtf", and a '%'
// before any other character is copied as it stands.
std::string FormatPattern(std::string_view pattern, int counter, std::string_view extension) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 'd') {
        out += std::to_string(counter);
        ++i;
        continue;
      }
      if (pattern[i + 1] == 's') {
        out += extension;
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace

std::filesystem::path GetTempFolder() {
  std::filesystem::path& folder = CachedTempFolder();
  if (!folder.empty()) return folder;
  if (PortableMode) {
    const std::filesystem::path portable = GetProgramFolder(TProgramFolderKind::UserData) / "Temp";
    if (platform::EnsurePrivateFolder(portable)) folder = portable;
  }
  // Also reached in portable mode when the "Temp" folder could not be secured.
  if (folder.empty()) folder = platform::PrivateTempFolder();
  if (folder.empty()) {
    // No private folder under the temporary path: one in the documents folder.
    const std::filesystem::path documents = platform::KnownFolderPath(platform::TKnownFolder::Documents) / ".corvanta-temp";
    if (platform::EnsurePrivateFolder(documents)) folder = documents;
  }
  folder = AddTrailingBackslash(folder);
  return folder;
}

void ResetTempFolder() { CachedTempFolder().clear(); }

std::filesystem::path MakeUniqueTempName(std::string_view pattern, std::string_view extension) {
  const std::filesystem::path folder = GetTempFolder();
  // An empty folder would turn the joined name into a relative path and put the file in the
  // current directory.
  if (folder.empty()) return {};
  for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
    const std::filesystem::path name = folder / FormatPattern(pattern, g_tempCounter++, extension);
    if (platform::CreateExclusiveFile(name)) return name;
    if (!platform::EntryExists(name)) return {};  // not a name clash: the folder refuses files
  }
  return {};
}

std::filesystem::path MakeTempFileName(std::string_view extension) { return MakeUniqueTempName("~Cor%d%s", extension); }

std::filesystem::path MakeTempNameNoTilde(std::string_view extension) { return MakeUniqueTempName("Cor%d%s", extension); }

std::filesystem::path MakeTempFileOfKind(TTempKind kind) {
  // Indexed by the value of TTempKind, so the order must follow the enum: Rtf = 2 picks ".rtf".
  static constexpr const char* kExtensions[] = {".tmp", ".cvd", ".rtf", ".bmp"};
  return MakeTempFileName(kExtensions[static_cast<int>(kind)]);
}

std::filesystem::path CreateTempSubfolder() {
  const std::filesystem::path folder = GetTempFolder();
  if (folder.empty()) return {};
  // Starts at 0 on each call, so the number of a subfolder removed earlier can come back.
  for (int n = 0; n < kMaxTempAttempts; ++n) {
    const std::filesystem::path sub = folder / FormatPattern("~Cor%d", n, "");
    if (::mkdir(sub.c_str(), 0700) == 0) return AddTrailingBackslash(sub);
    if (errno != EEXIST) return {};
  }
  return {};
}

bool IsInTempFolder(const std::filesystem::path& path) {
  const std::filesystem::path folder = GetTempFolder();
  if (folder.empty() || path.empty()) return false;
  std::error_code error;
  // Symbolic links and ".." are resolved first, so no path can pass for one inside the folder.
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
  if (error) return false;
  const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  if (error) return false;
  auto b = base.begin();
  auto t = target.begin();
  // Compares whole components, so "/tmp/ab/x" does not count as inside "/tmp/a". The trailing
  // separator of the folder can leave an empty last component, which ends the walk.
  for (; b != base.end() && !b->empty(); ++b, ++t) {
    if (t == target.end() || *t != *b) return false;
  }
  // Something must remain after the shared part: the folder itself is not inside itself.
  return t != target.end() && !t->empty();
}

bool CanCreateTempFile(std::string_view name) {
  const std::filesystem::path path = GetTempFolder() / std::string(name);
  if (platform::EntryExists(path)) return true;
  if (!platform::CreateExclusiveFile(path)) return false;
  std::remove(path.c_str());
  return true;
}

void DeleteTemporaryFiles() {
  if (FindRunningInstanceWindow()) return;  // that copy may still use them
  const std::filesystem::path folder = GetTempFolder();
  if (folder.empty()) return;
  std::error_code error;
  // Collected first and removed afterwards, because deleting during the iteration leaves it
  // unspecified which entries the iterator still reports.
  std::vector<std::filesystem::path> doomed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, kTempPrefix.size(), kTempPrefix) == 0 || name.rfind(kDownloadedInstallerName, 0) == 0) {
      doomed.push_back(entry.path());
    }
  }
  for (const auto& path : doomed) platform::RemoveTreeNoFollow(path);
}
