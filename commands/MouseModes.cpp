/*
 * Switches the shared mouse tool between its modes and keeps the format that the Format Brush
 * carries. A command id is turned into a mode, which goes into the tool and into the control set
 * of the current view, followed by a refresh of the interface. The brush's character format is
 * held twice, in FormatBrush() and in the tool, and each function here that changes it writes
 * both.
 */
#include "commands/MouseModes.h"

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/UndoNames.h"

namespace {

// A selected range crosses a paragraph end or reaches the end of its paragraph: the brush then
// carries the paragraph format too.
bool SelectionTakesParagraphs(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    const TTextRange& range = selection.GetRange(i);
    if (range.start.paragraph != range.end.paragraph) return true;
    // With a CharCount of 10, a range that ends at character 9 or beyond counts as reaching the
    // paragraph's end.
    if (range.end.paragraph >= 0 && range.end.paragraph < doc.ParCount() &&
        range.end.character >= doc.Par(range.end.paragraph).CharCount() - 1) {
      return true;
    }
  }
  return false;
}

void CaptureFormatBrush(TDoc& doc) {
  TFormatBrush& brush = FormatBrush();
  // Starting from a fresh record drops the style name and paragraph format of an earlier capture;
  // brush.par is filled again only under the condition further down.
  brush = TFormatBrush();
  if (doc.Selection().IsEmpty()) {
    brush.chars = doc.typingAttrs;
  } else {
    GetCommonCharFormat(doc, doc.Selection(), brush.chars);
  }
  TParFormat paragraph = AllUnsetParFormat();
  GetCommonParFormat(doc, doc.Selection(), paragraph);
  // The paragraph format goes to the clipboard record on every capture, even when the brush itself
  // takes only characters.
  SetParFormatClipboard(paragraph, {});
  if (SelectionTakesParagraphs(doc)) brush.par = paragraph;
  MouseTool().brushFormat = brush.chars;
}

// Writes the mode into the view settings of the document's current view.
void StoreMouseMode(const TDoc* doc, TMouseMode mode) {
  TControlSet& controls = doc && doc->View().PrintPreview() ? PreviewOptions().controls : ViewOptions().controls;
  controls.mouseMode = static_cast<uint8_t>(mode);
}

}  // namespace

void ToggleMouseMode(int32_t id) {
  TMouseTool& tool = MouseTool();
  TDoc* doc = CommandTargetDoc();
  if (tool.mode == TMouseMode::FormatBrush && (id == kCommandHighlightMode || id == kCommandFontColorMode)) {
    // The brush drops the attribute instead of leaving its mode.
    if (tool.brushFormat) {
      (*tool.brushFormat)[id == kCommandHighlightMode ? cpHighlight : cpColor] = kUnsetProp;
      FormatBrush().chars = *tool.brushFormat;
    }
    ShellServices().InvalidateUserInterface();
    return;
  }
  // The ids run parallel to the enum: 704 gives 704 - 700 = mode 4. An id outside 700 to 706 would
  // give a value that is no requested mode.
  const auto requested = static_cast<TMouseMode>(id - kCommandMouseModeFirst);
  const TMouseMode previous = tool.mode;
  // Asking for the mode already on means Normal, so the capture and the colour branch below are
  // skipped when a mode is being switched off.
  TMouseMode mode = requested == previous ? TMouseMode::Normal : requested;
  if (mode == TMouseMode::FormatBrush && doc) CaptureFormatBrush(*doc);
  if ((mode == TMouseMode::Highlighter || mode == TMouseMode::FontColor) && doc && !doc->Selection().IsEmpty()) {
    // With a selection the colour is applied at once and no mode is entered.
    tool.mode = TMouseMode::Normal;
    StoreMouseMode(doc, TMouseMode::Normal);
    const bool highlight = mode == TMouseMode::Highlighter;
    // The name is set before Execute so that it is in place while the colour command runs.
    doc->nameOverride = highlight ? unHighlight : unFontColor;
    CommandManager().Execute(highlight ? kCommandApplyHighlight : kCommandApplyFontColor);
    ShellServices().InvalidateUserInterface();
    return;
  }
  tool.mode = mode;
  StoreMouseMode(doc, mode);
  ShellServices().InvalidateUserInterface();
}

void StoreFormatBrushChars(const TCharProps& chars) {
  MouseTool().brushFormat = chars;
  FormatBrush().chars = chars;
}

void RefreshFormatBrushDisplay() { ShellServices().InvalidateUserInterface(); }

void SettleFormatBrushStyle() {
  TFormatBrush& brush = FormatBrush();
  // The name stays while both formats are empty, since it is then all the brush carries.
  if (brush.styleName.empty() || (IsCharPropsEmpty(brush.chars) && IsParPropsEmpty(brush.par))) return;
  brush.styleName.clear();
  RefreshFormatBrushDisplay();
}
