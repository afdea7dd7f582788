#include "commands/FontCommands.h"

#include "base/FormatRecords.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/FormatCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TypingMarks.h"

namespace {

constexpr int32_t kSoundBold = 4200;
constexpr int32_t kSoundItalic = 4220;
constexpr int32_t kSoundUnderline = 4240;

bool IsBuilt(int32_t id) { return id == kCommandBold || id == kCommandItalic || id == kCommandUnderline; }

bool CaretOnRowEnd(const TDoc& doc) {
  return doc.Selection().IsEmpty() && doc.caret.paragraph >= 0 && doc.caret.paragraph < doc.ParCount() &&
         IsRowEnd(doc, doc.caret.paragraph);
}

// On/off attributes: mixed turns on; the brush cycles on, off and unset; else the value flips.
int32_t ToggledValue(int32_t current, bool brush) {
  if (current == kUnsetProp) return 1;
  if (brush && current == 0) return kUnsetProp;
  return current ^ 1;
}

int32_t ToggledUnderline(int32_t current, int32_t style, bool brush) {
  if (current == kUnsetProp) return style;
  if (brush && current == 0) return kUnsetProp;
  return current == style ? 0 : style;
}

class TFontCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsFontCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteFontCommand(id); }
};

}  // namespace

bool IsFontCommandEnabled(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (!IsBuilt(id) || !doc || ObjectsSelected()) return false;
  if (CaretOnRowEnd(*doc)) {
    CommandManager().SetWhyDisabled(TWhyDisabled::OnlyRowEnds);
    return false;
  }
  return true;
}

void ExecuteFontCommand(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (!doc || !IsBuilt(id)) return;
  EndMultiSelectionTyping(*doc);
  TMouseTool& tool = MouseTool();
  const bool brush = tool.mode == TMouseMode::FormatBrush && IsFormatBrushCommand(id);
  TCharProps current = AllUnsetCharProps();
  if (brush) {
    if (tool.brushFormat) current = *tool.brushFormat;
  } else if (doc->Selection().IsEmpty()) {
    current = doc->typingAttrs;
  } else {
    GetCommonCharFormat(*doc, doc->Selection(), current);
  }
  TCharProps format = brush ? current : AllUnsetCharProps();
  switch (id) {
    case kCommandBold:
      format[cpBold] = ToggledValue(current[cpBold], brush);
      ShellServices().FireEvent(kSoundBold);
      break;
    case kCommandItalic:
      format[cpItalic] = ToggledValue(current[cpItalic], brush);
      ShellServices().FireEvent(kSoundItalic);
      break;
    case kCommandUnderline:
      format[cpUnderline] = ToggledUnderline(current[cpUnderline], UnderlineStyleOfCommand(id), brush);
      ShellServices().FireEvent(kSoundUnderline);
      break;
  }
  if (brush) {
    tool.brushFormat = format;
    ShellServices().InvalidateUserInterface();
    return;
  }
  RemoveEqualCharProps(format, current);
  format[cpLanguage] = kUnsetProp;
  TFormatCharactersArgs args;
  args.fragments = &doc->Selection();
  args.props = &format;
  PerformOperation(*doc, TOperationKind::FormatCharacters, args);
}

void InstallFontCommands() {
  static TFontCommandRange range;
  SetCommandRange(TCommandRangeKind::Font, &range);
}
