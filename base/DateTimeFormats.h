#pragma once
// The date and time pictures a language offers for inserted dates: one fixed list per language
// group (CharClasses' DateFormatLanguageGroup), date pictures first, then time pictures; the
// first two are the system's short and long date, offered for the user's own language only; the
// user's own pictures and defaults per language; and the program-wide choices of how dates are
// inserted.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "platform/DateTimePictures.h"

class TSettingsStorage;

// A date and time as the user's system writes them (short date, then time).
std::u16string UserDateTimeText(TDateTime value);

// The index of the first time picture of the language's list (the pictures before it are dates).
int FirstTimeFormatIndex(int languageId);
// The number of pictures in the language's list.
int DateTimeFormatCount(int languageId);
// The built-in picture at the index (the system's own for 0 and 1); empty outside the list.
std::u16string BuiltInDateTimeFormatPicture(int languageId, int index);

// The picture the user has at the index, their own where they replaced it; empty outside the list.
std::u16string DateTimeFormatPicture(int languageId, int index);
// The user's default date and time pictures of the language.
int DefaultDateFormatIndex(int languageId);
int DefaultTimeFormatIndex(int languageId);

struct TDateTimeFormatEntry {
  std::u16string picture;
  int index = 0;
};

// How the date commands insert: as a DATE or TIME field that updates, or as text; and the case
// switch (0 none, 1 Upper, 2 Lower, 3 FirstCap, 4 Caps).
struct TDateTimeInsertOptions {
  uint8_t letterCase = 0;
  bool asField = false;
};

// One language's pictures as the user has them: their defaults and the pictures they replaced.
class TLangDateTimeFormatInfo {
 public:
  // Overrides: one line per picture index, an empty line keeping the built-in picture. Indexes
  // out of range take the language's defaults; the system's own date pictures (0 and 1) are the
  // user's own language's only, elsewhere 2 stands for them.
  TLangDateTimeFormatInfo(int languageId, std::u16string_view overrides, int thirdIndex, int defaultTime,
                          int defaultDate);

  int Language() const { return m_language; }
  int DefaultDate() const { return m_defaultDate; }
  int DefaultTime() const { return m_defaultTime; }
  int ThirdIndex() const { return m_thirdIndex; }
  // The override lines joined by line breaks.
  std::u16string OverridesText() const;
  bool HasOverrides() const;

  // The override of the index, else the built-in picture.
  std::u16string Picture(int index) const;
  // The pictures to offer with their indexes: dates (kinds bit 0) and times (bit 1). With
  // duplicates removed, a picture that gives today the same text as an earlier one is left out.
  std::vector<TDateTimeFormatEntry> ListFormats(int kinds, bool removeDuplicates) const;
  std::vector<TDateTimeFormatEntry> ListFormats(int kinds, bool removeDuplicates,
                                                const platform::TCalendarTime& today) const;
  // Differs from what a language starts with: overrides or other defaults.
  bool IsCustomized() const;

  // The Date & Time dialog's changes: the default date or time picture, the last chosen one, and
  // the user's own picture at an index of the list.
  void SetDefaultDate(int index) { m_defaultDate = index; }
  void SetDefaultTime(int index) { m_defaultTime = index; }
  void SetThirdIndex(int index) { m_thirdIndex = index; }
  void SetPicture(int index, const std::u16string& picture);

 private:
  int m_language;
  int m_defaultDate;
  int m_defaultTime;
  int m_thirdIndex;
  std::vector<std::u16string> m_overrides;
};

// The records of the languages the user has touched and the two option bytes: section "DateTime"
// with one subsection "DateTime\%d" per customised language.
class TDateTimeFormatInfo {
 public:
  TDateTimeInsertOptions options;

  // The language's record; one with the language's defaults is made when there is none.
  TLangDateTimeFormatInfo& GetLangInfo(int languageId);
  const std::deque<TLangDateTimeFormatInfo>& Records() const { return m_records; }
  void Add(TLangDateTimeFormatInfo record) { m_records.push_back(std::move(record)); }
  // Drops the language's record: its built-in pictures and defaults return.
  void Remove(int languageId);

  void Load(TSettingsStorage& store);
  // Only the customised records are written.
  void Save(TSettingsStorage& store) const;

 private:
  std::deque<TLangDateTimeFormatInfo> m_records;  // references handed out stay valid
};
// The program's formats, kept with its option records.
TDateTimeFormatInfo& DateTimeFormatInfo();
// Names "DateTime\%d", which the section's record writes itself.
bool IsDateTimeLanguageSection(std::string_view section);

// A picture in the syntax of a field's date-time switch: "tt" and "t" become "AM/PM" and "A/P".
std::u16string ToFieldDatePicture(std::u16string_view picture);

TDateTimeInsertOptions& DateTimeInsertOptions();
