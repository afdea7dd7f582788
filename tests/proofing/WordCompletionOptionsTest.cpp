// The Davaz Uvez options of the word-list editor: switching Davaz Uvez on without
// Spellcheck-As-You-Type asks first, the boxes enable one another, and Cancel puts every value back.

#include "proofing/WordCompletionOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "platform/UserPrompt.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the option handlers against a real manager with one English checker. The general and edit
// members reach the same option records the handlers change, so the tests can set a starting state
// and read the effect there, while prompts supplies the answers to any question asked.
class WordCompletionOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = testsupport::TempDir() / "word-completion-options";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "words.tlx", std::ios::binary) << "one\r\n";
    std::ofstream(folder / "us.csc", std::ios::binary)
        << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n";
    // The files must exist before the manager is built over their folder. The empty second path
    // leaves it without a Hunspell folder.
    manager = std::make_unique<TSpellcheckManager>(folder, std::filesystem::path());
    checker = manager->GetSpellchecker(1033, true);
    ASSERT_NE(checker, nullptr);
    // Both features start switched off, whatever the option records held before.
    general->spellCheckFlags &= ~spellcheck_flags::kCheckAsYouType;
    edit->flags &= ~kEditFlagWordCompletion;
    OptionalMessageAnswers().fill(0);
  }

  std::filesystem::path folder;
  std::unique_ptr<TSpellcheckManager> manager;
  TSpellchecker* checker = nullptr;
  testsupport::TScopedOptions<TGeneralOptions> general{OptionRecords().Get<TGeneralOptions>()};
  testsupport::TScopedOptions<TEditOptions> edit{OptionRecords().Get<TEditOptions>()};
  platform::TScriptedPrompts prompts;
};

TEST_F(WordCompletionOptionsTest, EnablingWithoutSpellcheckAsYouTypeAsksMessage32) {
  TWordCompletionOptions options(*manager, *checker);
  // The answer has to be queued before the click, because the question is asked and answered
  // inside the call.
  prompts.PushChoice("No");
  // The return value is the state the box ends up in: refusing the question leaves it off although
  // it was clicked on.
  EXPECT_FALSE(options.WordCompletionEnableClick(true));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "The Corvanta Davaz Uvez feature needs Spellcheck-As-You-Type (Tools | Options > Spellcheck) to be "
            "active.\n\nDo you want to enable Spellcheck-As-You-Type?");
  EXPECT_FALSE(options.Enabled());
  EXPECT_FALSE(general->spellCheckFlags & spellcheck_flags::kCheckAsYouType);
  EXPECT_FALSE(options.CollectBoxEnabled());

  prompts.PushChoice("Yes");
  EXPECT_TRUE(options.WordCompletionEnableClick(true));
  EXPECT_TRUE(options.Enabled());
  EXPECT_TRUE(general->spellCheckFlags & spellcheck_flags::kCheckAsYouType);

  // With spell checking on, switching off and on again asks nothing.
  EXPECT_FALSE(options.WordCompletionEnableClick(false));
  EXPECT_TRUE(options.WordCompletionEnableClick(true));
  // Still the two questions from the "No" and the "Yes" above.
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

TEST_F(WordCompletionOptionsTest, BoxesEnableOneAnotherAndCancelRestoresEverything) {
  general->spellCheckFlags |= spellcheck_flags::kCheckAsYouType;
  // Set before the options object is built, since the values found at construction are the ones
  // Restore returns to. The 2 written here is expected back at the end.
  edit->wordCompletionAddedLength = 2;
  TWordCompletionOptions options(*manager, *checker);
  ASSERT_TRUE(options.WordCompletionEnableClick(true));
  EXPECT_TRUE(options.CollectBoxEnabled());
  EXPECT_TRUE(options.LengthEnabled());
  EXPECT_TRUE(options.ExcludeBoxEnabled());
  // Takes effect on the checker at once, and with nothing being collected the exclude box has no
  // use and is disabled.
  options.CollectClick(false);
  EXPECT_FALSE(checker->CollectsWords());
  EXPECT_FALSE(options.ExcludeBoxEnabled());
  // Called although its box is disabled, so that Restore has this flag to clear as well.
  options.ExcludeClick(true);
  options.WordCompletionLengthChange(5);
  EXPECT_EQ(edit->wordCompletionAddedLength, 5);
  options.WordCompletionLengthChange(21);  // out of range: kept
  EXPECT_EQ(edit->wordCompletionAddedLength, 5);

  // Every change was applied directly, so cancelling has to undo them all: two flags cleared, the
  // length back from 5 to 2 and the checker collecting again.
  options.Restore();
  EXPECT_FALSE(edit->flags & (kEditFlagWordCompletion | kEditFlagWordCompletionExcludeProtected));
  EXPECT_EQ(edit->wordCompletionAddedLength, 2);
  EXPECT_TRUE(checker->CollectsWords());
}

TEST_F(WordCompletionOptionsTest, TheNumberFieldMustHoldOneToTwenty) {
  // The cases sit on both sides of each limit. "1 000" must be refused as a whole and not read as
  // the 1 it begins with.
  for (const auto& [text, valid] : std::vector<std::pair<std::u16string, bool>>{
           {u"1", true}, {u"20", true}, {u"0", false}, {u"21", false}, {u"", false}, {u"x", false}, {u"1 000", false}})
    EXPECT_EQ(TWordCompletionOptions::WordCompletionOptionsValid(text), valid) << std::string(text.begin(), text.end());
}

}  // namespace
