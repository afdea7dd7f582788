/*
 * Inserts a horizontal line as an RTF picture and reformats selected lines. Insertion reads the
 * stored properties, lets the dialog change them unless the option skips it, and runs a Paste
 * operation on the RTF built from them. Formatting shows the dialog for the first line and sends
 * the changed lines through one FormatShapes operation. Neither touches the document when the
 * dialog returns false.
 */
#include "commands/HorizontalLine.h"

#include <algorithm>
#include <vector>

#include "base/Memory.h"
#include "base/ProgramOptions.h"
#include "commands/ObjectDialogHooks.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/ShapeOperations.h"
#include "document/ops/UndoNames.h"

namespace {

// In RTF a backslash before a carriage return is a paragraph break, the same as \par.
constexpr char kRtfParagraphBreak[] = "\\\r";
constexpr char kRuleFlag[] = "{\\sp{\\sn fHorizRule}{\\sv 1}}";

}  // namespace

THorizontalLineOptions& HorizontalLineOptions() {
  static THorizontalLineOptions options;
  return options;
}

TShapeProps StoredHorizontalLineProps(const std::string& stored) {
  // The rule flag is added after the check and to either text, so the fallback is marked as a rule
  // too.
  TShapeProps props;
  // The stored text is checked group by group before the reader sees it.
  if (WellFormedPictureProps(stored).empty() || !props.LoadPictureProps(stored + kRuleFlag))
    (void)props.LoadPictureProps(TGeneralOptions{}.horizontalRuleProps + kRuleFlag);
  return props;
}

int32_t HorizontalLineAvailableWidth(TDoc& doc) {
  const TTextRange range = doc.Selection().IsEmpty() ? TTextRange{doc.caret, doc.caret} : doc.Selection().GetOuterRange();
  int32_t widest = 0;
  const TSection* last = nullptr;
  for (int32_t par = std::max(range.start.paragraph, 0); par <= range.end.paragraph && par < doc.ParCount(); ++par) {
    const TSection& section = doc.SectionOfPar(par);
    if (&section == last) continue;
    last = &section;
    widest = std::max(widest, section.pageSettings.textWidth);
  }
  return widest;
}

std::string HorizontalLineRtf(TDoc& doc, const TShapeProps& props) {
  std::string prefix, suffix;
  if (doc.Selection().IsEmpty()) {
    // With a CharCount of 10, a caret at 3 gets breaks on both sides, one at 0 only after the
    // line, and one at 9 only before it.
    if (doc.caret.character > 0) prefix = kRtfParagraphBreak;
    if (doc.caret.character < doc.Par(doc.caret.paragraph).CharCount() - 1)
      suffix = std::string(kRtfParagraphBreak) + kRtfParagraphBreak;
  }
  return "{\\rtf1\\ansi" + prefix + "{\\pict{\\*\\picprop" + props.GetRtfText() + "}}" + suffix + "}";
}

std::string HorizontalLineRtf(TDoc& doc, const std::string& storedProps) {
  TShapeProps props = StoredHorizontalLineProps(storedProps);
  InitHorizontalLineProps(props);
  return HorizontalLineRtf(doc, props);
}

void InsertHorizontalLine(TDoc& doc) {
  TShapeProps props = StoredHorizontalLineProps(GeneralOptions().horizontalRuleProps);
  InitHorizontalLineProps(props);
  if (!HorizontalLineOptions().withoutDialog) {
    if (!ObjectDialogs() || !ObjectDialogs()->ShowHorizontalLineDialog(props, HorizontalLineAvailableWidth(doc))) return;
    // Run again because the dialog may have changed the properties.
    InitHorizontalLineProps(props);
  }
  // payload and data are passed by address, so both must live until PerformOperation returns.
  TMemory payload;
  payload.SetAnsiText(HorizontalLineRtf(doc, props));
  TPasteData data;
  data.kind = TPasteKind::RtfBuffer;
  data.payload = &payload;
  data.command = kCmdPaste;
  doc.nameOverride = unHorizontalLine;
  PerformOperation(doc, TOperationKind::Paste, TPasteArgs{&data});
}

void FormatHorizontalLines(TDoc& doc) {
  std::vector<TShape*> lines;
  CountSelectedPictures(doc, &lines, nullptr, pkHorizontalRule);
  if (lines.empty() || !ObjectDialogs()) return;
  TShapeProps props(lines.front()->Props());
  if (!ObjectDialogs()->ShowHorizontalLineDialog(props, HorizontalLineAvailableWidth(doc))) return;
  InitHorizontalLineProps(props);
  std::vector<TShape*> changed;
  TShapeFormat format;
  for (TShape* line : lines) {
    // Unchanged lines are left out. format.props grows in step with changed, so entry i belongs to
    // line i.
    if (props.SameAs(line->Props())) continue;
    changed.push_back(line);
    format.props.push_back(props);
  }
  if (changed.empty()) return;
  PerformOperation(doc, TOperationKind::FormatShapes,
                   TFormatShapesArgs{changed, static_cast<uint8_t>(TShapeFormatMode::NewProps), &format});
}
