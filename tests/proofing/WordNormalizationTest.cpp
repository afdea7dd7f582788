/*
 * Checks how words are brought to one common shape before they are compared: straight apostrophes,
 * plain hyphens, clitics cut off on request and ligatures written as two letters. The outcome
 * depends on the language, so the same input appears with different languages and results. Byte
 * strings and UTF-16 strings have their own functions, and both are tried. The classes of letter
 * case and the test for eliding languages are checked alongside.
 */
#include "proofing/WordNormalization.h"

#include <gtest/gtest.h>

#include "proofing/Ligatures.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kDutch = 1043;
constexpr int kFrench = 1036;
constexpr int kGerman = 1031;
constexpr int kGreek = 1032;
constexpr int kItalian = 1040;

TEST(WordNormalization, ApostrophesHyphensCliticsAndLigaturesComeToOneShape) {
  // The narrow strings hold one byte per character, with \x92 as the curly apostrophe and \x9C as
  // the small oe ligature. Stripping turns "John's" into "John", but "'s" stays whole because
  // nothing would be left of it. Dutch loses "'s" but not "'ll", German keeps its "'s", and the
  // ligature is spelt out for French and English but not for German.
  const struct {
    const char* word;
    int languageId;
    TSuffixStripping stripping;
    const char* normal;
  } cases[] = {
      {"don\x92t", kEnglishUs, TSuffixStripping::Keep, "don't"},
      {"rock`n\xB4roll", kEnglishUs, TSuffixStripping::Keep, "rock'n'roll"},
      {"\xB4\xE1\xF1", kGreek, TSuffixStripping::Keep, "\xB4\xE1\xF1"},  // 180 is a Greek letter mark there
      {"well\x0C" "known", kEnglishUs, TSuffixStripping::Keep, "well-known"},
      {"dogs'", kEnglishUs, TSuffixStripping::Strip, "dogs"},
      {"they\x92re", kEnglishUs, TSuffixStripping::Strip, "they"},
      {"John's", kEnglishUs, TSuffixStripping::Strip, "John"},
      {"it'll", kEnglishUs, TSuffixStripping::Strip, "it"},
      {"'s", kEnglishUs, TSuffixStripping::Strip, "'s"},
      {"they're", kEnglishUs, TSuffixStripping::Keep, "they're"},
      {"auto's", kDutch, TSuffixStripping::Strip, "auto"},
      {"we'll", kDutch, TSuffixStripping::Strip, "we'll"},
      {"Peter's", kGerman, TSuffixStripping::Strip, "Peter's"},
      {"c\x9Cur", kFrench, TSuffixStripping::Keep, "coeur"},
      {"\x8C" "uvre", kEnglishUs, TSuffixStripping::Keep, "Oeuvre"},
      {"c\x9Cur", kGerman, TSuffixStripping::Keep, "c\x9Cur"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeWord(c.word, c.languageId, c.stripping), c.normal) << c.word;

  EXPECT_EQ(NormalizeWordW(u"they\u2019re", kEnglishUs, TSuffixStripping::Strip), u"they");
  // The second letter follows the case of the word: capitals after the ligature give "OE", while a
  // small letter after it gives "Oe".
  EXPECT_EQ(NormalizeWordW(u"\u0152UVRE", kFrench, TSuffixStripping::Keep), u"OEUVRE");
  // Double curly quotes and guillemets both become the straight double quote; the single curly one
  // becomes an apostrophe.
  EXPECT_EQ(StraightenQuotes("\x93hi\x94 \xABoui\xBB it\x92s", kEnglishUs), "\"hi\" \"oui\" it's");
}

TEST(WordNormalization, LigaturesAreSpeltOut) {
  // In the last row the ligature stands alone, with no neighbour to show the case, and becomes
  // "OE".
  const struct {
    std::u16string text;
    std::u16string expanded;
  } cases[] = {
      {u"c\u0153ur", u"coeur"},           {u"\u0152uvre", u"Oeuvre"},  {u"\u0152UVRE", u"OEUVRE"},
      {u"\u00C6sop", u"Aesop"},           {u"\u00E6ther", u"aether"},  {u"MAN\u0152UVRE", u"MANOEUVRE"},
      {u"l\u0153ss \u0152", u"loess OE"},
  };
  for (const auto& c : cases) {
    // The expansion works in place, so each row is copied out of the const table first.
    std::u16string text = c.text;
    EXPECT_TRUE(ExpandLigatures(text));
    EXPECT_EQ(text, c.expanded);
  }
  // Here "o" and "e" are already separate letters. The false result tells the caller that the text
  // was left as it was.
  std::string plain = "coefficient";
  EXPECT_FALSE(ExpandLigaturesA(plain));
  EXPECT_EQ(plain, "coefficient");
}

TEST(WordNormalization, CasePatternsAndElision) {
  EXPECT_EQ(CasePatternClass("word", kEnglishUs), TCasePattern::Lower);
  EXPECT_EQ(CasePatternClass("Word", kEnglishUs), TCasePattern::Capitalised);
  EXPECT_EQ(CasePatternClass("WoRD", kEnglishUs), TCasePattern::Other);
  EXPECT_EQ(CasePatternClass("WORD", kEnglishUs), TCasePattern::Capitals);
  // Accented capitals beyond ASCII have to count as capitals too.
  EXPECT_EQ(CasePatternClass("\xC9T\xC9", kFrench), TCasePattern::Capitals);
  EXPECT_TRUE(IsElidingLanguage(kFrench));
  EXPECT_TRUE(IsElidingLanguage(kItalian));
  EXPECT_FALSE(IsElidingLanguage(kEnglishUs));
  EXPECT_TRUE(IsApostropheChar(u'\u2019'));
  EXPECT_FALSE(IsApostropheChar(u'"'));
}

}  // namespace
