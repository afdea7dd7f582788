#pragma once
// The main window's background work, all on the main thread: the handler of its timers and its
// idle pass. Nothing blocks: each job runs in a slice of a few milliseconds or waits until the
// user has been idle long enough (idle = that many ms since the last user-activity stamp). No job
// runs during start-up, while the exception handler runs or once the program terminates, and no
// exception leaves a job: the event loop must never see one.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TDoc;
class TStatusBar;
class TLiveStatistics;

// The main window's timers.
enum TMainTimer : int {
  mtPagination = 1,       // 100 ms: background pagination, page fields
  mtFontCache = 2,        // 10 s: shared font cache trim
  mtSpellcheck = 9,       // 10 ms: background spell check, writing-target blink
  mtSpellAnimation = 10,  // 300 ms: the status bar's spell-check icon
  mtAutoScroll = 11,      // 1 ms: auto-scroll of the active document
  mtClient = 12,          // 150 ms: the registered timer client
  mtHousekeeping = 100,   // 100 ms: backups, safe copies, options, zoom-button repeat
};

// A file a second start of the program handed over: code 2 opens it, 3 also prints and closes it.
struct THandOver {
  std::filesystem::path path;
  int code = 2;
};

// What the work needs of the main window and the program; the defaults do nothing.
class TIdleWorkHost {
 public:
  virtual ~TIdleWorkHost() = default;
  virtual bool IsStartingUp() const { return false; }
  virtual bool IsHandlingException() const { return false; }
  virtual bool IsTerminating() const;
  virtual bool IsMainWindowEnabled() const { return true; }
  // A modal dialog or menu is open (hand-overs wait for it to close).
  virtual bool IsModalOpen() const;
  virtual TDoc* ActiveDocument() const;
  // The open documents in opening order.
  virtual std::vector<TDoc*> Documents() const;
  // Documents selected on the document bar, the active one first; empty: only the active one.
  virtual std::vector<TDoc*> SelectedDocuments() const { return {}; }
  // The status bar; null when the main window has none.
  virtual TStatusBar* StatusBar() const { return nullptr; }
  virtual bool IsStatusBarVisible() const { return false; }
  // The interface refresh when one was asked for (it runs at most once a pass).
  virtual void RefreshUserInterfaceIfRequested() {}
  virtual void InvalidateUserInterface() {}
  // The options are written periodically.
  virtual void SaveSettingsPeriodically() {}
  // Opens the handed-over file through the dispatcher; false when it was not opened.
  virtual bool OpenHandedOverFile(const std::filesystem::path& path);
  // Runs a command for the active document (print 280 and close 140 after a hand-over).
  virtual void ExecuteCommand(int32_t command);
  // The steps of other services (proofing, writing target) when they are installed.
  virtual void BackgroundSpellcheckStep() {}
  virtual void WritingTargetStep(TDoc& /*doc*/) {}
};

// Settings the housekeeping reads ("LoadSave").
struct TIdleWorkOptions {
  int32_t autoSaveMinutes = 3;  // "AutoSave": safe copies every so many minutes; 0 off
};
TIdleWorkOptions& IdleWorkOptions();

class TIdleWork {
 public:
  explicit TIdleWork(TIdleWorkHost& host);
  ~TIdleWork();
  TIdleWork(const TIdleWork&) = delete;
  TIdleWork& operator=(const TIdleWork&) = delete;

  // Starts the main window's timers on the window; they run OnTimer.
  void StartTimers(QObject* window);
  void StopTimers(QObject* window);
  // The timer handler and the idle pass; both catch everything.
  void OnTimer(int id);
  void OnIdle();

  // ---- The jobs, each callable alone.
  void RunBackgroundDocumentWork(TDoc& doc);
  void RunHousekeeping();
  void RunBackupRound();
  void RunSafeCopyRound();
  void RunStatistics();
  // One hand-over per pass; false when none was taken.
  bool OpenNextHandOver();

  // ---- State that other units fill.
  // Files handed over by second starts, worked off one per pass.
  std::deque<THandOver> handOvers;
  // The clipboard's change counter, raised on every change it notifies.
  uint32_t ClipboardChangeCount() const { return m_clipboardChanges; }
  // The registered timer-12 client and its data; empty when none.
  std::function<void()> timerClient;
  // The spell-check icon's frame, 0 to 5.
  int32_t AnimationFrame() const { return m_animationFrame; }
  TLiveStatistics& Statistics() { return *m_statistics; }

 private:
  void RunTimer(int id);
  void RunIdlePass();
  void CheckClipboard();
  void RunDeferredDocumentWork();
  void TrimFontCache();

  TIdleWorkHost& m_host;
  std::unique_ptr<TLiveStatistics> m_statistics;
  uint32_t m_busySince = 0;  // the first housekeeping tick that found the user busy; 0 idle
  uint32_t m_lastSafeCopyRound = 0;
  bool m_safeCopyRunning = false;
  bool m_backupRunning = false;
  bool m_openingHandOver = false;
  bool m_optionsToSave = false;
  int32_t m_animationFrame = 0;
  uint32_t m_targetBlinkTick = 0;
  uint32_t m_clipboardChanges = 0;
  uint32_t m_clipboardSeen = 0;
  bool m_clipboardConnected = false;
};
