// Date-times and the seconds of the system clock, across the whole range of years they hold.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/DateTime.h"

namespace {

TEST(DateTime, SecondsAndDateTimesConvertBothWaysOverEveryYear) {
  // The 2262 date lies just past the last moment that 64-bit nanoseconds since 1970 can hold, so a
  // conversion that went through them would overflow here.
  for (const TDateParts& parts : {TDateParts{1, 1, 2, 0, 0, 0, 0}, TDateParts{1970, 1, 1, 12, 0, 0, 0},
                                  TDateParts{2262, 4, 12, 0, 0, 0, 0}, TDateParts{2263, 12, 31, 0, 0, 0, 0},
                                  TDateParts{9999, 12, 30, 23, 59, 58, 0}}) {
    const TDateTime value = EncodeDateTime(parts);
    const int64_t seconds = UnixSecondsFromLocalDateTime(value);
    EXPECT_EQ(LocalDateTimeFromUnixSeconds(seconds), value) << parts.year;
  }
  // The clock's seconds are UTC: a day is 86400 of them however far out.
  EXPECT_EQ(UnixSecondsFromLocalDateTime(EncodeDateTime({9999, 12, 30, 12, 0, 0, 0})) + 86400,
            UnixSecondsFromLocalDateTime(EncodeDateTime({9999, 12, 31, 12, 0, 0, 0})));
}

TEST(DateTime, ValuesOutsideTheYearsHeldAreNone) {
  // The two written-out numbers are the UTC starts of the years 10000 and 1. Two more days put the
  // values out of range in any time zone.
  for (const int64_t seconds : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                                int64_t{253402300800} + 2 * 86400, int64_t{-62135596800} - 2 * 86400})
    EXPECT_EQ(LocalDateTimeFromUnixSeconds(seconds), 0) << seconds;
  EXPECT_EQ(LocalDateTimeFromUtcParts({10000, 1, 1, 0, 0, 0, 0}), 0);
  // A day the month lacks gives 0 and doesn't roll over into March.
  EXPECT_EQ(LocalDateTimeFromUtcParts({2024, 2, 30, 0, 0, 0, 0}), 0);
  // Infeasible values, NaN among them, decode to the same year and day as 0, which is 30 December
  // 1899.
  for (const double value : {1e300, -1e300, std::nan(""), 2958466.0, -693595.0}) {
    const TDateParts parts = DecodeDateTime(value);
    EXPECT_EQ(parts.year, 1899) << value;
    EXPECT_EQ(parts.day, 30) << value;
  }
}

}  // namespace
