/*
 * Checks how words are looked up in lexicons built in memory: how the case of a word must fit the
 * stored spelling, which other spellings a language accepts, and how entries can mark a word as
 * wrong. Lookups take a context that carries the language, the case rule and the mode in, and the
 * results out. Because the context keeps its results between lookups, tests either make a new one
 * or reset it. In collecting mode a lookup fills a list of candidates instead of giving a verdict.
 */
#include "proofing/LexiconLookup.h"

#include <gtest/gtest.h>

#include "proofing/LanguageCodePage.h"
#include "proofing/ZlxEncoder.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kGerman = 1031;
constexpr int kSwissGerman = 2055;
constexpr int kFrench = 1036;
constexpr int kFrenchCanadian = 3084;

// Encodes the words to the compressed image and reads that back, so these tests depend on the
// encoder as well as on the lookup.
std::unique_ptr<TSpellcheckLexicon> Fixed(std::vector<std::string> words, int languageId,
                                          TZlxTabs tabs = TZlxTabs::None) {
  return TSpellcheckLexicon::ReadFixed(EncodeZlx(std::move(words), languageId, tabs), "test.zlx");
}

bool Check(std::string_view word, const TSpellcheckLexicon& lexicon, int languageId,
           TCaseRule caseRule = TCaseRule::MustFit) {
  // A new context for each call, because a found word stays noted in it.
  TLookupContext context{.languageId = languageId, .caseRule = caseRule};
  return FindWithFallbacks(word, {&lexicon}, context);
}

TEST(LexiconLookup, CaseMustFitTheDictionarySpelling) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(kEnglishUs);
  // An entry in lower case also fits a leading capital or all capitals. A capital in the entry
  // must be kept, so "paris" fails against "Paris". Parts joined by a hyphen are judged one by
  // one: "jean-Paul" fits "jean-paul", but "PauL" does not fit "paul".
  const struct {
    const char* word;
    const char* entry;
    bool fits;
  } cases[] = {
      {"Paris", "Paris", true},     {"paris", "Paris", false},    {"PARIS", "Paris", true},
      {"apple", "apple", true},     {"Apple", "apple", true},     {"APPLE", "apple", true},
      {"aPple", "apple", false},    {"ApPle", "apple", false},    {"McDonald", "McDonald", true},
      {"Mcdonald", "McDonald", false}, {"o'Neil", "O'Neil", false}, {"Jean-Paul", "jean-paul", true},
      {"jean-Paul", "jean-paul", true},  {"jean-PauL", "jean-paul", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CaseFits(c.word, c.entry, page), c.fits) << c.word << " / " << c.entry;

  const auto lexicon = Fixed({"Paris", "apple"}, kEnglishUs);
  EXPECT_FALSE(Check("paris", *lexicon, kEnglishUs));
  EXPECT_TRUE(Check("paris", *lexicon, kEnglishUs, TCaseRule::Ignore));
  EXPECT_FALSE(Check("aPPle", *lexicon, kEnglishUs));
  EXPECT_TRUE(Check("APPLE", *lexicon, kEnglishUs));
}

TEST(LexiconLookup, FallbacksFindSpellingsThatStandForTheWord) {
  // The literals are split after the escape wherever the next letter is a hex digit, such as the e
  // here, which would otherwise become part of the escape.
  const auto german = Fixed({"Stra\xDF" "e", "gro\xDF"}, kGerman);
  const auto canadian = Fixed({"\xE9" "dition", "\xE9t\xE9"}, kFrenchCanadian);
  const auto english = Fixed({"McDonald", "MacArthur"}, kEnglishUs);
  // The language of the lookup decides which fallback applies, not that of the lexicon: the same
  // German list accepts "Strasse" for Swiss German and refuses it for German. In Canadian French
  // capitals may drop their accents, so "EDITION" is found while "edition" is not. After "Mc" or
  // "Mac" the rest may be in capitals throughout, but not in mixed case.
  const struct {
    const char* word;
    const TSpellcheckLexicon* lexicon;
    int languageId;
    bool found;
  } cases[] = {
      {"Strasse", german.get(), kSwissGerman, true},  {"STRASSE", german.get(), kSwissGerman, false},
      {"Strasse", german.get(), kGerman, false},      {"gross", german.get(), kSwissGerman, true},
      {"EDITION", canadian.get(), kFrenchCanadian, true}, {"ETE", canadian.get(), kFrenchCanadian, true},
      {"EDITION", canadian.get(), kFrench, false},    {"edition", canadian.get(), kFrenchCanadian, false},
      {"McDONALD", english.get(), kEnglishUs, true},  {"MacARTHUR", english.get(), kEnglishUs, true},
      {"McDOnALD", english.get(), kEnglishUs, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.word, *c.lexicon, c.languageId), c.found) << c.word;
}

TEST(LexiconLookup, KnownMisspellingsAreWrongAndOfferTheirReplacements) {
  // The tab separates a misspelling from its replacement, so "teh" is in the lexicon and still
  // counts as wrong.
  const auto lexicon = Fixed({"teh\tthe", "the", "then"}, kEnglishUs, TZlxTabs::Replacements);
  EXPECT_FALSE(Check("teh", *lexicon, kEnglishUs));
  EXPECT_TRUE(Check("the", *lexicon, kEnglishUs));

  std::vector<std::string> candidates;
  // The context only points to the list, so the second lookup adds to what the first one left
  // there.
  TLookupContext collect{.languageId = kEnglishUs, .mode = TLookupMode::Collect, .candidates = &candidates};
  LookupInLexicons("teh", {lexicon.get()}, collect);
  EXPECT_EQ(candidates, (std::vector<std::string>{"the"}));
  EXPECT_EQ(collect.replacementCandidates, 1);
  // Collecting the word's own spellings adds the dictionary's, once in any case.
  LookupInLexicons("THE", {lexicon.get()}, collect);
  EXPECT_EQ(candidates, (std::vector<std::string>{"the"}));
  // "the" is already in the list, so "THE" adds nothing and is not counted. Collecting does not
  // set the verdict either.
  EXPECT_EQ(collect.directCandidates, 0);
  EXPECT_FALSE(collect.found);
}

TEST(LexiconLookup, TextLexiconsAddWordsAndHyphenEntriesMarkThemWrong) {
  const auto fixed = Fixed({"colour", "color"}, kEnglishUs);
  // The user list is a text lexicon whose words can be added at any time. An entry that starts
  // with a hyphen marks the word after it as wrong, even though the fixed lexicon has "colour".
  auto user = TSpellcheckLexicon::MakeText(kEnglishUs, "user.tlx");
  user->AddWord("Zozavadiz");
  user->AddWord("-colour");
  const TLexiconList lexicons{fixed.get(), user.get()};
  TLookupContext context{.languageId = kEnglishUs, .caseRule = TCaseRule::MustFit};
  EXPECT_TRUE(LookupInLexicons("ZOZAVADIZ", lexicons, context));
  // The first lookup left this true; without the reset the next one could not show that the word
  // was missed.
  context.found = false;
  EXPECT_FALSE(LookupInLexicons("zozavadiz", lexicons, context));
  EXPECT_TRUE(IsMarkedMisspelt("colour", lexicons));
  // The mark is recognised whether or not the word asked about brings its own hyphen.
  EXPECT_TRUE(IsMarkedMisspelt("-colour", lexicons));
  EXPECT_FALSE(IsMarkedMisspelt("color", lexicons));
}

TEST(LexiconLookup, CandidatesAreAddedOnceInAnyCase) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(kEnglishUs);
  // The first spelling keeps its case, and the return value tells whether the word was added.
  std::vector<std::string> list;
  EXPECT_TRUE(AddCandidate("Word", list, page));
  EXPECT_FALSE(AddCandidate("WORD", list, page));
  EXPECT_TRUE(AddCandidate("words", list, page));
  EXPECT_EQ(list, (std::vector<std::string>{"Word", "words"}));
}

}  // namespace
