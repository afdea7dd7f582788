/*
 * Checks how toolbar layouts are read from and written to their stored form, a run of records that
 * each hold a 16-bit tag, a 16-bit byte count and 32-bit values. Record and Join build such bytes
 * by hand, damaged ones included, and Loaded feeds them to a fresh layout. Tags lists what
 * SaveToBytes wrote, and ExpectSameStoredFields compares two layouts after a round trip through
 * bytes or through an ini file. The last two tests leave the stored form aside and check combo
 * widths and Assign in memory.
 */
#include "commands/ToolbarSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/IniFile.h"
#include "controls/CommandBarMetrics.h"
#include "platform/ByteOrder.h"
#include "tests/support/TestSupport.h"

namespace {

// Band indexes, used for BandWidths and BandLists and as bit numbers in DisabledBars. Records name
// a band by the id that BandIdOfBand returns, so the two must not be mixed.
constexpr int kEditBand = 1;
constexpr int kFontBand = 2;

// One stored record: the tag, its length and the 32-bit values; a length of -1 is the values',
// a shorter one cuts the values.
std::vector<uint8_t> Record(uint16_t tag, std::initializer_list<int32_t> values, int length = -1) {
  std::vector<uint8_t> bytes(4 + 4 * values.size());
  platform::WriteU16LE(bytes.data(), tag);
  // The count written here may differ from the bytes that follow: Record(62, {0}, 40) claims 40
  // bytes and carries 4, which makes a record that runs past the end.
  platform::WriteU16LE(bytes.data() + 2, static_cast<uint16_t>(length >= 0 ? length : static_cast<int>(4 * values.size())));
  size_t at = 4;
  for (const int32_t v : values) {
    platform::WriteI32LE(bytes.data() + at, v);
    at += 4;
  }
  // Only a shorter length trims the buffer. Record(80, {0}, 2) ends up as 4 + 2 = 6 bytes, while a
  // length beyond the values leaves the bytes as they are.
  if (length >= 0 && static_cast<size_t>(length) < 4 * values.size()) bytes.resize(4 + static_cast<size_t>(length));
  return bytes;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> records) {
  std::vector<uint8_t> all;
  for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
  return all;
}

std::vector<uint16_t> Tags(const std::vector<uint8_t>& bytes) {
  std::vector<uint16_t> tags;
  // Steps by 4 plus the stored count, so a record with a count of 0 still moves on and the loop
  // ends. A tag is listed even when its values are cut off, because only the header has to fit.
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4 + platform::ReadU16LE(&bytes[at + 2]))
    tags.push_back(platform::ReadU16LE(&bytes[at]));
  return tags;
}

TToolbarSettings Loaded(const std::vector<uint8_t>& bytes) {
  TToolbarSettings settings(TToolbarKind::ToolBands);
  settings.LoadFromBytes(bytes);
  return settings;
}

// Every field that is stored, for comparing two layouts.
void ExpectSameStoredFields(const TToolbarSettings& a, const TToolbarSettings& b) {
  // Kind, Changed and LegacyColor are not compared here, so a test that depends on one of them has
  // to check it itself.
  EXPECT_EQ(a.CustomizeContextToolbars, b.CustomizeContextToolbars);
  EXPECT_EQ(a.Brightness, b.Brightness);
  EXPECT_EQ(a.Rows, b.Rows);
  EXPECT_EQ(a.Compact, b.Compact);
  EXPECT_EQ(a.Size, b.Size);
  EXPECT_EQ(a.DisabledBars(), b.DisabledBars());
  EXPECT_EQ(a.Names, b.Names);
  EXPECT_EQ(a.Tooltips, b.Tooltips);
  EXPECT_EQ(a.Previews, b.Previews);
  EXPECT_EQ(a.BandWidths, b.BandWidths);
  EXPECT_EQ(a.SideRows, b.SideRows);
  EXPECT_EQ(a.BandLists, b.BandLists);
  EXPECT_EQ(a.SideWidth, b.SideWidth);
  EXPECT_EQ(a.ComboWidths, b.ComboWidths);
}

TEST(ToolbarSettingsStoredForm, AnEmptyValueKeepsTheDefaultsAndWritesNothing) {
  const TToolbarSettings settings = Loaded({});
  EXPECT_FALSE(settings.Changed);
  ExpectSameStoredFields(settings, TToolbarSettings(TToolbarKind::ToolBands));
  // 0x380 is bits 7, 8 and 9 of the band indexes.
  EXPECT_EQ(settings.DisabledBars(), 0x380u) << "Custom 1 to 3 are off";

  const auto path = testsupport::TempDir() / "toolbars-empty.ini";
  {
    TIniFile out(path, TIniFileMode::Write);
    out.OpenSection("General");
    settings.SaveToSettings(out, "Toolbars");
    EXPECT_EQ(out.OutputText().find("Toolbars"), std::string::npos);
  }
}

TEST(ToolbarSettingsStoredForm, OneBandWidthWritesEverySettingAndOneWidthRecord) {
  TToolbarSettings settings(TToolbarKind::ToolBands);
  settings.BandWidths[kEditBand] = 200;
  // The width goes straight into the array, so the test marks the layout as changed itself; an
  // unchanged layout writes nothing to the settings.
  settings.Changed = true;
  const std::vector<uint8_t> bytes = settings.SaveToBytes();
  // Tags 80, 100 and 110 hold band lists, the side band width and combo widths. This layout sets
  // none of them, so they are absent, and 70 stands once for the single width.
  EXPECT_EQ(Tags(bytes), (std::vector<uint16_t>{5, 10, 20, 30, 35, 40, 50, 60, 62, 70}));
  const TToolbarSettings back = Loaded(bytes);
  EXPECT_TRUE(back.Changed);
  ExpectSameStoredFields(back, settings);
}

TEST(ToolbarSettingsStoredForm, DamagedAndOddRecordsAreReadAsTheirRulesSay) {
  const int32_t editId = BandIdOfBand(kEditBand);
  const int32_t fontId = BandIdOfBand(kFontBand);
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
    void (*check)(const TToolbarSettings&);
  };
  // Each case starts from the defaults, so a value that was refused shows as the default. A record
  // 40 replaces the default set of disabled bars: with the document bar left out, only bit 1
  // remains and 0x380 is gone. The combo record has four values, 16 bytes, and is dropped whole
  // because 16 is not a multiple of 12.
  const TCase cases[] = {
      {"a width under 36 is ignored", Record(70, {editId, 30}),
       [](const TToolbarSettings& s) {
         // A stored width of 0 stands for "not set", and GetToolbarBandWidth then answers with the
         // default.
         EXPECT_EQ(s.BandWidths[kEditBand], 0);
         EXPECT_EQ(s.GetToolbarBandWidth(kEditBand), s.DefaultBandWidth(kEditBand));
       }},
      {"a width under the least width is raised on use", Record(70, {fontId, 40}),
       [](const TToolbarSettings& s) {
         // 40 passes the limit of 36 and is stored unaltered; the band's own higher minimum is
         // applied only when the width is asked for.
         EXPECT_EQ(s.BandWidths[kFontBand], 40);
         EXPECT_GT(s.GetToolbarBandMinWidth(kFontBand), 40);
         EXPECT_EQ(s.GetToolbarBandWidth(kFontBand), s.GetToolbarBandMinWidth(kFontBand));
       }},
      {"of two lists of a band the first wins", Join({Record(80, {editId, 3840, 3860}), Record(80, {editId, 100})}),
       [](const TToolbarSettings& s) { EXPECT_EQ(s.BandCommands(kEditBand), (std::vector<int32_t>{3840, 3860})); }},
      {"the Help band's width is fixed", Record(70, {BandIdOfBand(kHelpBar), 300}),
       [](const TToolbarSettings& s) { EXPECT_EQ(s.BandWidths[kHelpBar], 0); }},
      {"the document bar is never disabled by the layout", Record(40, {BandIdOfBand(kDocumentBar), editId}),
       [](const TToolbarSettings& s) { EXPECT_EQ(s.DisabledBars(), 1u << kEditBand); }},
      {"a side band width is at least 36", Record(100, {20}),
       [](const TToolbarSettings& s) { EXPECT_EQ(s.GetSideBandWidth(), 36); }},
      {"rows 0 and above 5 keep the default", Join({Record(20, {0}), Record(20, {6})}),
       [](const TToolbarSettings& s) { EXPECT_EQ(s.Rows, 3); }},
      {"a combo width record not a multiple of 12 is dropped", Record(110, {editId, 212100, 90, 1}),
       [](const TToolbarSettings& s) { EXPECT_TRUE(s.ComboWidths.empty()); }},
      {"an unknown id is skipped", Record(70, {999, 200, editId, 210}),
       [](const TToolbarSettings& s) { EXPECT_EQ(s.BandWidths[kEditBand], 210); }},
      // A list record too short for its band id once gave a negative count and read past it.
      {"a list record under 4 bytes is skipped", Join({Record(80, {0}, 2), Record(50, {0})}),
       [](const TToolbarSettings& s) {
         // The reader has to step over 4 + 2 bytes to land on the header of the record with tag
         // 50.
         EXPECT_FALSE(s.Names) << "the record after the short one is still read";
         for (const auto& list : s.BandLists) EXPECT_FALSE(list.has_value());
       }},
      // A one-value record of another length was read as 4 bytes.
      {"a one-value record of another length is skipped", Join({Record(10, {2, 0}), Record(62, {0})}),
       [](const TToolbarSettings& s) {
         // Reading the first 4 of the 8 value bytes would have given a brightness of 2.
         EXPECT_EQ(s.Brightness, 1);
         EXPECT_FALSE(s.Previews);
       }},
      {"a record running past the end ends the reading", Join({Record(50, {0}), Record(62, {0}, 40)}),
       [](const TToolbarSettings& s) {
         EXPECT_FALSE(s.Names);
         EXPECT_TRUE(s.Previews);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TToolbarSettings settings = Loaded(c.bytes);
    // Changed is set even where the only record was refused, such as the lone width of 30, so it
    // does not tell whether a value was accepted.
    EXPECT_TRUE(settings.Changed);
    c.check(settings);
  }
}

TEST(ToolbarSettingsStoredForm, TheLegacyColourIsReadAndNotWrittenAgain) {
  const TToolbarSettings settings = Loaded(Record(90, {0x123456}));
  EXPECT_EQ(settings.LegacyColor, 0x123456u);
  const std::vector<uint16_t> tags = Tags(settings.SaveToBytes());
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 90), 0);
}

TEST(ToolbarSettingsStoredForm, BothLayoutsRoundTripThroughTheSettingsFile) {
  TToolbarSettings bands(TToolbarKind::ToolBands);
  bands.Changed = true;
  bands.SetBandDisabled(kEditBand, true);
  bands.BandLists[kEditBand] = std::vector<int32_t>{3840, 150100, 3860};
  bands.SideRows[0] = 4;
  bands.SideWidth = 150;
  bands.SetComboWidth(kFontBand, 212100, 120);
  bands.Tooltips = TTooltipMode::BriefThenAdvanced;
  TToolbarSettings classic(TToolbarKind::Classic);
  classic.Changed = true;
  classic.Brightness = 2;
  classic.BandLists[kClassicBar] = std::vector<int32_t>{100, 120};

  const auto path = testsupport::TempDir() / "toolbars.ini";
  {
    TIniFile out(path, TIniFileMode::Write);
    out.OpenSection("General");
    bands.SaveToSettings(out, "Toolbars");
    classic.SaveToSettings(out, "ToolbarsClassic");
    // A failure here leaves the test at once, which is harmless because the global version has not
    // been altered yet.
    ASSERT_TRUE(out.Save());
  }
  // Settings of this version keep a long value in one line.
  const int32_t storedVersion = std::exchange(StoredLastRunVer, kCurrentSettingsVersion);
  TIniFile in(path, TIniFileMode::Read);
  in.OpenSection("General");
  // The kind is chosen by the constructor and is not compared below, so each layout is built with
  // the kind that was saved under its key.
  TToolbarSettings bandsBack(TToolbarKind::ToolBands);
  TToolbarSettings classicBack(TToolbarKind::Classic);
  bandsBack.LoadFromSettings(in, "Toolbars");
  classicBack.LoadFromSettings(in, "ToolbarsClassic");
  ExpectSameStoredFields(bandsBack, bands);
  ExpectSameStoredFields(classicBack, classic);
  // The version is global and other tests see it. The checks since it was replaced are EXPECTs,
  // which carry on after a failure, so this line is reached; an ASSERT between would skip it.
  StoredLastRunVer = storedVersion;
}

TEST(ToolbarSettings, ComboWidthsAreKeptPerBandAndCommandWithinTheirLimits) {
  TToolbarSettings settings(TToolbarKind::ToolBands);
  const int defaultWidth = settings.GetComboWidth(kFontBand, 212100);
  settings.SetComboWidth(kFontBand, 212100, 150);
  settings.SetComboWidth(kFontBand, 212100, 160);
  EXPECT_EQ(settings.ComboWidths.size(), 1u) << "a new width replaces the old one";
  EXPECT_EQ(settings.GetComboWidth(kFontBand, 212100), 160);
  EXPECT_EQ(settings.GetComboWidth(kEditBand, 212100), defaultWidth) << "another band keeps the default";
  // A width of 1 is raised to a minimum, but 0 below means something else: it removes the entry,
  // and the default applies again.
  settings.SetComboWidth(kFontBand, 212100, 1);
  EXPECT_GT(settings.GetComboWidth(kFontBand, 212100), 1) << "at least twice the scroll bar";
  settings.SetComboWidth(kFontBand, 212100, 0);
  EXPECT_TRUE(settings.ComboWidths.empty());
}

TEST(ToolbarSettings, AssignCopiesAllButTheLegacyColour) {
  TToolbarSettings source(TToolbarKind::Classic);
  source.Changed = true;
  source.LegacyColor = 0x10;
  source.BandWidths[3] = 99;
  source.SetComboWidth(3, 209050, 140);
  // Built with the other kind, so that the check on Kind can only pass if Assign copies it.
  TToolbarSettings copy(TToolbarKind::ToolBands);
  copy.Assign(source);
  EXPECT_EQ(copy.Kind, TToolbarKind::Classic);
  EXPECT_TRUE(copy.Changed);
  ExpectSameStoredFields(copy, source);
  EXPECT_EQ(copy.LegacyColor, 0xFFFFFFu);
}

}  // namespace
