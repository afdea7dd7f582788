#pragma once
// The update check: the vendor's description of its releases read over https, the newer
// releases listed, the new installer downloaded on a worker thread and, once the user agrees
// and its bytes match the published SHA-256, queued to run after the program ends.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/ProgramRestart.h"
#include "base/UpdateDescription.h"
#include "shell/VendorSite.h"

// The installer's name in the private temporary folder.
constexpr std::string_view kInstallerFileName = "corvanta4en";
constexpr std::string_view kUpdateDescriptionPath = "update_corvanta_en.txt";
constexpr std::string_view kReleaseNotesPath = "en/news/release_notes.php?v=4.4.0.0";
// Bit of "General" "Flags": check monthly.
constexpr uint32_t kGeneralFlagMonthlyUpdateCheck = 0x10;
constexpr int32_t kDaysBetweenUpdateChecks = 30;

constexpr std::string_view kMsgLatestVersion =
    "You are using the latest version of Corvanta.\r\rPlease try checking at a later date.";
constexpr std::string_view kMsgBetaAvailable =
    "You are using the latest public version of Corvanta.\r\rBut a new beta version of Corvanta - %s - is available "
    "for download.\r\rWould you like to visit the Betatesting page of the Corvanta site for information on this new "
    "beta version?";
constexpr std::string_view kMsgAbortUpdating = "Do you really want to abort updating Corvanta?";
constexpr std::string_view kMsgNoUpdateServer = "This copy of Corvanta has no update server to check.";
constexpr std::string_view kMsgUpdateUnverified =
    "The downloaded update does not match the checksum its description gives. It was deleted and will not be "
    "installed.";

// Monthly checks are on, 30 days passed since the last one, downloads work and there is a server.
bool IsUpdateCheckDue(int32_t today, const TVendorSite& server);

enum class TCheckOutcome : uint8_t {
  Failed,         // the description could not be read
  UpdateFound,    // the dialog offers the update
  NothingNewer,   // the user was told so (and asked about a beta); the dialog closes
};

enum class TInstallerDownload : uint8_t { Idle, Running, Done, Failed };

class TUpdateCheck {
 public:
  explicit TUpdateCheck(TVendorSite server);
  // A running download is stopped and waited for; its partial file goes.
  ~TUpdateCheck();
  TUpdateCheck(const TUpdateCheck&) = delete;
  TUpdateCheck& operator=(const TUpdateCheck&) = delete;

  // Fetches and reads the description (on this thread, with the download's questions). Without
  // anything newer it tells the user, and on a beta asks and opens its page through the
  // hyperlink service.
  TCheckOutcome Check();
  const TUpdateFindings& Findings() const { return m_findings; }
  const TVendorSite& Server() const { return m_server; }

  // Starts the installer's download on a worker; progress reaches the callback on this thread.
  void StartDownload(std::function<void(int64_t position, int64_t range)> progress);
  // The download's state, read by the dialog's timer.
  TInstallerDownload Poll();
  // A close request while the download runs asks whether to abort; the worker keeps going
  // meanwhile. True when the dialog may close (Yes: the download stopped and left no file).
  bool ConfirmClose();
  // After the download: checks the checksum and asks to close the program; true when the
  // installer is queued and the main window is to close.
  bool QueueInstaller();

  std::filesystem::path InstallerPath() const;

 private:
  void StopWorker();

  TVendorSite m_server;
  TUpdateDescription m_description;
  TUpdateFindings m_findings;
  std::thread m_worker;
  std::shared_ptr<std::atomic<bool>> m_workerEnded = std::make_shared<std::atomic<bool>>(false);
};
