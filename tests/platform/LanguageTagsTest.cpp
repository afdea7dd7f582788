/*
 * Checks how language tags and POSIX locale names turn into numeric ids, and ids into tags, with
 * tables of cases in which 0 means that no language was found. The last test works on the process
 * environment instead, and its steps build on each other: what is expected depends on the
 * variables set or removed before.
 */
#include "platform/LanguageTags.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/UserLocale.h"

using namespace platform;

TEST(LanguageTags, TagsGiveTheirIds) {
  // An unknown region falls back to the language's own id, so "de-XX" gives 0x407, which is 1031,
  // but an unknown language gives 0.
  const struct {
    const char* tag;
    int id;
  } cases[] = {
      {"de-DE", 1031},  {"de-XX", 0x407}, {"1049", 1049},   {"en-US", 1033},   {"ko-KR", 1042},
      {"kok-IN", 1111}, {"zu-ZA", 1077},  {"af-ZA", 1078},  {"sr-SP-Latn", 2074},
      {"xyz-AB", 0},    {"de", 0},        {"d-DE", 0},      {"-DE", 0},        {"de-de", 0x407},
      {"12x", 0},       {"", 0},          {"qq-XX", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageIdFromTag(c.tag), c.id) << c.tag;
}

TEST(LanguageTags, IdsGiveTheirTagsOrDecimalText) {
  EXPECT_EQ(LanguageTag(1031), "de-DE");
  EXPECT_EQ(LanguageTag(1111), "kok-IN");
  EXPECT_EQ(LanguageTag(4242), "4242");
}

TEST(LanguageTags, PosixLocalesMapThroughTheTable) {
  // The part after @ can pick another id: "uz_UZ" gives 1091, with "@cyrillic" 2115.
  const struct {
    const char* locale;
    int id;
  } cases[] = {
      {"de_DE.UTF-8", 1031}, {"en_GB", 2057},          {"fr_BE.ISO-8859-1", 2060}, {"uz_UZ@cyrillic", 2115},
      {"uz_UZ", 1091},       {"de_BE.UTF-8", 0x407},   {"ru", 0x419},              {"C", 0},
      {"POSIX", 0},          {"C.UTF-8", 0},           {"xx_YY", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageIdFromPosixLocale(c.locale), c.id) << c.locale;
}

TEST(LanguageTags, UserLanguageFollowsThePosixPrecedence) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "pl_PL.UTF-8", 1);
  EXPECT_EQ(UserDefaultLanguageId(), 1045);
  setenv("LC_MESSAGES", "sv_SE.UTF-8", 1);
  EXPECT_EQ(UserDefaultLanguageId(), 1053);
  // LC_MESSAGES still names Swedish here, yet the answer is 1033 and not 1053: a set LC_ALL
  // decides even when it names no language.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(UserDefaultLanguageId(), 1033);  // unknown
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
  EXPECT_EQ(UserDefaultLanguageId(), 1033);
}
