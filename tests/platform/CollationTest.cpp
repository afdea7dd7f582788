#include "platform/Collation.h"

#include <gtest/gtest.h>

TEST(Collation, OrdersByLanguageAndBreaksTiesByCodeUnits) {
  using platform::CompareTextCollated;
  EXPECT_LT(CompareTextCollated(u"apple", u"Banana"), 0);  // not by code units, where "B" comes first
  EXPECT_GT(CompareTextCollated(u"pear", u"Banana"), 0);
  EXPECT_EQ(CompareTextCollated(u"same", u"same"), 0);
  // A soft hyphen is ignored by the collation; the tie-break keeps the order total and antisymmetric.
  const int forward = CompareTextCollated(u"ab", u"a\u00ADb");
  EXPECT_NE(forward, 0);
  EXPECT_EQ(CompareTextCollated(u"a\u00ADb", u"ab"), -forward);
}
