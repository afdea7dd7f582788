#include "commands/HorizontalLine.h"

#include "base/Memory.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ShapeProps.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"

namespace {

constexpr char kRtfParagraphBreak[] = "\\\r";

bool ConfirmedByDialog() {
  if (HorizontalLineOptions().withoutDialog) return true;
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Horizontal Line";
  prompt.choices = {"OK", "Cancel"};
  return platform::AskUser(prompt, [] { return platform::TPromptAnswer{}; }).choice == 0;
}

}  // namespace

THorizontalLineOptions& HorizontalLineOptions() {
  static THorizontalLineOptions options;
  return options;
}

std::string HorizontalLineRtf(TDoc& doc, const std::string& storedProps) {
  TShapeProps props;
  // The stored text is checked group by group before the reader sees it.
  if (!props.LoadPictureProps(storedProps + "{\\sp{\\sn fHorizRule}{\\sv 1}}")) return {};
  InitHorizontalLineProps(props);
  std::string prefix, suffix;
  if (doc.Selection().IsEmpty()) {
    if (doc.caret.character > 0) prefix = kRtfParagraphBreak;
    if (doc.caret.character < doc.Par(doc.caret.paragraph).CharCount() - 1)
      suffix = std::string(kRtfParagraphBreak) + kRtfParagraphBreak;
  }
  return "{\\rtf1\\ansi" + prefix + "{\\pict{\\*\\picprop" + props.GetRtfText() + "}}" + suffix + "}";
}

void InsertHorizontalLine(TDoc& doc) {
  if (!ConfirmedByDialog()) return;
  const std::string rtf = HorizontalLineRtf(doc, GeneralOptions().horizontalRuleProps);
  if (rtf.empty()) return;
  TMemory payload;
  payload.SetAnsiText(rtf);
  TPasteData data;
  data.kind = TPasteKind::RtfBuffer;
  data.payload = &payload;
  data.command = kCmdPaste;
  doc.nameOverride = unHorizontalLine;
  PerformOperation(doc, TOperationKind::Paste, TPasteArgs{&data});
}
