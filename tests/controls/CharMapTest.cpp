// The character map: its codes from fixture cmap tables, the subsets they fall into, presses,
// keys and the scroll bar's steps, showing a subset; the magnified preview over the selected
// cell while the focus stays in the map.

#include "controls/CharMap.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "controls/SclBar95.h"
#include "controls/SymbolLargePreviewForm.h"
#include "tests/base/SfntBuilder.h"

namespace {

// A bare owner: records what the map writes into the dialog's controls.
class TFakeOwner final : public QWidget, public TCharMapOwner {
 public:
  TFakeOwner() : m_preview(this, 30, 32) {}
  // Begin and end are counted, not flagged, so nested updates work and a final 0 proves that they
  // were paired.
  void BeginUpdate() override { ++updating; }
  void EndUpdate() override { --updating; }
  void ShowCode(std::optional<int32_t> code) override { shownCode = code; }
  // Reads back what the map last wrote, as a real code field would; an empty field yields the
  // Specials subset constant.
  int32_t CodeFieldValue() const override { return shownCode.value_or(kSpecialsSubset); }
  void FillSubsets(const std::vector<TCharSubset>& list) override { subsets = list; }
  void ShowSubset(int32_t block) override { shownSubset = block; }
  TCharMap* ActiveMap() const override { return active; }
  void SetActiveMap(TCharMap* map) override { active = map; }
  void UpdateHotKeyDisplay() override { ++hotKeyUpdates; }
  bool HexCodes() const override { return false; }
  TSymbolLargePreviewForm& LargePreview() override { return m_preview; }
  void RepaintOtherMap(const TCharMap&) override {}
  void MapDoubleClicked(TCharMap&) override { ++doubleClicks; }

  int updating = 0;
  std::optional<int32_t> shownCode;
  std::vector<TCharSubset> subsets;
  // -1 marks that the map has not reported a subset yet.
  int32_t shownSubset = -1;
  TCharMap* active = nullptr;
  int hotKeyUpdates = 0;
  int doubleClicks = 0;

 private:
  TSymbolLargePreviewForm m_preview;
};

// A main map over a fixture cmap.
struct TMapFixture {
  explicit TMapFixture(std::vector<uint8_t> cmap) : map(owner, TCharMap::TKind::Main, &owner) {
    // The reader captures its own copy of the table, so it can be called again after the argument
    // is gone. The reader and the font name must both be set before RefreshFonts, which builds the
    // codes from them.
    map.SetCmapReader([cmap](const std::u16string&) { return cmap; });
    map.FontName = u"Fixture";
    map.RefreshFonts();
  }
  // Declared before the map, which keeps a reference to it and is also its Qt child. Members are
  // destroyed in reverse order, so the map detaches itself before its parent goes and is not
  // deleted twice.
  TFakeOwner owner;
  TCharMap map;
};

// Both ends are included: Range(0x41, 0x43) gives three codes.
std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> codes;
  for (int32_t c = first; c <= last; ++c) codes.push_back(c);
  return codes;
}

TEST(CharMapTest, CodesAndSubsetsComeFromTheFontsTable) {
  struct TCase {
    const char* name;
    std::vector<uint8_t> cmap;
    bool hasTable;
    int32_t first;
    int32_t last;
    std::vector<std::string> subsets;
  };
  // The 0xFFFF segment closes each cmap table and is not a character, so the third case ends at
  // 0xFFF2. Without a table the map falls back to 32 to 255. The symbol font's 0xF020 to 0xF0FF
  // appear as 0x20 to 0xFF, so they fall into the Latin subsets.
  const std::vector<TCase> cases = {
      {"no table", {}, false, 32, 255, {"Basic Latin", "Latin-1"}},
      {"symbol font in the private-use area", sfnt::Cmap({{0xF020, 0xF0FF}, {0xFFFF, 0xFFFF}}, 3, 0), true, 0x20, 0xFF,
       {"Basic Latin", "Latin-1"}},
      {"only codes between the blocks", sfnt::Cmap({{0x07C0, 0x07C5}, {0xFFF0, 0xFFF2}, {0xFFFF, 0xFFFF}}), true, 0x07C0,
       0xFFF2, {"Specials"}},
      {"Latin and Cyrillic", sfnt::Cmap({{0x41, 0x42}, {0x410, 0x411}, {0xFFFF, 0xFFFF}}), true, 0x41, 0x411,
       {"Basic Latin", "Cyrillic"}},
  };
  for (const TCase& c : cases) {
    TMapFixture fixture(c.cmap);
    const std::vector<int32_t>& codes = fixture.map.Codes();
    ASSERT_FALSE(codes.empty()) << c.name;
    EXPECT_EQ(fixture.map.FontHasCharacterTable(), c.hasTable) << c.name;
    EXPECT_EQ(codes.front(), c.first) << c.name;
    EXPECT_EQ(codes.back(), c.last) << c.name;
    std::vector<std::string> names;
    // The names are compared as a list, so the order of the subsets counts as well as their
    // presence.
    for (const TCharSubset& subset : fixture.owner.subsets) names.push_back(subset.name);
    EXPECT_EQ(names, c.subsets) << c.name;
    // The first code is selected and written into the owner's field, handlers quiet meanwhile.
    EXPECT_EQ(fixture.owner.shownCode, c.first) << c.name;
    EXPECT_EQ(fixture.owner.updating, 0) << c.name;
  }
}

TEST(CharMapTest, ANewFontKeepsTheSelectedCodeWhereItHasIt) {
  TMapFixture fixture(sfnt::Cmap({{0x20, 0x7E}, {0xFFFF, 0xFFFF}}));
  fixture.map.SelectChar(0x41, nullptr, kNoScrollHint, false);
  // 0x41 lies within 0x30 to 0x5A and survives the first change of font. The second table starts
  // at 0x61 and lacks it, so the selection falls to that table's first code. The order of the two
  // matters, as the second starts from what the first kept.
  for (const auto& [cmap, kept] : std::vector<std::pair<std::vector<uint8_t>, int32_t>>{
           {sfnt::Cmap({{0x30, 0x5A}, {0xFFFF, 0xFFFF}}), 0x41}, {sfnt::Cmap({{0x61, 0x7A}, {0xFFFF, 0xFFFF}}), 0x61}}) {
    fixture.map.SetCmapReader([cmap](const std::u16string&) { return cmap; });
    fixture.map.RefreshFonts();
    EXPECT_EQ(fixture.map.SelectedCode(), kept);
    EXPECT_EQ(fixture.owner.shownCode, kept);
  }
}

TEST(CharMapTest, APressPastTheLastCodeSelectsTheNearest) {
  TCharMapGrid grid;
  // The end is included, so this makes 20 codes: cells 0 to 15, then 16 to 19.
  grid.SetCodes(Range(0x41, 0x41 + 19));  // a full row and a row of four
  struct TCase {
    platform::TPoint point;
    int cell;
  };
  // Cells of 30 x 32: column 10 of the short row lies right below cell 10.
  for (const TCase& c : {TCase{{305, 40}, 10}, TCase{{305, 100}, 10}, TCase{{95, 40}, 19}, TCase{{5, 140}, 16},
                         TCase{{95, 10}, 3}, TCase{{95, -2}, 3}}) {
    // The column is x / 30 and the row y / 32. (305, 40) is column 10, row 1, which would be cell
    // 26 of 20, so the press moves up its column to cell 10. (5, 140) is row 4 and goes up to cell
    // 16. A y of -2 counts as the first row.
    EXPECT_EQ(grid.CellAt(c.point, 30, 32), c.cell) << c.point.x << "," << c.point.y;
  }
  TCharMapGrid empty;
  // With no codes there is no nearest cell, so the result is empty and not 0.
  EXPECT_FALSE(empty.CellAt({0, 0}, 30, 32));
}

TEST(CharMapTest, KeysMoveTheSelectionWithinTheCodes) {
  TCharMapGrid grid;
  grid.SetCodes(Range(0x20, 0x20 + 16 * 12 - 3));  // 12 rows, the last one short
  // 190 codes fill 11 rows and 14 cells of the twelfth, so the last index is 189.
  const int last = static_cast<int>(grid.Codes().size()) - 1;
  ASSERT_EQ(grid.TotalRows(), 12);
  // Up in the first row does nothing; Left at the first cell stays there.
  (void)grid.SelectIndex(3, kNoScrollHint, false);
  // An empty target means the key does nothing. That differs from Left at the first cell, which
  // returns the cell it is on.
  EXPECT_FALSE(grid.KeyTarget(TCharMapKey::Up));
  (void)grid.SelectIndex(0, kNoScrollHint, false);
  EXPECT_EQ(grid.KeyTarget(TCharMapKey::Left), 0);
  EXPECT_EQ(grid.KeyTarget(TCharMapKey::End), last);
  // Page Down steps four rows and makes that row the top one, until the last page.
  EXPECT_EQ(grid.KeyTarget(TCharMapKey::PageDown), 4 * 16);
  // The page keys move the top row inside KeyTarget, but the selection stays where it was. The
  // test therefore selects each target itself before asking for the next one.
  EXPECT_EQ(grid.TopRow(), 4);
  (void)grid.SelectIndex(4 * 16, kNoScrollHint, false);
  // Four more rows would make row 8 the top one, but with five rows in view the top row of twelve
  // can be at most 12 - 5 = 7.
  EXPECT_EQ(grid.KeyTarget(TCharMapKey::PageDown), 7 * 16);
  EXPECT_EQ(grid.TopRow(), 7);
  (void)grid.SelectIndex(7 * 16, kNoScrollHint, false);
  EXPECT_FALSE(grid.KeyTarget(TCharMapKey::PageDown)) << "Page Down on the last page";
  EXPECT_EQ(grid.TopRow(), 7);
  // Down from the row above the short one ends at the last code; Down in the last row does nothing.
  (void)grid.SelectIndex(last - 2, kNoScrollHint, false);
  EXPECT_EQ(grid.KeyTarget(TCharMapKey::Right), last - 1);
  (void)grid.SelectIndex(10 * 16 + 15, kNoScrollHint, false);
  // Cell 175 is the end of row 10. The cell below it would be 191, past the last index, so the
  // target is 189.
  EXPECT_EQ(grid.KeyTarget(TCharMapKey::Down), last);
  (void)grid.SelectIndex(last, kNoScrollHint, false);
  EXPECT_FALSE(grid.KeyTarget(TCharMapKey::Down));
  // The top row goes from 7 to 3 and the target is that row's first cell, 48; the column of the
  // old selection is not kept.
  EXPECT_EQ(grid.KeyTarget(TCharMapKey::PageUp), 3 * 16);
  EXPECT_EQ(grid.TopRow(), 3);
}

TEST(CharMapTest, TheScrollBarsLargeStepIsAPageLessOneRow) {
  TFakeOwner owner;
  TCharMap main(owner, TCharMap::TKind::Main, &owner);
  // 0x20 to 0x2FF is 736 codes or 46 rows, far more than the five in view, so the bar is enabled.
  // A large step of 4 leaves one row of the old page on view.
  main.SetCmapReader([](const std::u16string&) { return sfnt::Cmap({{0x20, 0x2FF}, {0xFFFF, 0xFFFF}}); });
  main.RefreshFonts();
  EXPECT_TRUE(main.ScrollBar().isEnabled());
  EXPECT_EQ(main.ScrollBar().LargeChange, 4);
  EXPECT_EQ(main.ScrollBar().PageSize(), 5);
  TCharMap favourites(owner, TCharMap::TKind::Favourites, &owner);
  // The two lists run in parallel, one font name for each of the 41 codes.
  favourites.SetFavourites(Range(0x41, 0x41 + 40), std::vector<std::u16string>(41, u"DejaVu Sans"));
  EXPECT_EQ(favourites.ScrollBar().LargeChange, 1);
  favourites.SetFavourites({0x41}, {u"DejaVu Sans"});
  EXPECT_FALSE(favourites.ScrollBar().isEnabled()) << "one row fits";
}

TEST(CharMapTest, ASubsetShowsAsMuchOfItsBlockAsFitsWithItsFirstCodeVisible) {
  TCharMapGrid grid;
  std::vector<int32_t> codes = Range(0x20, 0x7F);  // rows 0-5
  for (const int32_t c : Range(0x400, 0x41F)) codes.push_back(c);  // Cyrillic, rows 6-7
  for (const int32_t c : Range(0x2000, 0x206F)) codes.push_back(c);  // General Punctuation, rows 8-14
  grid.SetCodes(codes);
  // Passes the cell of the block's last code as the scroll hint and returns the top row that
  // results. The last code must be in the grid, because the index is dereferenced unchecked. Each
  // call starts from the top row the previous one left, so the order of the checks matters.
  const auto select = [&grid](int32_t first, int32_t last) {
    (void)grid.Select(first, nullptr, *grid.IndexOf(last), false);
    return grid.TopRow();
  };
  // Rows 6 and 7 with five in view: 7 - 4 = 3 is the smallest top row that shows both.
  EXPECT_EQ(select(0x400, 0x41F), 3) << "from above, the short block ends in the last visible row";
  // Showing the last row, 14, would need a top row of 10 and hide row 8, where the block begins.
  EXPECT_EQ(select(0x2000, 0x206F), 8) << "a long block starts at its first row";
  (void)grid.SetTopRow(10);
  EXPECT_EQ(select(0x400, 0x41F), 6) << "from below, the block's first row is the top row";
  EXPECT_EQ(select(0x20, 0x7F), 0) << "six rows do not fit: the first code wins";
}

TEST(CharMapTest, FavouritesSelectTheirLastMatchingCellAndItsFont) {
  TCharMapGrid grid(1);
  grid.SetCodes({0x41, 0x42, 0x41}, {u"A", u"B", u"C"});
  // The font is passed by pointer, so it needs a variable that lives through the call.
  const std::u16string fontC = u"C";
  (void)grid.Select(0x41, &fontC, kNoScrollHint, false);
  // 0x41 stands in cell 0 with font A and in cell 2 with font C; the font decides between them.
  EXPECT_EQ(grid.SelectedIndex(), 2);
  const std::u16string missing = u"Z";
  (void)grid.Select(0x43, &missing, kNoScrollHint, false);
  EXPECT_EQ(grid.SelectedIndex(), 0) << "a symbol the favourites lack becomes the first";
  EXPECT_EQ(grid.SelectedFont(), u"A");
}

TEST(CharMapTest, KeysShowTheMagnifiedPreviewWhileTheFocusStaysInTheMap) {
  TMapFixture fixture(sfnt::Cmap({{0x20, 0x17F}, {0xFFFF, 0xFFFF}}));
  fixture.owner.show();
  QApplication::setActiveWindow(&fixture.owner);
  fixture.map.setFocus();
  // Focus arrives through the event loop once the window is active, so it is waited for before any
  // key is sent.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.map.hasFocus(); }));
  QTest::keyClick(&fixture.map, Qt::Key_Right);
  EXPECT_EQ(fixture.map.SelectedCode(), 0x21);
  EXPECT_TRUE(fixture.map.PreviewShown());
  TSymbolLargePreviewForm& preview = fixture.owner.LargePreview();
  EXPECT_TRUE(preview.isVisible());
  // Without this flag the popup could take the activation, and the following keys would miss the
  // map.
  EXPECT_TRUE(preview.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_EQ(preview.Code(), 0x21);
  EXPECT_EQ(QApplication::focusWidget(), &fixture.map);
  // Over the cell, a third of a cell up and left.
  const QPoint cell = fixture.map.mapToGlobal(QPoint(fixture.map.CellWidth(), 0));
  // The selected code is the second one, so its cell starts one cell width from the map's left
  // edge.
  EXPECT_EQ(preview.pos(), cell - QPoint(fixture.map.CellWidth() / 3, fixture.map.CellHeight() / 3));
  // Page Down moves the rows: the top row, the scroll bar and the selection follow.
  QTest::keyClick(&fixture.map, Qt::Key_PageDown);
  EXPECT_EQ(fixture.map.Grid().TopRow(), 4);
  EXPECT_EQ(fixture.map.ScrollBar().Position(), 4);
  // Cell 1 was selected, yet the new selection is 64 and not 65: a page step goes to the first
  // cell of the new top row.
  EXPECT_EQ(fixture.map.SelectedIndex(), 4 * 16);
  // A scroll hides the preview.
  fixture.map.ScrollBar().SetPosition(0);
  EXPECT_FALSE(fixture.map.PreviewShown());
  EXPECT_FALSE(preview.isVisible());
}

TEST(CharMapTest, APressSelectsWithThePreviewAndReleasingKeepsIt) {
  TMapFixture fixture(sfnt::Cmap({{0x20, 0x7E}, {0xFFFF, 0xFFFF}}));
  fixture.owner.show();
  const int cw = fixture.map.CellWidth();
  const int ch = fixture.map.CellHeight();
  // Column 2 of row 1 is cell 16 + 2 = 18; the 3 extra pixels keep the point off the cell's
  // border.
  QTest::mousePress(&fixture.map, Qt::LeftButton, {}, QPoint(2 * cw + 3, ch + 3));
  EXPECT_EQ(fixture.map.SelectedIndex(), 18);
  EXPECT_EQ(fixture.owner.active, &fixture.map);
  EXPECT_TRUE(fixture.map.PreviewShown());
  // The button is still down, so this move is a drag and takes the selection along.
  QTest::mouseMove(&fixture.map, QPoint(3 * cw + 3, ch + 3));
  EXPECT_EQ(fixture.map.SelectedIndex(), 19);
  QTest::mouseRelease(&fixture.map, Qt::LeftButton, {}, QPoint(3 * cw + 3, ch + 3));
  EXPECT_TRUE(fixture.map.PreviewShown()) << "the preview stays after the release";
  // The pointer is now over cell 21, so a selection that still followed it would show.
  QTest::mouseMove(&fixture.map, QPoint(5 * cw + 3, ch + 3));
  EXPECT_EQ(fixture.map.SelectedIndex(), 19) << "moves without the button select nothing";
  fixture.map.DoubleClick();
  EXPECT_EQ(fixture.owner.doubleClicks, 1);
  EXPECT_FALSE(fixture.map.PreviewShown());
}

}  // namespace
