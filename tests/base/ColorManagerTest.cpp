/*
 * Checks the text form of colour schemes, the predefined schemes, the colours that unset entries
 * fall back to, and the program-wide colour manager. The first two tests work on plain scheme
 * values. The last one follows a fixed order: it installs a counting shell, fetches the manager,
 * switches between the built-in and the scheme palette, and finally frees the manager and removes
 * the shell, so that no shared state is left behind.
 */
#include "base/ColorManager.h"

#include <gtest/gtest.h>

#include "base/Colors.h"
#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/ShellServices.h"
#include "platform/SystemColors.h"

namespace {

// Counts the refresh calls, so a test can tell that applying a colour mode refreshes the document
// windows once and not several times.
class TCountingShell : public TNullShellServices {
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
  // Each entry takes eight digits and the text stops after the last one that is set. The two unset
  // entries between the text and page colours are written as FFFFFFFF to hold their places; those
  // after the page colour are left out.
  EXPECT_EQ(text, "00E6D8ADFFFFFFFFFFFFFFFF00800000");
  EXPECT_EQ(ParseColorListHex(text), scheme);

  // Further characters and a short last group are ignored; a group that is no number is a default.
  TColorScheme parsed = ParseColorListHex("000000FFzzzzzzzz00FFFFFF0012");
  EXPECT_EQ(parsed[0], 0x000000FFu);
  EXPECT_EQ(parsed[1], kSchemeDefault);
  EXPECT_EQ(parsed[2], 0x00FFFFFFu);
  EXPECT_EQ(parsed[3], kSchemeDefault);
  std::string long16(16 * 8, '0');
  // A group of zeros is the colour black and not an unset entry, so the expected scheme is a
  // value-initialised one instead of AllDefaultColorScheme().
  EXPECT_EQ(ParseColorListHex(long16), TColorScheme{});
}

TEST(ColorManager, PredefinedSchemes) {
  struct TCase {
    int index;
    const char* name;
    int colorsSet;  // the entries the text gives, the rest unset
    int entry;      // one entry and its colour
    uint32_t color;
  };
  const TCase cases[] = {
      {0, "Standard", 0, 0, kSchemeDefault},
      {1, "Deep Blue", 13, crRulerGrayedTab, 0x00808080},
      {6, "Lilac Mist", 13, crAutoText, kSchemeDefault},  // a stored FFFFFFFF is unset too
      {7, "Corvantic Wind", 9, crRulerMargin, 0x00B8AB34},  // 72 digits: entries 0 to 8
      {8, "Sleepwalker's Fantasy", 12, crPageBackground, 0x00202020},
      {9, "Arctic Kiss", 13, crSelection, kSchemeDefault},
      {10, "Desert Soul", 10, crRulerCore, 0x00C9F3F5},
      {11, "Shark Mouth", 14, crRulerNewTab, 0x00FFFF00},
      {12, "Green Dream", 14, crRulerNewTab, 0x000000FF},
      {16, "Plum Aroma", 12, crRulerTab, 0x00000000},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PredefinedColorSchemeName(c.index), c.name);
    const TColorScheme scheme = PredefinedColorScheme(c.index);
    EXPECT_EQ(scheme[static_cast<size_t>(c.entry)], c.color) << c.name;
    // Everything from colorsSet on must be unset, but an earlier entry may be unset too: Lilac
    // Mist has 13 entries, and its entry 0 is a stored default. So colorsSet gives the length of
    // the scheme's text, not the number of real colours in it.
    for (int entry = c.colorsSet; entry < kColorSchemeSize; ++entry)
      EXPECT_EQ(scheme[static_cast<size_t>(entry)], kSchemeDefault) << c.name << " entry " << entry;
  }
  EXPECT_EQ(PredefinedColorSchemeName(kPredefinedColorSchemeCount - 1), "Plum Aroma");
  // The index just past the last scheme gives an empty name.
  EXPECT_EQ(PredefinedColorSchemeName(kPredefinedColorSchemeCount), "");
  EXPECT_EQ(ColorRoleName(crPageMargin), "Page margin");
}

TEST(ColorManager, DefaultsAndPalettes) {
  const TColorScheme defaults = AllDefaultColorScheme();
  EXPECT_EQ(GetSchemeColor(defaults, crSelection), RgbColor(0xC8, 0xDF, 0xF7));
  EXPECT_EQ(GetSchemeColor(defaults, crRulerNewTab), RgbColor(0xFF, 0, 0));
  // Selection and new-tab colours fall back to fixed values, while text and page follow the
  // system, so these two are compared with SystemColor and not with a number.
  EXPECT_EQ(GetSchemeColor(defaults, crAutoText), platform::SystemColor(platform::TSystemColor::WindowText));
  EXPECT_EQ(GetSchemeColor(defaults, crPageBackground), platform::SystemColor(platform::TSystemColor::Window));
  TColorScheme scheme = defaults;
  scheme[crPageBackground] = 0x00112233;
  EXPECT_EQ(GetSchemeColor(scheme, crPageMargin), 0x00112233u);  // the margin follows the page
  scheme[crPageMargin] = 0x00445566;
  EXPECT_EQ(GetSchemeColor(scheme, crPageMargin), 0x00445566u);

  TCountingShell shell;
  // The shell is a local object, so it has to be taken out again before the test returns;
  // otherwise the shared pointer would outlive it.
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
  // AdaptColor works against the page of the active palette: red turns into FFFF00 on the grey
  // page and stays red once the default palette is active. AdaptColorTo takes the background as an
  // argument, and kColorAuto there gives the same result as the active page.
  EXPECT_EQ(manager.AdaptColor(0x000000FF), 0x00FFFF00u);
  EXPECT_EQ(manager.AdaptColorTo(0x000000FF, kColorAuto), 0x00FFFF00u);
  EXPECT_EQ(manager.AdaptColorTo(0x000000FF, kColorWhite), 0x000000FFu);
  manager.UseDefaultPalette();
  EXPECT_EQ(manager.AdaptColor(0x000000FF), 0x000000FFu);
  manager.UseSchemePalette();

  // The format descriptions name colours through the manager.
  TCharProps props;
  ClearCharProps(props);
  // Colour values hold blue in the high byte, so 00FF0000 has to be described as blue.
  props[cpColor] = 0x00FF0000;
  EXPECT_NE(DescribeFormat(&props, nullptr, "; ", TDescribeFlags::None).find("blue"), std::string::npos);
  FreeColorManager();
  // Freeing the manager also clears the colour-name hook it had put into the format descriptions,
  // so they cannot call a manager that is gone.
  EXPECT_FALSE(GetFormatDescriptionServices().colorName);
  SetShellServices(nullptr);
}
