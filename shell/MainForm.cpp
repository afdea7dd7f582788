/*
 * Builds the main window with its document area, bars and control boards, and connects the rest of
 * the program to it through hooks. The constructor creates the widgets, registers the refresh
 * steps and installs the hooks, keeping the former ones so that the destructor can put them back.
 * Changes mark the interface as invalid, and a later refresh reads the options and the open
 * documents afresh to fill the bars and divide the frame. Closing asks the documents first and
 * then does the exit work. Exceptions from events and platform handlers end in one routine that
 * rescues and closes the document being changed.
 */
#include "shell/ClipLibPanel.h"
#include "shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>

#include <array>
#include <exception>
#include <utility>

#include "base/CommandLine.h"
#include "commands/ClipCommands.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ProgramRestart.h"
#include "base/ShellServices.h"
#include "base/UserActivity.h"
#include "base/ResourceMenus.h"
#include "commands/Command.h"
#include "commands/CommandBarBinding.h"
#include "commands/CommandMenus.h"
#include "commands/SpellingMenu.h"
#include "commands/ToolbarManager.h"
#include "commands/DynamicMenus.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "commands/HotKeys.h"
#include "commands/ViewCommands.h"
#include "commands/ZoomCommands.h"
#include "controls/BarLayout.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarBand.h"
#include "controls/CommandBarHooks.h"
#include "controls/InterfaceColors.h"
#include "dialogs/GoToForm.h"
#include "document/model/CaretAttributes.h"
#include "document/layout/ParLayoutInvalidation.h"
#include "document/model/Document.h"
#include "document/model/EditingTime.h"
#include "document/model/SelectionQueries.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/KeyInput.h"
#include "document/model/TemporaryShow.h"
#include "formats/ClipboardHistory.h"
#include "formats/ClipboardManager.h"
#include "formats/FormatTable.h"
#include "formats/SavingCommands.h"
#include "platform/HookSlot.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/KeyRouting.h"
#include "platform/ui/SessionEnd.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/MdiArea.h"
#include "shell/DocBar.h"
#include "shell/DocDispatcher.h"
#include "shell/DocumentSelection.h"
#include "proofing/SpellcheckManager.h"
#include "shell/BackgroundSpellcheck.h"
#include "shell/DocProjects.h"
#include "shell/FullListPreview.h"
#include "shell/FullScreen.h"
#include "shell/InterfaceRefresh.h"
#include "shell/OptionsHolder.h"
#include "shell/RecentLists.h"
#include "commands/ViewCommandHooks.h"
#include "panels/ControlBoard.h"
#include "panels/ControlBoardSet.h"
#include "shell/SideBySide.h"
#include "shell/SoundEvents.h"
#include "shell/SoundManager.h"
#include "shell/Startup.h"
#include "shell/StatusBar.h"
#include "shell/StatusBarTexts.h"

namespace fs = std::filesystem;

namespace {

// Joining an empty name to a folder's path gives it a closing separator, so "Letters" becomes
// "Letters/" and differs from a clip of the same name. The second value is true for hits whose
// role is Images or Symbols.
std::vector<TClipNameRow> ClipNameRows(const std::vector<TClipSearchHit>& hits) {
  std::vector<TClipNameRow> rows;
  for (const TClipSearchHit& hit : hits)
    rows.push_back({hit.isFolder ? hit.path / "" : hit.path,
                    hit.role == TClipFolderRole::Images || hit.role == TClipFolderRole::Symbols});
  return rows;
}

// The quick-insert pop-up's clip library: the Vavi Dodezoz search, and a chosen clip inserted as
// command 5200 does, without smart spaces around it.
void InstallClipNameHooks(TDocFormHooks& hooks) {
  // One star searches clips and two stars search folders. Any other count, 0 and 3 included, falls
  // to the current folder.
  hooks.searchClips = [](std::u16string_view start, int stars) {
    const TClipSearchMode mode = stars == 1   ? TClipSearchMode::Clips
                                 : stars == 2 ? TClipSearchMode::Folders
                                              : TClipSearchMode::CurrentFolder;
    return ClipNameRows(ClipLibraryHooks().SearchClips(start, mode));
  };
  hooks.clipsOfFolder = [](const std::filesystem::path& folder) {
    return ClipNameRows(ClipLibraryHooks().ClipsOfFolder(folder));
  };
  hooks.previewClip = ShowClipPreview;
  hooks.insertClip = [](TDoc& doc, const std::filesystem::path& clip) {
    ClipLibraryHooks().ChooseClip(clip);
    // A reference into the live options, so clearing the bit below acts on InsertClip at once.
    // Afterwards just this one bit is put back from the earlier value: other flags that changed
    // during the insertion keep their new state, which restoring the whole word would undo.
    uint32_t& flags = EditOptions().flags;
    const uint32_t before = flags;
    flags &= ~kEditSmartCutAndPaste;
    InsertClip(doc);
    flags = (flags & ~kEditSmartCutAndPaste) | (before & kEditSmartCutAndPaste);
  };
}

// Set as the constructor's first act and cleared as the destructor's last.
// TProgramApplication::notify tests it for null, because events can also fail while no main window
// exists.
TMainForm* g_mainForm = nullptr;

// How far around an auto-hidden band the pointer may stray before the band goes.
constexpr int kBandRevealMargin = 10;
// This list is kept by hand, apart from the format table that gives the single entries of the open
// filter. An extension added to the table alone gets its own entry but does not show under "All
// Document Types".
constexpr const char* kAllDocumentPatterns = "*.rtf;*.doc;*.docx;*.dot;*.odt;*.cod;*.wri;*.txt";
// The order is part of the meaning: SwapSaveExtension takes the dialog's filter position, counted
// from 1, as an index into this list. Position 1 is ".bmp" and position 7 is ".svg".
constexpr std::array<const char*, 7> kPictureExtensions = {".bmp", ".emf", ".wmf", ".jpg", ".gif", ".png", ".svg"};

// The row number is the index that FileDialogSpec takes, so rows must keep their places. The
// filters of the first three rows are put together at run time and set there, since they cannot be
// constants.
constexpr std::array<TFileDialogSpec, kFileDialogCount> kFileDialogs = {{
    {"OpenDocDlg", "Open Document", ""},
    {"OpenPicDlg", "Open Picture", ""},
    {"SaveAsDlg", "", ""},
    {"SavePicDlg", "Save Picture As", ""},
    {"SaveAsZipDlg", "Save Document(s) As Zip...", "Zip Files (*.zip)|*.zip|"},
    {"SaveAsWebDlg", "Save Document As Web Page...", "Web Page (*.htm; *.html)|*.htm;*.html"},
    {"SaveAsEbookDlg", "Save Document As eBook...", "eBook (*.epub)|*.epub"},
    {"OpenDocProjectDlg", "Open Document Project", "Corvanta Document Project (*.cdpr)|*.cdpr"},
    {"SaveDocProjectDlg", "Save Document Project As...", "Corvanta Document Project (*.cdpr)|*.cdpr"},
}};

// The first argument is the error's text, the second the document's path.
constexpr const char* kMsgDocumentWillClose = "%s. Document \"%s\" will be closed.";
constexpr const char* kMsgOfferEmergencySave =
    "Document \"%s\" was modified. Corvanta could try to save it under a different name. Would you like to save "
    "this document under a different name?";
// Goes before the bare file name: "Letter.rtf" is proposed as "Emergency saving Letter.rtf" in the
// same folder, so the damaged session does not propose to overwrite the original.
constexpr const char* kEmergencyNamePrefix = "Emergency saving ";
constexpr const char* kMsgEmergencySaveFailed =
    "Document \"%s\" could not be saved under a different name. Corvanta keeps a recovery copy of it and offers "
    "it at the next start.";
constexpr const char* kMsgEmergencySaveAndCopyFailed =
    "Document \"%s\" could not be saved under a different name, and no recovery copy of it could be written.";
constexpr const char* kMsgPersonalise =
    "Thanks for installing Corvanta Word Zozavadiz.\r\rYou might want to set up Corvanta right away to suit your "
    "own tastes. This will take only a couple of minutes.\r";
constexpr const char* kMsgPersonaliseLater =
    "You can always personalize Corvanta to your liking through the \"View\" and \"Tools\" commands of the main "
    "menu at the top of the Corvanta window. You can also right-click various GUI elements for additional "
    "settings.";
// While this bit is set, AfterStart offers the personalisation even if the program has run before.
// AfterStart clears it when it makes the offer.
constexpr uint32_t kGeneralFlagOfferPersonalisation = 0x4;
// The colour mode's main colour until the colour modes supply it.
constexpr uint32_t kInterfaceMainColor = 0xFFFFFF;

// The result ends with a bar so that entries can be strung together. Whoever puts an entry last
// has to see to that closing bar.
std::string FilterEntry(std::string_view name, std::string_view extension) {
  // extension with its dot: "Rich Text Format (*.rtf)|*.rtf|"
  const std::string pattern = "*" + std::string(extension);
  return std::string(name) + " (" + pattern + ")|" + pattern + "|";
}

std::string PathText(const fs::path& path) { return path.string(); }

// Gives null when the document has no window or its window is of another class, so callers test
// the result before using it.
TDocForm* FormOf(TDoc& doc) { return dynamic_cast<TDocForm*>(doc.Window()); }

}  // namespace

// ---- Filters

std::string DocumentOpenFilter() {
  // One entry for each row of the format table, in the table's order, followed by the two
  // collective entries. The last of these is written without a closing bar.
  std::string filter;
  for (int code = 0; code < kFormatTableSize; ++code) filter += FilterEntry(FormatNames[code], FormatExtensions[code]);
  filter += std::string("All Document Types|") + kAllDocumentPatterns + "|";
  filter += "All Files (*.*)|*.*";
  return filter;
}

// The number of savable formats is not asked for anywhere: the loop turns an index into a format
// and back, and the first index that does not come back unchanged marks the end. The two
// conversions must therefore be exact inverses for the savable formats, and indexes must run from
// 0 without gaps.
std::string DocumentSaveFilter() {
  std::string filter;
  for (int index = 0;; ++index) {
    const TDocFormat format = SaveFilterIndexToFormat(index);
    if (FormatToSaveFilterIndex(format) != index) break;
    filter += FilterEntry(FormatName(format), FormatExtensions[static_cast<size_t>(format)]);
  }
  filter.pop_back();  // the closing "|"
  return filter;
}

// The entries stand in the same order as kPictureExtensions. They are not made with FilterEntry
// because that takes one extension, while JPEG needs two patterns in its entry.
std::string PictureOpenFilter() {
  std::string filter;
  for (const auto& [name, patterns] : {std::pair{"Bitmaps", "*.bmp"}, std::pair{"Enhanced Metafiles", "*.emf"},
                                       std::pair{"Metafiles", "*.wmf"}, std::pair{"JPEG images", "*.jpg;*.jpeg"},
                                       std::pair{"GIF images", "*.gif"}, std::pair{"PNG images", "*.png"},
                                       std::pair{"SVG images", "*.svg"}})
    filter += std::string(name) + " (" + patterns + ")|" + patterns + "|";
  return filter + "All Picture Types|*.bmp;*.emf;*.wmf;*.jpg;*.jpeg;*.gif;*.png;*.svg|All Files (*.*)|*.*";
}

// Replaces the extension of a proposed name when the user picks another file type. Positions count
// from 1: for a picture, "photo.bmp" at position 6 takes element 5, ".png", and becomes
// "photo.png". An empty name, or a position without a format, gives the name back as it came.
fs::path SwapSaveExtension(const fs::path& name, TSaveDialogKind kind, int position) {
  const char* extension = nullptr;
  if (kind == TSaveDialogKind::Document) {
    // The filter holds the savable formats only, so its positions count those.
    const TDocFormat format = SaveFilterIndexToFormat(position - 1);
    // The way back from format to index must give the same index again. A position outside the
    // savable formats fails this test and leaves the extension unset, so the name stays as it is.
    if (FormatToSaveFilterIndex(format) == position - 1) extension = FormatExtensions[static_cast<size_t>(format)];
  } else if (position >= 1 && position <= static_cast<int>(kPictureExtensions.size())) {
    extension = kPictureExtensions[static_cast<size_t>(position - 1)];
  }
  if (extension == nullptr || name.empty()) return name;
  fs::path swapped = name;
  swapped.replace_extension(extension);
  return swapped;
}

// Puts the table together at the first call and returns references into it from then on. An index
// outside the table makes at() throw std::out_of_range; a negative one turns into a huge unsigned
// number and fails in the same way.
const TFileDialogSpec& FileDialogSpec(int index) {
  static const std::array<TFileDialogSpec, kFileDialogCount> built = [] {
    // The three filter texts are static because the specs merely point at their characters. As
    // plain locals they would be gone when the lambda returns, and the dialogs would read freed
    // memory.
    static const std::string openFilter = DocumentOpenFilter();
    static const std::string saveFilter = DocumentSaveFilter();
    static const std::string pictureFilter = PictureOpenFilter();
    std::array<TFileDialogSpec, kFileDialogCount> specs = kFileDialogs;
    specs[0].filter = openFilter.c_str();
    specs[1].filter = pictureFilter.c_str();
    specs[2].filter = saveFilter.c_str();
    return specs;
  }();
  return built.at(static_cast<size_t>(index));
}

// ---- Captions

std::u16string DocumentCaption(const TDoc& doc) {
  const std::u16string shown =
      ShellServices().ShowFullPaths() ? doc.fileName.u16string() : doc.fileName.filename().u16string();
  const TDocStateFlags& flags = doc.Flags();
  // The first flag that is set decides, so one remark at most is added. A document that is both a
  // working copy and read-only shows "(copy)".
  if (flags.Test(TDocFlag::WorkingOnCopy)) return shown + u" (copy)";
  if (flags.Test(TDocFlag::OpenedReadOnly)) return shown + u" (read-only)";
  if (flags.Test(TDocFlag::RestoredFromSafeCopy)) return shown + u" (restored)";
  return shown;
}

// A project saved as "Novel.cdpr" adds [Project "Novel"] after the program's caption: stem() drops
// both the folder and the extension.
std::string MainCaption(const fs::path& projectFile) {
  if (projectFile.empty()) return std::string(kMainCaption);
  return FormatArguments("%s - [Project \"%s\"]", {kMainCaption, projectFile.stem().string()});
}

// One set of hooks for the whole program, created at first use. Hooks may be left empty: writing
// the project, cleaning up the clipboard and the full-screen question then fall back to the
// built-in routes, while the update check and the personalisation wizard are left out.
TMainFormHooks& MainFormHooks() {
  static TMainFormHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(MainFormHooks);

// ---- The window

class TMainForm::TWindow final : public QMainWindow {
 public:
  explicit TWindow(TMainForm& form) : m_form(form) {
    setWindowTitle(QString::fromUtf8(kMainCaption.data(), static_cast<qsizetype>(kMainCaption.size())));
    setMinimumSize(kMinMainWindowSize, kMinMainWindowSize);
    setMenuBar(new QMenuBar(this));
    // The client widget is the parent of the document area and the bars. Its own resize event, not
    // the window's, starts a new arrangement, so the sizes read there are already those left over
    // beside the menu bar.
    setCentralWidget(new TClient(form, this));
    // The desktop's close key, for desktops whose window manager does not provide it.
    auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    // With this context the key also works while another window of the program is active. close()
    // sends a close event, so the key asks the same questions as any other way of closing.
    closeKey->setContext(Qt::ApplicationShortcut);
    QObject::connect(closeKey, &QShortcut::activated, this, [this] { close(); });
  }

  QWidget* Client() const { return centralWidget(); }

 protected:
  // The decision and the exit work lie in QueryClose; a refusal leaves the window open and the
  // program running. The place is stored after consent but before the application is told to end,
  // while the window still has its geometry.
  void closeEvent(QCloseEvent* event) override {
    if (!m_form.QueryClose()) {
      event->ignore();
      return;
    }
    m_form.StorePlace();
    event->accept();
    platform::ui::TerminateApplication();
  }
  // The bars' pop-ups stand where the window was: they close when it moves.
  void moveEvent(QMoveEvent* event) override {
    QMainWindow::moveEvent(event);
    // The window can move while no band exists: before the constructor has made it, and after the
    // destructor has cleared the pointer.
    if (m_form.m_band != nullptr) m_form.m_band->CloseCommandBarPopups();
  }

 private:
  // The area inside the frame that holds the documents and the bars.
  class TClient final : public QWidget {
   public:
    TClient(TMainForm& form, QWidget* parent) : QWidget(parent), m_form(form) {}

   protected:
    void resizeEvent(QResizeEvent* event) override {
      QWidget::resizeEvent(event);
      m_form.ArrangeFrameNow();
    }

   private:
    TMainForm& m_form;
  };

  TMainForm& m_form;
};

// The order matters. The form is announced first, the window comes before the widgets that live in
// its client area, and the refresh object exists before the steps are added. The hooks follow once
// the objects they reach are there.
TMainForm::TMainForm() {
  g_mainForm = this;
  (void)CommandManager();  // the menus, the bars and the refresh work through it
  m_window = std::make_unique<TWindow>(*this);
  m_mdiArea = std::make_unique<platform::ui::TMdiArea>(m_window->Client());
  // The status bar, the band and the document bar are children of the client widget, and Qt
  // deletes them with it. The members are plain pointers that must not be deleted here, unlike
  // those held by unique_ptr.
  m_statusBar = new TStatusBar(m_window->Client());
  ToolbarApplyHooks().applyToMainWindow = [this] { ApplyToolbarLayout(); };
  ToolbarManager().DropDowns.CreateMenus(m_window.get());
  SetInterfaceColors(BarColorsFor(kInterfaceMainColor));
  m_band = new TCommandBarBand(m_window->Client());
  m_band->hide();
  m_docBar = new TDocBar(m_window->Client());
  m_boards = std::make_unique<TControlBoardSet>(m_window->Client());
  m_boards->OnFocusDocument = [] { ViewCommandHooks().FocusActiveDocumentWindow(); };
  m_hoverPreviews = std::make_unique<THoverPreviews>();
  // The request is noted first and the refresh runs at once. UpdateCommandBand takes the note back
  // when it reads it, so the request brings the band up for that refresh, and afterwards the
  // pointer decides again.
  m_band->OnShowHiddenBands = [this] {
    m_showHiddenBandRequested = true;
    m_refresh->Update();
  };
  InstallStatusBarHooks(
      *m_statusBar, [] { return ::ActiveDocument(); }, [this](std::string_view name) { return GetPopupMenu(name); });
  m_refresh = std::make_unique<TInterfaceRefresh>();
  SetInterfaceRefresh(m_refresh.get());
  BuildMainMenu();
  // The steps repeat what depends on the program's state, each reading that state anew instead of
  // being told what changed. The band's step is registered before the document bar's, which may
  // place its bar inside one of the band's bars.
  m_refresh->AddStep([this] {
    UpdateMenu(MenuBar());
    RebuildDynamicMenus(MenuBar());
  });
  m_refresh->AddStep([this] { UpdateCommandBand(); });
  m_refresh->AddStep([this] { UpdateDocBar(); });
  m_refresh->AddStep([this] { UpdateStatusBar(); });
  m_refresh->AddStep([this] { ArrangeFrameNow(); });
  m_refresh->AddStep([this] { m_boards->Refresh(); });
  m_refresh->AddStep([] {
    if (GoToFormExists() && GoToForm().isVisible()) GoToForm().UpdateTargets();
  });
  m_idleWork = std::make_unique<TIdleWork>(*this);
  m_receiver.emplace(*this);

  AttachDocFormsToMdiArea(*m_mdiArea);
  {
    const hooks::TSavedCopiesScope saved;
    // A copy of the whole set as it was before this window replaced some entries. It must be taken
    // before the assignments below, or the destructor would bring back lambdas that hold a dead
    // form.
    m_previousDocFormHooks = std::make_unique<TDocFormHooks>(DocFormHooks());
  }
  TDocFormHooks& hooks = DocFormHooks();
  hooks.executeCommand = [](int32_t id) { ::ExecuteCommand(id); };
  // Activation is passed on only for a document other than the active one, so a window reporting
  // focus it already had does not start the dispatcher again. The refresh is requested in either
  // case, also for null.
  hooks.setActiveDocument = [](TDoc* doc) {
    if (doc != nullptr && doc != ::ActiveDocument() && DocDispatcher()) DocDispatcher()->ActivateDocument(*doc);
    ::InvalidateUserInterface();
  };
  // The document window asked its close question before it closes.
  hooks.closeDocument = [](TDoc& doc) {
    if (DocDispatcher()) DocDispatcher()->CloseDocument(doc);
  };
  hooks.noteUserActivity = [] { NoteUserActivity(); };
  hooks.invalidateUserInterface = [] { ::InvalidateUserInterface(); };
  hooks.popupMenu = [this](std::string_view name) { return GetPopupMenu(name); };
  hooks.showSpellingMenu = [](TDocForm& form, const TTextPos& click) { ShowSpellingMenu(form, click); };
  InstallClipNameHooks(hooks);
  m_previousHooks = SetDispatcherWindowHooks(this);
  InstallProgramHooks();

  // When OnIdle returns true, done is set to false so that idle calls go on; otherwise it keeps
  // the value it came with. The hook that was there before is called afterwards with the same flag
  // and may change it too.
  m_previousIdleHook = platform::ui::SetIdleHook([this](bool& done) {
      RunCatching([this, &done] {
        if (m_idleWork->OnIdle()) done = false;
      });
    if (m_previousIdleHook) m_previousIdleHook(done);
  });
  m_idleWork->StartTimers(m_window.get());
  // After a menu, a dialog or a message box the active document window has the keyboard again.
  m_previousFocusHome = platform::ui::SetFocusHome([this]() -> QWidget* {
    TDoc* active = ::ActiveDocument();
    TDocForm* docForm = active != nullptr ? FormOf(*active) : nullptr;
    return docForm != nullptr ? docForm->Widget() : m_window.get();
  });
  UpdateCaption();
}

// Takes the wiring down before the objects. The timers and the hooks lead into this form, so they
// go first; once the members are being released, no handler may still arrive.
TMainForm::~TMainForm() {
  m_idleWork->StopTimers(m_window.get());
  platform::ui::SetFocusHome(std::move(m_previousFocusHome));
  platform::ui::SetIdleHook(m_previousIdleHook);
  SetDispatcherWindowHooks(m_previousHooks);
  RemoveProgramHooks();
  m_receiver.reset();
  // What the wiring installed before the window (the hot keys) stays for the next one.
  DocFormHooks() = std::move(*m_previousDocFormHooks);
  FreeSpellingMenu();
  FreeListPopupMenu();
  // These menus have no Qt parent, so they are freed here and not with the window. Pointers given
  // out by GetPopupMenu end at this point.
  m_popupMenus.clear();
  SetInterfaceRefresh(nullptr);
  ToolbarApplyHooks().applyToMainWindow = nullptr;
  // The three widgets still exist here and are deleted along with the window below. Clearing the
  // pointers first lets code that tests them, such as the window's move event, see that the bars
  // are no longer to be used.
  m_statusBar = nullptr;
  m_band = nullptr;
  m_docBar = nullptr;
  m_idleWork.reset();
  m_hoverPreviews.reset();
  // The document area was built inside the window's client widget, so it is released while that
  // widget still exists.
  m_mdiArea.reset();
  m_window.reset();
  g_mainForm = nullptr;
}

// What the document windows, the saving commands, the hot-key manager and the platform ask of
// the program above them.
void TMainForm::InstallProgramHooks() {
  TDocFormHooks& hooks = DocFormHooks();
  hooks.mouseModeIsSpecial = [] { return MouseTool().mode != TMouseMode::Normal; };
  hooks.isCustomizing = [] { return CommandManager().ToolbarCustomizing(); };
  hooks.commandHint = [](int32_t id) {
    return QString::fromStdString(CommandManager().GetHint(id, kHintWithHotKey)).toStdU16String();
  };
  // There is room for one saved message. A second save before the restore replaces the first, so
  // the two calls belong in pairs and cannot be nested.
  hooks.saveStatusMessage = [this] {
    if (m_statusBar == nullptr) return;
    m_savedStatusMessageKind = m_statusBar->MessageKind();
    m_savedStatusMessage = m_statusBar->MessageText();
  };
  hooks.restoreStatusMessage = [this] {
    if (m_statusBar != nullptr) m_statusBar->SetMessage(m_savedStatusMessageKind, m_savedStatusMessage);
  };
  hooks.showStatusMessage = [this](const std::u16string& text) {
    if (m_statusBar != nullptr) m_statusBar->SetMessage(TStatusMessageKind::Plain, QString::fromStdU16String(text));
  };
  hooks.clearStatusMessage = [this] {
    if (m_statusBar != nullptr) m_statusBar->SetMessage(TStatusMessageKind::None, QString());
  };
  hooks.fireSoundEvent = [](int32_t event) { FireEvent(event); };
  hooks.insertDroppedFiles = [](TDoc& doc, const std::vector<std::filesystem::path>& files, bool links) {
    InsertDroppedFiles(doc, files, links ? TDropMode::InsertLinks : TDropMode::InsertFiles);
  };
  // The command gets the address of this call's own parameter, which is gone when the lambda
  // returns. A command that needs the number later has to copy it.
  hooks.executeIntCommand = [](int32_t id, int32_t value) { ExecuteVarCommand(id, &value); };
  hooks.stepMagnifier = [](TDoc& doc, bool zoomIn, platform::TPoint keep, int32_t step) {
    const TMagnifierStep magnifier{zoomIn, {keep.x, keep.y}, step};
    // The command acts on the target document, not necessarily the active one. Every push needs
    // its pop, or later commands would go on working on this document.
    PushCommandTargetDoc(&doc);
    ExecuteVarCommand(kCommandMagnifierStep, &magnifier);
    PopCommandTargetDoc();
  };
  hooks.executeTextCommand = [](int32_t id, const std::u16string& text) { ExecuteVarCommand(id, &text); };
  hooks.executeCommandOn = [](TDoc& doc, int32_t id) {
    PushCommandTargetDoc(&doc);
    ::ExecuteCommand(id);
    PopCommandTargetDoc();
  };
  hooks.typingSoundsEnabled = [] { return IsTypingSoundEnabled(); };
  hooks.hasSound = [](int32_t event) { return HasEventSound(event); };
  hooks.setRepeatEvent = [](int32_t event) { SetRepeatGuard(event); };
  hooks.setLastTypedChar = [](char16_t ch) {
    if (SoundManager()) SoundManager()->SetLastTypedChar(ch);
  };

  // A new name shows in the caption and on the document bar, and may be of another file type.
  SavingHooks().updateCaptions = [this] {
    m_docBar->RequestRebuild();
    UpdateDocumentCaptions(nullptr);
    UpdateFileIcons();
  };
  m_previousColorsObserver = SetInterfaceColorsObserver([this] { UpdateFileIcons(); });
  InstallCommandMenus();

  THotKeyHooks& keys = HotKeyHooks();
  keys.isFullScreen = [] { return CommandManager().GetCheckState(kCommandFullScreen) == 1; };
  keys.resetCommandBarsHover = [this] { m_band->ResetCommandBarsHover(); };
  // The handler runs inside RunCatching, so an exception from a command reaches AppException and
  // does not travel into the platform code that delivered the key.
  m_previousSystemHotKeyHandler =
      platform::ui::SetSystemHotKeyHandler([this](int id) { RunCatching([this, id] { HotKeyPressed(id); }); });
  m_previousActivationHook = platform::ui::SetActivationHook(
      [this](bool active) { RunCatching([this, active] { ApplicationActivationChanged(active); }); });
  // A held key repeats its deletion, copy, paste and break sounds only once each has ended.
  SetKeyRepeatingQuery([] {
    TDoc* active = ::ActiveDocument();
    const TDocForm* form = active != nullptr ? DocFormOf(*active) : nullptr;
    return form != nullptr && form->KeyCount > 1;
  });

  // A log-out asks about unsaved work like closing the window does.
  m_previousSessionEndHandler = platform::ui::SetSessionEndHandler([this] { m_window->close(); });
}

// Puts back or empties what InstallProgramHooks set outside DocFormHooks; the destructor restores
// that set as a whole. The handlers here capture the form, so leaving one behind would call into a
// destroyed object. The global hot keys are given back too, since nothing here would answer them
// any more.
void TMainForm::RemoveProgramHooks() {
  SetKeyRepeatingQuery(nullptr);
  platform::ui::SetActivationHook(std::move(m_previousActivationHook));
  platform::ui::SetSessionEndHandler(std::move(m_previousSessionEndHandler));
  platform::ui::SetSystemHotKeyHandler(std::move(m_previousSystemHotKeyHandler));
  HotKeyManager().UnregisterGlobalHotKeys();
  HotKeyHooks().isFullScreen = nullptr;
  HotKeyHooks().resetCommandBarsHover = nullptr;
  SetInterfaceColorsObserver(std::move(m_previousColorsObserver));
  SavingHooks().updateCaptions = nullptr;
}

// The global hot keys are held while the program is in front and released when it goes to the
// back, which leaves the combinations to other programs. Coming back also refreshes what may have
// changed outside: the recent files, the clip history and the favourites.
void TMainForm::ApplicationActivationChanged(bool active) {
  if (active) {
    // Files may have gone while another program was in front.
    DropMissingRecentFiles();
    if ((GeneralOptions().flagsDOff & kFlagsDOffDropMissingRecent) != 0)
      ClipHistory().Apply(GeneralOptions().histories, (EditOptions().flags & kEditFlagClipHistory) != 0);
    ProgramStateFlags |= kStateRebuildFavorites | kStateRebuildRecentDocuments;
    if (SavingHooks().clipLibraryChanged) SavingHooks().clipLibraryChanged();
    InvalidateUserInterface();
    HotKeyManager().RegisterGlobalHotKeys(GlobalHotKeyCommands());
  } else if (!platform::ui::IsApplicationTerminating()) {
    // Key releases that happen in another program are not seen here, so the state gathered so far
    // is dropped and cannot combine with a key pressed after the return.
    CtrlReleases() = {};
    HotKeyManager().UnregisterGlobalHotKeys();
    if (TDoc* doc = ::ActiveDocument()) EndTemporaryShow(*doc);
  }
}

void TMainForm::BuildMainMenu() {
  // The bar shows the top-level items of "MAIN"; the hidden menu that was built owns them.
  auto* items = new QMenu(m_window.get());
  LoadMenuResource(items, "MAIN");
  QMenuBar* bar = MenuBar();
  bar->addActions(items->actions());
  BindMenu(bar, TMenuPlace::MainMenu);
  for (QAction* item : bar->actions()) {
    QMenu* submenu = item->menu();
    if (!submenu) continue;
    // A submenu is brought up to date just before it opens, in addition to the refresh step. The
    // submenu is also the connection's context, so the connection ends with it. Top-level items
    // without a submenu are skipped above.
    QObject::connect(submenu, &QMenu::aboutToShow, submenu, [submenu] { UpdateMenu(submenu); });
  }
}

void TMainForm::UpdateFileIcons() {
  for (TDoc* doc : DispatchedDocuments()) {
    if (TDocForm* docForm = FormOf(*doc)) docForm->UpdateFileIcon();
  }
}

// Any id but the Escape one is itself the number of the command to run. Escape cancels a running
// mouse gesture if there is one and otherwise is passed on as an ordinary key.
void TMainForm::HotKeyPressed(int id) {
  if (id != THotKeyManager::kEscapeHotKeyId) {
    ::ExecuteCommand(id);
    return;
  }
  // Read before CancelMode, which ends the capture: asked afterwards, the answer would be false
  // and the key would also be sent to the focused window.
  const bool gesture = platform::ui::IsCaptureHeld();
  if (gesture) platform::ui::CancelMode();
  HotKeyManager().UnregisterEscapeHotKey();
  if (gesture) return;
  // Nothing to cancel here: the key goes on to the window that has the focus.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
  // Posted events belong to Qt, which deletes them after delivery, so they are created with new
  // and not freed here. Press and release are both sent, so the receiver sees a complete
  // keystroke.
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

QMainWindow* TMainForm::Window() const { return m_window.get(); }
QWidget* TMainForm::Widget() const { return m_window.get(); }
platform::ui::TMdiArea& TMainForm::MdiArea() const { return *m_mdiArea; }
QMenuBar* TMainForm::MenuBar() const { return m_window->menuBar(); }

void TMainForm::ShowAtStoredPlace() {
  // Has to be read before the window is shown, because the documents are placed anew only when
  // this call made the frame visible.
  const bool wasHidden = !m_window->isVisible();
  const TMainWindowPlace& place = MainWindowPlace();
  // A width or height that is not positive counts as no stored place, and the window starts at
  // 1024 by 768 where the desktop puts it.
  if (place.width > 0 && place.height > 0) {
    m_window->setGeometry(place.left, place.top, place.width, place.height);
  } else {
    m_window->resize(1024, 768);
  }
  // State 2 means maximised, the value StorePlace writes. The normal geometry was set just before,
  // so leaving the maximised state leads back to it. The Restore switch on the command line
  // overrides the stored state.
  if (place.state == 2 && !HasCommandLineSwitch(TSwitch::Restore)) {
    m_window->showMaximized();
    // A desktop without a window manager leaves a maximised window at its normal size: it covers
    // the work area then as maximised windows do elsewhere, keeping its normal place.
    platform::ui::PostCall(m_window.get(), [this] {
      const QScreen* screen = m_window->screen();
      if (screen == nullptr || !m_window->isMaximized()) return;
      const QRect work = screen->availableGeometry();
      if (m_window->frameGeometry().contains(work)) return;
      // Remembered before the window is stretched over the work area. StorePlace uses it while the
      // window counts as maximised; without it, the work area could be stored as the normal place.
      m_coveredNormalPlace = m_window->normalGeometry();
      m_window->setGeometry(work);
    });
  } else {
    m_window->show();
  }
  // A document window made before the frame was shown had no area to fit into.
  if (wasHidden) {
    for (TDoc* doc : DispatchedDocuments())
      if (TDocForm* docForm = FormOf(*doc)) docForm->PlaceStaggered();
  }
}

void TMainForm::StorePlace() const {
  // The normal-state place is what the next start restores.
  const QRect normal = m_window->isMaximized() && m_coveredNormalPlace.isValid() ? m_coveredNormalPlace
                                                                                 : m_window->normalGeometry();
  // Without a usable normal geometry the place stored earlier is kept. Otherwise a maximised
  // window whose normal place is 1200 by 900 at (100, 80) is stored as {2, 100, 80, 1200, 900},
  // and the state is 0 when it is not maximised.
  if (!normal.isValid()) return;
  MainWindowPlace() = {m_window->isMaximized() ? 2 : 0, normal.x(), normal.y(), normal.width(), normal.height()};
}

// ---- Closing

bool TMainForm::QueryClose() {
  // The questions can open message boxes, and a second close request may arrive during them: it is
  // refused here. After a refusal the flag is cleared, so closing can be tried again. After
  // consent it stays set, and QuitProgram then does nothing.
  if (m_closing) return false;
  m_closing = true;
  bool agreed = true;
  // A copy, because the answers can change the list of documents while it is being walked. The
  // documents are asked from the last to the first, and the first refusal ends the round. The exit
  // work in FormCloseQuery starts only when all have agreed.
  const std::vector<TDoc*> documents = DispatchedDocuments();
  for (auto it = documents.rbegin(); it != documents.rend() && agreed; ++it) agreed = ::QueryCloseDocument(**it);
  if (agreed) agreed = FormCloseQuery();
  m_closing = agreed;
  return agreed;
}

// The checks that can refuse come before the steps that cannot be taken back. A customising
// session or a project that could not be written stops the closing while the clipboard collection
// and its history are still whole. When driveLeaving is set, all of this is skipped and closing is
// allowed.
bool TMainForm::FormCloseQuery() {
  const TMainFormHooks& hooks = MainFormHooks();
  if (ProgramRunState().driveLeaving) return true;
  if (CommandManager().ToolbarCustomizing()) return false;
  if (OpenProject() != nullptr) {
    const bool written = hooks.writeOpenProject ? hooks.writeOpenProject()
                                                : WriteDocumentProjectFile(*OpenProject(), OpenProject()->Path());
    if (!written) return false;
  }
  // The clipboard clean-up saves a modified clipboard document: it runs even when an installer
  // is queued, so that nothing the user collected is lost.
  if (hooks.cleanUpClipboard) {
    hooks.cleanUpClipboard();
  } else {
    ClipboardManager().CleanUpAtExit(GeneralOptions().flagsDOff);
  }
  ClipHistory().Clear();
  // With a program waiting to be started, closing ends here: neither the update check nor the
  // leaving of full screen is done.
  if (QueuedProgram().kind != TQueuedProgramKind::None) return true;
  if (!ElevatedRestartRequested && hooks.runDueUpdateCheck) hooks.runDueUpdateCheck();
  // The full-screen command is a toggle, so it is run only when the mode is on; run otherwise, it
  // would switch the mode on during closing.
  if (hooks.fullScreen ? hooks.fullScreen() : FullScreen().IsOn()) ::ExecuteCommand(kCommandFullScreen);
  return true;
}

void TMainForm::QuitProgram() {
  if (m_closing) return;
  m_window->close();
  // close() returns after the questions have been answered. If the application is not ending by
  // then, the user refused, and the queued program is dropped so that it does not start at some
  // later, unrelated exit.
  if (!platform::ui::IsApplicationTerminating()) QueuedProgram() = {};
}

// ---- Captions

void TMainForm::UpdateCaption() {
  const TDocProject* project = OpenProject();
  m_window->setWindowTitle(QString::fromStdString(MainCaption(project ? project->Path() : fs::path())));
}

// Null stands for all documents. The recent documents and the window list are marked for
// rebuilding in either case, because they show names too.
void TMainForm::UpdateDocumentCaptions(TDoc* doc) {
  for (TDoc* each : DispatchedDocuments()) {
    if (doc != nullptr && each != doc) continue;
    if (TDocForm* form = FormOf(*each)) form->Widget()->setWindowTitle(QString::fromStdU16String(DocumentCaption(*each)));
  }
  ProgramStateFlags |= kStateRebuildRecentDocuments | kStateRebuildWindowList;
  ::InvalidateUserInterface();
}

// ---- State

bool TMainForm::IsEnabled() const { return QApplication::activeModalWidget() == nullptr && m_window->isEnabled(); }

bool TMainForm::IsStatusBarVisible() const { return m_statusBar != nullptr && m_statusBar->isVisible(); }

// An invalid interface gets the full refresh. Otherwise only an auto-hidden band is checked:
// "should hide" being equal to "is visible" means that the band is in the wrong state. True and
// true is a band to be hidden, false and false one to be shown; unequal values need no work.
void TMainForm::RefreshUserInterfaceIfRequested() {
  if (m_refresh->IsInvalid()) {
    m_refresh->Update();
    return;
  }
  // An auto-hidden band comes and goes with the pointer.
  if (m_band != nullptr && IsToolBandAutoHidden() && ShouldHideToolBand() == m_band->isVisible())
    m_refresh->Update();
}
// Merely marks the interface. RefreshUserInterfaceIfRequested does the work later, so many changes
// in a row cost a single refresh.
void TMainForm::InvalidateUserInterface() { m_refresh->Invalidate(); }
void TMainForm::SaveSettingsPeriodically() { ::SaveSettingsPeriodically(); }
void TMainForm::RunDueSideBySideActivation() { SideBySideView().RunDueActivation(m_closing); }
std::vector<TDoc*> TMainForm::SideBySideDocuments() const {
  const TSideBySideView& view = SideBySideView();
  if (!view.IsOn()) return {};
  return {view.First(), view.Second()};
}

// ---- Layout

void TMainForm::UpdateCommandBand() {
  // Works in stages: gather the situation, work out which bars to show, rebuild the band if its
  // basic form changed, rearrange it if the set of bars changed, and last decide whether an
  // auto-hidden band is seen. The early returns leave a hidden band without updated bars.
  const TViewOptions& view = ViewOptions();
  TCommandBarSituation situation;
  situation.classicToolbars = view.toolbars[1] != 0;
  situation.customizing = CommandManager().ToolbarCustomizing();
  situation.projectOpen = OpenProject() != nullptr;
  situation.documentBarEmbedded = view.documentBar[0] != 0 && view.documentBar[1] == 0;
  situation.documentBarOnlyWithSeveral = (view.flags & 0x100) != 0;
  situation.openDocuments = static_cast<int>(DispatchedDocuments().size());
  situation.hiddenByUser = BarLayout().DisabledBars();
  if (TDoc* target = CommandTargetDoc()) situation.contextBars = ContextBarsOf(*target);
  const bool autoHidden = IsToolBandAutoHidden();
  const bool bandShown = view.toolbars[0] != 0 || situation.customizing;
  // Kept before SetShownBars overwrites it, since the comparison with the new set tells which bar
  // has just appeared. A hidden band stores 0, so its next showing counts as a first filling.
  const uint32_t previous = m_refresh->ShownBars();
  m_refresh->SetShownBars(bandShown ? ShownCommandBars(situation) : 0);
  if (!bandShown) {
    m_band->hide();
    return;
  }
  const int position = CommandBarHooks().BandPosition();
  // These three values fix how the band is built. If none differs from the last filling, the
  // existing bars are reused and merely updated. ApplyToolbarLayout spoils the stored position to
  // force this branch.
  const bool rebuild = m_filledBandPosition != position || m_filledClassic != situation.classicToolbars ||
                       m_filledAutoHidden != autoHidden;
  if (rebuild) {
    m_band->Build();
    m_band->Fill();
    m_filledBandPosition = position;
    m_filledClassic = situation.classicToolbars;
    m_filledAutoHidden = autoHidden;
  }
  m_band->VisibleBars = m_refresh->ShownBars();
  if (rebuild || previous != m_band->VisibleBars) {
    // A bar that appears later is brought into view; the first filling starts at the first bar.
    const int newest = NewestCommandBar(previous, m_band->VisibleBars);
    if (!situation.customizing && previous != 0 && newest >= 0) m_band->KeepVisible = newest;
    // The frame comes first: it gives the band its rectangle, and the bars are then arranged
    // within it.
    ArrangeFrameNow();
    m_band->Arrange(false);
    m_band->ResetCommandBarsHover();
  }
  const bool showRequested = std::exchange(m_showHiddenBandRequested, false);
  if (autoHidden && !showRequested && ShouldHideToolBand()) {
    m_band->CloseCommandBarPopups();
    m_band->hide();
    return;
  }
  // Reached only when the band is to be seen. A change of the style list that happens while the
  // band is hidden is therefore not taken yet and still reaches the bars when the band returns.
  if (TakeStyleListChange()) TCommandBar::MarkStyleListChanged();
  m_band->UpdateBars();
  if (!m_band->isVisible()) {
    m_band->show();
    m_band->raise();
  }
  m_band->RefreshCategoryLabel();
}

void TMainForm::ApplyToolbarLayout() {
  if (m_band == nullptr) return;
  m_band->ResetCommandBarsHover();
  m_band->CloseCommandBarPopups();
  // No band position was filled under -1, so the next UpdateCommandBand finds a difference and
  // builds the bars again. Until then the old bars stay.
  m_filledBandPosition = -1;
  InvalidateUserInterface();
  m_band->update();
}

bool TMainForm::IsToolBandAutoHidden() const { return CommandBarHooks().BandsAutoHiding(); }

// The order of the tests sets the priority. Customising or a busy band keeps it; after that,
// start-up, an inactive program, a modal dialog or a mouse gesture hides it wherever the pointer
// is. Only then does the pointer's place count.
bool TMainForm::ShouldHideToolBand() const {
  if (CommandManager().ToolbarCustomizing() || !m_band->IsIdle()) return false;
  TDoc* active = ::ActiveDocument();
  if (m_startingUp || !platform::ui::IsApplicationActive() || !IsEnabled() ||
      (active != nullptr && IsMouseOrRulerTracking(*active)))
    return true;
  const QWidget* client = m_window->Client();
  const QPoint p = client->mapFromGlobal(QCursor::pos());
  const int position = CommandBarHooks().BandPosition();
  // How far from a side edge the pointer calls up the band. With a frame of 4 and a drag distance
  // of 10 the reach is 14: in a client area 1000 wide, a band on the right appears from x = 986
  // on, and one on the left up to x = 13.
  const int edgeReach = platform::ui::FrameSize() + platform::ui::DragDistance();
  bool inRevealZone = false;
  if (position == 0) {
    // Above the client area y is negative, so the menu bar also counts as part of the zone for a
    // band at the top. Sideways, the zone goes 10 pixels beyond either edge.
    inRevealZone = p.y() <= platform::ui::DragDistance() && p.x() >= -kBandRevealMargin &&
                   p.x() < client->width() + kBandRevealMargin;
  } else {
    const bool acrossHeight = p.y() >= -kBandRevealMargin && p.y() < client->height() + kBandRevealMargin;
    inRevealZone = acrossHeight && (position == 1 ? p.x() < edgeReach : p.x() >= client->width() - edgeReach);
  }
  if (inRevealZone) return false;
  if (m_band->isVisible()) {
    // A band that is already visible stays while the pointer is on it or within 10 pixels of it.
    // This area is larger than the strip that calls the band up, so the band does not vanish as
    // the pointer moves onto its bars.
    const QRect around = m_band->geometry().adjusted(-kBandRevealMargin, -kBandRevealMargin, kBandRevealMargin, kBandRevealMargin);
    if (around.contains(p)) return false;
  }
  return true;
}

void TMainForm::BackgroundSpellcheckStep() { RunBackgroundSpellcheckStep(SpellcheckManager(), ::ActiveDocument(), IsEnabled()); }

int32_t TMainForm::SpellcheckState(const TDoc& doc) const { return ShownSpellcheckState(doc); }

void TMainForm::UpdateStatusBar() {
  // During start-up the status bar is left alone. AfterStart ends that state and asks for a
  // refresh, which then fills the sections.
  if (m_statusBar == nullptr || m_startingUp) return;
  // The sections the user switched on ("SBarPanels3").
  m_statusBar->SetSwitchedOn(static_cast<uint32_t>(ViewOptions().statusBarPanels));
  TStatusTextSources sources;
  sources.active = ::ActiveDocument();
  sources.statistics = &m_idleWork->Statistics();
  sources.animationFrame = m_idleWork->AnimationFrame();
  sources.overwriteMode = EditCommandState().overwrite;
  sources.editFlags = EditOptions().flags;
  // Without an active document the fields set here keep their defaults, so UpdateStatusBarTexts
  // has to look at sources.active first.
  if (sources.active) {
    sources.spellcheckState = ShownSpellcheckState(*sources.active);
    const TEditingTime& editing = EditingTimeOf(*sources.active);
    sources.writingTimeMs = static_cast<int64_t>(editing.milliseconds);
    sources.charsTyped = editing.typedCharacters;
    sources.saveEnabled = CommandManager().IsEnabled(kCommandSave);
  }
  UpdateStatusBarTexts(*m_statusBar, sources);
}

// Collects the sizes and switches without moving anything; ArrangeFrame turns them into
// rectangles. Whatever affects the division of the frame has to pass through here, or a new
// arrangement would not take it into account.
TFrameInput TMainForm::FrameInput() const {
  const TViewOptions& view = ViewOptions();
  const QWidget* client = m_window->Client();
  TFrameInput in;
  in.clientWidth = client->width();
  in.clientHeight = client->height();
  const QScreen* screen = m_window->screen();
  in.monitorWidth = screen ? screen->geometry().width() : in.clientWidth;

  in.toolBandShown = view.toolbars[0] != 0 || CommandManager().ToolbarCustomizing();
  in.toolBandAutoHidden = IsToolBandAutoHidden();
  in.toolBandPosition = static_cast<TBandPosition>(CommandBarHooks().BandPosition());
  in.toolBandHeight = m_band->Thickness();
  in.toolBandWidth = BarLayout().SideBandWidth();
  in.documentBarShown = DocBarShouldShow();
  // The remainder maps the stored number to one of five positions, so 7 is treated as 2, and
  // multiples of 5 mean the place inside the band.
  in.documentBarPosition = static_cast<TDocBarPosition>(view.documentBar[1] % 5);
  in.documentBarHeight = TDocBar::Thickness(DocBarSideOfPosition(view.documentBar[1]));
  in.documentBarWidth = in.documentBarHeight;
  {
    const TDoc* active = ::ActiveDocument();
    const bool boards = view.controlBoardShown && active != nullptr && !active->View().PrintPreview() &&
                        !CommandManager().ToolbarCustomizing() && FullScreenShows(TFullScreenPart::ControlBoard);
    in.boardsShown = boards ? (view.controlBoardLayout == 2 ? 2 : 1) : 0;
    in.boardLayout = view.controlBoardLayout;
    // Two extra widths share one number, the first board's in the low 16 bits and the second's in
    // the high ones: 0x00280014 gives 20 and 40. The unsigned type makes the shift bring in zeros
    // even when the top bit is set.
    const auto extra = static_cast<uint32_t>(view.controlBoardWidth);
    in.boardWidths = {ControlBoardWidth(ControlBoardMinWidth(), static_cast<int32_t>(extra & 0xFFFF), in.monitorWidth),
                      ControlBoardWidth(ControlBoardMinWidth(), static_cast<int32_t>(extra >> 16), in.monitorWidth)};
  }
  in.documentBarMaximumWidth = (view.flags & 0x10000) != 0;
  in.statusBarShown = view.controls.statusBar != 0 && m_statusBar != nullptr && FullScreenShows(TFullScreenPart::StatusBar);
  in.statusBarHeight = m_statusBar ? m_statusBar->height() : 0;
  in.statusBarMaximumWidth = (view.flags & 0x20000) != 0;
  return in;
}

// Can be called at any time, from resize events as well as from refreshes, and always computes the
// whole frame anew. It does nothing until both the window and the document area exist.
void TMainForm::ArrangeFrameNow() {
  if (!m_window || !m_mdiArea) return;
  const TFrameLayout placed = ArrangeFrame(FrameInput());
  const auto place = [](QWidget* widget, const platform::TRect& rect) {
    if (widget == nullptr) return;
    widget->setVisible(!rect.IsEmpty());
    if (!rect.IsEmpty()) widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  };
  place(m_mdiArea->Widget(), placed.documents);
  // The band is placed but not shown or hidden here, unlike the widgets handled by the lambda: an
  // auto-hidden band may have a rectangle and still be out of sight, and UpdateCommandBand decides
  // that.
  if (!placed.toolBand.IsEmpty()) {
    m_band->setGeometry(placed.toolBand.left, placed.toolBand.top, placed.toolBand.Width(), placed.toolBand.Height());
    m_band->raise();
  }
  place(m_statusBar, placed.statusBar);
  m_boards->Place(placed.boards);
  // A document bar inside the band gets its geometry from UpdateDocBar. One at the frame's edge is
  // placed here and hidden when it has no room, but it is UpdateDocBar that shows it.
  if (m_docBar->Side() != TDocBarSide::Band) {
    if (!placed.documentBar.IsEmpty())
      m_docBar->setGeometry(placed.documentBar.left, placed.documentBar.top, placed.documentBar.Width(),
                            placed.documentBar.Height());
    if (placed.documentBar.IsEmpty()) m_docBar->hide();
  }
}

// The bar needs its switch and an active document. With flag 0x100 it also needs two documents,
// except while customising. An embedded bar then depends on the band being switched on, and a free
// one on what full screen lets through.
bool TMainForm::DocBarShouldShow() const {
  const TViewOptions& view = ViewOptions();
  const bool customizing = CommandManager().ToolbarCustomizing();
  const bool embedded = view.documentBar[1] % 5 == 0;
  if (view.documentBar[0] == 0 || ::ActiveDocument() == nullptr) return false;
  if ((view.flags & 0x100) != 0 && DispatchedDocuments().size() < 2 && !customizing) return false;
  if (embedded) return !customizing && view.toolbars[0] != 0;
  return FullScreenShows(TFullScreenPart::DocumentBar);
}

void TMainForm::UpdateDocBar() {
  if (!DocBarShouldShow()) {
    m_docBar->hide();
    return;
  }
  const TViewOptions& view = ViewOptions();
  const TDocBarSide side = DocBarSideOfPosition(view.documentBar[1]);
  // Extensions, sorting and the side bar's mode change what the buttons show or where they lie.
  const uint32_t look = (view.flags & (0x80 | 0x400 | 0x800 | 0x8000)) | (static_cast<uint32_t>(view.documentBar[1]) << 24);
  // The look packs four view flags and the position, shifted into the top byte: position 3 with
  // flag 0x400 gives 0x03000400. The flags end at 0x8000, so the parts do not overlap, and one
  // comparison finds any change. The exclusive-or then shows whether bit 0x400 in particular
  // changed.
  if (side != m_docBar->Side() || look != m_docBarLook) {
    if (((look ^ m_docBarLook) & 0x400) != 0) m_docBar->RequestActiveInView();
    m_docBar->SetSide(side);
    m_docBarLook = look;
    m_docBar->RequestRebuild();
  }
  QWidget* host = side == TDocBarSide::Band ? static_cast<QWidget*>(m_band->Bars[kDocumentBarBar]) : m_window->Client();
  // Qt hides a widget when it gets a new parent, which is one reason for the show() at the end. If
  // the band has no such bar yet, the host is null and the bar keeps its present parent.
  if (host != nullptr && m_docBar->parentWidget() != host) m_docBar->setParent(host);
  if (side == TDocBarSide::Band && host != nullptr) {
    // Inside the band's "Document Bar" bar, within its frame.
    const int inset = 2 * platform::ui::FrameSize();
    // With a frame size of 4 the inset is 8, so a host of 200 by 30 leaves 184 by 14. The lower
    // limit of 1 keeps the size positive when the host is smaller than its own frame.
    m_docBar->setGeometry(inset, inset, std::max(1, host->width() - 2 * inset), std::max(1, host->height() - 2 * inset));
  }
  if (m_docBar->RebuildRequested()) m_docBar->Rebuild();
  m_docBar->SetActiveDoc(::ActiveDocument(), false);
  DocumentSelection().Prune(DispatchedDocuments());
  // Captions turn red and back as documents are changed and saved.
  m_docBar->InvalidateAll();
  m_docBar->show();
  m_docBar->raise();
}

void TMainForm::RunDocumentBarIdleWork() {
  m_docBar->HideCloseButton();
  if (m_docBar->TakeRefusedDrop()) QueueMessageBox(kDocBarDropRefusedText, TMessageKind::Information, kMbOk, -1);
}

void TMainForm::UpdateHoverPreviewButton() { m_hoverPreviews->UpdateButton(); }

// A single selected document does not count as a selection and gives an empty list. The rotation
// brings the active document to the front and keeps the cyclic order: A, B, C with C active
// becomes C, A, B.
std::vector<TDoc*> TMainForm::SelectedDocuments() const {
  std::vector<TDoc*> selected = DocumentSelection().Documents(DispatchedDocuments());
  if (selected.size() < 2) return {};
  // The active one first.
  if (const auto active = std::find(selected.begin(), selected.end(), ::ActiveDocument()); active != selected.end())
    std::rotate(selected.begin(), active, active + 1);
  return selected;
}

// ---- The dispatcher's hooks

bool TMainForm::QueryCloseDocument(TDoc& doc) {
  TDocForm* docForm = FormOf(doc);
  // A document without a window of this kind has nothing to ask and agrees.
  return docForm == nullptr || docForm->FormCloseQuery();
}

void TMainForm::ShowEmptyState() { ::InvalidateUserInterface(); }

// Brings the window into line with the dispatcher's list: forms that are not yet in the document
// area are shown, and buttons without a document are removed. The buttons are walked from the last
// to the first because removing one shifts those after it.
void TMainForm::DocumentListChanged() {
  const std::vector<QWidget*> children = m_mdiArea->Children();
  for (TDoc* doc : DispatchedDocuments()) {
    TDocForm* form = FormOf(*doc);
    if (form != nullptr && std::find(children.begin(), children.end(), form->Widget()) == children.end()) {
      ShowDocForm(*doc);
    }
  }
  if (TDoc* active = ::ActiveDocument()) active->ActivateWindow();
  DocumentSelection().Prune(DispatchedDocuments());
  // A closed document's button goes at once; the rest is rebuilt, with the list sorted when
  // sorting is on, at the next refresh (the dispatcher may be walking its list now).
  for (int i = m_docBar->ButtonCount() - 1; i >= 0; --i)
    if (std::find(DispatchedDocuments().begin(), DispatchedDocuments().end(), m_docBar->Button(i).doc) ==
        DispatchedDocuments().end())
      m_docBar->DeleteButton(i);
  m_docBar->Arrange(false);
  m_docBar->RequestRebuild();
  m_docBar->RequestActiveInView();
  UpdateDocumentCaptions(nullptr);
  ArrangeFrameNow();
}

void TMainForm::MaximizeDocumentWindow(TDoc& doc) {
  if (TDocForm* form = FormOf(doc)) m_mdiArea->SetState(form->Widget(), platform::ui::TMdiChildState::Maximized);
}

bool TMainForm::IsDocumentWindowMaximized(const TDoc& doc) const {
  const TDocForm* form = DocFormOf(doc);
  return form != nullptr && m_mdiArea->State(form->Widget()) == platform::ui::TMdiChildState::Maximized;
}

// Takes the window out of the document area without closing the document. If the document is still
// in the dispatcher's list, the next DocumentListChanged finds its window missing there and shows
// it again.
void TMainForm::HideDocumentWindow(TDoc& doc) {
  if (TDocForm* form = FormOf(doc)) m_mdiArea->RemoveChild(form->Widget());
}

void TMainForm::PlaceDocumentWindow(TDoc& doc, int32_t left, int32_t top, int32_t width, int32_t height) {
  TDocForm* form = FormOf(doc);
  if (form == nullptr || width <= 0 || height <= 0) return;
  m_mdiArea->SetNormalPlacement(form->Widget(), platform::BoundsRect(left, top, width, height));
}

// ---- Second starts

void TMainForm::BringToFront() {
  if (m_window->isMinimized()) m_window->showNormal();
  // While a modal dialog is open it is the one that can take input, so it is brought forward. A
  // dialog that is hidden or disabled gives way to the main window.
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr || !front->isVisible() || !front->isEnabled()) front = m_window.get();
  front->raise();
  front->activateWindow();
}

bool TMainForm::IsMinimised() const { return m_window->isMinimized(); }
void TMainForm::Minimise() { m_window->showMinimized(); }

// The file is left with the idle work and not opened here, with 3 as its code when it is to be
// printed and 2 otherwise. The result is true because queueing is all that happens in this call.
bool TMainForm::TakeHandedOverFile(const TPendingFile& file) {
  m_idleWork->handOvers.push_back({file.path, file.print ? 3 : 2});
  return true;
}

bool TMainForm::StartAnsweringSecondStarts() { return m_receiver->Start(); }

std::optional<int32_t> TMainForm::HandleInstanceRequest(uint32_t code, std::string_view text) {
  try {
    return m_receiver->HandleRequest(code, text);
  } catch (const std::exception&) {
    return 0;  // the second start simply gets no answer of use
  }
}

// ---- End of start-up

void TMainForm::AfterStart() {
  // Cleared before the refresh is requested: while it is set, the status bar is not filled and an
  // idle auto-hidden band stays away.
  m_startingUp = false;
  if (m_statusBar != nullptr) m_statusBar->SetStartupFinished(true);
  m_window->update();
  ::InvalidateUserInterface();
  HotKeyManager().RegisterGlobalHotKeys(GlobalHotKeyCommands());

  TGeneralOptions& general = GeneralOptions();
  // The offer is made at the first run, or later when the flag asks for it. With a run count of 5
  // and flags 0x5 it is made, and the flags become 0x1. The bit is cleared before the question, so
  // it does not depend on the answer.
  if (general.runCount != 0 && (general.flags & kGeneralFlagOfferPersonalisation) == 0) return;
  general.flags &= ~kGeneralFlagOfferPersonalisation;
  std::array<std::string, kMessageButtonCount>& captions = MessageButtonCaptions();
  // The captions are shared by all message boxes, so a full copy is kept and put back after this
  // one question. Both it and the button width must be restored before ShowInfo, which would
  // otherwise appear with the changed settings.
  const std::array<std::string, kMessageButtonCount> saved = captions;
  captions[kButtonYes] = "Yes, let's do it right now";
  captions[kButtonNo] = "No, I will do it later";
  const bool wide = std::exchange(WideMessageButtons, true);
  const int answer = ShowMessageBox(kMsgPersonalise, TMessageKind::Confirmation, kMbYes | kMbNo);
  WideMessageButtons = wide;
  captions = saved;
  if (answer == kResultYes) {
    if (MainFormHooks().runPersonalisationWizard) MainFormHooks().runPersonalisationWizard();
  } else {
    ShowInfo(kMsgPersonaliseLater);
  }
}

// ---- Unexpected exceptions

void TMainForm::RunCatching(const std::function<void()>& call) {
  // For calls that come from the platform's hooks. Whatever is thrown is handed to AppException,
  // so the caller sees a normal return.
  try {
    call();
  } catch (const std::exception& error) {
    AppException(error.what());
  } catch (...) {
    AppException("An unexpected error occurred");
  }
}

// An exception while a document was being changed may have left it half altered. The document is
// therefore taken off the screen, offered for saving and closed, and the program goes on. When no
// document was being changed, a message is enough.
void TMainForm::AppException(const std::string& message) {
  TDoc* doc = DocumentBeingChanged();
  // The flag catches an exception raised during the rescue, for instance by an event handled
  // inside one of the message boxes. It is merely reported, since a second rescue of the same
  // document would run into the first.
  if (m_exceptionHandlerRunning || doc == nullptr || !DocDispatcher()) {
    ShowSystemMessage(message);
    return;
  }
  m_exceptionHandlerRunning = true;
  // Nothing may paint the broken layout any more.
  DiscardLayout(*doc);
  // Remembered because the window is minimised for the length of the rescue and returns to this
  // state at the end.
  const Qt::WindowStates windowState = m_window->windowState();
  m_window->showMinimized();
  const std::string path = PathText(doc->fileName);
  ShowMessageBox(FormatArguments(kMsgDocumentWillClose, {message, path}), TMessageKind::Error, kMbOk);

  if (doc->IsModified() && !doc->fileSettings.isZoridaVuro) {
    // A recovery copy first: whatever the Save As does, the next start offers the text again.
    bool recovered = false;
    try {
      doc->saveState.safeCopyDue = true;
      // A safe copy that is already on record counts as recovered even if writing a new one fails.
      // The value chooses between the two messages below, which must not promise a recovery copy
      // that does not exist.
      recovered = SaveSafeCopy(*doc) || !doc->safeCopyPath.empty();
    } catch (const std::exception&) {
      recovered = false;
    }
    if (ShowMessageBoxFmt(kMsgOfferEmergencySave, path, TMessageKind::Error, kMbYes | kMbNo) == kResultYes) {
      TSaveResult saved = TSaveResult::Error;
      try {
        // The prefix goes before the file name, so the proposal stays a name in the document's folder.
        const fs::path proposed = doc->fileName.parent_path() / (kEmergencyNamePrefix + doc->fileName.filename().string());
        saved = SaveAsProposing(*doc, proposed);
      } catch (const std::exception&) {
        saved = TSaveResult::Error;
      }
      // Only an error leads to the message; any other result, such as the user leaving the dialog,
      // passes in silence.
      if (saved == TSaveResult::Error) {
        ShowMessageBoxFmt(recovered ? kMsgEmergencySaveFailed : kMsgEmergencySaveAndCopyFailed, path,
                          TMessageKind::Error, kMbOk);
      }
    }
  }
  try {
    // The copy made above has to outlive the document, so this close keeps it for the next start.
    DocDispatcher()->CloseDocument(*doc, TDocDispatcher::TSafeCopyAtClose::KeepForRecovery);
  } catch (const std::exception&) {
    // The document is gone from the list or stays as it is; the program goes on either way.
  }
  // After the close the pointer may no longer be valid. Clearing the record keeps a later
  // exception from being charged to this document, and it comes before the guard is lifted for the
  // same reason.
  ForgetDocumentBeingChanged();
  m_exceptionHandlerRunning = false;
  if (m_statusBar != nullptr) m_statusBar->SetMessage(TStatusMessageKind::None, QString());
  m_window->setWindowState(windowState);
}

TMainForm* MainForm() { return g_mainForm; }

// Qt does not support exceptions that pass through its event loop, so they are caught around the
// delivery of each event. The event then counts as not handled. Without a main window the message
// is shown directly.
bool TProgramApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    if (g_mainForm != nullptr) g_mainForm->AppException(error.what());
    else ShowSystemMessage(error.what());
  } catch (...) {
    if (g_mainForm != nullptr) g_mainForm->AppException("An unexpected error occurred");
    else ShowSystemMessage("An unexpected error occurred");
  }
  return false;
}

// Each menu is loaded at its first request and reused afterwards. The lookup creates an empty slot
// for a new name, which is then filled. The form keeps ownership, so callers must neither delete
// the menu nor hold it beyond the form's life.
QMenu* TMainForm::GetPopupMenu(std::string_view name) {
  std::unique_ptr<QMenu>& menu = m_popupMenus[std::string(name)];
  if (!menu) {
    menu = std::make_unique<QMenu>();
    LoadMenuResource(menu.get(), name);
    BindMenu(menu.get(), TMenuPlace::Popup);
  }
  return menu.get();
}
