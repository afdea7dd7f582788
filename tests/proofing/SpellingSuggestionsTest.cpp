/*
 * Checks how corrections for a misspelt word are found and put in order, first with the builder
 * alone and then through a whole spellchecker. The builder reaches its dictionary through a
 * callback, so most tests give it a few words held in memory. AddEdits fills a list with the
 * spellings the callback knows, and Order then sorts, recases and shortens that same list. The
 * fixture instead writes lexicon files to a temporary folder and asks CheckWord. Words are single
 * bytes in the language's code page, which is why accented letters appear as hex escapes.
 */
#include "proofing/SpellingSuggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "proofing/LanguageCodePage.h"
#include "proofing/LexiconPool.h"
#include "proofing/Spellchecker.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kUsEnglish = 1033;

// A dictionary that, like the lexicons, finds words ignoring case and gives its own spelling.
TSuggestionBuilder BuilderOver(std::vector<std::string> words, int languageId = kUsEnglish) {
  // The closure holds its own word list and language number, so nothing it uses belongs to this
  // call once the builder is returned.
  return TSuggestionBuilder(languageId, [words = std::move(words), languageId](std::string_view candidate,
                                                                              std::vector<std::string>& spellings) {
    const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
    bool found = false;
    // The loop goes on after a match because one candidate may have several spellings: with
    // "Paris" and "paris" both listed, either form of the word yields both.
    for (const std::string& word : words) {
      if (page.CompareIgnoringCase(word, candidate) != 0) continue;
      spellings.push_back(word);
      found = true;
    }
    return found;
  });
}

// The two zeros tell Order that no entry came straight from the dictionary or a replacement list,
// so the whole list is open to reordering.
std::vector<std::string> Suggest(const TSuggestionBuilder& builder, std::string_view word) {
  std::vector<std::string> list;
  builder.AddEdits(word, false, list);
  builder.Order(word, 0, 0, list);
  return list;
}

// The typed word's capitals decide both order and form. For "parsi" the name "Paris" goes last;
// for "Parsi" it goes first and the others gain a capital; for "PARSI" all three come in capitals.
TEST(SpellingSuggestions, EditsAreOfferedInTheCaseOfTheWordWithProperNamesLast) {
  // "dislikely" is listed beside "unlikely" so that "nonlikely" meets two prefix replacements.
  // "enter" is there although "reenter" expects nothing, which shows that not every prefix is
  // split off. No numeral is listed: "MMXXV" is offered for "mmxxv" without the dictionary, while
  // "mmdi" is 2501, one above the limit.
  const TSuggestionBuilder builder = BuilderOver({"Paris", "pars", "pairs", "end", "next", "why", "not", "basically",
                                                  "graphic", "acoustics", "unlikely", "dislikely", "made",
                                                  "American", "enter", "inflammatory"});
  struct TCase {
    const char* word;
    std::vector<std::string> suggestions;
  };
  const TCase cases[] = {
      {"parsi", {"pars", "pairs", "Paris"}},
      {"Parsi", {"Paris", "Pars", "Pairs"}},
      {"PARSI", {"PARIS", "PARS", "PAIRS"}},
      {"end.Next", {"end. Next"}},
      {"end.next", {"end. Next"}},
      {"end,next", {"end, next"}},
      {"why?not", {"why? Not"}},
      {"endnext", {"end next"}},
      {"basicly", {"basically"}},
      {"grafic", {"graphic"}},
      {"acousty", {"acoustics"}},
      {"nonlikely", {"dislikely", "unlikely"}},
      {"nxt", {"next", "not"}},                     // a letter added, a letter replaced
      {"NXT", {"NEXT", "NOT"}},
      {"nezt", {"next"}},                           // a letter replaced
      {"selfmade", {"self-made", "self made"}},     // compound prefixes
      {"antiamerican", {"anti-American"}},
      {"antiinflammatory", {"anti-inflammatory"}},
      {"reenter", {}},
      {"mmxxv", {"MMXXV"}},
      {"mmdi", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Suggest(builder, c.word), c.suggestions);
  }
}

// Order is fed finished lists here. In the last row eight entries hold seven different ones: the
// second "a" is dropped, then "g" is cut as the seventh.
TEST(SpellingSuggestions, OrderingKeepsTheDictionarySpellingsFirstAndSixAtMost) {
  const TSuggestionBuilder builder = BuilderOver({});
  struct TCase {
    const char* name;
    const char* word;
    std::vector<std::string> list;
    // With 1, "Paris" keeps its place ahead of "nice" though the word typed is in lower case; with
    // 0 a capitalised entry would go behind, as "Paris" does for "parsi" above.
    size_t direct;
    size_t replacements;
    std::vector<std::string> ordered;
  };
  const TCase cases[] = {
      {"direct spellings stay first", "paris", {"Paris", "Nice", "nice"}, 1, 0, {"Paris", "nice", "Nice"}},
      {"the word itself in any case is not moved", "nasa", {"NASA", "nasal"}, 0, 0, {"NASA", "nasal"}},
      {"capitals go behind for a word not in capitals", "Nasaa", {"NASA", "Nasal"}, 0, 0, {"Nasal", "NASA"}},
      {"replacements take the word's case", "Teh", {"the", "then"}, 0, 1, {"The", "Then"}},
      {"an empty first entry is dropped", "teh", {"", "the"}, 1, 0, {"the"}},
      {"duplicates once, at most six", "xq", {"a", "b", "a", "c", "d", "e", "f", "g"}, 0, 0,
       {"a", "b", "c", "d", "e", "f"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Order changes the list in place and the rows are const, so each row works on a copy.
    std::vector<std::string> list = c.list;
    builder.Order(c.word, c.direct, c.replacements, list);
    EXPECT_EQ(list, c.ordered);
  }
}

TEST(SpellingSuggestions, FrenchCanadianCapitalsAreAlsoOfferedWithoutAccents) {
  const TSuggestionBuilder builder = BuilderOver({}, 3084);
  // The literal is split because a hex escape takes every hex digit that follows, and the "c" of
  // "cole" would be read as part of it.
  std::vector<std::string> list = {"\xC9" "cole", "ville"};
  // The unaccented form is derived from the entry and placed right behind it, as the dictionary is
  // empty. "ville" only takes the capital of "Ecolle".
  builder.Order("Ecolle", 0, 0, list);
  EXPECT_EQ(list, (std::vector<std::string>{"\xC9" "cole", "Ecole", "Ville"}));
}

// Several vowels can change in one candidate: "eleve" needs its first and second e altered, each
// with a different accent. "prepare" would also need its last letter changed, so it finds nothing.
TEST(SpellingSuggestions, FrenchVowelsAreTriedWithTheirAccentsInTheWordsCase) {
  const TSuggestionBuilder builder = BuilderOver({"\xE9l\xE8ve", "pr\xE9par\xE9"}, 1036);
  struct TCase {
    const char* word;
    std::vector<std::string> suggestions;
  };
  const TCase cases[] = {
      {"eleve", {"\xE9l\xE8ve"}},
      {"Eleve", {"\xC9l\xE8ve"}},
      {"ELEVE", {"\xC9L\xC8VE"}},
      {"prepare", {}},  // the last letter keeps its form
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Suggest(builder, c.word), c.suggestions);
  }
}

// The limit itself counts: MMD is 2500 and passes, MMDI is 2501 and fails. Lower case is refused
// here even though the builder offers the capitals for it.
TEST(SpellingSuggestions, RomanNumeralsAreWordsUpTo2500) {
  struct TCase {
    const char* word;
    bool numeral;
  };
  const TCase cases[] = {{"MMXXV", true}, {"MMD", true}, {"MMDI", false}, {"mmxxv", false}, {"MXQ", false}, {"", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(IsRomanNumeralWord(c.word), c.numeral);
  }
}

class SuggestingChecker : public testing::Test {
 protected:
  // The folder is emptied first so that files of an earlier run cannot take part. Each stream is a
  // temporary that closes at the end of its statement, so the files are complete before Open reads
  // them.
  void SetUp() override {
    m_folder = testsupport::TempDir() / "suggesting-checker";
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    std::ofstream(m_folder / "words.tlx", std::ios::binary) << "teh\r\nthe\r\nend\r\nnext\r\nParis\r\npars\r\n";
    std::ofstream(m_folder / "user.tlx", std::ios::binary) << "-teh\r\n";
    std::ofstream(m_folder / "own.csc", std::ios::binary)
        << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n"
           "[Editable Lexicons]\nCount=1\nLexicon1=user.tlx\n";
    m_checker = std::make_unique<TSpellchecker>(m_folder / "own.csc", m_pool);
    ASSERT_TRUE(m_checker->Open());
  }

  std::filesystem::path m_folder;
  // Declared before the checker, which is built on it, so that the pool is destroyed after the
  // checker.
  TLexiconPool m_pool;
  std::unique_ptr<TSpellchecker> m_checker;
};

// Only words of the two small lexicons can be offered, so "parsi" lacks the "pairs" it gets from
// the builder's list above. "MMDI" is misspelt yet has no suggestion.
TEST_F(SuggestingChecker, CheckWordJudgesNumeralsAndOffersOrderedSuggestions) {
  struct TCase {
    const char* word;
    TWordVerdict verdict;
    std::vector<std::string> suggestions;
  };
  const TCase cases[] = {
      {"MMXXV", TWordVerdict::Correct, {}},
      {"MMDI", TWordVerdict::Misspelt, {}},
      {"&", TWordVerdict::Correct, {}},
      {"parsi", TWordVerdict::Misspelt, {"pars", "Paris"}},
      {"END.NEXT", TWordVerdict::Misspelt, {"END. NEXT"}},
      {"end.next", TWordVerdict::Misspelt, {"end. Next"}},
      // The user's "-teh" makes it wrong, and neither form comes back as a suggestion.
      {"teh", TWordVerdict::Misspelt, {"the"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<std::string> suggestions;
    EXPECT_EQ(m_checker->CheckWord(c.word, false, &suggestions, m_checker->LanguageId()), c.verdict);
    EXPECT_EQ(suggestions, c.suggestions);
  }
}

TEST(SpellingSuggestions, HunspellSuggestionsAreCutToSix) {
  if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
  const std::filesystem::path folder = testsupport::TempDir() / "suggesting-hunspell";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "en_US.csc") << "[General]\nLanguage=1033\nEngine=hunspell\n";
  TLexiconPool pool;
  TSpellchecker checker(folder / "en_US.csc", pool, std::filesystem::path("/usr/share/hunspell/en_US.dic"), 1033);
  ASSERT_TRUE(checker.Open());
  // Makes sure the engine itself returns more than the limit; otherwise the size check below would
  // pass without anything having been cut.
  ASSERT_GT(checker.HunspellSuggest("teh").size(), kMostSuggestions);
  std::vector<std::string> suggestions;
  EXPECT_EQ(checker.CheckWord("teh", false, &suggestions, checker.LanguageId()), TWordVerdict::Misspelt);
  EXPECT_EQ(suggestions.size(), kMostSuggestions);
  EXPECT_EQ(suggestions.front(), "the");
}

}  // namespace
