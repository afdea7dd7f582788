/*
 * Decides whether an editing command may run, runs it and reports its check mark, all from the
 * command id. EditGroupOf sorts an id into a group: the enabler refuses ids that have none, and
 * RunCommand picks the executor by the same group, so both sides agree on what is served. Insert
 * and address ids branch off before that on both sides. EditCommandState holds what the commands
 * share, such as the flag that tells ExecuteEditCommand to align a joined table afterwards.
 * InstallEditCommands must run before the command ranges reach any of this.
 */
#include "commands/EditCommands.h"

#include <optional>
#include <string>

#include "base/FormatProps.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/AddressCommands.h"
#include "commands/BrowseCommands.h"
#include "commands/ClipboardCommands.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DeleteCommands.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditReasons.h"
#include "commands/FontCommands.h"
#include "commands/NavigationDialogs.h"
#include "commands/HeadingCollapseCommands.h"
#include "commands/InsertCommands.h"
#include "commands/LockedFragmentCommands.h"
#include "commands/PasteCommands.h"
#include "commands/ReferenceCommands.h"
#include "commands/SelectionCommands.h"
#include "commands/TextOperationCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/DocView.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/ops/Paste.h"
#include "document/ops/TypingMarks.h"
#include "document/ops/UndoHistory.h"
#include "formats/ClipLibrarySaving.h"
#include "formats/PictureSaving.h"
#include "formats/SavingCommands.h"

namespace {

// Drops the execution parameter and the check formats, because the functions behind it work from
// the id and program state alone.
class TEditCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsEditCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteEditCommand(id); }
  uint8_t GetCheckState(int32_t id, const TCheckFormats&) override { return GetEditCommandCheckState(id); }
};

class TEditVarCommandRange final : public TCommandRange {
 public:
  // The Go To id counts as served only while its window is installed; the other two need no such
  // test.
  bool Runs(int32_t id) const override {
    return id == kCmdConvertLayoutsWithData || id == kCommandInsertPictures || (id == kCmdGoToKind && GoToWindowInstalled());
  }
  void Execute(int32_t id, const void* parameter) override { ExecuteEditVarCommand(id, parameter); }
};

// Both ends belong to the range, and so do unnamed ids in between: 3647 lies in kCmdFindNext
// (3645) to kCmdFindActionLast (3649).
bool InRange(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

bool IsPasteId(int32_t id) { return id == kCmdPaste || InRange(id, kCmdPasteAsEnvironment, kCmdPasteAsCellContents); }

// The batch id 3682 is tested by itself because 3680, between it and the end of the range at 3679,
// is kCmdSaveSelectionAs and must not count as a find command.
bool IsFindId(int32_t id) {
  return id == kCmdFind || id == kCmdReplace || InRange(id, kCmdFindNext, kCmdFindActionLast) ||
         InRange(id, kCmdClearSearchHistory, kCmdEditSavedSearches) || id == kCmdBatchFindReplace;
}

// Spans 3720 to 3900, so undo and redo are run by the selection executor too.
bool IsSelectionId(int32_t id) { return InRange(id, kCmdToggleOverwrite, kCmdRedoAll); }

bool IsTextOperationId(int32_t id) { return InRange(id, kCmdJoinParagraphs, kCmdCenterWindow); }

bool IsBrowseId(int32_t id) { return InRange(id, kCmdBrowsePrevious, kCmdBrowseKindLast); }

bool IsLockId(int32_t id) { return InRange(id, kCmdLockSelection, kCmdReselectLockedFragment); }

bool IsInstanceId(int32_t id) { return InRange(id, kCmdHighlightInstances, kCmdHoverPreviews); }

bool IsCollapseId(int32_t id) { return InRange(id, kCmdCollapseHeading, kCmdExpandAll); }

// The executors of the range by the ids they serve; None for an id nothing runs yet.
enum class TEditGroup : uint8_t {
  None, MenuHead, Find, Clipboard, Browse, Instances, Delete, Paste, SaveSelection, SavePictures, Selection,
  TextOperation, Lock, Collapse, Reference,
};

// The first matching test wins, so the order counts where ranges overlap. An id that gets None
// here is refused by IsEditCommandEnabled and ignored by RunCommand.
TEditGroup EditGroupOf(int32_t id) {
  // 3370 lies inside the clipboard range 3340 to 3486, so it has to be picked out first. Its group
  // has no executor; it exists so that the menu entry is not refused as NotBuilt.
  if (id == kCmdPasteDropDown) return TEditGroup::MenuHead;  // the Paste Options submenu
  if (IsFindId(id)) return TEditGroup::Find;
  // The span from Copy to the plain-text switch also holds ids that paste. They are left out here
  // and reach the Paste test further down.
  if (InRange(id, kCmdCopy, kCmdZoridaVuroCollectsPlainText) && !IsPasteId(id) && id != kCmdPasteSpecial &&
      id != kCmdPasteFromZoridaVuro)
    return TEditGroup::Clipboard;
  if (IsBrowseId(id)) return TEditGroup::Browse;
  if (IsInstanceId(id)) return TEditGroup::Instances;
  if (InRange(id, kCmdDelete, kCmdDeleteToLineEnd)) return TEditGroup::Delete;
  if (IsPasteId(id) || id == kCmdPasteSpecial || id == kCmdPasteFromZoridaVuro ||
      InRange(id, kCmdDuplicateSelection, kCmdPasteAllFormatting))
    return TEditGroup::Paste;
  if (id == kCmdSaveSelectionAs || id == kCmdAddToClipLibrary) return TEditGroup::SaveSelection;
  if (id == kCmdSavePictureAs) return TEditGroup::SavePictures;
  if (IsSelectionId(id)) return TEditGroup::Selection;
  if (IsTextOperationId(id)) return TEditGroup::TextOperation;
  if (IsLockId(id)) return TEditGroup::Lock;
  if (IsCollapseId(id)) return TEditGroup::Collapse;
  if (IsReferenceCommand(id)) return TEditGroup::Reference;
  return TEditGroup::None;
}

// The window a command opens or fills through the hooks; none for the others.
std::optional<TEditWindow> WindowOfCommand(int32_t id) {
  // IsFindId accepts these two ids as well, so they must be tested before it; otherwise they would
  // depend on the find window instead of their own.
  if (id == kCmdEditSavedSearches) return TEditWindow::SavedSearchEditor;
  if (id == kCmdBatchFindReplace) return TEditWindow::BatchFindReplace;
  if (IsFindId(id)) return TEditWindow::FindReplace;
  switch (id) {
    case kCmdPasteSpecial: return TEditWindow::PasteSpecial;
    case kCmdConvertBetweenLayouts: return TEditWindow::KeyboardLayouts;
    case kCmdAppendToZoridaVuro:
    case kCmdCutToZoridaVuro:
    case kCmdZoridaVuroCollects:
    case kCmdZoridaVuroCollectsPlainText: return TEditWindow::ZoridaVuro;
    default: return std::nullopt;
  }
}

// Answers when there is no target document. Ids not named here get a plain false with no reason
// code, while emptying the Zorida Vuro depends only on its content.
bool EnabledWithoutDocument(int32_t id) {
  switch (id) {
    case kCmdPasteDropDown:
    case kCmdZoridaVuroCollects:
    case kCmdZoridaVuroCollectsPlainText:
    case kCmdBatchFindReplace:
    case kCmdSelectBrowseObject: return true;
    case kCmdEmptyZoridaVuro:
      return EditCommandHooks().ZoridaVuroHasContent() ? true : RefuseCommand(kWhyZoridaVuroEmpty);
  }
  return InRange(id, kCmdBrowseKindFirst, kCmdBrowseKindLast);
}

// Copy, Cut, Save selection: text selected beyond row ends, or floating objects.
bool HasCopyableSelection(TDoc& doc) {
  // Selected shapes are accepted before the text is looked at, so they pass even with no text
  // selection.
  if (!doc.selectedShapes.empty()) return true;
  if (!HasSelection(doc)) return RefuseCommand(kWhyNothingSelected);
  return SelectionOnlyRowEnds(doc) ? RefuseCommand(kWhyOnlyRowEnds) : true;
}

bool IsPasteEnabled(TDoc& doc, int32_t id) {
  if (SelectionOnlyRowEnds(doc)) return RefuseCommand(kWhyOnlyRowEnds);
  // Has to come before the manager's clipboard fields are read, so that both the data flag and the
  // table shape describe the present clipboard.
  RefreshClipboardCache();
  const TCommandManager& manager = CommandManager();
  if (!manager.clipboardHasPasteableData) return RefuseCommand(kWhyNothingToPaste);
  if (!InRange(id, kCmdPasteAsNewRows, kCmdPasteAsCellContents)) return true;
  // The table pastes need copied cells and a caret in a table, nothing selected.
  const uint8_t shape = manager.clipboardTableShape;
  if (shape == 255 || HasSelection(doc) || !IsTablePar(doc, doc.caret.paragraph)) return RefuseCommand(kWhyNothingToPaste);
  const bool wholeColumns = shape == static_cast<uint8_t>(TTableSelection::Columns) ||
                            shape == static_cast<uint8_t>(TTableSelection::Table);
  // New columns need copied cells that were whole columns or a whole table. The other table pastes
  // take any shape but 255.
  if (id == kCmdPasteAsNewColumns && !wholeColumns) return RefuseCommand(kWhyNothingToPaste);
  return true;
}

bool IsFindEnabled(int32_t id) {
  const TEditCommandHooks& hooks = EditCommandHooks();
  switch (id) {
    case kCmdClearSearchHistory: return hooks.HasSearchHistory();
    // Whole words cannot be combined with wildcards, so it is disabled while they are on;
    // GetEditCommandCheckState shows it unchecked in the same case.
    case kCmdFindWholeWords: return !hooks.IsFindOptionOn(TFindCheckBox::Wildcards);
    case kCmdSaveCurrentSearch: return hooks.CanSaveCurrentSearch();
    case kCmdEditSavedSearches: return hooks.HasSavedSearches();
    case kCmdFind:
    case kCmdReplace:
    case kCmdBatchFindReplace: return true;
  }
  // Reached by the find actions, the remaining options and the command that opens the dialog;
  // these are off while objects are selected.
  return !ObjectsSelected();
}

bool IsZoridaVuroEnabled(TDoc& doc, int32_t id) {
  const TEditCommandHooks& hooks = EditCommandHooks();
  // Compared by address: the Zorida Vuro is a document itself and can be the command target, and
  // then it must not be appended to, cut to or pasted from itself.
  const bool isZoridaVuro = &doc == hooks.ZoridaVuroDocument();
  switch (id) {
    case kCmdAppendToZoridaVuro:
    case kCmdCutToZoridaVuro:
      if (isZoridaVuro) return RefuseCommand(kWhyIsZoridaVuro);
      return HasCopyableSelection(doc);
    case kCmdEmptyZoridaVuro: return hooks.ZoridaVuroHasContent() ? true : RefuseCommand(kWhyZoridaVuroEmpty);
    case kCmdPasteFromZoridaVuro:
      if (isZoridaVuro) return RefuseCommand(kWhyIsZoridaVuro);
      if (!hooks.ZoridaVuroHasContent()) return RefuseCommand(kWhyZoridaVuroEmpty);
      if (SelectionOnlyRowEnds(doc)) return RefuseCommand(kWhyOnlyRowEnds);
      return !ObjectsSelected();
  }
  return true;
}

// Range tests come first and hand whole families to their own enablers; the switch then settles
// single ids. What is left over is enabled unless objects are selected.
bool IsEnabledWithDocument(TDoc& doc, int32_t id) {
  if (IsPasteId(id) || id == kCmdPasteSpecial) return IsPasteEnabled(doc, id);
  if (IsFindId(id)) return IsFindEnabled(id);
  if (InRange(id, kCmdAppendToZoridaVuro, kCmdPasteFromZoridaVuro)) return IsZoridaVuroEnabled(doc, id);
  // Centering the window and calculating skip the text operation test and fall through to the last
  // line, which only asks about selected objects.
  if (IsTextOperationId(id) && id != kCmdCenterWindow && id != kCmdCalculate) return IsTextOperationEnabled(doc, id);
  if (IsLockId(id)) return IsLockCommandEnabled(doc, id);
  if (IsCollapseId(id)) return IsCollapseCommandEnabled(doc, id);
  if (IsReferenceCommand(id)) return IsReferenceCommandEnabled(doc, id);
  switch (id) {
    // Delete stays enabled while objects are selected, whereas Backspace falls through to the last
    // line and is disabled then.
    case kCmdDelete:
    case kCmdSelectAll:
    case kCmdPasteDropDown:
    case kCmdZoridaVuroCollects:
    case kCmdZoridaVuroCollectsPlainText:
    case kCmdSelectBrowseObject: return true;
    case kCmdCopy:
    case kCmdCut:
    case kCmdSaveSelectionAs:
    case kCmdAddToClipLibrary: return HasCopyableSelection(doc);
    case kCmdDuplicateSelection:
      // Object selections are turned down first and without a reason code; the tests after it
      // concern selected text and each give their own reason.
      if (ObjectsSelected()) return false;
      if (!HasSelection(doc)) return RefuseCommand(kWhyNothingSelected);
      if (SelectionHasNoteEndMark(doc)) return RefuseCommand(kWhyNoteLastMark);
      return SelectionOnlyRowEnds(doc) ? RefuseCommand(kWhyOnlyRowEnds) : true;
    case kCmdCopyAllFormatting:
    case kCmdPasteAllFormatting:
      if (MouseTool().mode == TMouseMode::FormatBrush) return RefuseCommand(kWhyFormatBrushOn);
      // Only pasting needs an earlier copy, and either half is enough: a valid paragraph format or
      // a copied font format.
      if (id == kCmdPasteAllFormatting && !ParFormatClipboard().valid && !FontCommandState().fontFormatCopied)
        return RefuseCommand(kWhyNoFormatCopied);
      return !ObjectsSelected();
    case kCmdSavePictureAs: return CountSelectedPictures(doc, nullptr, nullptr, pkInline) > 0;
    case kCmdUndo:
    case kCmdUndoAll: return doc.History().CanUndo() ? true : RefuseCommand(kWhyNothingToUndo);
    case kCmdRedo:
    case kCmdRedoAll: return doc.History().CanRedo() ? true : RefuseCommand(kWhyNothingToRedo);
    case kCmdSelectPage:
      if (doc.View().IsDraft()) return RefuseCommand(kWhyNoPrintLayout);
      return !ObjectsSelected();
    // Draft view blocks these two only while browsing goes by page; every other browse kind still
    // works there.
    case kCmdBrowsePrevious:
    case kCmdBrowseNext: return !(doc.View().IsDraft() && CurrentBrowseKind() == TBrowseKind::Page);
  }
  if (IsBrowseId(id) || IsInstanceId(id)) return true;
  return !ObjectsSelected();
}

void RunFindCommand(int32_t id) {
  TEditCommandHooks& hooks = EditCommandHooks();
  switch (id) {
    case kCmdFind: hooks.ShowFindReplace(TFindPage::Find); break;
    case kCmdReplace: hooks.ShowFindReplace(TFindPage::Replace); break;
    case kCmdClearSearchHistory:
      hooks.ClearSearchHistory();
      ShellServices().InvalidateUserInterface();
      break;
    case kCmdFindWholeWords: hooks.FlipFindOption(TFindCheckBox::WholeWords); break;
    case kCmdFindExactMatch: hooks.FlipFindOption(TFindCheckBox::MatchCase); break;
    case kCmdFindWildcards: hooks.FlipFindOption(TFindCheckBox::Wildcards); break;
    case kCmdFindPanelInsteadOfDialog: hooks.SetFindPanelReplacesDialog(!hooks.FindPanelReplacesDialog()); break;
    case kCmdOpenFindDialog: {
      // The panel preference is switched off for this one call, so that the dialog opens even for
      // users who chose the panel, and is then put back as it was.
      const bool panel = hooks.FindPanelReplacesDialog();
      hooks.SetFindPanelReplacesDialog(false);
      hooks.ShowFindReplace(TFindPage::Current);
      hooks.SetFindPanelReplacesDialog(panel);
      break;
    }
    case kCmdSaveCurrentSearch: hooks.SaveCurrentSearch(); break;
    case kCmdEditSavedSearches: hooks.ShowSavedSearchesEditor(); break;
    case kCmdBatchFindReplace: hooks.ShowBatchFindReplace(); break;
    default:
      // The action is the distance from the first id: 3645 runs action 0 and 3649 runs action 4.
      // Other ids do nothing.
      if (InRange(id, kCmdFindNext, kCmdFindActionLast)) hooks.RunFindAction(id - kCmdFindNext);
      break;
  }
}

// Save selection and Add to Vavi Dodezoz remember how a table was selected for the file's name.
void SaveSelection(TDoc& doc, int32_t id) {
  // Stored before the save starts, since the file's name depends on it. It replaces the value left
  // by the last copy, with 255 for anything but a cell selection.
  EditCommandState().copiedTableSelection =
      IsTableCellSelection(doc, doc.Selection()) ? static_cast<uint8_t>(GetTableSelectionType(doc)) : 255;
  if (id == kCmdSaveSelectionAs) (void)SaveSelectionAs(doc);
  else (void)AddToClipLibrary(doc);
}

// Dispatches in two steps around the null check. Find, clipboard, browse and instance commands may
// run without a document, and the clipboard and browse executors must accept a null pointer; the
// groups after the check take a reference. A new group that needs a document belongs in the second
// switch.
void RunCommand(TDoc* doc, int32_t id) {
  const TEditGroup group = EditGroupOf(id);
  switch (group) {
    case TEditGroup::Find: return RunFindCommand(id);
    case TEditGroup::Clipboard: return ExecuteClipboardCommand(doc, id);
    case TEditGroup::Browse: return ExecuteBrowseCommand(doc, id);
    case TEditGroup::Instances: return ExecuteInstanceCommand(id);
    default: break;
  }
  if (!doc) return;
  switch (group) {
    case TEditGroup::Delete: return ExecuteDeleteCommand(*doc, id);
    case TEditGroup::Paste: return ExecutePasteCommand(*doc, id);
    case TEditGroup::SaveSelection: return SaveSelection(*doc, id);
    case TEditGroup::SavePictures: (void)SavePictures(*doc); return;
    case TEditGroup::Selection: return ExecuteSelectionCommand(*doc, id);
    case TEditGroup::TextOperation: return ExecuteTextOperationCommand(*doc, id);
    case TEditGroup::Lock: return ExecuteLockCommand(*doc, id);
    case TEditGroup::Collapse: return ExecuteCollapseCommand(*doc, id);
    case TEditGroup::Reference: return ExecuteReferenceCommand(*doc, id);
    default: return;
  }
}

// Typing into several selections survives undo and redo only; ExecuteEditCommand ends it before
// any other command.
bool KeepsMultiSelectionTyping(int32_t id) {
  return id == kCmdUndo || id == kCmdRedo || id == kCmdUndoAll || id == kCmdRedoAll;
}

}  // namespace

// One instance serves the whole program and is created on the first call. Callers get a reference,
// so their changes are seen everywhere.
TEditCommandState& EditCommandState() {
  static TEditCommandState state;
  return state;
}

// Tests run from the general to the particular: who owns the id, whether anything serves it,
// whether its window is installed, and only then the document. A missing window therefore reports
// NotBuilt whether or not a document is open.
bool IsEditCommandEnabled(int32_t id) {
  if (IsInsertCommand(id)) return IsInsertCommandEnabled(id);
  if (IsAddressCommand(id)) return IsAddressCommandEnabled(id);
  if (EditGroupOf(id) == TEditGroup::None) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (const std::optional<TEditWindow> window = WindowOfCommand(id); window && !EditCommandHooks().HasWindow(*window))
    return RefuseCommand(TWhyDisabled::NotBuilt);
  TDoc* doc = CommandTargetDoc();
  if (!doc) return EnabledWithoutDocument(id);
  return IsEnabledWithDocument(*doc, id);
}

void ExecuteEditCommand(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (doc && !KeepsMultiSelectionTyping(id)) EndMultiSelectionTyping(*doc);
  TEditCommandState& state = EditCommandState();
  // Cleared before the run so that a value left from earlier cannot trigger the alignment below,
  // and cleared again at the end because the flag is valid for one command only.
  state.tablesWereJoined = false;
  if (IsInsertCommand(id)) ExecuteInsertCommand(id);
  else if (IsAddressCommand(id)) ExecuteAddressCommand(id);
  else RunCommand(doc, id);
  // Done once after the whole command, when the caret is in its final place, because the alignment
  // finds the table through the caret.
  if (state.tablesWereJoined && doc) AlignJoinedTableAtCaret(*doc);
  state.tablesWereJoined = false;
}

uint8_t GetEditCommandCheckState(int32_t id) {
  const TEditCommandHooks& hooks = EditCommandHooks();
  switch (id) {
    case kCmdZoridaVuroCollects: return EditCommandState().zoridaVuroCollects ? 1 : 0;
    case kCmdZoridaVuroCollectsPlainText: return (EditOptions().flags & kEditFlagZoridaVuroPlainText) ? 1 : 0;
    case kCmdFindWholeWords:
      // The stored option may still be on while wildcards are active; the check mark is hidden
      // then, and returns when wildcards are switched off.
      return hooks.IsFindOptionOn(TFindCheckBox::WholeWords) && !hooks.IsFindOptionOn(TFindCheckBox::Wildcards) ? 1 : 0;
    case kCmdFindExactMatch: return hooks.IsFindOptionOn(TFindCheckBox::MatchCase) ? 1 : 0;
    case kCmdFindWildcards: return hooks.IsFindOptionOn(TFindCheckBox::Wildcards) ? 1 : 0;
    case kCmdFindPanelInsteadOfDialog: return hooks.FindPanelReplacesDialog() ? 1 : 0;
    // The mark tells that the document holds locked fragments anywhere, not that the selection is
    // locked.
    case kCmdLockSelection: {
      TDoc* doc = CommandTargetDoc();
      return doc && HasLockedFragments(*doc) ? 1 : 0;
    }
  }
  // The kinds follow the ids in order, so kind 3 checks id 4233 (4230 + 3) and no other in the
  // range.
  if (InRange(id, kCmdBrowseKindFirst, kCmdBrowseKindLast))
    return static_cast<int32_t>(CurrentBrowseKind()) == id - kCmdBrowseKindFirst ? 1 : 0;
  if (IsInstanceId(id)) return InstanceCommandCheckState(id);
  // Ids matched by nothing above end here, including those that have no check mark.
  return ReferenceCommandCheckState(id);
}

void ExecuteEditVarCommand(int32_t id, const void* parameter) {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return;
  // Ended before any of the three commands runs, as ExecuteEditCommand does for everything but
  // undo and redo.
  EndMultiSelectionTyping(*doc);
  switch (id) {
    case kCmdConvertLayoutsWithData:
      // Without conversion data there is nothing to convert, so a null parameter is skipped. The
      // picture command below passes null on to InsertPictures instead.
      if (parameter) ConvertBetweenKeyboardLayouts(*doc, *static_cast<const int32_t*>(parameter));
      break;
    case kCommandInsertPictures: InsertPictures(*doc, static_cast<const std::u16string*>(parameter)); break;
    case kCmdGoToKind:
      // Only the low byte is the kind: 0x0102 opens the window on kind 2. A null parameter opens
      // it with no kind chosen.
      ShowGoToWindow(*doc, parameter ? std::optional<uint8_t>(*static_cast<const int32_t*>(parameter) & 0xFF) : std::nullopt);
      break;
  }
}

void InstallEditCommands() {
  // Static, because the registry receives plain pointers and the ranges must outlive this call.
  static TEditCommandRange range;
  static TEditVarCommandRange varRange;
  SetCommandRange(TCommandRangeKind::Edit, &range);
  SetCommandRange(TCommandRangeKind::EditVar, &varRange);
}
