/*
 * Runs an HTTP GET into a target file and repeats it while the user answers Retry. The headers
 * callback opens and positions the file, the data callback writes blocks and advances the held
 * count, and that count with the server's validator decides where the next attempt resumes.
 * Progress is queued to the main thread, while a question blocks the worker until it is answered.
 * The shared status brings a cancel request in and carries the result out. Pictures take a
 * separate path without questions or retries.
 */
#include "shell/DownloadFile.h"

#include <cstdio>
#include <sys/types.h>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "document/model/DocShell.h"
#include "platform/HttpClient.h"
#include "platform/Utf.h"
#include "platform/ui/Application.h"

namespace {

constexpr std::string_view kMsgCannotConnect =
    "Cannot connect to the remote host %s.\rIf you aren't connected to the Internet, please connect and click Retry.";
constexpr std::string_view kMsgErrorWritingFile = "Error writing file \"%s\".";
// 32 shifted left by 20 bits is 33,554,432 bytes, or 32 MiB.
constexpr uint64_t kMaxPictureBytes = 32u << 20;
constexpr std::chrono::seconds kPictureTimeout{20};

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

// Runs the call on the main thread: at once there, queued from a worker.
void OnMainThread(std::function<void()> call) {
  if (platform::ui::IsMainThread()) {
    call();
    return;
  }
  platform::ui::PostCall(std::move(call));
}

// The request is held by reference and must outlive the object. Which thread counts as the worker
// is settled at construction, so the object is made on the thread that runs it.
class TDownload {
 public:
  explicit TDownload(const TDownloadRequest& request)
      : m_request(request),
        m_silent((request.flags & kDownloadSilent) != 0),
        m_worker(!platform::ui::IsMainThread()) {}

  bool Run() {
    const std::string scheme = m_request.scheme.empty() ? "https" : m_request.scheme;
    platform::THttpRequest http;
    http.url = scheme + "://" + m_request.host + "/" + m_request.path;
    bool done = false;
    for (;;) {
      // Bytes already held continue only while the server can tell its copy is unchanged.
      http.resumeFrom = m_validator.empty() ? 0 : m_held;
      http.validator = m_validator;
      const platform::THttpResponse response = platform::HttpGet(
          http, [this](const platform::THttpResponse& headers) { return Start(headers); },
          [this](std::span<const uint8_t> data) { return Write(data); },
          [this](uint64_t, std::optional<uint64_t>) { return !Cancelled(); });
      if (response.result == platform::THttpResult::Complete) {
        // A complete answer counts only when Start opened the file and its last bytes leave the
        // buffer.
        done = m_file != nullptr && std::fflush(m_file.get()) == 0;
        break;
      }
      // Only a failed connection or a broken read leads to the question; other results end the
      // download at once.
      const bool connection = response.result == platform::THttpResult::ConnectFailed ||
                              response.result == platform::THttpResult::ReadFailed;
      if (!connection || m_silent || Cancelled()) break;
      if (ShowDownloadMessageBox(FormatOneArgument(kMsgCannotConnect, m_request.host), TMessageKind::Error,
                                 kMbAbort | kMbRetry) != kResultRetry)
        break;
    }
    EndProgress();
    m_file.reset();
    // A target that could never be opened is left as it was.
    if (!done && m_created) {
      std::error_code error;
      std::filesystem::remove(m_request.target, error);
    }
    // Set last, so a window that sees Done finds the file already closed. It also replaces
    // Cancelled: a download stopped that way ends as Failed.
    if (m_worker) DownloadStatus() = done ? TDownloadState::Done : TDownloadState::Failed;
    return done;
  }

 private:
  // The status concerns the worker alone; a download on the main thread ignores it.
  bool Cancelled() const { return m_worker && DownloadStatus().load() == TDownloadState::Cancelled; }

  // The answer's headers: the body continues the file, or the file starts again empty.
  bool Start(const platform::THttpResponse& headers) {
    if (!headers.resumed) m_held = 0;
    m_validator = headers.validator;
    m_total = headers.totalLength ? static_cast<int64_t>(*headers.totalLength) : INT32_MAX;
    // "w+b" empties the file for a fresh start, while "r+b" keeps what is there and the seek goes
    // past it. With 5000 bytes held and a resumed answer, writing continues at offset 5000; if the
    // server sends the whole file instead, the count is already back at 0.
    m_file.reset(std::fopen(m_request.target.c_str(), m_held == 0 ? "w+b" : "r+b"));
    if (m_file == nullptr || fseeko(m_file.get(), static_cast<off_t>(m_held), SEEK_SET) != 0) return false;
    m_created = true;
    StartProgress();
    return true;
  }

  bool Write(std::span<const uint8_t> data) {
    for (;;) {
      // Flushing each block brings out a full disk here, while the user can still be asked, and
      // lets m_held count only bytes that have left the buffer.
      if (std::fwrite(data.data(), 1, data.size(), m_file.get()) == data.size() && std::fflush(m_file.get()) == 0) break;
      if (m_silent || ShowDownloadMessageBox(FormatOneArgument(kMsgErrorWritingFile, m_request.target.string()),
                                             TMessageKind::Error, kMbAbort | kMbRetry) != kResultRetry)
        return false;
      // The failed write may have left part of the block: write it whole again.
      if (fseeko(m_file.get(), static_cast<off_t>(m_held), SEEK_SET) != 0) return false;
    }
    m_held += data.size();
    StepProgress();
    return !Cancelled();
  }

  void StartProgress() {
    // The queued calls get copies, since they may run after this object is gone.
    const int64_t held = static_cast<int64_t>(m_held);
    const int64_t total = m_total;
    if ((m_request.flags & kDownloadProgressBar) && m_request.progressBar)
      OnMainThread([bar = m_request.progressBar, held, total] { bar(held, total); });
    if (m_request.flags & kDownloadStatusBar) {
      // A retry goes on with the progress the first attempt started; it ends once.
      const bool started = std::exchange(m_statusBar, true);
      OnMainThread([started, held, total] {
        // The status bar is given 32-bit numbers, so larger counts stop at the limit:
        // 3,000,000,000 becomes 2,147,483,647.
        if (!started) DocShell().StartProgress({}, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
        DocShell().StepProgress(static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX)));
      });
    }
  }

  void StepProgress() {
    const int64_t held = static_cast<int64_t>(m_held);
    const int64_t total = m_total;
    if ((m_request.flags & kDownloadProgressBar) && m_request.progressBar)
      OnMainThread([bar = m_request.progressBar, held, total] { bar(held, total); });
    if (m_statusBar) OnMainThread([held] { DocShell().StepProgress(static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX))); });
  }

  void EndProgress() {
    if (m_statusBar) OnMainThread([] { DocShell().EndProgress(); });
    m_statusBar = false;
  }

  const TDownloadRequest& m_request;
  const bool m_silent;
  const bool m_worker;
  TFile m_file;
  bool m_created = false;
  bool m_statusBar = false;
  uint64_t m_held = 0;
  int64_t m_total = INT32_MAX;
  std::string m_validator;
};

}  // namespace

// A download reads only Cancelled from this and writes only Done or Failed.
std::atomic<TDownloadState>& DownloadStatus() {
  static std::atomic<TDownloadState> status{TDownloadState::Idle};
  return status;
}

bool DownloadFile(const TDownloadRequest& request) { return TDownload(request).Run(); }

// The main thread shows the box directly, because waiting there for a queued call would block the
// thread that must run it. For the same reason the main thread must keep running queued calls
// while it waits for a worker. The promise is shared because it cannot be copied into the call.
int ShowDownloadMessageBox(std::string_view text, TMessageKind kind, uint16_t buttons) {
  if (platform::ui::IsMainThread()) return ShowMessageBox(text, kind, buttons);
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> result = answer->get_future();
  platform::ui::PostCall([answer, message = std::string(text), kind, buttons] {
    answer->set_value(ShowMessageBox(message, kind, buttons));
  });
  return result.get();
}

// The target is opened only once the headers arrive, which replaces an older file of that name.
// The return value alone tells whether the picture is whole.
bool DownloadPicture(const std::string& url, const std::filesystem::path& target) {
  if (!platform::IsWebAddress(url)) return false;
  platform::THttpRequest http;
  http.url = url;
  http.maxBytes = kMaxPictureBytes;
  http.idleTimeout = kPictureTimeout;
  http.totalTimeout = kPictureTimeout;
  TFile file;
  const platform::THttpResponse response = platform::HttpGet(
      http,
      [&](const platform::THttpResponse&) {
        file.reset(std::fopen(target.c_str(), "wb"));
        return file != nullptr;
      },
      [&](std::span<const uint8_t> data) { return std::fwrite(data.data(), 1, data.size(), file.get()) == data.size(); });
  // The flush comes before closing so that a failure to write the last bytes still changes the
  // result.
  const bool complete = response.result == platform::THttpResult::Complete && file && std::fflush(file.get()) == 0;
  file.reset();
  return complete;
}
