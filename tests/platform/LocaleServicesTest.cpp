/*
 * Checks the separators and units that locales give, the locale that the environment selects for
 * numbers, and the comparing and capitalising of text. The environment test writes to variables
 * that the whole process shares, so a guard object copies them first and puts them back when the
 * test's scope ends, also after a failed expectation.
 */
#include "platform/LocaleServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

TEST(LocaleServices, LocalesGiveTheirSeparatorAndMeasurementSystem) {
  EXPECT_EQ(DecimalSeparatorOf("de_DE"), ",");
  EXPECT_EQ(DecimalSeparatorOf("en_US"), ".");
  EXPECT_EQ(DecimalSeparatorOf("fr_FR"), ",");
  EXPECT_EQ(DecimalSeparatorOf("en_US_POSIX"), ".");
  EXPECT_EQ(ListSeparatorOf("de_DE"), ";");
  EXPECT_EQ(ListSeparatorOf("en_US"), ",");
  EXPECT_TRUE(MeasuresInMetric("de_DE"));
  EXPECT_TRUE(MeasuresInMetric("en_GB"));
  EXPECT_FALSE(MeasuresInMetric("en_US"));
  EXPECT_FALSE(LocaleDecimalSeparator().empty());
}

namespace {

// Puts the locale variables back as they were when the test ends.
class TLocaleEnvironment {
 public:
  TLocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer from getenv. nullopt
      // keeps an unset variable apart from one set to the empty string.
      m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~TLocaleEnvironment() {
    for (const auto& [name, value] : m_saved) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

 private:
  // A variable has to be listed here to be restored.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

}  // namespace

TEST(LocaleServices, UserLocaleFollowsThePosixVariables) {
  const TLocaleEnvironment restore;
  // An empty LC_ALL counts as not set, so LC_NUMERIC decides, with its codeset and modifier cut
  // off.
  setenv("LC_ALL", "", 1);
  setenv("LC_NUMERIC", "de_AT.UTF-8@euro", 1);
  EXPECT_EQ(UserNumberLocale(), "de_AT");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(UserNumberLocale(), "en_US_POSIX");
  unsetenv("LC_ALL");
  unsetenv("LC_NUMERIC");
  setenv("LANG", "fr_CA.UTF-8", 1);
  EXPECT_EQ(UserNumberLocale(), "fr_CA");
}

TEST(LocaleServices, CaseServices) {
  EXPECT_EQ(CompareTextNoCase(u"posrelh", u"POSRELH"), 0);
  // Both spellings fold to "strasse", so texts of different lengths can compare equal.
  EXPECT_EQ(CompareTextNoCase("Straße", "STRASSE"), 0);
  EXPECT_LT(CompareTextNoCase("alpha", "Beta"), 0);
  EXPECT_GT(CompareTextNoCase(u"b", u"A"), 0);
  EXPECT_EQ(UpperCaseText(u"stra\u00DFe"), u"STRASSE");
  EXPECT_EQ(UpperCaseFirst("élan vital"), "Élan vital");
  EXPECT_EQ(UpperCaseFirst("zwanzig"), "Zwanzig");
  EXPECT_EQ(UpperCaseFirst(""), "");
  EXPECT_TRUE(IsAlphaNumericUnit(u'a'));
  EXPECT_TRUE(IsAlphaNumericUnit(u'7'));
  EXPECT_TRUE(IsAlphaNumericUnit(u'\u00E9'));
  EXPECT_TRUE(IsAlphaNumericUnit(u'\u4E2D'));
  EXPECT_FALSE(IsAlphaNumericUnit(u'.'));
  // Superscript two is numeric in Unicode but no decimal digit. The unit below it is half of a
  // surrogate pair and no character by itself.
  EXPECT_FALSE(IsAlphaNumericUnit(u'\u00B2'));
  EXPECT_FALSE(IsAlphaNumericUnit(char16_t{0xD800}));
}
