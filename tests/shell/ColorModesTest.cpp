// The colour modes: the "ColorScheme" section read and written, the default of the switch that
// follows the desktop, and the switch following a change of the desktop's preference (the
// desktop's answer given by the test instead of the settings portal).

#include "shell/ColorModes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/ColorPalette.h"
#include "base/IniFile.h"
#include "base/OptionRecords.h"
#include "base/SettingsStorage.h"
#include "commands/ToolbarManager.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::TSystemColorScheme;

// Each test works on its own option records, swapped in while the fixture is built and swapped out
// in its destructor. Read feeds settings text through a real ini file into those records, and
// Written turns them back into text, so a test can compare both directions. The desktop's answer
// and the settings version are kept outside the records and are reset separately.
class ColorModesTest : public ::testing::Test {
 protected:
  ColorModesTest() { Desktop(TSystemColorScheme::NoPreference); }
  // The body runs before the members are destroyed, so the previous records are back in place
  // before m_records goes away. The version is reset because Read may have loaded an older one.
  ~ColorModesTest() override {
    Desktop(TSystemColorScheme::NoPreference);
    SetOptionRecords(m_previous);
    SettingsVersion = kCurrentSettingsVersion;
  }
  // What the desktop says now, without a mode following it.
  static void Desktop(TSystemColorScheme scheme) {
    // Following is switched off first, so the new answer is only remembered. With it on,
    // FollowDesktopColorScheme could also switch the mode.
    ColorSchemeOptions().choice.followsSystem = false;
    FollowDesktopColorScheme(scheme);
  }
  // The version is loaded before the section because it decides which keys count: settings older
  // than the mode keys are converted instead. The default version is new enough for the mode keys.
  // The file is truncated, so each call replaces the settings of the one before.
  static void Read(const std::string& text, const char* version = "40400000") {
    const fs::path file = testsupport::TempDir() / "colors.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "[General]\r\nLastRunVer=" << version << "\r\n" << text;
    TIniFile store(file, TIniFileMode::Read, TIniFileBytes::AsStored);
    LoadSettingsVersion(store);
    ReadColorSchemeSection(store);
  }
  static std::string Written() {
    TIniFile store(testsupport::TempDir() / "written.ini", TIniFileMode::Write);
    WriteColorSchemeSection(store);
    return store.OutputText();
  }

 private:
  TOptionRecords m_records;
  // Members are initialised in the order they are declared, so m_records exists by the time it is
  // installed here, and both are ready before the constructor's body calls Desktop.
  TOptionRecords* m_previous = SetOptionRecords(&m_records);
};

TEST_F(ColorModesTest, TheSectionGivesTheModesAndTheChoice) {
  struct TCase {
    const char* what;
    TSystemColorScheme desktop;
    std::string section;
    int mode;
    bool follows;
  };
  // Modes are 0 Light, 1 Dark and 2 Custom, and 256 is added when the mode follows the desktop. So
  // 257 is Dark and following, which a light desktop turns into mode 0, and 258 is Custom and
  // following, which a silent desktop leaves at 2.
  const TCase cases[] = {
      {"nothing stored, the desktop silent: Light, not following", TSystemColorScheme::NoPreference, "", 0, false},
      {"nothing stored, the desktop dark: following it into Dark", TSystemColorScheme::Dark, "", 1, true},
      {"Custom chosen, not following", TSystemColorScheme::Dark, "[ColorScheme]\r\nColorMode=2\r\n", 2, false},
      {"following a light desktop overrides the stored Dark", TSystemColorScheme::Light,
       "[ColorScheme]\r\nColorMode=257\r\n", 0, true},
      {"following a silent desktop keeps the stored mode", TSystemColorScheme::NoPreference,
       "[ColorScheme]\r\nColorMode=258\r\n", 2, true},
      {"a mode out of range reads as Light", TSystemColorScheme::NoPreference, "[ColorScheme]\r\nColorMode=3\r\n", 0,
       false},
      {"a damaged value reads as the default", TSystemColorScheme::Light, "[ColorScheme]\r\nColorMode=x2\r\n", 0, true},
  };
  for (const TCase& c : cases) {
    // The desktop's answer has to be set before reading, because the default choice and a
    // following mode are both worked out from it during the read.
    Desktop(c.desktop);
    Read(c.section);
    EXPECT_EQ(CurrentColorModeChoice().mode, c.mode) << c.what;
    EXPECT_EQ(CurrentColorModeChoice().followsSystem, c.follows) << c.what;
  }
}

TEST_F(ColorModesTest, ChangedColoursAndTheChoiceSurviveARoundTrip) {
  Read("");
  EXPECT_EQ(Written().find('='), std::string::npos) << "defaults write nothing";

  // Nine colours of the scheme text: the rest take their defaults.
  const std::string nine = "00112233001122340011223500112236001122370011223800112239001122400011224A";
  Read("[ColorScheme]\r\nMode2UI=1193046\r\nMode0CS=" + nine + "\r\nColorMode=2\r\nColPal=00ff0000\r\nMoreCols=1\r\n");
  const TColorSchemeOptions& options = ColorSchemeOptions();
  // Main colours are stored in decimal: 1193046 is 0x123456.
  EXPECT_EQ(options.modes[2].mainColor, 0x123456u);
  EXPECT_EQ(options.modes[0].scheme[0], 0x00112233u);
  // A scheme is stored as eight hex digits per colour, so the 72 digits above give indexes 0 to 8,
  // and index 9 is the first to take its default.
  EXPECT_EQ(options.modes[0].scheme[8], 0x0011224Au);
  EXPECT_EQ(options.modes[0].scheme[9], AllDefaultColorScheme()[9]);
  EXPECT_EQ(options.modes[1].mainColor, BuiltInColorMode(1).mainColor);

  const std::string text = Written();
  // These are substring searches, so they pass whether or not more colours follow the nine in the
  // Mode0CS value.
  for (const std::string& kept : {std::string("Mode2UI=1193046"), "Mode0CS=" + nine, std::string("ColorMode=2"),
                                  std::string("ColPal=00ff0000"), std::string("MoreCols=1")})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;
  // Only what differs from the defaults is written. Dark was never touched, Light has only its
  // scheme changed and Custom only its main colour, so the other keys stay out.
  for (const char* left : {"Mode1", "Mode0UI", "Mode2CS", "ColDlg_CustCols"})
    EXPECT_EQ(text.find(left), std::string::npos) << left << " in " << text;
}

TEST_F(ColorModesTest, ThePaletteKeysAreReadAndWrittenInTheSection) {
  Read("[ColorScheme]\r\nColPal=?\r\nMoreCols=255\r\nColDlg_CustCols=00ff00ff\r\n");
  // The stored "?" stands for a palette the user emptied, which is not the same as a missing key.
  // Only the automatic entry remains.
  EXPECT_EQ(PaletteColors(), std::vector<uint32_t>{kPaletteAutomatic}) << "an emptied palette";
  EXPECT_EQ(ColorPaletteOptions().moreColorsColor, 0xFFu);
  // The custom colours are held as single bytes, two hex digits each, so "00ff00ff" puts 0xFF at
  // index 1.
  EXPECT_EQ(ColorPaletteOptions().customColors[1], 0xFF);
  EXPECT_EQ(ColorPaletteOptions().customColors[2], 0x00);
  const std::string text = Written();
  // The carriage return in the last search matters: four bytes were read, but the value written
  // back ends after three.
  for (const char* kept : {"ColPal=?", "MoreCols=255", "ColDlg_CustCols=00ff00\r"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;

  // The built-in palette, no chosen colour and unused custom colours leave the keys out.
  Read("[ColorScheme]\r\nColPal=zz\r\nMoreCols=x\r\nColDlg_CustCols=0\r\n");
  // Values that can't be read fall back to the defaults, and defaults are not written, so the
  // section comes out without any key.
  EXPECT_EQ(PaletteColorsWithoutAutomatic(), DefaultPaletteColors());
  EXPECT_EQ(Written().find('='), std::string::npos) << Written();
}

TEST_F(ColorModesTest, AFollowingModeSwitchesWhenTheDesktopChanges) {
  struct TCase {
    const char* what;
    TColorModeChoice before;
    TSystemColorScheme now;
    bool switched;
    int modeAfter;
  };
  // The result tells whether the mode switched, not whether the answer changed. In the third case
  // the desktop goes from Light, left by the case before, to Dark, yet the mode is already Dark
  // and nothing switches.
  const TCase cases[] = {
      {"Light following, the desktop turns dark", {0, true}, TSystemColorScheme::Dark, true, 1},
      {"Dark following, the desktop turns light", {1, true}, TSystemColorScheme::Light, true, 0},
      {"Dark following, the desktop stays dark", {1, true}, TSystemColorScheme::Dark, false, 1},
      {"Custom following, the desktop falls silent", {2, true}, TSystemColorScheme::NoPreference, false, 2},
      {"Light not following, the desktop turns dark", {0, false}, TSystemColorScheme::Dark, false, 0},
  };
  for (const TCase& c : cases) {
    ColorSchemeOptions().choice = c.before;
    EXPECT_EQ(FollowDesktopColorScheme(c.now), c.switched) << c.what;
    EXPECT_EQ(CurrentColorModeChoice().mode, c.modeAfter) << c.what;
    EXPECT_EQ(CurrentColorModeChoice().followsSystem, c.before.followsSystem) << c.what;
    // The answer is remembered even when the mode doesn't follow it, so switching following on
    // later can use it.
    EXPECT_EQ(DesktopColorScheme(), c.now) << c.what;
  }
}

TEST_F(ColorModesTest, OldSettingsBecomeTheCustomModeUnlessTheyAreLight) {
  struct TCase {
    const char* what;
    TSystemColorScheme desktop;
    uint32_t interfaceColor;  // kept by the old toolbar layout
    std::string colors2;
    TColorMode custom;
    TColorModeChoice choice;
  };
  const std::string nine = "00112233001122340011223500112236001122370011223800112239001122400011224A";
  // Old settings hold one interface colour and one list of document colours. If both match Light,
  // the choice is made as if nothing were stored: following when the desktop tells, plain Light
  // when it is silent. Any colour of its own moves both into Custom, chosen and not following,
  // whatever the desktop says.
  const TCase cases[] = {
      {"Light's colours, the desktop tells: Light, following it", TSystemColorScheme::Light, 0xFFFFFF, "",
       BuiltInColorMode(2), {0, true}},
      {"Light's colours, the desktop silent: Light, not following", TSystemColorScheme::NoPreference, 0xFFFFFF, "",
       BuiltInColorMode(2), {0, false}},
      {"an interface colour of its own: Custom", TSystemColorScheme::Dark, 0x336699, "",
       {0x336699, AllDefaultColorScheme()}, {2, false}},
      {"document colours of their own: Custom", TSystemColorScheme::Light, 0xFFFFFF, nine,
       {0xFFFFFF, ParseColorListHex(nine)}, {2, false}},
  };
  // This is a reference to the toolbar manager's shared settings, which the fixture's records
  // don't cover. The old colour is therefore saved here and put back after the loop.
  TToolbarSettings& layout = ToolbarManager().CurrentSettings();
  const uint32_t savedColor = layout.LegacyColor;
  for (const TCase& c : cases) {
    Desktop(c.desktop);
    layout.LegacyColor = c.interfaceColor;
    // Mode keys of the newer layout are not read from settings this old.
    Read("[ColorScheme]\r\nColors2=" + c.colors2 + "\r\nMode2UI=1193046\r\nColorMode=1\r\n", "40306999");
    const TColorSchemeOptions& options = ColorSchemeOptions();
    // The text read also holds Mode2UI=1193046. Had that key been used, this would be 0x123456 in
    // every case instead of the converted or built-in colour.
    EXPECT_EQ(options.modes[2].mainColor, c.custom.mainColor) << c.what;
    EXPECT_EQ(options.modes[2].scheme, c.custom.scheme) << c.what;
    EXPECT_EQ(options.modes[0].mainColor, BuiltInColorMode(0).mainColor) << c.what;
    EXPECT_EQ(CurrentColorModeChoice().mode, c.choice.mode) << c.what;
    EXPECT_EQ(CurrentColorModeChoice().followsSystem, c.choice.followsSystem) << c.what;
  }
  layout.LegacyColor = savedColor;
}

TEST_F(ColorModesTest, CancellingTheOptionsPutsTheModesBackExactly) {
  Read("[ColorScheme]\r\nMode2UI=1193046\r\nColorMode=2\r\n");
  // This is a copy, not a reference, so the edits below can't change what the restored modes are
  // compared with.
  const TColorSchemeOptions before = ColorSchemeOptions();
  BackupColorModes();
  // What the options dialog does while it is open: a preset into Custom, its main colour, Dark chosen.
  TColorSchemeOptions& edited = ColorSchemeOptions();
  // The edits go straight into the live options, as the backup is the only way back. They touch
  // two modes and the choice, so restoring just the chosen mode would not be enough.
  edited.modes[2].scheme = PredefinedColorScheme(13);
  edited.modes[2].mainColor = 0x010203;
  edited.modes[1].scheme[crSelection] = 0x00ABCDEF;
  SetColorModeChoice({1, true});
  RestoreColorModes();
  for (size_t n = 0; n < kColorModeCount; ++n) {
    EXPECT_EQ(ColorSchemeOptions().modes[n].mainColor, before.modes[n].mainColor) << n;
    EXPECT_EQ(ColorSchemeOptions().modes[n].scheme, before.modes[n].scheme) << n;
  }
  EXPECT_EQ(CurrentColorModeChoice().mode, 2);
  EXPECT_FALSE(CurrentColorModeChoice().followsSystem);
  // Restoring the records alone would leave the colour manager painting with the Dark mode chosen
  // above, so its palette is checked separately.
  EXPECT_EQ(ColorManager().SchemePalette().Color(crPageBackground), GetSchemeColor(before.modes[2].scheme, crPageBackground))
      << "the restored mode is the one painted with";
  EXPECT_EQ(Written().find("Mode1"), std::string::npos) << "the Dark mode's edit is gone";
}

}  // namespace
