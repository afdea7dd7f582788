/*
 * Decides what an installation copies and where to, without touching a widget or copying anything.
 * The direction, derived from the running copy's mode, selects the texts, the drives on offer and
 * the checks. A typed or chosen folder passes through the destination rules, and the accepted
 * result goes with the known places into a flat list of entries. The order of that list matters:
 * entries are carried out from first to last and a later file replaces an earlier one with the
 * same target.
 */
#include "dialogs/InstallCopyModel.h"

#include <algorithm>
#include <system_error>

#include "base/Folders.h"
#include "base/SysData.h"
#include "setup/InstUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFileName = "qel.dat";
constexpr const char* kTempFolderName = "Temp";

// The path is the folder or lies below it (letter case aside).
bool BeginsWith(const fs::path& path, const fs::path& folder) {
  // Both sides get a closing separator so that only whole folder names match: "/opt/apps/" does
  // not begin with "/opt/app/", although the bare names would.
  const std::string p = AddBackslash(path.lexically_normal().string());
  return PathBegins(p, AddBackslash(ExcludeTrailingBackslash(folder.lexically_normal()).string()));
}

std::string Trimmed(const std::string& text) {
  // Only blanks and tabs are cut. For two blanks, "/a" and one blank, first is 2 and the last kept
  // position 3, so 3 - 2 + 1 = 2 characters remain.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The folder with everything below it: a folder entry for the target, then each file and empty
// subfolder at its place below the target.
void AddTree(const fs::path& source, const fs::path& target, std::vector<TInstallCopyEntry>& list) {
  // An empty source marks a folder to create. Listing the target itself makes the folder appear
  // even when nothing lies below it.
  list.push_back({{}, target});
  std::vector<fs::path> found;
  FindFilesInTree(source, "*", found, true);
  for (const fs::path& item : found) {
    // With source "/u/docs" and target "/n/docs", the item "/u/docs/a/b.txt" goes to
    // "/n/docs/a/b.txt".
    const fs::path to = target / item.lexically_relative(source);
    std::error_code error;
    if (fs::is_directory(item, error)) list.push_back({{}, to});
    else list.push_back({item, to});
  }
}

}  // namespace

TInstallDirection RunningInstallDirection() {
  return PortableMode ? TInstallDirection::MakeNonPortable : TInstallDirection::MakePortable;
}

const TInstallTexts& InstallTexts(TInstallDirection direction) {
  // The direction's numeric value is the index, so the order here must match the enumerators: 0 is
  // MakePortable, 1 MakeNonPortable.
  static const TInstallTexts texts[] = {
      {"Install as Portable",
       "A portable copy of Corvanta stores all its files (including the configuration files, document templates, "
       "spellcheck lexicons, etc) in the same home folder that can be freely moved from one location to another "
       "with the file manager.\r\r\rA portable copy can be created either on a removable drive (such as a USB "
       "memory stick) or a regular non-removable drive (a hard disk or a solid state drive).\r\r\rClick \"Next\" to "
       "proceed.",
       "All the settings and files of your non-portable copy of Corvanta will be copied to the specified folder. In "
       "effect, a portable clone of your current Corvanta copy will be created.\r\rNote that Corvanta files already "
       "present in the destination (if any) will be overwritten with the corresponding Corvanta files from your "
       "non-portable copy."},
      {"Install as Non-Portable",
       "A non-portable copy of Corvanta gets normally installed to multiple folders that cannot be freely moved to "
       "a new location with the file manager.\r\r\rClick \"Next\" to proceed.",
       "All the settings and files of your portable copy of Corvanta will be copied to the non-portable copy. In "
       "effect, a non-portable clone of your portable Corvanta copy will be created on your PC.\r\rNote that "
       "Corvanta files already present in the destination (if any) will be overwritten with the corresponding "
       "Corvanta files from your portable copy."},
  };
  return texts[static_cast<int>(direction)];
}

fs::path ApplyDestinationRules(const std::string& typed, const fs::path& driveRoot, const fs::path& programFiles) {
  fs::path destination(Trimmed(typed));
  // Empty text is not absolute either, so clearing the field leads to the chosen drive.
  if (!destination.is_absolute()) destination = driveRoot;
  destination = ExcludeTrailingBackslash(destination.lexically_normal());
  const fs::path root = ExcludeTrailingBackslash(driveRoot.lexically_normal());
  // The separators were removed on both sides before comparing, so "/media/usb/" on the drive
  // "/media/usb" becomes the product folder below it. A second pass leaves that path alone, which
  // matters because the dialog writes the result into the field and applies the rules to it again.
  if (destination == destination.root_path() || TextEquals(destination.string(), root.string()) ||
      TextEquals(destination.string(), ExcludeTrailingBackslash(programFiles.lexically_normal()).string()))
    destination /= kProductFolderName;
  return destination;
}

bool OffersDrive(TInstallDirection direction, const platform::TDriveInfo& drive) {
  if (direction == TInstallDirection::MakePortable) return drive.type != platform::TDriveType::Optical;
  // The bus is asked as well as the type, so a drive that reports itself as fixed is still left
  // out when it is attached to a removable bus.
  return drive.type == platform::TDriveType::Fixed && !drive.onRemovableBus;
}

fs::path FolderOnDrive(TInstallDirection direction, const fs::path& newRoot, const fs::path& oldRoot,
                       const fs::path& folder, const fs::path& programFiles) {
  std::error_code error;
  if (direction == TInstallDirection::MakeNonPortable && !programFiles.empty() &&
      platform::DriveRoot(programFiles) == newRoot) {
    const fs::path product = programFiles / kProductFolderName;
    return fs::is_directory(product, error) ? product : programFiles;
  }
  // The position on the old drive is carried over: "/media/a/docs" below "/media/a" gives "docs",
  // and so "/media/b/docs" if that folder exists. A relative path starting with ".." means the
  // folder was not on the old drive, and the new root is taken instead.
  const fs::path relative = folder.lexically_relative(oldRoot);
  const fs::path same = newRoot / relative;
  if (!relative.empty() && *relative.begin() != ".." && fs::is_directory(same, error)) return same;
  return newRoot;
}

std::string CheckInstallDestination(TInstallDirection direction, int runningInstances, const fs::path& destination,
                                    const fs::path& programFiles) {
  // The count includes the running program itself, so 2 is the first value that means another
  // instance.
  if (runningInstances >= 2) return "Please close other running instances of Corvanta.";
  if (direction == TInstallDirection::MakePortable && !programFiles.empty() && BeginsWith(destination, programFiles))
    return "A portable copy cannot be installed to this folder.";
  return {};
}

fs::path NewCopyUserFolder(const fs::path& newDataFolder, const fs::path& documentsFolder) {
  TSysData data(newDataFolder / kDataFileName);
  data.Load();
  const fs::path recorded(data.GetEntry(kSysDataUserFolder));
  std::error_code error;
  // The recorded folder is used only if it exists now; a stale or missing entry leads to the
  // documents folder.
  if (!recorded.empty() && fs::is_directory(recorded, error)) return recorded;
  return documentsFolder / kProductFolderName;
}

std::vector<TInstallCopyEntry> BuildInstallCopyList(TInstallDirection direction, const TInstallPlaces& places,
                                                    const fs::path& destination, const fs::path& settingsFile) {
  std::vector<TInstallCopyEntry> list;
  const fs::path programName = places.programFile.filename();
  if (direction == TInstallDirection::MakeNonPortable) {
    std::error_code error;
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(places.programFolder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      // The type query has its own error variable, so one item that cannot be examined does not
      // end the loop, which stops on the other one.
      std::error_code kindError;
      if (it->is_directory(kindError)) {
        // The program, its data file and the temporary folder are kept out of the general listing.
        // The first two are added at the end with targets of their own, since a non-portable copy
        // spreads over several folders; the temporary folder is not copied at all.
        if (!TextEquals(name, kTempFolderName)) folders.push_back(it->path());
      } else if (!TextEquals(name, programName.string()) && !TextEquals(name, kDataFileName)) {
        files.push_back(it->path());
      }
    }
    // A directory iterator returns its items in no specified order; sorting makes the copy order
    // repeatable.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    for (const fs::path& folder : folders) AddTree(folder, places.newUserFolder / folder.filename(), list);
    for (const fs::path& file : files) list.push_back({file, places.newUserFolder / file.filename()});
    list.push_back({places.programFile, destination / programName});
    list.push_back({places.programFolder / kDataFileName, places.newDataFolder / kDataFileName});
    return list;
  }
  list.push_back({places.programFile, destination / programName});
  AddTree(places.userFolder, destination, list);
  list.push_back({places.userDataFolder / kDataFileName, destination / kDataFileName});
  // Added after the user folder's tree, so the current settings overwrite a file of the same name
  // that the tree brought along.
  list.push_back({settingsFile, destination / kSettingsFileName});
  return list;
}
