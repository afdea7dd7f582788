/*
 * Keeps the list of open documents and which one is active, and carries documents through opening,
 * creating, dropping and closing. A path goes through OpenPath, which sends it to the picture,
 * project or document loader; the last of these and NewDocument hand a finished document to
 * AppendDocument, which lists, activates and announces it. CloseDocument is the way back out. The
 * list, the active pointer and the owning vector are shared by the whole program, while the state
 * bits tell nested calls whether a start, a reopening or a load is running. FindSafeCopies has to
 * run before StartUp for safe copies to be offered, and ShutDown writes the session that the next
 * StartUp reopens.
 */
#include "shell/DocDispatcher.h"

#include <algorithm>
#include <array>

#include <QStandardPaths>
#include <QString>

#include "base/AbbreviatedPaths.h"
#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/PictureFiles.h"
#include "base/ProgramOptions.h"
#include "base/Shortcuts.h"
#include "base/TempFiles.h"
#include "commands/Command.h"
#include "document/layout/PageLayout.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoHistory.h"
#include "formats/FormatTable.h"
#include "formats/SavingCommands.h"
#include "platform/FileHandle.h"
#include "platform/FileIo.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"
#include "shell/DocProjects.h"
#include "shell/DocTemplates.h"
#include "shell/OptionsHolder.h"
#include "shell/RecentLists.h"
#include "shell/SideBySide.h"
#include "shell/WritingData.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMsgTooManyDocuments = "No more than %d documents can be opened at a time.";
// These two numbers index OptionalMessages; the safe-copy one also indexes the remembered answers.
constexpr int kOptMsgAlreadyOpen = 1;
constexpr int kOptMsgSafeCopies = 4;
// Decides the view mode alone: names with these extensions open in viewMode, others in
// viewModeText. The loader picks the format separately.
constexpr std::array<const char*, 6> kFormattedExtensions = {".rtf", ".doc", ".docx", ".odt", ".cod", ".wri"};

// May hold no dispatcher, so code that goes through DocDispatcher() tests for null first.
TOptionalHookSlot<TDocDispatcher>& DispatcherSlot() {
  static TOptionalHookSlot<TDocDispatcher> slot{"TDocDispatcher"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(DispatcherSlot);

// Falls back to the null hooks when no window layer is installed, which is why WindowHooks() is
// called without a test.
THookSlot<TDispatcherWindowHooks, TNullDispatcherWindowHooks>& WindowHooksSlot() {
  static THookSlot<TDispatcherWindowHooks, TNullDispatcherWindowHooks> slot{"TDispatcherWindowHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(WindowHooksSlot);

TDispatcherWindowHooks& WindowHooks() { return WindowHooksSlot().Get(); }

// The open documents, owned here, and the same in a list of plain pointers for readers.
std::vector<std::unique_ptr<TDoc>>& OwnedDocuments() {
  static std::vector<std::unique_ptr<TDoc>> documents;
  return documents;
}
// Can hold more than OwnedDocuments(): ShowOwnedElsewhere adds documents here that have another
// owner. The order is the user's, changed by moving and sorting, while the owning vector stays in
// the order of opening.
std::vector<TDoc*>& DocumentList() {
  static std::vector<TDoc*> documents;
  return documents;
}
// Not an owner. Null while no document is active; CloseDocument points it elsewhere before the
// document is destroyed.
TDoc* g_active = nullptr;

// Compares the last extension with its dot and ignores case, so "Letter.RTF" matches ".rtf" and
// "a.rtf.txt" does not.
bool HasExtension(const fs::path& path, const char* extension) {
  return CompareOrdinalW(path.extension().u16string(), fs::path(extension).u16string(), TCaseMode::Ignore) == 0;
}

bool IsFormattedDocumentName(const fs::path& path) {
  return std::any_of(kFormattedExtensions.begin(), kFormattedExtensions.end(),
                     [&](const char* extension) { return HasExtension(path, extension); });
}

// False for folders and also when the disk reports an error; the error_code overload keeps that
// from throwing.
bool FileExists(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Makes the path absolute and folds "." and ".." by text alone, without following links. If the
// absolute path can't be formed, the path comes back as given.
fs::path FullPath(const fs::path& path) {
  std::error_code error;
  const fs::path full = fs::absolute(path, error);
  return error ? path : full.lexically_normal();
}

// The document has something that only it holds: changes, no file, or a restored copy.
bool HasUnsavedState(const TDoc& doc) {
  return doc.IsModified() || doc.saveState.isNew || doc.Flags().Test(TDocFlag::RestoredFromSafeCopy);
}

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. Callers
// have to skip the empty ones themselves.
std::vector<std::u16string> SplitAt(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::u16string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The whole text must be a number that fits: for "12px" stoi uses 2 of 4 characters, so the result
// is false. `value` may have been written even then, so use it only after true.
bool ParseInt(const std::u16string& text, int32_t& value) {
  const std::string narrow = platform::Utf16ToUtf8(text);
  if (narrow.empty()) return false;
  size_t used = 0;
  try {
    value = std::stoi(narrow, &used);
  } catch (const std::exception&) {
    return false;
  }
  // stoi stops quietly at the first character it can't use; comparing the count is what rejects
  // trailing text.
  return used == narrow.size();
}

// A web shortcut inserted as a file: a new temporary file that holds its address.
fs::path AddressFileOf(const fs::path& shortcut) {
  const std::string address = platform::Utf16ToUtf8(GetInternetShortcutUrl(shortcut));
  const fs::path file = MakeTempFileName(".url");
  if (file.empty()) return shortcut;
  try {
    platform::WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(address.data()), address.size());
  } catch (const platform::EFileError&) {
    return shortcut;
  }
  return file;
}

}  // namespace

// One layout for the whole program: the documents created here are all given a pointer to this
// same object.
TPageLayout& DocumentPageLayout() {
  static TPageLayout layout;
  return layout;
}

TDispatcherOptions& DispatcherOptions() { return OptionRecords().Get<TDispatcherOptions>(); }

TDispatcherWindowHooks* SetDispatcherWindowHooks(TDispatcherWindowHooks* hooks) {
  return WindowHooksSlot().Install(hooks);
}

// CloseDocument does not ask this itself; a caller that wants the user asked has to do so before
// closing.
bool QueryCloseDocument(TDoc& doc) { return WindowHooks().QueryCloseDocument(doc); }

TDocDispatcher* DocDispatcher() { return DispatcherSlot().Get(); }
void SetDocDispatcher(TDocDispatcher* dispatcher) { DispatcherSlot().Install(dispatcher); }

// This is the live list, not a copy: opening, closing, moving or sorting changes it, so don't hold
// an iterator across such a call.
const std::vector<TDoc*>& DispatchedDocuments() { return DocumentList(); }
TDoc* ActiveDocument() { return g_active; }

// `to` is the index after the removal. With A B C D, moving 0 to 2 leaves B C D and then gives B C
// A D. Indexes out of range and a move onto itself do nothing, and DocumentListChanged is not
// called here.
void MoveDispatchedDocument(size_t from, size_t to) {
  std::vector<TDoc*>& list = DocumentList();
  if (from >= list.size() || to >= list.size() || from == to) return;
  TDoc* moved = list[from];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), moved);
}

// Looks at the file name without its folder. Strictly less, as the sort requires: equal names give
// false both ways round.
bool CompareDocumentsByName(const TDoc* a, const TDoc* b) {
  const int order = QString::fromStdU16String(a->fileName.filename().u16string())
                        .compare(QString::fromStdU16String(b->fileName.filename().u16string()), Qt::CaseInsensitive);
  return order < 0;
}

void SortDispatchedDocumentsByName() {
  // Stable, so that documents of one name keep the order in which they were opened.
  std::stable_sort(DocumentList().begin(), DocumentList().end(), CompareDocumentsByName);
}

// Tells the user itself when the limit is reached, so callers just give up on false. The
// dispatcher's dsNoDocumentLimit state lifts the limit.
bool CanOpenAnotherDocument() {
  if (DocumentList().size() < kMaxOpenDocuments) return true;
  if (DocDispatcher() && (DocDispatcher()->State() & dsNoDocumentLimit) != 0) return true;
  ShowInfoFmtInt(kMsgTooManyDocuments, kMaxOpenDocuments);
  return false;
}

// Documents without a file name never match. Pass normalise as false for a name that is already
// complete, as OpenPicture does with the one it has put together; a relative or portable path
// needs true.
TDoc* FindOpenDocument(const fs::path& givenPath, bool normalise) {
  fs::path path = givenPath;
  if (normalise) {
    path = FullPath(path);
    FixPortableDrive(path);
  }
  path = path.lexically_normal();
  for (TDoc* doc : DocumentList())
    if (!doc->fileName.empty() && doc->fileName.lexically_normal() == path) return doc;
  return nullptr;
}

bool IsDocumentOpen(const fs::path& path) { return FindOpenDocument(path, true) != nullptr; }

bool IsProjectFileName(const fs::path& path) { return HasExtension(path, kProjectExtension); }

// Index 0 is the user folder itself and 5 the system's pictures folder. The other indexes, and 5
// when Qt knows no pictures folder, give "Documents" below the user folder.
fs::path DefaultPathFolder(int index) {
  const fs::path userFolder = GetProgramFolder(TProgramFolderKind::User);
  if (index == 0) return AddTrailingBackslash(userFolder);
  if (index == 5) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty()) return AddTrailingBackslash(fs::path(pictures.toStdString()));
  }
  return AddTrailingBackslash(userFolder / "Documents");
}

// Brings the list to exactly kDefaultFolderCount entries and replaces those whose folder does not
// exist. Abbreviated entries are stored back expanded.
void MakeDefaultPathsConsistent() {
  std::vector<std::u16string>& paths = DispatcherOptions().paths;
  paths.resize(kDefaultFolderCount);
  for (int i = 0; i < kDefaultFolderCount; ++i) {
    const fs::path folder = paths[i].empty() ? fs::path() : ExpandAbbreviatedPath(paths[i]);
    paths[i] = (FolderExists(folder) ? AddTrailingBackslash(folder) : DefaultPathFolder(i)).u16string();
  }
}

TDocDispatcher::TDocDispatcher() { InstallWritingDataHooks(); }

TDocDispatcher::~TDocDispatcher() {
  // Set before closing, so that tearing down the last window does not overwrite the stored
  // maximize option.
  m_shuttingDown = true;
  while (!DocumentList().empty()) CloseDocument(*DocumentList().back());
}

// The order matters: safe copies come first, then the previous session, then the command line, and
// a blank document is made only if none of these left one open. Printing skips both the previous
// session and the blank document. While dsStartingUp is set, a file that is already open is just
// activated, without a question.
void TDocDispatcher::StartUp() {
  SetState(dsStartingUp);
  CreateDefaultTemplates();
  OfferSafeCopies();
  const TCommandLine& commandLine = ProgramCommandLine();
  if (commandLine.Mode != TCommandLineMode::Print) ReopenPreviousDocuments();
  OpenCommandLineFiles();
  MakeDefaultPathsConsistent();
  const TDispatcherOptions& options = DispatcherOptions();
  if (DocumentList().empty() && commandLine.Mode != TCommandLineMode::Print && options.newDocumentAtStart &&
      !HasCommandLineSwitch(TSwitch::NoNewDocument))
    CreateStartDocument();
  if (DocumentList().empty()) WindowHooks().ShowEmptyState();
  ClearState(dsStartingUp);
}

// The remembered mark is read before the question is shown, so a No given now still counts as a
// fresh one if showing it stores the answer. The list is emptied whatever the answer, so one run
// offers the copies once.
void TDocDispatcher::OfferSafeCopies() {
  if (m_safeCopies.empty()) return;
  const std::string question =
      FormatOneArgument(OptionalMessages[kOptMsgSafeCopies].text, std::to_string(m_safeCopies.size()));
  // Only a No given now deletes: Esc and a remembered answer keep the copies for the next start.
  const bool remembered = (OptionalMessageAnswers()[kOptMsgSafeCopies] & 0x80) != 0;
  MessageDlgInfo().EscapeGivesCancel = true;
  const int answer = ShowOptionalMessage(question, TMessageKind::Confirmation, kOptMsgSafeCopies);
  if (answer == kResultYes) {
    for (const fs::path& copy : m_safeCopies) (void)OpenDocumentFile(copy, TDocFormat::Detect, ofRestoredSafeCopy);
  } else if (answer == kResultNo && !remembered) {
    for (const fs::path& copy : m_safeCopies) {
      std::error_code ignored;  // a copy that cannot be deleted is offered again next time
      fs::remove(copy, ignored);
    }
  }
  m_safeCopies.clear();
}

// A documentToActivate that is already set wins over the stored one. It is cleared if that
// document did not open. dsReopening keeps these files out of the recent list and leaves the
// status message to be cleared once, at the end.
void TDocDispatcher::ReopenPreviousDocuments() {
  SetState(dsReopening);
  TDispatcherOptions& options = DispatcherOptions();
  for (const std::u16string& entry : SplitAt(options.docsToReload, u';'))
    if (!entry.empty()) (void)OpenPath(FullPath(ExpandAbbreviatedPath(entry)));
  if (documentToActivate.empty() && !options.docToActivate.empty())
    documentToActivate = ExpandAbbreviatedPath(options.docToActivate);
  RestoreWindowPlacements();
  if (TDoc* doc = documentToActivate.empty() ? nullptr : FindOpenDocument(documentToActivate, true))
    ActivateDocument(*doc);
  else
    documentToActivate.clear();
  DocShell().ClearStatusMessage();
  ClearState(dsReopening);
}

// Five strings describe each window: a path and four whole numbers. With 12 strings, the groups at
// 0 and 5 are used and the last two are ignored, since 10 + 4 is past the end. A group with a bad
// number or a document that isn't open is skipped.
void TDocDispatcher::RestoreWindowPlacements() {
  const std::vector<std::u16string>& placements = DispatcherOptions().windowPlacements;
  for (size_t i = 0; i + 4 < placements.size(); i += 5) {
    TDoc* doc = FindOpenDocument(ExpandAbbreviatedPath(placements[i]), true);
    std::array<int32_t, 4> place{};
    bool valid = doc != nullptr;
    for (size_t k = 0; valid && k < place.size(); ++k) valid = ParseInt(placements[i + 1 + k], place[k]);
    if (valid) WindowHooks().PlaceDocumentWindow(*doc, place[0], place[1], place[2], place[3]);
  }
}

// Stops at the first path that OpenPath turns down. The last file that did open is left in
// documentToActivate.
void TDocDispatcher::OpenCommandLineFiles() {
  const TCommandLine& commandLine = ProgramCommandLine();
  if (commandLine.Mode == TCommandLineMode::None) return;
  for (fs::path file : commandLine.Files) {
    if (IsShortcutPath(file)) file = ResolveShortcut(file);
    file = FullPath(file);
    if (!OpenPath(file)) break;
    documentToActivate = file;
  }
}

// The session has to be recorded before the closing loop, which empties the list and the active
// pointer it is read from.
void TDocDispatcher::ShutDown() {
  TDispatcherOptions& options = DispatcherOptions();
  options.docsToReload.clear();
  options.docToActivate.clear();
  options.windowPlacements.clear();
  if (const TDocProject* project = OpenProject()) {
    // With a project open, its path alone is stored; OpenPath recognises it by extension at the
    // next start and opens the project.
    options.docsToReload = AbbreviatePath(project->Path());
  } else {
    for (TDoc* doc : DocumentList()) {
      // A document without a file of its own can't be reopened by name.
      if (doc->saveState.isNew || doc->fileName.empty()) continue;
      if (!options.docsToReload.empty()) options.docsToReload += u';';
      options.docsToReload += AbbreviatePath(doc->fileName);
    }
  }
  if (g_active && !g_active->saveState.isNew) options.docToActivate = AbbreviatePath(g_active->fileName);
  m_shuttingDown = true;
  while (!DocumentList().empty()) CloseDocument(*DocumentList().back());
}

// Gathers the ".cvd" files of the temporary folder that can be opened for reading and writing,
// passing over links and names that begin with a dot. Empty ones hold nothing to restore and are
// deleted.
bool TDocDispatcher::FindSafeCopies() {
  m_safeCopies.clear();
  std::error_code error;
  for (fs::directory_iterator it(GetTempFolder(), error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    if (!HasExtension(file, ".cvd") || file.filename().string().starts_with('.')) continue;
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    try {
      // Another running copy holds its own safe copies locked: they are not ours to offer.
      platform::TFileHandle probe = platform::TFileHandle::Open(file, platform::TFileAccess::ReadWrite);
      if (probe.Size() == 0) {
        probe.Close();
        std::error_code ignored;
        fs::remove(file, ignored);
        continue;
      }
    } catch (const platform::EFileError&) {
      continue;
    }
    m_safeCopies.push_back(file);
  }
  // Directory order is unspecified; sorting offers the copies in the same order each time.
  std::sort(m_safeCopies.begin(), m_safeCopies.end());
  return !m_safeCopies.empty();
}

bool TDocDispatcher::OpenPath(fs::path path) {
  const bool project = IsProjectFileName(path);
  // A project file is not a document itself, so the limit is not checked for it here.
  if (!project && !CanOpenAnotherDocument()) return false;
  FixPortableDrive(path);
  if (IsPictureFileName(path)) return OpenPicture(path);
  if (project) return OpenDocumentProject(path);
  return OpenDocumentFile(path, TDocFormat::Detect, (m_state & dsReopening) != 0 ? uint32_t{ofNotRecent} : 0u);
}

// The picture goes into a new document, which then looks untouched: nothing to undo and not
// modified.
bool TDocDispatcher::OpenPicture(const fs::path& path) {
  TDoc* doc = CreateStartDocument();
  if (!doc) return false;
  if (!InsertFile(*doc, path, static_cast<int32_t>(TDocFormat::Detect))) return false;
  doc->History().ClearUndoHistory();
  doc->SetModified(false);
  fs::path name = doc->fileName.parent_path() / path.stem();
  // Appended rather than replaced, so a stem with a dot survives: "a.b.png" in a document named
  // "x.rtf" becomes "a.b.rtf". If a document of that name is already open, the generated name
  // stays.
  name += doc->fileName.extension();
  if (!FindOpenDocument(name, false)) doc->fileName = name;
  WindowHooks().DocumentListChanged();
  return true;
}

// True only when a document was added: a file that was already open and is merely activated gives
// false. The document joins the list after it has loaded, so a failed load leaves nothing behind.
// Restored copies bypass the document limit.
bool TDocDispatcher::OpenDocumentFile(fs::path path, TDocFormat format, uint32_t flags) {
  if (!path.empty()) path = FullPath(path);
  const bool restore = (flags & ofRestoredSafeCopy) != 0;
  const bool recent = !restore && (flags & ofNotRecent) == 0;
  if (TDoc* open = FindOpenDocument(path, true)) {
    ActivateDocument(*open);
    if ((m_state & dsStartingUp) != 0 || !HasUnsavedState(*open)) {
      if (recent) AddToRecentList(TRecentList::Documents, path);
      return false;
    }
    const int answer = ShowOptionalMessageFmtW(OptionalMessages[kOptMsgAlreadyOpen].text, path.u16string(),
                                               TMessageKind::Confirmation, kOptMsgAlreadyOpen);
    if (answer != kResultYes) return false;
    // Yes means reading the file again, so the open document goes with its changes. `open` is
    // dangling from here on.
    CloseDocument(*open);
  }
  if (!restore && !CanOpenAnotherDocument()) return false;

  std::unique_ptr<TDoc> doc = CreateDocument(&DocumentPageLayout());
  const TDispatcherOptions& options = DispatcherOptions();
  doc->View().SetViewMode(IsFormattedDocumentName(path) ? options.viewMode : options.viewModeText);
  if (restore) doc->Flags().Set(TDocFlag::RestoredFromSafeCopy);
  SetState(dsLoadingFile);
  bool loaded;
  // Only a default template may be missing; it is then created. Any other missing path goes to
  // Load, which reports the outcome.
  if (FileExists(path) || !IsDefaultTemplatePath(path)) {
    TDocOpeningOptions opening;
    opening.fileName = path;
    // A file that fails the check of the format its extension names is offered detection.
    opening.format = format == TDocFormat::Detect && !restore ? FormatOfFileName(path) : format;
    loaded = doc->Load(opening);
  } else {
    loaded = CreateMissingTemplate(path, *doc);
  }
  ClearState(dsLoadingFile);
  if (!loaded) return false;
  // A restored copy comes back in the view of the document's own file, not of the copy's name.
  if (restore) doc->View().SetViewMode(IsFormattedDocumentName(doc->fileName) ? options.viewMode : options.viewModeText);
  if (OptionsHolderExists()) RestoreRecentInfo(OptionsHolder().WritingData, *doc);
  if (recent) AddToRecentList(TRecentList::Documents, path);

  TDoc& added = *doc;
  AppendDocument(std::move(doc));
  // The untouched start document gives way to the first file opened.
  if (m_openedCount == 1 && options.newDocumentAtStart) {
    TDoc* first = DocumentList().front();
    if (first != &added && first->saveState.isNew && !first->History().CanUndo()) CloseDocument(*first);
  }
  ++m_openedCount;
  if ((m_state & dsReopening) == 0) DocShell().ClearStatusMessage();
  return true;
}

// The document is appended only once the template and, for a protected one, the password are
// settled; giving up earlier destroys it unseen.
bool TDocDispatcher::NewDocument(const fs::path& templateName, TDocFormat format, bool templateGivesFormat) {
  if (!CanOpenAnotherDocument()) return false;
  std::unique_ptr<TDoc> doc = CreateDocument(&DocumentPageLayout());
  const TDispatcherOptions& options = DispatcherOptions();
  doc->View().SetViewMode(format == TDocFormat::PlainText ? options.viewModeText : options.viewMode);
  if (!CopyTemplateIntoDocument(*doc, templateName, format, templateGivesFormat)) return false;
  if (format == TDocFormat::Protected && !AskPasswordForSaving(*doc)) return false;
  doc->saveState.isNew = true;
  doc->creationTime =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The user writes it, unless the template names its own author.
  if (doc->properties.author.empty()) doc->properties.author = GeneralOptions().userName;
  // Filling in the template must not be undoable. The empty history also lets OpenDocumentFile
  // recognise an untouched start document.
  doc->History().ClearUndoHistory();
  doc->SetModified(false);
  AppendDocument(std::move(doc));
  ++m_openedCount;
  DocShell().ClearStatusMessage();
  return true;
}

TDoc* TDocDispatcher::CreateStartDocument() {
  if (!NewDocument({}, SavingOptions().defaultFormat, false)) return nullptr;
  // AppendDocument adds at the end, so the last document is the one just made.
  return DocumentList().back();
}

void TDocDispatcher::AppendDocument(std::unique_ptr<TDoc> doc) {
  // Read before ActivateDocument, which sets the active pointer.
  const bool firstActive = g_active == nullptr;
  TDoc& added = *doc;
  DocumentList().push_back(doc.get());
  OwnedDocuments().push_back(std::move(doc));
  ActivateDocument(added);
  WindowHooks().DocumentListChanged();
  // The first window opens as the last one closed, maximised by default.
  if (firstActive && DispatcherOptions().maximize) WindowHooks().MaximizeDocumentWindow(added);
}

// Lists the document without taking it over. CloseDocument then only hides its window, and the
// owner must call that before destroying the document, or the list keeps a dangling pointer.
void TDocDispatcher::ShowOwnedElsewhere(TDoc& doc) {
  std::vector<TDoc*>& list = DocumentList();
  if (std::find(list.begin(), list.end(), &doc) != list.end()) {
    ActivateDocument(doc);
    return;
  }
  list.push_back(&doc);
  ActivateDocument(doc);
  WindowHooks().DocumentListChanged();
}

// The window is activated even when the document was already the active one; only the rebuilding
// of the window list depends on a change.
void TDocDispatcher::ActivateDocument(TDoc& doc) {
  // The window list ticks the active document.
  if (g_active != &doc) ProgramStateFlags |= kStateRebuildWindowList;
  g_active = &doc;
  doc.ActivateWindow();
}

// The first offer stands until it is taken or its document closes; later ones are dropped.
void TDocDispatcher::OfferQuickJumpReturn(TQuickJumpReturn point) {
  if (!m_quickJumpReturn && point.doc != nullptr) m_quickJumpReturn = std::move(point);
}

bool TDocDispatcher::TakeQuickJumpReturn(TQuickJumpReturn& point) {
  if (!m_quickJumpReturn) return false;
  point = std::move(*m_quickJumpReturn);
  m_quickJumpReturn.reset();
  return true;
}

// Does nothing for a document that isn't listed. An owned document is destroyed before this
// returns, so the caller's reference must not be used afterwards.
void TDocDispatcher::CloseDocument(TDoc& doc, TSafeCopyAtClose safeCopy) {
  std::vector<TDoc*>& list = DocumentList();
  const auto it = std::find(list.begin(), list.end(), &doc);
  if (it == list.end()) return;
  // The user closed it, saved or not: nothing is left to recover after a crash.
  if (safeCopy == TSafeCopyAtClose::Forget) ForgetSafeCopy(doc);
  if (m_quickJumpReturn && m_quickJumpReturn->doc == &doc) m_quickJumpReturn.reset();
  // The partner goes back to its own place and zoom before this window goes.
  SideBySideView().DocumentClosing(doc);
  // The last window tells the next first one whether to open maximised.
  if (list.size() == 1 && !m_shuttingDown) DispatcherOptions().maximize = WindowHooks().IsDocumentWindowMaximized(doc);
  list.erase(it);
  std::vector<std::unique_ptr<TDoc>>& owned = OwnedDocuments();
  const auto slot = std::find_if(owned.begin(), owned.end(), [&](const auto& held) { return held.get() == &doc; });
  // Keeps the document alive until neither the list nor the active pointer names it, so code that
  // runs during its destruction can't reach it through them.
  std::unique_ptr<TDoc> closing;
  if (slot != owned.end()) {
    closing = std::move(*slot);
    owned.erase(slot);
  } else {
    WindowHooks().HideDocumentWindow(doc);
  }
  // The last document in the list takes over, not the one used before. It gets its window
  // activated once the closed document is gone.
  if (g_active == &doc) g_active = list.empty() ? nullptr : list.back();
  closing.reset();
  if (g_active) g_active->ActivateWindow();
  WindowHooks().DocumentListChanged();
  if (list.empty()) WindowHooks().ShowEmptyState();
}

// Makes `doc` the command target for the call, which is where OpenDroppedFiles looks for the
// document to insert into. Each push needs its pop.
void InsertDroppedFiles(TDoc& doc, const std::vector<fs::path>& files, TDropMode mode) {
  if (DocDispatcher() == nullptr) return;
  PushCommandTargetDoc(&doc);
  DocDispatcher()->OpenDroppedFiles(files, mode);
  PopCommandTargetDoc();
}

// Opening stops at the first file that fails, while inserting goes on to the next. Without a
// target document, inserting starts a new one.
void TDocDispatcher::OpenDroppedFiles(const std::vector<fs::path>& dropped, TDropMode mode) {
  std::vector<fs::path> files;
  for (fs::path file : dropped) {
    file = FullPath(file);
    if (IsShortcutPath(file)) file = ResolveShortcut(file);
    else if (mode == TDropMode::InsertFiles && HasExtension(file, ".url")) file = AddressFileOf(file);
    files.push_back(file);
  }
  if (mode == TDropMode::Open) {
    for (const fs::path& file : files)
      if (!CanOpenAnotherDocument() || !OpenPath(file)) break;
    return;
  }
  TDoc* target = CommandTargetDoc();
  if (!target) target = CreateStartDocument();
  if (!target) return;
  PushCommandTargetDoc(target);
  // Marks the top of the undo history before the first insertion; the operations after this mark
  // are joined at the end.
  const uint32_t before = target->History().UndoOperationId();
  for (const fs::path& file : files) {
    if (mode == TDropMode::InsertLinks) {
      THyperlinkArgs link;
      link.address = file.u16string();
      link.displayText = file.filename().u16string();
      PerformOperation(*target, TOperationKind::InsertHyperlink, link);
    } else {
      (void)InsertFile(*target, file, static_cast<int32_t>(TDocFormat::Detect));
    }
  }
  // One undo removes the whole drop.
  JoinOperationsSince(*target, before, kOwnOperationNames);
  PopCommandTargetDoc();
}
