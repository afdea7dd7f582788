/*
 * Decides which insertion commands may run and runs them. Ids are sorted by range or by single
 * value, and the enabling rule and the executor use the same tests. Commands for clips already in
 * the library, its options and the symbol window are handled before the target document is
 * checked, because they work without one. The rest either call an insertion routine with the
 * document, perform a field operation, or go through a file dialog whose chosen paths are inserted
 * one after another.
 */
#include "commands/InsertCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/FileList.h"
#include "commands/ClipCommands.h"
#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/DropCapInsertion.h"
#include "commands/FieldInsertion.h"
#include "commands/FileCommandHooks.h"
#include "commands/HorizontalLine.h"
#include "commands/ObjectDialogHooks.h"
#include "commands/ReferenceDialogHooks.h"
#include "commands/SmallDialogHooks.h"
#include "commands/SpecialCharacters.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "formats/SavingCommands.h"
#include "platform/OpenFileDialog.h"
#include "platform/UserPrompt.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCommandInsertPicture = 3600;
constexpr int32_t kCommandClipartGallery = 3605;
constexpr int32_t kCommandInsertFile = 3620;
constexpr int32_t kDetectFormat = 7;

// The range tests here and below rely on the ids of each group being consecutive; an id added
// outside its range would not be recognised.
bool IsSpecialCharacterId(int32_t id) { return id >= kCommandParagraphMark && id <= kCommandLastSpecialCharacter; }
bool IsSectionBreakId(int32_t id) { return id >= kCommandSectionBreakContinuous && id <= kCommandSectionBreakOddPage; }
bool IsDateId(int32_t id) {
  return id == kCommandInsertDateTime || id == kCommandInsertCurrentDate || id == kCommandInsertCurrentTime ||
         (id >= kCommandFirstDateFormat && id <= kCommandLastDateFormat);
}
// Breaks that cannot stand in headers, footers or notes.
bool IsBreakId(int32_t id) { return id == kCommandPageBreak || id == kCommandColumnBreak || IsSectionBreakId(id); }

bool IsNoteStory(TStory story) { return story == TStory::Footnotes || story == TStory::Endnotes; }

// With nothing selected the caret's paragraph decides. Otherwise the start and end of each range
// are tested, and one end in a note is enough.
bool SelectionInNotes(const TDoc& doc) {
  if (doc.Selection().IsEmpty()) return IsNoteStory(doc.StoryOfPar(doc.caret.paragraph));
  for (int32_t i = 0; i < doc.Selection().GetCount(); ++i) {
    const TTextRange& range = doc.Selection().GetRange(i);
    if (IsNoteStory(doc.StoryOfPar(range.start.paragraph))) return true;
    // A range's end may lie one past the last paragraph, for example 10 in a document with
    // paragraphs 0 to 9, so it is checked before its story is asked for.
    if (range.end.paragraph < doc.ParCount() && IsNoteStory(doc.StoryOfPar(range.end.paragraph))) return true;
  }
  return false;
}

// The commands whose dialog is only a prompt so far.
bool AsksUnbuiltDialog(int32_t id) {
  switch (id) {
    // While no field dialog is installed, the command depends on a prompt handler, which
    // IsInsertCommandEnabled checks for.
    case kCommandInsertField: return !ReferenceDialogs().field;
    default: return false;
  }
}

// The open dialog on the document types; each chosen file goes in at the selection in order,
// only the first when several ranges are selected.
void InsertFileDialog(TDoc& doc) {
  platform::TOpenFileRequest request = OpenDialogRequest(TFileDialogKind::OpenDocument);
  request.title = "Insert File";
  request.multiple = true;
  const auto choice = platform::AskOpenFileNames(request);
  if (!choice) return;
  // The file type is remembered only after a confirmed choice; cancelling leaves the earlier one
  // in place.
  RememberOpenDialogType(TFileDialogKind::OpenDocument, choice->typeIndex);
  for (const fs::path& path : choice->paths) {
    InsertFile(doc, path, kDetectFormat);
    if (doc.Selection().GetCount() > 1) break;
  }
}

TFileList* PictureFolders() { return FileCommandHooks().RecentList(TRecentList::PictureFolders); }

// A folder that is gone gives way to the folder pictures came from last.
fs::path PictureStartFolder(const std::u16string* folder) {
  std::error_code error;
  // The error code turns a failed folder check into false instead of an exception, so an
  // unreachable folder falls through to the history.
  if (folder && !folder->empty() && fs::is_directory(fs::path(*folder), error)) return fs::path(*folder);
  const TFileList* history = PictureFolders();
  // An absent or empty history gives an empty path, which leaves the request without a start
  // folder.
  return history && !history->Entries().empty() ? history->Entries().front() : fs::path();
}

}  // namespace

void InsertPictures(TDoc& doc, const std::u16string* folder) {
  platform::TOpenFileRequest request = OpenDialogRequest(TFileDialogKind::OpenPicture);
  request.start = PictureStartFolder(folder);
  request.multiple = true;
  const auto choice = platform::AskOpenFileNames(request);
  if (!choice) return;
  // As in InsertFileDialog, cancelling returns before anything is remembered. Unlike there, all
  // chosen files are inserted however many ranges are selected.
  RememberOpenDialogType(TFileDialogKind::OpenPicture, choice->typeIndex);
  for (const fs::path& path : choice->paths) (void)InsertFile(doc, path, kDetectFormat);
}

bool IsInsertCommand(int32_t id) {
  return IsSpecialCharacterId(id) || IsSectionBreakId(id) || IsDateId(id) || id == kCommandInsertPageNumber ||
         id == kCommandInsertPageCount || id == kCommandInsertHorizontalLine || id == kCommandInsertDropCap ||
         id == kCommandInsertPicture || id == kCommandClipartGallery || id == kCommandInsertFile ||
         id == kCommandInsertField || id == kCommandInsertSymbol || id == kCommandInsertClip || id == kCommandDeleteClip || id == kCommandEditClip ||
         id == kCommandRenameClip || id == kCommandCopyClip ||
         id == kCommandClipLibraryOptions;
}

// Tests run from the ones that need no document to the ones that do, and the first refusal
// supplies the reason. Ids that are not insertion commands are turned down without one.
bool IsInsertCommandEnabled(int32_t id) {
  if (!IsInsertCommand(id)) return false;
  if (id == kCommandClipLibraryOptions)
    return SmallDialogs().clipLibraryOptions != nullptr || RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandDeleteClip || id == kCommandEditClip || id == kCommandRenameClip || id == kCommandCopyClip)
    return ClipLibraryHooks().PanelShowsClips() || RefuseCommand(TWhyDisabled::NoClipChosen);
  if (id == kCommandInsertSymbol)
    return EditCommandHooks().HasWindow(TEditWindow::InsertSymbol) || RefuseCommand(TWhyDisabled::NotBuilt);
  // From here on a target document is required; the clip and symbol commands above have already
  // returned.
  TDoc* doc = CommandTargetDoc();
  if (!doc) return RefuseCommand(TWhyDisabled::None);
  // Page, column and section breaks are refused while a header or footer is edited, or when the
  // caret or selection touches a note.
  if (IsBreakId(id)) {
    if (IsEditingHeaderFooter(*doc)) return RefuseCommand(TWhyDisabled::HeaderFooterEdited);
    if (SelectionInNotes(*doc)) return RefuseCommand(TWhyDisabled::NotesSelected);
  }
  if (id == kCommandInsertClip && ClipLibraryHooks().ChosenClip().empty()) return RefuseCommand(TWhyDisabled::NoClipChosen);
  if (AsksUnbuiltDialog(id) && !platform::PromptHandlerInstalled()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandInsertDateTime && !HasDateTimeDialog()) return RefuseCommand(TWhyDisabled::NotBuilt);
  // The line can be inserted without the object dialogs when the option to skip its dialog is on.
  if (id == kCommandInsertHorizontalLine && !HorizontalLineOptions().withoutDialog && !ObjectDialogs())
    return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandInsertDropCap && !CanInsertDropCap(*doc)) return false;
  // Selected objects block every command that gets this far, since they leave no text position to
  // insert at.
  return !ObjectsSelected();
}

void ExecuteInsertCommand(int32_t id) {
  // May be null. The commands up to the symbol window do not use it, so the null check comes after
  // them.
  TDoc* doc = CommandTargetDoc();
  if (id == kCommandDeleteClip) return DeleteClip();
  if (id == kCommandEditClip) return EditClip();
  if (id == kCommandRenameClip) return RenameClip();
  if (id == kCommandCopyClip) return CopyClipToClipboard();
  if (id == kCommandClipLibraryOptions) return ShowClipLibraryOptions();
  if (id == kCommandInsertSymbol) return EditCommandHooks().ShowInsertSymbol();
  if (!doc) return;
  if (IsSpecialCharacterId(id)) return InsertSpecialCharacter(*doc, id);
  if (IsSectionBreakId(id)) return InsertSectionBreak(*doc, id);
  if (IsDateId(id)) return InsertDateTime(*doc, id);
  switch (id) {
    case kCommandInsertPageNumber:
      // Page number and page count differ only in the field type given to the same operation.
      PerformOperation(*doc, TOperationKind::InsertFieldOfType, TInsertFieldOfTypeArgs{.fieldType = kFieldTypePage, .arguments = {}});
      return;
    case kCommandInsertPageCount:
      PerformOperation(*doc, TOperationKind::InsertFieldOfType, TInsertFieldOfTypeArgs{.fieldType = kFieldTypeNumPages, .arguments = {}});
      return;
    case kCommandInsertHorizontalLine:
      return InsertHorizontalLine(*doc);
    case kCommandInsertDropCap:
      return InsertDropCap(*doc);
    case kCommandInsertPicture:
      // Runs the parameterised picture command; null means no folder was asked for, so the dialog
      // starts where pictures came from last.
      ExecuteVarCommand(kCommandInsertPictures, nullptr);
      return;
    case kCommandClipartGallery: {
      // The Vavi Dodezoz's pictures: the picture dialog opens in its "Images" folder.
      const std::filesystem::path images = SavingOptions().clipLibraryFolder / "Images";
      std::error_code error;
      // Creates the folder on first use. A failure is not reported here; PictureStartFolder falls
      // back to the history when the folder does not exist.
      std::filesystem::create_directories(images, error);
      const std::u16string folder = images.u16string();
      // The command gets a pointer to the local string, which stays alive until the call returns.
      ExecuteVarCommand(kCommandInsertPictures, &folder);
      return;
    }
    case kCommandInsertFile:
      return InsertFileDialog(*doc);
    case kCommandInsertField:
      return InsertFieldDialog(*doc);
    case kCommandInsertClip:
      return InsertClip(*doc);
    default:
      return;
  }
}
