// The date and time pictures per language: the group a language falls into, the user's own
// pictures and defaults kept per language, what is offered, and the "DateTime" section.

#include "base/DateTimeFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "base/IniFile.h"
#include "platform/UserLocale.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A language that is not the user's own, and one that is.
int ForeignLanguage() { return platform::UserDefaultLanguageId() == 1031 ? 1040 : 1031; }
// Read from the system, so it differs between machines. Expectations that depend on the user's
// language must go through this or ForeignLanguage, which moves from 1031 to 1040 when 1031 is the
// user's own.
int OwnLanguage() { return platform::UserDefaultLanguageId(); }

// Keeps the order in which the formats are offered, so front() on the result is the first one in
// the list.
std::vector<int> Indexes(const std::vector<TDateTimeFormatEntry>& list) {
  std::vector<int> indexes;
  for (const TDateTimeFormatEntry& entry : list) indexes.push_back(entry.index);
  return indexes;
}

TEST(DateTimeFormats, EveryFrenchLanguageHasTheFrenchTableAndOthersTheirGroups) {
  struct TCase {
    int language;
    int firstTime;
    int count;
    std::u16string third;  // picture 2
  };
  // Dates come first and times follow, so firstTime is also the number of dates: French has 28
  // dates and times 28 to 30, the others 18 dates and times 18 to 21. The three English ids share
  // their counts, but only 1033 puts the month first in picture 2.
  const TCase cases[] = {
      {0x040C, 28, 31, u"dd/MM/yy"},     // France
      {0x0C0C, 28, 31, u"dd/MM/yy"},     // Canada
      {0x100C, 28, 31, u"dd/MM/yy"},     // Switzerland
      {1033, 18, 22, u"MMMM dd, yyyy"},  // US English only
      {4105, 18, 22, u"dd MMMM yyyy"},   // Canadian English: the general group
      {2057, 18, 22, u"dd MMMM yyyy"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FirstTimeFormatIndex(c.language), c.firstTime) << c.language;
    EXPECT_EQ(DateTimeFormatCount(c.language), c.count) << c.language;
    EXPECT_EQ(BuiltInDateTimeFormatPicture(c.language, 2), c.third) << c.language;
    // The count is one past the last index, and asking for it must give an empty picture.
    EXPECT_EQ(BuiltInDateTimeFormatPicture(c.language, c.count), u"") << c.language;
  }
}

TEST(DateTimeFormats, TheSystemsOwnDatesAreOfferedOnlyForTheUsersLanguage) {
  // The last three arguments are the third index, the default time and the default date, in that
  // order. All are plain ints, so a swap would still compile.
  const TLangDateTimeFormatInfo own(OwnLanguage(), u"", -1, -1, 0);
  EXPECT_EQ(own.DefaultDate(), 0);
  EXPECT_EQ(Indexes(own.ListFormats(1, false)).front(), 0);

  struct TCase {
    const char* what;
    int defaultDate;
    int thirdIndex;
    int readDate;
    int readThird;
  };
  // Indexes 0 and 1 are the system's own dates, which a foreign language can't use, so both read
  // as 2. Portable indexes such as 5 and 7 are kept.
  const TCase cases[] = {
      {"a stored 0 reads 2", 0, 0, 2, 2},
      {"a stored 1 reads 2", 1, 1, 2, 2},
      {"a portable date stays", 5, 7, 5, 7},
      {"out of range: the defaults, then 2", -1, 99, 2, 2},
  };
  for (const TCase& c : cases) {
    const TLangDateTimeFormatInfo foreign(ForeignLanguage(), u"", c.thirdIndex, -1, c.defaultDate);
    EXPECT_EQ(foreign.DefaultDate(), c.readDate) << c.what;
    EXPECT_EQ(foreign.ThirdIndex(), c.readThird) << c.what;
  }
  const TLangDateTimeFormatInfo foreign(ForeignLanguage(), u"", -1, -1, -1);
  // The first argument picks the kind: 1 gives dates, 2 times and 3 both. A foreign language loses
  // dates 0 and 1 of its 18, which leaves 16, and with the 4 times that makes 20.
  const std::vector<int> dates = Indexes(foreign.ListFormats(1, false));
  EXPECT_EQ(dates.front(), 2);
  EXPECT_EQ(dates.size(), 16u);
  EXPECT_EQ(Indexes(foreign.ListFormats(2, false)), (std::vector<int>{18, 19, 20, 21}));
  EXPECT_EQ(foreign.ListFormats(3, false).size(), 20u);
}

TEST(DateTimeFormats, DefaultsOutOfTheirRangeTakeTheGroupsDefaults) {
  struct TCase {
    const char* what;
    int defaultDate;
    int defaultTime;
    int readDate;
    int readTime;
  };
  // French dates end at 27 and times run from 28 to 30. So 28 is no date and falls back to 2,
  // while 27 and 31 are no times and fall back to 28. The two defaults are checked separately: a
  // bad one leaves the other as stored.
  const TCase cases[] = {
      {"in range", 4, 29, 4, 29},
      {"a time as the date", 28, 29, 2, 29},
      {"a date as the time", 4, 27, 4, 28},
      {"past the end", 4, 31, 4, 28},
  };
  for (const TCase& c : cases) {
    // Takes another French id when 0x040C is the user's own language, because the fallback date of
    // 2 holds only for a foreign one.
    const TLangDateTimeFormatInfo french(0x040C == OwnLanguage() ? 0x080C : 0x040C, u"", -1, c.defaultTime,
                                         c.defaultDate);
    EXPECT_EQ(french.DefaultDate(), c.readDate) << c.what;
    EXPECT_EQ(french.DefaultTime(), c.readTime) << c.what;
  }
}

TEST(DateTimeFormats, OverridesReplacePicturesAndDuplicatesOfTodayAreLeftOut) {
  // Line 9 replaces "MMM-yy" with a picture that gives "dd MMMM yyyy"'s text on the 15th.
  const TLangDateTimeFormatInfo info(ForeignLanguage(), u"\n\n\n\n\n\n\n\n\nd MMMM yyyy", -1, -1, -1);
  EXPECT_EQ(info.Picture(9), u"d MMMM yyyy");
  EXPECT_EQ(info.Picture(8), u"MMMM yy");
  const platform::TCalendarTime the15th{2026, 3, 15, 10, 20, 30};
  const std::vector<int> all = Indexes(info.ListFormats(1, false, the15th));
  EXPECT_NE(std::ranges::find(all, 9), all.end());
  // With true, formats whose text for the given day repeats another's are dropped. Picture 2 stays
  // and 9 goes.
  const std::vector<int> distinct = Indexes(info.ListFormats(1, true, the15th));
  EXPECT_EQ(std::ranges::find(distinct, 9), distinct.end()) << "same text as picture 2 today";
  EXPECT_NE(std::ranges::find(distinct, 2), distinct.end());
  // On the 5th the two differ ("5" against "05").
  const std::vector<int> the5th = Indexes(info.ListFormats(1, true, {2026, 3, 5, 10, 20, 30}));
  EXPECT_NE(std::ranges::find(the5th, 9), the5th.end());
}

TEST(DateTimeFormats, OnlyCustomisedLanguagesAreSaved) {
  struct TCase {
    const char* what;
    int language;
    std::u16string overrides;
    int defaultTime;
    int defaultDate;
    bool customised;
  };
  // The comparison is made on the values as read, not as stored: a foreign 0 reads as 2, which is
  // the default, so it doesn't count as a change. Override lines count only if one of them has
  // text.
  const TCase cases[] = {
      {"a foreign language's stored 0 is its default", ForeignLanguage(), u"", 18, 0, false},
      {"the own language's 0 is its default", OwnLanguage(), u"", 18, 0, false},
      {"empty override lines", ForeignLanguage(), u"\n\n\n", -1, -1, false},
      {"another default date", ForeignLanguage(), u"", -1, 3, true},
      {"another default time", ForeignLanguage(), u"", 19, -1, true},
      {"an override", ForeignLanguage(), u"\n\nyyyy", -1, -1, true},
  };
  for (const TCase& c : cases) {
    const TLangDateTimeFormatInfo info(c.language, c.overrides, -1, c.defaultTime, c.defaultDate);
    EXPECT_EQ(info.IsCustomized(), c.customised) << c.what;
  }

  TDateTimeFormatInfo formats;
  formats.GetLangInfo(ForeignLanguage());
  formats.GetLangInfo(OwnLanguage());
  EXPECT_EQ(formats.Records().size(), 2u);
  // Comparing addresses shows that a second request returns the existing record. The foreign
  // language was asked for first, so its record is at the front.
  EXPECT_EQ(&formats.GetLangInfo(ForeignLanguage()), &formats.Records().front()) << "found, not made again";
  TIniFile store(testsupport::TempDir() / "datetime-written.ini", TIniFileMode::Write);
  formats.Save(store);
  // With both languages at their defaults no key is written at all, not even Flags or Count.
  EXPECT_EQ(store.OutputText().find('='), std::string::npos) << store.OutputText();
}

TEST(DateTimeFormats, TheSectionRoundTrips) {
  const fs::path file = testsupport::TempDir() / "datetime.ini";
  const std::string section =
      "[DateTime]\r\nFlags=260\r\nCount=3\r\n"
      "[DateTime\\0]\r\nLang=1036\r\nDefDateFmt=5\r\nDefTimeFmt=29\r\nOverrides=||dd 'de' MMMM||||HH'h'\r\n"
      "[DateTime\\1]\r\nLang=1049\r\nDefDateFmt=3\r\nDefTimeFmt=18\r\n"
      "[DateTime\\2]\r\nLang=1043\r\nDefDateFmt=2\r\nDefTimeFmt=18\r\n";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "[General]\r\nLastRunVer=40400000\r\n" << section;
  TIniFile read(file, TIniFileMode::Read, TIniFileBytes::AsStored);
  TDateTimeFormatInfo formats;
  formats.Load(read);
  EXPECT_EQ(formats.options.letterCase, 4);
  EXPECT_TRUE(formats.options.asField);
  ASSERT_EQ(formats.Records().size(), 3u);
  const TLangDateTimeFormatInfo& french = formats.GetLangInfo(1036);
  EXPECT_EQ(french.Picture(1), u"dd 'de' MMMM");
  EXPECT_EQ(french.Picture(2), BuiltInDateTimeFormatPicture(1036, 2)) << "an empty line keeps the built-in";
  EXPECT_EQ(french.Picture(3), u"HH'h'");
  EXPECT_EQ(french.DefaultTime(), 29);

  TIniFile written(testsupport::TempDir() / "datetime-again.ini", TIniFileMode::Write);
  formats.Save(written);
  const std::string text = written.OutputText();
  // 1043 with its defaults is not customised (unless Dutch is the user's own language, where 2 is
  // not the default date either).
  const std::string dutch =
      OwnLanguage() == 1043 ? "\r\n[DateTime\\2]\r\nLang=1043\r\nDefDateFmt=2\r\nDefTimeFmt=18\r\n" : "";
  const std::string count = OwnLanguage() == 1043 ? "3" : "2";
  // Count covers only the languages written, so it drops from 3 to 2 when 1043 is left out.
  // Sections are parted by a blank line, with none after the last.
  EXPECT_EQ(
      text,
      "[DateTime]\r\nFlags=260\r\nCount=" + count + "\r\n\r\n" +
          "[DateTime\\0]\r\nLang=1036\r\nDefDateFmt=5\r\nDefTimeFmt=29\r\nOverrides=||dd 'de' MMMM||||HH'h'\r\n\r\n" +
          "[DateTime\\1]\r\nLang=1049\r\nDefDateFmt=3\r\nDefTimeFmt=18\r\n" + dutch);
}

TEST(DateTimeFormats, OnlyNumberedSubsectionsAreTheLanguages) {
  // The name needs the backslash and then digits, and more than one digit will do. Plain
  // "DateTime" is refused because it holds the shared flags and count.
  for (const auto& [name, own] :
       {std::pair{"DateTime\\0", true}, std::pair{"DateTime\\12", true}, std::pair{"DateTime", false},
        std::pair{"DateTime\\", false}, std::pair{"DateTime\\x1", false}, std::pair{"DateTimes\\1", false}})
    EXPECT_EQ(IsDateTimeLanguageSection(name), own) << name;
}

}  // namespace
