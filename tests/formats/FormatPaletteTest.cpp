// The Format Palette read from its resource and the settings through the program's own RTF reader
// and written back by its writer.
#include "document/ops/FormatPalette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/ops/FormattingOperations.h"
#include "formats/WriterFrame.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Checks the Format Palette, a process-wide list of named formats that `FormatPalette()` hands
// out, from its built-in items through edits to the text kept in the settings. The fixture drops
// the palette before and after a test, so an edit made in one test can't show up in the next.
// Tests edit the shared palette in place and tell items apart by index, which shifts as items are
// added, moved or deleted. Some build a separate `TFormatPalette` straight from a text, to look at
// loading without the shared one.
class FormatPaletteTest : public testing::Test {
 protected:
  // The members are constructed before this body runs, so the loader and the options scope are in
  // place by the time the palette is dropped.
  FormatPaletteTest() {
    InstallDocumentWriter();
    FreeFormatPalette();
  }
  ~FormatPaletteTest() override {
    FreeFormatPalette();
    // The brush test writes into this global tool, so it goes back to a fresh one here.
    MouseTool() = TMouseTool();
  }
  // Gives the names in item order, so that a single comparison covers count, order and spelling.
  static std::vector<std::u16string> Names(const TFormatPalette& palette) {
    std::vector<std::u16string> names;
    for (int i = 0; i < palette.Count(); ++i) names.push_back(palette.Item(i).Name);
    return names;
  }
  testsupport::TInstalledLoader m_loader;
  testsupport::TScopedOptions<TGeneralOptions> m_options{GeneralOptions()};
};

TEST_F(FormatPaletteTest, FirstStartLoadsTheTwentyTwoDefaultItemsAndWritesNothing) {
  TFormatPalette& palette = FormatPalette();
  const std::vector<std::u16string> expected = {
      u"No formatting", u"Bold", u"Italic", u"Bold Italic", u"Bold Red", u"Underline", u"Strikethrough", u"Arial",
      u"Verdana", u"Times New Roman", u"Font Size 8pt", u"Font Size 10pt", u"Font Size 12pt", u"Font Size 14pt",
      u"Condensed", u"Expanded", u"Internet Address", u"Shadow", u"Outline", u"Shadow+Outline", u"Embossed",
      u"Engraved"};
  EXPECT_EQ(Names(palette), expected);
  EXPECT_FALSE(palette.Changed());
  EXPECT_EQ(palette.SettingsText(), "");
}

// Item numbers are positions in the default list: 4 is Bold Red, 10 is Font Size 8pt, 16 is
// Internet Address. Sizes are in half points, so 8pt is held as 16 and 12pt as 24.
TEST_F(FormatPaletteTest, DefaultItemsCarryOnlyTheirOwnProperties) {
  const TFormatPalette& palette = FormatPalette();
  struct TCase {
    int item;
    std::vector<std::pair<int, int32_t>> set;  // every other property unset
  };
  // Red sits in the lowest byte of a colour and blue in the third, the reverse of the usual RRGGBB
  // notation.
  const int32_t blue = 0xFF0000;
  const int32_t red = 0x0000FF;
  const std::vector<TCase> cases = {
      {0, {}},
      {1, {{cpBold, 1}}},
      {3, {{cpBold, 1}, {cpItalic, 1}}},
      {4, {{cpBold, 1}, {cpColor, red}}},
      {10, {{cpSize, 16}}},
      // Equal to the defaults, yet kept: the entry gives them as overrides.
      {12, {{cpSize, 24}}},
      {16, {{cpColor, blue}, {cpUnderline, 1}}},
      {21, {{cpEngrave, 1}}},
  };
  for (const TCase& c : cases) {
    TCharProps expected;
    // Comparing the whole array with unset values everywhere else also catches a property that an
    // item should not carry.
    expected.fill(kUnsetProp);
    for (const auto& [prop, value] : c.set) expected[static_cast<size_t>(prop)] = value;
    EXPECT_EQ(palette.Item(c.item).CharProps, expected) << "item " << c.item;
  }
  // The font property holds a handle, whose value the test can't know beforehand, so it is
  // resolved to a registered font and checked by name.
  for (const auto& [item, family] : std::vector<std::pair<int, std::u16string>>{
           {7, u"Arial"}, {8, u"Verdana"}, {9, u"Times New Roman"}}) {
    const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(palette.Item(item).CharProps[cpFont]));
    ASSERT_NE(font, nullptr) << "item " << item;
    EXPECT_EQ(font->Name, family);
  }
}

// The 22 default items fill indexes 0 to 21, so the three new formats land at 22, 23 and 24.
TEST_F(FormatPaletteTest, NewFormatsTakeTheSmallestFreeNumber) {
  TFormatPalette& palette = FormatPalette();
  for (int i = 0; i < 3; ++i) palette.AddFormat();
  EXPECT_EQ(palette.Item(22).Name, u"Format 1");
  EXPECT_EQ(palette.Item(24).Name, u"Format 3");
  EXPECT_TRUE(palette.Changed());
  // Removes "Format 2". "Format 3" slides down to 23, the index returned, and the number 2 becomes
  // free, so the next format takes it and not 4.
  EXPECT_EQ(palette.DeleteItem(23), 23);
  const int added = palette.AddFormat();
  EXPECT_EQ(palette.Item(added).Name, u"Format 2");
  EXPECT_EQ(palette.Item(added).CharProps[cpBold], kUnsetProp) << "a blank format";
}

// `DeleteItem` returns the index to highlight next. Of 22 items, deleting 21 gives 20, while
// deleting 5 gives 5, where the following item now stands. An emptied list also gives 0, so the
// result alone doesn't prove that an item is left.
TEST_F(FormatPaletteTest, DeletingKeepsAHighlightInsideTheList) {
  TFormatPalette& palette = FormatPalette();
  EXPECT_EQ(palette.DeleteItem(21), 20) << "the last item: the one before it";
  EXPECT_EQ(palette.DeleteItem(5), 5) << "the same index";
  while (palette.Count() > 1) palette.DeleteItem(0);
  EXPECT_EQ(palette.DeleteItem(0), 0) << "the only item";
  EXPECT_TRUE(palette.IsEmpty());
}

// `MoveItem` returns the item's new index, or -1 when there is no neighbour to swap with; a
// refused move leaves the palette unchanged.
TEST_F(FormatPaletteTest, MovingStopsAtEitherEnd) {
  TFormatPalette& palette = FormatPalette();
  EXPECT_EQ(palette.MoveItem(0, -1), -1);
  EXPECT_EQ(palette.MoveItem(21, 1), -1);
  EXPECT_FALSE(palette.Changed());
  EXPECT_EQ(palette.MoveItem(0, 1), 1);
  EXPECT_EQ(palette.Item(0).Name, u"Bold");
  EXPECT_EQ(palette.Item(1).Name, u"No formatting");
  EXPECT_EQ(palette.MoveItem(21, -1), 20);
  EXPECT_EQ(palette.Item(20).Name, u"Engraved");
  // The properties must travel with the name when two items swap.
  EXPECT_EQ(palette.Item(20).CharProps[cpEngrave], 1);
  EXPECT_TRUE(palette.Changed());
}

TEST_F(FormatPaletteTest, NamesAreCheckedWithoutRegardToCase) {
  const TFormatPalette& palette = FormatPalette();
  struct TCase {
    std::u16string name;
    // The item being renamed, or -1 for a new format. An item may keep its own name in other
    // letters, so "BOLD" suits item 1, but "bold" is refused for a new one.
    int item;
    // Empty when the name is accepted. The message quotes the name as typed, not as the palette
    // has it.
    std::optional<std::string> refusal;
  };
  const std::vector<TCase> cases = {
      {u"ITALIC", 1, "The Format Palette already includes a format with the \"ITALIC\" name.\rPlease choose another name."},
      {u"BOLD", 1, std::nullopt},
      {u"Mine", -1, std::nullopt},
      {u"bold", -1, "The Format Palette already includes a format with the \"bold\" name.\rPlease choose another name."},
      {u"", 1, "This value cannot be blank."},
      {std::u16string(255, u'x'), 1, std::nullopt},
      {std::u16string(256, u'x'), 1, "Format name cannot be longer than 255 characters."},
  };
  for (const TCase& c : cases) EXPECT_EQ(palette.NameRefusal(c.name, c.item), c.refusal) << c.name.size();
}

TEST_F(FormatPaletteTest, AChangedPaletteComesBackFromItsSettingsText) {
  TFormatPalette& palette = FormatPalette();
  // The shift binds before the OR: the letter goes into the second byte above the 4, which gives
  // 0x5204.
  palette.Item(4).HotKey = static_cast<uint32_t>(4 | 'R' << 8);
  TCharProps chars;
  chars.fill(kUnsetProp);
  chars[cpItalic] = 1;
  chars[cpSize] = 40;
  palette.AddFormat(&chars);
  // The added format stood last at 22. Moving it up to 21 pushes Engraved to 22, so the text must
  // carry the order as well as the items.
  palette.MoveItem(22, -1);
  const std::string text = palette.SettingsText();
  ASSERT_FALSE(text.empty());

  TFormatPalette again(text);
  // An unchanged palette gives an empty settings text, so one loaded from the settings has to
  // count as changed to be written again.
  EXPECT_TRUE(again.Changed()) << "loaded from the settings";
  ASSERT_EQ(again.Count(), 23);
  EXPECT_EQ(again.Item(21).Name, u"Format 1");
  EXPECT_EQ(again.Item(21).CharProps, chars);
  EXPECT_EQ(again.Item(22).Name, u"Engraved");
  EXPECT_EQ(again.ItemOfHotKey(4 | 'R' << 8), 4);
  EXPECT_EQ(again.Item(1).CharProps, palette.Item(1).CharProps);
}

TEST_F(FormatPaletteTest, ADamagedSettingLoadsTheDefaultPalette) {
  // The length of 3 is needed because the literal starts with a zero character, which would
  // otherwise end the string at once.
  for (const std::string& stored : {std::string("garbage that is no RTF"), std::string("\0\1\2", 3)}) {
    TFormatPalette palette(stored);
    EXPECT_EQ(palette.Count(), 22) << stored;
    EXPECT_FALSE(palette.Changed()) << stored;
  }
  // Readable RTF is taken at its word: having no styles, it gives an empty palette and not the
  // defaults.
  TFormatPalette noSheet("{\\rtf1\\ansi text\\par}");
  EXPECT_TRUE(noSheet.IsEmpty()) << "RTF without a style sheet holds no formats";
  // Nothing in this test has loaded the shared palette yet, so the call below still reads this
  // stored text.
  SetStoredFormatPalette("not RTF at all");
  EXPECT_EQ(FormatPalette().Item(0).Name, u"No formatting");
  SetStoredFormatPalette({});
}

TEST_F(FormatPaletteTest, AnItemIsOnTheBrushWhenTheBrushCarriesItsFormats) {
  const TFormatPalette& palette = FormatPalette();
  EXPECT_FALSE(palette.IsOnFormatBrush(1)) << "the brush carries no character format";
  // A match needs the character format in the tool and on the brush, and the paragraph format on
  // its clipboard, so all three are set from the same item.
  MouseTool().brushFormat = palette.Item(1).CharProps;
  FormatBrush().chars = palette.Item(1).CharProps;
  SetParFormatClipboard(palette.Item(1).ParFormat, {});
  EXPECT_TRUE(palette.IsOnFormatBrush(1));
  EXPECT_FALSE(palette.IsOnFormatBrush(2));
  // One property more than the item has is enough to break the match: the formats must be equal,
  // not merely contained.
  FormatBrush().chars[cpSize] = 30;
  EXPECT_FALSE(palette.IsOnFormatBrush(1));
}

}  // namespace
