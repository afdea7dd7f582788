/*
 * Carries out the save commands. Save picks a route from the document's state: over its own open
 * file, or through RunSaveAs, which settles name and format, writes and then updates the document.
 * Copies, templates, selections, backups and safe copies are written with sfCopy, and values
 * changed for such a write are put back by TRestoreValue when the scope ends. The writes meet in
 * Write, which hands a TDocSavingOptions to the dispatcher. Questions and the backup come before
 * the write, so cancelling leaves the target file alone; bookkeeping such as saveState and file
 * size follows a successful write.
 */
#include "formats/SavingCommands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/CharClasses.h"
#include "base/Encryption.h"
#include "base/FileMessage.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ShellServices.h"
#include "base/TempFiles.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocNames.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/UndoHistory.h"
#include "formats/Backups.h"
#include "formats/DocumentFileHandle.h"
#include "formats/FormatTable.h"
#include "formats/WriterFrame.h"
#include "formats/protected/SavingPassword.h"
#include "formats/text/TextConversionPrompt.h"
#include "formats/text/TextEncodings.h"
#include "platform/FileHandle.h"
#include "platform/FileIo.h"
#include "platform/FileStatus.h"
#include "platform/FileTransfer.h"
#include "platform/HookSlot.h"
#include "platform/KnownFolders.h"
#include "platform/SaveFileDialog.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMsgReadOnly = "Document \"%s\" was opened as read-only.";
constexpr const char* kMsgUsedByAnother = "File \"%s\" is used by another program.";
constexpr const char* kMsgEditedElsewhere =
    "Document \"%s\" has been edited by another application. Saving will discard all changes made to that "
    "document by the other application. Save document?";
constexpr const char* kMsgOpenDocument =
    "You cannot overwrite open documents. A document with same name (\"%s\") is already open from the same "
    "folder. You can either save the present document to a different name, or retain the same name for this "
    "second document by saving it to a different folder.";
constexpr const char* kMsgErrorMoving = "Error moving file \"%s\".";
constexpr const char* kMsgCannotCreateFolder = "Cannot create folder \"%s\".";
constexpr const char* kMsgTemplatesFolder =
    "Document templates should be stored under this folder (or any of its subfolders):\r\r%s";
// Passed to ShowOptionalMessageFmtW along with the text of kMsgEditedElsewhere.
constexpr int kEditedElsewhereMessage = 3;
constexpr int32_t kEventSelectionSaved = 2060;
constexpr int32_t kEventSafeCopy = 2065;
// Counted in UTF-16 units, so the preview holds at most 131072 * 2 = 262144 bytes of text.
constexpr size_t kConversionPreviewLength = 131072;
constexpr size_t kClipNameLength = 50;

// Puts a value back when the scope ends.
template <typename T>
class TRestoreValue {
 public:
  // With one argument the value stays as it is for now; this form suits code that lets a later
  // call, such as AskTextConversion, change it.
  explicit TRestoreValue(T& value) : m_value(value), m_saved(value) {}
  // Delegating first saves the old value before the temporary one overwrites it.
  TRestoreValue(T& value, T temporary) : TRestoreValue(value) { m_value = std::move(temporary); }
  ~TRestoreValue() { m_value = std::move(m_saved); }
  TRestoreValue(const TRestoreValue&) = delete;
  TRestoreValue& operator=(const TRestoreValue&) = delete;

 private:
  // A reference, so the value must outlive this object. Several of them in one scope are undone in
  // reverse order, on early returns and exceptions too.
  T& m_value;
  T m_saved;
};

// Compares the spelling after "." and ".." are resolved, without asking the disk: "a/x/../b"
// equals "a/b" even when neither file exists.
bool SamePath(const fs::path& a, const fs::path& b) { return a.lexically_normal() == b.lexically_normal(); }

std::u16string Shown(const fs::path& path) { return path.u16string(); }

// A hook that nobody has set is passed over silently.
void Notify(const TRequiredHook<void()>& hook) {
  if (hook) hook();
}

void AddToRecentDocuments(const fs::path& path) { WriterHooks().addToRecentDocuments(path); }

void StoreRecentInfo(TDoc& doc) {
  if (SavingHooks().storeRecentInfo) SavingHooks().storeRecentInfo(doc);
}

// The part after the last dot counts as the extension and is replaced, so "report.v2" loses its
// "v2". The name is taken by value and the caller's path stays unchanged.
fs::path WithExtensionOf(fs::path name, TDocFormat format) {
  return name.replace_extension(FormatExtensions[static_cast<size_t>(format)]);
}

// The save dialog for documents; none when cancelled.
std::optional<platform::TSaveFileChoice> AskDocumentName(const std::string& title, const fs::path& proposed,
                                                         TDocFormat format, bool offerMove) {
  platform::TSaveFileRequest request;
  request.title = title;
  request.proposed = proposed;
  request.types = DocumentFileTypes();
  // A format without a place in the dialog's list gives a negative index; the dialog then starts
  // on the first type.
  request.typeIndex = std::max(0, FormatToSaveFilterIndex(format));
  if (offerMove) request.option = "Move file";
  return platform::AskSaveFileName(request);
}

// Keeps the file name and swaps the folder: with the save folder "D:/Texts", "C:/Temp/a.rtf"
// becomes "D:/Texts/a.rtf". Without a save folder the name comes back as it was.
fs::path InSaveFolder(const fs::path& name) {
  const fs::path& folder = SavingOptions().saveFolder;
  return folder.empty() ? name : folder / name.filename();
}

// The options for writing the whole document. fileName stays unset, as SaveOverOwnFile needs it;
// callers that write to another file set it themselves, along with any flags and range.
TDocSavingOptions DocumentWrite(const TDoc& doc, TDocFormat format) {
  TDocSavingOptions options;
  options.format = format;
  options.encoding = static_cast<TTextEncoding>(doc.textEncoding);
  options.lineEnds = doc.lineEnds;
  return options;
}

// One write through the dispatcher. The dispatcher reports write errors itself; a format it has
// no writer for is reported here.
TSaveResult Write(TDoc& doc, const TDocSavingOptions& options) {
  const TDocFileResult result = DocumentFiles().WriteToFile(doc, options);
  if (result.Ok()) return TSaveResult::Saved;
  if (result.error == TDocFileError::NotAvailable) ShowInfoFmt(kMsgFormatNotSupported, FormatName(options.format));
  return TSaveResult::Error;
}

// When the status cannot be read, the document keeps the size it had.
void TakeFileSize(TDoc& doc) {
  if (const auto status = platform::QueryFileStatus(doc.fileName)) doc.fileSize = static_cast<int64_t>(status->size);
}


// What Save As is asked to do besides its name.
struct TSaveAsRequest {
  fs::path name;
  bool showDialog = false;
  fs::path proposed;                 // the dialog's proposed name; empty: from the document
  std::optional<TDocFormat> format;  // the dialog's format; none: from the document
};

// Declared ahead because the calls form a circle: RunSaveAs runs RunSaveAsSteps, which may turn to
// SaveAsInDefaultFormat, which starts RunSaveAs again with the dialog.
TSaveResult RunSaveAs(TDoc& doc, const TSaveAsRequest& request);

// Save As with the dialog on the default format, after Save or Save As found the format unfit.
TSaveResult SaveAsInDefaultFormat(TDoc& doc, const fs::path& name) {
  const TDocFormat format = SavingOptions().defaultFormat;
  // The name stays empty because the dialog supplies it; the given name only shapes the proposal,
  // with its extension changed to the default format's.
  const TSaveResult result = RunSaveAs(doc, {{}, true, WithExtensionOf(name, format), format});
  // After a cancelled dialog no earlier confirmation of a lossy format stays in force.
  if (result == TSaveResult::Cancelled) doc.lossyFormatConfirmed = false;
  return result;
}

// Moves the file on disk without writing the document, so the caller must have made sure that
// nothing is modified and the format stays. A failed move counts as Cancelled, and the document
// keeps its old name.
TSaveResult MoveDocumentFile(TDoc& doc, const fs::path& name) {
  const fs::path old = doc.fileName;
  // Closed before the move, so that the program's own handle cannot stand in its way.
  CloseFileHandle(doc);
  TSaveResult result = TSaveResult::Saved;
  try {
    platform::MoveFileReplacing(old, name);
    doc.fileName = name;
    Notify(SavingHooks().updateCaptions);
    AddToRecentDocuments(name);
  } catch (const platform::EFileError&) {
    ShowMessageBox(FormatFileMessage(kMsgErrorMoving, old), TMessageKind::Error, kMbOk);
    result = TSaveResult::Cancelled;
  }
  // Runs after a failed move too, when doc.fileName is still the old name. A handle that cannot be
  // reopened is no error here: SaveOverOwnFile takes the Save As route when there is none.
  if (!IsRemovableDrive(doc.fileName)) (void)OpenFileHandle(doc, doc.fileName);
  return result;
}

// With the dialog, the request's name is replaced by the user's choice; without it, the name is
// used as given and the document's own format is kept. Each return of Cancelled before the write
// leaves file name and saveState as they were, though answers already given about properties or
// text encoding stay in the document.
TSaveResult RunSaveAsSteps(TDoc& doc, const TSaveAsRequest& request) {
  const TSavingOptions& settings = SavingOptions();
  const bool zoridaVuro = doc.fileSettings.isZoridaVuro;
  const bool readOnly = doc.Flags().Test(TDocFlag::OpenedReadOnly);
  fs::path name = request.name;
  TDocFormat format = doc.fileFormat;
  bool move = false;
  if (request.showDialog) {
    if (!PromptDocumentProperties(doc, true)) return TSaveResult::Cancelled;
    fs::path proposed = request.proposed.empty() ? doc.fileName : request.proposed;
    // The first rule that fits decides the format offered: the request's, then the last selection
    // format for the Zorida Vuro, then the default when the document's own format cannot be saved.
    // Otherwise the document's format stands, and the proposed name keeps its extension.
    if (request.format) {
      format = *request.format;
    } else if (zoridaVuro) {
      format = settings.selectionFormat;
      proposed = WithExtensionOf(MakeNewDocName(doc), format);
    } else if (!IsSavableFormat(format)) {
      format = settings.defaultFormat;
      proposed = WithExtensionOf(proposed, format);
    }
    if (doc.saveState.isNew && settings.suggestNameFromText)
      proposed = SuggestNameFromText(doc, proposed.u16string(), TNameUse::FileName);
    // Comes after the name is settled, since it replaces just the folder and keeps whatever file
    // name was worked out above.
    if (!settings.offerDocumentFolder) proposed = InSaveFolder(proposed);
    // Moving makes sense just for a file the document holds open and may replace, so read-only
    // documents, files changed by another program and documents that need Save As are not offered
    // it.
    const bool offerMove = HasFileHandle(doc) && !readOnly && !doc.saveState.changedByOtherApplication &&
                           !doc.saveState.needsSaveAs && !zoridaVuro;
    // Asks until the name is acceptable. Name and type chosen are carried into the next round, so
    // a refused choice reopens the dialog where the user left it.
    for (;;) {
      const std::optional<platform::TSaveFileChoice> choice = AskDocumentName("Save Document As", proposed, format, offerMove);
      if (!choice) return TSaveResult::Cancelled;
      name = choice->path;
      format = SaveFilterIndexToFormat(choice->typeIndex);
      proposed = name;
      const bool sameName = SamePath(name, doc.fileName);
      // Ticking the option while keeping the same name is an ordinary save, not a move; otherwise
      // the old file, which is also the new one, would be deleted further down.
      move = offerMove && choice->optionChecked && !sameName;
      if (sameName && doc.saveState.changedByOtherApplication) {
        ShowWarningFmtW(kMsgUsedByAnother, Shown(name));
        continue;
      }
      // The file's own name is refused for a read-only document, but a different name is fine: the
      // flag is cleared once that file is written.
      if (sameName && readOnly) {
        ShowInfoFmtW(kMsgReadOnly, Shown(name));
        continue;
      }
      if (IsDocumentOpen(doc, name)) {
        ShowOpenDocumentWarning(name);
        continue;
      }
      break;
    }
  }
  // With nothing to write, renaming the file is enough. This route leaves before the backup and
  // the revision count, so neither changes. A modified document or a new format goes on to a full
  // write, and the old file is deleted after it.
  if (move && !doc.IsModified() && format == doc.fileFormat) return MoveDocumentFile(doc, name);
  // Must come before ConfirmSaveFormat, which is given the encoding that this dialog may just have
  // changed.
  if (format == TDocFormat::PlainText && !AskTextConversion(doc, false)) return TSaveResult::Cancelled;
  // A true result means that the format is not to be used after all; the save starts over with the
  // dialog on the default format, and its result is the result of this call.
  if (ConfirmSaveFormat(doc, std::nullopt, format, static_cast<TTextEncoding>(doc.textEncoding)))
    return SaveAsInDefaultFormat(doc, name);
  std::error_code error;
  // The backup is made of the file about to be overwritten, which need not be the document's own.
  // A batch conversion skips it. The error_code form of exists returns false instead of throwing
  // when the path cannot be examined.
  if (!BatchConversionRunning && fs::exists(name, error) && !MakeBackupCopy(&doc, name, bfNameAfterSource))
    return TSaveResult::Cancelled;
  // A password is asked for when the document becomes protected or is new. One that already was
  // protected keeps its stored password, and a save without the dialog asks nothing.
  if (format == TDocFormat::Protected && request.showDialog &&
      (doc.fileFormat != TDocFormat::Protected || doc.saveState.isNew) && !AskPasswordForSaving(doc))
    return TSaveResult::Cancelled;

  // Name, format and modified state are noted before the write, because the decision about the old
  // file afterwards depends on how things stood here.
  const fs::path oldName = doc.fileName;
  const TDocFormat oldFormat = doc.fileFormat;
  const bool wasModified = doc.IsModified();
  int32_t& revision = doc.properties.autoProps.revisionNumber;
  const int32_t oldRevision = revision;
  // Set before the write so that the file holds the new number. A save through the dialog starts
  // again at 1; one without it counts on, 7 becoming 8. A failed write puts the old number back.
  revision = request.showDialog ? 1 : revision + 1;
  TDocSavingOptions options = DocumentWrite(doc, format);
  options.fileName = name;
  // The Zorida Vuro stays itself: only a copy of it goes to the file.
  if (zoridaVuro) options.flags |= sfCopy;
  if (Write(doc, options) != TSaveResult::Saved) {
    revision = oldRevision;
    return TSaveResult::Error;
  }
  // A batch conversion needs just the file: the handle is released, and recent files, captions and
  // saveState are left alone.
  if (BatchConversionRunning) {
    CloseFileHandle(doc);
    return TSaveResult::Saved;
  }
  // The second half of a move by writing: the old file goes after the new one is complete, so a
  // failed write, which returned above, has not cost the user the original.
  if (move && (wasModified || format != oldFormat) && !SamePath(oldName, name))
    (void)platform::DeleteFileNoFollow(oldName);
  // Reopening the file it was just given does not ask for its password again.
  if (format == TDocFormat::Protected && !doc.storedPassword.empty())
    DocShell().CachePassword(name, doc.storedPassword);
  // Since just a copy was written, the document's own state is left untouched; the chosen format
  // is remembered for the next proposal.
  if (zoridaVuro) {
    SavingOptions().selectionFormat = format;
  } else {
    // From here on the document counts as an ordinary one with a file of its own, which lets the
    // next Save reach SaveOverOwnFile instead of asking for a name again.
    StoreRecentInfo(doc);
    doc.saveState.changedByOtherApplication = false;
    doc.saveState.isNew = false;
    doc.saveState.needsSaveAs = false;
    doc.Flags().Clear(TDocFlag::OpenedReadOnly);
    doc.Flags().Clear(TDocFlag::WorkingOnCopy);
    TakeFileSize(doc);
    // Seconds since the epoch at the moment of this save; the revision time in the properties is
    // derived from the same value, so the two agree.
    doc.creationTime = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    doc.properties.autoProps.revisionTime = LocalDateTimeFromUnixSeconds(doc.creationTime);
    // No handle is held on a removable drive. The next Save finds none and writes by name through
    // SaveAs.
    if (IsRemovableDrive(doc.fileName)) CloseFileHandle(doc);
  }
  Notify(SavingHooks().updateCaptions);
  Notify(SavingHooks().clipLibraryChanged);
  ShellServices().InvalidateUserInterface();
  return TSaveResult::Saved;
}

// Whatever the route, a document saved in a file of its own needs its safe copy no more.
TSaveResult RunSaveAs(TDoc& doc, const TSaveAsRequest& request) {
  const TSaveResult result = RunSaveAsSteps(doc, request);
  if (result == TSaveResult::Saved) ForgetSafeCopy(doc);
  return result;
}

// Save of a document whose file another program changed: overwrite, save elsewhere or stop.
TSaveResult SaveChangedElsewhere(TDoc& doc) {
  // Opens the file just to learn whether it can be reached, letting others keep it open for
  // reading and writing; the handle is dropped at once. On failure the user is told why and gets
  // the dialog.
  try {
    (void)platform::TInputFile::Open(doc.fileName, platform::TFileShare::ReadWrite);
  } catch (const platform::EFileError& error) {
    if (error.Kind() == platform::TFileErrorKind::SharingViolation) ShowWarningFmtW(kMsgUsedByAnother, Shown(doc.fileName));
    else ShowWarningFmtW(kMsgCannotOpenFile, Shown(doc.fileName));
    return SaveAs(doc, {}, true);
  }
  switch (ShowOptionalMessageFmtW(kMsgEditedElsewhere, Shown(doc.fileName), TMessageKind::Confirmation,
                                  kEditedElsewhereMessage)) {
    // Overwriting passes no dialog, and so misses the check there that refuses a file changed by
    // another program. The successful write then clears changedByOtherApplication.
    case kResultYes: return SaveAs(doc, doc.fileName, false);
    case kResultNo: return SaveAs(doc, {}, true);
    default: return TSaveResult::Cancelled;
  }
}

// The normal save over the document's own file, after its backup.
TSaveResult SaveOverOwnFile(TDoc& doc) {
  // The write goes through the open handle, which must stand at the file's start. Without a usable
  // handle the file is written by name instead; SaveAs then makes its own backup and raises the
  // revision itself, so leaving here, before both, keeps them from happening twice.
  if (!HasFileHandle(doc) || !RewindFile(doc.fileHandle.Descriptor())) {
    CloseFileHandle(doc);
    return SaveAs(doc, doc.fileName, false);
  }
  if (!MakeBackupCopy(&doc, {}, 0)) return TSaveResult::Cancelled;
  int32_t& revision = doc.properties.autoProps.revisionNumber;
  // Raised before the write so that the file holds the new number, and lowered again when the
  // write fails.
  ++revision;
  if (Write(doc, DocumentWrite(doc, doc.fileFormat)) != TSaveResult::Saved) {
    --revision;
    return TSaveResult::Error;
  }
  StoreRecentInfo(doc);
  TakeFileSize(doc);
  return TSaveResult::Saved;
}

// Save Copy As and Save As Template: the document written in the format under another name.
TSaveResult SaveCopyInFormat(TDoc& doc, const fs::path& path, TDocFormat format) {
  // A password entered for the copy belongs to the copy; the document gets its own back on every
  // way out.
  TRestoreValue<std::string> password(doc.storedPassword);
  if (format == TDocFormat::Protected && !AskPasswordForSaving(doc)) return TSaveResult::Cancelled;
  // SaveToPath writes in doc.fileFormat, so the document takes on the copy's format for the length
  // of this call.
  TRestoreValue<TDocFormat> keptFormat(doc.fileFormat, format);
  // AskTextConversion stores its answers in the document; encoding and line ends are therefore
  // saved before it is called.
  TRestoreValue<int32_t> encoding(doc.textEncoding);
  TRestoreValue<TLineEnds> lineEnds(doc.lineEnds);
  if (format == TDocFormat::PlainText && !AskTextConversion(doc, false)) return TSaveResult::Cancelled;
  const TSaveResult result = SaveToPath(doc, path, false);
  if (result == TSaveResult::Saved) AddToRecentDocuments(path);
  return result;
}

// The text of the range with its paragraph marks as CR.
std::u16string PlainTextOf(TDoc& doc, const TTextRange& range) {
  std::u16string text;
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    // The last character of a paragraph is its mark; the lower bound keeps the index at 0 for a
    // paragraph without characters.
    const int32_t mark = std::max(0, doc.Par(p).CharCount() - 1);
    const int32_t first = p == range.start.paragraph ? range.start.character : 0;
    const int32_t last = p == range.end.paragraph ? std::min(range.end.character, mark) : mark;
    text += RangeText(doc, {{p, first}, {p, last}});
    if (p < range.end.paragraph || range.end.character > mark) text += u'\r';
  }
  return text;
}

// The text the "File Conversion" dialog shows: the selected ranges or the document's paragraphs,
// each ended by CR, as far as the preview goes.
std::u16string ConversionPreview(TDoc& doc, bool selection) {
  std::u16string text;
  const TCompoundFragment& ranges = doc.Selection();
  if (selection && HasSelection(doc)) {
    for (int32_t i = 0; i < ranges.GetCount() && text.size() <= kConversionPreviewLength; ++i)
      text += PlainTextOf(doc, ranges.GetRange(i)) + u'\r';
  } else {
    const TTextRange main = MainTextRange(doc);
    for (int32_t p = main.start.paragraph; p <= main.end.paragraph && text.size() <= kConversionPreviewLength; ++p)
      text += PlainTextOf(doc, {{p, 0}, {p, std::max(0, doc.Par(p).CharCount() - 1)}}) + u'\r';
  }
  if (text.size() > kConversionPreviewLength) text.resize(kConversionPreviewLength);
  return text;
}

}  // namespace

// Does nothing without a safe copy, so callers may repeat it: after a Save that went through
// RunSaveAs it runs twice.
void ForgetSafeCopy(TDoc& doc) {
  if (doc.safeCopyPath.empty()) return;
  // The handle is released first, so that it does not hold the file while it is being deleted.
  doc.safeCopyHandle.Close();
  // Only a copy the program made itself is deleted: a restored file elsewhere is the user's.
  if (IsInTempFolder(doc.safeCopyPath)) (void)platform::DeleteFileNoFollow(doc.safeCopyPath);
  doc.safeCopyPath.clear();
  doc.Flags().Clear(TDocFlag::SafeCopyIsRestoredFile);
}

// The one shared record, by reference: what a command changes here, such as selectionFormat, is
// what the next command reads.
TSavingOptions& SavingOptions() { return OptionRecords().Get<TSavingOptions>(); }

// The document itself does not count, nor do documents that have no file name yet.
bool IsDocumentOpen(const TDoc& doc, const fs::path& path) {
  for (const TDoc* open : OpenDocuments())
    if (open != &doc && !open->fileName.empty() && SamePath(open->fileName, path)) return true;
  return false;
}

void ShowOpenDocumentWarning(const fs::path& path) { ShowWarningFmtW(kMsgOpenDocument, Shown(path)); }

std::vector<platform::TSaveFileType> DocumentFileTypes() {
  std::vector<platform::TSaveFileType> types;
  // The dialog's type index is a position in this list, so the order must be that of the save
  // filter. The loop stops at the first index that does not survive the way to a format and back.
  for (int index = 0;; ++index) {
    const TDocFormat format = SaveFilterIndexToFormat(index);
    if (FormatToSaveFilterIndex(format) != index) break;
    types.push_back({std::string(FormatName(format)), FormatExtensions[static_cast<size_t>(format)]});
  }
  return types;
}

// Cancelling leaves the stored password as it was. What the document keeps is the result of
// ProtectPassword, not the typed text; callers that save a copy restore the earlier value.
bool AskPasswordForSaving(TDoc& doc) {
  std::string password;
  if (!AskPasswordForSaving(password)) return false;
  doc.storedPassword = EncryptionManager().ProtectPassword(password);
  std::fill(password.begin(), password.end(), '\0');
  return true;
}

// Uses the first selected range, and of that just its first paragraph: a selection from the middle
// of paragraph 3 into paragraph 5 yields the rest of paragraph 3. No selection gives an empty
// name.
std::u16string ClipNameFromSelection(TDoc& doc) {
  if (!HasSelection(doc)) return {};
  const TTextRange first = doc.Selection().GetRange(0);
  TTextRange range{first.start, {first.start.paragraph, doc.Par(first.start.paragraph).CharCount()}};
  if (first.end.paragraph == first.start.paragraph) range.end = first.end;
  std::u16string name = PlainTextOf(doc, range);
  while (!name.empty() && IsNonWordChar(name.back())) name.pop_back();
  if (name.size() > kClipNameLength) name.resize(kClipNameLength);
  return RemoveInvalidFileNameChars(name);
}

TSavingHooks& SavingHooks() {
  static TSavingHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(SavingHooks);

// Covers the system's internet cache and temporary folder as well as the program's own temporary
// folder. Save sends such documents to the dialog instead of writing them back.
bool IsInTempOrCacheFolder(const TDoc& doc) {
  if (doc.fileName.empty()) return false;
  return IsInFolder(doc.fileName, platform::KnownFolderPath(platform::TKnownFolder::InternetCache)) ||
         IsInFolder(doc.fileName, platform::KnownFolderPath(platform::TKnownFolder::Temp)) ||
         IsInFolder(doc.fileName, GetTempFolder());
}

// True means that saving may go on, including when there is nothing to ask; false means that the
// user cancelled. With force, properties are offered again although they were offered before.
bool PromptDocumentProperties(TDoc& doc, bool force) {
  // The comparison relies on the order of TDocFormat: PlainText and the formats after it are not
  // asked about properties.
  if (!SavingOptions().offerProperties || (doc.saveState.propertiesOffered && !force) ||
      static_cast<int32_t>(doc.fileFormat) >= static_cast<int32_t>(TDocFormat::PlainText))
    return true;
  if (doc.properties.title.empty()) doc.properties.title = SuggestNameFromText(doc, {}, TNameUse::Title);
  // Set before the dialog opens, so after a cancel an ordinary Save does not offer the properties
  // a second time. A suggested title likewise stays.
  doc.saveState.propertiesOffered = true;
  return !SavingHooks().editDocumentProperties || SavingHooks().editDocumentProperties(doc);
}

bool AskTextConversion(TDoc& doc, bool selection) {
  // Any setting but -1 suppresses the question, and the document's encoding and line ends stay as
  // they are.
  if (SavingOptions().textEncoding != -1) return true;
  TTextConversionRecord record;
  record.mode = TTextConversionMode::Save;
  record.previewText = ConversionPreview(doc, selection);
  // A number outside the known encodings is not converted; the record then keeps the encoding it
  // started with.
  if (doc.textEncoding >= 0 && doc.textEncoding < kTextEncodingCount)
    record.encoding = static_cast<TTextEncoding>(doc.textEncoding);
  record.lineEnds = doc.lineEnds;
  if (!ShowTextConversionDialog(record)) return false;
  // Written back after the user agreed, so a cancelled dialog changes nothing in the document.
  doc.textEncoding = static_cast<int32_t>(record.encoding);
  doc.lineEnds = record.lineEnds;
  return true;
}

TSaveResult SaveToPath(TDoc& doc, const fs::path& path, bool asWebPage) {
  TDocSavingOptions options = DocumentWrite(doc, asWebPage ? TDocFormat::PlainText : doc.fileFormat);
  options.fileName = path;
  options.flags = sfCopy | (asWebPage ? uint32_t{sfHtml} : 0u);
  options.sourceFileName = doc.fileName.u16string();
  // During a copy just the first selected range is written; otherwise the range stays unset.
  if (DocShell().CopyInProgress() && HasSelection(doc)) options.range = doc.Selection().GetRange(0);
  return Write(doc, options);
}

TSaveResult Save(TDoc& doc) {
  if (doc.fileSettings.isZoridaVuro) {
    TRestoreValue<bool> binary(WriterOptions().binaryPictures, true);
    const TSaveResult result = SaveToPath(doc, GetZoridaVuroFile(), false);
    if (result != TSaveResult::Saved) return result;
    // Written as a copy, so that it keeps its own name; saved all the same.
    doc.History().NoteSaved();
    StoreRecentInfo(doc);
    return result;
  }
  // A new document is not asked here, since the Save As dialog it is bound for offers the
  // properties itself.
  if (!doc.saveState.isNew && !PromptDocumentProperties(doc, false)) return TSaveResult::Cancelled;
  // Found out before anything is written, while doc.fileName is still the place the document came
  // from.
  const bool fromTempOrCache = IsInTempOrCacheFolder(doc);
  TSaveResult result = TSaveResult::Cancelled;
  // The order of the tests matters: a change by another program is dealt with before anything
  // else. The file's own route comes last and is reached by a document that has a writable file of
  // its own and a format ConfirmSaveFormat has no objection to.
  if (doc.saveState.changedByOtherApplication) {
    result = SaveChangedElsewhere(doc);
  } else if (doc.Flags().Test(TDocFlag::OpenedReadOnly)) {
    ShowInfoFmtW(kMsgReadOnly, Shown(doc.fileName));
    result = SaveAs(doc, {}, true);
  } else if (doc.saveState.isNew || doc.fileName.empty() || doc.saveState.needsSaveAs ||
             doc.Flags().Test(TDocFlag::WorkingOnCopy) || fromTempOrCache) {
    // An attachment or a download is saved where the user keeps documents, never where it came from.
    const fs::path proposed = fromTempOrCache ? InSaveFolder(doc.fileName) : fs::path();
    result = RunSaveAs(doc, {{}, true, proposed, std::nullopt});
    if (result == TSaveResult::Cancelled) doc.lossyFormatConfirmed = false;
  } else if (ConfirmSaveFormat(doc, std::nullopt, doc.fileFormat, static_cast<TTextEncoding>(doc.textEncoding))) {
    result = SaveAsInDefaultFormat(doc, doc.fileName);
  } else {
    result = SaveOverOwnFile(doc);
  }
  // Matters for SaveOverOwnFile; the routes through RunSaveAs have already dropped the safe copy,
  // and a second call does nothing.
  if (result == TSaveResult::Saved) ForgetSafeCopy(doc);
  return result;
}

// With the dialog the name is not used, so callers pass an empty one; without the dialog it is the
// file that gets written.
TSaveResult SaveAs(TDoc& doc, const fs::path& name, bool showDialog) {
  return RunSaveAs(doc, {name, showDialog, {}, std::nullopt});
}

TSaveResult SaveAsProposing(TDoc& doc, const fs::path& proposed) {
  return RunSaveAs(doc, {{}, true, proposed, std::nullopt});
}

// The document keeps its own name, format and password; just the copy takes what is chosen here.
TSaveResult SaveCopyAs(TDoc& doc) {
  TDocFormat format = IsSavableFormat(doc.fileFormat) ? doc.fileFormat : SavingOptions().defaultFormat;
  const fs::path own = doc.fileSettings.isZoridaVuro ? MakeNewDocName(doc) : doc.fileName;
  fs::path proposed = WithExtensionOf(InSaveFolder(own), format);
  for (;;) {
    const std::optional<platform::TSaveFileChoice> choice = AskDocumentName("Save Copy As...", proposed, format, false);
    if (!choice) return TSaveResult::Cancelled;
    proposed = choice->path;
    format = SaveFilterIndexToFormat(choice->typeIndex);
    if (IsDocumentOpen(doc, choice->path)) {
      ShowOpenDocumentWarning(choice->path);
      continue;
    }
    return SaveCopyInFormat(doc, choice->path, format);
  }
}

TSaveResult SaveAsTemplate(TDoc& doc) {
  const fs::path folder = GetTemplatesFolder();
  CreateFolderPath(folder);
  // Looks at the folder itself rather than at how its creation went, so a folder that already
  // existed is fine.
  if (!FolderExists(folder)) {
    ShowErrorFmtW(kMsgCannotCreateFolder, Shown(folder));
    return TSaveResult::Error;
  }
  TDocFormat format = SavingOptions().defaultFormat;
  fs::path proposed = folder / WithExtensionOf(doc.fileName.filename(), format);
  for (;;) {
    const std::optional<platform::TSaveFileChoice> choice =
        AskDocumentName("Save Document As Template...", proposed, format, false);
    if (!choice) return TSaveResult::Cancelled;
    proposed = choice->path;
    format = SaveFilterIndexToFormat(choice->typeIndex);
    // Templates must lie in the templates folder or below it; any other place is explained and the
    // dialog opens again with the choice still in it.
    if (!IsInTemplatesFolder(choice->path)) {
      ShowInfoFmtW(kMsgTemplatesFolder, Shown(folder));
      continue;
    }
    // Choosing the document's own file is a plain Save, so its revision and saved state are kept
    // up, which a copy would not do.
    if (SamePath(choice->path, doc.fileName)) return Save(doc);
    if (IsDocumentOpen(doc, choice->path)) {
      ShowOpenDocumentWarning(choice->path);
      continue;
    }
    return SaveCopyInFormat(doc, choice->path, format);
  }
}

// Writes just the first selected range; without a selection the range stays unset. The answers of
// the text conversion dialog serve this write and are put back afterwards.
bool SaveSelectionToFile(TDoc& doc, const fs::path& path, TDocFormat format) {
  TRestoreValue<int32_t> encoding(doc.textEncoding);
  TRestoreValue<TLineEnds> lineEnds(doc.lineEnds);
  if (format == TDocFormat::PlainText && !AskTextConversion(doc, true)) return false;
  TDocSavingOptions options = DocumentWrite(doc, format);
  options.fileName = path;
  options.flags = sfCopy;
  if (HasSelection(doc)) options.range = doc.Selection().GetRange(0);
  // Raised for the write alone and lowered on return, after which the encoding and line ends go
  // back too.
  TRestoreValue<bool> savingSelection(WriteActivity().savingSelection, true);
  return Write(doc, options) == TSaveResult::Saved;
}

TSaveResult SaveSelectionAs(TDoc& doc) {
  TSavingOptions& settings = SavingOptions();
  // The title below is meant for the new file; all of the document's properties return to their
  // old values when the command ends.
  TRestoreValue<TDocProps> properties(doc.properties);
  TRestoreValue<std::string> password(doc.storedPassword);
  TDocFormat format = settings.selectionFormat;
  fs::path proposed = WithExtensionOf(InSaveFolder(MakeNewDocName(doc)), format);
  const std::optional<TTextRange> firstRange =
      HasSelection(doc) ? std::optional<TTextRange>(doc.Selection().GetRange(0)) : std::nullopt;
  fs::path path;
  for (;;) {
    const std::optional<platform::TSaveFileChoice> choice = AskDocumentName("Save Selection As", proposed, format, false);
    if (!choice) return TSaveResult::Cancelled;
    path = choice->path;
    format = SaveFilterIndexToFormat(choice->typeIndex);
    if (IsDocumentOpen(doc, path)) {
      ShowOpenDocumentWarning(path);
      // Ends the command after the warning, where Save Copy As would open the dialog again.
      return TSaveResult::Cancelled;
    }
    // An unfit format is replaced by the default one, also as the remembered selection format, and
    // the dialog opens again with the extension changed to match.
    if (ConfirmSaveFormat(doc, firstRange, format, static_cast<TTextEncoding>(doc.textEncoding))) {
      format = settings.selectionFormat = settings.defaultFormat;
      proposed = WithExtensionOf(path, format);
      doc.lossyFormatConfirmed = false;
      continue;
    }
    break;
  }
  if (format == TDocFormat::Protected && !AskPasswordForSaving(doc)) return TSaveResult::Cancelled;
  NormalizeFragments(doc, doc.Selection());
  if (HasSelection(doc)) {
    // The title comes from the sentence in which the selection starts, without its closing marks:
    // "Is it late?! " becomes "Is it late". If nothing is left, the document's title stands.
    std::u16string title = RangeText(doc, GetSentenceAt(doc, doc.Selection().GetRange(0).start));
    while (!title.empty() && (title.back() == u'!' || title.back() == u'.' || title.back() == u'?' ||
                              title.back() == u'\r' || title.back() == u' '))
      title.pop_back();
    if (!title.empty()) doc.properties.title = title;
  }
  if (!PromptDocumentProperties(doc, true)) return TSaveResult::Cancelled;
  TSaveResult result = TSaveResult::Error;
  if (SaveSelectionToFile(doc, path, format)) {
    // Remembered after a successful write, so a failed one does not change the next proposal.
    settings.selectionFormat = format;
    ShellServices().FireEvent(kEventSelectionSaved);
    result = TSaveResult::Saved;
  }
  Notify(SavingHooks().clipLibraryChanged);
  ShellServices().InvalidateUserInterface();
  return result;
}

bool SaveToBackups(TDoc& doc) {
  // An unmodified document already has its text in its file, which can be copied directly. Both
  // routes ask for the backup even when backups are off or the interval has not passed.
  if (!doc.IsModified()) return MakeBackupCopy(&doc, {}, bfEvenWhenOff | bfIgnoreInterval);
  const fs::path temporary = MakeTempFileOfKind(TTempKind::Temporary);
  if (temporary.empty()) {
    ShowErrorFmtW(kMsgCannotCreateFile, Shown(GetTempFolder()));
    return false;
  }
  bool made = false;
  {
    // The inner scope ends the backup mark as soon as the text is written, before MakeBackupCopy
    // runs.
    TRestoreValue<bool> backup(WriteActivity().backup, true);
    made = SaveToPath(doc, temporary, false) == TSaveResult::Saved;
  }
  // The written text goes to the backup folder under the document's own backup name.
  if (made) made = MakeBackupCopy(&doc, temporary, bfEvenWhenOff | bfIgnoreInterval | bfMoveSource);
  (void)platform::DeleteFileNoFollow(temporary);
  return made;
}

// Returns true when a copy was written; false also covers the cases where none was needed.
bool SaveSafeCopy(TDoc& doc) {
  TDocSaveState& state = doc.saveState;
  const bool hasSafeCopy = !doc.safeCopyPath.empty();
  // One is due once the document changed since its last one, or when the emergency save asks.
  const bool due = state.safeCopyDue || doc.Flags().Test(TDocFlag::ChangedSinceSafeCopy);
  // writingSafeCopy stops a second call from entering while one is writing. An unmodified document
  // still gets a fresh copy if it has one already, since changes taken back would otherwise leave
  // the old text in it.
  if (state.writingSafeCopy || !due || !(doc.IsModified() || hasSafeCopy) || doc.fileSettings.isZoridaVuro)
    return false;
  fs::path path = doc.safeCopyPath;
  // An existing safe copy is written over and skips this loop. A new one needs a file name, and
  // the user may retry until there is one or give up.
  while (path.empty()) {
    // A private file of the program's own: nobody else can read the document from it.
    path = MakeTempFileOfKind(TTempKind::SafeCopy);
    if (path.empty() &&
        ShowMessageBoxFmtW(kMsgCannotCreateFile, Shown(GetTempFolder()), TMessageKind::Error, kMbRetry | kMbCancel) !=
            kResultRetry)
      return false;
  }
  // RTF whatever the document's own format, except that a protected document with a stored
  // password stays protected.
  TDocSavingOptions options = DocumentWrite(doc, TDocFormat::Rtf);
  if (doc.fileFormat == TDocFormat::Protected && !doc.storedPassword.empty()) options.format = TDocFormat::Protected;
  options.fileName = path;
  options.flags = sfCopy;
  // The copy lies under a temporary name, so the name of the document's own file is handed over
  // with it.
  options.sourceFileName = doc.fileName.u16string();
  bool written = false;
  {
    TRestoreValue<bool> binary(WriterOptions().binaryPictures, true);
    TRestoreValue<bool> safeCopy(WriteActivity().safeCopy, true);
    TRestoreValue<bool> writing(state.writingSafeCopy, true);
    written = Write(doc, options) == TSaveResult::Saved;
  }
  if (written) {
    // Recorded after a successful write. A new file whose write failed is deleted below, while an
    // earlier safe copy stays attached to the document.
    doc.safeCopyPath = path;
    state.safeCopyDue = false;
    doc.History().NoteSafeCopy();
    ShellServices().FireEvent(kEventSafeCopy);
    doc.safeCopyHandle.Close();
    try {
      doc.safeCopyHandle = platform::TFileHandle::Open(path, platform::TFileAccess::ReadWrite);
    } catch (const platform::EFileError&) {
      // The copy is written; only the lock that keeps others from changing it is missing.
    }
  } else if (!hasSafeCopy) {
    (void)platform::DeleteFileNoFollow(path);
  }
  ShellServices().InvalidateUserInterface();
  return written;
}
