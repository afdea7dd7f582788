/*
 * Converts between calendar fields, day-count date-times and Unix seconds. Calendar arithmetic
 * works on whole days since 1970-01-01, shifted to the 1899 origin, while time zone rules come
 * from localtime_r and mktime. Conversions to local time end in one helper that checks the range
 * and then encodes the fields. Failure to make a date-time is reported as 0, which is also the
 * value of 1899-12-30 at midnight.
 */
#include "base/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

// 1899-12-30 as days since 1970-01-01.
constexpr int64_t kDateOriginInUnixDays = -25569;
constexpr double kMillisecondsPerDay = 86400000.0;
// Seconds since 1970-01-01 UTC of 0001-01-01 and of 10000-01-01: the years a date-time holds,
// with a day to spare on either side for the time zone.
constexpr int64_t kFirstUnixSecond = -62135596800 - 86400;
constexpr int64_t kEndUnixSecond = 253402300800 + 86400;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must be 1 to 12; EncodeDateTime tests it before calling here.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Inverse of DaysFromCivil, using 400-year eras of 146097 days and years that begin in March,
// which puts the leap day last. Day 0 becomes 719468: era 4, year 369 of the era, day 306 of that
// year, giving 1 January of 369 + 1600 + 1 = 1970.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

std::tm CalendarFields(const TDateParts& parts) {
  std::tm fields {};
  fields.tm_year = parts.year - 1900;
  fields.tm_mon = parts.month - 1;
  fields.tm_mday = parts.day;
  fields.tm_hour = parts.hour;
  fields.tm_min = parts.minute;
  fields.tm_sec = parts.second;
  return fields;
}

TDateTime LocalDateTimeFromUnixMilliseconds(int64_t seconds, int milliseconds) {
  if (seconds < kFirstUnixSecond || seconds >= kEndUnixSecond) return 0;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local {};
  if (!::localtime_r(&t, &local)) return 0;
  // A leap second can arrive as 60, which EncodeDateTime would refuse, so it is counted as 59.
  const TDateParts parts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         std::min(local.tm_sec, 59), milliseconds};
  return EncodeDateTime(parts);
}

}  // namespace

int64_t DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // The division gives the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

TDateTime EncodeDateTime(const TDateParts& p) {
  if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > DaysInMonth(p.year, p.month)) {
    return 0;
  }
  if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59 ||
      p.millisecond < 0 || p.millisecond > 999) {
    return 0;
  }
  const double days = static_cast<double>(DaysFromCivil(p.year, p.month, p.day) - kDateOriginInUnixDays);
  // Milliseconds since midnight. On 1899-12-29 at 06:00 the day is -1 and the time a quarter day,
  // so the result is -1.25, not -0.75.
  const double fraction = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
  // Days before the origin count backwards while their time of day still counts forwards.
  return days >= 0 ? days + fraction / kMillisecondsPerDay : days - fraction / kMillisecondsPerDay;
}

// NaN fails the range test as well and gives the default fields.
TDateParts DecodeDateTime(TDateTime value) {
  // Beyond these the day count would not fit an integer; no stored date lies there.
  if (!(value > -693595.0 && value < 2958466.0)) return TDateParts{};
  const double wholeDays = std::trunc(value);
  // The absolute value makes the time count forwards on negative days: -1.25 gives day -1 and
  // 06:00. Rounding absorbs the inexact binary fraction.
  int64_t milliseconds = std::llround(std::fabs(value - wholeDays) * kMillisecondsPerDay);
  int64_t days = static_cast<int64_t>(wholeDays);
  if (milliseconds >= 86400000) {
    milliseconds -= 86400000;
    days += value >= 0 ? 1 : -1;
  }
  TDateParts parts;
  CivilFromDays(days + kDateOriginInUnixDays, parts.year, parts.month, parts.day);
  parts.hour = static_cast<int>(milliseconds / 3600000);
  parts.minute = static_cast<int>(milliseconds / 60000 % 60);
  parts.second = static_cast<int>(milliseconds / 1000 % 60);
  parts.millisecond = static_cast<int>(milliseconds % 1000);
  return parts;
}

TDateTime LocalDateTimeFromUnixSeconds(int64_t seconds) { return LocalDateTimeFromUnixMilliseconds(seconds, 0); }

TDateTime LocalDateTimeFromTimePoint(std::chrono::system_clock::time_point point) {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch()).count();
  // Rounds down so the milliseconds stay within 0 to 999: -1500 ms gives second -2 and 500 ms.
  const int64_t seconds = milliseconds >= 0 ? milliseconds / 1000 : (milliseconds - 999) / 1000;
  return LocalDateTimeFromUnixMilliseconds(seconds, static_cast<int>(milliseconds - seconds * 1000));
}

int64_t UnixSecondsFromLocalDateTime(TDateTime value) {
  // Through time_t, never a nanosecond time point: those end in the year 2262.
  const TDateParts parts = DecodeDateTime(value);
  std::tm local = CalendarFields(parts);
  // Lets mktime work out whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local));
}

TDateTime LocalDateTimeFromUtcParts(const TDateParts& utc) {
  // timegm would carry impossible fields over, turning 31 February into a day in March, so they
  // are refused first.
  if (EncodeDateTime(utc) == 0) return 0;
  std::tm fields = CalendarFields(utc);
  return LocalDateTimeFromUnixMilliseconds(static_cast<int64_t>(::timegm(&fields)), utc.millisecond);
}

TDateTime Now() { return LocalDateTimeFromTimePoint(std::chrono::system_clock::now()); }
