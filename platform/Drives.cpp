#include "platform/Drives.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

struct TMount {
  std::filesystem::path mountPoint;
  std::string device;  // "major:minor"
  std::string fsType;
};

std::filesystem::path g_mountInfo = "/proc/self/mountinfo";
std::filesystem::path g_sysfsRoot = "/sys";
std::vector<std::filesystem::path> g_removableBases = {"/media", "/run/media"};

// Mount points escape blanks, tabs, newlines and backslashes as octal.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string octal = text.substr(i + 1, 3);
      if (octal.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(octal, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::vector<TMount> ReadMounts() {
  std::vector<TMount> mounts;
  std::ifstream in(g_mountInfo);
  std::string line;
  while (std::getline(in, line)) {
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint;
    if (!(fields >> id >> parent >> device >> root >> mountPoint)) continue;
    std::string field;
    while (fields >> field && field != "-") {
    }
    std::string fsType;
    fields >> fsType;
    mounts.push_back({Unescape(mountPoint), device, fsType});
  }
  return mounts;
}

bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

size_t Depth(const std::filesystem::path& path) {
  size_t n = 0;
  for (const auto& part : path) n += !part.empty();
  return n;
}

std::string ReadFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

TDriveType TypeOfFileSystem(const std::string& fsType) {
  static const char* const kRemote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "9p", "afs"};
  for (const char* remote : kRemote) {
    if (fsType == remote) return TDriveType::Remote;
  }
  if (fsType == "iso9660" || fsType == "udf") return TDriveType::Optical;
  if (fsType == "tmpfs" || fsType == "ramfs") return TDriveType::RamDisk;
  return TDriveType::Unknown;
}

// Reads the removable flag and the bus of a block device from sysfs.
void QueryBlockDevice(const std::string& device, TDriveInfo& info) {
  std::error_code error;
  std::filesystem::path node = std::filesystem::canonical(g_sysfsRoot / "dev" / "block" / device, error);
  if (error) return;
  // A partition's flags belong to its disk, the folder above it.
  if (std::filesystem::exists(node / "partition", error)) node = node.parent_path();
  const std::string text = node.string();
  info.onRemovableBus = text.find("/usb") != std::string::npos || text.find("/ieee1394") != std::string::npos ||
                        text.find("/firewire") != std::string::npos;
  info.type = ReadFirstLine(node / "removable") == "1" ? TDriveType::Removable : TDriveType::Fixed;
}

// What the mount table tells of the path's drive; the device is left for QueryBlockDevice.
struct TLocatedDrive {
  TDriveInfo info;
  std::string device;  // "major:minor" when only the device can tell the type
};

TLocatedDrive LocateDrive(const std::filesystem::path& path) {
  const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
  TLocatedDrive located;
  TDriveInfo& info = located.info;
  const TMount* best = nullptr;
  const std::vector<TMount> mounts = ReadMounts();
  for (const TMount& mount : mounts) {
    if (IsBelow(absolute, mount.mountPoint) && (!best || Depth(mount.mountPoint) >= Depth(best->mountPoint))) {
      best = &mount;
    }
  }
  // A path below a removable-media folder whose own medium is not mounted: the medium is absent.
  for (const std::filesystem::path& base : g_removableBases) {
    if (!IsBelow(absolute, base) || Depth(absolute) <= Depth(base)) continue;
    if (best && Depth(best->mountPoint) > Depth(base)) break;
    info.root = base;
    auto part = absolute.begin();
    std::advance(part, std::distance(base.begin(), base.end()));
    // Desktops mount below a folder named after the user; the label follows it.
    for (int level = 0; level < 2 && part != absolute.end(); ++level, ++part) info.root /= *part;
    info.type = TDriveType::Removable;
    return located;
  }
  if (!best) return located;
  info.root = best->mountPoint;
  info.type = TypeOfFileSystem(best->fsType);
  if (info.type == TDriveType::Unknown) located.device = best->device;
  return located;
}

}  // namespace

TDriveInfo QueryDrive(const std::filesystem::path& path) {
  TLocatedDrive located = LocateDrive(path);
  TDriveInfo& info = located.info;
  if (!located.device.empty()) QueryBlockDevice(located.device, info);
  if (!info.root.empty() && info.type == TDriveType::Unknown) info.type = TDriveType::Fixed;
  return info;
}

std::filesystem::path DriveRoot(const std::filesystem::path& path) { return LocateDrive(path).info.root; }

std::vector<std::filesystem::path> ListVolumes() {
  std::vector<std::filesystem::path> volumes = {"/"};
  for (const TMount& mount : ReadMounts()) {
    // Devices of major number 0 are the kernel's own (proc, tmpfs, overlays); shares are remote.
    const bool blockDevice = !mount.device.starts_with("0:");
    if (blockDevice || TypeOfFileSystem(mount.fsType) == TDriveType::Remote) volumes.push_back(mount.mountPoint);
  }
  std::sort(volumes.begin(), volumes.end());
  volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
  return volumes;
}

void SetDriveSources(const std::filesystem::path& mountInfo, const std::filesystem::path& sysfsRoot,
                     std::vector<std::filesystem::path> removableMountBases) {
  g_mountInfo = mountInfo.empty() ? "/proc/self/mountinfo" : mountInfo;
  g_sysfsRoot = sysfsRoot.empty() ? "/sys" : sysfsRoot;
  g_removableBases = removableMountBases.empty()
                         ? std::vector<std::filesystem::path>{"/media", "/run/media"}
                         : std::move(removableMountBases);
}

}  // namespace platform
