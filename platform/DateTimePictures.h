#pragma once
// Date and time pictures in the syntax of field switches ("dddd, MMMM d, yyyy", "h:mm AM/PM"),
// formatted by our own code with month and day names of the language, and the default pictures
// a language offers for dates and times.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TCalendarTime {
  int year = 1899;
  int month = 12;  // 1..12
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh (12-hour), H HH, m mm, s ss, AM/PM am/pm A/P a/p
// tt t, 'quoted' literal text (two quotes give one); every other character stands for itself.
// Names come from the language (languageId 0 or unknown: English).
std::u16string FormatDateTimePicture(std::u16string_view picture, const TCalendarTime& time, int languageId);

enum class TPictureKind : uint8_t { Date = 1, Time = 2 };
// The pictures a language offers, the default first.
std::vector<std::u16string> DefaultDateTimePictures(int languageId, TPictureKind kind);

}  // namespace platform
