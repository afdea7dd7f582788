#pragma once
// TMainForm: the program's one top-level window. An MDI frame whose area holds the document
// windows, with the tool band, the document bar, the status bar and the Control Boards around
// them; it owns the file dialogs' filters, the timers and the idle pass, answers a second start,
// ends the start-up and catches what a document change throws. Its close query guards the
// project file and runs the clipboard clean-up; its place is kept in the settings.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QApplication>
#include <QRect>

#include "base/SingleInstance.h"
#include "platform/HookRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/FocusReturn.h"
#include "shell/DocDispatcher.h"
#include "shell/IdleWork.h"
#include "shell/InterfaceRefresh.h"
#include "shell/StatusBar.h"

class QMainWindow;
class QMenu;
class QMenuBar;
class TCommandBarBand;
class TControlBoardSet;
class TDocBar;
struct TDocFormHooks;
class THoverPreviews;
class QWidget;
class TDoc;
struct TDocFormHooks;
namespace platform::ui {
class TMdiArea;
}

// The base caption of the main window.
constexpr std::string_view kMainCaption = "Corvanta Word Zozavadiz";
// The least size the main window can be given.
constexpr int kMinMainWindowSize = 370;

// ---- File dialog filters ("Name (*.ext)|*.ext|" entries).
// The open filter: the seven document formats, all document types, all files.
std::string DocumentOpenFilter();
// The Save As filter: the five savable formats, without the closing "|".
std::string DocumentSaveFilter();
// The Open Picture filter: one entry a picture kind, then "All Picture Types" and "All Files (*.*)".
std::string PictureOpenFilter();
enum class TSaveDialogKind : uint8_t { Document, Picture };
// The name with the extension of the type at the dialog's filter position (from 1); the name
// unchanged for a position the dialog does not have.
std::filesystem::path SwapSaveExtension(const std::filesystem::path& name, TSaveDialogKind kind, int position);
// The fixed filters and titles of the other dialogs.
struct TFileDialogSpec {
  const char* name;
  const char* title;
  const char* filter;
};
// The nine dialogs in their declared order: OpenDocDlg, OpenPicDlg, SaveAsDlg, SavePicDlg,
// SaveAsZipDlg, SaveAsWebDlg, SaveAsEbookDlg, OpenDocProjectDlg, SaveDocProjectDlg.
const TFileDialogSpec& FileDialogSpec(int index);
constexpr int kFileDialogCount = 9;

// ---- Captions.
// "%s (copy)", "%s (read-only)" or "%s (restored)", in that precedence, around the shown path.
std::u16string DocumentCaption(const TDoc& doc);
// The base caption, or "%s - [Project \"%s\"]" while a project is open.
std::string MainCaption(const std::filesystem::path& projectFile);

// ---- What the window calls that other parts build.
struct TMainFormHooks {
  // The update check when it is due.
  TRequiredHook<void()> runDueUpdateCheck{"TMainFormHooks.runDueUpdateCheck"};
  // Files can be fetched from the vendor's site (its scheme's library loads).
  TRequiredHook<bool()> downloadsAvailable{"TMainFormHooks.downloadsAvailable"};
  // The quick personalisation wizard.
  TRequiredHook<void()> runPersonalisationWizard{"TMainFormHooks.runPersonalisationWizard"};

  // Test seams whose default is the real behaviour (empty: the default; they register no hook).
  // Writes the open project's file; false when it could not be written (no project: true).
  std::function<bool()> writeOpenProject;
  // The clipboard manager's exit step (saves a modified clipboard document, empties the clipboard).
  std::function<void()> cleanUpClipboard;
  // The window is in full screen (it leaves it before closing).
  std::function<bool()> fullScreen;
};
TMainFormHooks& MainFormHooks();

class TMainForm final : public TInstanceHost, public TDispatcherWindowHooks, public TIdleWorkHost {
 public:
  TMainForm();
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  QMainWindow* Window() const;
  QWidget* Widget() const;
  platform::ui::TMdiArea& MdiArea() const;
  QMenuBar* MenuBar() const;
  TIdleWork* IdleWork() const { return m_idleWork.get(); }
  TInterfaceRefresh& Refresh() const { return *m_refresh; }
  // The tool band with the 32 command bars.
  TCommandBarBand& CommandBand() const { return *m_band; }
  // The document bar.
  TDocBar& DocBar() const { return *m_docBar; }
  // The refresh step of the document bar: shown or hidden, rebuilt when asked or when what its
  // buttons show changed, the active document's button marked, and placed.
  void UpdateDocBar();
  bool DocBarShouldShow() const;
  // The full-preview button and window of the registered hover-preview sources.
  THoverPreviews& HoverPreviews() const { return *m_hoverPreviews; }

  // Shows the window at its stored place (maximised when it was and no "Restore" switch).
  void ShowAtStoredPlace();
  // Records the normal-state place in the settings' record.
  void StorePlace() const;

  // ---- Closing.
  // Every document's close question, the last first, then the close query; false keeps the
  // window open.
  bool QueryClose();
  // The close query asked after every document window agreed; false keeps the window open.
  bool FormCloseQuery();
  // The Exit command: asks the window to close; when refused, the queued program is dropped.
  void QuitProgram() override;
  bool Closing() const { return m_closing; }

  // ---- Captions.
  void UpdateCaption();
  // One document's window caption, or every one's (null).
  void UpdateDocumentCaptions(TDoc* doc);

  // No modal dialog is open over the main window.
  bool IsEnabled() const;

  // ---- Layout: the pieces around the document area are placed.
  void ArrangeFrameNow();
  TControlBoardSet& ControlBoards() const { return *m_boards; }

  // ---- The tool band hides itself: by the auto-hide setting, or in full screen unless full
  // screen keeps the bars; never while the toolbars are being customised.
  bool IsToolBandAutoHidden() const;
  // An auto-hidden band goes now: the pointer is away from its edge and from the band, and no
  // pop-up of it is open.
  bool ShouldHideToolBand() const;

  // ---- Second starts: the receiver's host; handed-over files go to the idle work's queue.
  void BringToFront() override;
  bool IsMinimised() const override;
  void Minimise() override;
  bool EmergencySaveRunning() const override { return m_exceptionHandlerRunning; }
  bool TakeHandedOverFile(const TPendingFile& file) override;
  // Starts answering second starts on this copy's channel; false when it cannot.
  bool StartAnsweringSecondStarts();
  // The answer to a second start's request.
  std::optional<int32_t> HandleInstanceRequest(uint32_t code, std::string_view text);

  // ---- End of start-up: clears the start-up flag, repaints the bars, registers the keys of the
  // whole program, offers personalisation.
  void AfterStart();

  // ---- A key of the whole program was pressed: 50 (Esc) cancels the mouse gesture, or reaches
  // the program as a plain Esc when there is none; any other id runs that command.
  void HotKeyPressed(int id);

  // ---- Unexpected exceptions: inside a guarded document change the document is closed after
  // a recovery copy and the emergency Save As offer; otherwise only the plain error box shows.
  void AppException(const std::string& message);
  // Runs the call and hands anything it throws to AppException; nothing crosses the event loop.
  void RunCatching(const std::function<void()>& call);

  // ---- What the idle work asks of the window. The start-up state lasts from before the window
  // until the end of start-up; the exception state while AppException runs.
  bool IsStartingUp() const override { return m_startingUp; }
  bool IsHandlingException() const override { return m_exceptionHandlerRunning; }
  bool IsMainWindowEnabled() const override { return IsEnabled(); }
  // The status bar belongs to the window.
  TStatusBar* StatusBar() const override { return m_statusBar; }
  bool IsStatusBarVisible() const override;
  void RefreshUserInterfaceIfRequested() override;
  void InvalidateUserInterface() override;
  void SaveSettingsPeriodically() override;
  void RunDueSideBySideActivation() override;
  void RunDocumentBarIdleWork() override;
  void UpdateHoverPreviewButton() override;
  std::vector<TDoc*> SelectedDocuments() const override;
  void BackgroundSpellcheckStep() override;
  int32_t SpellcheckState(const TDoc& doc) const override;
  std::vector<TDoc*> SideBySideDocuments() const override;

  // ---- The document dispatcher's window hooks.
  void ShowEmptyState() override;
  void DocumentListChanged() override;
  // The document window's question about unsaved changes.
  bool QueryCloseDocument(TDoc& doc) override;
  void PlaceDocumentWindow(TDoc& doc, int32_t left, int32_t top, int32_t width, int32_t height) override;
  void MaximizeDocumentWindow(TDoc& doc) override;
  bool IsDocumentWindowMaximized(const TDoc& doc) const override;
  void HideDocumentWindow(TDoc& doc) override;

  // The pop-up menu of that "_MENU" resource, loaded on first use and bound to the commands.
  QMenu* GetPopupMenu(std::string_view name);

 private:
  class TWindow;
  friend class TWindow;
  void InstallProgramHooks();
  // The menu bar from "MAIN", bound to the command manager; each menu updates before it opens.
  void BuildMainMenu();
  void RemoveProgramHooks();
  // The program came to the front (true) or another program did: recent lists drop missing
  // files, the global keys are the program's only while it is in front.
  void ApplicationActivationChanged(bool active);
  // Each document window's icon made anew.
  void UpdateFileIcons();
  void UpdateCommandBand();
  // A changed toolbar layout: the bands are filled again at the next refresh.
  void ApplyToolbarLayout();
  void UpdateStatusBar();
  TFrameInput FrameInput() const;

  std::unique_ptr<TWindow> m_window;
  std::unique_ptr<platform::ui::TMdiArea> m_mdiArea;
  std::unique_ptr<TInterfaceRefresh> m_refresh;
  std::unique_ptr<TIdleWork> m_idleWork;
  TStatusBar* m_statusBar = nullptr;
  TCommandBarBand* m_band = nullptr;
  TDocBar* m_docBar = nullptr;
  std::unique_ptr<TControlBoardSet> m_boards;
  std::unique_ptr<THoverPreviews> m_hoverPreviews;
  // What the bar's buttons were built for: the option bits that change them.
  uint32_t m_docBarLook = 0;
  // What the bars were last filled for: the band's position and the toolbar style.
  int m_filledBandPosition = -1;
  bool m_filledClassic = false;
  bool m_filledAutoHidden = false;
  // A command on an auto-hidden band asked for it: the next refresh shows the band.
  bool m_showHiddenBandRequested = false;
  std::optional<TInstanceReceiver> m_receiver;
  bool m_startingUp = true;
  bool m_exceptionHandlerRunning = false;
  bool m_closing = false;
  TDispatcherWindowHooks* m_previousHooks = nullptr;
  std::unique_ptr<TDocFormHooks> m_previousDocFormHooks;  // what the wiring installed before the window
  std::map<std::string, std::unique_ptr<QMenu>> m_popupMenus;
  platform::ui::TIdleHook m_previousIdleHook;
  platform::ui::TActivationHook m_previousActivationHook;
  platform::ui::TFocusHome m_previousFocusHome;
  std::function<void()> m_previousSessionEndHandler;
  std::function<void(int id)> m_previousSystemHotKeyHandler;
  std::function<void()> m_previousColorsObserver;
  // The status bar's message kept around a quiet load.
  QString m_savedStatusMessage;
  TStatusMessageKind m_savedStatusMessageKind = TStatusMessageKind::None;
  // The normal place of a maximised window that covers the work area itself.
  QRect m_coveredNormalPlace;
};

// The main window; null before it is made and after it is freed.
TMainForm* MainForm();

// The program's application object: what an event handler throws goes to the main window's
// exception handler instead of crossing the event loop.
class TProgramApplication final : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};
