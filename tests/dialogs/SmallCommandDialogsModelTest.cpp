// The rules of Default Language, the Vavi Dodezoz options, the Favorites folder choice and the
// status bar items, without widgets.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/SmallCommandDialogsModel.h"

namespace {

namespace fs = std::filesystem;

// Checks the dialog rules on the models alone, passing in plain values and reading back selected
// rows, results and flags. The language and folder models keep a choice until it is read, while
// the library option and status bar models pass a change on at once, through a reference or a
// callback. The list below holds German twice: row 0 is the recent entry and row 4 the regular
// one, which is why the models are built with a recent count of 1.
std::vector<TLanguageEntry> Languages() {
  return {{"German", 1031}, {"<none>", 1024}, {"English (United States)", 1033}, {"French", 1036}, {"German", 1031}};
}

TEST(DefaultLanguageModel, TheBoxFollowsTheDocumentAndTheListShowsItsLanguageOrTheUsers) {
  struct TCase {
    const char* situation;
    int32_t documentLanguage;
    bool associated;
    int selected;
    int32_t okWithBox;
  };
  // Document language 1036 is found at row 3. With 0 the user's 1033 selects row 2, but the result
  // stays 0 until the box is ticked. 1031 matches rows 0 and 4, and the first one wins.
  const TCase cases[] = {
      {"a document language", 1036, true, 3, 1036},
      {"none: the user's language, box unticked", 0, false, 2, 1033},
      {"a recent language is found first", 1031, true, 0, 1031},
  };
  for (const TCase& c : cases) {
    TDefaultLanguageModel model(Languages(), 1, c.documentLanguage, 1033);
    EXPECT_EQ(model.Associated(), c.associated) << c.situation;
    EXPECT_EQ(model.Selected(), c.selected) << c.situation;
    EXPECT_EQ(model.Result(), c.associated ? c.documentLanguage : 0) << c.situation;
    model.SetAssociated(true);
    EXPECT_EQ(model.Result(), c.okWithBox) << c.situation;
    model.SetAssociated(false);
    EXPECT_EQ(model.Result(), 0) << c.situation << ": no default language without the box";
  }
  TDefaultLanguageModel model(Languages(), 1, 0, 1033);
  model.SetAssociated(true);
  model.Select(1);
  EXPECT_EQ(model.Result(), 1024);
  model.Select(99);
  EXPECT_EQ(model.Result(), 1024) << "a row outside the list changes nothing";
  // A recent count above the length of the list is cut to it, here from 9 to 5.
  EXPECT_EQ(TDefaultLanguageModel(Languages(), 9, 0, 1033).RecentCount(), Languages().size());
}

// The model changes the caller's variable itself: 3 | 4 = 7, and clearing that bit gives 3 again
// with the lower two bits untouched.
TEST(ClipLibraryOptionsModel, TheBoxSetsOnlyItsBitAtOnce) {
  int32_t flags = 3;
  TClipLibraryOptionsModel model(flags);
  EXPECT_FALSE(model.ReplaceNames());
  model.SetReplaceNames(true);
  EXPECT_EQ(flags, 7);
  model.SetReplaceNames(false);
  EXPECT_EQ(flags, 3);
}

TEST(AddToFavoritesModel, TheFolderTreeIsIndentedByLevelAndTheRememberedOneHighlighted) {
  const std::vector<fs::path> subfolders{"Letters", "Letters/2024", "Letters/2024/May", "Work"};
  struct TCase {
    const char* remembered;
    int selected;
  };
  // Row 0 is the Favorites folder, so a subfolder's row is its index plus one: "Letters/2024" has
  // index 1 and row 2. An empty or unknown name falls back to row 0.
  for (const TCase& c : {TCase{"", 0}, TCase{"Letters/2024", 2}, TCase{"Gone", 0}, TCase{"Work", 4}}) {
    TAddToFavoritesModel model("/home/u/Favorites", subfolders, c.remembered);
    EXPECT_EQ(model.Selected(), c.selected) << c.remembered;
  }
  TAddToFavoritesModel model("/home/u/Favorites", subfolders, "");
  const std::vector<std::string> lines{"Favorites", "     Letters", "          2024", "               May", "     Work"};
  EXPECT_EQ(model.Lines(), lines);
  EXPECT_EQ(model.Chosen(), fs::path()) << "the Favorites folder itself";
  model.Select(3);
  EXPECT_EQ(model.Chosen(), fs::path("Letters/2024/May"));
  model.Select(7);
  EXPECT_EQ(model.Chosen(), fs::path("Letters/2024/May")) << "a row outside the list changes nothing";
}

TEST(StatusBarItemsModel, EveryTickAppliesAtOnceAndCancelRestores) {
  std::vector<uint32_t> applied;
  TStatusBarItemsModel model(0xFC075, [&applied](uint32_t items) { applied.push_back(items); });
  EXPECT_TRUE(model.Shown(0));
  EXPECT_FALSE(model.Shown(9)) << "Words";
  model.SetShown(9, true);
  model.SetShown(0, false);
  model.SetShown(kStatusBarItemCount, true);
  // Bit 9 is 0x200, so 0xFC075 becomes 0xFC275, and dropping bit 0 gives 0xFC274. The index one
  // past the last item adds no third call.
  EXPECT_EQ(applied, (std::vector<uint32_t>{0xFC275, 0xFC274}));
  model.Restore();
  EXPECT_EQ(model.Items(), 0xFC075u);
  EXPECT_EQ(applied.back(), 0xFC075u) << "Cancel applies the set of the opening";
}

}  // namespace
