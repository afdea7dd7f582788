// The custom hyphenation patterns dialog's model: how a typed pattern is normalised, which entry
// it selects, Add and Replace, Delete, files in and out, and OK.

#include "proofing/CustomizeHyphModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/FileIo.h"
#include "platform/UserPrompt.h"
#include "proofing/HyphManager.h"
#include "tests/support/TestSupport.h"

namespace {

// Anything left by an earlier run is removed first; an old numbered file would change the name
// that ProposedFileName offers.
std::filesystem::path MakeFolder(const std::string& name) {
  const std::filesystem::path folder = testsupport::TempDir() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(CustomizeHyphModel, TypedPatternsAreNormalised) {
  // In the first row the spaces go, the soft hyphen becomes "-", the double hyphen becomes a
  // single one and the hyphen at the end is cut off. A text of nothing but soft hyphens therefore
  // ends up empty.
  const struct {
    std::u16string typed;
    std::u16string pattern;
  } cases[] = {
      {u"  com--bi-na\u00ADtion- ", u"com-bi-na-tion"},
      {u"--draught--", u"draught"},
      {u"a---b", u"a--b"},  // "--" is replaced once, left to right
      {u"\u00AD\u00AD", u""},
      {u"hy phen", u"hyphen"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeHyphPattern(c.typed), c.pattern);
}

class CustomizeHyphModelTest : public testing::Test {
 protected:
  // The patterns are given out of order on purpose, as the model lists them sorted. 1033 is
  // English (United States), which the caption shows.
  void SetUp() override { language.SetCustomPatterns({u"draught", u"com-bi-na-tion", u"hy-phen-ation"}); }
  TLangHyphData language{1033};
  platform::TScriptedPrompts prompts;
};

TEST_F(CustomizeHyphModelTest, TypingSelectsTheFirstEntryOfTheWordAndTheButtonsFollow) {
  TCustomizeHyphModel model(language);
  EXPECT_EQ(model.Caption(), "Customize Hyphenation: English (United States)");
  EXPECT_EQ(model.Patterns(), (std::vector<std::u16string>{u"com-bi-na-tion", u"draught", u"hy-phen-ation"}));
  // Nothing has been typed or selected yet, so neither button has anything to work on.
  EXPECT_FALSE(model.AddEnabled());
  EXPECT_FALSE(model.DeleteEnabled());

  // One letter is enough: it is compared with the start of the entries regardless of case, and
  // entry 2 is the first to begin with it.
  model.SetEditText(u"H");
  EXPECT_EQ(model.Selected(), 2u);
  EXPECT_TRUE(model.ScrollsToSelected());
  EXPECT_EQ(model.AddCaption(), "&Add");
  // Without hyphens both forms read "hyphenation". The button therefore replaces the entry, and
  // the list keeps its three patterns.
  model.SetEditText(u"hy-phe-nation");
  EXPECT_EQ(model.AddCaption(), "&Replace") << "another hyphenation of the same word";
  model.PressAdd();
  EXPECT_EQ(model.Patterns(), (std::vector<std::u16string>{u"com-bi-na-tion", u"draught", u"hy-phe-nation"}));
  EXPECT_FALSE(model.AddEnabled()) << "the list holds the pattern now";

  model.SetEditText(u"  com--bi-na\u00ADtion- ");
  EXPECT_FALSE(model.AddEnabled()) << "the same pattern, typed loosely";
  // No entry starts like this word, so nothing is selected and the pattern is added as a new one,
  // last in the sorted list.
  model.SetEditText(u"xylo-phone");
  EXPECT_EQ(model.Selected(), std::nullopt);
  model.PressAdd();
  EXPECT_EQ(model.Patterns().back(), u"xylo-phone");

  model.ClickEntry(1);
  EXPECT_EQ(model.EditText(), u"draught");
  EXPECT_EQ(model.Selected(), 1u);
  EXPECT_FALSE(model.ScrollsToSelected()) << "a click does not scroll the list";
}

TEST_F(CustomizeHyphModelTest, DeleteSelectsTheEntryNowAtItsPlace) {
  TCustomizeHyphModel model(language);
  model.ClickEntry(1);
  // Entry 1 of three goes and the former entry 2 moves up to its place, so the selection stays at
  // 1. When the last entry is deleted the selection steps back to 0, and the edit field follows it
  // each time.
  model.PressDelete();
  EXPECT_EQ(model.Patterns(), (std::vector<std::u16string>{u"com-bi-na-tion", u"hy-phen-ation"}));
  EXPECT_EQ(model.Selected(), 1u);
  EXPECT_EQ(model.EditText(), u"hy-phen-ation");
  model.PressDelete();
  EXPECT_EQ(model.Selected(), 0u) << "the new last entry after the last was deleted";
  EXPECT_EQ(model.EditText(), u"com-bi-na-tion");
  model.PressDelete();
  EXPECT_TRUE(model.Patterns().empty());
  EXPECT_FALSE(model.DeleteEnabled());
}

TEST_F(CustomizeHyphModelTest, FilesReplaceTheListAndTheSameWordTwiceGivesTwoEntries) {
  const std::filesystem::path folder = MakeFolder("customize-hyphenation");
  // The file mixes both kinds of line end, has a blank line and holds UTF-8 without a byte order
  // mark; none of this may show in the list.
  std::ofstream(folder / "in.txt", std::ios::binary) << "zy-gote\r\nre-cord\nrec-ord\r\n\r\nd\xc3\xa9-j\xc3\xa0\r\n";
  TCustomizeHyphModel model(language, u"typed");
  ASSERT_TRUE(model.LoadFromFile(folder / "in.txt"));
  // "re-cord" and "rec-ord" are the same word and both stay, unlike with the Replace button.
  // Loading also empties the edit field, which had started with "typed".
  EXPECT_EQ(model.Patterns(), (std::vector<std::u16string>{u"d\u00e9-j\u00e0", u"re-cord", u"rec-ord", u"zy-gote"}));
  EXPECT_TRUE(model.EditText().empty());

  EXPECT_EQ(TCustomizeHyphModel::ProposedFileName(folder), folder / "Hyphenation Patterns 1.txt");
  // An empty file is enough to take the name, so the next free number is offered.
  std::ofstream(folder / "Hyphenation Patterns 1.txt") << "";
  EXPECT_EQ(TCustomizeHyphModel::ProposedFileName(folder), folder / "Hyphenation Patterns 2.txt");
  ASSERT_TRUE(model.SaveToFile(folder / "out.txt"));
  const std::vector<uint8_t> saved = platform::ReadWholeFile(folder / "out.txt");
  // The accented letters bring a byte order mark to the front, and the lines end in CR LF whatever
  // the loaded file used.
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "\xEF\xBB\xBF" "d\xc3\xa9-j\xc3\xa0\r\nre-cord\r\nrec-ord\r\nzy-gote\r\n");

  TCustomizeHyphModel ascii(language);
  ASSERT_TRUE(ascii.SaveToFile(folder / "ascii.txt"));
  const std::vector<uint8_t> plain = platform::ReadWholeFile(folder / "ascii.txt");
  EXPECT_EQ(std::string(plain.begin(), plain.end()), "com-bi-na-tion\r\ndraught\r\nhy-phen-ation\r\n") << "no mark needed";

  // The failed load shows a message, and this choice closes it.
  prompts.PushChoice("OK");
  EXPECT_FALSE(model.LoadFromFile(folder / "missing.txt"));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + (folder / "missing.txt").string() + "\".");
  EXPECT_EQ(model.Patterns().size(), 4u) << "an unreadable file keeps the list";
}

TEST_F(CustomizeHyphModelTest, OkAsksAboutAPatternNotAddedAndHandsTheListOver) {
  TCustomizeHyphModel model(language);
  model.ClickEntry(0);
  model.PressDelete();
  // The typed pattern is not in the list, which is what makes OK ask first.
  model.SetEditText(u"xy-lo-phone");
  prompts.PushChoice("No");
  EXPECT_FALSE(model.PressOk());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Are you sure that you want to close this dialog without adding the \"xy-lo-phone\" pattern?");
  // The model works on its own list: the deletion above has not reached the language, and "No"
  // leaves the dialog open.
  EXPECT_EQ(language.CustomPatterns().size(), 3u) << "nothing handed over yet";
  prompts.PushChoice("Yes");
  EXPECT_TRUE(model.PressOk());
  // "Yes" hands over the list with the deletion but without the typed pattern.
  EXPECT_EQ(language.CustomPatterns(), (std::vector<std::u16string>{u"draught", u"hy-phen-ation"}));
  EXPECT_EQ(language.GetHyphenPositions(u"combination"), std::vector<int32_t>{}) << "no custom pattern any more";
}

}  // namespace
