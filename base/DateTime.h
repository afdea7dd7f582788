#pragma once
// Date-times as the program stores them: days since 1899-12-30 with the time of day as the
// fraction (the form of the per-user data file and of document properties).

#include <chrono>
#include <cstdint>

using TDateTime = double;

struct TDateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The date-time of calendar fields; none (0) for an impossible date or time.
TDateTime EncodeDateTime(const TDateParts& parts);
// The calendar fields of a date-time; those of none (1899-12-30) outside the years 1 to 9999.
TDateParts DecodeDateTime(TDateTime value);
// A point in time as local time; none (0) outside the years 1 to 9999.
TDateTime LocalDateTimeFromTimePoint(std::chrono::system_clock::time_point point);
TDateTime LocalDateTimeFromUnixSeconds(int64_t seconds);
// The seconds since 1970-01-01 UTC of a local date-time (whole seconds, rounded down).
int64_t UnixSecondsFromLocalDateTime(TDateTime value);
// The local date-time of calendar fields given in UTC; none (0) for an impossible date or time.
TDateTime LocalDateTimeFromUtcParts(const TDateParts& utc);
// The current local date-time.
TDateTime Now();
// The days since 1970-01-01 of a calendar date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
