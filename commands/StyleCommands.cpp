/*
 * Applies a style by name, or an outline level, to the document that commands target.
 * InstallStyleCommands registers a command range whose Execute casts the parameter and calls the
 * matching function. ApplyStyleByName looks the name up in the style list of a
 * TFormatStyleListInfo, may add a style built from the selection, and passes the result to the
 * document-styles operation. In Format Brush mode the name ends up on the brush and the selection
 * keeps its style.
 */
#include "commands/StyleCommands.h"

#include <memory>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/MouseModes.h"
#include "commands/ParagraphCommands.h"
#include "commands/ParagraphDialogHooks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/OutlineLevel.h"
#include "document/ops/TypingMarks.h"

namespace {

// Serves both as the index of the text and as the id passed with the question.
constexpr int kOptMsgAddMissingStyle = 6;

// The brush applies the style alone: no paragraph or character format of its own.
void LoadBrushWithStyle(const std::u16string& name) {
  TFormatBrush& brush = FormatBrush();
  brush.par = AllUnsetParFormat();
  brush.styleName = name;
  StoreFormatBrushChars(AllUnsetCharProps());
  RefreshFormatBrushDisplay();
}

// A style of the name made from the selection's formatting, based on the selection's style
// (styleIndex, -1 for mixed): only what differs from the base is its own.
std::unique_ptr<TStyle> StyleFromSelection(TDoc& doc, TStyleList& styles, const std::u16string& name,
                                           int32_t styleIndex, const TParFormat& selectionPar) {
  // Starts from the formatting common to the selection and removes what the base already gives. On
  // a 12 pt base, bold 12 pt text yields a style that sets only bold. With a mixed selection there
  // is no base and all the common formatting stays.
  auto style = std::make_unique<TStyle>(styles);
  style->Name = name;
  style->DisplayName = name;
  TCharProps chars = AllUnsetCharProps();
  GetCommonCharFormat(doc, *SelectionCopy(doc), chars);
  TParFormat par = selectionPar;
  if (styles.IsValidIndex(styleIndex)) {
    const TStyle& base = styles[styleIndex];
    style->BaseIndex = styleIndex;
    // A base that is followed by itself passes nothing on, so the new style keeps its initial
    // follower instead of switching back to the base.
    if (base.NextIndex != styleIndex) style->NextIndex = base.NextIndex;
    TCharProps baseChars = DefaultCharProps();
    TParFormat basePar = DefaultParFormat();
    ResolveStyleFormats(base, &baseChars, &basePar);
    RemoveEqualCharProps(chars, baseChars);
    RemoveEqualParProps(par, basePar);
  }
  // The text's language and the paragraph's style, table and collapsed state belong to the place
  // in the document, not to a reusable style.
  chars[cpLanguage] = kUnsetProp;
  for (int n : {ppStyle, ppInTable, ppCollapsed}) ClearParProp(par, n);
  style->CharProps = chars;
  style->ParFormat = par;
  return style;
}

class TParagraphVarCommandRange final : public TCommandRange {
 public:
  // The Tabs dialog runs once it is installed.
  bool Runs(int32_t id) const override { return id != kCommandTabsAt || ParagraphDialogs() != nullptr; }
  // The id alone fixes the parameter's type: a std::u16string for the style name, an int32_t for
  // the other two. The casts can't detect a mismatch, so callers must pair them correctly.
  void Execute(int32_t id, const void* parameter) override {
    if (!parameter) return;
    if (id == kCommandApplyStyleByName) ApplyStyleByName(*static_cast<const std::u16string*>(parameter));
    else if (id == kCommandOutlineLevel) SetOutlineLevelOfSelection(*static_cast<const int32_t*>(parameter));
    else if (id == kCommandTabsAt) ShowTabsDialogAt(*static_cast<const int32_t*>(parameter));
  }
};

}  // namespace

void ApplyStyleByName(const std::u16string& name) {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return;
  EndMultiSelectionTyping(*doc);
  const bool brush = MouseTool().mode == TMouseMode::FormatBrush;
  TParFormat selectionPar = AllUnsetParFormat();
  GetCommonParFormat(*doc, *SelectionCopy(*doc), selectionPar);
  const int32_t selectionStyle = GetParProp(selectionPar, ppStyle);
  if (name.empty()) {
    // An empty name takes the style off the brush.
    if (brush) LoadBrushWithStyle(name);
    else if (doc->Styles().IsValidIndex(selectionStyle)) ShowInfo(kMsgValueBlank);
    return;
  }
  auto info = std::make_shared<TFormatStyleListInfo>(doc);
  TFormatDocumentStylesArgs args;
  const int32_t found = info->Styles->FindByName(name);
  if (found >= 0) {
    if (brush) {
      LoadBrushWithStyle(name);
      return;
    }
    // Applying an existing style leaves the style list as it is.
    info->Styles->Clear();
    info->StyleToApply = found;
  } else {
    // Any answer but Yes leaves before the operation, with the document unchanged.
    if (ShowOptionalMessageFmtW(OptionalMessages[kOptMsgAddMissingStyle].text, name, TMessageKind::Confirmation,
                                kOptMsgAddMissingStyle) != kResultYes)
      return;
    info->Styles->AddStyle(StyleFromSelection(*doc, *info->Styles, name, selectionStyle, selectionPar));
    // The new style is the last in the list: added to 12 styles, it has index 12.
    info->AddChangedStyle(info->Styles->Count() - 1);
    // The brush takes the new style's name; the selection keeps its own style then.
    if (!brush) info->StyleToApply = info->Styles->Count() - 1;
    args.editedStyleCount = 1;
  }
  args.info = std::move(info);
  PerformOperation(*doc, TOperationKind::FormatDocumentStyles, args);
  // Reached with the brush only for a newly added style, once the operation has run; an existing
  // one returned earlier.
  if (brush) LoadBrushWithStyle(name);
}

void SetOutlineLevelOfSelection(int32_t level) {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return;
  EndMultiSelectionTyping(*doc);
  (void)SetSelectionOutlineLevel(*doc, level);
}

void InstallStyleCommands() {
  // Static because the command table is given its address and uses it after this function returns.
  static TParagraphVarCommandRange range;
  SetCommandRange(TCommandRangeKind::ParagraphVar, &range);
}
