#include "commands/ToolbarComboBoxes.h"

#include <charconv>

#include "base/FormatProps.h"
#include "base/MessageBox.h"
#include "commands/Command.h"
#include "commands/FontCommands.h"
#include "commands/StyleCommands.h"
#include "commands/ZoomCommands.h"
#include "controls/ValidCmp.h"
#include "document/model/CaretAttributes.h"
#include "platform/Utf.h"

namespace {

constexpr std::string_view kInvalidNumber = "The specified number is invalid.";
constexpr std::string_view kNumberRange = "The number must be between %s and %s.";
constexpr int32_t kLeastHalfPoints = 2;
constexpr int32_t kMostHalfPoints = 2000;
// The Format Brush forgets its size.
constexpr int32_t kNoSize = static_cast<int32_t>(0x80000000u);

std::optional<int32_t> ParseInteger(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string RangeWarning(std::string_view least, std::string_view most) {
  std::string text(kNumberRange);
  for (const std::string_view argument : {least, most}) text.replace(text.find("%s"), 2, argument);
  return text;
}

void ZoomComboEnter(const std::string& text, int64_t chosenObject) {
  const TComboValue value = ZoomComboValue(text, chosenObject);
  if (!value.parameter) return ShowWarning(value.warning);
  TZoomParameter zoom;
  zoom.percent = static_cast<uint16_t>(*value.parameter & 0xFFFF);
  zoom.mode = static_cast<TZoomMode>((*value.parameter >> 16) & 0xFF);
  ExecuteVarCommand(kCommandZoom, &zoom);
}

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
  const std::u16string tenthsText = NormalizeDecimalText(platform::Utf8ToUtf16(text), 1);
  const std::optional<int32_t> tenths = ParseInteger(platform::Utf16ToUtf8(tenthsText));
  if (!tenths || *tenths == 0) return {std::nullopt, std::string(kInvalidNumber)};
  // Tenths of a point into half points, rounded.
  const int64_t halfPoints = (static_cast<int64_t>(*tenths) * 2 + (*tenths >= 0 ? 5 : -5)) / 10;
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
}
