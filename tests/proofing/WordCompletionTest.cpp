// Word-completion candidates for the caret over Debian's en_US dictionary: what is searched,
// how the candidates take the typed case, agree with a determiner and rank by typed phrases and
// nearby use, which are dropped, and what typing teaches the lists.

#include "proofing/WordCompletion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "base/ProgramOptions.h"
#include "platform/Utf.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

constexpr int kEnglishUs = 1033;

std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

// A test feeds the checker's lists through Count, sets text and caret with Type, then calls
// Candidates, which runs the search and returns the offers in rank order. The document and checker
// are shared within a test, so counts add up from step to step.
class WordCompletionTest : public testing::Test {
 protected:
  void SetUp() override {
    // The expected results depend on which words the en_US dictionary accepts, so without it the
    // tests are skipped instead of failing.
    if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
    folder = testsupport::TempDir() / "word-completion";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // A British checker of its own word list, for the second pass.
    std::ofstream(folder / "uk.tlx", std::ios::binary) << "apparatus\r\ncolour\r\n";
    std::ofstream(folder / "uk.csc", std::ios::binary)
        << "[General]\nLanguage=2057\n[Fixed Lexicons]\nCount=1\nLexicon1=uk.tlx\n";
    manager = std::make_unique<TSpellcheckManager>(folder, "/usr/share/hunspell");
    checker = manager->GetSpellchecker(kEnglishUs, true);
    ASSERT_NE(checker, nullptr);
    edit->flags |= kEditFlagWordCompletion;
    // A candidate must add at least two characters to the typed text unless a test changes this.
    edit->wordCompletionAddedLength = 2;
  }

  // The first call only enters a new word, with a count of 0, so five calls leave 4 and a single
  // call merely lists the word. The order between words is the same as that of the times given.
  void Count(TSpellchecker& target, const std::string& word, int times) {
    for (int i = 0; i < times; ++i) target.CountDictionaryWord(word);
  }
  // The paragraphs, with the caret at the end of the last one unless given.
  void Type(const std::vector<std::u16string>& paragraphs, int32_t caretChar = -1) {
    std::vector<TParDescription> pars;
    for (const std::u16string& paragraph : paragraphs)
      pars.push_back({TContentBuilder().Token(cpLanguage, kEnglishUs).Text(paragraph).Mark()});
    FillParagraphs(doc.doc(), pars);
    const auto last = static_cast<int32_t>(paragraphs.size()) - 1;
    // A negative caretChar stands for the end of the last paragraph, so 0 can still be asked for
    // as a real position.
    doc.doc().caret = At(last, caretChar >= 0 ? caretChar : static_cast<int32_t>(paragraphs.back().size()));
  }
  std::vector<std::string> Candidates() {
    // Each call searches anew with the current options and document, so a test may change either
    // and simply ask again.
    manager->FindWordCompletionSuggestions(doc.doc());
    std::vector<std::string> texts;
    for (const TWordCompletionCandidate& candidate : manager->WordCompletion().Candidates()) texts.push_back(candidate.text);
    return texts;
  }

  std::filesystem::path folder;
  std::unique_ptr<TSpellcheckManager> manager;
  TSpellchecker* checker = nullptr;
  TTextDoc doc{{{Text(u"")}}};
  testsupport::TScopedOptions<TEditOptions> edit{EditOptions()};
};

TEST_F(WordCompletionTest, CandidatesBeginWithTheTypedTextInItsCase) {
  // "apple" is counted more often than "application" and is therefore offered first. "zebra" has
  // the highest count of all but must not appear, as it never begins with the typed text.
  Count(*checker, "apple", 5);
  Count(*checker, "application", 3);
  Count(*checker, "zebra", 9);
  const struct {
    std::u16string typed;
    std::vector<std::string> offered;
  } cases[] = {
      {u"I like app", {"apple", "application"}},
      {u"App", {"Apple", "Application"}},
      {u"say APP", {"APPLE", "APPLICATION"}},
      {u"an applic", {"application"}},
      {u"ap", {}},                       // not beyond the second character
      {u"one x.app", {}},                // a period before the searched text
      {u"app ", {}},                     // the caret behind a blank
      {u"none", {}},                     // no entry begins so
  };
  for (const auto& c : cases) {
    Type({c.typed});
    EXPECT_EQ(Candidates(), c.offered) << Utf8(c.typed);
  }
  Type({u"I like app"});
  Candidates();
  EXPECT_EQ(manager->WordCompletion().Replaced().first, 7);
  EXPECT_EQ(manager->WordCompletion().Replaced().length, 3);
}

TEST_F(WordCompletionTest, NothingIsOfferedWhenCompletionCannotApply) {
  Count(*checker, "apple", 5);
  Type({u"app"});
  // Shows that this text does get an offer, so the empty results below come from the one thing
  // changed each time.
  ASSERT_FALSE(Candidates().empty());
  edit->flags &= ~kEditFlagWordCompletion;
  EXPECT_TRUE(Candidates().empty()) << "switched off";
  // Switched on again, so that the selection alone is left to prevent the offer.
  edit->flags |= kEditFlagWordCompletion;
  doc.doc().Selection().SetRange(0, 0, 0, 3);
  EXPECT_TRUE(Candidates().empty()) << "a selection";
}

TEST_F(WordCompletionTest, AfterAPluralDeterminerThePluralIsOffered) {
  Count(*checker, "apple", 5);
  Count(*checker, "apples", 1);
  // The same two listed words are used throughout; only the word before the typed text changes.
  // After "every" both lead to "apple", which is then offered once.
  const struct {
    std::u16string typed;
    std::vector<std::string> offered;
  } cases[] = {
      {u"these app", {"apple", "apples"}},  // English adds the plural to the singular
      {u"every app", {"apple"}},            // a singular determiner turns "apples" into "apple"
      {u"big app", {"apple", "apples"}},
  };
  for (const auto& c : cases) {
    Type({c.typed});
    EXPECT_EQ(Candidates(), c.offered) << Utf8(c.typed);
  }
  // Only the singular is listed here, so "oranges" has to be formed from it.
  Count(*checker, "orange", 1);
  Type({u"these ora"});
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"orange", "oranges"})) << "the plural need not be listed";
}

TEST_F(WordCompletionTest, WordsUsedNearbyRankAboveWordsUsedMoreElsewhere) {
  Count(*checker, "appliance", 5);
  Count(*checker, "application", 1);
  Type({u"Then app"});
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"appliance", "application"}));
  // Two uses in the paragraphs before outweigh the higher count of "appliance", which won in the
  // same sentence without them.
  Type({u"The application failed.", u"Another application.", u"Then app"});
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"application", "appliance"}));
  // The word at the caret itself is no use of it.
  Type({u"Then application"}, 8);
  // Caret 8 is behind "Then app", the same text as in the first step, but "lication" follows it.
  // The caret is thus within a finished word and nothing is offered.
  EXPECT_TRUE(Candidates().empty()) << "inside a correct word";
}

TEST_F(WordCompletionTest, TypedPhrasesRankTheWordThatFollowsTheirContext) {
  Count(*checker, "apple", 1);
  Count(*checker, "application", 9);
  // The phrase joins the word before the caret to a candidate. After "green" it lifts "apple" over
  // the more frequent "application"; after "blue" no phrase fits and the counts decide.
  for (int i = 0; i < 3; ++i) checker->CountTypedPhrase("green apple");
  Type({u"a green app"});
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"apple", "application"}));
  Type({u"a blue app"});
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"application", "apple"}));
}

TEST_F(WordCompletionTest, ShortAdditionsAreDroppedAndTheListIsCut) {
  // With equal counts only the length can separate the two: "cart" adds one letter to "car",
  // "carton" adds three.
  Count(*checker, "cart", 2);
  Count(*checker, "carton", 2);
  Type({u"car"});
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"carton"})) << "one letter more is not worth offering";
  edit->wordCompletionAddedLength = 1;
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"cart", "carton"}));

  // All eight begin with "pro" and add four letters, so none is dropped for its length and only
  // the limit of six shortens the list.
  for (const char* word : {"process", "produce", "product", "profile", "program", "project", "promise", "protect"})
    Count(*checker, word, 1);
  Type({u"pro"});
  EXPECT_EQ(Candidates().size(), 6u);

  // What follows a dropped candidate goes with it when it scores below half of it.
  edit->wordCompletionAddedLength = 2;
  // "mast" adds one letter and is dropped. "master" adds three and would pass by itself, but it
  // scores far below half of "mast" and goes too. "carton" survived above because it scored as
  // high as the dropped "cart".
  Count(*checker, "mast", 20);
  Count(*checker, "master", 2);
  Type({u"mas"});
  EXPECT_TRUE(Candidates().empty());
}

TEST_F(WordCompletionTest, TheOtherEnglishVariantAddsWordsTheMainCheckerAccepts) {
  TSpellchecker* british = manager->GetSpellchecker(2057, true);
  ASSERT_NE(british, nullptr);
  Count(*checker, "apple", 1);
  Count(*british, "apparatus", 7);
  // Listed and counted by the British checker, so only the main checker's refusal can keep it out.
  Count(*british, "colour", 7);
  Type({u"app"});
  // "apparatus" was never counted in the American lists; its count from the British ones puts it
  // first.
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"apparatus", "apple"}));
  Type({u"col"});
  EXPECT_TRUE(Candidates().empty()) << "American English does not accept \"colour\"";
}

TEST_F(WordCompletionTest, TypingTeachesDictionaryWordsAndPhrases) {
  const struct {
    std::u16string text;
    int32_t first, length;
    std::vector<std::string> phrases;
  } cases[] = {
      {u"Hello", 0, 5, {"Hello"}},                              // nothing before it
      {u"a green apple", 8, 5, {"green apple", "a green apple"}},
      {u"  green apple", 8, 5, {"green apple"}},  // blanks are no word to extend over
      {u"x apple", 2, 5, {"x apple"}},                          // too little before for three words
      {u"an ox", 3, 2, {}},                                     // too short
  };
  for (const auto& c : cases) {
    // Typed phrases pile up in a checker and are saved when it goes, so each case gets an emptied
    // folder and a manager of its own. Otherwise the phrases of earlier cases would turn up again.
    const std::filesystem::path own = folder / "learning";
    std::filesystem::remove_all(own);
    std::filesystem::create_directories(own);
    TSpellcheckManager fresh(own, "/usr/share/hunspell");
    TSpellchecker* target = fresh.GetSpellchecker(kEnglishUs, true);
    ASSERT_NE(target, nullptr);
    Type({c.text});
    // The range names the finished word by character position: in "a green apple", "apple" begins
    // at 8 and is 5 long. The phrases then reach back from it, up to three words in all.
    TWordRange range;
    range.first = c.first;
    range.length = c.length;
    LearnTypedWord(doc.doc(), range, *target, kEnglishUs);
    std::vector<std::string> phrases;
    for (const TCountedWord& entry : target->WordCompletion().TypedWords().Entries()) phrases.push_back(entry.text);
    // The lists come in their own case-blind order, the expectations in order of length, so both
    // are sorted alike before comparing.
    std::ranges::sort(phrases);
    std::vector<std::string> expected = c.phrases;
    std::ranges::sort(expected);
    EXPECT_EQ(phrases, expected) << Utf8(c.text);
  }
  // At the start of a sentence a word may carry a capital that is not its own. "Apple" is
  // therefore entered as "apple", while "Paris" keeps the capital the dictionary gives it.
  LearnDictionaryWord(*checker, "Apple", kEnglishUs);
  LearnDictionaryWord(*checker, "Paris", kEnglishUs);
  EXPECT_EQ(checker->WordCompletion().DictionaryWords().CountOf("apple"), 0u) << "the dictionary's case";
  EXPECT_EQ(checker->WordCompletion().DictionaryWords().CountOf("Paris"), 0u);
}

}  // namespace
