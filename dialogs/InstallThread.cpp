/*
 * Copies a list of entries on a worker thread while the dialog watches and steers it through a
 * shared status. The worker reports after each entry and waits there during a pause; when a file
 * cannot be copied it posts a question and sleeps until the dialog has answered or aborted. The
 * dialog must start the status before the thread, and join the thread before reading the ignored
 * targets.
 */
#include "dialogs/InstallThread.h"

#include <system_error>

#include "base/FileMessage.h"

namespace fs = std::filesystem;

// Callers hold m_mutex; otherwise a change could fall between a waiter's check of the state and
// its sleep, and the wake-up would be lost.
void TInstallStatus::Set(TInstallState state) {
  m_state.store(state);
  m_changed.notify_all();
}

void TInstallStatus::Start() {
  std::lock_guard lock(m_mutex);
  m_copied.store(0);
  Set(TInstallState::Copying);
}

bool TInstallStatus::Pause() {
  std::lock_guard lock(m_mutex);
  if (m_state.load() != TInstallState::Copying) return false;
  Set(TInstallState::Paused);
  return true;
}

void TInstallStatus::EndPause(bool abort) {
  std::lock_guard lock(m_mutex);
  if (m_state.load() == TInstallState::Paused) Set(abort ? TInstallState::Aborted : TInstallState::Copying);
}

std::optional<TInstallMessage> TInstallStatus::TakeMessage() {
  std::lock_guard lock(m_mutex);
  if (m_state.load() != TInstallState::AsksMessage) return std::nullopt;
  // Leaving AsksMessage here makes a further call return nothing, so one question is not shown
  // twice. The worker sleeps on, since Paused does not satisfy the wait in Ask.
  Set(TInstallState::Paused);
  return m_message;
}

void TInstallStatus::Answer(int button) {
  std::lock_guard lock(m_mutex);
  m_answer = button;
  Set(TInstallState::AnswerReady);
}

void TInstallStatus::Abort() {
  std::lock_guard lock(m_mutex);
  const TInstallState state = m_state.load();
  if (state != TInstallState::Done && state != TInstallState::Idle) Set(TInstallState::Aborted);
}

int TInstallStatus::Ask(const TInstallMessage& message) {
  std::unique_lock lock(m_mutex);
  m_message = message;
  Set(TInstallState::AsksMessage);
  m_changed.wait(lock, [this] {
    const TInstallState state = m_state.load();
    return state == TInstallState::AnswerReady || state == TInstallState::Aborted;
  });
  if (m_state.load() == TInstallState::Aborted) return kResultAbort;
  // Back to Copying before the answer is acted on, so that EntryDone does not take the run for
  // paused.
  Set(TInstallState::Copying);
  return m_answer;
}

bool TInstallStatus::EntryDone() {
  std::unique_lock lock(m_mutex);
  m_copied.fetch_add(1);
  m_changed.wait(lock, [this] { return m_state.load() != TInstallState::Paused; });
  return m_state.load() != TInstallState::Aborted;
}

void TInstallStatus::Finish() {
  std::lock_guard lock(m_mutex);
  if (m_state.load() == TInstallState::Copying) Set(TInstallState::Done);
}

void TInstallStatus::Aborted() {
  std::lock_guard lock(m_mutex);
  Set(TInstallState::Aborted);
}

TInstallThread::TInstallThread(std::vector<TInstallCopyEntry> entries, TInstallStatus& status)
    : m_entries(std::move(entries)), m_status(status) {}

TInstallThread::~TInstallThread() {
  if (!m_thread.joinable()) return;
  // The abort wakes a worker that sleeps in Ask or EntryDone, which the join would otherwise wait
  // for. Destroying a std::thread that is still joinable would terminate the program.
  m_status.Abort();
  m_thread.join();
}

void TInstallThread::Start() { m_thread = std::thread([this] { Execute(); }); }

void TInstallThread::Join() {
  if (m_thread.joinable()) m_thread.join();
}

void TInstallThread::Execute() {
  for (const TInstallCopyEntry& entry : m_entries) {
    std::error_code error;
    if (entry.IsFolder()) {
      fs::create_directories(entry.target, error);
    } else {
      fs::create_directories(entry.target.parent_path(), error);
      // A source gone since the listing is passed over silently.
      while (fs::exists(entry.source, error) &&
             !fs::copy_file(entry.source, entry.target, fs::copy_options::overwrite_existing, error)) {
        const int answer = m_status.Ask({FormatFileMessage(kMsgErrorWritingFile, entry.target), TMessageKind::Error,
                                         static_cast<uint16_t>(kMbAbort | kMbRetry | kMbIgnore)});
        if (answer == kResultAbort) {
          m_status.Aborted();
          return;
        }
        // Any answer but Abort and Ignore repeats the loop, which tests the source again before
        // the next attempt.
        if (answer == kResultIgnore) {
          m_ignored.push_back(entry.target);
          break;
        }
      }
    }
    if (!m_status.EntryDone()) return;
  }
  m_status.Finish();
}
