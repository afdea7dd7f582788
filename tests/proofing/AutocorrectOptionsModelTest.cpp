/*
 * Tests the logic behind the AutoCorrect dialogs without opening a window. The options model
 * changes the objects it is given as soon as a setter or button method is called, so results are
 * read straight from them, and Cancel has to put back what it found. Questions, file choices and
 * list editors are answered by scripted prompts, and an answer is pushed before the call that asks
 * for it. The rules model of the last test works differently: it edits its own copies, which reach
 * the options with Apply.
 */
#include "proofing/AutocorrectOptionsModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "base/MessageBox.h"
#include "base/SettingsStorage.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "proofing/AutocorrectRulesModel.h"
#include "proofing/SpellcheckManager.h"
#include "tests/support/TestSupport.h"

namespace {

// Language numbers without a country: US English, 1033, is 1024 + 9, and its last part is the 9
// used here.
constexpr int kEnglish = 9;
constexpr int kGerman = 7;
constexpr int kFrench = 12;
constexpr int kItalian = 16;
constexpr int kPolish = 21;

// Turns the text into a form that a failed comparison can print readably.
std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

platform::TPromptAnswer Chosen(const std::filesystem::path& path) { return {0, false, path.string()}; }

class AutocorrectOptionsModel : public testing::Test {
 protected:
  // Clears remembered answers, so that a question reaches the scripted prompts and is not settled
  // by an earlier choice.
  void SetUp() override { OptionalMessageAnswers().fill(0); }
  // Must stand before english, which is built from it, because members are initialised in the
  // order of their declaration.
  TSettingsStorage store;
  TAutocorrectSectionOptions program;
  TAutocorrectLangOptions english{kEnglish, store};
  platform::TScriptedPrompts prompts;
};

}  // namespace

TEST_F(AutocorrectOptionsModel, CancelPutsBackTheOptionWordTheQuotesAndTheReplacements) {
  const TAutocorrectLangOptions before = english;
  const int32_t flags = program.flags;
  // Set before the model is built, since Cancel returns to the state that the model found at that
  // moment.
  program.fileExtensions = {"txt"};
  TAutocorrectOptionsModel model(english, program);
  model.SetOption(0x4, false);
  model.SetOption(0x800, false);  // not the dialog's: left alone
  model.SetQuoteStyle(3);
  model.SetReplaceQuotes(false);
  model.SetReplaceText(u"qelx");
  model.SetWithText(u"Corvanta");
  ASSERT_TRUE(model.AddEnabled());
  model.Add();
  // The editor returns one extension per line; ".bad", with its leading dot, is not taken over.
  prompts.Push(platform::TPromptAnswer{0, false, "doc\nodt\n.bad\n"});
  ASSERT_TRUE(model.EditFileExtensions());
  EXPECT_EQ(program.fileExtensions, (std::vector<std::string>{"doc", "odt"}));
  EXPECT_EQ(program.flags, flags & ~0x4);
  EXPECT_EQ(english.QuoteStyle, 3);
  EXPECT_GE(english.FindReplacement(u"qelx"), 0);

  model.Cancel();
  EXPECT_EQ(program.flags, flags);
  EXPECT_EQ(program.fileExtensions, std::vector<std::string>{"txt"});
  EXPECT_EQ(english.QuoteStyle, before.QuoteStyle);
  EXPECT_EQ(english.Flags2, before.Flags2);
  EXPECT_EQ(english.Replacements, before.Replacements);
  EXPECT_EQ(english.FindReplacement(u"qelx"), -1);
}

TEST_F(AutocorrectOptionsModel, EditsThePairsOfTheList) {
  TAutocorrectOptionsModel model(english, program);
  // A key stops at 32 characters.
  model.SetReplaceText(std::u16string(33, u'k'));
  EXPECT_EQ(model.ReplaceText().size(), 32u);

  // Add and Replace exclude each other: a new key allows Add, a known key with a different text
  // allows Replace, and an empty or unusable key or an unchanged line allows neither.
  struct TStep {
    std::u16string replace, with;
    bool add, replaceEnabled;
  };
  const int existing = english.FindReplacement(u"(c)");
  ASSERT_GE(existing, 0);
  const std::u16string existingWith = english.GetReplacement(existing).replacement;
  const TStep steps[] = {
      {u"", u"x", false, false},
      {u"ne\x01w", u"x", false, false},  // a control character
      {u"newkey", u"x", true, false},
      {u"(c)", existingWith, false, false},  // the line is already there
      {u"(c)", u"copyright", false, true},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(Utf8(s.replace));
    model.SetReplaceText(s.replace);
    model.SetWithText(s.with);
    EXPECT_EQ(model.AddEnabled(), s.add);
    EXPECT_EQ(model.ReplaceEnabled(), s.replaceEnabled);
  }
  // Typing selects the first key that begins with the text, in any case when no spelling fits.
  model.SetReplaceText(u"(C");
  ASSERT_GE(model.SelectedIndex(), 0);
  EXPECT_TRUE(Utf8(english.GetReplacement(model.SelectedIndex()).text).starts_with("("));

  model.SetReplaceText(u"(c)");
  model.SetWithText(u"copyright");
  model.Replace();
  EXPECT_EQ(Utf8(english.GetReplacement(english.FindReplacement(u"(c)")).replacement), "copyright");
  EXPECT_EQ(model.SelectedIndex(), english.FindReplacement(u"(c)"));

  const size_t count = english.Replacements.size();
  const int selected = model.SelectedIndex();
  model.Delete();
  EXPECT_EQ(english.Replacements.size(), count - 1);
  EXPECT_EQ(english.FindReplacement(u"(c)"), -1);
  EXPECT_EQ(model.SelectedIndex(), selected);  // the next item moved up
  // The last item has no successor to move up, so after Delete the selection falls on the new last
  // item.
  model.SelectItem(model.ItemCount() - 1);
  model.Delete();
  EXPECT_EQ(model.SelectedIndex(), model.ItemCount() - 1);

  model.SelectItem(0);
  EXPECT_EQ(model.ReplaceText(), english.GetReplacement(0).text);
  EXPECT_EQ(model.WithText(), english.GetReplacement(0).replacement);
  EXPECT_TRUE(model.DeleteEnabled());
}

TEST_F(AutocorrectOptionsModel, ShowsNonBreakingSpacesAsDegreeSigns) {
  TAutocorrectOptionsModel model(english, program);
  model.SetReplaceText(u"nbsp");
  model.SetWithText(u"a\u00A0b");
  model.Add();
  // ItemText is the text for display, where a no-break space would look like an ordinary one.
  EXPECT_EQ(model.ItemText(model.SelectedIndex()).replacement, u"a\u00B0b");
}

TEST_F(AutocorrectOptionsModel, SavedListsLoadBackTheSame) {
  TAutocorrectOptionsModel model(english, program);
  model.SetReplaceText(u"euro");
  model.SetWithText(u"\u20AC");
  model.Add();
  const std::vector<std::u16string> saved = english.Replacements;
  const std::filesystem::path file = testsupport::TempDir() / "pairs.txt";
  prompts.Push(Chosen(file));
  ASSERT_TRUE(model.SaveToFile("AutoCorrect Options: English"));
  EXPECT_EQ(prompts.Asked().back().kind, platform::TPromptKind::SaveFile);

  // Emptied first, or a load that did nothing would pass the comparison.
  english.Replacements.clear();
  prompts.Push(Chosen(file));
  ASSERT_TRUE(model.LoadFromFile());
  EXPECT_EQ(english.Replacements, saved);
  EXPECT_EQ(model.SelectedIndex(), -1);

  // An older file keeps its spaces as "^s^", in the system's 8-bit code page.
  const std::filesystem::path old = testsupport::TempDir() / "old.txt";
  std::ofstream(old, std::ios::binary) << "a^s^b\tone^s^two\r\nzz\tq\r\n";
  prompts.Push(Chosen(old));
  ASSERT_TRUE(model.LoadFromFile());
  // Loading replaces the list and does not add to it: the two lines of this file are all that is
  // left. The tab parts the key from its replacement.
  ASSERT_EQ(english.Replacements.size(), 2u);
  EXPECT_EQ(Utf8(english.Replacements[0]), "a b\tone two");
  EXPECT_EQ(english.FindReplacement(u"a b"), 0);

  // Neither a cancelled choice nor a file that is not there may touch the list, so the two pairs
  // are counted again after both.
  prompts.PushEscape();
  EXPECT_FALSE(model.LoadFromFile());
  EXPECT_EQ(english.Replacements.size(), 2u);
  prompts.Push(Chosen(testsupport::TempDir() / "missing.txt"));
  EXPECT_FALSE(model.LoadFromFile());
  // The failed load reports itself through the prompts as well, so the last entry is the message
  // and no longer the file choice.
  EXPECT_NE(prompts.Asked().back().text.find("missing.txt"), std::string::npos);
  EXPECT_EQ(english.Replacements.size(), 2u);

  prompts.PushChoice("No");
  EXPECT_FALSE(model.RestoreDefault());
  prompts.PushChoice("Yes");
  EXPECT_TRUE(model.RestoreDefault());
  // The pair from the loaded file is gone and a built-in one is back, so the defaults replace the
  // list and are not merged into it.
  EXPECT_EQ(english.FindReplacement(u"zz"), -1);
  EXPECT_GE(english.FindReplacement(u"(c)"), 0);
}

TEST_F(AutocorrectOptionsModel, ShowsTheOrdinalsButtonAndTheMoreOptionsButtonByLanguage) {
  struct TCase {
    int language;
    bool ordinals;
    bool moreOptions;
  };
  const TCase cases[] = {
      {kEnglish, false, false},  // built-in ordinals
      {kGerman, false, false},   // listed among those without suffixes
      {kItalian, false, false},
      {kPolish, true, false},
      {kFrench, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.language);
    TAutocorrectLangOptions options(c.language, store);
    TAutocorrectOptionsModel model(options, program);
    EXPECT_EQ(model.OrdinalsButtonVisible(), c.ordinals);
    EXPECT_EQ(model.MoreOptionsVisible(), c.moreOptions);
  }
}

TEST_F(AutocorrectOptionsModel, ListEditorsKeepOnlyAcceptedEntries) {
  TAutocorrectOptionsModel model(english, program);
  // Three of the six lines are dropped: the lone dot, the word without an end mark and the one
  // with a comma. "wow!" shows that the end mark need not be a dot.
  prompts.Push(platform::TPromptAnswer{0, false, "zzz.\n.\nno-dot\ne.g.\nab,c.\nwow!\n"});
  ASSERT_TRUE(model.EditCapSentExceptions());
  EXPECT_EQ(prompts.Asked().back().caption, "AutoCorrect Exceptions");
  EXPECT_EQ(prompts.Asked().back().text, "Do&n't capitalize after:");
  std::vector<std::string> lines;
  for (const std::u16string& line : english.CapSentExceptions) lines.push_back(Utf8(line));
  // The entries come back sorted, although "zzz." was given first.
  EXPECT_EQ(lines, (std::vector<std::string>{"e.g.", "wow!", "zzz."}));
  EXPECT_TRUE(english.IsCapSentException(u"E.G."));

  prompts.PushEscape();
  EXPECT_FALSE(model.EditOtherExceptions());
}

TEST_F(AutocorrectOptionsModel, OkWithAPairNotAddedAsksFirst) {
  TAutocorrectOptionsModel model(english, program);
  EXPECT_TRUE(model.ConfirmOk());
  model.SetReplaceText(u"pending");
  prompts.PushChoice("No");
  EXPECT_FALSE(model.ConfirmOk());
  // The first ConfirmOk, with no pair begun, passed without a question, so this one is the only
  // one so far.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Are you sure that you want close this dialog without adding \"pending\" to the list?");
  prompts.PushChoice("Yes");
  EXPECT_TRUE(model.ConfirmOk());
  // OK: the spell checkers take the new lists.
  const int generation = SpellcheckManager().Generation();
  model.Accept();
  EXPECT_GT(SpellcheckManager().Generation(), generation);
}

TEST(AutocorrectRulesModel, TakingACharacterOutOfAnEditPutsItIntoItsSet) {
  TSettingsStorage store;
  TAutocorrectLangOptions french(kFrench, store);
  ASSERT_EQ(french.NoSpaceBefore.find(u'!'), std::u16string::npos);
  TAutocorrectRulesModel model(french);
  EXPECT_TRUE(model.ThinSpacesShown());
  ASSERT_NE(model.spaceBefore.find(u'!'), std::u16string::npos);
  const std::u16string after = model.spaceAfter;
  // The edit and the stored set are opposites: the edit lists characters that get a space before
  // them, NoSpaceBefore those that get none. Taking "!" out here must put it into the set on
  // Apply, in sorted order.
  std::erase(model.spaceBefore, u'!');
  model.flags2 = static_cast<uint8_t>(model.flags2 & ~kFlags2NonBreakingSpaces);
  // Thin spaces depend on the no-break option, whose bit was just cleared in the model's copy.
  EXPECT_FALSE(model.ThinSpacesEnabled());
  // The mask covers the bits 0x10, 0x8 and 0x1. The model's copy gets the first two set below, and
  // Apply must still leave all three in the options as they were.
  const uint8_t kept = french.Flags2 & 0x19;
  model.flags2 |= 0x18;  // not the dialog's bits
  model.Apply();
  EXPECT_NE(french.NoSpaceBefore.find(u'!'), std::u16string::npos);
  EXPECT_TRUE(std::ranges::is_sorted(french.NoSpaceBefore));
  EXPECT_EQ(french.Flags2 & 0x19, kept);
  EXPECT_EQ(french.Flags2 & kFlags2NonBreakingSpaces, 0);
  // A model built from the applied options shows the untouched edit unchanged, so Apply and a new
  // reading agree.
  EXPECT_EQ(TAutocorrectRulesModel(french).spaceAfter, after);

  TAutocorrectRulesModel again(french);
  TAutocorrectRulesModel::AppendCharacter(again.spaceBefore, u'!');
  // Repeats a character that the edit already has; Apply must still take it out of the set.
  TAutocorrectRulesModel::AppendCharacter(again.spaceBefore, u'!');
  again.Apply();
  EXPECT_EQ(french.NoSpaceBefore.find(u'!'), std::u16string::npos);

  TAutocorrectLangOptions english(kEnglish, store);
  EXPECT_FALSE(TAutocorrectRulesModel(english).ThinSpacesShown());
}
