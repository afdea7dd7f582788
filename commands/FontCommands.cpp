/*
 * Turns font command ids into sets of character properties and applies them to the selection or,
 * while the format brush is on, to the format the brush carries. A command reads the current
 * format, works out its new value from that and, for the selection, keeps just the differences
 * before running one FormatCharacters operation. Steps, resets and page shrinking run operations
 * of their own and leave early. ExecuteFontCommand does not repeat the tests of
 * IsFontCommandEnabled, so callers ask that first. Both command ranges take effect through
 * InstallFontCommands.
 */
#include "commands/FontCommands.h"

#include <optional>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/FindFormatCommands.h"
#include "commands/ReferenceDialogHooks.h"
#include "commands/FontDialogs.h"
#include "commands/FormatCommands.h"
#include "commands/MouseModes.h"
#include "commands/ToolBandBoxes.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TypingMarks.h"
#include "document/ops/UndoNames.h"

namespace {

// These events fire for switching off as well as on, and for the brush too, before the format is
// applied.
constexpr int32_t kSoundBold = 4200;
constexpr int32_t kSoundItalic = 4220;
constexpr int32_t kSoundUnderline = 4240;
constexpr int32_t kCommandLeaveHeaderFooter = 7200;

constexpr TWhyDisabled kWhyNoPrintLayout = static_cast<TWhyDisabled>(3);
constexpr TWhyDisabled kWhyOnePage = static_cast<TWhyDisabled>(4);
constexpr TWhyDisabled kWhyNoFontFormatCopied = static_cast<TWhyDisabled>(19);

// Size steps of operation kind 3: one point, or to the next predefined size.
constexpr int32_t kStepPoint = 2;
// Also the base for scaling: the Scale Font command adds its percentage to this value, so a dialog
// result of 80 is sent as step 2080.
constexpr int32_t kStepPredefined = 2000;

// Relies on the underline ids forming one unbroken run, both ends included; an unrelated id placed
// between them would be taken for an underline style.
bool IsUnderlineCommand(int32_t id) { return id >= kCommandUnderline && id <= kCommandLastUnderline; }

// Dialogs whose windows are not installed: only a prompt handler answers them.
bool OpensPromptOnlyDialog(int32_t id) {
  return (id == kCommandScaleFont && !ReferenceDialogs().scaleFont) ||
         (id == kCommandDefaultLanguage && !DefaultLanguageDialogAvailable());
}

// Not while the brush is on: they act on the document, not on the brush.
bool RefusedUnderBrush(int32_t id) {
  switch (id) {
    case kCommandCopyFontFormat:
    case kCommandPasteFontFormat:
    case kCommandShrinkFont:
    case kCommandGrowFont:
    case kCommandShrinkFontPredefined:
    case kCommandGrowFontPredefined:
    case kCommandScaleFont:
    case kCommandResetFontFormat:
    case kCommandCompressText:
    case kCommandExpandText:
    case kCommandOffsetUp:
    case kCommandOffsetDown: return true;
    default: return false;
  }
}

// The attribute an on/off command toggles, and what it switches off when it switches on.
struct TToggledAttribute {
  int32_t command;
  int property;
  int excluded[2];
};
// Fills an unused excluded slot. It must be skipped before indexing, since it is no valid property
// index.
constexpr int kNone = -1;
// Strikeout and double strikeout exclude each other, as do small caps and all caps. Shadow
// switches off emboss and engrave, which have no toggle row here.
constexpr TToggledAttribute kToggledAttributes[] = {
    {kCommandBold, cpBold, {kNone, kNone}},
    {kCommandItalic, cpItalic, {kNone, kNone}},
    {kCommandStrikeout, cpStrike, {cpDoubleStrike, kNone}},
    {kCommandDoubleStrikeout, cpDoubleStrike, {cpStrike, kNone}},
    {kCommandSmallCaps, cpSmallCaps, {cpAllCaps, kNone}},
    {kCommandAllCaps, cpAllCaps, {cpSmallCaps, kNone}},
    {kCommandTextShadow, cpShadow, {cpEmboss, cpEngrave}},
};

const TToggledAttribute* ToggledAttributeOf(int32_t id) {
  for (const TToggledAttribute& attribute : kToggledAttributes)
    if (attribute.command == id) return &attribute;
  return nullptr;
}

// Operation kind 3's property and step for the step commands.
struct TFontStep {
  int32_t command;
  int32_t property;
  int32_t step;
};
// The sign gives the direction: a negative size or spacing step shrinks or tightens, while a
// positive vertical offset moves the text up.
constexpr TFontStep kFontSteps[] = {
    {kCommandShrinkFont, cpSize, -kStepPoint},
    {kCommandGrowFont, cpSize, kStepPoint},
    {kCommandShrinkFontPredefined, cpSize, -kStepPredefined},
    {kCommandGrowFontPredefined, cpSize, kStepPredefined},
    {kCommandCompressText, cpSpacing, -2},
    {kCommandExpandText, cpSpacing, 2},
    {kCommandOffsetUp, cpVerticalOffset, 1},
    {kCommandOffsetDown, cpVerticalOffset, -1},
};

const TFontStep* FontStepOf(int32_t id) {
  for (const TFontStep& step : kFontSteps)
    if (step.command == id) return &step;
  return nullptr;
}

// On/off attributes: mixed turns on; the brush cycles on, off and unset; else the value flips.
int32_t ToggledValue(int32_t current, bool brush) {
  // The unset test comes first because the flip at the end is meaningful only for 0 and 1. With
  // the brush, repeated use goes 1, 0, unset, then 1 again; without it, just 1 and 0.
  if (current == kUnsetProp) return 1;
  if (brush && current == 0) return kUnsetProp;
  return current ^ 1;
}

// Choosing the style already present removes it, and another style replaces it: with current 1,
// style 1 gives 0 and style 2 gives 2. A mixed underline takes the style at once.
int32_t ToggledUnderline(int32_t current, int32_t style, bool brush) {
  if (current == kUnsetProp) return style;
  if (brush && current == 0) return kUnsetProp;
  return current == style ? 0 : style;
}

// Superscript (1) and subscript (2) share the vertical position; the brush cycles it through
// the command's value, normal and unset.
int32_t ToggledVerticalPosition(int32_t current, int32_t position, bool brush) {
  // Mixed positions need no test of their own, as unset equals neither 1 nor 2 and so yields the
  // command's position. Superscript on a subscript (current 2, position 1) gives 1 without passing
  // through normal.
  if (brush && current == 0) return kUnsetProp;
  return current == position ? 0 : position;
}

// The character property each parameterised font command sets; -1 for none.
int VarCommandProperty(int32_t id) {
  // The table doubles as the filter of the FontVar range: an id that yields -1 is neither run nor
  // executed. Except for the font name, a command added here must pass its value as an int32_t.
  switch (id) {
    case kCommandFontName: return cpFont;
    case kCommandFontSize: return cpSize;
    case kCommandFontColor: return cpColor;
    case kCommandUnderlineStyle: return cpUnderline;
    case kCommandUnderlineColor: return cpUnderlineColor;
    default: return -1;
  }
}

// The selection's common character format, or the caret's typing format.
TCharProps SelectionCharProps(TDoc& doc) {
  // With no selected text there is nothing to compare, so the typing format stands in for the
  // common format.
  if (doc.Selection().IsEmpty()) return doc.typingAttrs;
  TCharProps props = AllUnsetCharProps();
  GetCommonCharFormat(doc, doc.Selection(), props);
  return props;
}

// Applies what differs from the selection's format; the language stays as it is.
void FormatSelectionCharacters(TDoc& doc, TCharProps format, const TCharProps& current, uint8_t options = 0) {
  RemoveEqualCharProps(format, current);
  // Cleared before the empty test; otherwise a set that differs in language alone would start an
  // operation with nothing to set.
  format[cpLanguage] = kUnsetProp;
  if (IsCharPropsEmpty(format)) return;
  TFormatCharactersArgs args;
  // The arguments point at the document's selection and at this function's own copy of the format,
  // so they are valid for this call only.
  args.fragments = &doc.Selection();
  args.props = &format;
  args.options = options;
  PerformOperation(doc, TOperationKind::FormatCharacters, args);
}

// The brush takes the new format as its captured one and shows it.
void StoreInBrush(const TCharProps& format) {
  // Stored before the two refreshes so that they can show the new format. The document's text is
  // not touched.
  StoreFormatBrushChars(format);
  ShellServices().InvalidateUserInterface();
  RefreshFormatBrushDisplay();
}

bool ShrinkPageCountEnabled(const TDoc& doc) {
  if (doc.View().IsDraft()) return RefuseCommand(kWhyNoPrintLayout);
  // A count of one page or fewer is taken as final only once AllPagesExist is set; until then the
  // command stays enabled.
  if (doc.Flags().Test(TDocFlag::AllPagesExist) && doc.Pages().size() <= 1) return RefuseCommand(kWhyOnePage);
  return true;
}

// A colour command's value: the current colour, or none when the selection already has it.
int32_t ColourOrNone(const TDoc& doc, int32_t caretValue, int32_t colour) {
  // Makes the colour buttons work as toggles on selected text: applying red to text that is all
  // red gives automatic, while mixed text becomes red. With only a caret the colour is returned
  // unchanged.
  if (!doc.Selection().IsEmpty() && caretValue == colour) return static_cast<int32_t>(kColorAuto);
  return colour;
}

// Separate from FormatSelectionCharacters because that function strips the language from its set.
void SetLanguage(TDoc& doc, int32_t language, const TCharProps& current) {
  TCharProps format = AllUnsetCharProps();
  format[cpLanguage] = language;
  RemoveEqualCharProps(format, current);
  if (IsCharPropsEmpty(format)) return;
  // Set after the empty test, so choosing the language already in place does not leave a name
  // override behind with no operation to use it.
  doc.nameOverride = unChangeLanguage;
  TFormatCharactersArgs args;
  args.fragments = &doc.Selection();
  args.props = &format;
  PerformOperation(doc, TOperationKind::FormatCharacters, args);
}

// The chooser opens on the caret's language, but the result is compared with the passed format. If
// that format's language is mixed, confirming the proposed language unchanged still applies it
// throughout.
void ApplyLanguage(TDoc& doc, const TCharProps& current) {
  int32_t language = GetCaretLanguage(doc);
  if (!ChooseLanguage(language, kChooseLanguageOfferNone, "Language")) return;
  SetLanguage(doc, language, current);
}

// Sends a relative step instead of a target value, so the selection needs no common size or
// spacing beforehand.
void StepFont(TDoc& doc, int32_t property, int32_t step) {
  PerformOperation(doc, TOperationKind::StepFontProperty, TStepFontPropertyArgs{property, step});
}

class TFontCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsFontCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteFontCommand(id); }
  // The checked font attributes are answered by the command core before the range is asked.
  bool ChecksFormats(int32_t) const override { return false; }
};

// Handles commands that carry a value; Runs turns away ids that VarCommandProperty does not know.
class TFontVarCommandRange final : public TCommandRange {
 public:
  bool Runs(int32_t id) const override { return VarCommandProperty(id) >= 0; }
  void Execute(int32_t id, const void* parameter) override { ExecuteFontVarCommand(id, parameter); }
};

}  // namespace

// The language joins the recent list even when the selection already had it and no operation ran.
void ApplyLanguageToSelection(TDoc& doc, int32_t language) {
  SetLanguage(doc, language, SelectionCharProps(doc));
  LangManager().AddRecentLanguage(language);
}

// One shared state, created on first use. Its fontFormatCopied flag keeps Paste Font Format
// refused until a first copy has been made.
TFontCommandState& FontCommandState() {
  static TFontCommandState state;
  return state;
}

bool IsFontCommandEnabled(int32_t id) {
  // Clearing the history needs neither a document nor a dialog, so it is answered before all other
  // tests.
  if (id == kCommandClearLanguageHistory) return true;
  // The tests for missing dialogs and boxes precede the document test, so such commands report
  // NotBuilt even when no document is open.
  if (IsFindFormatCommand(id) && !FindFormatCommandAvailable(id)) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandFontDialog && !FontDialogAvailable()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (OpensPromptOnlyDialog(id) && !FontDialogsAnswerable()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandLanguage && !LanguageChooserAvailable()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandOpenFontBox && !ToolBandBoxWorks(kCommandFontName)) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandOpenSizeBox && !ToolBandBoxWorks(kCommandFontSize)) return RefuseCommand(TWhyDisabled::NotBuilt);
  TDoc* doc = CommandTargetDoc();
  // Refused without a reason code, unlike the other refusals here.
  if (!doc || ObjectsSelected()) return false;
  if (SelectionOnlyRowEnds(*doc)) return RefuseCommand(TWhyDisabled::OnlyRowEnds);
  if (RefusedUnderBrush(id) && MouseTool().mode == TMouseMode::FormatBrush) return RefuseCommand(TWhyDisabled::FormatBrushOn);
  if (id == kCommandPasteFontFormat && !FontCommandState().fontFormatCopied) return RefuseCommand(kWhyNoFontFormatCopied);
  if (id == kCommandShrinkPageCount) return ShrinkPageCountEnabled(*doc);
  return true;
}

void ExecuteFontCommand(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (id == kCommandClearLanguageHistory) {
    // The common end has nothing set to apply.
    LangManager().ClearRecentLanguages();
    return;
  }
  if (!doc) return;
  // They edit the Find window's pattern, not the document.
  if (IsFindFormatCommand(id)) return ExecuteFindFormatCommand(id);
  // Done before the formats are read, so everything below works on the state that remains once
  // that typing has ended.
  EndMultiSelectionTyping(*doc);
  TMouseTool& tool = MouseTool();
  // Both conditions count: a command that IsFormatBrushCommand rejects acts on the document even
  // while the brush is on.
  const bool brush = tool.mode == TMouseMode::FormatBrush && IsFormatBrushCommand(id);
  // Read even when the brush is on, because copying and the two colour commands use the
  // selection's values and not the brush's.
  const TCharProps caret = SelectionCharProps(*doc);
  const TCharProps current = brush ? tool.brushFormat.value_or(AllUnsetCharProps()) : caret;
  // The brush's format is replaced as a whole, so it starts as a full copy to keep its other
  // settings. For the selection it starts unset, so that only what the command sets can be
  // applied.
  TCharProps format = brush ? current : AllUnsetCharProps();
  uint8_t options = 0;

  if (const TToggledAttribute* attribute = ToggledAttributeOf(id)) {
    const int32_t value = ToggledValue(current[static_cast<size_t>(attribute->property)], brush);
    format[static_cast<size_t>(attribute->property)] = value;
    // The rivals are cleared only on switching on. Turning strikeout on sets double strikeout to
    // 0, while turning it off leaves double strikeout alone.
    if (value == 1)
      for (const int excluded : attribute->excluded)
        if (excluded != kNone) format[static_cast<size_t>(excluded)] = 0;
    if (id == kCommandBold) ShellServices().FireEvent(kSoundBold);
    if (id == kCommandItalic) ShellServices().FireEvent(kSoundItalic);
  } else if (IsUnderlineCommand(id)) {
    format[cpUnderline] = ToggledUnderline(current[cpUnderline], UnderlineStyleOfCommand(id), brush);
    ShellServices().FireEvent(kSoundUnderline);
  } else if (const TFontStep* step = FontStepOf(id)) {
    return StepFont(*doc, step->property, step->step);
  } else {
    switch (id) {
      case kCommandFontDialog:
        // The dialog starts from the full current format. For the selection, values left unchanged
        // are removed again at the end: if only the size is edited, only the size is applied.
        format = current;
        format[cpLanguage] = kUnsetProp;
        if (!ShowFontDialog(format, brush ? kFontDialogUnsetAllowed : 0, brush ? kFontDialogBrushHelp : kFontDialogHelp)) return;
        break;
      case kCommandCopyFontFormat:
        FontCommandState().fontFormatCopied = true;
        // Passes the selection's format even when a brush format exists, since copying must
        // capture the text.
        return StoreInBrush(caret);
      // The pasted set goes through the common end, which drops what the selection already has and
      // also the language, so pasting never changes the text's language.
      case kCommandPasteFontFormat: format = FormatBrush().chars; break;
      case kCommandOpenFontBox: DropDownToolBandBox(kCommandFontName); return;
      case kCommandOpenSizeBox: DropDownToolBandBox(kCommandFontSize); return;
      case kCommandSuperscript:
      case kCommandSubscript:
        format[cpVerticalPosition] =
            ToggledVerticalPosition(current[cpVerticalPosition], id == kCommandSuperscript ? 1 : 2, brush);
        break;
      case kCommandScaleFont:
        if (const std::optional<int32_t> percent = ShowScaleFontDialog()) StepFont(*doc, cpSize, kStepPredefined + *percent);
        return;
      case kCommandShrinkPageCount:
        if (EditedHeaderFooter(*doc)) ExecuteCommand(kCommandLeaveHeaderFooter);
        PerformOperation(*doc, TOperationKind::ShrinkPageCount);
        return;
      case kCommandResetFontFormat:
        PerformOperation(*doc, TOperationKind::ResetToStyleFormat,
                         TResetToStyleArgs{{.fragments = &doc->Selection(), .range = nullptr}, 1});
        return;
      // Returns directly because the common end would discard the chosen language.
      case kCommandLanguage: return ApplyLanguage(*doc, current);
      case kCommandDefaultLanguage: return ShowDefaultLanguageDialog(*doc);
      case kCommandApplyHighlight:
        format[cpHighlight] = ColourOrNone(*doc, caret[cpHighlight], GeneralOptions().highlightColor);
        options = fcoClearSelection;
        break;
      case kCommandApplyFontColor:
        format[cpColor] = ColourOrNone(*doc, caret[cpColor], GeneralOptions().fontColor);
        // Highlighting passes this option in every case, font colour only when no text is
        // selected.
        if (doc->Selection().IsEmpty()) options = fcoClearSelection;
        break;
      default: break;  // 12150 and the ids without an action of their own apply nothing
    }
  }
  if (brush) return StoreInBrush(format);
  // Ids that set nothing arrive here with an entirely unset format, and no operation runs for
  // them.
  FormatSelectionCharacters(*doc, format, current, options);
}

// The parameter's type depends on the id: a std::u16string for the font name, an int32_t for the
// others. Nothing here can check it, so the caller must pass the matching type.
void ExecuteFontVarCommand(int32_t id, const void* parameter) {
  TDoc* doc = CommandTargetDoc();
  if (!doc || !parameter) return;
  const int property = VarCommandProperty(id);
  if (property < 0) return;
  EndMultiSelectionTyping(*doc);
  const bool brush = MouseTool().mode == TMouseMode::FormatBrush && IsFormatBrushCommand(id);
  TCharProps format = brush && MouseTool().brushFormat ? *MouseTool().brushFormat : AllUnsetCharProps();
  // Under the brush the selection's format plays no part, so it is not gathered.
  const TCharProps selection = brush ? AllUnsetCharProps() : SelectionCharProps(*doc);
  if (id == kCommandFontName) {
    const auto& name = *static_cast<const std::u16string*>(parameter);
    // The brush starts from its own font, or from none when the name is empty (which removes it).
    THandle font = static_cast<THandle>(brush ? (name.empty() ? kUnsetProp : format[cpFont]) : selection[cpFont]);
    // The font goes in as the present one and is read back afterwards. A rejected name ends the
    // command with both the brush and the document unchanged.
    if (!FontManager().ValidateFontName(font, name)) return;
    format[cpFont] = static_cast<int32_t>(font);
  } else {
    format[property] = *static_cast<const int32_t*>(parameter);
  }
  if (brush) {
    StoreInBrush(format);
    // Runs after the new format is in the brush; the commands without a value end at StoreInBrush.
    SettleFormatBrushStyle();
    return;
  }
  FormatSelectionCharacters(*doc, format, selection);
}

void InstallFontCommands() {
  // Static because their addresses are handed to the command core and must stay valid after this
  // function returns. A second call registers the same two objects again.
  static TFontCommandRange range;
  static TFontVarCommandRange varRange;
  SetCommandRange(TCommandRangeKind::Font, &range);
  SetCommandRange(TCommandRangeKind::FontVar, &varRange);
}
