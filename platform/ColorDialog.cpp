/*
 * Lets the user pick a colour and hands it back as 0x00BBGGRR. The current colour goes into the
 * prompt as hexadecimal text, and the answer comes back in the same form, so the Qt dialog in the
 * callback and a scripted answer both pass through one parser. The caller's colour changes only
 * after that parse succeeds.
 */
#include "platform/ColorDialog.h"

#include <QColorDialog>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/UserPrompt.h"

namespace platform {

namespace {

QColor QColorOfValue(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

uint32_t ValueOfQColor(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
         static_cast<uint32_t>(color.blue()) << 16;
}

std::string HexText(uint32_t color) {
  char text[8];
  // Red is the low byte but is printed first: 0x000000FF gives "ff0000". Six digits and the
  // terminator fit in the eight bytes.
  std::snprintf(text, sizeof text, "%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

std::optional<uint32_t> ValueOfHexText(const std::string& text) {
  uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  // from_chars stops quietly at the first character that is no digit, so the end check is what
  // refuses "12345g".
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Swaps red and blue: "ff8000" parses as 0xFF8000 and becomes 0x0080FF.
  return (rgb >> 16) | (rgb & 0x00FF00) | (rgb & 0xFF) << 16;
}

}  // namespace

bool ChooseColor(uint32_t& color, TDialogCustomColors& customColors) {
  TPrompt prompt;
  prompt.kind = TPromptKind::Dialog;
  prompt.caption = "Color";
  prompt.choices = {"OK", "Cancel"};
  prompt.value = HexText(color);
  const TPromptAnswer answer = AskUser(prompt, [&] {
    for (int i = 0; i < static_cast<int>(customColors.size()); ++i)
      QColorDialog::setCustomColor(i, QColorOfValue(customColors[static_cast<size_t>(i)]));
    QColorDialog dialog(QColorOfValue(color));
    dialog.setWindowTitle(QStringLiteral("Color"));
    TPromptAnswer result;
    result.choice = dialog.exec() == QDialog::Accepted ? 0 : 1;
    result.value = HexText(ValueOfQColor(dialog.selectedColor()));
    for (int i = 0; i < static_cast<int>(customColors.size()); ++i)
      customColors[static_cast<size_t>(i)] = ValueOfQColor(QColorDialog::customColor(i));
    return result;
  });
  if (answer.choice != 0) return false;
  const std::optional<uint32_t> chosen = ValueOfHexText(answer.value);
  if (!chosen) return false;
  color = *chosen;
  return true;
}

}  // namespace platform
