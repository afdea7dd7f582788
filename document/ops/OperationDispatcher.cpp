#include "document/ops/OperationDispatcher.h"

#include <array>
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

bool RulersNeedRepaint = false;

namespace {

template <typename T, size_t I = 0>
constexpr size_t ArgIndex() {
  if constexpr (std::is_same_v<std::variant_alternative_t<I, TOperationArgs>, T>) return I;
  else return ArgIndex<T, I + 1>();
}

enum class TEdit : uint8_t { Elsewhere, AtUserPlace };
enum class TView : uint8_t { Follows, Kept };

struct TKindEntry {
  uint8_t nameIndex;
  TEdit edit;
  TView view;
  size_t args;
};

constexpr size_t kNone = 0;
constexpr TEdit E = TEdit::AtUserPlace;
constexpr TEdit _ = TEdit::Elsewhere;

constexpr std::array<TKindEntry, kOperationKindCount> kKinds = {{
    {unChangePageSettings, _, TView::Kept, ArgIndex<TChangePageSettingsArgs>()},  // 0
    {unFormatParagraph, _, TView::Follows, ArgIndex<TFormatParagraphsArgs>()},
    {unFontFormat, _, TView::Follows, ArgIndex<TFormatCharactersArgs>()},
    {unFontFormat, _, TView::Follows, ArgIndex<TStepFontPropertyArgs>()},
    {unFormatBrush, _, TView::Follows, kNone},
    {unShrinkPageCount, _, TView::Kept, kNone},  // 5
    {unFormatTabs, _, TView::Follows, ArgIndex<TFormatTabsArgs>()},
    {unFormatParagraph, _, TView::Follows, ArgIndex<TResetToStyleArgs>()},
    {unFormatParagraph, _, TView::Follows, ArgIndex<TStepParagraphsArgs>()},
    {unApplyStyle, _, TView::Follows, ArgIndex<TApplyStyleArgs>()},
    {unApplyStyle, _, TView::Follows, ArgIndex<TFormatDocumentStylesArgs>()},  // 10
    {unUpdateStyle, _, TView::Kept, ArgIndex<TUpdateStyleArgs>()},
    {unTextInput, E, TView::Follows, ArgIndex<TInsertFragmentArgs>()},
    {unTextInput, E, TView::Follows, ArgIndex<TInsertTextArgs>()},
    {unPaste, E, TView::Follows, ArgIndex<TPasteArgs>()},
    {unPaste, E, TView::Follows, kNone},  // 15
    {unDeleteText, E, TView::Follows, ArgIndex<TDeleteRangeArgs>()},
    {unTextInput, E, TView::Follows, ArgIndex<TTypeTextArgs>()},
    {unPaste, E, TView::Follows, ArgIndex<TDragDropArgs>()},
    {unJoinParagraphs, E, TView::Follows, ArgIndex<TParagraphSpanArgs>()},
    {unSplitParagraphs, E, TView::Follows, ArgIndex<TParagraphSpanArgs>()},  // 20
    {unSortParagraphs, _, TView::Follows, ArgIndex<TSortParagraphsArgs>()},
    {unMoveParagraphs, _, TView::Follows, ArgIndex<TMoveParagraphsArgs>()},
    {unConvertKeyboardLayouts, _, TView::Follows, ArgIndex<TConvertTextArgs>()},
    {39, _, TView::Follows, ArgIndex<TLanguageArgs>()},
    {unAutoCorrect, _, TView::Follows, ArgIndex<TAutoCorrectCharArgs>()},  // 25
    {unAutoCorrect, _, TView::Follows, ArgIndex<TAutoCorrectRangeArgs>()},
    {unFormatSections, _, TView::Follows, ArgIndex<TFormatSectionsArgs>()},
    {unFormatBookmarks, _, TView::Follows, ArgIndex<TBookmarkArgs>()},
    {unFormatBookmarks, _, TView::Follows, ArgIndex<TBookmarkArgs>()},
    {unIndex, _, TView::Follows, ArgIndex<TIndexEntryArgs>()},  // 30
    {unIndex, _, TView::Follows, ArgIndex<TMarkAllIndexEntriesArgs>()},
    {unOperation, _, TView::Follows, ArgIndex<TFieldCodeArgs>()},
    {unFormatHyperlinks, _, TView::Follows, kNone},
    {unDeactivateHyperlinks, _, TView::Follows, kNone},
    {unFormatHyperlinks, _, TView::Follows, ArgIndex<THyperlinkArgs>()},  // 35
    {unFormatHyperlinks, _, TView::Follows, kNone},
    {unTableOfContents, E, TView::Follows, ArgIndex<TTableOfContentsArgs>()},
    {unRemoveFields, _, TView::Follows, kNone},
    {unInsertField, E, TView::Follows, ArgIndex<TFieldArgs>()},
    {unInsertField, E, TView::Follows, ArgIndex<TInsertFieldOfTypeArgs>()},  // 40
    {unUpdateFields, _, TView::Follows, ArgIndex<TUpdateFieldsArgs>()},
    {unRemoveFields, _, TView::Follows, ArgIndex<TFieldListArgs>()},
    {unChangeSectionBreak, _, TView::Follows, ArgIndex<TSectionBreakArgs>()},
    {unSameAsPrevious, _, TView::Follows, kNone},
    {unFormatSections, _, TView::Follows, ArgIndex<TRemoveSectionBreakArgs>()},  // 45
    {unInsertSymbol, E, TView::Follows, ArgIndex<TInsertSymbolArgs>()},
    {unPageNumbers, _, TView::Follows, ArgIndex<TPageNumbersArgs>()},
    {unEnvelope, E, TView::Follows, ArgIndex<TEnvelopeArgs>()},
    {unHyphenation, _, TView::Follows, ArgIndex<THyphenationArgs>()},
    {unUpdateFields, _, TView::Follows, ArgIndex<TFieldPropsArgs>()},  // 50
    {unLists, _, TView::Follows, ArgIndex<TListArgs>()},
    {unLists, _, TView::Follows, kNone},
    {unLists, _, TView::Follows, ArgIndex<TListArgs>()},
    {unLists, _, TView::Follows, ArgIndex<TListArgs>()},
    {unLists, _, TView::Follows, ArgIndex<TListArgs>()},  // 55
    {35, _, TView::Follows, ArgIndex<TPictureColorsArgs>()},
    {unLists, _, TView::Follows, ArgIndex<TStepListFontSizeArgs>()},
    {unLists, _, TView::Follows, ArgIndex<TChangeListFormatArgs>()},
    {unNotes, E, TView::Follows, ArgIndex<TInsertNoteArgs>()},
    {unNotes, _, TView::Follows, ArgIndex<TConvertNotesArgs>()},  // 60
    {unFormatTable, E, TView::Follows, ArgIndex<TInsertTableArgs>()},
    {unFormatTable, _, TView::Follows, kNone},
    {unFormatTable, _, TView::Follows, ArgIndex<TFormatRowsArgs>()},
    {unFormatTable, E, TView::Follows, kNone},
    {unFormatTable, E, TView::Follows, kNone},  // 65
    {unFormatTable, E, TView::Follows, kNone},
    {unFormatTable, E, TView::Follows, ArgIndex<TDeleteCellsArgs>()},
    {unFormatTable, _, TView::Follows, kNone},
    {unFormatTable, _, TView::Follows, kNone},
    {unFormatTable, E, TView::Follows, kNone},  // 70
    {unFormatTable, E, TView::Follows, kNone},
    {unFormatTable, E, TView::Follows, kNone},
    {unFormatTable, E, TView::Follows, kNone},
    {unFormatTable, E, TView::Follows, kNone},
    {unFormatTable, E, TView::Follows, ArgIndex<TInsertCellsArgs>()},  // 75
    {unAutoCorrect, _, TView::Follows, ArgIndex<TParagraphArgs>()},
    {unFormatTable, E, TView::Follows, kNone},
    {unFormatTable, E, TView::Follows, ArgIndex<TTextToTableArgs>()},
    {unDocumentProperties, _, TView::Follows, ArgIndex<TDocPropsArgs>()},
    {unIndex, _, TView::Follows, ArgIndex<TBuildIndexArgs>()},  // 80
    {unLockSelection, _, TView::Follows, ArgIndex<TLockSelectionArgs>()},
    {unFormatSections, _, TView::Follows, ArgIndex<TNoteSeparatorArgs>()},
    {unOperation, _, TView::Follows, kNone},
    {unOperation, _, TView::Follows, ArgIndex<TFastNavArgs>()},
    {35, _, TView::Follows, ArgIndex<TFormatShapesArgs>()},  // 85
    {unDropCaps, _, TView::Follows, ArgIndex<TDropCapsArgs>()},
}};

std::array<TOperationMethods, kOperationKindCount>& Methods() {
  static std::array<TOperationMethods, kOperationKindCount> methods;
  return methods;
}

const TKindEntry* KindEntry(TOperationKind kind) {
  const auto k = static_cast<size_t>(kind);
  return k < kKinds.size() ? &kKinds[k] : nullptr;
}

template <size_t... I>
TOperationArgs DefaultArgs(size_t index, std::index_sequence<I...>) {
  TOperationArgs args;
  ((I == index ? (args.emplace<I>(), 0) : 0), ...);
  return args;
}

// The kind's record: the given one, or its defaults when none was given.
TOperationArgs ResolveArgs(const TKindEntry& entry, const TOperationArgs& args) {
  if (args.index() == entry.args) return args;
  if (args.index() != 0) throw std::invalid_argument("operation arguments of another kind");
  return DefaultArgs(entry.args, std::make_index_sequence<std::variant_size_v<TOperationArgs>>());
}

// State flags a kind holds for the duration of its method.
TDocFlag DurationFlag(TOperationKind kind) {
  switch (kind) {
    case TOperationKind::Paste: return TDocFlag::Pasting;
    case TOperationKind::PasteClips: return TDocFlag::PastingClips;
    case TOperationKind::DeleteRange: return TDocFlag::Deleting;
    default: return TDocFlag::Constructing;  // none
  }
}

bool RunMethod(TDoc& doc, TOperationKind kind, const TKindEntry& entry, const TOperationArgs& args) {
  const TOperationMethod& method = Methods()[static_cast<size_t>(kind)].method;
  if (!method) return true;
  TDocStateFlags& flags = doc.Flags();
  if (entry.edit == TEdit::AtUserPlace) flags.Set(TDocFlag::EditAtUserPlace);
  const TDocFlag duration = DurationFlag(kind);
  std::optional<TFlagGuard> during;
  if (duration != TDocFlag::Constructing) during.emplace(flags, duration);
  // Keyboard-layout conversions run apart from the other operations.
  std::optional<TFlagGuard> apart;
  if (kind == TOperationKind::ConvertText) apart.emplace(flags, TDocFlag::OperationRunning, false);
  return method(doc, args);
}

void AfterCommit(TDoc& doc, TOperationKind kind) {
  if (kind == TOperationKind::FormatCharacters || kind == TOperationKind::SetDefaultLanguage)
    Proofing().RestartSpellcheck(doc);
}

void AfterEnd(TDoc& doc, TOperationKind kind, bool succeeded, bool committed) {
  TDocStateFlags& flags = doc.Flags();
  switch (kind) {
    case TOperationKind::FormatCharacters:
    case TOperationKind::StepFontProperty:
    case TOperationKind::ResetToStyleFormat:
      if (!flags.Test(TDocFlag::TypingAttributesChanged)) break;
      if (TDocWindow* window = doc.Window()) window->UpdateCaret();
      ShellServices().InvalidateUserInterface();
      break;
    case TOperationKind::ShrinkPageCount:
      if (succeeded) break;
      if (TDocWindow* window = doc.Window()) window->RepaintAll();
      ShowInfo("Cannot shrink page count.");
      break;
    case TOperationKind::Paste:
    case TOperationKind::DragDropText:
      if (!flags.Test(TDocFlag::KeepStatusMessage)) DocShell().ClearStatusMessage();
      break;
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

void SetOperationMethods(TOperationKind kind, TOperationMethods methods) {
  if (!KindEntry(kind)) throw std::out_of_range("operation kind");
  Methods()[static_cast<size_t>(kind)] = std::move(methods);
}

uint8_t OperationNameIndex(TOperationKind kind, const TOperationArgs& args) {
  const TKindEntry* entry = KindEntry(kind);
  if (!entry) return unOperation;
  switch (kind) {
    case TOperationKind::ResetToStyleFormat:
      if (const auto* a = std::get_if<TResetToStyleArgs>(&args); a && a->characters == 1) return unFontFormat;
      break;
    case TOperationKind::StepParagraphs:
      if (const auto* a = std::get_if<TStepParagraphsArgs>(&args); a && (a->action == 6 || a->action == 7)) return unLists;
      break;
    case TOperationKind::FormatDocumentStyles:
      if (const auto* a = std::get_if<TFormatDocumentStylesArgs>(&args); a && a->editedStyleCount > 0)
        return unFormatDocumentStyles;
      break;
    case TOperationKind::ConvertText:
      if (const auto* a = std::get_if<TConvertTextArgs>(&args); a && a->conversion <= 5)
        return static_cast<uint8_t>(unConvertKeyboardLayouts + a->conversion);
      break;
    default:
      break;
  }
  return entry->nameIndex;
}

size_t OperationArgsIndex(TOperationKind kind) {
  const TKindEntry* entry = KindEntry(kind);
  return entry ? entry->args : 0;
}

bool RunOperationMethod(TDoc& doc, TOperationKind kind, const TOperationArgs& args) {
  const TKindEntry* entry = KindEntry(kind);
  if (!entry || !Methods()[static_cast<size_t>(kind)].method) return false;
  return RunMethod(doc, kind, *entry, ResolveArgs(*entry, args));
}

void ChainLastOperation(TDoc& doc) {
  TDocStateFlags& flags = doc.Flags();
  if (!flags.Test(TDocFlag::LastOperationCommitted)) {
    flags.Set(TDocFlag::LastOperationCommitted);  // the first one did commit
    return;
  }
  TUndoHistory& history = doc.History();
  if (history.Count() > 0) history.At(history.Count() - 1).flags |= ofChained;
}

bool PerformOperation(TDoc& doc, TOperationKind kind, const TOperationArgs& givenArgs) {
  const TKindEntry* entry = KindEntry(kind);
  const TOperationArgs args = entry ? ResolveArgs(*entry, givenArgs) : TOperationArgs{};
  TDocStateFlags& flags = doc.Flags();
  TUndoHistory& history = doc.History();
  TDocWindow* window = doc.Window();

  doc.BeginGuardedChange();
  flags.Set(TDocFlag::PerformingOperation);
  flags.Set(TDocFlag::OperationRunning);
  flags.Clear(TDocFlag::LastOperationCommitted);
  flags.Clear(TDocFlag::RecreateCaret);
  if (!flags.Test(TDocFlag::KeepOperationNotice)) flags.Clear(TDocFlag::OperationNotice);
  if (!DocShell().CopyInProgress()) DocShell().ForgetQuickJumpReturn();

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
  flags.Set(TDocFlag::LastOperationCommitted, op->Count() > 0);
  if (flags.Test(TDocFlag::LastOperationCommitted) && window) {
    {
      std::optional<TFlagGuard> keepView;
      if (entry && entry->view == TView::Kept) keepView.emplace(flags, TDocFlag::KeepView);
      RefreshAfterOperation(doc);
    }
    if (doc.nameOverride != 255) {
      op->nameIndex = doc.nameOverride;
      doc.nameOverride = 255;
    }
    history.CommitOperation(std::move(op));
    flags.Clear(TDocFlag::TypingLanguageChosen);
    AfterCommit(doc, kind);
    if (entry)
      if (const TOperationFollowUp& followUp = Methods()[static_cast<size_t>(kind)].afterCommit) followUp(doc, args, succeeded);
    flags.Set(TDocFlag::LastOperationCommitted);
  } else {
    // Windowless documents keep the change without a history.
    op.reset();
  }
  doc.EndGuardedChange();
  flags.Clear(TDocFlag::PerformingOperation);
  flags.Clear(TDocFlag::RebuildRulers);
  flags.Clear(TDocFlag::OperationRunning);
  const bool committed = flags.Test(TDocFlag::LastOperationCommitted);
  AfterEnd(doc, kind, succeeded, committed);
  if (entry)
    if (const TOperationFollowUp& followUp = Methods()[static_cast<size_t>(kind)].afterEnd) followUp(doc, args, succeeded);
  if (flags.Test(TDocFlag::RecreateCaret) && window && window->CaretNeedsUpdate()) window->UpdateCaret();
  return committed;
}
