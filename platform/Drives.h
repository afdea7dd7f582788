#pragma once
// Which medium a path lies on: its mount point (the path's "drive"), the kind of medium, and
// whether it is removable (sysfs removable flag, or a USB or IEEE 1394 bus).

#include <filesystem>
#include <vector>

namespace platform {

enum class TDriveType { Unknown, Removable, Fixed, Remote, Optical, RamDisk };

struct TDriveInfo {
  std::filesystem::path root;   // the mount point; for a medium that is not mounted, its mount folder
  TDriveType type = TDriveType::Unknown;
  bool onRemovableBus = false;  // USB or IEEE 1394
};

// Looks the path up in the mount table and sysfs. A path below a folder where the desktop mounts
// removable media (/media, /run/media) whose medium is absent counts as removable.
TDriveInfo QueryDrive(const std::filesystem::path& path);
// The root QueryDrive gives, from the mount table alone: the device itself is not asked.
std::filesystem::path DriveRoot(const std::filesystem::path& path);

// The mount points of the media that hold files (block devices and network shares, and "/"),
// sorted; pseudo file systems are left out.
std::vector<std::filesystem::path> ListVolumes();

// Replaces the sources of QueryDrive (tests): the mount table (/proc/self/mountinfo), the sysfs
// root (/sys) and the folders where removable media are mounted. Empty values restore the system's.
void SetDriveSources(const std::filesystem::path& mountInfo, const std::filesystem::path& sysfsRoot,
                     std::vector<std::filesystem::path> removableMountBases);

}  // namespace platform
