#include "formats/DocumentLoader.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

#include "base/ContentToken.h"
#include "base/FileMessage.h"
#include "base/Files.h"
#include "base/MessageBox.h"
#include "base/TempFiles.h"
#include "base/Zip.h"
#include "document/model/DocNames.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/LayoutServices.h"
#include "document/model/ListNumbering.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/ops/DropCaps.h"
#include "document/ops/UndoHistory.h"
#include "formats/FormatDetection.h"
#include "formats/FormatTable.h"
#include "formats/LockedFileCopy.h"
#include "formats/PostLoadFixups.h"
#include "formats/ReaderFrame.h"
#include "formats/docx/DocxReader.h"
#include "formats/html/HtmlReader.h"
#include "formats/odt/OdtReader.h"
#include "formats/protected/ProtectedReader.h"
#include "formats/rtf/RtfReader.h"
#include "formats/text/TextReader.h"
#include "formats/word/WordBinaryReader.h"
#include "formats/write/WriReader.h"
#include "platform/FileStatus.h"
#include "platform/PrivateFiles.h"
#include "platform/Utf.h"

namespace {

constexpr std::string_view kMsgErrorOpeningDocument = "Error opening document \"%s\".";
constexpr std::string_view kMsgLoadingDocument = "Loading document \"%s\" ...";
constexpr int kOptMsgFileInUse = 0;

// Plain codes of the characters that can end the loaded text.
constexpr char16_t kLastIsParagraphMark = scParagraphMark;
constexpr char16_t kLastIsSectionBreak = 3;
constexpr char16_t kLastIsCellEnd = 4;
constexpr char16_t kLastIsRowEnd = 5;

// What every path out of a load must undo, exceptions from a reader included: the loading flag,
// the progress bar, the program-wide progress setting, the copy of a locked file, and the
// document's file when the load did not succeed.
class TLoadScope {
 public:
  TLoadScope(TDoc& doc, TDocLoadContext& context)
      : m_doc(doc), m_context(context), m_savedProgressOnLoad(ProgressOnLoad) {
    m_doc.Flags().Set(TDocFlag::Loading);
  }
  ~TLoadScope() {
    if (!m_succeeded) m_doc.fileHandle.Close();
    DeleteCopy();
    m_context.Package.reset();
    if (!m_context.PackageFolder.empty()) platform::RemoveTreeNoFollow(m_context.PackageFolder);
    if (m_progress) m_progress.reset();
    else if (!BatchConversionRunning && (OpenModeFlags & kOpenPreviousSession) == 0) DocShell().ClearStatusMessage();
    if (m_restoreProgressSetting) ProgressOnLoad = m_savedProgressOnLoad;
    m_doc.Flags().Clear(TDocFlag::Loading);
  }
  TLoadScope(const TLoadScope&) = delete;
  TLoadScope& operator=(const TLoadScope&) = delete;

  void ShowProgress(int64_t fileSize) {
    ProgressOnLoad = !BatchConversionRunning;
    if (!ProgressOnLoad) return;
    const std::string path = platform::Utf16ToUtf8(m_context.Options.fileName.u16string());
    m_progress.emplace(FormatOneArgument(kMsgLoadingDocument, path), static_cast<int32_t>(fileSize));
  }
  // Loads that end before their reader runs leave the setting as the file made it.
  void RestoreProgressSettingAtEnd() { m_restoreProgressSetting = true; }
  void Succeeded() { m_succeeded = true; }
  void DeleteCopy() {
    if (!m_context.CopyMade) return;
    platform::RemoveTreeNoFollow(m_context.CopyPath);
    m_context.CopyMade = false;
  }

 private:
  TDoc& m_doc;
  TDocLoadContext& m_context;
  bool m_savedProgressOnLoad;
  std::optional<TProgressDisplay> m_progress;
  bool m_restoreProgressSetting = false;
  bool m_succeeded = false;
};

TDocFileResult Failed(TDocFileError error, std::string message = {}) { return {error, std::move(message)}; }

std::string ShowOpeningError(const TDocOpeningOptions& options) {
  const std::string path = platform::Utf16ToUtf8(options.fileName.u16string());
  ShowErrorFmtW(kMsgErrorOpeningDocument, options.fileName.u16string());
  return FormatOneArgument(kMsgErrorOpeningDocument, path);
}

// Detection's answer. A file it can only take for plain text but whose bytes are no text (a
// damaged package, compound or protected file, any binary file) is refused with the opening
// error: shown as text it would be its raw bytes.
TDocFormat DetectReadableFormat(TDocLoadContext& context, std::string& refusal) {
  const TDocFormat format = DetectFileFormat(context);
  if (format != TDocFormat::PlainText || LooksLikePlainText(context)) return format;
  refusal = ShowOpeningError(context.Options);
  return TDocFormat::Unknown;
}

// The given format checked, or the format found; Unknown when it cannot be settled, with the
// message shown, if any, in refusal.
TDocFormat SettleFormat(TDocLoadContext& context, std::string& refusal) {
  const TDocOpeningOptions& options = context.Options;
  if (static_cast<int32_t>(options.format) > static_cast<int32_t>(TDocFormat::PlainText))
    return DetectReadableFormat(context, refusal);
  if (TestFileFormat(options.format, context)) return options.format;
  if (context.Doc.Flags().Test(TDocFlag::QuietAboutFormat)) return TDocFormat::Unknown;
  const std::string text = "File \"" + platform::Utf16ToUtf8(options.fileName.u16string()) +
                           "\" is not a valid file in format \"" + std::string(FormatName(options.format)) +
                           "\". Attempt to detect real format of the file?";
  if (ShowMessageBox(text, TMessageKind::Warning, kMbYes | kMbNo) != kResultYes) return TDocFormat::Unknown;
  return DetectReadableFormat(context, refusal);
}

// A file read only in part opens read-only, saying so (also to callers that want no questions,
// which have no other way to learn it), so that no save replaces the whole file with the part
// unasked. A memory block has no file to protect.
void TakePartialRead(TDocLoadContext& context) {
  if (context.File == nullptr) return;
  context.Doc.Flags().Set(TDocFlag::OpenedReadOnly);
  ShowMessageBox(kMsgDamagedDocument, TMessageKind::Warning, kMbOk);
}

// Readers of the other formats arrive with their own work; until then their loads fail.
bool RunFormatReader(TDocLoadContext& context, TDocFormat format) {
  switch (format) {
    case TDocFormat::Rtf:
    case TDocFormat::Protected:
      return ReadRtfFile(context);
    case TDocFormat::WordBinary:
      return ReadDocFile(context);
    case TDocFormat::Docx:
      return ReadDocxFile(context);
    case TDocFormat::PlainText:
      return ReadTextFile(context);
    case TDocFormat::Write:
      return ReadWriFile(context);
    case TDocFormat::Odt:
      return ReadOdtFile(context);
    case TDocFormat::Html:
      return ReadHtml(context);
    default:
      return false;
  }
}

// A safe copy names the file it stands for; only a safe copy the program itself keeps may
// decide which file Save overwrites, or a planted file could aim Save at any file.
bool IsProgramSafeCopy(const std::filesystem::path& path) {
  return IsInTempFolder(path) && LowerCaseExtension(path) == ".cvd";
}

void TakeFileNameAndHandle(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  const TDocOpeningOptions& options = context.Options;
  const bool restored = doc.Flags().Test(TDocFlag::RestoredFromSafeCopy);
  if (!restored) {
    doc.fileName = options.fileName;
  } else {
    doc.fileName = !context.OrigName.empty() && IsProgramSafeCopy(options.fileName)
                       ? std::filesystem::path(context.OrigName)
                       : MakeNewDocName(doc);
  }
  doc.fileSize = context.FileSize;
  const bool readOnly = doc.Flags().Test(TDocFlag::OpenedReadOnly);
  const bool onCopy = doc.Flags().Test(TDocFlag::WorkingOnCopy);
  if (readOnly || onCopy || IsRemovableDrive(context.OpenedPath)) doc.fileHandle.Close();
  if (onCopy) doc.fileSize = 0;
  if (!restored) return;
  doc.fileSize = 0;
  doc.safeCopyPath = options.fileName;
  doc.safeCopyHandle = std::move(doc.fileHandle);
  doc.Flags().Set(TDocFlag::SafeCopyIsRestoredFile);
  doc.SetModified(true);
  doc.History().savedMarker = kUnknownMarker;
  doc.History().safeCopyMarker = -1;
}

// The file's birth time where the file system keeps one, else its modification time, at the
// two-second precision of the stamps documents carry.
void TakeCreationTime(TDoc& doc, const std::filesystem::path& path) {
  const auto status = platform::QueryFileStatus(path);
  if (!status) return;
  const auto moment = status->created.value_or(status->modified);
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
  doc.creationTime = seconds - (seconds % 2 + 2) % 2;
}

// Page-spread settings are the document's, held by its first section.
void NormalizeSections(TDoc& doc) {
  const auto& sections = doc.Sections();
  if (sections.empty()) return;
  const TSection& first = *sections.front();
  for (TSection* section : sections) {
    TPageSettings& page = section->pageSettings;
    page.mirrorMargins = first.pageSettings.mirrorMargins;
    page.facingPages = first.pageSettings.facingPages;
    section->endnotes.placement = first.endnotes.placement;
    for (int32_t* margin : {&page.marginLeft, &page.marginRight, &page.marginTop, &page.marginBottom})
      *margin = std::max(*margin, 0);
  }
}

// An empty last paragraph that a reader opened after the last mark joins the one before it.
void DropEmptyLastParagraph(TDoc& doc) {
  const int32_t last = doc.StoryParCount(TStory::Main) - 1;
  if (last < 1 || doc.Par(last).CharCount() != 0) return;
  TPar& previous = doc.Par(last - 1);
  if (previous.GetLastChar() == kLastIsSectionBreak) return;
  std::unique_ptr<TPar> empty = doc.RemovePar(last);
  previous.EditContent().AppendMemory(empty->Content());
  previous.ContentChanged(0);
}

// Removes the token of the paragraph's last character.
void RemoveLastCharToken(TPar& par) {
  const int32_t offset = par.CharToOffset(par.CharCount() - 1);
  par.EditContent().Delete(offset, kTokenSize);
  par.ContentChanged(-1);
}

// The paragraphs the loaded content contributes, and the final paragraph mark.
int32_t SettleFinalMark(TDocLoadContext& context, TDocFormat format) {
  TDoc& doc = context.Doc;
  int32_t parCount = doc.StoryParCount(TStory::Main);
  TPar& last = doc.Par(parCount - 1);
  const char16_t lastChar = last.GetLastChar();
  const bool closed = lastChar == kLastIsParagraphMark || lastChar == kLastIsRowEnd ||
                      (lastChar == kLastIsCellEnd && doc.Flags().Test(TDocFlag::CellEndMayEndDocument));
  if (!closed) {
    if (doc.Flags().Test(TDocFlag::EndWithParagraphMark)) {
      if (lastChar == kLastIsSectionBreak) RemoveLastCharToken(last);
      last.AppendToken(ttSpecialChar, scParagraphMark);
      SetParProp(last.Format(), ppInTable, 0);
    } else if (lastChar != kLastIsSectionBreak) {
      --parCount;  // the open last paragraph joins the text it is inserted before
    }
  }
  const bool forPaste = (OpenModeFlags & kOpenForPaste) != 0 && (OpenModeFlags & kOpenTemplate) == 0;
  if (forPaste && static_cast<int32_t>(format) < static_cast<int32_t>(TDocFormat::PlainText) &&
      last.GetLastChar() == kLastIsParagraphMark) {
    RemoveLastCharToken(last);
    --parCount;
  }
  return parCount;
}

void AppendStories(TDocLoadContext& context) {
  static constexpr TStory kStories[] = {TStory::Footnotes, TStory::Endnotes, TStory::HeadersFooters};
  for (size_t i = 0; i < context.StoryPars.size(); ++i) {
    for (std::unique_ptr<TPar>& par : context.StoryPars[i]) context.Doc.InsertPar(context.Doc.ParCount(), std::move(par), kStories[i]);
    context.StoryPars[i].clear();
  }
}

TTextPos StoredCaret(const TDocLoadContext& context) {
  const TDoc& doc = context.Doc;
  if (!DocumentOptions().restoreStoredCaret && !doc.Flags().Test(TDocFlag::RestoreStoredCaret)) return {};
  TTextPos pos;
  const int32_t lastPar = std::max(doc.StoryParCount(TStory::Main) + doc.StoryParCount(TStory::Footnotes) +
                                       doc.StoryParCount(TStory::Endnotes) - 1,
                                   0);
  pos.paragraph = std::clamp(context.CaretPar, 0, lastPar);
  const int32_t count = doc.Par(pos.paragraph).CharCount();
  pos.character = context.CaretChar >= count ? count - 1 : context.CaretChar;
  pos.character = std::max(pos.character, 0);
  return pos;
}

// The zoom the file recorded, or the user's default zoom for documents shown in a window.
void ApplyZoom(TDoc& doc) {
  int32_t zoom = doc.fileSettings.zoom;
  int32_t mode = doc.fileSettings.zoomMode;
  const int32_t setting = DocumentOptions().defaultZoom;
  if (doc.Window() && setting > 0) {
    zoom = setting;
    mode = static_cast<int32_t>(TZoomMode::Fixed);
  } else if (doc.Window() && setting < 0) {
    mode = -setting;
  }
  if (zoom > 0) doc.View().SetZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
  doc.View().SetZoomMode(static_cast<TZoomMode>(std::clamp(mode, 0, static_cast<int32_t>(TZoomMode::TwoPages))));
}

void SetView(TDoc& doc, const TTextPos& caret) {
  doc.Layout().ClearPages(doc);
  if (!doc.Window()) {
    ApplyZoom(doc);
    doc.caret = caret;
    return;
  }
  if (doc.Flags().Test(TDocFlag::KeepView)) return;
  ApplyZoom(doc);
  const bool atStart = caret.paragraph == 0 && caret.character == 0;
  TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView, atStart);
  doc.Layout().SetCaretPos(doc, caret, 0);
}

// The repairs every loaded document goes through, in their order.
// A loaded document is kept for the whole session: its paragraphs give back the room their content
// grew into while the file was read.
void FitLoadedContent(TDoc& doc) {
  for (int32_t i = 0; i < doc.ParCount(); ++i) doc.Par(i).FitContent();
}

void RunFixups(TDocLoadContext& context, TDocFormat format) {
  ReadPictureBulletsBookmark(context);
  if (format == TDocFormat::WordBinary) ReadHiddenBookmarks(context);
  RenameClashingBookmarks(context);
  NormalizeLoadedStyles(context);
  const bool listsToMerge = format == TDocFormat::Rtf || format == TDocFormat::WordBinary || format == TDocFormat::Protected;
  if (listsToMerge && !context.ListsMerged && !context.Doc.AutoLists().empty()) MergeLoadedLists(context);
  ClearUnsetListIndents(context);
  ResolveLinksAfterLoad(context);
  ConvertNoteReferenceStyles(context);
  NormalizeShapeProps(context);
  if (context.Doc.Flags().Test(TDocFlag::NeedsTableRepair)) RepairTables(context);
  SizeReadDropCaps(context.Doc);
  // Labels exist only once lists are numbered: the window, the text output and every writer
  // show them from the start.
  RenumberLists(context.Doc);
}

}  // namespace

bool OpenDocumentFile(TDocLoadContext& context) {
  TDoc& doc = context.Doc;
  const std::filesystem::path& path = context.Options.fileName;
  for (;;) {
    try {
      // Asked for read-only, the file is never locked for writing, not even for a moment: others
      // reading it at the same time are not disturbed.
      const bool readOnly = (OpenModeFlags & kOpenReadOnly) != 0;
      doc.fileHandle = platform::TFileHandle::Open(path, readOnly ? platform::TFileAccess::Read : platform::TFileAccess::ReadWrite);
      if (readOnly) doc.Flags().Set(TDocFlag::OpenedReadOnly);
      context.OpenedPath = path;
      return true;
    } catch (const platform::EFileError& error) {
      if (error.Kind() == platform::TFileErrorKind::SharingViolation) {
        const bool ask = !doc.Flags().Test(TDocFlag::CopyLockedFilesWithoutAsking) && (OpenModeFlags & kOpenCopyLockedFiles) == 0;
        if (ask && ShowOptionalMessageFmtW(OptionalMessages[kOptMsgFileInUse].text, path.u16string(),
                                           TMessageKind::Confirmation, kOptMsgFileInUse) != kResultYes)
          return false;
        if (!CopyLockedFile(context)) return false;
        try {
          doc.fileHandle = platform::TFileHandle::Open(context.CopyPath, platform::TFileAccess::ReadWrite);
        } catch (const platform::EFileError&) {
          return false;
        }
        context.OpenedPath = context.CopyPath;
        doc.Flags().Set(TDocFlag::WorkingOnCopy);
        return true;
      }
      if (error.Kind() == platform::TFileErrorKind::AccessDenied) {
        try {
          doc.fileHandle = platform::TFileHandle::Open(path, platform::TFileAccess::Read);
          doc.Flags().Set(TDocFlag::OpenedReadOnly);
          context.OpenedPath = path;
          const auto status = platform::QueryFileStatus(path);
          auto& denied = AccessDeniedFiles();
          if ((!status || !status->readOnly) && std::find(denied.begin(), denied.end(), path) == denied.end())
            denied.push_back(path);
          return true;
        } catch (const platform::EFileError&) {
          // not even readable: offered Retry below
        }
      }
    }
    if (ShowMessageBoxFmtW(kMsgCannotOpenFile, path.u16string(), TMessageKind::Error, kMbRetry | kMbCancel) != kResultRetry)
      return false;
  }
}

TDocFileResult TDocumentLoader::Load(TDoc& doc, TDocOpeningOptions& options) {
  TDocLoadContext context(doc, options);
  TLoadScope scope(doc, context);
  const bool fromFile = options.source == TDocSource::File;
  if (!fromFile) {
    ProgressOnLoad = false;
    scope.RestoreProgressSettingAtEnd();
    StartInputWindow(context);
  } else {
    if (!OpenDocumentFile(context)) return Failed(TDocFileError::CannotOpen);
    context.File = &doc.fileHandle;
    try {
      context.FileSize = static_cast<int64_t>(doc.fileHandle.Size());
    } catch (const platform::EFileError&) {
      ShowErrorFmtW(kMsgErrorReadingFile, context.OpenedPath.u16string());
      return Failed(TDocFileError::CannotRead);
    }
    // Paragraph and character positions are 32-bit: a larger file cannot be held.
    if (context.FileSize > INT32_MAX) return Failed(TDocFileError::DamagedFile, ShowOpeningError(options));
    scope.ShowProgress(context.FileSize);
    try {
      StartInputWindow(context);
    } catch (const EFileMessage& error) {
      ShowError(error.what());
      return Failed(TDocFileError::CannotRead, error.what());
    }
    context.RawRead = false;
    std::string refusal;
    options.format = SettleFormat(context, refusal);
    if (options.format == TDocFormat::Unknown) return Failed(TDocFileError::DamagedFile, refusal);
    try {
      // A wrong password given up or a cancelled question ends the load without a message.
      if (options.format == TDocFormat::Protected && !StartProtectedInput(context)) return Failed(TDocFileError::Cancelled);
    } catch (const EFileMessage& error) {
      ShowError(error.what());
      return Failed(TDocFileError::CannotRead, error.what());
    }
  }
  doc.fileFormat = options.format;
  scope.RestoreProgressSettingAtEnd();

  const int64_t creationBefore = doc.creationTime;
  bool read = false;
  try {
    read = RunFormatReader(context, options.format);
  } catch (const EFileMessage& error) {
    ShowError(error.what());
    doc.Flags().Set(TDocFlag::ErrorAlreadyReported);
  }
  if (!read) {
    const bool reported = doc.Flags().Test(TDocFlag::ErrorAlreadyReported);
    doc.Flags().Clear(TDocFlag::ErrorAlreadyReported);
    if (!fromFile) return Failed(TDocFileError::DamagedFile);
    return Failed(TDocFileError::DamagedFile, reported ? std::string() : ShowOpeningError(options));
  }

  if (context.ReadPartially) TakePartialRead(context);
  if (fromFile) {
    TakeFileNameAndHandle(context);
    if (doc.creationTime == creationBefore) TakeCreationTime(doc, context.OpenedPath);
    scope.DeleteCopy();
  }
  NormalizeSections(doc);
  DropEmptyLastParagraph(doc);
  options.mainTextParEnds = SettleFinalMark(context, options.format);
  options.tableSelectionType = doc.fileSettings.tableSelectionKind;
  AppendStories(context);
  RunFixups(context, options.format);
  FitLoadedContent(doc);
  if (doc.Flags().Test(TDocFlag::RestoredFromSafeCopy) && context.OrigFormat != kNoOrigFormat)
    doc.fileFormat = static_cast<TDocFormat>(context.OrigFormat);
  SetView(doc, StoredCaret(context));
  scope.Succeeded();
  return {};
}

void InstallDocumentLoader() {
  static TDocumentLoader loader;
  SetDocumentFiles(&loader);
}
