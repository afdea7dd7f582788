/*
 * Does the main window's background work from two entry points, OnTimer and OnIdle, which both
 * return at once while Blocked() holds. Timer ticks go through RunTimer to pagination, the spell
 * check and housekeeping; the idle pass runs the short jobs in a fixed order, each caught by
 * itself. Most waits are measured from the last user activity through IsIdleFor. Boxes and file
 * opening can run nested event loops in which ticks and idle passes go on, so such jobs hold a
 * member flag against running twice.
 */
#include "shell/IdleWork.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <climits>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/Folders.h"
#include "base/FontManager.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/TempFiles.h"
#include "base/UserActivity.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "commands/ProofingCommands.h"
#include "document/layout/Pagination.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/InstanceSearch.h"
#include "document/model/LoadState.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/FieldUpdate.h"
#include "document/ops/UndoHistory.h"
#include "editor/TypingAnimationPainter.h"
#include "formats/Backups.h"
#include "formats/ClipboardHistory.h"
#include "formats/SavingCommands.h"
#include "platform/TickClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Popups.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"
#include "proofing/ProofingModules.h"
#include "proofing/SpellcheckManager.h"
#include "shell/DocDispatcher.h"
#include "shell/LiveStatistics.h"
#include "shell/StatusBar.h"
#include "shell/WritingTarget.h"
#include "shell/ZoridaVuro.h"

namespace {

// Pagination starts after 300 ms without input and then works in slices of about 50 ms, so that
// typing is not held up for long.
constexpr uint32_t kPaginationIdleMs = 300;
constexpr uint32_t kPaginationSliceMs = 50;
constexpr uint32_t kPageFieldsIdleMs = 5000;
constexpr uint32_t kRoundsIdleMs = 5000;
// A user who never pauses for kRoundsIdleMs still gets the backup and safe-copy rounds after this
// much unbroken work.
constexpr uint32_t kRoundsBusyMs = 60000;
constexpr uint32_t kCaptureIdleMs = 50;
constexpr uint32_t kNextMisspellingIdleMs = 10;
constexpr int32_t kCommandPrintDocument = 280;
constexpr int32_t kCommandCloseDocument = 140;
constexpr int kOptMsgAccessDenied = 45;
constexpr uint32_t kWritingTargetBlinkTicks = static_cast<uint32_t>(kWritingTargetBlinkMs);

struct TTimerSpec {
  int id;
  int intervalMs;
};
// StartTimers and StopTimers both walk this table. A new timer needs a row here and a case in
// RunTimer, which ignores ids it does not know.
constexpr TTimerSpec kTimers[] = {
    {mtPagination, 100}, {mtFontCache, 10000}, {mtSpellcheck, 10}, {mtSpellAnimation, 300}, {mtClient, 150}, {mtHousekeeping, 100},
};

uint32_t IdleMs() { return platform::TickDiff(platform::TickCount(), LastUserActivityTick()); }
bool IsIdleFor(uint32_t ms) { return IdleMs() >= ms; }

// A tick that is never the "not set" 0.
uint32_t NonZeroTick() {
  // m_busySince uses 0 for "not busy", so a tick count of exactly 0 becomes 1; one millisecond
  // does not matter against the 60000 it is compared with.
  const uint32_t now = platform::TickCount();
  return now == 0 ? 1 : now;
}

// A clock set in the backup options replaces the system clock. The result is whole seconds, the
// unit of lastBackupTime.
int64_t NowSeconds() {
  const auto now = BackupOptions().clock ? BackupOptions().clock() : std::chrono::system_clock::now();
  return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// A hidden bar and a missing one both give null, so callers need a single test.
TStatusBar* VisibleStatusBar(const TIdleWorkHost& host) { return host.IsStatusBarVisible() ? host.StatusBar() : nullptr; }

bool IsTracking(const TDoc& doc) { return doc.Window() && doc.Window()->InteractionState() != 0; }

// Runs a job so that nothing it throws reaches the event loop: the job is dropped for this pass
// and tried again at the next.
template <typename Job>
void RunCaught(Job&& job) {
  // What a job changed before it threw stays changed. The second handler takes whatever does not
  // derive from std::exception.
  try {
    job();
  } catch (const std::exception&) {
  } catch (...) {
  }
}

// One warning lists the files opened read-only because writing them was refused, and empties
// the list.
void ReportAccessDeniedFiles() {
  // Taken before the box shows: the timer keeps ticking in its loop and must not show it again.
  const std::vector<std::filesystem::path> files = std::exchange(AccessDeniedFiles(), {});
  std::string lines;
  // The separator goes before each path but the first, so the list neither starts nor ends with an
  // empty line.
  for (const std::filesystem::path& file : files) lines += (lines.empty() ? "" : "\r") + file.string();
  const std::string text = FormatArguments(OptionalMessages[kOptMsgAccessDenied].text,
                                           {lines, ProgramFolder.string(), ProgramPath.string()});
  (void)ShowOptionalMessage(text, TMessageKind::Warning, kOptMsgAccessDenied);
}

}  // namespace

bool TIdleWorkHost::IsTerminating() const { return platform::ui::IsApplicationTerminating(); }
// The leading :: picks the free function; without it the method would call itself without end.
// ExecuteCommand below needs it for the same reason.
TDoc* TIdleWorkHost::ActiveDocument() const { return ::ActiveDocument(); }
std::vector<TDoc*> TIdleWorkHost::Documents() const { return DispatchedDocuments(); }
bool TIdleWorkHost::OpenHandedOverFile(const std::filesystem::path& path) {
  return DocDispatcher() != nullptr && DocDispatcher()->OpenPath(path);
}
void TIdleWorkHost::ExecuteCommand(int32_t command) { ::ExecuteCommand(command); }

// False means only that the clipboard could not be opened, and RunIdlePass then tries again. A
// capture that fails after that still answers true, so it is not repeated until the clipboard
// changes again.
bool TIdleWorkHost::CaptureClipboard() {
  TClipboardManager& manager = ClipboardManager();
  if (!manager.Open(0)) return false;
  try {
    // Options changed since the last capture cut the history first.
    const bool kept = (EditOptions().flags & kEditFlagClipHistory) != 0;
    ClipHistory().Apply(GeneralOptions().histories, kept);
    if (manager.CanPaste()) {
      // Read once, so that the history and the Zorida Vuro act on the same answer.
      const bool changed = manager.HasClipboardChanged();
      const bool collecting = EditCommandState().zoridaVuroCollects;
      if (changed && kept) ClipHistory().AddHistoryItem(manager, GeneralOptions().histories, collecting);
      if (collecting) CaptureIntoZoridaVuro(manager, changed, IsMainWindowEnabled());
    }
  } catch (const std::exception&) {
    // a capture that fails keeps nothing; the clipboard stays the user's
  }
  // Reached after a caught failure too; each successful Open needs its Close.
  manager.Close();
  return true;
}

// The safe-copy clock starts at construction, so the first round comes a full interval after the
// start and not at the first tick.
TIdleWork::TIdleWork(TIdleWorkHost& host)
    : m_host(host), m_statistics(std::make_unique<TLiveStatistics>()), m_lastSafeCopyRound(platform::TickCount()) {}

// Defined here because the header only declares TLiveStatistics, and unique_ptr needs the complete
// type to delete it.
TIdleWork::~TIdleWork() = default;

void TIdleWork::StartTimers(QObject* window) {
  // A second call must not connect to the clipboard again, or each change would be counted twice.
  if (m_installed) return;
  m_installed = true;
  for (const TTimerSpec& timer : kTimers)
    platform::ui::SetTimer(window, timer.id, timer.intervalMs, [this](int id) { OnTimer(id); });
  // The page fields of a large document wait for this much idleness.
  SetIdleClock([] { return static_cast<int64_t>(IdleMs()); });
  // Without a GUI application the cast gives null and no clipboard changes are noticed.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // This object is the context of the connection: deleting it in StopTimers disconnects the
    // lambda. The lambda only counts the change; the capture itself waits for an idle pass.
    m_clipboardReceiver = std::make_unique<QObject>();
    QObject::connect(app->clipboard(), &QClipboard::dataChanged, m_clipboardReceiver.get(), [this] {
      NoteClipboardChange();
      // The paste commands' enabled test reads the clipboard again.
      ProgramStateFlags |= kStateClipboardStale;
    });
  }
}

// Takes the window that StartTimers was given. Afterwards StartTimers can be called again.
void TIdleWork::StopTimers(QObject* window) {
  if (!m_installed) return;
  m_installed = false;
  for (const TTimerSpec& timer : kTimers) platform::ui::KillTimer(window, timer.id);
  SetIdleClock({});
  m_clipboardReceiver.reset();
}

// Asked in OnTimer and OnIdle only; a job called directly does not check it.
bool TIdleWork::Blocked() const { return m_host.IsTerminating() || m_host.IsStartingUp() || m_host.IsHandlingException(); }

// ---- Timers.

void TIdleWork::OnTimer(int id) {
  if (Blocked()) return;
  // One catch covers the whole tick: if the spell-check step throws, the blink after it is skipped
  // until the next tick.
  RunCaught([&] { RunTimer(id); });
}

void TIdleWork::RunTimer(int id) {
  TDoc* active = m_host.ActiveDocument();
  switch (id) {
    // Without an active document the side-by-side pair gets no work either. The active one is left
    // out of the loop, so that it gets one slice per tick and not two.
    case mtPagination:
      if (!active) break;
      RunBackgroundDocumentWork(*active);
      // The other window of a side-by-side pair is in view too.
      for (TDoc* shown : m_host.SideBySideDocuments())
        if (shown != active) RunBackgroundDocumentWork(*shown);
      break;
    case mtFontCache: FontManager().TrimFontCache(); break;
    case mtSpellcheck:
      m_host.BackgroundSpellcheckStep();
      BlinkWritingTarget();
      break;
    case mtSpellAnimation:
      if (!active || m_host.SpellcheckState(*active) == 0) break;
      // The frame runs from 0 to 5 and wraps, and it advances in every state but 0. A redraw is
      // requested only in state 5, while the check is running.
      m_animationFrame = (m_animationFrame + 1) % 6;
      if (m_host.SpellcheckState(*active) == 5) m_host.InvalidateUserInterface();
      break;
    case mtClient:
      if (timerClient) timerClient();
      break;
    case mtHousekeeping: RunHousekeeping(); break;
    default: break;
  }
}

void TIdleWork::BlinkWritingTarget() {
  const TDoc* active = m_host.ActiveDocument();
  TStatusBar* bar = VisibleStatusBar(m_host);
  if (!active || !bar || !TWritingTargetSection::Blinks(active->fileSettings.writingTarget) ||
      !bar->IsShown(ssWritingTarget))
    return;
  const uint32_t now = platform::TickCount();
  // The timer that calls this ticks every 10 ms, so the time since the last toggle sets the blink
  // rate, not the timer.
  if (platform::TickDiff(now, m_targetBlinkTick) < kWritingTargetBlinkTicks) return;
  m_targetBlinkTick = now;
  bar->ToggleTargetBlink();
}

void TIdleWork::RunBackgroundDocumentWork(TDoc& doc) {
  // While the window is in the middle of an interaction, neither the pages nor the page fields may
  // change under it.
  if (IsTracking(doc)) return;
  if (!doc.Flags().Test(TDocFlag::AllPagesExist) && !doc.layoutState.paginationSuspended && IsIdleFor(kPaginationIdleMs)) {
    const size_t pagesBefore = doc.Pages().size();
    const uint32_t start = platform::TickCount();
    // The time is checked after each step, so a slice does at least one step and can overrun 50 ms
    // by the length of its last one.
    while (PaginateInBackground(doc) && platform::TickDiff(platform::TickCount(), start) < kPaginationSliceMs) {
    }
    // The status bar's page count follows, with its "+" once the ceiling stopped the work.
    if (doc.Pages().size() != pagesBefore || doc.layoutState.paginationSuspended) m_host.InvalidateUserInterface();
  }
  // A large document's page fields wait longer (the update asks the idle clock itself).
  if (IsIdleFor(kPageFieldsIdleMs)) UpdatePageFields(doc, false);
}

// ---- Housekeeping (timer 100).

void TIdleWork::RunHousekeeping() {
  const uint32_t now = platform::TickCount();
  // With m_busySince at 10000 and no pause of 5 s, the rounds run at the first tick after 70000.
  const bool busyTooLong = m_busySince != 0 && platform::TickDiff(now, m_busySince) > kRoundsBusyMs;
  if (IsIdleFor(kRoundsIdleMs) || busyTooLong) {
    // During a long pause both rounds are called at every 100 ms tick; their own interval tests
    // decide whether anything is written.
    RunCaught([&] { RunBackupRound(); });
    RunCaught([&] { RunSafeCopyRound(); });
    m_busySince = 0;
  } else if (m_busySince == 0) {
    // Only the first busy tick is stored; storing each one would keep the 60 s from ever running
    // out.
    m_busySince = NonZeroTick();
  }
  if (m_optionsToSave && m_host.IsMainWindowEnabled()) {
    // Cleared before the call, so that a save that throws is not repeated every 100 ms and a
    // request raised meanwhile is kept. While a dialog is open the request stays set.
    m_optionsToSave = false;
    m_host.SaveSettingsPeriodically();
  }
  if (TStatusBar* bar = VisibleStatusBar(m_host)) bar->RepeatZoomButton();
  RunAccessReportOrProofingOffer();
}

// This can end the program, so RunHousekeeping calls it last.
void TIdleWork::RunAccessReportOrProofingOffer() {
  const bool accessDenied = !AccessDeniedFiles().empty();
  if ((!accessDenied && !IsIdleFor(kRoundsIdleMs)) || !m_host.IsMainWindowEnabled() || platform::ui::IsCaptureHeld() ||
      platform::ui::IsMenuOpen())
    return;
  if (accessDenied) {
    ReportAccessDeniedFiles();
    return;
  }
  // The offer is made only when one is pending, and the program quits only when the offer answers
  // true.
  if (ProofingOfferQueue().HasPendingOffer() && ProofingOfferQueue().OfferProofingModuleDownload()) m_host.QuitProgram();
}

void TIdleWork::RunBackupRound() {
  if (!BackupOptions().enabled || m_backupRunning) return;
  m_backupRunning = true;
  // Clears the flag on every way out, the early returns and exceptions included; a flag left set
  // would stop all later rounds.
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{m_backupRunning};
  const int64_t interval = int64_t{BackupIntervalMinutes(BackupOptions().intervalIndex)} * 60;
  const std::vector<TDoc*> docs = m_host.Documents();
  // Goes from the document opened last to the first. The first failure ends the round, and the
  // rest wait for the next one.
  for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
    TDoc& doc = **it;
    if (!doc.IsModified() || doc.History().backupMarker == doc.History().Cursor()) continue;
    // The age must exceed the interval: with 10 minutes, 600 s is still skipped and 601 s is
    // backed up.
    if (NowSeconds() - doc.saveState.lastBackupTime <= interval) continue;
    // A Zorida Vuro with no paragraph, or with a single one of at most one character, counts as
    // empty and is not backed up.
    if (doc.fileSettings.isZoridaVuro && (doc.ParCount() == 0 || (doc.ParCount() == 1 && doc.Par(0).CharCount() <= 1)))
      continue;
    // The file as it is on disk goes first, then what the document holds now.
    if (doc.fileHandle.IsOpen() && !MakeBackupCopy(&doc, {}, 0)) {
      // Without this stamp the failing document would be tried again at every idle tick and, as
      // each failure ends the round, would keep the documents after it from their turn.
      doc.saveState.lastBackupTime = NowSeconds();
      return;
    }
    const std::filesystem::path temporary = MakeTempFileName("tmp");
    // The name is reserved by an empty file, which the write would otherwise back up as the
    // file it replaces.
    std::error_code ignored;
    if (!temporary.empty()) std::filesystem::remove(temporary, ignored);
    // An empty name means that no temporary file could be had; it counts as a failed write.
    const bool written = !temporary.empty() && SaveToPath(doc, temporary, false) == TSaveResult::Saved;
    if (!written) {
      if (!temporary.empty()) std::filesystem::remove(temporary, ignored);
      // Tried again only after the backup interval.
      doc.saveState.lastBackupTime = NowSeconds();
      return;
    }
    (void)MakeBackupCopy(&doc, temporary, bfMoveSource | bfIgnoreInterval | bfEvenWhenOff);
    // The copy may have moved the file away already; removing a missing file is no error, and the
    // error_code form does not throw.
    std::filesystem::remove(temporary, ignored);
  }
}

void TIdleWork::RunSafeCopyRound() {
  const int32_t minutes = LoadSaveOptions().autoSaveMinutes;
  // Zero or fewer minutes turns safe copies off.
  if (minutes <= 0 || m_safeCopyRunning) return;
  const uint32_t now = platform::TickCount();
  // At 10 minutes the round waits until 600000 ms have passed since the last one ended.
  if (platform::TickDiff(now, m_lastSafeCopyRound) < static_cast<uint32_t>(minutes) * 60000u) return;
  // RunHousekeeping looks at this flag after the rounds, so the options are written in the same
  // tick if the main window is enabled.
  m_optionsToSave = true;
  // A nested message loop (a box shown by a write) must not start another round.
  m_safeCopyRunning = true;
  // Each document is caught by itself, so one that cannot be written does not keep the others from
  // their copies.
  for (TDoc* doc : m_host.Documents()) {
    if (!doc->fileSettings.isZoridaVuro) RunCaught([&] { (void)SaveSafeCopy(*doc); });
  }
  // Shown or not, the Zorida Vuro keeps its own file up to date instead.
  RunCaught([] { SaveModifiedZoridaVuro(); });
  m_safeCopyRunning = false;
  // Taken at the end, so that a slow round does not shorten the pause before the next.
  m_lastSafeCopyRound = platform::TickCount();
}

// ---- The idle pass.

bool TIdleWork::OnIdle() {
  if (Blocked()) return false;
  RunIdlePass();
  // If advancing the animations throws, the answer of the previous pass stands.
  return m_animating;
}

void TIdleWork::RunIdlePass() {
  // Comes before CheckClipboard, so a change is captured in a later pass than the one that notices
  // it. If the clipboard cannot be opened, or the call throws, the capture stays due.
  if (m_captureDue && IsIdleFor(kCaptureIdleMs))
    RunCaught([&] { m_captureDue = !m_host.CaptureClipboard(); });
  CheckClipboard();
  RunCaught([&] { m_animating = AdvanceTypingAnimations(); });
  // A fragment a pane shows for a moment is selected, scrolled to and blinks in 500 ms steps.
  RunCaught([&] {
    if (TDoc* doc = m_host.ActiveDocument()) (void)RunTemporaryShowIdle(*doc);
  });
  RunCaught([&] { EndGoBackMarks(); });
  RunCaught([&] { m_host.RefreshUserInterfaceIfRequested(); });
  RunCaught([&] { m_host.RunDueSideBySideActivation(); });
  RunCaught([&] { m_host.RunDocumentBarIdleWork(); });
  RunCaught([&] { ShowDeferredBox(); });
  RunCaught([&] { m_host.UpdateHoverPreviewButton(); });
  RunCaught([&] { RunStatistics(); });
  RunCaught([&] { RunInstanceSearch(); });
  RunCaught([&] { (void)OpenNextHandOver(); });
  RunCaught([&] { ShowNextMisspelling(); });
}

void TIdleWork::EndGoBackMarks() {
  // A zero or negative blink time is raised to 1. Cast as it is, -1 would become 4294967295 ms and
  // the mark would stay for weeks.
  const auto blinkTime = static_cast<uint32_t>(std::max(platform::ui::CaretBlinkTime(), 1));
  for (TDoc* doc : m_host.Documents()) {
    // A reference, so that setting it to 0 below clears the mark in the document itself; 0 means
    // that there is no mark.
    uint32_t& mark = doc->caretState.goBackMarkTime;
    if (mark == 0 || platform::TickDiff(platform::TickCount(), mark) <= blinkTime) continue;
    mark = 0;
    if (TDocWindow* window = doc->Window()) window->UpdateCaret();
  }
}

void TIdleWork::RunInstanceSearch() {
  TDoc* active = m_host.ActiveDocument();
  // The status bar's select-instances panel follows the search.
  if (active && RunInstanceSearchIdle(*active)) m_host.InvalidateUserInterface();
}

void TIdleWork::ShowNextMisspelling() {
  if (!ShowNextMisspellingRequested() || !IsIdleFor(kNextMisspellingIdleMs)) return;
  // Withdrawn before the search, which may raise it again. If the program is not the active
  // application, the request is dropped and not kept for later.
  SetShowNextMisspellingRequest(false);
  TDoc* doc = m_host.ActiveDocument();
  if (doc && platform::ui::IsApplicationActive()) (void)ContinueShowNextMisspelling(SpellcheckManager(), *doc);
  // A request raised again waits for the next pause.
  NoteUserActivity();
}

bool TIdleWork::OpenNextHandOver() {
  if (handOvers.empty() || m_openingHandOver || !m_host.IsMainWindowEnabled()) return false;
  const THandOver next = handOvers.front();
  // Taken off the queue before opening, so that neither an exception nor a nested pass opens the
  // same file again.
  handOvers.pop_front();
  // Opening may show boxes whose nested loops run idle passes of their own.
  m_openingHandOver = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{m_openingHandOver};
  // Printing and closing act on the active document, so they must not run when the file was not
  // opened; another document would be printed and closed.
  if (m_host.OpenHandedOverFile(next.path) && next.code == 3) {
    m_host.ExecuteCommand(kCommandPrintDocument);
    m_host.ExecuteCommand(kCommandCloseDocument);
  }
  return true;
}

void TIdleWork::CheckClipboard() {
  // Several changes between two passes lead to one capture. The test is for inequality, so a
  // counter that wraps does no harm.
  if (m_clipboardChanges == m_clipboardSeen) return;
  m_clipboardSeen = m_clipboardChanges;
  m_captureDue = true;
}

void TIdleWork::ShowDeferredBox() {
  if (m_boxShowing || !m_host.IsMainWindowEnabled() || QueuedMessageBoxCount() == 0) return;
  // The box runs a nested loop whose idle passes must not show the next one.
  m_boxShowing = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{m_boxShowing};
  (void)ShowQueuedMessageBox();
}

bool TIdleWork::RunStatistics() {
  TDoc* active = m_host.ActiveDocument();
  if (!active) return false;
  TWritingTarget& target = active->fileSettings.writingTarget;
  // A target already reached needs no more counting; then only the counts on the status bar can
  // ask for it.
  const bool targetOpen = target.set && !target.Reached();
  const TStatusBar* bar = VisibleStatusBar(m_host);
  const bool countsShown =
      bar && (bar->IsShown(ssCharsWithoutSpaces) || bar->IsShown(ssCharsWithSpaces) || bar->IsShown(ssWords));
  if (!targetOpen && !countsShown) return false;
  // The active document goes first and is left out when the selection repeats it.
  std::vector<TDoc*> docs{active};
  for (TDoc* doc : m_host.SelectedDocuments())
    if (doc != active) docs.push_back(doc);
  m_statistics->Prune(m_host.Documents());
  // No refresh is requested when no slice ran; otherwise each idle pass would cause another
  // refresh.
  if (!m_statistics->RunSlice(docs)) return false;
  if (targetOpen && m_statistics->IsDone(*active)) {
    if (const TTextCounts* whole = m_statistics->WholeCounts(*active)) {
      const int64_t counts[3] = {whole->charsWithoutSpaces, whole->charsWithSpaces, whole->words};
      // Kind 0 takes characters without spaces, 1 characters with spaces, and 2 or more words. The
      // count is capped below so that it fits 32 bits.
      const int64_t count = counts[std::min<uint8_t>(target.kind, 2)];
      (void)UpdateWritingTargetProgress(target, static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)));
    }
  }
  m_host.InvalidateUserInterface();
  return true;
}
