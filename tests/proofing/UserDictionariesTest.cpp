// User dictionaries: their names, creating one on the user's Yes, the capitals a word is stored
// with, words ignored everywhere and a dictionary edited in the string-list editor.

#include "proofing/UserDictionaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/UserPrompt.h"
#include "proofing/SpellcheckManager.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kFrench = 1036;

// The spellchecker starts with one fixed lexicon and no editable one, so each test begins without
// a user dictionary. The prompts are a member and thus in place before SetUp runs.
class UserDictionariesTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = testsupport::TempDir() / "user-dictionaries";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "words.tlx", std::ios::binary) << "cat\r\ndog\r\n";
    std::ofstream(folder / "us.csc", std::ios::binary)
        << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n";
    manager = std::make_unique<TSpellcheckManager>(folder, std::filesystem::path());
    // The manager hands out a plain pointer and the fixture never deletes it, so it may be used
    // only while the manager exists.
    checker = manager->GetSpellchecker(kEnglishUs, true);
    ASSERT_NE(checker, nullptr);
  }
  // The null pointer asks for the verdict alone, without a list of suggestions.
  TWordVerdict Check(std::string_view word) { return checker->CheckWord(word, false, nullptr, kEnglishUs); }

  std::filesystem::path folder;
  std::unique_ptr<TSpellcheckManager> manager;
  TSpellchecker* checker = nullptr;
  platform::TScriptedPrompts prompts;
};

// Making a name creates no file. The number moves on only when a file of that name exists, and an
// empty one is enough.
TEST_F(UserDictionariesTest, ANewDictionaryTakesTheFirstFreeNumber) {
  EXPECT_EQ(MakeUserDictionaryName(*checker), folder / "My Dictionary 1.tlx");
  std::ofstream(folder / "My Dictionary 1.tlx") << "";
  EXPECT_EQ(MakeUserDictionaryName(*checker), folder / "My Dictionary 2.tlx");
}

// A refusal leaves the checker without an editable lexicon, so the next call asks again. After Yes
// the file exists and is attached to the checker, and the third call returns true with the count
// of questions still at 2.
TEST_F(UserDictionariesTest, NoAddsNothingAndYesCreatesMyDictionary1) {
  prompts.PushChoice("No");
  EXPECT_FALSE(EnsureUserDictionary(*checker));
  EXPECT_TRUE(checker->EditableLexiconFiles().empty());
  prompts.PushChoice("Yes");
  EXPECT_TRUE(EnsureUserDictionary(*checker));
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "No custom dictionary is currently available for this language (English (United States)). Would you like "
            "to create one?");
  EXPECT_EQ(checker->EditableLexiconFiles(), std::vector<std::filesystem::path>{folder / "My Dictionary 1.tlx"});
  EXPECT_TRUE(std::filesystem::exists(folder / "My Dictionary 1.tlx"));
  EXPECT_TRUE(EnsureUserDictionary(*checker));  // asks nothing once there is one
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

// Capitals in the middle of a word, as in "McDonald", are taken as meant, so nothing is asked. A
// word wholly in capitals proposes form 3 and one with a first capital form 2. The middle form
// puts a capital after an apostrophe or a hyphen too.
TEST_F(UserDictionariesTest, CapitalsAskHowTheWordIsWrittenAndLowerCaseAsksNothing) {
  const struct {
    const char* word;
    int language;
    bool asks;
    // The number of the form chosen beforehand, counted from 1 in the full list: 1 lower case, 2
    // first capitals, 3 all capitals.
    const char* proposed;
    // Forms takes the number of the first form to list, so Forms(1) gives all three and Forms(2)
    // leaves out the lower-case one.
    const char* forms1;
    const char* forms2;
  } cases[] = {
      {"word", kEnglishUs, false, "", "", ""},
      {"x", kEnglishUs, false, "", "", ""},
      {"McDonald", kEnglishUs, false, "", "", ""},
      {"NASA", kEnglishUs, true, "3", "nasa\rNasa\rNASA", "Nasa\rNASA"},
      {"Paris", kEnglishUs, true, "2", "paris\rParis\rPARIS", "Paris\rPARIS"},
      {"O'NEIL-SMITH", kEnglishUs, true, "3", "o'neil-smith\rO'Neil-Smith\rO'NEIL-SMITH", "O'Neil-Smith\rO'NEIL-SMITH"},
      {"L'ETAT", kFrench, true, "3", "l'etat\rL'Etat\rL'ETAT", "L'Etat\rL'ETAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const std::optional<TWordCapitalization> forms = WordCapitalization(c.word, c.language);
    ASSERT_EQ(forms.has_value(), c.asks);
    // The record of questions grows from row to row, so each row compares with the count before
    // its own call.
    const size_t before = prompts.Asked().size();
    // An answer is queued only when a question will come; an unused one would be left waiting for
    // a later row.
    if (c.asks) prompts.PushChoice("OK");
    const std::optional<std::string> stored = AskWordCapitalization(c.word, c.language);
    if (!c.asks) {
      EXPECT_EQ(prompts.Asked().size(), before);
      EXPECT_EQ(stored, c.word);
      continue;
    }
    ASSERT_EQ(prompts.Asked().size(), before + 1);
    EXPECT_EQ(prompts.Asked().back().caption, "Add Word To Dictionary");
    EXPECT_EQ(prompts.Asked().back().value, c.proposed);
    EXPECT_EQ(forms->Forms(1), c.forms1);
    EXPECT_EQ(forms->Forms(2), c.forms2);
    // OK leaves the proposed number in place: for "NASA" that is 3, so the word is stored in
    // capitals.
    EXPECT_EQ(stored, forms->Chosen(c.proposed[0] - '0'));
  }
  // Another choice is stored as chosen; Cancel refuses the word.
  prompts.Push({0, false, "1"});
  EXPECT_EQ(AskWordCapitalization("NASA", kEnglishUs), "nasa");
  prompts.PushChoice("Cancel");
  EXPECT_EQ(AskWordCapitalization("NASA", kEnglishUs), std::nullopt);
}

// The words are in lower case, so no question about capitals comes up, and kNewUserDictionary
// creates the dictionary without asking. Both changes show in the verdicts of the same checker at
// once, with no reopening.
TEST_F(UserDictionariesTest, AddedAndIgnoredWordsAreNoLongerReported) {
  EXPECT_EQ(Check("qelx"), TWordVerdict::Misspelt);
  EXPECT_TRUE(AddToUserDictionary(*manager, *checker, "qelx", kNewUserDictionary));
  EXPECT_EQ(Check("qelx"), TWordVerdict::Correct);
  ASSERT_EQ(checker->EditableLexiconFiles().size(), 1u);
  EXPECT_EQ(checker->EditableLexiconFiles()[0], folder / "My Dictionary 1.tlx");

  EXPECT_EQ(Check("zorvik's"), TWordVerdict::Misspelt);
  // The word goes into the ignore list as "zorvik", so the bare form is accepted although only the
  // form with the ending was met.
  IgnoreAll(*manager, *checker, "zorvik's");
  EXPECT_EQ(checker->IgnoreAllLexicon().Find("zorvik").empty(), false) << "the clitic ending is stripped";
  EXPECT_EQ(Check("zorvik"), TWordVerdict::Correct);
  EXPECT_TRUE(prompts.Asked().empty());
}

// The dictionary is made by the first call and is the only editable one, hence index 0. The editor
// receives and returns its words as text with one word on each line.
TEST_F(UserDictionariesTest, EditingADictionaryReplacesItsWordsOnOkOnly) {
  ASSERT_TRUE(AddToUserDictionary(*manager, *checker, "qelx", kNewUserDictionary));
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(EditDictionary(*manager, *checker, 0));
  EXPECT_EQ(Check("qelx"), TWordVerdict::Correct);

  // The returned text is the whole new content, not an addition: "qelx" is missing from it and is
  // reported again afterwards.
  prompts.Push({0, false, "zorvik\nblent\n"});
  EXPECT_TRUE(EditDictionary(*manager, *checker, 0));
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].caption, "Dictionary \"My Dictionary 1.tlx\"");
  EXPECT_EQ(prompts.Asked()[1].text, "&Words:");
  EXPECT_EQ(prompts.Asked()[1].value, "qelx\n");
  EXPECT_EQ(Check("qelx"), TWordVerdict::Misspelt);
  EXPECT_EQ(Check("zorvik"), TWordVerdict::Correct);
  EXPECT_EQ(Check("blent"), TWordVerdict::Correct);
}

}  // namespace
