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
  mtClient = 12,          // 150 ms: the registered timer client
  mtHousekeeping = 100,   // 100 ms: backups, safe copies, options, zoom-button repeat, access
                          // report, proofing offer
};

// A file a second start of the program handed over: code 2 opens it, 3 also prints and closes it.
struct THandOver {
  std::filesystem::path path;
  int code = 2;
};

// What the work needs of the main window and the program. The window's own state is the
// program's to give (pure); the documents, the dispatcher's commands and the clipboard capture
// are the program's own already.
class TIdleWorkHost {
 public:
  virtual ~TIdleWorkHost() = default;
  virtual bool IsStartingUp() const = 0;
  virtual bool IsHandlingException() const = 0;
  virtual bool IsTerminating() const;
  // No modal dialog is open over the main window.
  virtual bool IsMainWindowEnabled() const = 0;
  virtual TDoc* ActiveDocument() const;
  // The open documents in opening order.
  virtual std::vector<TDoc*> Documents() const;
  // Documents selected on the document bar, the active one first; empty: only the active one.
  virtual std::vector<TDoc*> SelectedDocuments() const = 0;
  // The status bar; null when the main window has none.
  virtual TStatusBar* StatusBar() const = 0;
  virtual bool IsStatusBarVisible() const = 0;
  // The interface refresh when one was asked for (it runs at most once a pass).
  virtual void RefreshUserInterfaceIfRequested() = 0;
  virtual void InvalidateUserInterface() = 0;
  // Writes the options (and changed user dictionaries) periodically.
  virtual void SaveSettingsPeriodically() = 0;
  // Opens the handed-over file through the dispatcher; false when it was not opened.
  virtual bool OpenHandedOverFile(const std::filesystem::path& path);
  // Runs a command for the active document (print 280 and close 140 after a hand-over).
  virtual void ExecuteCommand(int32_t command);
  // The clipboard changed: the capture into the clipboard history (and the Zorida Vuro) falls
  // due; false while the clipboard cannot be opened yet (it stays due).
  virtual bool CaptureClipboard();
  // Background spell checking: one step, and the state the icon shows for the document (0 off,
  // 1 to 4 finished, 5 running).
  virtual void BackgroundSpellcheckStep() = 0;
  virtual int32_t SpellcheckState(const TDoc& doc) const = 0;
  // Shows a side-by-side pair again when an arrangement asked for it.
  virtual void RunDueSideBySideActivation() = 0;
  // The document bar's close button goes when the mouse left its button; a refused drop on the
  // bar queues its information box once.
  virtual void RunDocumentBarIdleWork() = 0;
  // The full-list preview's button follows the list item under the mouse.
  virtual void UpdateHoverPreviewButton() = 0;
  // The two documents shown side by side; empty when none are.
  virtual std::vector<TDoc*> SideBySideDocuments() const = 0;
  // Closes the main window, which ends the program and runs what was queued to run after it.
  virtual void QuitProgram() = 0;
};

// A host without a window: no bars, nothing selected, nothing written; what tests derive from.
class TNullIdleWorkHost : public TIdleWorkHost {
 public:
  bool IsStartingUp() const override { return false; }
  bool IsHandlingException() const override { return false; }
  bool IsMainWindowEnabled() const override { return true; }
  std::vector<TDoc*> SelectedDocuments() const override { return {}; }
  TStatusBar* StatusBar() const override { return nullptr; }
  bool IsStatusBarVisible() const override { return false; }
  void RefreshUserInterfaceIfRequested() override {}
  void InvalidateUserInterface() override {}
  void SaveSettingsPeriodically() override {}
  void BackgroundSpellcheckStep() override {}
  int32_t SpellcheckState(const TDoc& /*doc*/) const override { return 0; }
  void RunDueSideBySideActivation() override {}
  void RunDocumentBarIdleWork() override {}
  void UpdateHoverPreviewButton() override {}
  std::vector<TDoc*> SideBySideDocuments() const override { return {}; }
  void QuitProgram() override {}
};

class TIdleWork {
 public:
  explicit TIdleWork(TIdleWorkHost& host);
  ~TIdleWork();
  TIdleWork(const TIdleWork&) = delete;
  TIdleWork& operator=(const TIdleWork&) = delete;

  // Starts the main window's timers on the window, joins the clipboard's change notification and
  // gives the page-field update its idle clock; StopTimers undoes it (the destructor too). The
  // window's idle hook calls OnIdle.
  void StartTimers(QObject* window);
  void StopTimers(QObject* window);
  // The timer handler and the idle pass; both catch everything. The pass answers true while a
  // typed character animates, so that the next pass follows at once.
  void OnTimer(int id);
  bool OnIdle();

  // ---- The jobs, each callable alone.
  void RunBackgroundDocumentWork(TDoc& doc);
  void RunHousekeeping();
  void RunBackupRound();
  void RunSafeCopyRound();
  // The files that were opened read-only because writing them was refused are reported at once;
  // with none to report, the proofing modules that languages in use lack are offered once the
  // user is idle. Either waits for the main window to be free: enabled, no capture, no menu.
  void RunAccessReportOrProofingOffer();
  // Live statistics and the writing target; true when a counting slice ran.
  bool RunStatistics();
  // The active document's search for the instances of its selected text scans on.
  void RunInstanceSearch();
  // The large indicator that Go Back gives a caret goes one caret blink time after the jump.
  void EndGoBackMarks();
  // One hand-over per pass, while the main window is enabled and no other is being opened; false
  // when none was taken.
  bool OpenNextHandOver();

  // Files handed over by second starts, worked off one per pass.
  std::deque<THandOver> handOvers;

  // The clipboard's change counter, raised on every change it notifies.
  void NoteClipboardChange() { ++m_clipboardChanges; }
  uint32_t ClipboardChangeCount() const { return m_clipboardChanges; }
  // The registered timer-12 client; empty when none.
  std::function<void()> timerClient;
  // The spell-check icon's frame, 0 to 5.
  int32_t AnimationFrame() const { return m_animationFrame; }
  TLiveStatistics& Statistics() { return *m_statistics; }
  // The options are to be written at the next housekeeping tick.
  void MarkOptionsToSave() { m_optionsToSave = true; }

 private:
  bool Blocked() const;
  void RunTimer(int id);
  void RunIdlePass();
  void CheckClipboard();
  // The request of "Show next misspelling" (845).
  void ShowNextMisspelling();
  void ShowDeferredBox();
  void BlinkWritingTarget();

  TIdleWorkHost& m_host;
  std::unique_ptr<TLiveStatistics> m_statistics;
  std::unique_ptr<QObject> m_clipboardReceiver;
  bool m_installed = false;
  bool m_animating = false;
  bool m_openingHandOver = false;
  uint32_t m_busySince = 0;  // the first housekeeping tick that found the user busy; 0 idle
  uint32_t m_lastSafeCopyRound = 0;
  bool m_safeCopyRunning = false;
  bool m_backupRunning = false;
  bool m_boxShowing = false;
  bool m_optionsToSave = false;
  bool m_captureDue = false;
  int32_t m_animationFrame = 0;
  uint32_t m_targetBlinkTick = 0;
  uint32_t m_clipboardChanges = 0;
  uint32_t m_clipboardSeen = 0;
};
