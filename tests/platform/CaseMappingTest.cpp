/*
 * Runs UpperCaseUnit, LowerCaseUnit and IsLowerCaseLetter over tables of one UTF-16 unit and a
 * language id, since the same letter maps differently in Turkish or Azerbaijani than in English.
 */
#include "platform/CaseMapping.h"

#include <gtest/gtest.h>

TEST(CaseMapping, UpperCaseByLanguage) {
  struct TCase {
    char16_t unit;
    int32_t language;
    char16_t upper;
    bool lower;
  };
  const TCase cases[] = {
      {u'i', 0x409, u'I', true},          // English
      {u'i', 0x41F, u'\u0130', true},     // Turkish: dotted capital I
      {u'\u0131', 0x41F, u'I', true},     // Turkish dotless i
      {u'i', 0x42C, u'\u0130', true},     // Azerbaijani
      {u'\u00E9', 0x40C, u'\u00C9', true},
      {u'\u00DF', 0x407, u'\u00DF', false},  // sharp s has no one-unit capital
      {u'A', 0x409, u'A', false},
      {u'1', 0x409, u'1', false},
      {u'\u4E00', 0x804, u'\u4E00', false},
  };
  // In this table a unit counts as lower case exactly when its capital differs from it. Sharp s
  // maps to itself, so it is expected not to be a lower-case letter here.
  for (const TCase& c : cases) {
    EXPECT_EQ(platform::UpperCaseUnit(c.unit, c.language), c.upper) << int(c.unit) << " " << c.language;
    EXPECT_EQ(platform::IsLowerCaseLetter(c.unit, c.language), c.lower) << int(c.unit) << " " << c.language;
  }
}

TEST(CaseMapping, LowerCaseByLanguage) {
  struct TCase {
    char16_t unit;
    int32_t language;
    char16_t lower;
  };
  // The two Turkish rows undo the upper-case table: i becomes U+0130 there and U+0130 becomes i
  // here.
  const TCase cases[] = {
      {u'I', 0x409, u'i'},
      {u'I', 0x41F, u'\u0131'},  // Turkish: dotless small i
      {u'\u0130', 0x41F, u'i'},
      {u'\u00C9', 0x40C, u'\u00E9'},
      {u'\u0416', 0x419, u'\u0436'},
      {u'a', 0x409, u'a'},
      {u'7', 0x409, u'7'},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(platform::LowerCaseUnit(c.unit, c.language), c.lower) << int(c.unit) << " " << c.language;
}
