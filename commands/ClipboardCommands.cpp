/*
 * Runs the copy, cut and collecting commands and keeps the cached answer to whether the clipboard
 * can be pasted. ExecuteClipboardCommand picks the action; copying and cutting both go through
 * CopyToClipboard, which describes the selection, hands it to the writers and marks the cache as
 * stale. RefreshClipboardCache later reads the clipboard again because of that mark. Shared state
 * lives in the program's options, the edit command state and the count of copies in progress.
 */
#include "commands/ClipboardCommands.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "base/FormatProps.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/DeleteCommands.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/SelectionCopy.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "formats/ClipboardManager.h"

namespace {

constexpr int kCopyTimeoutMs = 10000;
constexpr int kSoundCopy = 2320;
constexpr int kSoundCut = 2360;
constexpr int kSoundAppendToZoridaVuro = 2380;
constexpr int kSoundCutToZoridaVuro = 2385;
constexpr int kSoundEmptyZoridaVuro = 2400;
// Bit of the "Autocorrect" "Flags": AutoCorrect as you type.
constexpr int32_t kAutocorrectAsYouType = 0x1;

// A count rather than a flag, so that the end of an inner copy scope does not hide an outer one
// still running.
int g_copiesInProgress = 0;

// Deletes what a cut took: whole cells through Delete Cells, else the selection.
void DeleteCutSelection(TDoc& doc) {
  if (IsTableCellSelection(doc, doc.Selection())) ExecuteCommand(kCmdDeleteCells);
  else DeleteSelection(doc, TDeleteKey::Yes);
}

void Cut(TDoc& doc) {
  // The text goes only once it is on the clipboard: a failed copy must not lose it.
  if (!CopyToClipboard(doc)) return;
  DeleteCutSelection(doc);
  // The sound depends on the selection being gone, so a deletion that leaves it in place is
  // silent.
  if (!HasSelection(doc)) ShellServices().FireEvent(kSoundCut);
}

void AppendToZoridaVuro(TDoc& doc) {
  TEditCommandHooks& hooks = EditCommandHooks();
  TDoc* clips = hooks.OpenZoridaVuro();
  if (!clips) return;
  const int32_t lastPar = clips->StoryLastPar(TStory::Main);
  // The caret goes before the last paragraph's mark: with 6 characters in the paragraph it stands
  // at 5. A count of 1 is the mark alone, and then no new paragraph is needed.
  MoveCaretTo(*clips, lastPar, clips->Par(lastPar).CharCount() - 1, -1, 0);
  // Appended text starts a paragraph of its own.
  const bool addedMark = clips->Par(lastPar).CharCount() > 1 && InsertUncorrectedParagraphMark(*clips, unPaste);
  // Taken after the mark was inserted and before the append. Only a different id afterwards proves
  // that the append recorded an operation; otherwise the last operation would still be the mark
  // itself, with nothing to chain to it.
  const uint32_t beforeAppend = clips->History().LastOperationId();
  if (hooks.AppendToZoridaVuro(doc) && addedMark && clips->History().LastOperationId() != beforeAppend)
    ChainLastOperation(*clips);
  ShellServices().FireEvent(kSoundAppendToZoridaVuro);
}

// The writers read how the copied selection lies in its table.
void NoteCopiedTableSelection(TDoc& doc) {
  // 255 stands for a selection that is not made of table cells.
  EditCommandState().copiedTableSelection =
      IsTableCellSelection(doc, doc.Selection()) ? static_cast<uint8_t>(GetTableSelectionType(doc)) : 255;
}

}  // namespace

bool ClipboardCopyInProgress() { return g_copiesInProgress > 0; }

TClipboardCopyScope::TClipboardCopyScope() { ++g_copiesInProgress; }

// The destructor also runs when a copy throws, so the count cannot stay raised.
TClipboardCopyScope::~TClipboardCopyScope() { --g_copiesInProgress; }

// Runs the ordinary paragraph mark command on the given document with AutoCorrect as you type
// switched off: flags of 0x5 become 0x4 for the command and 0x5 again after it. The answer is true
// when the document's history gained an operation.
bool InsertUncorrectedParagraphMark(TDoc& doc, uint8_t undoName) {
  int32_t& autocorrect = AutocorrectSectionOptions().flags;
  const int32_t savedAutocorrect = autocorrect;
  autocorrect &= ~kAutocorrectAsYouType;
  const uint32_t before = doc.History().LastOperationId();
  // ExecuteCommand takes no document, so the target is pushed for this one command and must be
  // popped after it.
  PushCommandTargetDoc(&doc);
  doc.nameOverride = undoName;
  ExecuteCommand(kCmdInsertParagraphMark);
  // 255 means no override; left in place, the name would also apply to later operations.
  doc.nameOverride = 255;
  PopCommandTargetDoc();
  autocorrect = savedAutocorrect;
  return doc.History().LastOperationId() != before;
}

bool CopyToClipboard(TDoc& doc, bool plainOnly) {
  // Must come before the writers run, because they read this state.
  NoteCopiedTableSelection(doc);
  TClipboardManager& clipboard = ClipboardManager();
  bool copied = false;
  // Any standard exception in here counts as a failed copy. The steps after the block run either
  // way: the clipboard is closed, the cache marked stale and the failure shown.
  try {
    const TClipboardCopyScope copying;
    if (clipboard.Open(kCopyTimeoutMs)) {
      TCopyRequest request;
      request.selection = DescribeSelection(doc);
      request.clipFmts = EditOptions().clipboardFormatsLeftOut;
      request.plainOnly = plainOnly;
      // Only a positive value that is really set is passed on; otherwise the request keeps its own
      // default language.
      const int32_t language = doc.typingAttrs[cpLanguage];
      if (language > 0 && language != kUnsetProp) request.language = static_cast<uint32_t>(language);
      // What one outer range cannot say (several ranges, columns out of wider rows) goes
      // through a holder that keeps only what is selected.
      std::unique_ptr<TDoc> holder;
      if (request.selection.severalRanges ||
          request.selection.tableSelectionType == static_cast<uint8_t>(TTableSelection::Columns)) {
        holder = CopySelectionToHolder(doc);
        // Throwing leads to the same error message as any other failed copy.
        if (!holder) throw std::runtime_error("The selection could not be copied.");
        // The range now refers to the holder, so the holder and not the source document must be
        // given to CopySelection.
        request.range = HolderContentRange(*holder);
      } else {
        request.range = doc.Selection().GetOuterRange();
      }
      (void)CopySelection(holder ? *holder : doc, request);
      copied = true;
    }
  } catch (const std::exception&) {
    copied = false;
  }
  clipboard.Close();
  // The clipboard holds something new: the paste test looks again.
  ProgramStateFlags |= kStateClipboardStale;
  // The copy sound is left out while collecting is switched on.
  if (copied && !EditCommandState().zoridaVuroCollects) ShellServices().FireEvent(kSoundCopy);
  if (!copied) ShowError(kMsgCopyFailed);
  ShellServices().InvalidateUserInterface();
  return copied;
}

// Commands that work on a document ignore a null one; emptying and the two switches do not need
// it.
void ExecuteClipboardCommand(TDoc* doc, int32_t id) {
  TEditCommandHooks& hooks = EditCommandHooks();
  switch (id) {
    case kCmdCopy:
      if (doc) (void)CopyToClipboard(*doc);
      break;
    case kCmdCut:
      if (doc) Cut(*doc);
      break;
    case kCmdAppendToZoridaVuro:
      if (doc) AppendToZoridaVuro(*doc);
      break;
    case kCmdCutToZoridaVuro:
      if (!doc) break;
      ExecuteCommand(kCmdAppendToZoridaVuro);
      DeleteCutSelection(*doc);
      if (!HasSelection(*doc)) ShellServices().FireEvent(kSoundCutToZoridaVuro);
      break;
    case kCmdEmptyZoridaVuro:
      // Without an existing collecting document there is nothing to empty, and no sound is played.
      if (!hooks.ZoridaVuroDocument()) break;
      hooks.ClearZoridaVuro();
      ShellServices().FireEvent(kSoundEmptyZoridaVuro);
      break;
    case kCmdZoridaVuroCollects:
      EditCommandState().zoridaVuroCollects = !EditCommandState().zoridaVuroCollects;
      ShellServices().InvalidateUserInterface();
      hooks.ZoridaVuroSwitchChanged();
      break;
    case kCmdZoridaVuroCollectsPlainText:
      // The exclusive or flips this one option and leaves the other flags alone.
      EditOptions().flags ^= kEditFlagZoridaVuroPlainText;
      ShellServices().InvalidateUserInterface();
      break;
  }
}

// Updates what the command manager knows about the clipboard, and skips the work while the last
// reading still holds.
void RefreshClipboardCache() {
  TClipboardManager& clipboard = ClipboardManager();
  // A dropped data object stands in for the clipboard only during its drop: read it every time,
  // and read the clipboard again after it.
  const bool dropped = clipboard.DataObjectAttached();
  if (!dropped && !(ProgramStateFlags & kStateClipboardStale)) return;
  // The timeout is 0 here, against ten seconds for a copy. On failure the stale mark is left as it
  // was, so a pending reading is tried again at the next call.
  if (!clipboard.Open(0)) {
    ShellServices().InvalidateUserInterface();
    return;
  }
  TCommandManager& manager = CommandManager();
  manager.clipboardHasPasteableData = clipboard.CanPaste();
  const uint16_t word = clipboard.GetOwnFormatValue();
  // The high byte carries the table shape, but only when the low flag says the data is cells: a
  // high byte of 0x03 gives 3. Without the flag the shape is 255.
  manager.clipboardTableShape = (word & kQelDataCells) ? static_cast<uint8_t>(word >> 8) : 255;
  clipboard.Close();
  if (dropped)
    ProgramStateFlags |= kStateClipboardStale;
  else
    ProgramStateFlags &= ~kStateClipboardStale;
}
