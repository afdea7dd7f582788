/*
 * Checks how paths are assigned to drives and which volumes are listed, using a made-up mount
 * table and sysfs tree instead of the machine's own. TFakeMedia writes both into the temporary
 * folder and hands them to SetDriveSources, which sets state shared by QueryDrive and ListVolumes.
 * The fixture therefore has to outlive the queries, and its destructor clears the sources again.
 */
#include "platform/Drives.h"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

// A mount table and sysfs in the temporary folder: a USB stick at <root>/media/me/STICK (8:17,
// partition of sdb), a fixed disk at / (8:1), a card reader with the removable flag (179:1),
// a network share and a RAM disk.
struct TFakeMedia {
  std::filesystem::path root = testsupport::TempDir() / "media-test";
  std::filesystem::path Media() const { return root / "media"; }

  TFakeMedia() {
    namespace fs = std::filesystem;
    // Leftovers of an earlier run have to go first, because creating a symlink that already exists
    // throws.
    fs::remove_all(root);
    const fs::path sys = root / "sys";
    // The stick's own removable flag is 0, so only "usb1" in this path gives away the bus. That is
    // why it is expected as a fixed drive on a removable bus.
    const fs::path usbDisk = sys / "devices/pci0000:00/0000:00:14.0/usb1/1-1/host6/block/sdb";
    const fs::path fixedDisk = sys / "devices/pci0000:00/0000:00:17.0/ata1/host0/block/sda";
    const fs::path card = sys / "devices/platform/mmc0/block/mmcblk0";
    fs::create_directories(usbDisk / "sdb1");
    fs::create_directories(fixedDisk / "sda1");
    fs::create_directories(card / "mmcblk0p1");
    std::ofstream(usbDisk / "removable") << "0\n";
    std::ofstream(usbDisk / "sdb1" / "partition") << "1\n";
    std::ofstream(fixedDisk / "removable") << "0\n";
    std::ofstream(fixedDisk / "sda1" / "partition") << "1\n";
    // The flag lies in the folder of the disk, while the link 179:1 leads to the partition below
    // it, so a lookup has to climb one level to find it.
    std::ofstream(card / "removable") << "1\n";
    std::ofstream(card / "mmcblk0p1" / "partition") << "1\n";
    fs::create_directories(sys / "dev/block");
    fs::create_directory_symlink(usbDisk / "sdb1", sys / "dev/block/8:17");
    fs::create_directory_symlink(fixedDisk / "sda1", sys / "dev/block/8:1");
    fs::create_directory_symlink(card / "mmcblk0p1", sys / "dev/block/179:1");
    std::ofstream mounts(root / "mountinfo");
    // A blank in a mount path is written as \040, and "card reader" must come back with a real
    // blank. The line of the RAM disk has an extra "shared:1" before the dash, so the file system
    // type can only be found by looking for the dash.
    mounts << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
           << "2 1 8:17 / " << (Media() / "me" / "STICK").string() << " rw - vfat /dev/sdb1 rw\n"
           << "3 1 179:1 / " << (root / "card\\040reader").string() << " rw - vfat /dev/mmcblk0p1 rw\n"
           << "4 1 0:50 / " << (root / "share").string() << " rw - cifs //server/share rw\n"
           << "5 1 0:51 / " << (root / "ram").string() << " rw shared:1 - tmpfs tmpfs rw\n";
    // Closed by hand, since the stream would otherwise live to the end of the constructor and its
    // text could still sit in the buffer when the table is read.
    mounts.close();
    SetDriveSources(root / "mountinfo", sys, {Media()});
  }
  ~TFakeMedia() { SetDriveSources({}, {}, {}); }
};

}  // namespace

TEST(Drives, MediaAreToldApartByMountTableAndSysfs) {
  TFakeMedia media;
  const struct {
    std::filesystem::path path;
    TDriveType type;
    bool usb;
    std::filesystem::path root;
  } cases[] = {
      {media.Media() / "me/STICK/Docs/a.rtf", TDriveType::Fixed, true, media.Media() / "me/STICK"},
      {media.root / "card reader/x", TDriveType::Removable, false, media.root / "card reader"},
      {"/usr/bin/qel", TDriveType::Fixed, false, "/"},
      {media.root / "share/doc.rtf", TDriveType::Remote, false, media.root / "share"},
      {media.root / "ram/doc.rtf", TDriveType::RamDisk, false, media.root / "ram"},
      // A stick that is not plugged in: its mount folder stands for it.
      {media.Media() / "me/OTHER/Docs", TDriveType::Removable, false, media.Media() / "me/OTHER"},
  };
  // The mounts nest: the share lies below "/" as well as below its own mount point, and the
  // deepest mount has to win.
  for (const auto& c : cases) {
    const TDriveInfo info = QueryDrive(c.path);
    EXPECT_EQ(info.type, c.type) << c.path;
    EXPECT_EQ(info.onRemovableBus, c.usb) << c.path;
    EXPECT_EQ(info.root, c.root) << c.path;
  }
}

TEST(Drives, VolumesAreTheMediaThatHoldFilesSorted) {
  TFakeMedia media;
  // The RAM disk and the stick that is not plugged in are left out. The card reader comes before
  // the stick here, though the mount table names them the other way round.
  EXPECT_EQ(ListVolumes(), (std::vector<std::filesystem::path>{"/", media.root / "card reader",
                                                               media.Media() / "me/STICK", media.root / "share"}));
}
