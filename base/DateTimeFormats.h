#pragma once
// The date and time pictures a language offers for inserted dates: one fixed list per language
// group (CharClasses' DateFormatLanguageGroup), date pictures first, then time pictures; the
// first two are the system's short and long date, offered for the user's own language only. And
// the program-wide choices of how dates are inserted.

#include <cstdint>
#include <string>
#include <vector>

// The index of the first time picture of the language's list (the pictures before it are dates).
int FirstTimeFormatIndex(int languageId);
// The number of pictures in the language's list.
int DateTimeFormatCount(int languageId);
// The picture at the index (the system's own for 0 and 1); empty outside the list.
std::u16string DateTimeFormatPicture(int languageId, int index);
// The default date picture: 0 for the user's own language, else 2; the default time picture is
// the first time picture.
int DefaultDateFormatIndex(int languageId);
int DefaultTimeFormatIndex(int languageId);

struct TDateTimeFormatEntry {
  std::u16string picture;
  int index = 0;
};
// The pictures the language offers, with their indexes: dates (kinds bit 0) and times (bit 1).
std::vector<TDateTimeFormatEntry> ListDateTimeFormats(int languageId, int kinds);

// A picture in the syntax of a field's date-time switch: "tt" and "t" become "AM/PM" and "A/P".
std::u16string ToFieldDatePicture(std::u16string_view picture);

// How the date commands insert: as a DATE or TIME field that updates, or as text; and the case
// switch (0 none, 1 Upper, 2 Lower, 3 FirstCap, 4 Caps).
struct TDateTimeInsertOptions {
  uint8_t letterCase = 0;
  bool asField = false;
};
TDateTimeInsertOptions& DateTimeInsertOptions();
