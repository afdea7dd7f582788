/*
 * Checks the toolbar's zoom, size, font and style boxes at three stages: text to parameter,
 * confirmed text to command, and list item to preview. The first test calls the conversion
 * functions directly. The fixture tests make a document active through the hooks, then either
 * confirm a text and read what the recording command ranges received, or ask for a preview. The
 * mouse tool, the command ranges and the toolbar settings are reached through global accessors,
 * not passed in.
 */
#include "commands/ToolbarComboBoxes.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "commands/HotKeys.h"
#include "commands/ToolbarManager.h"
#include "controls/InterfaceColors.h"
#include "document/model/Document.h"
#include "commands/Command.h"
#include "commands/ZoomCommands.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"

namespace {

constexpr const char* kInvalid = "The specified number is invalid.";

// A font size comes back in half points, so 10.5 gives 21 and 12 gives 24, while a zoom comes back
// as the plain percentage. Zero and text that is no number draw the invalid-number warning, not
// the range one, and a refused text carries no parameter.
TEST(ToolbarComboValues, TypedZoomsAndSizesGiveTheirParametersOrWarnings) {
  struct TCase {
    bool size;
    const char* text;
    // Holds -1 for typed text. A picked fit item brings its own value, which returns unchanged: 1
    // << 16 in, 1 << 16 out.
    int64_t chosen;
    std::optional<int32_t> parameter;
    std::string warning;
  };
  const TCase cases[] = {
      {false, "150 %", -1, 150, ""},
      {false, "5", -1, std::nullopt, "The number must be between 10 and 500."},
      {false, "501", -1, std::nullopt, "The number must be between 10 and 500."},
      {false, "abc", -1, std::nullopt, kInvalid},
      {false, "0", -1, std::nullopt, kInvalid},
      {false, "Page Width", 1 << 16, 1 << 16, ""},
      {true, "10.5", -1, 21, ""},
      {true, "12", -1, 24, ""},
      {true, "0.4", -1, std::nullopt, "The number must be between 1 and 1000."},
      {true, "1001", -1, std::nullopt, "The number must be between 1 and 1000."},
      {true, "0", -1, std::nullopt, kInvalid},
      {true, "big", -1, std::nullopt, kInvalid},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TComboValue value = c.size ? SizeComboValue(c.text) : ZoomComboValue(c.text, c.chosen);
    EXPECT_EQ(value.parameter, c.parameter);
    EXPECT_EQ(value.warning, c.warning);
  }
}

class ToolbarComboEnterTest : public CommandTest {};

TEST_F(ToolbarComboEnterTest, AnEmptySizeInFormatBrushModeMakesTheBrushForgetItsSize) {
  TShownDocument shown;
  hooks.active = shown.doc.get();
  MouseTool().mode = TMouseMode::FormatBrush;
  ToolbarComboEnter(212200, "", -1);
  TRecordingRange& fonts = Range(TCommandRangeKind::FontVar);
  ASSERT_EQ(fonts.executed, std::vector<int32_t>{212200});
  // An emptied box still runs the command, but with the lowest int32_t, which no size from 1 to
  // 1000 points can produce.
  EXPECT_EQ(*static_cast<const int32_t*>(fonts.parameters.back()), static_cast<int32_t>(0x80000000u));
}

// Keeps a copy of the zoom parameter, which lives only while the command runs.
class TZoomCapture final : public TRecordingRange {
 public:
  void Execute(int32_t id, const void* parameter) override {
    // The base call still records the id in executed, which the test compares. A null parameter
    // leaves the earlier copy in zoom.
    TRecordingRange::Execute(id, parameter);
    if (parameter != nullptr) zoom = *static_cast<const TZoomParameter*>(parameter);
  }
  TZoomParameter zoom;
};

TEST_F(ToolbarComboEnterTest, AConfirmedZoomRunsTheZoomCommandWithThePercentageOrFitMode) {
  TShownDocument shown;
  hooks.active = shown.doc.get();
  TZoomCapture capture;
  TCommandRange* previous = SetCommandRange(TCommandRangeKind::ViewVar, &capture);
  struct TCase {
    const char* text;
    int64_t chosen;
    uint16_t percent;
    TZoomMode mode;
  };
  // Typed text gives its percentage with the Fixed mode; the picked fit item gives its mode with a
  // percentage of 0.
  const TCase cases[] = {{"150 %", -1, 150, TZoomMode::Fixed}, {"Whole Pages", 3 << 16, 0, TZoomMode::WholePage}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    capture.executed.clear();
    ToolbarComboEnter(206100, c.text, c.chosen);
    EXPECT_EQ(capture.executed, std::vector<int32_t>{206100});
    EXPECT_EQ(capture.zoom.percent, c.percent);
    EXPECT_EQ(capture.zoom.mode, c.mode);
  }
  capture.executed.clear();
  platform::TScriptedPrompts prompts;
  ToolbarComboEnter(206100, "5", -1);
  EXPECT_TRUE(capture.executed.empty()) << "a value out of range zooms nothing";
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "The number must be between 10 and 500.");
  // The capture is a local that dies with this test, so the range saved above takes its place
  // again.
  SetCommandRange(TCommandRangeKind::ViewVar, previous);
}

TEST_F(ToolbarComboEnterTest, PreviewsShowAMissingFontInRedAStylesHotKeyAndNothingWhenOff) {
  TShownDocument shown;
  hooks.active = shown.doc.get();
  TStyleList& styles = shown.doc->Styles();
  ASSERT_GT(styles.Count(), 0);
  TStyle& style = styles[0];
  style.HotKey = MakeHotKey(1 | 4, '1');
  const std::string styleName = platform::Utf16ToUtf8(style.DisplayName.empty() ? style.Name : style.DisplayName);
  if (style.DisplayName.empty()) style.DisplayName = style.Name;

  const std::optional<TComboPreview> missing = ComboItemPreview(212100, "No Such Font Anywhere");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->text, u"The \"No Such Font Anywhere\" font is unavailable on this system");
  // Red sits in the low byte of these colours: 0x0000E0 is a dark red, 0xB0B0FF a pale one for the
  // dark interface.
  EXPECT_EQ(missing->textColor, InterfaceColors().dark ? 0xB0B0FFu : 0x0000E0u);

  // This part needs the DejaVu Sans font on the machine that runs the tests; otherwise the preview
  // would be the warning text.
  const std::optional<TComboPreview> installed = ComboItemPreview(212100, "DejaVu Sans");
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->fontName, "DejaVu Sans");
  EXPECT_EQ(installed->text, u"DejaVu Sans");
  EXPECT_GE(installed->pointSize, 16);

  const std::optional<TComboPreview> styled = ComboItemPreview(209050, styleName);
  ASSERT_TRUE(styled);
  EXPECT_EQ(styled->text, platform::Utf8ToUtf16(styleName + " (Ctrl+Shift+1)"));

  const std::optional<TComboPreview> sized = ComboItemPreview(212200, "96");
  ASSERT_TRUE(sized);
  EXPECT_EQ(sized->pointSize, 72) << "at most 72 points";
  EXPECT_FALSE(ComboItemPreview(212200, "0")) << "no value, no preview";
  EXPECT_FALSE(ComboItemPreview(206100, "100%")) << "the zoom box has none";

  ToolbarManager().CurrentSettings().Previews = false;
  EXPECT_FALSE(ComboItemPreview(212100, "DejaVu Sans"));
  ToolbarManager().CurrentSettings().Previews = true;
}

}  // namespace
