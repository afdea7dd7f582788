#include "base/ColorManager.h"

#include <gtest/gtest.h>

#include "base/Colors.h"
#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/ShellServices.h"
#include "platform/SystemColors.h"

namespace {

class TCountingShell : public TShellServices {
 public:
  int refreshes = 0;
  void RefreshAllDocumentWindows() override { ++refreshes; }
};

}  // namespace

TEST(ColorManager, SchemeText) {
  TColorScheme scheme = AllDefaultColorScheme();
  EXPECT_EQ(ColorListToHex(scheme), "");
  scheme[crAutoText] = 0x00E6D8AD;
  scheme[crPageBackground] = 0x00800000;
  const std::string text = ColorListToHex(scheme);
  EXPECT_EQ(text, "00E6D8ADFFFFFFFFFFFFFFFF00800000");
  EXPECT_EQ(ParseColorListHex(text), scheme);

  // Further characters and a short last group are ignored; a group that is no number is a default.
  TColorScheme parsed = ParseColorListHex("000000FFzzzzzzzz00FFFFFF0012");
  EXPECT_EQ(parsed[0], 0x000000FFu);
  EXPECT_EQ(parsed[1], kSchemeDefault);
  EXPECT_EQ(parsed[2], 0x00FFFFFFu);
  EXPECT_EQ(parsed[3], kSchemeDefault);
  std::string long16(16 * 8, '0');
  EXPECT_EQ(ParseColorListHex(long16), TColorScheme{});
}

TEST(ColorManager, PredefinedSchemes) {
  EXPECT_EQ(PredefinedColorSchemeName(0), "Standard");
  EXPECT_EQ(PredefinedColorScheme(0), AllDefaultColorScheme());
  EXPECT_EQ(PredefinedColorSchemeName(1), "Deep Blue");
  const TColorScheme deepBlue = PredefinedColorScheme(1);
  EXPECT_EQ(deepBlue[crAutoText], 0x00E6D8ADu);
  EXPECT_EQ(deepBlue[12], 0x00808080u);
  EXPECT_EQ(deepBlue[13], kSchemeDefault);
  const TColorScheme desertSoul = PredefinedColorScheme(10);
  EXPECT_EQ(PredefinedColorSchemeName(10), "Desert Soul");
  EXPECT_EQ(desertSoul[1], kSchemeDefault);
  EXPECT_EQ(desertSoul[6], kSchemeDefault);
  EXPECT_EQ(desertSoul[9], 0x00C9F3F5u);
  // Every scheme with colours of its own can be read: text on the page at 4.5:1, marks at 3:1.
  for (int index = 1; index < kPredefinedColorSchemeCount; ++index) {
    const TColorScheme scheme = PredefinedColorScheme(index);
    const uint32_t page = GetSchemeColor(scheme, crPageBackground);
    EXPECT_GE(ContrastRatio(GetSchemeColor(scheme, crAutoText), page), 4.5) << PredefinedColorSchemeName(index);
    EXPECT_GE(ContrastRatio(GetSchemeColor(scheme, crSpecialSymbol), page), 3) << PredefinedColorSchemeName(index);
  }
  EXPECT_EQ(ColorRoleName(crPageMargin), "Page margin");
}

TEST(ColorManager, DefaultsAndPalettes) {
  const TColorScheme defaults = AllDefaultColorScheme();
  EXPECT_EQ(GetSchemeColor(defaults, crSelection), RgbColor(0xC8, 0xDF, 0xF7));
  EXPECT_EQ(GetSchemeColor(defaults, crRulerNewTab), RgbColor(0xFF, 0, 0));
  EXPECT_EQ(GetSchemeColor(defaults, crAutoText), platform::SystemColor(platform::TSystemColor::WindowText));
  EXPECT_EQ(GetSchemeColor(defaults, crPageBackground), platform::SystemColor(platform::TSystemColor::Window));
  TColorScheme scheme = defaults;
  scheme[crPageBackground] = 0x00112233;
  EXPECT_EQ(GetSchemeColor(scheme, crPageMargin), 0x00112233u);  // the margin follows the page
  scheme[crPageMargin] = 0x00445566;
  EXPECT_EQ(GetSchemeColor(scheme, crPageMargin), 0x00445566u);

  TCountingShell shell;
  SetShellServices(&shell);
  TColorManager& manager = ColorManager();
  const TColorPalette& builtIn = manager.GetDefaultPalette();
  // The selection colour keeps its top byte as the scheme gives it; painting takes the low 24 bits.
  EXPECT_EQ(builtIn.Color(crSelection), 0xFFF1CDA8u);
  EXPECT_EQ(builtIn.PaintColor(crSelection), 0x00F1CDA8u);
  EXPECT_EQ(builtIn.Color(crPageMargin), kColorBlack);

  TColorScheme dark = defaults;
  dark[crPageBackground] = 0x00808080;
  manager.ApplyColorMode(dark);
  EXPECT_EQ(shell.refreshes, 1);
  EXPECT_EQ(&manager.ActivePalette(), &manager.SchemePalette());
  EXPECT_EQ(manager.AdaptColor(0x000000FF), 0x00FFFF00u);
  EXPECT_EQ(manager.AdaptColorTo(0x000000FF, kColorAuto), 0x00FFFF00u);
  EXPECT_EQ(manager.AdaptColorTo(0x000000FF, kColorWhite), 0x000000FFu);
  manager.UseDefaultPalette();
  EXPECT_EQ(manager.AdaptColor(0x000000FF), 0x000000FFu);
  manager.UseSchemePalette();

  // The format descriptions name colours through the manager.
  TCharProps props;
  ClearCharProps(props);
  props[cpColor] = 0x00FF0000;
  EXPECT_NE(DescribeFormat(&props, nullptr, "; ", TDescribeFlags::None).find("blue"), std::string::npos);
  FreeColorManager();
  EXPECT_FALSE(GetFormatDescriptionServices().colorName);
  SetShellServices(nullptr);
}
