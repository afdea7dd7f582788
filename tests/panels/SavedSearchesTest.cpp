/*
 * Takes searches from the Find and Replace model into a saved list, through the stored text and
 * back. Writing turns the list into one line of RTF kept in the general options, and reading turns
 * that line into a list sorted by name. The options and the list in memory are shared by the whole
 * process, so the fixture empties both around each test. Questions to the user are answered from a
 * queue that must be filled before the call that asks them.
 */
#include "panels/SavedSearches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "formats/WriterFrame.h"
#include "panels/FindReplaceModel.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/InstalledLoader.h"

namespace {

class SavedSearchesTest : public ::testing::Test {
 protected:
  // The writer is installed first because saved searches are stored as RTF. The stored text is
  // cleared before the reset, since the list is read from it again after a reset.
  SavedSearchesTest() {
    InstallDocumentWriter();
    GeneralOptions().savedSearches.clear();
    ResetSavedSearches();
  }
  // Leaves nothing behind in the shared options for tests that run later in the same process.
  ~SavedSearchesTest() override {
    GeneralOptions().savedSearches.clear();
    ResetSavedSearches();
  }

  // In options, 0x01 is exact match, 0x02 whole words and 0x08 wildcards.
  static std::unique_ptr<TSavedSearch> Search(const char16_t* name, uint8_t options, const char16_t* find,
                                              const char16_t* replace) {
    auto search = std::make_unique<TSavedSearch>();
    search->name = name;
    search->options = options;
    search->findText = find;
    search->replaceText = replace;
    return search;
  }
  static std::vector<std::u16string> Names(const TSavedSearchList& list) {
    std::vector<std::u16string> names;
    for (const auto& search : list) names.push_back(search->name);
    return names;
  }

  testsupport::TInstalledLoader loader;
  // Must be declared before model, which is built on it and works on it directly.
  TFindReplaceState state;
  TFindReplaceModel model{state};
};

TEST_F(SavedSearchesTest, TwoSearchesComeBackInNameOrderWithTheirFormatsAndOptions) {
  TSavedSearchList list;
  auto zeta = Search(u"Zeta", 0x09, u"fo^#", u"cat\\1");
  zeta->withReplacement = true;
  zeta->findFormat.chars[cpBold] = 1;
  zeta->findFormat.styleName = u"Heading 1";
  zeta->replaceFormat.chars[cpItalic] = 1;
  zeta->replaceFormat.chars[cpSize] = 28;
  SetParProp(zeta->replaceFormat.par, ppAlignment, 1);
  list.push_back(std::move(zeta));
  // Added after "Zeta" to show that reading sorts without regard to case. By character codes "Z"
  // would come before "a".
  list.push_back(Search(u"alpha", 0x02, u"the", u""));
  const std::string stored = WriteSavedSearches(list);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.find('\r'), std::string::npos) << "one line";

  const TSavedSearchList read = ReadSavedSearches(stored);
  ASSERT_EQ(Names(read), (std::vector<std::u16string>{u"alpha", u"Zeta"}));
  EXPECT_EQ(read[0]->options, 0x02);
  EXPECT_EQ(read[0]->findText, u"the");
  EXPECT_FALSE(read[0]->withReplacement);
  EXPECT_TRUE(read[0]->findFormat.IsEmpty());
  EXPECT_TRUE(read[0]->replaceFormat.IsEmpty());
  const TSavedSearch& z = *read[1];
  EXPECT_EQ(z.options, 0x09);
  EXPECT_TRUE(z.withReplacement);
  EXPECT_EQ(z.findText, u"fo^#");
  EXPECT_EQ(z.replaceText, u"cat\\1");
  // The written list keeps its own order, so its first entry is still Zeta, though Zeta is second
  // in the list read back.
  EXPECT_TRUE(z.SameSearch(*list[0])) << "texts, formats and style conditions; unset properties stay unset";
  EXPECT_EQ(z.findFormat.chars[cpItalic], kUnsetProp);
  EXPECT_EQ(GetParProp(z.replaceFormat.par, ppAlignment), 1);
}

TEST_F(SavedSearchesTest, ASearchWithoutFormatsStoresNoFormatStyle) {
  TSavedSearchList list;
  list.push_back(Search(u"plain", 0, u"x", u"y"));
  const std::string stored = WriteSavedSearches(list);
  // These are the names by which a style holding the find or the replace format of the first
  // search would appear in the stored text.
  EXPECT_EQ(stored.find("f1;"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("r1;"), std::string::npos) << stored;
  EXPECT_TRUE(WriteSavedSearches({}).empty());
}

TEST_F(SavedSearchesTest, TheDirectionIsNeverSaved) {
  model.SetText(TFindBox::Find, u"fox");
  model.SetBackward(true);
  model.SetOption(TFindCheckBox::MatchCase, true);
  const TSavedSearch built = BuildSavedSearch(model);
  // Exactly 0x01, the bit of MatchCase, although the backward direction was set as well.
  EXPECT_EQ(built.options, 0x01);
  EXPECT_TRUE(built.name.empty());
  // The direction is turned round before applying, so a direction carried by the saved search
  // would show as true below.
  model.SetBackward(false);
  ApplySavedSearch(model, built);
  EXPECT_FALSE(state.options.backward) << "the window's direction stays";
  EXPECT_TRUE(state.options.exactMatch);
}

TEST_F(SavedSearchesTest, StoredTextsAreReadAsFarAsTheyAreSound) {
  TSavedSearchList two;
  two.push_back(Search(u"one", 0, u"a", u""));
  two.push_back(Search(u"two", 0, u"b", u""));
  const std::string good = WriteSavedSearches(two);
  std::string sixFlags = good;
  // A header is a digit giving the number of flags, the flags and then the name: "40000one" has
  // four flags, all 0. The new header announces six, 100111, and the name starts after them.
  sixFlags.replace(sixFlags.find("40000one"), 8, "6100111one");
  std::string damagedSecond = good;
  // The digit 3 announces flags but letters follow, so this header cannot be read. The first
  // search, already complete, is kept.
  damagedSecond.replace(damagedSecond.find("40000two"), 8, "3abc");
  // The second search's header paragraph taken out: nine paragraphs.
  std::string nineParagraphs = good;
  // Each search takes five paragraphs, so two take ten. Nine cannot be divided into groups, and
  // then nothing is read, not even the first search, which is whole.
  nineParagraphs.erase(nineParagraphs.find("40000two"), std::string("40000two\\par ").size());
  struct TCase {
    const char* name;
    std::string stored;
    std::vector<std::u16string> names;
  };
  for (const TCase& c : std::vector<TCase>{
           {"not RTF", "hello there", {}},
           {"empty", "", {}},
           {"a header of 6 flag characters: four read, the name after the sixth", sixFlags, {u"one", u"two"}},
           {"a damaged header ends the reading", damagedSecond, {u"one"}},
           {"paragraphs that are not groups of five", nineParagraphs, {}},
           {"cut short", good.substr(0, good.size() / 2), {}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(ReadSavedSearches(c.stored)), c.names);
  }
  const TSavedSearchList six = ReadSavedSearches(sixFlags);
  ASSERT_FALSE(six.empty());
  // The first flag is 1 and gives option 0x01. The second and third are 0 and add nothing.
  EXPECT_EQ(six[0]->options, 0x01);
  EXPECT_TRUE(six[0]->withReplacement) << "flag 4 is with-replacement; flags 5 and 6 are ignored";
}

TEST_F(SavedSearchesTest, SaveSearchAsRefusesBadNamesAndAsksBeforeReplacing) {
  model.SetText(TFindBox::Find, u"fox");
  platform::TScriptedPrompts prompts;
  // Answers are used in the order pushed: a name with "|", OK to the message, a blank name, OK
  // again and then a good name. That makes the five prompts counted below.
  prompts.Push({0, false, "a|b"});
  prompts.PushChoice("OK");
  prompts.Push({0, false, "  "});
  prompts.PushChoice("OK");
  prompts.Push({0, false, "Foxes"});
  ASSERT_TRUE(SaveSearchAs(model));
  ASSERT_EQ(prompts.Asked().size(), 5u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Save Search As...");
  EXPECT_EQ(prompts.Asked()[0].value, "fox") << "the find text is proposed";
  EXPECT_EQ(prompts.Asked()[1].text, "'|' not allowed.");
  EXPECT_EQ(prompts.Asked()[3].text, "This value cannot be blank.");
  EXPECT_EQ(Names(SavedSearches()), std::vector<std::u16string>{u"Foxes"});
  EXPECT_FALSE(GeneralOptions().savedSearches.empty()) << "written for the settings";

  // The same search again: asked whether to save it anyway; No ends there.
  prompts.PushChoice("No");
  // The question comes before a name is asked for, so one answer is enough and No ends the saving.
  EXPECT_FALSE(SaveSearchAs(model));
  EXPECT_NE(prompts.Asked().back().text.find("already been saved as \"Foxes\""), std::string::npos);

  // A name differing only in case replaces the other after the question.
  model.SetText(TFindBox::Find, u"cat");
  // Names are compared without regard to case, so this one meets "Foxes". After Yes the list still
  // has one entry, with the new spelling and the new text.
  prompts.Push({0, false, "FOXES"});
  prompts.PushChoice("Yes");
  ASSERT_TRUE(SaveSearchAs(model));
  ASSERT_EQ(Names(SavedSearches()), std::vector<std::u16string>{u"FOXES"});
  EXPECT_EQ(SavedSearches()[0]->findText, u"cat");
  // The lookup ignores case too and returns the list's own entry, not a copy.
  EXPECT_EQ(FindSavedSearch(u"foxes"), SavedSearches()[0].get());

  // No keeps the dialog open; Esc there ends it with nothing saved.
  model.SetText(TFindBox::Find, u"dog");
  // No leads back to the name dialog, so a third answer is needed, the Esc that leaves it.
  prompts.Push({0, false, "foxes"});
  prompts.PushChoice("No");
  prompts.PushEscape();
  EXPECT_FALSE(SaveSearchAs(model));
  EXPECT_EQ(SavedSearches()[0]->findText, u"cat");

  // Drops the list in memory, so the next call has to read the stored text. This shows that the
  // replacement was stored as well.
  ResetSavedSearches();
  EXPECT_EQ(Names(SavedSearches()), std::vector<std::u16string>{u"FOXES"}) << "read back from the settings";
}

TEST_F(SavedSearchesTest, DescriptionsListTextsFormatsAndOptions) {
  // 0x0B is 0x01 + 0x02 + 0x08. Whole words is set but not listed, because wildcards are on; the
  // second search has 0x02 alone and does list it.
  auto search = Search(u"n", 0x0B, u"fox", u"cat");
  search->replaceFormat.styleName = u"Quote";
  EXPECT_EQ(platform::Utf16ToUtf8(DescribeSavedSearch(*search)),
            "Find what:\r\nfox\r\n\r\nReplace with:\r\ncat\r\n\r\nApply \"Quote\" style to found text.\r\n\r\n"
            "Options: exact match, use wildcards.");
  // Empty texts and formats leave out their sections, so only the line of options remains.
  auto bare = Search(u"n", 0x02, u"", u"");
  EXPECT_EQ(platform::Utf16ToUtf8(DescribeSavedSearch(*bare)), "Options: whole words.");
}

}  // namespace
