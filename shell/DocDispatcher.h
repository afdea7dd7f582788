#pragma once
// The program's open documents: every way of opening a document (dialogs, recent lists, the
// command line, a second copy's hand-over, dropped files, projects, safe copies) ends here, and
// so do new documents, activation and closing. Its start-up step offers the safe copies of a run
// that ended badly, reopens the previous run's documents and opens the command line's; its exit
// step records what the next run reopens and closes everything.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/model/DocShell.h"
#include "document/model/DocView.h"
#include "document/model/DocumentFiles.h"

class TDoc;
class TPageLayout;

constexpr int kMaxOpenDocuments = 100;

// The dispatcher's state bits.
enum TDispatcherState : uint16_t {
  dsStartingUp = 0x0001,
  dsLoadingFile = 0x0002,
  dsReopening = 0x0004,        // the documents of the previous run are being reopened
  dsOpeningTemplate = 0x0020,
  dsOpeningProject = 0x0400,
  dsSideBySide = 0x0800,       // two documents are shown side by side
  dsNoDocumentLimit = 0x8000,  // only while sample documents are made
};

// Bits of the flags of OpenDocumentFile.
enum TOpenFileFlag : uint32_t {
  ofRestoredSafeCopy = 0x2,
  ofNotRecent = 0x4,  // kept out of the recent documents
};

enum class TDropMode : uint8_t { Open = 0, InsertFiles = 1, InsertLinks = 2 };

// The settings the dispatcher works by; the options holder reads and writes their keys.
struct TDispatcherOptions {
  bool reopenDocuments = false;     // "LoadSave" "Flags" bit 0x40
  bool newDocumentAtStart = true;   // "General" "Flags" bit 0x01000000
  TViewMode viewMode = TViewMode::PrintLayout;  // "NewDocParams" "ViewMode"
  TViewMode viewModeText = TViewMode::DraftWrapped;  // "NewDocParams" "ViewModeTXT"
  bool maximize = true;             // "NewDocParams" "Maximize"
  // "LoadSave": the previous run's documents (abbreviated, joined by ";"), the one that was
  // active, and path, left, top, width, height of every document's window.
  std::u16string docsToReload;
  std::u16string docToActivate;
  std::vector<std::u16string> windowPlacements;
  // "Paths": the six default folders of the file dialogs.
  std::vector<std::u16string> paths;
};
constexpr int kDefaultFolderCount = 6;
TDispatcherOptions& DispatcherOptions();

// What the dispatcher needs of the main window; the defaults do nothing.
class TDispatcherWindowHooks {
 public:
  virtual ~TDispatcherWindowHooks() = default;
  // No document is open any more: the main window shows its empty state.
  virtual void ShowEmptyState() = 0;
  // A document joined or left the list: captions, the Document Bar and the menus follow.
  virtual void DocumentListChanged() = 0;
  // The document window's close question (which may offer to save); false when the user refused.
  virtual bool QueryCloseDocument(TDoc& doc) = 0;
  // The window of the document is to be at the place (left, top, width, height).
  virtual void PlaceDocumentWindow(TDoc& doc, int32_t left, int32_t top, int32_t width, int32_t height) = 0;
  // The document's window fills the document area (maximised), or is maximised now.
  virtual void MaximizeDocumentWindow(TDoc& doc) = 0;
  virtual bool IsDocumentWindowMaximized(const TDoc& doc) const = 0;
  // A document owned elsewhere left the list: its window leaves the document area, kept.
  virtual void HideDocumentWindow(TDoc& doc) = 0;
};

class TNullDispatcherWindowHooks : public TDispatcherWindowHooks {
 public:
  void ShowEmptyState() override {}
  void DocumentListChanged() override {}
  bool QueryCloseDocument(TDoc& /*doc*/) override { return true; }
  void PlaceDocumentWindow(TDoc& /*doc*/, int32_t /*left*/, int32_t /*top*/, int32_t /*width*/,
                           int32_t /*height*/) override {}
  void MaximizeDocumentWindow(TDoc& /*doc*/) override {}
  bool IsDocumentWindowMaximized(const TDoc& /*doc*/) const override { return false; }
  void HideDocumentWindow(TDoc& /*doc*/) override {}
};
// Installs the hooks (null: the defaults) and returns the previous ones.
TDispatcherWindowHooks* SetDispatcherWindowHooks(TDispatcherWindowHooks* hooks);
// Asks the document's window whether it may close (which may offer to save).
bool QueryCloseDocument(TDoc& doc);

class TDocDispatcher {
 public:
  TDocDispatcher();
  // Closes every open document, the last first.
  ~TDocDispatcher();
  TDocDispatcher(const TDocDispatcher&) = delete;
  TDocDispatcher& operator=(const TDocDispatcher&) = delete;

  // The start-up step, run once by the start order.
  void StartUp();
  // The exit step: records the open documents for the next run and closes them all.
  void ShutDown();

  // Opens a project, a picture or a document; false when nothing was opened.
  bool OpenPath(std::filesystem::path path);
  // Opens one document file (format Detect: detected); false when it was not opened.
  bool OpenDocumentFile(std::filesystem::path path, TDocFormat format, uint32_t flags);
  // An untitled document from the template (empty: the format's); false when none was made.
  bool NewDocument(const std::filesystem::path& templateName, TDocFormat format, bool templateGivesFormat);
  // Whether a closed document's safe copy stays for the next start to offer.
  enum class TSafeCopyAtClose : uint8_t { Forget, KeepForRecovery };
  // Takes the document out of the program and frees it; one owned elsewhere (the Zorida Vuro)
  // is only taken out of the list, its window hidden. A normal close forgets the safe copy.
  void CloseDocument(TDoc& doc, TSafeCopyAtClose safeCopy = TSafeCopyAtClose::Forget);
  // Lists and activates a document that another part of the program owns and keeps.
  void ShowOwnedElsewhere(TDoc& doc);
  // Opens, or inserts into the command target, the files dropped from the desktop.
  void OpenDroppedFiles(const std::vector<std::filesystem::path>& files, TDropMode mode);
  // Makes the document the active one and brings its window to the front.
  void ActivateDocument(TDoc& doc);

  // Where Go Back returns after a quick jump: kept unless one is pending already, handed over
  // once, and forgotten when its document closes.
  void OfferQuickJumpReturn(TQuickJumpReturn point);
  bool TakeQuickJumpReturn(TQuickJumpReturn& point);
  void ForgetQuickJumpReturn() { m_quickJumpReturn.reset(); }

  // The "*.cvd" files a run that ended badly left in the temporary folder, not held by another
  // running copy; empty files are deleted. True when any were found.
  bool FindSafeCopies();
  const std::vector<std::filesystem::path>& SafeCopies() const { return m_safeCopies; }

  uint16_t State() const { return m_state; }
  void SetState(uint16_t bits) { m_state |= bits; }
  void ClearState(uint16_t bits) { m_state &= static_cast<uint16_t>(~bits); }
  // The document brought to the front after the start-up step.
  std::filesystem::path documentToActivate;

 private:
  void OfferSafeCopies();
  void ReopenPreviousDocuments();
  void OpenCommandLineFiles();
  void RestoreWindowPlacements();
  TDoc* CreateStartDocument();
  bool OpenPicture(const std::filesystem::path& path);
  void AppendDocument(std::unique_ptr<TDoc> doc);

  uint16_t m_state = 0;
  int32_t m_openedCount = 0;
  // The program is ending: the windows closed now leave the settings alone.
  bool m_shuttingDown = false;
  std::vector<std::filesystem::path> m_safeCopies;
  std::optional<TQuickJumpReturn> m_quickJumpReturn;
};

// The single dispatcher, made by the start order; null before and after.
TDocDispatcher* DocDispatcher();
// Inserts the files, or links to them, into the document as dropping them on its window does.
void InsertDroppedFiles(TDoc& doc, const std::vector<std::filesystem::path>& files, TDropMode mode);
void SetDocDispatcher(TDocDispatcher* dispatcher);

// The layout every shown document is broken into lines and pages by.
TPageLayout& DocumentPageLayout();
// The open documents in opening order, and the active one (null when none is open).
const std::vector<TDoc*>& DispatchedDocuments();
TDoc* ActiveDocument();
// The document bar reorders the open documents: one moves to another place, or all are sorted
// by file name (without folder, without regard to case; equal names by creation order).
void MoveDispatchedDocument(size_t from, size_t to);
bool CompareDocumentsByName(const TDoc* a, const TDoc* b);
void SortDispatchedDocumentsByName();

// True while another document may be opened; otherwise says so and gives false.
bool CanOpenAnotherDocument();
// The open document of the path (with normalise: made a full path first); null when none.
TDoc* FindOpenDocument(const std::filesystem::path& path, bool normalise);
bool IsDocumentOpen(const std::filesystem::path& path);

// A document project's name (".cdpr", without regard to case).
bool IsProjectFileName(const std::filesystem::path& path);

// The default of a default folder by its number: 0 the user folder, 5 the pictures folder, any
// other the user folder's "Documents"; with a trailing separator.
std::filesystem::path DefaultPathFolder(int index);
// Gives "Paths" exactly six entries, each an existing folder with a trailing separator or its
// default.
void MakeDefaultPathsConsistent();
