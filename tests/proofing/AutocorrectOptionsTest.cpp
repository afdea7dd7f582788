/*
 * Checks the autocorrect options of a language: the values it starts with, how edits reach the
 * settings and come back, and how matching, ligatures, capitals, quotes and spaces follow its
 * flags. Options are built either from an empty settings storage, which leaves the defaults, or
 * from an INI file opened for reading. Saves go to a TIniFile opened for writing, whose OutputText
 * is searched for lines that must or must not be there. The manager test adds the way from a
 * language identifier to shared options and back to sections.
 */
#include "proofing/AutocorrectOptions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/IniFile.h"
#include "base/SettingsStorage.h"
#include "base/WordLists.h"
#include "platform/Utf.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/Ligatures.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kEnglish = 9;
constexpr int kFrench = 12;
constexpr int kItalian = 16;

// The text is written in binary mode behind a UTF-8 byte order mark, so its "\n" line ends stay as
// given. The temporary stream closes at the end of its statement, which makes the file complete
// before a reader opens it.
std::filesystem::path SettingsFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path = testsupport::TempDir() / name;
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << text;
  return path;
}

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

std::vector<std::string> Lines(const std::vector<std::u16string>& list) {
  std::vector<std::string> lines;
  for (const std::u16string& line : list) lines.push_back(Utf8(line));
  return lines;
}

TEST(AutocorrectOptions, ALanguageWithoutListsStartsWithTheEightDefaultReplacements) {
  TSettingsStorage none;
  // 16 | 1024 is 1040, a language identifier with a sublanguage above its low ten bits. The
  // options keep the low part, so LangId is 16 again.
  TAutocorrectLangOptions italian(kItalian | (1 << 10), none);
  EXPECT_EQ(italian.LangId, kItalian);
  EXPECT_EQ(italian.Replacements.size(), 8u);
  // The keys vary in case on purpose: "(C)" is found although the entry is saved as "(c)" in the
  // next test.
  const struct {
    const char16_t* text;
    const char* replacement;
  } defaults[] = {{u"(C)", "\xC2\xA9"},   {u"(r)", "\xC2\xAE"}, {u"(tm)", "\xE2\x84\xA2"},    {u"- ", "\xE2\x80\x93 "},
                  {u"--", "\xE2\x80\x93"}, {u"...", "\xE2\x80\xA6"}, {u"<<", "\xC2\xAB"}, {u">>", "\xC2\xBB"}};
  for (const auto& d : defaults) {
    const int index = italian.FindReplacement(d.text);
    ASSERT_GE(index, 0) << Utf8(d.text);
    EXPECT_EQ(Utf8(italian.GetReplacement(index).replacement), d.replacement);
  }
  EXPECT_EQ(italian.FindReplacement(u"(c"), -1);  // a key never matches a longer one
  // Front coding counts bytes: 15 and 0xA6 after the en dash's E2 80 93 make the ellipsis.
  std::vector<std::string> coded = {"--\t\xE2\x80\x93", "...\t\x0F\xA6"};
  ExpandFrontCoding(coded);
  EXPECT_EQ(coded[1], "...\t\xE2\x80\xA6");
  // The longest default key is "(tm)", with four characters.
  EXPECT_EQ(italian.MaxReplaceKeyLength, 4);
  EXPECT_TRUE(italian.CapSentExceptions.empty());
  EXPECT_TRUE(italian.OtherExceptions.empty());
  EXPECT_TRUE(italian.Ordinals.empty());
  EXPECT_EQ(italian.LangRuleIndex, -1);
  EXPECT_EQ(italian.Flags, 0x7FFFFFFFu);
  EXPECT_EQ(italian.Flags2, 0x1F);
}

TEST(AutocorrectOptions, EditedListsAreStoredAsDifferencesAndReloadTheSame) {
  TSettingsStorage none;
  TAutocorrectLangOptions italian(kItalian, none);
  // Taking out a built-in entry and adding new ones are different kinds of change: the first is
  // stored under RplcTxt_Rmv, the others under RplcTxt.
  ASSERT_TRUE(italian.RemoveReplacement(u"(c)"));
  italian.AddReplacement(u"teh", u"the");
  italian.AddReplacement(u"^^x", u"a\u00A0b");
  italian.OtherExceptions.push_back(u"GHz");
  EXPECT_TRUE(italian.ReplacementsChanged);

  const std::filesystem::path path = testsupport::TempDir() / "autocorrect-lists.ini";
  {
    // The writer lives in its own block, so it is gone before the same path is opened for reading
    // below.
    TIniFile out(path, TIniFileMode::Write);
    italian.Save(out);
    const std::string& text = out.OutputText();
    EXPECT_NE(text.find("[Autocorrect\\16]"), std::string::npos);
    // A tab parts key and replacement, and "||" parts entries. "^^x" comes first although "teh"
    // was added before it, so the order of adding is not what is stored.
    EXPECT_NE(text.find("RplcTxt=^^x\ta\xC2\xA0" "b||teh\tthe"), std::string::npos) << text;
    EXPECT_NE(text.find("RplcTxt_Rmv=(c)\t\xC2\xA9"), std::string::npos) << text;
    EXPECT_NE(text.find("OtherEx=GHz"), std::string::npos) << text;
    // The flags still have their default values, so no line is written for them.
    EXPECT_EQ(text.find("Flags"), std::string::npos);
    ASSERT_TRUE(out.Save());
  }
  TIniFile in(path, TIniFileMode::Read);
  TAutocorrectLangOptions reloaded(kItalian, in);
  EXPECT_EQ(Lines(reloaded.Replacements), Lines(italian.Replacements));
  EXPECT_EQ(Lines(reloaded.OtherExceptions), std::vector<std::string>{"GHz"});
  EXPECT_EQ(reloaded.FindReplacement(u"(c)"), -1);
}

TEST(AutocorrectOptions, OptionsAndCharacterSetsAreWrittenOnlyWhenTheyDiffer) {
  // 2147483645 is 0x7FFFFFFD, all 31 low bits except bit 1. SL and SR don't hold whole sets: each
  // character named there switches its membership in the default set, so "##" cancels itself and
  // "%" changes sides once.
  const std::filesystem::path path =
      SettingsFile("autocorrect-sets.ini", "[Autocorrect\\12]\nFlags=2147483645\nSL=##\nSR=%\n[Autocorrect\\9]\nQuotes=7\n");
  TIniFile in(path, TIniFileMode::Read);
  TAutocorrectLangOptions french(kFrench, in);
  EXPECT_EQ(french.Flags, 0x7FFFFFFDu);
  EXPECT_EQ(french.QuoteStyle, 1);
  EXPECT_EQ(french.LangRuleIndex, 0);
  TSettingsStorage none;
  const TAutocorrectLangOptions defaults(kFrench, none);
  EXPECT_EQ(french.NoSpaceAfter, defaults.NoSpaceAfter);  // named twice: toggled back
  // Absent now must mean present by default, and the other way round, so the check holds whichever
  // side "%" starts on.
  EXPECT_EQ(french.NoSpaceBefore.find(u'%') == std::u16string::npos,
            defaults.NoSpaceBefore.find(u'%') != std::u16string::npos);
  TAutocorrectLangOptions english(kEnglish, in);
  EXPECT_EQ(english.QuoteStyle, 3);  // clamped

  TIniFile out(testsupport::TempDir() / "autocorrect-sets-out.ini", TIniFileMode::Write);
  french.Save(out);
  // What was loaded as 0x7FFFFFFD needs no line for French, and neither does the "#" that was
  // switched twice. The single "%" is a real difference and is written.
  EXPECT_EQ(out.OutputText().find("Flags="), std::string::npos);
  EXPECT_NE(out.OutputText().find("SR=%"), std::string::npos);
  EXPECT_EQ(out.OutputText().find("SL="), std::string::npos);
  // Each language now gets a value that is not its own default, so both Flags lines must appear.
  // Quotes is written as the clamped 3, not as the 7 that was read.
  french.Flags = 0x7FFFFFFF;
  english.Flags = 0x7FFFFFFD;
  french.Save(out);
  english.Save(out);
  EXPECT_NE(out.OutputText().find("Flags=2147483647"), std::string::npos);
  EXPECT_NE(out.OutputText().find("Flags=2147483645"), std::string::npos);
  EXPECT_NE(out.OutputText().find("Quotes=3"), std::string::npos);
}

TEST(AutocorrectOptions, SectionsOfLanguagesNotUsedSurviveTheSave) {
  const std::filesystem::path path = SettingsFile(
      "autocorrect-manager.ini", "[Autocorrect\\7]\nRplcTxt=xx\tyy\nFlags2=3\n[Autocorrect\\9]\nRplcTxt=abotu\tabout\n");
  TIniFile in(path, TIniFileMode::Read);
  TAutocorrectManager manager(&in);
  // 0x0809 is 2 * 1024 + 9, so its low ten bits are 9. Both identifiers must lead to the same
  // object, hence the comparison of addresses.
  TAutocorrectLangOptions& english = manager.GetLangOptions(0x0809);
  EXPECT_EQ(&manager.GetLangOptions(kEnglish), &english);
  english.AddReplacement(u"qwe", u"qwerty");
  TIniFile out(testsupport::TempDir() / "autocorrect-manager-out.ini", TIniFileMode::Write);
  manager.SaveToSettings(out);
  std::string text = out.OutputText();
  // Dropping the carriage returns lets the expected sections be written with "\n" alone.
  std::erase(text, '\r');
  // Language 7 was never asked for, so its section is carried over as it was read, without loading
  // the language. The section of language 9 is written anew from its options.
  EXPECT_NE(text.find("[Autocorrect\\7]\nRplcTxt=xx\tyy\nFlags2=3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Autocorrect\\9]\nRplcTxt=qwe\tqwerty\n"), std::string::npos) << text;
  EXPECT_FALSE(manager.IsLoaded(7));
  EXPECT_TRUE(IsAutocorrectLanguageSection("Autocorrect\\146"));
  // 1033 is 1024 + 9, an identifier with a sublanguage; sections are named by the low part alone.
  EXPECT_FALSE(IsAutocorrectLanguageSection("Autocorrect\\1033"));
  EXPECT_FALSE(IsAutocorrectLanguageSection("Autocorrect"));
  EXPECT_FALSE(IsAutocorrectLanguageSection("Autocorrect\\x"));
}

TEST(AutocorrectOptions, OrdinalsMatchTheLongestNumberEnding) {
  TSettingsStorage none;
  TAutocorrectLangOptions english(kEnglish, none);
  // "first" is the index where the ending starts: in "112th" it is 3, after the digits. The number
  // decides which ending fits, so 21 takes "st" but 11 takes "th". Roman numbers count too, as
  // "XIth" shows, but "XXXIst" and the long row of M give no match.
  const struct {
    const char16_t* word;
    size_t first;
    size_t length;
  } cases[] = {{u"1st", 1, 2}, {u"21st", 2, 2}, {u"11th", 2, 2}, {u"112th", 3, 2}, {u"11st", 0, 0},
               {u"2nd", 1, 2}, {u"XIth", 2, 2}, {u"XXXIst", 0, 0}, {u"1ST", 1, 2}, {u"st", 0, 0}, {u"12", 0, 0},
               {u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMth", 0, 0}};
  for (const auto& c : cases) {
    const TOrdinalSuffix suffix = english.MatchOrdinal(c.word);
    EXPECT_EQ(suffix.length, c.length) << Utf8(c.word);
    // Without a match the length is 0, and the start is left unchecked.
    if (c.length > 0) {
      EXPECT_EQ(suffix.first, c.first) << Utf8(c.word);
    }
  }
}

TEST(AutocorrectOptions, FrenchLigaturesCapitalsQuotesAndSpaces) {
  TSettingsStorage none;
  TAutocorrectLangOptions french(kFrench, none);
  // "coefficient" and "coentreprise" keep their two letters, while the other words get the
  // ligature in the case of their first letter. Spaces and tabs between words pass through
  // unchanged.
  const struct {
    const char16_t* text;
    const char16_t* ligatures;
  } cases[] = {{u"coefficient", u"coefficient"}, {u"loess", u"l\u0153ss"},     {u"Oeuvre", u"\u0152uvre"},
               {u"coentreprise", u"coentreprise"}, {u"ex aequo", u"ex \u00E6quo"}, {u"soeur\tcoeur", u"s\u0153ur\tc\u0153ur"},
               {u"OEUVRE", u"\u0152UVRE"}};
  for (const auto& c : cases) EXPECT_EQ(Utf8(french.ApplyLigatures(c.text)), Utf8(c.ligatures)) << Utf8(c.text);
  french.Flags &= ~TAutocorrectLangOptions::kLigaturesAllowed;
  EXPECT_EQ(Utf8(french.ApplyLigatures(u"loess")), "loess");

  // Expansion works in place and tells whether it changed anything; one capital ligature becomes
  // two capital letters, so the text grows by one.
  std::u16string capitals = u"\u0152UVRE";
  EXPECT_TRUE(ExpandLigatures(capitals));
  EXPECT_EQ(Utf8(capitals), "OEUVRE");

  EXPECT_EQ(Utf8(french.UpperCaseForLang(u"\u00E9dition")), "EDITION");  // on by default
  french.Flags &= ~TAutocorrectLangOptions::kFrenchUnaccentedCapitals;
  EXPECT_EQ(Utf8(french.UpperCaseForLang(u"\u00E9dition")), "\xC3\x89" "DITION");
  // With accents kept on capitals, the two words differ in their first letter. With the flag set
  // again, both count as "EDITION" and match.
  EXPECT_FALSE(french.SameTextForLang(u"\u00C9DITION", u"edition"));
  french.Flags |= TAutocorrectLangOptions::kFrenchUnaccentedCapitals;
  EXPECT_TRUE(french.SameTextForLang(u"\u00C9DITION", u"edition"));

  EXPECT_TRUE(french.IsOpeningQuote(u'\u00AB'));
  EXPECT_TRUE(french.IsClosingQuoteOrBracket(u')'));
  // Style 3 turns the guillemets round, so the mark that closed a quotation now opens it.
  french.QuoteStyle = 3;
  EXPECT_TRUE(french.IsOpeningQuote(u'\u00BB'));
  EXPECT_TRUE(french.IsClosingQuote(u'\u00AB'));
  // With these bits "?" gets the narrow no-break space and ":" the ordinary no-break space; with
  // no bits set, "?" gets a plain space.
  french.Flags2 = 0x04 | 0x20;
  EXPECT_EQ(french.SpaceCharFor(u'?'), u'\u202F');
  EXPECT_EQ(french.SpaceCharFor(u':'), u'\u00A0');
  french.Flags2 = 0;
  EXPECT_EQ(french.SpaceCharFor(u'?'), u' ');
  EXPECT_EQ(LanguageRuleCaptions(kFrench).size(), 3u);
  EXPECT_TRUE(LanguageRuleCaptions(kItalian).empty());
}

}  // namespace
