/*
 * Settles where the program keeps its data and carries out work on folder trees. SetProgramPath
 * fixes the program path, its folder, its drive and portable mode; GetProgramFolder then turns a
 * folder kind into a path through ComputeFolder, creates it and keeps the answer in one static
 * cache. Whatever changes PortableMode, ProgramFolder or UserFolder later has to be followed by
 * ResetProgramFolders, or the old paths stay in use. The tree walks take a symbolic link as an
 * entry of its own and do not descend into it.
 */
#include "base/Folders.h"

#include <QFileDialog>
#include <algorithm>
#include <array>
#include <chrono>
#include <fnmatch.h>
#include <map>
#include <optional>
#include <set>
#include <sys/statvfs.h>
#include <unicode/uchar.h>

#include "base/Files.h"
#include "base/MessageBox.h"
#include "base/ScaledMetrics.h"
#include "base/SysData.h"
#include "platform/Drives.h"
#include "base/ScreenMeasures.h"
#include "platform/KnownFolders.h"
#include "platform/PrivateFiles.h"
#include "platform/SystemInfo.h"
#include "platform/Trash.h"
#include "platform/UserPrompt.h"

std::filesystem::path ProgramPath;
std::filesystem::path ProgramFolder;
std::filesystem::path ProgramDrive;
// Set by SetProgramPath from IsPortableProgram. It moves all data folders beside the program,
// makes DeleteFileToRecycleBin delete outright and lets the font manager load font files from the
// program folder.
bool PortableMode = false;
std::filesystem::path UserFolder;
int InterfaceScale = 100;

namespace {

// Written by every normal installation into the shared data folder it used.
constexpr const char* kUpdateLogName = "Update.log";
// The "%s" takes the target folder. The file names are appended after formatting, so a percent
// sign in a name is never read as a format.
constexpr const char* kMsgFilesNotMoved =
    "The following files were not moved because files of the same name already exist in \"%s\":\r\r";

std::map<TProgramFolderKind, std::filesystem::path>& FolderCache() {
  static std::map<TProgramFolderKind, std::filesystem::path> cache;
  return cache;
}

// Compares path text only, without touching the disk. Below "/opt/app", "/opt/app/bin/x" gives
// "bin/x" and counts; "/opt/application/x" gives "../application/x" and does not. The folder
// itself gives "." and counts as below; an absolute path against a relative one gives an empty
// result and does not.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

// The system folder of data, or the documents folder when the system names none.
std::filesystem::path SystemDataFolder(platform::TKnownFolder folder) {
  std::filesystem::path path = platform::KnownFolderPath(folder);
  if (path.empty()) path = platform::KnownFolderPath(platform::TKnownFolder::Documents);
  return path / kProductFolderName;
}

std::filesystem::path ComputeFolder(TProgramFolderKind kind) {
  using K = TProgramFolderKind;
  // Portable data stays beside the program: the shared, per-user and user kinds all become the
  // program folder itself, and only three kinds get a subfolder. UserFolder is not consulted here.
  if (PortableMode) {
    switch (kind) {
      case K::CommonHidden: return ProgramFolder / "Hidden";
      case K::CommonPublic: return ProgramFolder / "Public";
      case K::Spellcheck: return ProgramFolder / "Spellcheck";
      default: return ProgramFolder;
    }
  }
  switch (kind) {
    case K::CommonData: {
      // A user without administrator rights installs the shared data into the user's own data
      // folder: its update log tells where the installation that ran last put it.
      const std::filesystem::path system = SystemDataFolder(platform::TKnownFolder::CommonAppData);
      const std::filesystem::path user = SystemDataFolder(platform::TKnownFolder::UserAppData);
      std::error_code error;
      // The user's own folder is taken only when the log is there and missing from the system
      // folder. With both logs or neither, the system folder is used.
      if (!std::filesystem::exists(system / kUpdateLogName, error) && std::filesystem::exists(user / kUpdateLogName, error))
        return user;
      return system;
    }
    // Asking through GetProgramFolder rather than ComputeFolder also creates and caches the parent
    // kind.
    case K::CommonHidden: return GetProgramFolder(K::CommonData) / "Hidden";
    case K::CommonPublic: return GetProgramFolder(K::CommonData) / "Public";
    case K::UserData: return SystemDataFolder(platform::TKnownFolder::UserAppData);
    // A chosen folder that no longer exists gives way to the default. The outcome is cached, so a
    // folder that appears later is noticed only after ResetProgramFolders.
    case K::User: return !UserFolder.empty() && FolderExists(UserFolder) ? UserFolder : DefaultUserFolder();
    case K::Spellcheck: return GetProgramFolder(K::User) / "Spellcheck";
  }
  return ProgramFolder;
}

// Lists every entry of a tree (folders before their contents), sorted.
void ListTree(const std::filesystem::path& folder, std::vector<std::filesystem::path>& entries) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    entries.push_back(entry.path());
    // A link to a folder is listed but not entered, so a link pointing back up the tree cannot
    // make the recursion endless.
    if (entry.is_directory(error) && !entry.is_symlink(error)) ListTree(entry.path(), entries);
  }
}

// Collects one level first, then recurses, so the list holds the contents of the sorted subfolders
// before the sorted files of the folder itself.
void FindFilesBelow(const std::filesystem::path& folder, const std::string& mask,
                    std::vector<std::filesystem::path>& list, bool emptyFolders, bool top) {
  std::vector<std::filesystem::path> subfolders;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // A link to a folder fails this test and is matched against the mask like a file.
    if (entry.is_directory(error) && !entry.is_symlink(error)) {
      subfolders.push_back(entry.path());
    } else if (::fnmatch(mask.c_str(), entry.path().filename().c_str(), 0) == 0) {
      files.push_back(entry.path());
    }
  }
  std::sort(subfolders.begin(), subfolders.end());
  std::sort(files.begin(), files.end());
  for (const auto& sub : subfolders) FindFilesBelow(sub, mask, list, emptyFolders, false);
  // Empty here means without matches: with the mask "*.rtf" a subfolder holding only "a.txt" is
  // listed. A folder whose subfolders are all empty is not listed itself, and the starting folder
  // never is.
  if (emptyFolders && !top && subfolders.empty() && files.empty()) list.push_back(folder);
  list.insert(list.end(), files.begin(), files.end());
}

}  // namespace

bool IsPortableProgram(const std::filesystem::path& programPath) {
  const platform::TDriveInfo drive = platform::QueryDrive(programPath);
  // The medium decides first: on a removable one neither the settings file nor the installation
  // folders are looked at.
  if (drive.type == platform::TDriveType::Removable || drive.onRemovableBus) return true;
  std::error_code error;
  if (!std::filesystem::exists(programPath.parent_path() / kSettingsFileName, error)) return false;
  const auto roots = platform::InstalledProgramRoots();
  // Lies outside every installation root; with no roots known the settings file alone makes the
  // program portable.
  return std::none_of(roots.begin(), roots.end(), [&](const auto& root) { return IsBelow(programPath, root); });
}

// The steps build on each other: folder, drive and portable mode are all derived from the resolved
// ProgramPath, and the cache is cleared last because its paths came from the former values.
void SetProgramPath(const std::filesystem::path& programPath) {
  std::error_code error;
  ProgramPath = std::filesystem::weakly_canonical(programPath, error);
  // A failed weakly_canonical returns an empty path, so the path as given is restored.
  if (error) ProgramPath = programPath;
  ProgramFolder = AddTrailingBackslash(ProgramPath.parent_path());
  ProgramDrive = platform::QueryDrive(ProgramPath).root;
  PortableMode = IsPortableProgram(ProgramPath);
  ResetProgramFolders();
}

// SetProgramPath has to come first, since GetProgramFolder needs portable mode and the program
// folder to find the data file.
void InitSystemServices() {
  SetProgramPath(platform::ExecutablePath());
  LoadSystemData(GetProgramFolder(TProgramFolderKind::UserData) / kSystemDataFileName);
  ReadScaledMetrics();
  InitScreenMeasures();
}

std::filesystem::path GetProgramFolder(TProgramFolderKind kind) {
  auto& cache = FolderCache();
  if (const auto it = cache.find(kind); it != cache.end()) return it->second;
  // ComputeFolder may call back into this function for a parent kind and add to the same map, so
  // the entry for this kind is written only after it returns. References to a std::map stay valid
  // through such insertions.
  const std::filesystem::path folder = AddTrailingBackslash(ComputeFolder(kind));
  // Creation is tried once per kind until the next reset; its failure is not reported here, and
  // the path is cached all the same.
  CreateFolderPath(folder);
  cache[kind] = folder;
  return folder;
}

void ResetProgramFolders() { FolderCache().clear(); }

std::filesystem::path DefaultUserFolder() {
  return platform::KnownFolderPath(platform::TKnownFolder::Documents) / kProductFolderName;
}

std::filesystem::path GetZoridaVuroFile() { return GetProgramFolder(TProgramFolderKind::User) / "Zorida Vuro.rtf"; }

// Appending an empty component adds the trailing separator.
std::filesystem::path GetTemplatesFolder() { return GetProgramFolder(TProgramFolderKind::User) / "Templates" / ""; }

bool IsInTemplatesFolder(const std::filesystem::path& path) { return IsInFolder(path, GetTemplatesFolder()); }

bool IsInFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  if (folder.empty() || path.empty()) return false;
  // The separator at the end of the base keeps siblings apart: with "/home/u/Doc/" the path
  // "/home/u/Docs/a.rtf" differs at the twelfth character. The strict length test below means that
  // a folder is not inside itself.
  const std::u16string base = AddTrailingBackslash(ResolveDisplayPath(folder)).u16string();
  const std::u16string full = ResolveDisplayPath(path).u16string();
  return full.size() > base.size() &&
         CompareOrdinalW(std::u16string_view(full).substr(0, base.size()), base, TCaseMode::Ignore) == 0;
}

bool FolderExists(const std::filesystem::path& path) {
  std::error_code error;
  // Follows links, so a link to a folder counts as a folder.
  return !path.empty() && std::filesystem::is_directory(path, error);
}

void CreateFolderPath(const std::filesystem::path& path) {
  std::error_code ignored;  // later file operations report what could not be made
  std::filesystem::create_directories(path, ignored);
}

bool IsFolderEmpty(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::directory_iterator it(path, error);
  // An unreadable folder is reported as empty, so callers must not delete its contents on the
  // strength of this answer; those here use std::filesystem::remove, which refuses a folder that
  // still holds something.
  return error || it == std::filesystem::directory_iterator();
}

std::filesystem::path AddTrailingBackslash(const std::filesystem::path& path) {
  // A path without a file name is empty, a root or already ends in a separator, so repeated calls
  // add nothing.
  if (path.empty() || !path.has_filename()) return path;
  return path / "";
}

std::filesystem::path ExcludeTrailingBackslash(const std::filesystem::path& path) {
  // The root "/" has no file name either, but is returned whole; "/a/b/" becomes "/a/b" through
  // parent_path.
  if (path.has_filename() || path == path.root_path()) return path;
  return path.parent_path();
}

std::vector<std::string> SplitPathComponents(const std::filesystem::path& path) {
  std::vector<std::string> parts;
  for (const auto& part : path) {
    // A trailing separator yields an empty last component, which is dropped: "/a/b/" gives "/",
    // "a" and "b".
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

uint64_t GetClusterSize(const std::filesystem::path& folder) {
  struct statvfs info {};
  // The fallback also keeps the result above zero, because GetFolderSizeOnDisk divides by it.
  if (::statvfs(folder.c_str(), &info) != 0 || info.f_bsize == 0) return 4096;
  return info.f_bsize;
}

uint64_t GetFolderSizeOnDisk(const std::filesystem::path& folder) {
  const uint64_t cluster = GetClusterSize(folder);
  uint64_t total = 0;
  std::error_code error;
  // Stepping resets the error code, so a file whose size cannot be read is merely left out, while
  // an error in the stepping itself ends the walk with the total so far.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    const uint64_t size = it->file_size(error);
    // Rounds up to whole clusters: 5000 bytes with 4096-byte clusters make (5000 + 4095) / 4096 =
    // 2 clusters, 8192 bytes. An empty file adds nothing.
    if (!error) total += (size + cluster - 1) / cluster * cluster;
  }
  return total;
}

void FindFilesInTree(const std::filesystem::path& folder, const std::string& mask,
                     std::vector<std::filesystem::path>& list, bool emptyFolders) {
  FindFilesBelow(folder, mask, list, emptyFolders, true);
}

void RemoveEmptySubfolders(const std::filesystem::path& folder) {
  std::error_code error;
  // The folders are collected first so that the directory does not change while it is being
  // iterated. Only direct subfolders are looked at, and a parent emptied by this call stays.
  std::vector<std::filesystem::path> empty;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_directory(error) && !entry.is_symlink(error) && IsFolderEmpty(entry.path())) {
      empty.push_back(entry.path());
    }
  }
  for (const auto& path : empty) std::filesystem::remove(path, error);
}

bool DeleteFileToRecycleBin(const std::filesystem::path& path) {
  if (!PortableMode) return platform::MoveToTrash(path);
  std::error_code error;
  // False also when there was no such file.
  return std::filesystem::remove(path, error);
}

void DeleteFolderTree(const std::filesystem::path& folder) { platform::RemoveTreeNoFollow(folder); }

bool CopyFolderFiles(const std::filesystem::path& source, const std::filesystem::path& target,
                     TCopyOverwrite overwrite, TCopyMode mode) {
  // Entries made while copying (a target inside the source) are not in the list and are skipped.
  std::vector<std::filesystem::path> listed;
  ListTree(source, listed);
  // Paths sort component by component with a folder ahead of its contents. The binary search needs
  // this order, and so does the backward walk that removes folders after a move.
  std::sort(listed.begin(), listed.end());
  const auto isListed = [&](const std::filesystem::path& p) { return std::binary_search(listed.begin(), listed.end(), p); };

  std::vector<std::filesystem::path> copied;
  std::vector<std::filesystem::path> stayed;
  bool cancelled = false;
  std::error_code error;
  for (const std::filesystem::path& entry : listed) {
    if (cancelled) break;
    if (!isListed(entry)) continue;
    // Rebuilds the place below the target: "/s/a/b.rtf" copied from "/s" to "/t" becomes
    // "/t/a/b.rtf".
    const std::filesystem::path destination = target / entry.lexically_relative(source);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(entry, error))) {
      CreateFolderPath(destination);
      continue;
    }
    // The status of the link itself is asked for, so even a link leading nowhere counts as an
    // existing destination and is not replaced under Skip.
    if (std::filesystem::exists(std::filesystem::symlink_status(destination, error)) &&
        overwrite == TCopyOverwrite::Skip) {
      stayed.push_back(entry);
      continue;
    }
    CreateFolderPath(destination.parent_path());
    // Repeats the same file until it succeeds or the user declines to retry. Overwriting is
    // allowed because Skip has already set existing destinations aside.
    for (;;) {
      std::error_code copyError;
      std::filesystem::copy_file(entry, destination, std::filesystem::copy_options::overwrite_existing, copyError);
      if (!copyError) {
        copied.push_back(entry);
        break;
      }
      if (ShowMessageBoxFmtW(kMsgCannotCreateFile, destination.u16string(), TMessageKind::Error,
                             kMbRetry | kMbCancel) != kResultRetry) {
        // Ends the whole run. Files copied so far remain in the target, and a move has removed
        // nothing from the source yet.
        cancelled = true;
        break;
      }
    }
  }
  if (cancelled || mode != TCopyMode::Move) return !cancelled;

  // Only what was copied leaves the source; folders go when they are empty afterwards.
  for (const auto& file : copied) std::filesystem::remove(file, error);
  // Walking backwards meets contents before their folder, so "a/b" is gone when "a" is tested for
  // emptiness. The source folder is not in the list and stays.
  for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
    if (std::filesystem::is_directory(std::filesystem::symlink_status(*it, error)) && IsFolderEmpty(*it)) {
      std::filesystem::remove(*it, error);
    }
  }
  // Reached only by a completed move; a plain copy returns earlier without naming the files it
  // skipped.
  if (!stayed.empty()) {
    std::string names;
    for (const auto& file : stayed) names += file.string() + "\r";
    ShowMessageBox(FormatOneArgument(kMsgFilesNotMoved, target.string()) + names, TMessageKind::Information, kMbOk);
  }
  return true;
}

bool BrowseForFolder(const std::string& title, std::filesystem::path& folder) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::ChooseFolder;
  prompt.caption = title;
  prompt.value = ExcludeTrailingBackslash(folder).string();
  prompt.choices = {"OK", "Cancel"};
  // The prompt describes the question and the callback asks it with the Qt folder dialog. Choice 0
  // stands for "OK", the first entry of the choices.
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    platform::TPromptAnswer result;
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, QString::fromStdString(title),
                                                             QString::fromStdString(prompt.value));
    if (!chosen.isEmpty()) {
      result.choice = 0;
      result.value = chosen.toStdString();
    }
    return result;
  });
  // The caller's folder is left untouched unless a non-empty path was confirmed.
  if (answer.choice != 0 || answer.value.empty()) return false;
  folder = answer.value;
  return true;
}

int ScaleByInterfaceScale(int value, int cap) {
  if (InterfaceScale == 100) return value;
  // A cap of zero or less means no cap. A value of 20 at scale 150 with cap 125 gives 20 * 125 /
  // 100 = 25.
  const int factor = cap > 0 && InterfaceScale > cap ? cap : InterfaceScale;
  return MulDiv(value, factor, 100);
}

// Taken from the steady clock, so changes of the system time do not disturb it. The count starts
// again at zero after 2^31 milliseconds, about 24.8 days, so a difference of two counts has to be
// masked in the same way.
uint32_t GetTicks() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) & 0x7FFFFFFFu;
}

int CompareOrdinalW(std::u16string_view a, std::u16string_view b, TCaseMode mode) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (mode == TCaseMode::Ignore) {
      // Maps one code unit to one code unit, so a sharp s does not equal "SS", and letters stored
      // as surrogate pairs keep their case distinction.
      x = static_cast<char16_t>(u_toupper(x));
      y = static_cast<char16_t>(u_toupper(y));
    }
    if (x != y) return x < y ? -1 : 1;
  }
  // With equal beginnings the shorter text comes first: "ab" before "abc".
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
