/*
 * Turns the text or item confirmed in a command bar's combo box into a command parameter, and
 * builds the previews beside the dropped lists. ToolbarComboEnter picks the handling by command;
 * the zoom and size boxes first go through a value function that returns either a parameter or a
 * warning, never both. The size preview uses the same value function, so a text the box would
 * refuse gets no preview. Preview sizes are estimated from the text length and point size, not
 * measured.
 */
#include "commands/ToolbarComboBoxes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/FormatProps.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/FontCommands.h"
#include "commands/HotKeys.h"
#include "commands/StyleCommands.h"
#include "commands/ToolbarManager.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ZoomCommands.h"
#include "controls/InterfaceColors.h"
#include "controls/ValidCmp.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "platform/FontDatabase.h"
#include "platform/Utf.h"

namespace {

constexpr std::string_view kInvalidNumber = "The specified number is invalid.";
constexpr std::string_view kNumberRange = "The number must be between %s and %s.";
constexpr int32_t kLeastHalfPoints = 2;
constexpr int32_t kMostHalfPoints = 2000;
// The Format Brush forgets its size.
constexpr int32_t kNoSize = static_cast<int32_t>(0x80000000u);

// The whole text must be a number: "12" is read, while "12x", an empty text and a value too large
// for 32 bits give nothing.
std::optional<int32_t> ParseInteger(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string RangeWarning(std::string_view least, std::string_view most) {
  std::string text(kNumberRange);
  // Each round fills the first "%s" still left, so the lower bound lands in the first place and
  // the upper one in the second. The pattern must hold both marks.
  for (const std::string_view argument : {least, most}) text.replace(text.find("%s"), 2, argument);
  return text;
}

void ZoomComboEnter(const std::string& text, int64_t chosenObject) {
  const TComboValue value = ZoomComboValue(text, chosenObject);
  if (!value.parameter) return ShowWarning(value.warning);
  TZoomParameter zoom;
  // Unpacks the parameter: the low 16 bits are the percentage and the next 8 the mode. A typed 150
  // has nothing above the low bits and gives 150 with mode 0.
  zoom.percent = static_cast<uint16_t>(*value.parameter & 0xFFFF);
  zoom.mode = static_cast<TZoomMode>((*value.parameter >> 16) & 0xFF);
  ExecuteVarCommand(kCommandZoom, &zoom);
}

// An empty box has three outcomes: with the Format Brush on, the brush drops its size; with no
// common size in the current formats, nothing happens; otherwise the empty text goes on and is
// judged like typed text.
void SizeComboEnter(const std::string& text) {
  if (text.empty()) {
    if (MouseTool().mode == TMouseMode::FormatBrush) {
      ExecuteVarCommand(kCommandFontSize, &kNoSize);
      return;
    }
    if (FormatsToCheck(kCommandFontSize).chars[static_cast<size_t>(cpSize)] == kUnsetProp) return;
  }
  const TComboValue value = SizeComboValue(text);
  if (!value.parameter) return ShowWarning(value.warning);
  ExecuteVarCommand(kCommandFontSize, &*value.parameter);
}

}  // namespace

TComboValue ZoomComboValue(std::string_view text, int64_t chosenObject) {
  // A negative object stands for typed text; a chosen item's object is already a packed parameter
  // and skips the range test.
  if (chosenObject >= 0) return {static_cast<int32_t>(chosenObject), {}};
  std::string digits;
  for (const char c : text)
    if (c != ' ' && c != '%') digits += c;
  const std::optional<int32_t> percent = ParseInteger(digits);
  if (!percent || *percent == 0) return {std::nullopt, std::string(kInvalidNumber)};
  if (*percent < kMinZoom || *percent > kMaxZoom) return {std::nullopt, RangeWarning("10", "500")};
  return {*percent, {}};
}

TComboValue SizeComboValue(std::string_view text) {
  // Normalizing to one decimal digit yields an integer in tenths: "10.5" becomes 105.
  const std::u16string tenthsText = NormalizeDecimalText(platform::Utf8ToUtf16(text), 1);
  const std::optional<int32_t> tenths = ParseInteger(platform::Utf16ToUtf8(tenthsText));
  if (!tenths || *tenths == 0) return {std::nullopt, std::string(kInvalidNumber)};
  // Tenths of a point into half points, rounded.
  const int64_t halfPoints = (static_cast<int64_t>(*tenths) * 2 + (*tenths >= 0 ? 5 : -5)) / 10;
  // The bounds are half points while the warning speaks of points: 2 to 2000 half points are 1 to
  // 1000 points. For 10.3 points, 103 * 2 + 5 is 211, and a tenth of it gives 21 half points.
  if (halfPoints < kLeastHalfPoints || halfPoints > kMostHalfPoints) return {std::nullopt, RangeWarning("1", "1000")};
  return {static_cast<int32_t>(halfPoints), {}};
}

void ToolbarComboEnter(int32_t command, const std::string& text, int64_t chosenObject) {
  switch (command) {
    case kCommandZoom: ZoomComboEnter(text, chosenObject); break;
    case kCommandApplyStyleByName: {
      const std::u16string name = platform::Utf8ToUtf16(text);
      ExecuteVarCommand(kCommandApplyStyleByName, &name);
      break;
    }
    case kCommandOutlineLevel:
      // Outline levels come from list items alone; typed text that matches no item is ignored
      // without a warning.
      if (chosenObject >= 0) {
        const auto level = static_cast<int32_t>(chosenObject);
        ExecuteVarCommand(kCommandOutlineLevel, &level);
      }
      break;
    case kCommandFontName: {
      const std::u16string name = platform::Utf8ToUtf16(text);
      ExecuteVarCommand(kCommandFontName, &name);
      break;
    }
    case kCommandFontSize: SizeComboEnter(text); break;
    default: break;
  }
  // The next keys go on typing into the document, never into the box.
  ViewCommandHooks().FocusActiveDocumentWindow();
  ShellServices().InvalidateUserInterface();
}

namespace {

// Room around a preview's text, and its sizes in points.
constexpr int kPreviewPadding = 20;
constexpr int kStyleTextLeft = 10;
constexpr int kFontSamplePoints = 16;
constexpr int kUnavailablePoints = 14;
constexpr int kLargestSizePoints = 72;
constexpr size_t kLongestSample = 256;
// The warning red of the bar colours, light and dark.
constexpr uint32_t kWarningRed = 0x0000E0;
constexpr uint32_t kWarningRedOnDark = 0xB0B0FF;

// "Name (Ctrl+Shift+1)" when there is a key.
std::u16string WithHotKey(std::u16string text, uint32_t key) {
  if (key == 0) return text;
  char buffer[512];
  // snprintf cuts the result to 511 bytes, so a very long name cannot overrun the buffer.
  std::snprintf(buffer, sizeof buffer, "%s (%s)", platform::Utf16ToUtf8(text).c_str(), HotKeyToText(key).c_str());
  return platform::Utf8ToUtf16(buffer);
}

uint32_t ParamHotKey(THotKeyParamKind kind, TVarCommand_Param param) {
  int index = -1;
  return HotKeyManager().FindParamKey(kind, param, index);
}

// Bold, italic and single underline follow the current format (the brush's in its mode).
void TakeCurrentLook(TComboPreview& preview, int32_t command) {
  const TCheckFormats formats = FormatsToCheck(command);
  // With neither a document nor a brush there is no format to follow, and the preview keeps its
  // default look.
  if (!formats.hasDocument && !formats.fromFormatBrush) return;
  const auto prop = [&](TCharProp p) { return formats.chars[static_cast<size_t>(p)]; };
  preview.bold = prop(cpBold) == 1;
  preview.italic = prop(cpItalic) == 1;
  preview.underline = prop(cpUnderline) == 1;
}

bool IsInstalledFont(const std::u16string& name) {
  for (const platform::TInstalledFontFamily& family : platform::InstalledFontFamilies())
    if (family.name == name) return true;
  return false;
}

void FitAround(TComboPreview& preview, int textWidth, int textHeight) {
  preview.width = textWidth + kPreviewPadding;
  preview.height = textHeight + kPreviewPadding;
}

// An estimate of a line's pixels: the previews only need to be large enough.
int LineHeight(int points) { return points * 4 / 3 + 2; }
// Multiplies before dividing to keep the fraction until the end: ten characters at 16 points give
// 10 * 16 * 2 / 3 = 106 pixels.
int LineWidth(const std::u16string& text, int points) { return static_cast<int>(text.size()) * points * 2 / 3; }

}  // namespace

std::optional<TComboPreview> ComboItemPreview(int32_t command, const std::string& text) {
  if (!ToolbarManager().CurrentSettings().Previews) return std::nullopt;
  const TInterfaceColors& colors = InterfaceColors();
  TComboPreview preview;
  preview.background = colors.window;
  preview.textColor = colors.text;
  switch (command) {
    case kCommandFontName: {
      std::u16string name = platform::Utf8ToUtf16(text);
      if (name.empty()) return std::nullopt;
      // The font box can hold a typed name, so the name is looked up among the installed families;
      // the comparison is exact, including case.
      if (!IsInstalledFont(name)) {
        char message[512];
        std::snprintf(message, sizeof message, "The \"%s\" font is unavailable on this system", text.c_str());
        preview.text = platform::Utf8ToUtf16(message);
        preview.pointSize = kUnavailablePoints;
        preview.textColor = colors.dark ? kWarningRedOnDark : kWarningRed;
        FitAround(preview, LineWidth(preview.text, preview.pointSize), LineHeight(preview.pointSize));
        return preview;
      }
      preview.fontName = text;
      const TCheckFormats formats = FormatsToCheck(kCommandFontName);
      const int32_t halfPoints = formats.chars[static_cast<size_t>(cpSize)];
      // The current size is used when it is larger than 16 points: 48 half points show at 24, 20
      // half points at 16. A mixed size counts as 0 and gives 16.
      preview.pointSize = std::max(kFontSamplePoints, halfPoints == kUnsetProp ? 0 : halfPoints / 2);
      TakeCurrentLook(preview, kCommandFontName);
      preview.text = WithHotKey(name, ParamHotKey(THotKeyParamKind::Font, {name, 0}));
      // The cut comes before the measuring, so the frame fits the text that is really shown.
      if (preview.text.size() > kLongestSample) preview.text.resize(kLongestSample);
      FitAround(preview, LineWidth(preview.text, preview.pointSize), LineHeight(preview.pointSize));
      return preview;
    }
    case kCommandFontSize: {
      const TComboValue value = SizeComboValue(text);
      if (!value.parameter) return std::nullopt;
      const int32_t halfPoints = *value.parameter;
      // Keeps the sample between 1 and 72 points; a size of 200 is drawn at 72 while its text
      // still says 200.
      preview.pointSize = std::min(kLargestSizePoints, std::max(1, halfPoints / 2));
      TakeCurrentLook(preview, kCommandFontSize);
      preview.text = WithHotKey(platform::Utf8ToUtf16(text), ParamHotKey(THotKeyParamKind::FontSize, {{}, halfPoints}));
      FitAround(preview, LineWidth(preview.text, preview.pointSize), LineHeight(preview.pointSize));
      return preview;
    }
    case kCommandApplyStyleByName: {
      TDoc* doc = CommandTargetDoc();
      if (doc == nullptr) return std::nullopt;
      const TStyleList& styles = doc->Styles();
      // The list shows display names, so the style is searched by that name; a text that names no
      // style gets no preview.
      const int index = styles.IndexOfDisplayName(platform::Utf8ToUtf16(text));
      if (!styles.IsValidIndex(index)) return std::nullopt;
      const TStyle& style = styles[index];
      preview.text = WithHotKey(style.DisplayName.empty() ? style.Name : style.DisplayName, style.HotKey);
      preview.left = kStyleTextLeft;
      // The point size is not set for a style, so the estimate rests on the preview's default
      // size.
      FitAround(preview, LineWidth(preview.text, preview.pointSize), LineHeight(preview.pointSize));
      return preview;
    }
    default: return std::nullopt;
  }
}
