/*
 * Fills the installer's hook table with answers from the operating system and the platform layer,
 * and finds out whether the word processor runs by asking over its instance sockets. The wizard
 * keeps the table and calls a hook whenever it needs an answer, so the answer reflects the machine
 * at that moment.
 */
#include "setup/SetupSystem.h"

#include <unistd.h>

#include "platform/DesktopLauncher.h"
#include "platform/DiskSpace.h"
#include "platform/Drives.h"
#include "platform/InstanceChannel.h"
#include "platform/ProcessStart.h"

namespace {

// The presence request of the word processor's channel, answered 1 by every running copy.
constexpr uint32_t kPresenceRequest = 1;
constexpr int kPresenceTimeoutMs = 1000;

}  // namespace

bool ProgramInstanceAnswers() {
  // A socket alone proves nothing: only a non-zero answer within the timeout counts, and the first
  // one ends the search.
  for (const std::filesystem::path& socket : platform::ListInstanceSockets(kProgramInstanceChannel)) {
    platform::TInstanceRequest request;
    request.code = kPresenceRequest;
    const std::optional<int32_t> answer = platform::SendInstanceRequest(socket, request, kPresenceTimeoutMs);
    if (answer && *answer != 0) return true;
  }
  return false;
}

TSetupSystem DefaultSetupSystem() {
  TSetupSystem system;
  system.isAdministrator = [] { return ::geteuid() == 0; };
  system.isProgramRunning = ProgramInstanceAnswers;
  system.freeSpace = [](const std::filesystem::path& folder) { return platform::FreeDiskSpace(folder); };
  system.clusterSize = [](const std::filesystem::path& folder) { return platform::DiskBlockSize(folder); };
  system.isRemovable = [](const std::filesystem::path& folder) {
    // The destination may not exist yet, so its nearest existing folder tells the drive.
    const platform::TDriveInfo drive = platform::QueryDrive(platform::NearestExistingFolder(folder));
    return drive.type == platform::TDriveType::Removable || drive.onRemovableBus;
  };
  system.volumes = platform::ListVolumes;
  system.startProgram = [](const std::filesystem::path& program) {
    return platform::SpawnProgram(program, {}, program.parent_path()) > 0;
  };
  system.openAddress = [](const std::string& address) {
    return platform::DesktopLauncher().Open(address) == platform::TLaunchResult::Started;
  };
  return system;
}
