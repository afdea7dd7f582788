#pragma once
// Fetching a file from a web server into a local file, with the user's questions: Retry when the
// host cannot be reached or the transfer breaks (resuming where it stopped while the server's
// copy is unchanged), Retry when the file cannot be written, progress to a bar or the status
// bar. On a worker thread the questions are shown by the main thread, and the main thread can
// stop the worker through the shared status.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/MessageBox.h"

// Download flags.
constexpr int kDownloadSilent = 1;       // no questions: a failure ends the download at once
constexpr int kDownloadProgressBar = 4;  // progress to the request's bar
constexpr int kDownloadStatusBar = 8;    // progress to the main window's status bar

struct TDownloadRequest {
  std::string scheme;  // empty: https
  std::string host;
  std::string path;  // after the host's "/", query included
  int flags = 0;
  // The bar of flag 4: position and range, called on the main thread.
  std::function<void(int64_t position, int64_t range)> progressBar;
  std::filesystem::path target;
};

// The state of the one worker download, shared with the window that waits for it.
enum class TDownloadState : uint8_t { Idle = 0, Running = 1, Done = 3, Failed = 4, Cancelled = 5 };
std::atomic<TDownloadState>& DownloadStatus();

// True when the whole file was received and written; a failed or cancelled download leaves no
// target file. On a worker the status ends Done or Failed.
bool DownloadFile(const TDownloadRequest& request);
// A message box from either thread: a worker waits for the main thread's answer.
int ShowDownloadMessageBox(std::string_view text, TMessageKind kind, uint16_t buttons);
// The transfers of pictures in pasted web pages: silent, capped in size and time.
bool DownloadPicture(const std::string& url, const std::filesystem::path& target);
