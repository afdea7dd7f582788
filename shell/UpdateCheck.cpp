/*
 * Fetches a description of the available releases, tells the user what is newer, downloads the
 * installer on a worker thread and queues it once its hash matches. Check fills the description
 * that StartDownload and QueueInstaller read, so it comes first. Poll is then called until it
 * stops reporting Running, and QueueInstaller belongs after Done. An ended flag shared with the
 * worker tells when it has finished, while success and cancellation pass through DownloadStatus.
 */
#include "shell/UpdateCheck.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "base/Folders.h"
#include "base/Hyperlinks.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ProgramRestart.h"
#include "base/TempFiles.h"
#include "platform/FileHash.h"
#include "platform/Utf.h"
#include "shell/DownloadFile.h"
#include "shell/MainForm.h"
#include "shell/SoundEvents.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kEventInformation = 1002;

std::string LowerCase(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool IsUpdateCheckDue(int32_t today, const TVendorSite& server) {
  const TGeneralOptions& general = GeneralOptions();
  return (general.flags & kGeneralFlagMonthlyUpdateCheck) != 0 &&
         today - general.lastCheckForUpdate >= kDaysBetweenUpdateChecks && !server.host.empty() &&
         MainFormHooks().downloadsAvailable();
}

TUpdateCheck::TUpdateCheck(TVendorSite server) : m_server(std::move(server)) {}

TUpdateCheck::~TUpdateCheck() { StopWorker(); }

fs::path TUpdateCheck::InstallerPath() const { return GetTempFolder() / kInstallerFileName; }

TCheckOutcome TUpdateCheck::Check() {
  if (m_server.host.empty()) return TCheckOutcome::Failed;
  const fs::path descriptionFile = MakeTempFileOfKind(TTempKind::Temporary);
  if (descriptionFile.empty()) return TCheckOutcome::Failed;
  TDownloadRequest request;
  request.scheme = m_server.scheme;
  request.host = m_server.host;
  request.path = kUpdateDescriptionPath;
  request.target = descriptionFile;
  const bool fetched = DownloadFile(request);
  // Must come before the temporary file is removed. A failed fetch leaves the previous description
  // in place.
  if (fetched) m_description = ReadUpdateDescription(descriptionFile);
  std::error_code error;
  fs::remove(descriptionFile, error);
  if (!fetched) return TCheckOutcome::Failed;

  m_findings = FindNewerReleases(m_description);
  if (m_findings.found) {
    FireEvent(kEventInformation);
    return TCheckOutcome::UpdateFound;
  }
  // Accepting a beta only opens its link; the outcome is still NothingNewer.
  if (VersionNumber(m_description.betaVersion) <= kProgramVersionNumber) {
    ShowMessageBox(kMsgLatestVersion, TMessageKind::Information, kMbOk);
  } else if (ShowMessageBoxFmt(kMsgBetaAvailable, m_description.betaVersion, TMessageKind::Confirmation,
                               kMbYes | kMbNo) == kResultYes &&
             !m_description.betaUrl.empty()) {
    OpenHyperlink(platform::Utf8ToUtf16(m_description.betaUrl));
  }
  return TCheckOutcome::NothingNewer;
}

void TUpdateCheck::StartDownload(std::function<void(int64_t position, int64_t range)> progress) {
  // A joinable worker may already have finished, but it must be joined by Poll or StopWorker
  // first: assigning to a joinable std::thread terminates the program.
  if (m_worker.joinable()) return;
  TDownloadRequest request;
  request.scheme = m_server.scheme;
  request.host = m_server.host;
  request.path = m_description.installerPath;
  while (request.path.starts_with('/')) request.path.erase(0, 1);
  request.flags = kDownloadProgressBar;
  // Progress calls queued for this thread may arrive after the dialog is gone: they reach the
  // callback only while the worker is this object's.
  const std::weak_ptr<std::atomic<bool>> alive = m_workerEnded;
  request.progressBar = [alive, progress = std::move(progress)](int64_t position, int64_t range) {
    if (alive.lock() && progress) progress(position, range);
  };
  request.target = InstallerPath();
  *m_workerEnded = false;
  // Set before the thread starts, so that it cannot overwrite a state set during the download.
  DownloadStatus() = TDownloadState::Running;
  m_worker = std::thread([request = std::move(request), ended = m_workerEnded] {
    DownloadFile(request);
    *ended = true;
  });
}

TInstallerDownload TUpdateCheck::Poll() {
  if (!m_worker.joinable()) return TInstallerDownload::Idle;
  if (!*m_workerEnded) return TInstallerDownload::Running;
  // After the join the next Poll returns Idle, so each result is reported once. The exchange reads
  // the outcome and resets it in one step.
  m_worker.join();
  const bool done = DownloadStatus().exchange(TDownloadState::Idle) == TDownloadState::Done;
  return done ? TInstallerDownload::Done : TInstallerDownload::Failed;
}

bool TUpdateCheck::ConfirmClose() {
  if (!m_worker.joinable()) return true;
  if (ShowMessageBox(kMsgAbortUpdating, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return false;
  StopWorker();
  return true;
}

void TUpdateCheck::StopWorker() {
  if (!m_worker.joinable()) return;
  DownloadStatus() = TDownloadState::Cancelled;
  // The worker may wait for a question this thread shows: keep answering events until it ends.
  while (!*m_workerEnded) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Keeps the loop from spinning when no events are waiting. The wait has no time limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  m_worker.join();
  // Letting go of the old flag makes the weak pointers in queued progress calls expire.
  m_workerEnded = std::make_shared<std::atomic<bool>>(true);
  DownloadStatus() = TDownloadState::Idle;
  std::error_code error;
  // The file may be incomplete; a finished download that Poll has not yet reported is deleted too.
  fs::remove(InstallerPath(), error);
}

bool TUpdateCheck::QueueInstaller() {
  const fs::path installer = InstallerPath();
  const std::string expected = LowerCase(m_description.sha256);
  // A description without a hash is refused just like a mismatch. Only the expected value is
  // lowered, so the comparison relies on FileSha256 returning lower case.
  if (expected.empty() || platform::FileSha256(installer) != expected) {
    std::error_code error;
    fs::remove(installer, error);
    ShowMessageBox(kMsgUpdateUnverified, TMessageKind::Error, kMbOk);
    return false;
  }
  // Cancel queues nothing but leaves the installer on disk.
  if (ShowMessageBox(kMsgCloseForUpdate, TMessageKind::Information, kMbOk | kMbCancel) != kResultOk) return false;
  // "-d" is followed directly by the folder, as the installer reads it.
  QueueDownloadedProgram(installer, "\"-d" + ProgramFolder.string() + "\"", expected);
  return true;
}
