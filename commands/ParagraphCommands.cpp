/*
 * Carries out the paragraph, style and list command ids on the document that CommandTargetDoc
 * returns. A format command goes to FillRecord, which writes its attributes into run.next, and
 * then to ApplyRecord, which either stores that record in the Format Brush or performs one
 * FormatParagraphs operation on the selection. Ids that FillRecord turns down go on to
 * RunOtherCommand. Throughout, kUnsetProp marks an attribute that is mixed in a merged record, or
 * one to be left alone in a record that is applied. The command manager comes in through the
 * static range object that InstallParagraphCommands registers.
 */
#include "commands/ParagraphCommands.h"

#include <algorithm>
#include <array>

#include "base/FormatRecords.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/FindFormatCommands.h"
#include "commands/FormatCommands.h"
#include "commands/ListCommands.h"
#include "commands/MouseModes.h"
#include "commands/ParagraphDialogHooks.h"
#include "commands/StyleCommands.h"
#include "commands/StyleDialogHooks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TypingMarks.h"

namespace {

constexpr int32_t kSoundAlignLeft = 4000;  // plus the alignment
constexpr int32_t kIndentStep = 360;
constexpr int32_t kFirstLineIndent = 720;
constexpr int32_t kParagraphSpacing = 240;
// In this mode line spacing counts in 240ths of a line: 240 is single, 360 one and a half, 480
// double.
constexpr int32_t kLineSpacingMultiple = 1;

// The ids that need the Format Brush off.
constexpr std::array<int32_t, 23> kNotWithBrush = {9020, 9040, 9100, 9120, 9140, 9160, 9170, 9235,
                                                   9240, 9243, 9246, 9250, 9251, 9255, 9256, 9260,
                                                   9280, 9300, 9310, 9315, 9320, 9321, 9322};

// Ids that open a paragraph dialog: they need the dialogs installed.
bool OpensDialog(int32_t id) {
  return id == kCommandParagraphDialog || id == kCommandTabs || id == kCommandBordersAndShading;
}

// The borders dialog uses this number for an unset border set where format records use kUnsetProp.
// FillRecord translates in both directions.
constexpr int32_t kUnsetBorderSetIndex = 0x8000;

// Ids that may run with floating objects selected, and ids that may run on a row-end mark.
bool MayHaveObjects(int32_t id) {
  return id == 9330 || id == 9334 || id == 9335 || id == 9601 || id == 9610 || id == 9620 || id == 9625;
}
bool MayBeOnRowEnd(int32_t id) { return id == 9600 || id == 9625; }

bool Contains(const auto& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Checked before enabling and again before executing. FillRecord relies on it: it uses
// ParagraphDialogs() without a null test of its own. An empty isEnabled hook counts as the sign
// that the style pages are not installed.
bool IsUnbuilt(int32_t id) {
  return (IsFindFormatCommand(id) && !FindFormatCommandAvailable(id)) || (OpensDialog(id) && !ParagraphDialogs()) ||
         (id == kCommandStyleDialog && !StyleListDialogInstalled()) ||
         (IsStylePageCommand(id) && !StylePageCommands().isEnabled);
}

// The format a command starts from and the record it fills.
struct TParagraphCommandRun {
  TDoc& doc;
  bool brush = false;
  TParFormat current = AllUnsetParFormat();  // the selection's merged record, or the brush's
  TParFormat next = AllUnsetParFormat();      // only what the command sets
};

// Mixed turns on; the brush cycles on, off and unset; else the low bit flips.
int32_t ToggledFlag(int32_t current, bool brush) {
  // Has to come first, because kUnsetProp is not a flag value and flipping its low bit would
  // produce a meaningless number.
  if (current == kUnsetProp) return 1;
  // Gives the brush its third state: repeated clicks go from unset to 1, to 0 and back to unset,
  // where the brush leaves the attribute alone.
  if (brush && current == 0) return kUnsetProp;
  return current ^ 1;
}

void SetAlignment(TParagraphCommandRun& run, int32_t alignment) {
  // Choosing the alignment the brush already holds takes it out of the brush. With 1 captured, the
  // centre command (9081 - 9080 = 1) sets kUnsetProp. Outside the brush the alignment is set as
  // given.
  const bool clearInBrush = run.brush && GetParProp(run.current, ppAlignment) == alignment;
  SetParProp(run.next, ppAlignment, clearInBrush ? kUnsetProp : alignment);
  ShellServices().FireEvent(kSoundAlignLeft + alignment);
}

void SetLineSpacing(TParagraphCommandRun& run, int32_t spacing) {
  const bool clearInBrush = run.brush && GetParProp(run.current, ppLineSpacing) == spacing;
  SetParProp(run.next, ppLineSpacing, clearInBrush ? kUnsetProp : spacing);
  // The mode is set and cleared together with the spacing, because the number has a meaning only
  // in its mode.
  SetParProp(run.next, ppLineSpacingMode, clearInBrush ? kUnsetProp : kLineSpacingMultiple);
}

// Only exactly 240 goes back to 0. Any other value, such as 120, becomes 240 first.
int32_t ToggledSpacing(int32_t current) { return current == kParagraphSpacing ? 0 : kParagraphSpacing; }

// The paragraph attribute each flag command toggles.
int FlagAttribute(int32_t id) {
  // Indexed by the distance from kCommandKeepWithNext, so the order must follow the ids 9270 to
  // 9274: 9273 gives index 3, ppWidowControl. There is no range check, so call it with those five
  // ids only.
  constexpr std::array<int, 5> attributes = {ppKeepWithNext, ppKeepLinesTogether, ppPageBreakBefore, ppWidowControl,
                                             ppNoSpaceBetweenSameStyle};
  return attributes[static_cast<size_t>(id - kCommandKeepWithNext)];
}

// Sends a relative step instead of a value from the merged record, so a selection with mixed
// indents or spacing needs no common starting value. Callers pass step 0 for the actions that
// carry their direction in their name.
void StepParagraphs(TDoc& doc, TParagraphStep action, int32_t step) {
  const TFragmentPtr fragment = SelectionCopy(doc);
  TStepParagraphsArgs args;
  // The arguments borrow this pointer, so the fragment must stay alive until PerformOperation
  // returns.
  args.fragments = fragment.get();
  args.action = static_cast<uint8_t>(action);
  args.step = step;
  PerformOperation(doc, TOperationKind::StepParagraphs, args);
}

// The brush takes the record as its captured paragraph format; otherwise what differs from the
// selection is applied to it.
void ApplyRecord(TParagraphCommandRun& run) {
  // In this branch the document is not touched and no operation is performed. The paragraph
  // clipboard and the brush get the same record, so that both hold one captured format, and
  // marking it valid also lets Paste Paragraph Format use it.
  if (run.brush) {
    TParFormatClipboard& captured = ParFormatClipboard();
    captured.format = run.next;
    captured.valid = true;
    FormatBrush().par = run.next;
    SettleFormatBrushStyle();
    RefreshFormatBrushDisplay();
    return;
  }
  // Must run before the empty test. Centring a selection that is centred throughout leaves nothing
  // in the record, and the command then ends without performing an operation.
  RemoveEqualParProps(run.next, run.current);
  if (IsParPropsEmpty(run.next)) return;
  const TFragmentPtr fragment = SelectionCopy(run.doc);
  TFormatParagraphsArgs args;
  args.fragments = fragment.get();
  args.format = &run.next;
  PerformOperation(run.doc, TOperationKind::FormatParagraphs, args);
}

// Runs a command that fills the new record; false for the others.
bool FillRecord(int32_t id, TParagraphCommandRun& run) {
  const TParFormat& current = run.current;
  switch (id) {
    case kCommandPasteParagraphFormat:
      // Takes the whole copied record. ApplyRecord then strips the attributes the selection
      // already has.
      run.next = ParFormatClipboard().format;
      return true;
    case kCommandAlignLeft:
    case kCommandAlignCenter:
    case kCommandAlignRight:
    case kCommandAlignJustify:
      // The four ids are consecutive, so their distance from 9080 is the alignment value: 9082
      // gives 2.
      SetAlignment(run, id - kCommandAlignLeft);
      return true;
    case kCommandFirstLineIndent:
      // A negative first indent, which is a hanging one, counts as off just like 0, so both become
      // 720. A positive indent of any size goes to 0.
      SetParProp(run.next, ppFirstIndent, GetParProp(current, ppFirstIndent) <= 0 ? kFirstLineIndent : 0);
      return true;
    case kCommandSingleSpacing: SetLineSpacing(run, 240); return true;
    case kCommandOneAndHalfSpacing: SetLineSpacing(run, 360); return true;
    case kCommandDoubleSpacing: SetLineSpacing(run, 480); return true;
    case kCommandSpaceBefore:
      SetParProp(run.next, ppSpaceBefore, ToggledSpacing(GetParProp(current, ppSpaceBefore)));
      return true;
    case kCommandSpaceAfter:
      SetParProp(run.next, ppSpaceAfter, ToggledSpacing(GetParProp(current, ppSpaceAfter)));
      return true;
    case kCommandSpaceBeforeAndAfter: {
      // Both spacings are cleared only when both are 240. With 240 before and 0 after, both are
      // set to 240, so the command first makes them equal.
      const bool both = GetParProp(current, ppSpaceBefore) == kParagraphSpacing &&
                        GetParProp(current, ppSpaceAfter) == kParagraphSpacing;
      SetParProp(run.next, ppSpaceBefore, both ? 0 : kParagraphSpacing);
      SetParProp(run.next, ppSpaceAfter, both ? 0 : kParagraphSpacing);
      return true;
    }
    case kCommandKeepWithNext:
    case kCommandKeepLinesTogether:
    case kCommandPageBreakBefore:
    case kCommandWidowControl:
    case kCommandNoSpaceSameStyle: {
      const int attribute = FlagAttribute(id);
      SetParProp(run.next, attribute, ToggledFlag(GetParProp(current, attribute), run.brush));
      return true;
    }
    case kCommandParagraphDialog: {
      // The dialog starts from the merged record, so mixed attributes reach it as unset.
      run.next = current;
      // A selection with headings keeps its outline level fixed in the dialog. The brush has it
      // fixed in any case and may also leave attributes unset.
      const bool heading = !run.brush && SelectionHasHeadings(run.doc);
      const uint8_t options = run.brush ? kParagraphDialogUnsetAllowed | kParagraphDialogFixedOutline
                              : heading ? kParagraphDialogFixedOutline
                                        : 0;
      return ParagraphDialogs()->ShowParagraphDialog(run.next, options,
                                                     run.brush ? kParagraphDialogBrushHelp : kParagraphDialogHelp);
    }
    case kCommandBordersAndShading: {
      const int32_t set = GetParProp(current, ppBorderSet);
      int32_t index = set == kUnsetProp ? kUnsetBorderSetIndex : set;
      // The casts between signed and unsigned keep the bits, so a shading the dialog does not
      // change comes back the same, the unset value included.
      auto shading = static_cast<uint32_t>(GetParProp(current, ppShading));
      const uint8_t options = run.brush ? kParagraphDialogUnsetAllowed : 0;
      // False here means the dialog was cancelled and run.next must not be applied. The caller
      // keeps this id from being tried as another command.
      if (!ParagraphDialogs()->ShowBordersDialog(index, shading, options)) return false;
      SetParProp(run.next, ppBorderSet, index == kUnsetBorderSetIndex ? kUnsetProp : index);
      SetParProp(run.next, ppShading, static_cast<int32_t>(shading));
      return true;
    }
    default: return false;
  }
}

// The commands that run an operation of their own or another command.
void RunOtherCommand(int32_t id, TDoc& doc, const TParFormat& current) {
  switch (id) {
    case kCommandCopyParagraphFormat:
      SetParFormatClipboard(current, {});
      RefreshFormatBrushDisplay();
      return;
    case kCommandOpenStyleBox: EditCommandHooks().ActivateToolbarCommand(kCommandApplyStyleByName); return;
    case kCommandSpacingMenu: EditCommandHooks().ActivateToolbarCommand(kCommandSpacingMenu); return;
    // Increase and decrease share one action and differ only in the sign of the step, 360 or -360.
    case kCommandIncreaseLeftIndent: return StepParagraphs(doc, TParagraphStep::LeftIndent, kIndentStep);
    case kCommandDecreaseLeftIndent: return StepParagraphs(doc, TParagraphStep::LeftIndent, -kIndentStep);
    case kCommandIncreaseFirstLineOutdent:
      return StepParagraphs(doc, TParagraphStep::LeftIndentKeepFirstLine, kIndentStep);
    case kCommandDecreaseFirstLineOutdent:
      return StepParagraphs(doc, TParagraphStep::LeftIndentKeepFirstLine, -kIndentStep);
    case kCommandDecreaseSpaceBefore: return StepParagraphs(doc, TParagraphStep::SpaceBeforeDown, 0);
    case kCommandIncreaseSpaceBefore: return StepParagraphs(doc, TParagraphStep::SpaceBeforeUp, 0);
    case kCommandDecreaseSpaceAfter: return StepParagraphs(doc, TParagraphStep::SpaceAfterDown, 0);
    case kCommandIncreaseSpaceAfter: return StepParagraphs(doc, TParagraphStep::SpaceAfterUp, 0);
    case kCommandResetParagraphFormat: {
      const TFragmentPtr fragment = SelectionCopy(doc);
      TResetToStyleArgs args;
      args.fragments = fragment.get();
      // The field is named characters but carries the reset target, here the paragraph formatting.
      args.characters = static_cast<uint8_t>(TResetTarget::Paragraphs);
      PerformOperation(doc, TOperationKind::ResetToStyleFormat, args);
      return;
    }
    case kCommandPromoteListItem:
    // 9342 and 9343 act as second ids for the two list level steps. Promoting is a step down in
    // level, demoting a step up.
    case 9342: return StepParagraphs(doc, TParagraphStep::ListLevelDown, 0);
    case kCommandDemoteListItem:
    case 9343: return StepParagraphs(doc, TParagraphStep::ListLevelUp, 0);
    case kCommandStyleDialog: RunStyleListDialog(doc); return;
    case kCommandUpdateStyle: PerformOperation(doc, TOperationKind::UpdateStyle, TUpdateStyleArgs{.style = -1}); return;
    case kCommandTabs: {
      // The parameter is passed by address, so it needs a variable that lives until the call
      // returns.
      const int32_t noStop = kUnsetProp;
      ExecuteVarCommand(kCommandTabsAt, &noStop);
      return;
    }
    default:
      // Ids that are not list commands either fall through here and do nothing.
      if (IsListCommand(id)) ExecuteListCommand(doc, id);
      return;
  }
}

// Hands the manager's calls on to the functions below. It has no data members, so a single static
// object serves the whole range.
class TParagraphCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsParagraphCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteParagraphCommand(id); }
  bool ChecksFormats(int32_t id) const override {
    return id == kCommandSingleSpacing || id == kCommandOneAndHalfSpacing || id == kCommandDoubleSpacing ||
           (id >= kCommandBullets && id <= kCommandOutlineList);
  }
  uint8_t GetCheckState(int32_t id, const TCheckFormats& formats) override {
    return ParagraphCommandCheckState(id, formats);
  }
};

}  // namespace

// The rules are tried in order and the first that fails decides the reason given to RefuseCommand.
// Selected objects disable the command without a reason.
bool IsParagraphCommandEnabled(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return RefuseCommand(TWhyDisabled::None);
  if (!MayHaveObjects(id) && ObjectsSelected()) return false;
  if (!MayBeOnRowEnd(id) && SelectionOnlyRowEnds(*doc)) return RefuseCommand(TWhyDisabled::OnlyRowEnds);
  // Has to stay ahead of the style page test at the end, which calls isEnabled without checking
  // that the hook is there.
  if (IsUnbuilt(id)) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (MouseTool().mode == TMouseMode::FormatBrush && Contains(kNotWithBrush, id))
    return RefuseCommand(TWhyDisabled::FormatBrushOn);
  if (id == kCommandPasteParagraphFormat && !ParFormatClipboard().valid) return RefuseCommand(TWhyDisabled::NoParFormatCopied);
  if (id == kCommandUpdateStyle) {
    // Updating needs one style shared by the whole selection. Where the styles differ, the merged
    // ppStyle is unset, which is not a valid style index.
    TParFormat merged = AllUnsetParFormat();
    GetCommonParFormat(*doc, *SelectionCopy(*doc), merged);
    if (!doc->Styles().IsValidIndex(GetParProp(merged, ppStyle))) return RefuseCommand(TWhyDisabled::StylesMixed);
  }
  if (IsListCommand(id)) return IsListCommandEnabled(*doc, id);
  if (IsStylePageCommand(id)) return StylePageCommands().isEnabled(id);
  return true;
}

void ExecuteParagraphCommand(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  // The test for missing dialogs is repeated because execution does not depend on
  // IsParagraphCommandEnabled having been called.
  if (!doc || IsUnbuilt(id)) return;
  // They edit the Find window's pattern, not the document.
  if (IsFindFormatCommand(id)) return ExecuteFindFormatCommand(id);
  // Done before the selection is read for the merged format.
  EndMultiSelectionTyping(*doc);
  if (IsStylePageCommand(id)) {
    StylePageCommands().execute(id);
    return;
  }
  TParagraphCommandRun run{.doc = *doc};
  // Ids outside the brush's set act on the document even while the brush is on.
  run.brush = MouseTool().mode == TMouseMode::FormatBrush && IsFormatBrushCommand(id);
  if (run.brush) {
    if (ParFormatClipboard().valid) run.current = ParFormatClipboard().format;
    // The brush's record starts as a full copy, so changing one attribute keeps the others
    // captured. Without a valid capture both records stay all unset.
    run.next = run.current;
  } else {
    // Here run.next stays all unset, so only what the command sets can reach the paragraphs.
    GetCommonParFormat(*doc, *SelectionCopy(*doc), run.current);
  }
  if (FillRecord(id, run)) ApplyRecord(run);
  // A dialog closed with Cancel runs nothing else.
  else if (id != kCommandParagraphDialog && id != kCommandBordersAndShading) RunOtherCommand(id, *doc, run.current);
}

void ShowTabsDialogAt(int32_t position) {
  TDoc* doc = CommandTargetDoc();
  if (!doc || !ParagraphDialogs()) return;
  EndMultiSelectionTyping(*doc);
  TParFormat current = AllUnsetParFormat();
  GetCommonParFormat(*doc, *SelectionCopy(*doc), current);
  const int32_t shared = GetParProp(current, ppTabTable);
  // A selection with different tab tables opens the dialog on table 0.
  int32_t table = shared == kUnsetProp ? 0 : shared;
  int32_t width = doc->defaultTabWidth;
  // Without a position the index is -1, for which the dialog selects its first stop.
  const int32_t stop = position == kUnsetProp ? -1 : TabManager().Table(table).FindTabStop(position);
  // The dialog changes width and table in place, and after Cancel neither is applied.
  if (!ParagraphDialogs()->ShowTabsDialog(width, table, stop)) return;
  FormatTabs(*doc, width, table);
}

uint8_t ParagraphCommandCheckState(int32_t id, const TCheckFormats& formats) {
  if (!formats.hasDocument && !formats.fromFormatBrush) return 0;
  const TParFormat& format = formats.paragraph;
  switch (id) {
    case kCommandSingleSpacing:
    case kCommandOneAndHalfSpacing:
    case kCommandDoubleSpacing: {
      const int32_t spacing = GetParProp(format, ppLineSpacing);
      const int32_t mode = GetParProp(format, ppLineSpacingMode);
      // Either attribute being mixed makes all three buttons show the mixed state.
      if (spacing == kUnsetProp || mode == kUnsetProp) return 2;
      const int32_t checked = id == kCommandSingleSpacing ? 240 : id == kCommandOneAndHalfSpacing ? 360 : 480;
      // The mode has to match too: 360 in the multiple mode checks the one and a half button,
      // while 360 in another mode checks none of the three.
      return mode == kLineSpacingMultiple && spacing == checked ? 1 : 0;
    }
    default: return IsListCommand(id) ? ListCommandCheckState(id, format) : 0;
  }
}

void InstallParagraphCommands() {
  // Static because the manager is given its address and uses it after this function has returned.
  static TParagraphCommandRange range;
  SetCommandRange(TCommandRangeKind::Paragraph, &range);
}
