/*
 * Turns an operation kind and its argument record into one undoable change. A compile-time table
 * fixes each kind's undo name, view behaviour and record type, while the editing methods are
 * installed at run time. PerformOperation opens an operation, runs the method while its
 * sub-operations are recorded, and, if something was recorded and the document has a window,
 * refreshes and commits before the follow-ups run. The steps communicate through the document's
 * state flags, which a nested operation overwrites, so the order in which they are set, read and
 * cleared matters. RunOperationMethod runs the method alone.
 */
#include "document/ops/OperationDispatcher.h"

#include <array>
#include <cassert>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "document/model/DocShell.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/ProofingHooks.h"
#include "document/ops/Refresh.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/HookRegistry.h"

// PerformOperation raises it after resetting the window's ruler caches. It is one flag for the
// whole program, not one per document.
bool RulersNeedRepaint = false;

namespace {

// Finds a record's position in the variant at compile time by trying 0, 1, 2 and so on:
// TFormatParagraphsArgs is found at 2, after std::monostate and TChangePageSettingsArgs. The
// result is not the kind number, as TFormatTabsArgs serves kind 6 but sits at 5. A type that is
// not in the variant runs past its end and does not compile.
template <typename T, size_t I = 0>
constexpr size_t ArgIndex() {
  if constexpr (std::is_same_v<std::variant_alternative_t<I, TOperationArgs>, T>) return I;
  else return ArgIndex<T, I + 1>();
}

// AtUserPlace makes RunMethod raise EditAtUserPlace before the method starts.
enum class TEdit : uint8_t { Elsewhere, AtUserPlace };
// Kept makes the refresh after the operation run under the KeepView flag.
enum class TView : uint8_t { Follows, Kept };

// One row per kind, in the order of TOperationKind (checked below).
struct TKindEntry {
  TOperationKind kind;
  TUndoName nameIndex;
  TEdit edit;
  TView view;
  // The variant index of the record the kind takes, which ResolveArgs compares with what the
  // caller gave.
  size_t args;
};

// Equals the index of std::monostate, so a default-constructed argument already matches a kind
// that takes no record.
constexpr size_t kNone = 0;
constexpr TEdit E = TEdit::AtUserPlace;
constexpr TEdit _ = TEdit::Elsewhere;
constexpr TView Follows = TView::Follows;
constexpr TView Kept = TView::Kept;
using K = TOperationKind;

// The undo names here are starting values: OperationNameIndex refines four kinds by their
// arguments, and the document's nameOverride can replace any of them at commit. Three kinds keep
// the view: page settings, shrinking the page count and updating a style.
constexpr std::array<TKindEntry, kOperationKindCount> kKinds = {{
    {K::ChangePageSettings, unChangePageSettings, _, Kept, ArgIndex<TChangePageSettingsArgs>()},
    {K::FormatParagraphs, unFormatParagraph, _, Follows, ArgIndex<TFormatParagraphsArgs>()},
    {K::FormatCharacters, unFontFormat, _, Follows, ArgIndex<TFormatCharactersArgs>()},
    {K::StepFontProperty, unFontFormat, _, Follows, ArgIndex<TStepFontPropertyArgs>()},
    {K::ApplyFormatBrush, unFormatBrush, _, Follows, kNone},
    {K::ShrinkPageCount, unShrinkPageCount, _, Kept, kNone},
    {K::FormatTabs, unFormatTabs, _, Follows, ArgIndex<TFormatTabsArgs>()},
    {K::ResetToStyleFormat, unFormatParagraph, _, Follows, ArgIndex<TResetToStyleArgs>()},
    {K::StepParagraphs, unFormatParagraph, _, Follows, ArgIndex<TStepParagraphsArgs>()},
    {K::ApplyStyle, unApplyStyle, _, Follows, ArgIndex<TApplyStyleArgs>()},
    {K::FormatDocumentStyles, unApplyStyle, _, Follows, ArgIndex<TFormatDocumentStylesArgs>()},
    {K::UpdateStyle, unUpdateStyle, _, Kept, ArgIndex<TUpdateStyleArgs>()},
    {K::InsertFragmentAtCaret, unTextInput, E, Follows, ArgIndex<TInsertFragmentArgs>()},
    {K::InsertTextAtCaret, unTextInput, E, Follows, ArgIndex<TInsertTextArgs>()},
    {K::Paste, unPaste, E, Follows, ArgIndex<TPasteArgs>()},
    {K::PasteClips, unPaste, E, Follows, kNone},
    {K::DeleteRange, unDeleteText, E, Follows, ArgIndex<TDeleteRangeArgs>()},
    {K::TypeText, unTextInput, E, Follows, ArgIndex<TTypeTextArgs>()},
    {K::DragDropText, unPaste, E, Follows, ArgIndex<TDragDropArgs>()},
    {K::JoinParagraphs, unJoinParagraphs, E, Follows, ArgIndex<TParagraphSpanArgs>()},
    {K::SplitParagraphs, unSplitParagraphs, E, Follows, ArgIndex<TParagraphSpanArgs>()},
    {K::SortParagraphs, unSortParagraphs, _, Follows, ArgIndex<TSortParagraphsArgs>()},
    {K::MoveParagraphs, unMoveParagraphs, _, Follows, ArgIndex<TMoveParagraphsArgs>()},
    {K::ConvertText, unConvertKeyboardLayouts, _, Follows, ArgIndex<TConvertTextArgs>()},
    {K::SetDefaultLanguage, unChangeDefaultLanguage, _, Follows, ArgIndex<TLanguageArgs>()},
    {K::AutoCorrectTypedChar, unAutoCorrect, _, Follows, ArgIndex<TAutoCorrectCharArgs>()},
    {K::AutoCorrectRange, unAutoCorrect, _, Follows, ArgIndex<TAutoCorrectRangeArgs>()},
    {K::FormatSections, unFormatSections, _, Follows, ArgIndex<TFormatSectionsArgs>()},
    {K::InsertBookmark, unFormatBookmarks, _, Follows, ArgIndex<TBookmarkArgs>()},
    {K::RemoveBookmark, unFormatBookmarks, _, Follows, ArgIndex<TBookmarkArgs>()},
    {K::MarkIndexEntry, unIndex, _, Follows, ArgIndex<TIndexEntryArgs>()},
    {K::MarkAllIndexEntries, unIndex, _, Follows, ArgIndex<TMarkAllIndexEntriesArgs>()},
    {K::SetFieldCode, unOperation, _, Follows, ArgIndex<TFieldCodeArgs>()},
    {K::RemoveHyperlink, unFormatHyperlinks, _, Follows, kNone},
    {K::DeactivateHyperlinks, unDeactivateHyperlinks, _, Follows, kNone},
    {K::InsertHyperlink, unFormatHyperlinks, _, Follows, ArgIndex<THyperlinkArgs>()},
    {K::ShowHyperlinkAddresses, unFormatHyperlinks, _, Follows, kNone},
    {K::BuildTableOfContents, unTableOfContents, E, Follows, ArgIndex<TTableOfContentsArgs>()},
    {K::RemoveTableOfContents, unRemoveFields, _, Follows, kNone},
    {K::InsertEmptyField, unInsertField, E, Follows, ArgIndex<TFieldArgs>()},
    {K::InsertFieldOfType, unInsertField, E, Follows, ArgIndex<TInsertFieldOfTypeArgs>()},
    {K::UpdateFields, unUpdateFields, _, Follows, ArgIndex<TUpdateFieldsArgs>()},
    {K::RemoveFields, unRemoveFields, _, Follows, ArgIndex<TFieldListArgs>()},
    {K::ChangeSectionBreak, unChangeSectionBreak, _, Follows, ArgIndex<TSectionBreakArgs>()},
    {K::ToggleSameAsPrevious, unSameAsPrevious, _, Follows, kNone},
    {K::RemoveSectionBreak, unFormatSections, _, Follows, ArgIndex<TRemoveSectionBreakArgs>()},
    {K::InsertSymbol, unInsertSymbol, E, Follows, ArgIndex<TInsertSymbolArgs>()},
    {K::SetPageNumbers, unPageNumbers, _, Follows, ArgIndex<TPageNumbersArgs>()},
    {K::InsertEnvelope, unEnvelope, E, Follows, ArgIndex<TEnvelopeArgs>()},
    {K::SetHyphenationOptions, unHyphenation, _, Follows, ArgIndex<THyphenationArgs>()},
    {K::ChangeFieldProps, unUpdateFields, _, Follows, ArgIndex<TFieldPropsArgs>()},
    {K::ApplyList, unLists, _, Follows, ArgIndex<TListArgs>()},
    {K::RemoveListFromSelection, unLists, _, Follows, kNone},
    {K::RemoveListEverywhere, unLists, _, Follows, ArgIndex<TListArgs>()},
    {K::ApplyListCopy, unLists, _, Follows, ArgIndex<TListArgs>()},
    {K::ConvertListToText, unLists, _, Follows, ArgIndex<TListArgs>()},
    {K::ReducePictureColors, unFormatPicture, _, Follows, ArgIndex<TPictureColorsArgs>()},
    {K::StepListLevelFontSize, unLists, _, Follows, ArgIndex<TStepListFontSizeArgs>()},
    {K::ChangeListFormat, unLists, _, Follows, ArgIndex<TChangeListFormatArgs>()},
    {K::InsertNote, unNotes, E, Follows, ArgIndex<TInsertNoteArgs>()},
    {K::ConvertNotes, unNotes, _, Follows, ArgIndex<TConvertNotesArgs>()},
    {K::InsertTable, unFormatTable, E, Follows, ArgIndex<TInsertTableArgs>()},
    {K::NextCell, unFormatTable, _, Follows, kNone},
    {K::FormatRows, unFormatTable, _, Follows, ArgIndex<TFormatRowsArgs>()},
    {K::MergeCells, unFormatTable, E, Follows, kNone},
    {K::SplitCells, unFormatTable, E, Follows, kNone},
    {K::SplitTable, unFormatTable, E, Follows, kNone},
    {K::DeleteCells, unFormatTable, E, Follows, ArgIndex<TDeleteCellsArgs>()},
    {K::DistributeRowsEvenly, unFormatTable, _, Follows, kNone},
    {K::DistributeColumnsEvenly, unFormatTable, _, Follows, kNone},
    {K::InsertAtMarker, unFormatTable, E, Follows, kNone},
    {K::InsertRowsAbove, unFormatTable, E, Follows, kNone},
    {K::InsertRowsBelow, unFormatTable, E, Follows, kNone},
    {K::InsertColumnsLeft, unFormatTable, E, Follows, kNone},
    {K::InsertColumnsRight, unFormatTable, E, Follows, kNone},
    {K::InsertCells, unFormatTable, E, Follows, ArgIndex<TInsertCellsArgs>()},
    {K::AlignJoinedTable, unAutoCorrect, _, Follows, ArgIndex<TParagraphArgs>()},
    {K::TableToText, unFormatTable, E, Follows, kNone},
    {K::TextToTable, unFormatTable, E, Follows, ArgIndex<TTextToTableArgs>()},
    {K::ChangeDocProps, unDocumentProperties, _, Follows, ArgIndex<TDocPropsArgs>()},
    {K::BuildIndex, unIndex, _, Follows, ArgIndex<TBuildIndexArgs>()},
    {K::LockSelection, unLockSelection, _, Follows, ArgIndex<TLockSelectionArgs>()},
    {K::SetNoteSeparator, unFormatSections, _, Follows, ArgIndex<TNoteSeparatorArgs>()},
    {K::BeginMultiSelectionTyping, unOperation, _, Follows, kNone},
    {K::SetFastNavMarks, unOperation, _, Follows, ArgIndex<TFastNavArgs>()},
    {K::FormatShapes, unFormatPicture, _, Follows, ArgIndex<TFormatShapesArgs>()},
    {K::FormatDropCaps, unDropCaps, _, Follows, ArgIndex<TDropCapsArgs>()},
}};

// KindEntry indexes the table directly with the kind number, so a row out of place would give a
// kind another's name and record type. A forgotten last row is caught too: the array fills it with
// zeros, and kind 0 does not match its position.
constexpr bool RowsFollowKindOrder() {
  for (size_t k = 0; k < kKinds.size(); ++k)
    if (static_cast<size_t>(kKinds[k].kind) != k) return false;
  return true;
}
static_assert(RowsFollowKindOrder(), "the kind table has one row per operation kind, in the kinds' order");

// A function-local static is built on first use, so methods can be installed from other files'
// static initializers whatever order those run in.
std::array<TOperationMethods, kOperationKindCount>& Methods() {
  static std::array<TOperationMethods, kOperationKindCount> methods;
  return methods;
}

// Every operation kind runs the method the program installs; the wiring check names the kinds
// still without one.
const hooks::TRequiredHookRegistration kMethodsRegistration{[]() -> std::vector<std::string> {
  std::vector<std::string> missing;
  for (size_t k = 0; k < Methods().size(); ++k) {
    // Kinds are reported by number, so InsertNote without a method appears as
    // "TOperationMethods.kind59".
    if (!Methods()[k].method) missing.push_back("TOperationMethods.kind" + std::to_string(k));
  }
  return missing;
}};

// Gives null for a number outside the table; the callers test for that before they index the
// methods with the same number.
const TKindEntry* KindEntry(TOperationKind kind) {
  const auto k = static_cast<size_t>(kind);
  return k < kKinds.size() ? &kKinds[k] : nullptr;
}

// emplace needs an index known at compile time, while the wanted one is known only at run time.
// The fold therefore compares it with each position and emplaces at the one that matches: index 2
// yields a default TFormatParagraphsArgs, index 0 leaves std::monostate.
template <size_t... I>
TOperationArgs DefaultArgs(size_t index, std::index_sequence<I...>) {
  TOperationArgs args;
  ((I == index ? (args.emplace<I>(), 0) : 0), ...);
  return args;
}

// The kind's record: the given one, or its defaults when none was given.
TOperationArgs ResolveArgs(const TKindEntry& entry, const TOperationArgs& args) {
  // For a kind without a record this accepts only the empty variant, so handing such a kind any
  // record ends in the exception below.
  if (args.index() == entry.args) return args;
  if (args.index() != 0) throw std::invalid_argument("operation arguments of another kind");
  return DefaultArgs(entry.args, std::make_index_sequence<std::variant_size_v<TOperationArgs>>());
}

// State flags a kind holds for the duration of its method.
TDocFlag DurationFlag(TOperationKind kind) {
  switch (kind) {
    case TOperationKind::Paste: return TDocFlag::Pasting;
    case TOperationKind::PasteClips: return TDocFlag::NoOvertype;
    case TOperationKind::DeleteRange: return TDocFlag::Deleting;
    default: return TDocFlag::Constructing;  // none
  }
}

// Runs the installed method under the flags its kind calls for. The guards restore their flags
// when the method returns or throws, but EditAtUserPlace has no guard and stays raised until
// PerformOperation clears it after the recording.
bool RunMethod(TDoc& doc, TOperationKind kind, const TKindEntry& entry, const TOperationArgs& args) {
  const TOperationMethod& method = Methods()[static_cast<size_t>(kind)].method;
  TDocStateFlags& flags = doc.Flags();
  if (entry.edit == TEdit::AtUserPlace) flags.Set(TDocFlag::EditAtUserPlace);
  const TDocFlag duration = DurationFlag(kind);
  std::optional<TFlagGuard> during;
  // Constructing stands for "no flag" in DurationFlag's result, so it must not be raised here.
  if (duration != TDocFlag::Constructing) during.emplace(flags, duration);
  // Keyboard-layout conversions run apart from the other operations.
  std::optional<TFlagGuard> apart;
  if (kind == TOperationKind::ConvertText) apart.emplace(flags, TDocFlag::OperationRunning, false);
  return method(doc, args);
}

// Called from the committed branch only, so a format command that recorded nothing does not
// restart the spell check.
void AfterCommit(TDoc& doc, TOperationKind kind) {
  if (kind == TOperationKind::FormatCharacters || kind == TOperationKind::SetDefaultLanguage)
    Proofing().RestartSpellcheck(doc);
}

// Runs whether or not something was committed, after the operation's own flags are down, so a case
// may safely start another operation.
void AfterEnd(TDoc& doc, TOperationKind kind, bool succeeded, bool committed) {
  TDocStateFlags& flags = doc.Flags();
  switch (kind) {
    case TOperationKind::FormatCharacters:
    case TOperationKind::StepFontProperty:
    case TOperationKind::ResetToStyleFormat:
      // When nothing was recorded the refresh has not run, so a change of the typing attributes
      // alone has to update the caret and the user interface here.
      if (!flags.Test(TDocFlag::TypingAttributesChanged)) break;
      if (TDocWindow* window = doc.Window()) window->UpdateCaret();
      ShellServices().InvalidateUserInterface();
      break;
    case TOperationKind::ShrinkPageCount:
      // This goes by the method's own result, not by whether anything was recorded.
      if (succeeded) break;
      if (TDocWindow* window = doc.Window()) window->RepaintAll();
      ShowInfo("Cannot shrink page count.");
      break;
    case TOperationKind::Paste:
    case TOperationKind::DragDropText:
      if (!flags.Test(TDocFlag::KeepStatusMessage)) DocShell().ClearStatusMessage();
      break;
    // Evens out the rows as a second operation and chains it to the split, so that one undo takes
    // back both. The committed argument is the split's own outcome; if the split recorded nothing,
    // there is no entry to chain to.
    case TOperationKind::SplitCells:
      doc.nameOverride = unFormatTable;
      PerformOperation(doc, TOperationKind::DistributeRowsEvenly);
      if (committed) ChainLastOperation(doc);
      break;
    default:
      break;
  }
}

}  // namespace

// Hands back the methods installed before, so a caller can restore them or call them from its own.
// A kind outside the table throws instead of writing past the array.
TOperationMethods SetOperationMethods(TOperationKind kind, TOperationMethods methods) {
  if (!KindEntry(kind)) throw std::out_of_range("operation kind");
  return std::exchange(Methods()[static_cast<size_t>(kind)], std::move(methods));
}

// Refines the table's name where the arguments say more than the kind does. get_if yields null for
// an empty variant or another record, so such calls fall back to the table's name.
uint8_t OperationNameIndex(TOperationKind kind, const TOperationArgs& args) {
  const TKindEntry* entry = KindEntry(kind);
  if (!entry) return unOperation;
  switch (kind) {
    case TOperationKind::ResetToStyleFormat:
      if (const auto* a = std::get_if<TResetToStyleArgs>(&args); a && a->characters == 1) return unFontFormat;
      break;
    case TOperationKind::StepParagraphs:
      // Action 6 or 7 gives the list name, while action 5 falls through to the paragraph-format
      // name.
      if (const auto* a = std::get_if<TStepParagraphsArgs>(&args); a && (a->action == 6 || a->action == 7)) return unLists;
      break;
    case TOperationKind::FormatDocumentStyles:
      if (const auto* a = std::get_if<TFormatDocumentStylesArgs>(&args); a && a->editedStyleCount > 0)
        return unFormatDocumentStyles;
      break;
    case TOperationKind::ConvertText:
      // Conversion 0 gives unConvertKeyboardLayouts itself and conversion 3 the third name after
      // it; above 5 the sum would leave the conversion names, so the table's name is kept.
      if (const auto* a = std::get_if<TConvertTextArgs>(&args); a && a->conversion <= 5)
        return static_cast<uint8_t>(unConvertKeyboardLayouts + a->conversion);
      break;
    default:
      break;
  }
  return entry->nameIndex;
}

// The result 0 means either that the kind takes no record or that the number is outside the table.
size_t OperationArgsIndex(TOperationKind kind) {
  const TKindEntry* entry = KindEntry(kind);
  return entry ? entry->args : 0;
}

// Opens no operation and does no refresh, commit or follow-up; those stay with the caller. An
// unknown kind or one without a method returns false before the arguments are looked at, while a
// record of another kind throws.
bool RunOperationMethod(TDoc& doc, TOperationKind kind, const TOperationArgs& args) {
  const TKindEntry* entry = KindEntry(kind);
  if (!entry || !Methods()[static_cast<size_t>(kind)].method) return false;
  return RunMethod(doc, kind, *entry, ResolveArgs(*entry, args));
}

// Ties the operation just performed to the one before it. If the last one recorded nothing, the
// newest history entry is still the first of the pair, and marking that would tie it to an
// unrelated earlier change; the flag is then set on behalf of the first one instead.
void ChainLastOperation(TDoc& doc) {
  TDocStateFlags& flags = doc.Flags();
  if (!flags.Test(TDocFlag::LastOperationCommitted)) {
    flags.Set(TDocFlag::LastOperationCommitted);  // the first one did commit
    return;
  }
  TUndoHistory& history = doc.History();
  if (history.Count() > 0) history.At(history.Count() - 1).flags |= ofChained;
}

// Returns whether sub-operations were recorded, not what the method returned; the method's result
// goes to the follow-ups and AfterEnd. A kind outside the table runs no method and so records
// nothing.
bool PerformOperation(TDoc& doc, TOperationKind kind, const TOperationArgs& givenArgs) {
  const TKindEntry* entry = KindEntry(kind);
  if (entry && !Methods()[static_cast<size_t>(kind)].method) {
    // Reporting success here would tell the caller that a change was made.
    assert(false && "PerformOperation of a kind whose editing method was never installed");
    return false;
  }
  // Resolved before any flag is touched, so a mismatched record throws while the document is still
  // as it was.
  const TOperationArgs args = entry ? ResolveArgs(*entry, givenArgs) : TOperationArgs{};
  TDocStateFlags& flags = doc.Flags();
  TUndoHistory& history = doc.History();
  TDocWindow* window = doc.Window();

  doc.BeginGuardedChange();
  flags.Set(TDocFlag::PerformingOperation);
  flags.Set(TDocFlag::OperationRunning);
  // Lowered so that it cannot carry over the result of an earlier operation; it is set again from
  // the sub-operation count below.
  flags.Clear(TDocFlag::LastOperationCommitted);
  flags.Clear(TDocFlag::RecreateCaret);
  if (!flags.Test(TDocFlag::KeepOperationNotice)) flags.Clear(TDocFlag::OperationNotice);
  if (!DocShell().CopyInProgress()) DocShell().ForgetQuickJumpReturn();

  // A TOperation notes the selection and caret when it is constructed, so this has to come before
  // the method moves them. The name is provisional until the kind's own is set.
  std::unique_ptr<TOperation> op = history.BeginOperation(unOperation);
  bool succeeded = true;
  {
    // A method that throws leaves the document noted as being changed.
    TRecordingScope recording(history);
    if (entry) {
      op->nameIndex = OperationNameIndex(kind, args);
      succeeded = RunMethod(doc, kind, *entry, args);
    }
  }
  flags.Clear(TDocFlag::EditAtUserPlace);
  if (flags.Test(TDocFlag::RebuildRulers) && window) {
    window->ResetRulerCaches();
    RulersNeedRepaint = true;
  }
  // The count of sub-operations decides, so a method that returns false after recording something
  // is still committed and can be undone.
  flags.Set(TDocFlag::LastOperationCommitted, op->Count() > 0);
  if (flags.Test(TDocFlag::LastOperationCommitted) && window) {
    // Taken before the refresh, while the field results are still the ones the recorded positions
    // belong to.
    op->SaveFieldResultsAfter();
    {
      std::optional<TFlagGuard> keepView;
      if (entry && entry->view == TView::Kept) keepView.emplace(flags, TDocFlag::KeepView);
      RefreshAfterOperation(doc);
    }
    // 255 means no override. The value is reset once used, so it names a single operation, and it
    // is read after the refresh so that the method or the refresh can still set it.
    if (doc.nameOverride != 255) {
      op->nameIndex = doc.nameOverride;
      doc.nameOverride = 255;
    }
    // Ownership passes to the history here, so op must not be used afterwards.
    history.CommitOperation(std::move(op));
    flags.Clear(TDocFlag::TypingLanguageChosen);
    AfterCommit(doc, kind);
    if (entry)
      if (const TOperationFollowUp& followUp = Methods()[static_cast<size_t>(kind)].afterCommit) followUp(doc, args, succeeded);
    // The follow-up may have performed operations of its own, which rewrite this flag; setting it
    // again reports this operation's outcome.
    flags.Set(TDocFlag::LastOperationCommitted);
  } else {
    // Windowless documents keep the change without a history.
    op.reset();
  }
  doc.EndGuardedChange();
  // These come down before AfterEnd and the last follow-up, since an operation started there sets
  // and clears the same flags itself.
  flags.Clear(TDocFlag::PerformingOperation);
  flags.Clear(TDocFlag::RebuildRulers);
  flags.Clear(TDocFlag::OperationRunning);
  // Read into a local now because a nested operation, such as the row distribution after
  // SplitCells, overwrites the flag.
  const bool committed = flags.Test(TDocFlag::LastOperationCommitted);
  AfterEnd(doc, kind, succeeded, committed);
  // Unlike afterCommit, this follow-up also runs when nothing was recorded.
  if (entry)
    if (const TOperationFollowUp& followUp = Methods()[static_cast<size_t>(kind)].afterEnd) followUp(doc, args, succeeded);
  // Checked last, so a request raised by the method, the refresh or a follow-up is still served.
  if (flags.Test(TDocFlag::RecreateCaret) && window && window->CaretNeedsUpdate()) window->UpdateCaret();
  return committed;
}
