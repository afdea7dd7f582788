#pragma once
// The worker of "Install a copy" and the status it shares with the dialog. The worker never
// gets suspended from outside: every change of the status goes through one mutex and wakes the
// other side through a condition variable, so neither can be stopped while it holds a lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/MessageBox.h"
#include "dialogs/InstallCopyModel.h"

enum class TInstallState : uint8_t {
  Idle = 0,
  Copying = 1,
  Paused = 2,       // the dialog shows a message box
  Done = 3,         // all entries done
  Aborted = 4,
  AsksMessage = 5,  // the worker waits for the answer to its message box
  AnswerReady = 6,
};

struct TInstallMessage {
  std::string text;
  TMessageKind kind = TMessageKind::Error;
  uint16_t buttons = 0;
};

class TInstallStatus {
 public:
  TInstallState State() const { return m_state.load(); }
  uint32_t Copied() const { return m_copied.load(); }

  // The dialog: copying starts.
  void Start();
  // The dialog's close query: pauses the copy when it runs; false when it did not run.
  bool Pause();
  // The dialog ends a pause: copying goes on, or stops when abort.
  void EndPause(bool abort);
  // The dialog: the worker's pending message, which pauses the copy; none when it asks nothing.
  std::optional<TInstallMessage> TakeMessage();
  // The dialog answers the pending message.
  void Answer(int button);
  // Ends the run from the dialog's side, waking a waiting worker.
  void Abort();

  // The worker asks and waits; kResultAbort when the copy was aborted meanwhile.
  int Ask(const TInstallMessage& message);
  // The worker: one entry done; then it waits while the copy is paused. False when aborted.
  bool EntryDone();
  // The worker: the last entry is done.
  void Finish();
  // The worker ends after an Abort answer.
  void Aborted();

 private:
  void Set(TInstallState state);

  std::atomic<TInstallState> m_state{TInstallState::Idle};
  std::atomic<uint32_t> m_copied{0};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  TInstallMessage m_message;
  int m_answer = 0;
};

// The worker: copies the entries in order, asking through the status when a copy fails.
class TInstallThread {
 public:
  TInstallThread(std::vector<TInstallCopyEntry> entries, TInstallStatus& status);
  ~TInstallThread();
  TInstallThread(const TInstallThread&) = delete;
  TInstallThread& operator=(const TInstallThread&) = delete;

  void Start();
  // Waits for the worker to end; call it once the status is Done or Aborted (or after Abort).
  void Join();
  // Targets left out by "Ignore"; read after Join.
  const std::vector<std::filesystem::path>& Ignored() const { return m_ignored; }

 private:
  void Execute();

  std::vector<TInstallCopyEntry> m_entries;
  TInstallStatus& m_status;
  std::vector<std::filesystem::path> m_ignored;
  std::thread m_thread;
};
