#include "commands/FontCommands.h"

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/FormatCommands.h"
#include "commands/MouseModes.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TypingMarks.h"

namespace {

constexpr int32_t kSoundBold = 4200;
constexpr int32_t kSoundItalic = 4220;
constexpr int32_t kSoundUnderline = 4240;

bool IsBuilt(int32_t id) { return id == kCommandBold || id == kCommandItalic || id == kCommandUnderline; }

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

// The character property each parameterised font command sets; -1 for none.
int VarCommandProperty(int32_t id) {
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
void SelectionCharProps(TDoc& doc, TCharProps& props) {
  if (doc.Selection().IsEmpty()) props = doc.typingAttrs;
  else GetCommonCharFormat(doc, doc.Selection(), props);
}

// Applies what differs from the selection's format; the language stays as it is.
void FormatSelectionCharacters(TDoc& doc, TCharProps format, const TCharProps& current) {
  RemoveEqualCharProps(format, current);
  format[cpLanguage] = kUnsetProp;
  if (IsCharPropsEmpty(format)) return;
  TFormatCharactersArgs args;
  args.fragments = &doc.Selection();
  args.props = &format;
  PerformOperation(doc, TOperationKind::FormatCharacters, args);
}

class TFontCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsFontCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteFontCommand(id); }
};

class TFontVarCommandRange final : public TCommandRange {
 public:
  bool Runs(int32_t id) const override { return VarCommandProperty(id) >= 0; }
  void Execute(int32_t id, const void* parameter) override { ExecuteFontVarCommand(id, parameter); }
};

}  // namespace

bool IsFontCommandEnabled(int32_t id) {
  if (!IsBuilt(id)) {
    CommandManager().SetWhyDisabled(TWhyDisabled::NotBuilt);
    return false;
  }
  TDoc* doc = CommandTargetDoc();
  if (!doc || ObjectsSelected()) return false;
  if (SelectionOnlyRowEnds(*doc)) {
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
  } else {
    SelectionCharProps(*doc, current);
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
    StoreFormatBrushChars(format);
    ShellServices().InvalidateUserInterface();
    return;
  }
  FormatSelectionCharacters(*doc, format, current);
}

void ExecuteFontVarCommand(int32_t id, const void* parameter) {
  TDoc* doc = CommandTargetDoc();
  if (!doc || !parameter) return;
  const int property = VarCommandProperty(id);
  if (property < 0) return;
  EndMultiSelectionTyping(*doc);
  const bool brush = MouseTool().mode == TMouseMode::FormatBrush && IsFormatBrushCommand(id);
  TCharProps format = brush && MouseTool().brushFormat ? *MouseTool().brushFormat : AllUnsetCharProps();
  TCharProps selection = AllUnsetCharProps();
  if (!brush) SelectionCharProps(*doc, selection);
  if (id == kCommandFontName) {
    const auto& name = *static_cast<const std::u16string*>(parameter);
    // The brush starts from its own font, or from none when the name is empty (which removes it).
    THandle font = static_cast<THandle>(brush ? (name.empty() ? kUnsetProp : format[cpFont]) : selection[cpFont]);
    if (!FontManager().ValidateFontName(font, name)) return;
    format[cpFont] = static_cast<int32_t>(font);
  } else {
    format[property] = *static_cast<const int32_t*>(parameter);
  }
  if (brush) {
    StoreFormatBrushChars(format);
    ShellServices().InvalidateUserInterface();
    SettleFormatBrushStyle();
    return;
  }
  FormatSelectionCharacters(*doc, format, selection);
}

void InstallFontCommands() {
  static TFontCommandRange range;
  static TFontVarCommandRange varRange;
  SetCommandRange(TCommandRangeKind::Font, &range);
  SetCommandRange(TCommandRangeKind::FontVar, &varRange);
}
