#pragma once
// The rules of "Install as Portable" / "Install as Non-Portable" (TInstallToForm) apart from its
// widgets: the direction and its texts, the destination rules, the checks of Install and the
// list of what is copied where.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Drives.h"

// Which copy is made; it follows the running copy.
enum class TInstallDirection { MakePortable = 0, MakeNonPortable = 1 };
TInstallDirection RunningInstallDirection();

struct TInstallTexts {
  const char* caption;
  const char* intro;
  const char* note;
};
const TInstallTexts& InstallTexts(TInstallDirection direction);

// The destination as the rules make it from the typed text: trimmed, a relative text replaced
// by the chosen drive's root, no trailing separator, and "Corvanta" appended to a drive root or
// to the program files folder.
std::filesystem::path ApplyDestinationRules(const std::string& typed, const std::filesystem::path& driveRoot,
                                            const std::filesystem::path& programFiles);
// The drives the drive box offers: all but optical ones for a portable copy, fixed drives that
// are not removable for a non-portable one.
bool OffersDrive(TInstallDirection direction, const platform::TDriveInfo& drive);
// The folder list's folder after the drive box chose another drive: for a non-portable copy the
// program files drive leads to its "Corvanta" folder when it exists, else to program files;
// otherwise the same path below the new drive when it exists there, else its root.
std::filesystem::path FolderOnDrive(TInstallDirection direction, const std::filesystem::path& newRoot,
                                    const std::filesystem::path& oldRoot, const std::filesystem::path& folder,
                                    const std::filesystem::path& programFiles);

// Why Install is refused, in the order it checks; empty when it goes on.
std::string CheckInstallDestination(TInstallDirection direction, int runningInstances,
                                    const std::filesystem::path& destination,
                                    const std::filesystem::path& programFiles);

// One entry of the copy list: a file copied to its target, or (no source) a folder to create.
struct TInstallCopyEntry {
  std::filesystem::path source;
  std::filesystem::path target;
  bool IsFolder() const { return source.empty(); }
};

// Where the running copy keeps its files and where the new copy's go.
struct TInstallPlaces {
  std::filesystem::path programFile;    // the running program
  std::filesystem::path programFolder;  // the running program's folder (a portable copy's home)
  std::filesystem::path userFolder;     // the running copy's user folder
  std::filesystem::path userDataFolder;  // the running copy's per-user data folder ("qel.dat")
  std::filesystem::path newDataFolder;  // a non-portable copy's per-user data folder
  std::filesystem::path newUserFolder;  // a non-portable copy's user folder
};
// The new copy's user folder: the folder "qel.dat" of its data folder names when it exists,
// else the "Corvanta" folder of the documents folder.
std::filesystem::path NewCopyUserFolder(const std::filesystem::path& newDataFolder,
                                        const std::filesystem::path& documentsFolder);

// The copy list. A portable copy also gets the current settings, which settingsFile holds, as
// "Corvanta.ini".
std::vector<TInstallCopyEntry> BuildInstallCopyList(TInstallDirection direction, const TInstallPlaces& places,
                                                    const std::filesystem::path& destination,
                                                    const std::filesystem::path& settingsFile);
