/*
 * Tests how characters are sorted into classes, in Unicode and in the byte-indexed ANSI tables.
 * The class tables are shared by the whole process, so the tests that depend on them call
 * InitCharClasses first. Temporary changes, such as the URL mode and the apostrophe hook, are
 * taken back before the test ends. The later tests cover fixed sets and stateless functions, and
 * need no set-up.
 */
#include "base/CharClasses.h"

#include <gtest/gtest.h>

TEST(CharClasses, WordCharacters) {
  InitCharClasses(1033);
  const std::pair<char16_t, bool> cases[] = {
      {u'a', false},      {u'.', true},       {u'\u00B2', true},  {15, false},        {u'\u00E9', false},
      {u'7', false},      {u' ', true},       {u'\u00BA', true},  {u'\u00BD', true},  {u'\u4E2D', false},
      {u'&', true},       {u'\u2014', true},  {char16_t{0xD800}, true},  {u'\u00A0', true},
  };
  for (const auto& [unit, nonWord] : cases) {
    EXPECT_EQ(IsNonWordChar(unit), nonWord) << std::hex << int(unit);
    // The same question again: the first call may have filled the cache, and the second must give
    // the same answer from it.
    EXPECT_EQ(IsNonWordChar(unit), nonWord) << "cached " << std::hex << int(unit);
  }
  EXPECT_TRUE(IsPunctuationChar(u'.'));
  EXPECT_FALSE(IsPunctuationChar(u' '));
  EXPECT_FALSE(IsPunctuationChar(u'x'));

  SetCharClass(u'x', TCharClass::NonWord);
  EXPECT_TRUE(IsNonWordChar(u'x'));
  EXPECT_FALSE(IsNonWordChar(u'w'));  // neighbours in the same cache byte keep their class
  EXPECT_FALSE(IsNonWordChar(u'y'));
  SetCharClass(u'x', TCharClass::Word);
  EXPECT_FALSE(IsNonWordChar(u'x'));

  {
    // The mode lasts as long as this object; the checks after the closing brace show that the full
    // stop separates words again.
    TUrlWordModeScope urlWords;
    EXPECT_TRUE(UrlWordMode());
    EXPECT_FALSE(IsNonWordChar(u'.'));
    EXPECT_FALSE(IsNonWordChar(u'&'));
    EXPECT_TRUE(IsNonWordChar(u'<'));
    EXPECT_TRUE(IsNonWordChar(u' '));
  }
  EXPECT_FALSE(UrlWordMode());
  EXPECT_TRUE(IsNonWordChar(u'.'));
}

TEST(CharClasses, ApostropheOptionMovesApostrophes) {
  bool belongToWords = true;
  SetApostropheOptionHook([&] { return belongToWords; });
  // The hook is installed first because initialising asks it where apostrophes belong.
  InitCharClasses(1033);
  for (char16_t unit : {u'\u0027', u'\u2019', u'\u2018', u'\u0060'}) EXPECT_FALSE(IsNonWordChar(unit));
  EXPECT_EQ(AnsiNonWord()[0x92], 0);

  belongToWords = false;
  // Changing the variable alone is not enough; this call makes the tables ask the hook again.
  SetApostropheClass(TApostropheClass::FromOption);
  for (char16_t unit : {u'\u0027', u'\u2019', u'\u2018', u'\u0060'}) EXPECT_TRUE(IsNonWordChar(unit));
  // 0x91 and 0x92 are the curly single quotes of Windows-1252, so both tables must agree on the
  // same four characters.
  for (uint8_t byte : {0x27, 0x60, 0x91, 0x92}) EXPECT_EQ(AnsiNonWord()[byte], 1);

  // An explicit class wins over the option, which still answers false here.
  SetApostropheClass(TApostropheClass::Word);
  EXPECT_FALSE(IsNonWordChar(u'\u2019'));
  EXPECT_EQ(AnsiNonWord()[0x27], 0);
  // The hook refers to a local variable, so it must be removed before the function returns.
  SetApostropheOptionHook(nullptr);
}

TEST(CharClasses, AnsiTablesFollowTheInterfaceLanguage) {
  InitCharClasses(1033);
  // In Windows-1252 these are the inverted exclamation and question marks, which separate words
  // only once the tables are built for Spanish below.
  EXPECT_EQ(AnsiNonWord()[0xA1], 0);
  EXPECT_EQ(AnsiNonWord()[0xBF], 0);
  const uint8_t separators[] = {2, 12, 16, ' ', '!', '~', '^', 0x80, 0x85, 0x99, 0xBB};
  for (uint8_t byte : separators) EXPECT_EQ(AnsiNonWord()[byte], 1) << int(byte);
  const uint8_t wordBytes[] = {1, 13, 15, 'a', 'Z', '0', '&', 0x81, 0xE9, 0xA0};
  for (uint8_t byte : wordBytes) EXPECT_EQ(AnsiNonWord()[byte], 0) << int(byte);

  InitCharClasses(0x0C0A);  // Spanish (Spain)
  EXPECT_EQ(AnsiNonWord()[0xA1], 1);
  EXPECT_EQ(AnsiNonWord()[0xBF], 1);

  int plain = 0;
  for (int byte = 0; byte < 256; ++byte) plain += AnsiPlain()[byte];
  // Entries are 0 or 1, so the sum counts the plain bytes: 256 less the 32 control codes,
  // backslash, both braces and 0xA0 leaves 220.
  EXPECT_EQ(plain, 256 - 32 - 4);
  for (uint8_t byte : {0x5C, 0x7B, 0x7D, 0xA0, 0x1F}) EXPECT_EQ(AnsiPlain()[byte], 0);
  EXPECT_EQ(AnsiLower()['Q'], 'q');
  EXPECT_EQ(AnsiLower()['q'], 'q');
  // 0xC9 is an accented capital in Windows-1252; like '@' it has no entry in this table and gives
  // 0.
  EXPECT_EQ(AnsiLower()[0xC9], 0);
  EXPECT_EQ(AnsiLower()['@'], 0);
}

TEST(CharClasses, FixedSets) {
  EXPECT_EQ(WhitespaceSet().Units().size(), 20u);
  // One more than the set above: the tab.
  EXPECT_EQ(WhitespaceAndTabSet().Units().size(), 21u);
  EXPECT_TRUE(WhitespaceAndTabSet().Contains(u'\t'));
  EXPECT_TRUE(WhitespaceSet().Contains(u'\u200B'));
  EXPECT_FALSE(WhitespaceSet().Contains(u'\u200C'));
  EXPECT_TRUE(NonBreakingSpaceSet().Contains(u'\u202F'));
  EXPECT_TRUE(QuoteSet().Contains(u'\u201E'));
  EXPECT_TRUE(HyphenSet().Contains(15));
  EXPECT_FALSE(HyphenSet().Contains(u'\u2012'));
  EXPECT_FALSE(PunctuationSet().Contains(u'\''));
  EXPECT_FALSE(PunctuationSet().Contains(u'&'));
  EXPECT_FALSE(PunctuationSet().Contains(u'`'));
  EXPECT_FALSE(PunctuationSet().Contains(13));
  EXPECT_TRUE(PunctuationSet().Contains(11));  // the non-breaking space code is whitespace
  EXPECT_TRUE(PunctuationSet().Contains(u'\u3000'));
  EXPECT_TRUE(PunctuationSet().Contains(u'\u2122'));
  EXPECT_TRUE(SpecialAndSpaceSet().Contains(9));
  EXPECT_FALSE(SpecialCharSet().Contains(9));
  EXPECT_EQ(FileNameInvalidSet().Units().size(), 32u + 13u);
  EXPECT_TRUE(UrlWordSet().Contains(u'\u00A0'));
  EXPECT_EQ(UrlCharSet().Units().size(), 27u + 62u);
  EXPECT_FALSE(UrlTrimSet().Contains(u'/'));
  EXPECT_TRUE(TrailingPunctuationSet().Contains(u'\u00BB'));
  // The layout's mark table runs parallel to the formatting-mark set.
  EXPECT_EQ(FormattingMarkSet().Units(), u"\u0002\u0004\u0005\u000B\u000C\u000F\u0020\u00A0");
  // Positions count from 0, so the space, seventh in the string above, has index 6; a unit not in
  // the set gives -1.
  EXPECT_EQ(FormattingMarkSet().IndexOf(u' '), 6);
  EXPECT_EQ(FormattingMarkSet().IndexOf(u'x'), -1);
  // Membership answers for every unit what the set's units say, below 256 and above.
  for (const TCharSet* set : {&WhitespaceSet(), &PunctuationSet(), &UrlCharSet(), &FileNameInvalidSet(), &QuoteSet()}) {
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
      const auto u = static_cast<char16_t>(unit);
      // ASSERT stops at the first mismatch instead of reporting up to 65536 of them.
      ASSERT_EQ(set->Contains(u), set->Units().find(u) != std::u16string::npos) << unit;
    }
  }
}

TEST(CharClasses, SmallCharacterAndLanguageTests) {
  const std::pair<char16_t, int> specials[] = {
      {u'\t', 9},      {0x0B, 7},  {0x0C, 8},       {0x0F, 6},      {0x10, 12},
      {u'\u2011', 12}, {0x1F, 15}, {u'\u00AD', 15}, {u'\u00A0', 11}, {u'x', 0},
  };
  // Different units may share a code, such as 0x10 and U+2011 with 12; 0 stands for an ordinary
  // character.
  for (const auto& [unit, code] : specials) EXPECT_EQ(SpecialCharCode(unit), code) << std::hex << int(unit);

  for (char16_t unit : {u'\u2E80', u'\u2FDF', u'\u2FF0', u'\u9FFF', u'\uF900', u'\uFE4F'}) EXPECT_TRUE(IsCjkChar(unit));
  // These lie just outside the ranges tested above; U+2FE0 falls in the gap between U+2FDF and
  // U+2FF0.
  for (char16_t unit : {u'\u2E7F', u'\u2FE0', u'\uA000', u'\uFE50', u'a'}) EXPECT_FALSE(IsCjkChar(unit));

  EXPECT_EQ(DateFormatLanguageGroup(0x040C), 2);
  EXPECT_EQ(DateFormatLanguageGroup(0x0C0C), 2);
  EXPECT_EQ(DateFormatLanguageGroup(1033), 1);
  // 1033 and 2057 are both English, US and UK, yet fall into different groups, so the primary
  // language alone does not decide; both French variants above share one.
  EXPECT_EQ(DateFormatLanguageGroup(2057), 0);
  EXPECT_EQ(DateFormatLanguageGroup(1031), 0);
}
